// The handheld's files in the window: a run on a folder (--folder DIR) shows the files found
// there instead of the settings' paths and leaves the settings file as it was, byte for byte,
// unless the preferences store paths; "Folder..." finds a backup folder of databases; a path
// to a database of another application, or a damaged one, is one error box.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "settings/IniFile.h"
#include "settings/ui/FileDialog.h"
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

// The four files of one folder: a copy of a user folder (each desktop data file in its
// sub-folder), or a backup folder of the handheld's databases, named as the handheld names
// them, and the drawing database beside them.
class HandheldFolder {
  public:
    enum Layout { UserFolder, BackupFolder };
    static constexpr const char* kUser[] = {"Memopad/memopad.dat", "Address/address.dat",
                                            "Datebook/datebook.dat", "Todo/todo.dat"};
    static constexpr const char* kBackup[] = {"MemoDB.PDB", "AddressDB.PDB", "DatebookDB.PDB",
                                              "ToDoDB.PDB"};

    HandheldFolder(Layout layout, int memos) : layout_(layout) {
        const std::string images[] = {Memos(memos).Build(), fixtures::AddressBookBuilder().Build(),
                                      fixtures::DateBookBuilder().Build(),
                                      fixtures::ToDoBuilder().Build()};
        const HandheldKind kinds[] = {HandheldKind::Memos, HandheldKind::Addresses,
                                      HandheldKind::DateBook, HandheldKind::ToDos};
        for (size_t i = 0; i < 4; ++i) {
            const std::string path = File(i);
            QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
            if (layout == UserFolder)
                fixtures::WriteFile(path, images[i]);
            else
                WriteDatabase(kinds[i], images[i], path);
        }
        if (layout == BackupFolder)
            fixtures::WriteFile(Path("MemoPlusDrawingDB.PDB"),
                                fixtures::DrawingDbBuilder().Build());
    }
    QString Dir() const { return dir_.path(); }
    std::string Path(const char* relative) const {
        return (dir_.path() + "/" + relative).toStdString();
    }
    /// Memo pad, address book, date book, to-do list.
    std::string File(size_t i) const { return Path((layout_ == UserFolder ? kUser : kBackup)[i]); }

  private:
    Layout layout_;
    QTemporaryDir dir_;
};

int ShownMemos(const TfMemViewer& viewer) {
    return viewer.PageOf<MemoPage>().memoList->count();
}

// The window started on `settings` with `arguments` before it, and its preferences dialog.
struct Window {
    std::unique_ptr<TfMemViewer> viewer;
    std::unique_ptr<Preferences> preferences;

    Window(const QStringList& arguments, const std::string& settings) {
        viewer = std::make_unique<TfMemViewer>(
            arguments + QStringList{QString::fromStdString(settings)}, false);
        started = viewer->FormCreate();
        preferences = std::make_unique<Preferences>(*viewer);
    }
    ~Window() {
        preferences.reset();  // before the window that owns its dialog
        viewer.reset();
    }
    TfPrefs& Dialog() { return preferences->Dialog(); }
    bool Open() {
        Dialog().show();
        return QTest::qWaitForWindowExposed(&Dialog());
    }
    void Ok() { QTest::mouseClick(FramePart<QPushButton>(&Dialog(), "Button1"), Qt::LeftButton); }
    bool started = false;
};

constexpr const char* kBoxes[] = {"beMPFile", "beABFile", "beDBFile", "beTDFile"};

}  // namespace

Q_DECLARE_METATYPE(HandheldFolder::Layout)

