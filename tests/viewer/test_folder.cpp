// A run on a folder (--folder DIR): the files found there are shown instead of the settings'
// paths, and the settings file stays as it was, byte for byte, unless the preferences store
// paths.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "settings/IniFile.h"
#include "settings/ui/Prefs.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/PrefsBridge.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder b;
    for (int i = 1; i <= count; ++i) b.Memo(i, "Memo " + std::to_string(i));
    return b;
}

// A copy of a user folder: each desktop data file in its sub-folder.
class UserFolder {
  public:
    explicit UserFolder(int memos) {
        for (const char* sub : {"Memopad", "Address", "Datebook", "Todo"}) QDir(Dir()).mkpath(sub);
        Memos(memos).WriteTo(Path("Memopad/memopad.dat"));
        fixtures::AddressBookBuilder().WriteTo(Path("Address/address.dat"));
        fixtures::DateBookBuilder().WriteTo(Path("Datebook/datebook.dat"));
        fixtures::ToDoBuilder().WriteTo(Path("Todo/todo.dat"));
    }
    QString Dir() const { return dir_.path(); }
    std::string Path(const char* relative) const {
        return (dir_.path() + "/" + relative).toStdString();
    }

  private:
    QTemporaryDir dir_;
};

int ShownMemos(const TfMemViewer& viewer) {
    return viewer.PageOf<MemoPage>().memoList->count();
}

}  // namespace

class TestFolder : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void aRunOnAFolderLeavesTheSettingsFile_data() {
        QTest::addColumn<bool>("joined");  // --folder=DIR rather than --folder DIR
        QTest::addColumn<bool>("withToDo");
        QTest::newRow("--folder DIR") << false << true;
        QTest::newRow("--folder=DIR") << true << true;
        QTest::newRow("a file missing") << false << false;
    }
    void aRunOnAFolderLeavesTheSettingsFile() {
        QFETCH(bool, joined);
        QFETCH(bool, withToDo);
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        const QByteArray before = stored.SettingsBytes();
        UserFolder folder(3);
        if (!withToDo) QVERIFY(QFile::remove(QString::fromStdString(folder.Path("Todo/todo.dat"))));
        const QStringList arguments = joined ? QStringList{"--folder=" + folder.Dir()}
                                             : QStringList{"--folder", folder.Dir()};
        {
            TfMemViewer viewer(arguments + QStringList{QString::fromStdString(stored.Settings())},
                               false);
            QVERIFY(viewer.FormCreate());
            QCOMPARE(viewer.InFirstRunState(), !withToDo);
            QCOMPARE(viewer.CurrentSettings().MemoPadFile, folder.Path("Memopad/memopad.dat"));
            if (withToDo) QCOMPARE(ShownMemos(viewer), 3);
            // What a shutdown write would store has changed.
            viewer.show();
            viewer.move(viewer.pos() + QPoint(40, 30));
            viewer.SetFilterMode(FilterMode::Highlight);
        }
        QCOMPARE(stored.SettingsBytes(), before);
    }

    void thePreferencesShowTheFolderAndOkStoresIt() {
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings();
        UserFolder folder(3);
        auto viewer = std::make_unique<TfMemViewer>(
            QStringList{"--folder", folder.Dir(), QString::fromStdString(stored.Settings())},
            false);
        QVERIFY(viewer->FormCreate());
        auto preferences = std::make_unique<Preferences>(*viewer);
        TfPrefs& dialog = preferences->Dialog();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(FramePart<QLineEdit>(&dialog, "beMPFile")->text(),
                 QString::fromStdString(folder.Path("Memopad/memopad.dat")));
        QCOMPARE(FramePart<QLineEdit>(&dialog, "beTDFile")->text(),
                 QString::fromStdString(folder.Path("Todo/todo.dat")));
        QTest::mouseClick(FramePart<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        QCOMPARE(ShownMemos(*viewer), 3);  // still the folder's
        QCOMPARE(IniFile(stored.Settings()).ReadString("MEMOPAD", "MemoPadFile", ""),
                 folder.Path("Memopad/memopad.dat"));
        // From now on an ordinary run: its end is written.
        preferences.reset();
        viewer.reset();
        QVERIFY(!IniFile(stored.Settings()).ReadString("SETTINGS", "LastShutdown", "").empty());
    }
};

QTEST_MAIN(TestFolder)
#include "test_folder.moc"
