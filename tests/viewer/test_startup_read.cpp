// The files read before the window is made: only when the start loads them at once (never
// before the password gate), and the window shows, says and keeps what its own read would.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "common/FileImage.h"
#include "settings/Password.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/model/MemoList.h"
#include "viewer/ui/QtText.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder memos;
    for (int i = 0; i < count; ++i) memos.Memo(10 + i, "Memo " + std::to_string(i) + "\r\ntext");
    return memos;
}

QStringList Arguments(const DataFolder& data) {
    return {QString::fromStdString(data.Settings())};
}

// What a start shows and says: the memo list and the error box's messages.
struct Outcome {
    QStringList memos;
    std::vector<QString> messages;
    bool operator==(const Outcome&) const = default;
};

Outcome StartedWith(const DataFolder& data, bool earlyRead) {
    Messages().clear();
    std::optional<StartupRead> read;
    if (earlyRead) read = TfMemViewer::BeginStartupRead(Arguments(data));
    TfMemViewer viewer(Arguments(data), false);
    if (read) viewer.SetStartupRead(std::move(*read));
    if (!viewer.FormCreate()) return {};
    viewer.FinishLoading();
    return {RowTexts(viewer.PageOf<MemoPage>().memoList), Messages()};
}

}  // namespace

class TestStartupRead : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void readBegunOnlyWhenTheStartLoadsAtOnce_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("begun");
        QTest::newRow("four files, no password") << "plain" << true;
        QTest::newRow("a password stored") << "password" << false;
        QTest::newRow("a run on a folder") << "folder" << false;
        QTest::newRow("a file missing (first run)") << "missing" << false;
        QTest::newRow("settings file unreadable") << "unreadable" << false;
    }
    void readBegunOnlyWhenTheStartLoadsAtOnce() {
        QFETCH(QString, state);
        QFETCH(bool, begun);
        DataFolder data;
        data.WriteFiles(Memos(3));
        Keys keys;
        if (state == "password") keys[{"SETTINGS", "Password"}] = MakeStoredPassword("Secret7");
        data.WriteSettings(keys);
        QStringList arguments = Arguments(data);
        if (state == "folder") arguments << "--folder" << QString::fromStdString(data.Path("."));
        if (state == "missing") QVERIFY(QFile::remove(QString::fromStdString(data.ToDo())));
        if (state == "unreadable") {
            QVERIFY(QFile::remove(QString::fromStdString(data.Settings())));
            QVERIFY(QDir().mkpath(QString::fromStdString(data.Settings())));
        }
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(arguments);
        QCOMPARE(read.has_value(), begun);
        if (!read) return;
        // The paths the window's own load opens, in its order.
        TfMemViewer viewer(arguments, false);
        QVERIFY(viewer.FormCreate());
        QCOMPARE(read->paths, viewer.Work().DataFilePaths());
        QCOMPARE(read->files.get().memoPad.Memos().size(), size_t(3));
    }

    void windowShowsAndSaysWhatItsOwnReadWould_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("files that read") << "plain";
        QTest::newRow("date book unreadable") << "datebook folder";
        QTest::newRow("memo pad cut short") << "memo pad cut";
        QTest::newRow("drawing database unreadable") << "drawings bad";
    }
    void windowShowsAndSaysWhatItsOwnReadWould() {
        QFETCH(QString, state);
        DataFolder data;
        data.WriteFiles(Memos(4));
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
        if (state == "datebook folder") {
            QVERIFY(QFile::remove(QString::fromStdString(data.DateBook())));
            QVERIFY(QDir().mkpath(QString::fromStdString(data.DateBook())));
        } else if (state == "memo pad cut") {
            const std::string whole = ReadWholeFile(data.MemoPad());
            fixtures::WriteFile(data.MemoPad(), whole.substr(0, whole.size() - 9));
        } else if (state == "drawings bad") {
            QDir().mkpath(QString::fromStdString(data.Path("Backup")));
            fixtures::WriteFile(data.Drawings(), "not a database");
        }
        const Outcome own = StartedWith(data, false);
        QCOMPARE(StartedWith(data, true), own);
        if (state == "plain") QCOMPARE(own.memos.size(), 4);
        if (state != "plain") QCOMPARE(own.messages.size(), size_t(1));
    }

    void memoListMadeWhereTheMemoPadIsReadIsTheListABuildHereMakes_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("file order") << "plain" << true;
        QTest::newRow("file order, a long list made in pieces") << "many" << true;
        QTest::newRow("alphabetical") << "alphabetical" << true;
        QTest::newRow("one category") << "category" << true;
        QTest::newRow("private memos hidden") << "private hidden" << true;
        QTest::newRow("settings changed after the read began") << "changed" << false;
        QTest::newRow("another page on show") << "address page" << false;
    }
    void memoListMadeWhereTheMemoPadIsReadIsTheListABuildHereMakes() {
        // The memo list the early read makes beside the other reads is what the window's own
        // build makes; rows made for other settings are left, and the window builds its own.
        QFETCH(QString, state);
        QFETCH(bool, taken);
        DataFolder data;
        fixtures::MemoPadBuilder memos;
        memos.Category(1, "Work").Category(2, "Home");
        const char* titles[] = {"pear\r\nnote", "Apple\tpie", "banana", "cherry", "apple"};
        const int count = state == "many" ? 60001 : 5;
        for (int i = 0; i < count; ++i)
            memos.Memo(fixtures::MemoRecord{10 + i, 0, titles[i % 5], i == 3 ? 1 : 0, i % 3, 0});
        data.WriteFiles(memos);
        Keys keys{
            {{"SETTINGS", "ActivePage"}, state == "address page" ? "AddressBook" : "MemoPad"}};
        // "All" (an entry past the last), else one category.
        keys[{"MEMOPAD", "Category"}] = state == "category" ? "2" : "99";
        if (state == "alphabetical") keys[{"MEMOPAD", "AlphaMemos"}] = "1";
        if (state == "private hidden") keys[{"SETTINGS", "ShowPrivate"}] = "0";
        data.WriteSettings(keys);
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(data));
        QVERIFY(read);
        if (state == "changed") {
            keys[{"MEMOPAD", "AlphaMemos"}] = "1";
            data.WriteSettings(keys);
        }
        TfMemViewer viewer(Arguments(data), false);
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        QCOMPARE(viewer.PreparedBuilds(), taken ? 1 : 0);
        viewer.FinishLoading();
        MemoPage& page = viewer.PageOf<MemoPage>();
        const QStringList early = RowTexts(page.memoList);
        page.Reload();
        QCOMPARE(early, RowTexts(page.memoList));
        if (state == "category") QVERIFY(early.size() < 5 && !early.isEmpty());
        if (state == "private hidden") QCOMPARE(early.size(), 4);
        if (state == "plain") QCOMPARE(early.size(), 5);
        if (state == "many") QCOMPARE(early.size(), 60001);
        // The rows of the list model, one by one.
        if (state == "alphabetical") return;
        QStringList model;
        for (const MemoRow& row :
             MemoListRows(viewer.Work().MemoPad(), page.CatCombo->currentIndex(),
                          page.CatCombo->count() - 1, viewer.View()))
            model << RecordText(row.text);
        QCOMPARE(early, model);
    }

    void rewriteAfterTheReadBeganIsReloaded() {
        // The memo pad rewritten after the early read began and before the window took it: the
        // window shows what was read, and its watch sees the rewrite as a change to reload.
        DataFolder data;
        data.WriteFiles(Memos(2));
        data.WriteSettings();
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(data));
        QVERIFY(read);
        read->files.wait();
        Memos(7).WriteTo(data.MemoPad());
        TfMemViewer viewer(Arguments(data), false);
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        viewer.FinishLoading();
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(2));
        QSignalSpy taken(&viewer, &TfMemViewer::reloadTaken);
        viewer.LiveWatch().Settle();
        QVERIFY(viewer.ReadingInBackground());
        QVERIFY(taken.wait(10000));
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(7));
    }

    void readOfOtherPathsIsNotTaken() {
        // The settings changed between the early read and the window's: the window reads the
        // files its settings name.
        DataFolder data, other;
        data.WriteFiles(Memos(2));
        data.WriteSettings();
        other.WriteFiles(Memos(5));
        other.WriteSettings();
        std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(Arguments(other));
        QVERIFY(read);
        TfMemViewer viewer(Arguments(data), false);
        viewer.SetStartupRead(std::move(*read));
        QVERIFY(viewer.FormCreate());
        QCOMPARE(viewer.Work().MemoPad().Memos().size(), size_t(2));
    }
};

QTEST_MAIN(TestStartupRead)
#include "test_startup_read.moc"