class TestFolder : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }
    void cleanup() { SetFileOpenDialog({}); }

    void aRunOnAFolderLeavesTheSettingsFile_data() {
        QTest::addColumn<HandheldFolder::Layout>("layout");
        QTest::addColumn<bool>("joined");  // --folder=DIR rather than --folder DIR
        QTest::addColumn<bool>("withToDo");
        QTest::newRow("user folder") << HandheldFolder::UserFolder << false << true;
        QTest::newRow("--folder=DIR") << HandheldFolder::UserFolder << true << true;
        QTest::newRow("backup folder") << HandheldFolder::BackupFolder << false << true;
        QTest::newRow("a file missing") << HandheldFolder::BackupFolder << false << false;
    }
    void aRunOnAFolderLeavesTheSettingsFile() {
        QFETCH(HandheldFolder::Layout, layout);
        QFETCH(bool, joined);
        QFETCH(bool, withToDo);
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        const QByteArray before = stored.SettingsBytes();
        HandheldFolder folder(layout, 3);
        if (!withToDo) QVERIFY(QFile::remove(QString::fromStdString(folder.File(3))));
        const QStringList arguments = joined ? QStringList{"--folder=" + folder.Dir()}
                                             : QStringList{"--folder", folder.Dir()};
        {
            Window w(arguments, stored.Settings());
            QVERIFY(w.started);
            QCOMPARE(w.viewer->InFirstRunState(), !withToDo);
            QCOMPARE(w.viewer->CurrentSettings().MemoPadFile, folder.File(0));
            if (withToDo) QCOMPARE(ShownMemos(*w.viewer), 3);
            QCOMPARE(w.viewer->CurrentSettings().ToDoListFile,
                     withToDo ? folder.File(3) : std::string());
            QVERIFY(Messages().empty());
            // What a shutdown write would store has changed.
            w.viewer->show();
            w.viewer->move(w.viewer->pos() + QPoint(40, 30));
            w.viewer->SetFilterMode(FilterMode::Highlight);
        }
        QCOMPARE(stored.SettingsBytes(), before);
    }

    void thePreferencesShowTheFolderAndOkStoresIt() {
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings();
        HandheldFolder folder(HandheldFolder::UserFolder, 3);
        Window w({"--folder", folder.Dir()}, stored.Settings());
        QVERIFY(w.Open());
        for (size_t i = 0; i < 4; ++i)
            QCOMPARE(FramePart<QLineEdit>(&w.Dialog(), kBoxes[i])->text(),
                     QString::fromStdString(folder.File(i)));
        w.Ok();
        QCOMPARE(ShownMemos(*w.viewer), 3);  // still the folder's
        QCOMPARE(IniFile(stored.Settings()).ReadString("MEMOPAD", "MemoPadFile", ""),
                 folder.File(0));
        // From now on an ordinary run: its end is written.
        w.preferences.reset();
        w.viewer.reset();
        QVERIFY(!IniFile(stored.Settings()).ReadString("SETTINGS", "LastShutdown", "").empty());
    }

    void theFolderButtonFindsABackupFolder() {
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings();
        HandheldFolder folder(HandheldFolder::BackupFolder, 4);
        SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return folder.Dir(); });
        Window w({}, stored.Settings());
        QCOMPARE(ShownMemos(*w.viewer), 2);
        QVERIFY(w.Open());
        QTest::mouseClick(FramePart<QPushButton>(&w.Dialog(), "bFolder"), Qt::LeftButton);
        QVERIFY(Messages().empty());  // the drawing database is there too
        w.Ok();
        QVERIFY(Messages().empty());
        QCOMPARE(ShownMemos(*w.viewer), 4);
        QCOMPARE(w.viewer->Work().Drawings().InputFile(), folder.Path("MemoPlusDrawingDB.PDB"));
        QCOMPARE(IniFile(stored.Settings()).ReadString("TODOLIST", "ToDoListFile", ""),
                 folder.File(3));
    }

    void aPathToTheWrongDatabaseIsOneBox_data() {
        QTest::addColumn<int>("box");       // memo pad, address book, date book, to-do list
        QTest::addColumn<int>("database");  // what the path names: one of the folder's four...
        QTest::addColumn<int>("cut");       // ...cut to that many bytes (0: whole)
        QTest::addColumn<QString>("reason");
        QTest::newRow("memo pad: address database")
            << 0 << 1 << 0 << "is the handheld's address database, not a memo database";
        QTest::newRow("address book: to-do database")
            << 1 << 3 << 0 << "is the handheld's to-do database, not an address database";
        QTest::newRow("date book: memo database")
            << 2 << 0 << 0 << "is the handheld's memo database, not a date book database";
        QTest::newRow("to-do list: date book database")
            << 3 << 2 << 0 << "is the handheld's date book database, not a to-do database";
        QTest::newRow("truncated header")
            << 0 << 0 << 60
            << "cannot be read as a handheld database: shorter than a database header";
        QTest::newRow("record list past the end")
            << 1 << 0 << 90
            << "cannot be read as a handheld database: the record list runs past the end";
    }
    void aPathToTheWrongDatabaseIsOneBox() {
        QFETCH(int, box);
        QFETCH(int, database);
        QFETCH(int, cut);
        QFETCH(QString, reason);
        DataFolder stored;
        stored.WriteFiles(Memos(2));
        stored.WriteSettings();
        HandheldFolder folder(HandheldFolder::BackupFolder, 3);
        std::string path = folder.File(size_t(database));
        if (cut > 0) {
            QFile f(QString::fromStdString(path));
            QVERIFY(f.resize(cut));
        }
        Window w({}, stored.Settings());
        QVERIFY(w.Open());
        FramePart<QLineEdit>(&w.Dialog(), kBoxes[box])->setText(QString::fromStdString(path));
        w.Ok();
        QCOMPARE(Messages(), std::vector<QString>{QString::fromStdString(path) + " " + reason});
        QCOMPARE(ShownMemos(*w.viewer), 2);  // what was shown stays
    }
};

QTEST_MAIN(TestFolder)
#include "test_folder.moc"
