// The window on a Linux desktop: the stored place kept on a connected screen, data file paths
// under the home folder, and the files reloaded when they change on disk.

#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <climits>

#include <unistd.h>

#include "common/HomePath.h"
#include "settings/IniFile.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/MemoPage.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

fixtures::MemoPadBuilder TwoMemos() {
    fixtures::MemoPadBuilder b;
    b.Memo(1, "Groceries").Memo(2, "Budget");
    return b;
}

fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder b;
    for (int i = 1; i <= count; ++i) b.Memo(i, "Memo " + std::to_string(i));
    return b;
}

// How the desktop software rewrites a file: in place, or a new file renamed over the old one.
enum class Rewrite { InPlace, Rename, RemoveThenPutBack, CutThenComplete };

int ShownMemos(const TfMemViewer& viewer) {
    return viewer.PageOf<MemoPage>().memoList->count();
}

}  // namespace

Q_DECLARE_METATYPE(Rewrite)

namespace {

// A 1920 x 1080 screen with a 30-pixel panel at the top, and optionally a second one of the
// same size to its left (negative positions).
std::vector<ScreenArea> Screens(bool withLeftScreen) {
    std::vector<ScreenArea> screens{{{0, 0, 1920, 1080}, {0, 30, 1920, 1050}}};
    if (withLeftScreen) screens.push_back({{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}});
    return screens;
}

constexpr int kRight = 100000;
constexpr int kBottom = 100000;

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }
    void cleanup() { SetScreens({}); }

    void storedPlaceOnAConnectedScreen_data() {
        QTest::addColumn<bool>("leftScreen");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside") << false << QPoint(300, 100) << QPoint(300, 100);
        // kRight and kBottom: against that edge of the available area, by the frame's size.
        QTest::newRow("off to the right") << false << QPoint(2500, 100) << QPoint(kRight, 100);
        QTest::newRow("off the top") << false << QPoint(300, -400) << QPoint(300, 30);
        QTest::newRow("off the bottom left") << false << QPoint(-900, 5000) << QPoint(0, kBottom);
        QTest::newRow("on a second screen to the left")
            << true << QPoint(-1500, 200) << QPoint(-1500, 200);
        QTest::newRow("left screen unplugged") << false << QPoint(-1500, 200) << QPoint(0, 200);
        // The ends of the int range: the window's edges lie beyond it.
        QTest::newRow("leftmost int") << true << QPoint(INT_MIN, 200) << QPoint(-1920, 200);
        QTest::newRow("topmost int") << false << QPoint(300, INT_MIN) << QPoint(300, 30);
        QTest::newRow("near the largest int")
            << false << QPoint(2147483600, 2147483600) << QPoint(kRight, kBottom);
        QTest::newRow("largest int") << true << QPoint(INT_MAX, INT_MAX) << QPoint(kRight, kBottom);
        QTest::newRow("smallest int both") << false << QPoint(INT_MIN, INT_MIN) << QPoint(0, 30);
    }
    void storedPlaceOnAConnectedScreen() {
        QFETCH(bool, leftScreen);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, placed);
        SetScreens([leftScreen] { return Screens(leftScreen); });
        DataFolder data;
        data.WriteFiles(TwoMemos());
        data.WriteSettings({{{"SETTINGS", "Left"}, std::to_string(stored.x())},
                            {{"SETTINGS", "Top"}, std::to_string(stored.y())}});
        auto viewer = StartViewer(data.Settings());
        // The first showing reads the place again, with the same rule, now that the frame
        // around the window is known.
        viewer->show();
        const QSize frame = viewer->frameGeometry().size();
        if (placed.x() == kRight) placed.setX(1920 - frame.width());
        if (placed.y() == kBottom) placed.setY(1080 - frame.height());
        QCOMPARE(viewer->pos(), placed);
        // Nothing is written before the shutdown write.
        QCOMPARE(
            QString::fromStdString(IniFile(data.Settings()).ReadString("SETTINGS", "Left", "")),
            QString::number(stored.x()));
        // The shutdown write keeps the place the window was given.
        viewer.reset();
        const IniFile written(data.Settings());
        QCOMPARE(QPoint(written.ReadInteger("SETTINGS", "Left", -1),
                        written.ReadInteger("SETTINGS", "Top", -1)),
                 placed);
    }

    void liveReload_data() {
        QTest::addColumn<Rewrite>("rewrite");
        QTest::addColumn<bool>("database");  // the handheld's memo database, not a desktop file
        for (bool database : {false, true}) {
            const std::string of = database ? ", database" : "";
            QTest::newRow(("rewritten in place" + of).c_str()) << Rewrite::InPlace << database;
            QTest::newRow(("replaced by rename" + of).c_str()) << Rewrite::Rename << database;
            QTest::newRow(("removed and put back" + of).c_str())
                << Rewrite::RemoveThenPutBack << database;
            QTest::newRow(("cut short then completed" + of).c_str())
                << Rewrite::CutThenComplete << database;
        }
    }
    void liveReload() {
        QFETCH(Rewrite, rewrite);
        QFETCH(bool, database);
        // The memos written as the desktop file or as the handheld's database.
        auto memos = [database](int count) {
            const std::string image = Memos(count).Build();
            if (!database) return image;
            return WriteHandheldDatabase(ConvertDesktopFile(HandheldKind::Memos, image, {}).db);
        };
        DataFolder data;
        data.WriteFiles(TwoMemos());
        fixtures::WriteFile(data.MemoPad(), memos(2));
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        auto viewer = StartViewer(data.Settings());
        LiveFiles& live = viewer->LiveWatch();
        QCOMPARE(ShownMemos(*viewer), 2);
        const std::string path = data.MemoPad();
        switch (rewrite) {
            case Rewrite::InPlace:
                fixtures::WriteFile(path, memos(3));
                break;
            case Rewrite::Rename:
                fixtures::WriteFile(path + ".new", memos(3));
                QCOMPARE(::rename((path + ".new").c_str(), path.c_str()), 0);
                break;
            case Rewrite::RemoveThenPutBack:
                QVERIFY(QFile::remove(QString::fromStdString(path)));
                live.Settle();
                viewer->FinishLoading();
                QCOMPARE(ShownMemos(*viewer), 2);  // the old memos stay on screen meanwhile
                QCOMPARE(viewer->CurrentPage(), Page::MemoPad);
                fixtures::WriteFile(path, memos(3));
                break;
            case Rewrite::CutThenComplete: {
                // A desktop file cut inside its last record; a database before its records,
                // which it has no way to read in part.
                std::string cut = memos(3);
                fixtures::WriteFile(path,
                                    cut.substr(0, database ? cut.size() / 2 : cut.size() - 4));
                live.Settle();
                viewer->FinishLoading();
                QCOMPARE(ShownMemos(*viewer), 2);  // not shown half written
                fixtures::WriteFile(path, memos(3));
                break;
            }
        }
        live.Settle();
        viewer->FinishLoading();
        QCOMPARE(ShownMemos(*viewer), 3);
        QCOMPARE(viewer->CurrentPage(), Page::MemoPad);
        QVERIFY(Messages().empty());
    }

    void openMemoStaysOpenAcrossALiveReload() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        auto viewer = StartViewer(data.Settings());
        viewer->show();
        MemoPage& memos = viewer->PageOf<MemoPage>();
        QTest::mouseClick(memos.memoList->viewport(), Qt::LeftButton, {},
                          memos.memoList->RowRect(1).center());
        QVERIFY(memos.MemoPanel->isVisible());
        const QString text = memos.memoText->toPlainText();
        Memos(3).WriteTo(data.MemoPad());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QVERIFY(memos.MemoPanel->isVisible());
        QCOMPARE(memos.memoText->toPlainText(), text);
        QCOMPARE(memos.memoList->count(), 3);  // behind it, the list is the new one
    }

    void selectedAddressStaysSelectedAcrossALiveReload() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        fixtures::AddressBookBuilder book;
        int id = 0;
        auto person = [&](const char* last) {
            fixtures::AddressRecord r;
            r.id = ++id;
            r.lastName = last;
            book.Add(r);
        };
        for (const char* last : {"Baker", "Miller", "Zorn"}) person(last);
        book.WriteTo(data.Address());
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "AddressBook"}});
        auto viewer = StartViewer(data.Settings());
        viewer->show();
        AddressPage& addresses = viewer->PageOf<AddressPage>();
        QTest::keyClicks(addresses.ABLookUp, "mi");
        QCOMPARE(addresses.ABListBox->currentRow(), 1);
        // Rewritten with one more card after it: Miller is still there and still selected.
        person("Young");
        book.WriteTo(data.Address());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(addresses.ABListBox->count(), 4);
        QCOMPARE(addresses.ABListBox->currentRow(), 1);
        QVERIFY(addresses.ABListBox->itemText(1).startsWith("Miller"));
        QCOMPARE(viewer->CurrentPage(), Page::AddBook);
    }

    void aFailureRepeatedByRewritesIsShownOnce() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        data.WriteSettings();
        auto viewer = StartViewer(data.Settings());
        // Larger than any desktop data file: refused with a message (sparse, so no disk used).
        for (off_t size : {off_t(300) << 20, off_t(301) << 20}) {
            QCOMPARE(::truncate(data.MemoPad().c_str(), size), 0);
            viewer->LiveWatch().Settle();
            viewer->FinishLoading();
        }
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages().front().contains("too large"));
        // Once the file reads again, a later failure is news again.
        TwoMemos().WriteTo(data.MemoPad());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(::truncate(data.MemoPad().c_str(), off_t(300) << 20), 0);
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(Messages().size(), size_t(2));
    }

    void aDrawingDatabaseThatAppearsIsRead() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        data.WriteSettings();
        auto viewer = StartViewer(data.Settings());
        QVERIFY(viewer->Work().Drawings().InputFile().empty());
        data.WriteDrawings(fixtures::DrawingDbBuilder());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(QString::fromStdString(viewer->Work().Drawings().InputFile()),
                 QString::fromStdString(data.Drawings()));
    }

    void dataFilesUnderTheHomeFolder() {
        DataFolder data;
        data.WriteFiles(TwoMemos());
        const QString home = QFileInfo(QString::fromStdString(data.MemoPad())).dir().path() + "/..";
        fixtures::ScopedEnv env("HOME", QFileInfo(home).canonicalFilePath().toStdString().c_str());
        data.WriteSettings({{{"MEMOPAD", "MemoPadFile"}, "~/memopad/memopad.dat"},
                            {{"ADDRESSBOOK", "AddressBookFile"}, "~/address.dat"},
                            {{"DATEBOOK", "DateBookFile"}, "~/datebook.dat"},
                            {{"TODOLIST", "ToDoListFile"}, "~/todo.dat"}},
                           /*withPaths=*/false);
        auto viewer = StartViewer(data.Settings());
        QVERIFY(!viewer->InFirstRunState());
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(2));
        QCOMPARE(QString::fromStdString(viewer->CurrentSettings().MemoPadFile),
                 QStringLiteral("~/memopad/memopad.dat"));  // kept as stored
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
