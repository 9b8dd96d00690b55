// Loading the data files into the window when something is wrong with one of them: a drawing
// database that cannot be read, a reload that fails, a path that is no UTF-8, a file read only
// in part, and a settings file that cannot be read.

#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "common/FileImage.h"
#include "settings/IniFile.h"
#include "settings/ui/Prefs.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/PrefsBridge.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

fixtures::MemoPadBuilder Memos(int count) {
    fixtures::MemoPadBuilder b;
    for (int i = 1; i <= count; ++i) b.Memo(10 + i, "Memo " + std::to_string(i));
    return b;
}

// The same bytes at every run: no drawing database, memo pad or anything else by chance.
std::string RandomBytes(size_t count) {
    std::mt19937 random(20261225);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string ReadInPart(const std::string& path) {
    return path + " ends before its last record; the complete records are shown";
}

QString Text(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

// The four files (memo pad, address book, date book, to-do list) in a folder whose name is no
// UTF-8 ("café" in the handheld's own code page: one byte 0xE9), named so in the settings
// file. Removed at the end by its bytes: the temporary folder cannot remove a name it cannot
// spell.
class FilesUnderANameThatIsNoUtf8 {
  public:
    explicit FilesUnderANameThatIsNoUtf8(const DataFolder& data)
        : folder_(data.Path("caf") + "\xE9") {
        ::mkdir(folder_.c_str(), 0700);
        for (const char* name : {"memopad.dat", "address.dat", "datebook.dat", "todo.dat"})
            paths_.push_back(folder_ + "/" + name);
        Memos(2).WriteTo(paths_[0]);
        fixtures::AddressBookBuilder().WriteTo(paths_[1]);
        fixtures::DateBookBuilder().WriteTo(paths_[2]);
        fixtures::ToDoBuilder().WriteTo(paths_[3]);
        fixtures::WriteFile(data.Settings(), "[MEMOPAD]\nMemoPadFile=" + paths_[0] +
                                                 "\n[ADDRESSBOOK]\nAddressBookFile=" + paths_[1] +
                                                 "\n[DATEBOOK]\nDateBookFile=" + paths_[2] +
                                                 "\n[TODOLIST]\nToDoListFile=" + paths_[3] + "\n");
    }
    ~FilesUnderANameThatIsNoUtf8() { std::filesystem::remove_all(folder_); }
    FilesUnderANameThatIsNoUtf8(const FilesUnderANameThatIsNoUtf8&) = delete;
    FilesUnderANameThatIsNoUtf8& operator=(const FilesUnderANameThatIsNoUtf8&) = delete;
    const std::vector<std::string>& Paths() const { return paths_; }

  private:
    std::string folder_;
    std::vector<std::string> paths_;
};

}  // namespace

class TestLoading : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void damagedDrawingDatabaseCostsOnlyTheDrawings_data() {
        QTest::addColumn<bool>("fromPreferences");
        QTest::newRow("at start") << false;
        QTest::newRow("from the preferences' OK") << true;
    }
    void damagedDrawingDatabaseCostsOnlyTheDrawings() {
        QFETCH(bool, fromPreferences);
        DataFolder data;
        data.WriteFiles(Memos(2));
        QVERIFY(QDir().mkpath(Text(data.Path("Backup"))));
        fixtures::WriteFile(data.Drawings(), RandomBytes(100));
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}},
                           /*withPaths=*/!fromPreferences);
        auto viewer = StartViewer(data.Settings());
        Preferences prefs(*viewer);
        if (fromPreferences) {
            QVERIFY(viewer->InFirstRunState());
            TfPrefs& dialog = prefs.Dialog();
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            FramePart<QLineEdit>(&dialog, "beMPFile")->setText(Text(data.MemoPad()));
            FramePart<QLineEdit>(&dialog, "beABFile")->setText(Text(data.Address()));
            FramePart<QLineEdit>(&dialog, "beDBFile")->setText(Text(data.DateBook()));
            FramePart<QLineEdit>(&dialog, "beTDFile")->setText(Text(data.ToDo()));
            QTest::mouseClick(FramePart<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        }
        const std::vector<QString> said{Text(data.Drawings() + ": Not a Memo PLUS File")};
        QCOMPARE(Messages(), said);
        // Everything else is loaded, and the page buttons work.
        QVERIFY(!viewer->InFirstRunState());
        QVERIFY(FramePart<QToolButton>(&*viewer, "SpeedButton3")->isEnabled());
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(2));
        QCOMPARE(viewer->Work().ToDoList().InputFile(), data.ToDo());
        QCOMPARE(viewer->Work().DateBook().InputFile(), data.DateBook());
        QCOMPARE(viewer->Work().AddressBook().InputFile(), data.Address());
        // No drawings: an open memo offers none.
        QVERIFY(viewer->Work().Drawings().InputFile().empty());
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get()));
        MemoPage& memos = viewer->PageOf<MemoPage>();
        QTest::mouseClick(memos.memoList->viewport(), Qt::LeftButton, {},
                          memos.memoList->RowRect(0).center());
        QVERIFY(memos.MemoPanel->isVisible());
        QVERIFY(memos.bDrawing->isHidden());
        memos.doneButton->click();
        // The files are watched: a rewritten memo pad is shown, without the box again.
        Memos(3).WriteTo(data.MemoPad());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(memos.memoList->count(), 3);
        QCOMPARE(Messages(), said);
    }

    void failedLiveReloadShowsOneBoxAndKeepsTheRows() {
        DataFolder data;
        data.WriteFiles(Memos(11));
        auto viewer = StartOnPage(data, {}, "MemoPad", /*show=*/true);
        QVERIFY(viewer);
        RowList* list = viewer->PageOf<MemoPage>().memoList;
        const QStringList rows = RowTexts(list);
        QCOMPARE(rows.size(), 11);
        // The memo pad replaced by a folder, as the live reload finds it.
        QVERIFY(QFile::remove(Text(data.MemoPad())));
        QVERIFY(QDir().mkpath(Text(data.MemoPad())));
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        const std::vector<QString> said{
            Text("Cannot open file \"" + data.MemoPad() + "\". Is a directory")};
        QCOMPARE(Messages(), said);
        // The list keeps its rows, whole: they paint, and painting says nothing.
        for (int i = 0; i < 2; ++i) {
            list->viewport()->grab();
            viewer->grab();
            QCoreApplication::processEvents();
        }
        QCOMPARE(Messages(), said);
        QCOMPARE(RowTexts(list), rows);
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(11));
        // Another file rewritten while the memo pad is still a folder: no second box.
        fixtures::ToDoBuilder().WriteTo(data.ToDo());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(Messages(), said);
        // Put right, it is read.
        QVERIFY(QDir().rmdir(Text(data.MemoPad())));
        Memos(12).WriteTo(data.MemoPad());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(list->count(), 12);
        QCOMPARE(Messages(), said);
    }

    void pathThatIsNoUtf8IsLoadedAndWatched() {
        DataFolder data;
        const FilesUnderANameThatIsNoUtf8 files(data);
        const std::vector<std::string>& paths = files.Paths();
        auto viewer = StartViewer(data.Settings());
        QVERIFY(!viewer->InFirstRunState());
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(2));
        QCOMPARE(viewer->Work().MemoPad().InputFile(), paths[0]);
        QVERIFY(Messages().empty());
        // Watched by the same bytes.
        Memos(3).WriteTo(paths[0]);
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(3));
        QVERIFY(Messages().empty());
    }

    void preferencesKeepAPathThatIsNoUtf8() {
        DataFolder data;
        const FilesUnderANameThatIsNoUtf8 files(data);
        const std::vector<std::string>& paths = files.Paths();
        auto viewer = StartViewer(data.Settings());
        Preferences prefs(*viewer);
        TfPrefs& dialog = prefs.Dialog();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog's Reload finds the files by their bytes.
        Memos(3).WriteTo(paths[0]);
        QTest::mouseClick(FramePart<QPushButton>(&dialog, "Button3"), Qt::LeftButton);
        QCOMPARE(viewer->Work().MemoPad().Memos().size(), size_t(3));
        // OK with the boxes as they were writes the paths back byte for byte.
        QTest::mouseClick(FramePart<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
        QVERIFY(Messages().empty());
        const IniFile ini(data.Settings());
        QCOMPARE(ini.ReadString("MEMOPAD", "MemoPadFile", ""), paths[0]);
        QCOMPARE(ini.ReadString("TODOLIST", "ToDoListFile", ""), paths[3]);
        QCOMPARE(viewer->CurrentSettings().DateBookFile, paths[2]);
    }

    void fileReadInPartIsSaidOnce_data() {
        QTest::addColumn<int>("file");  // 0 memo pad, 3 to-do list
        QTest::addColumn<QByteArray>("bytes");
        const std::string cut = Memos(3).Build();
        fixtures::ToDoItem item;
        item.id = 1;
        item.description = "Call the bank";
        const std::string items = fixtures::ToDoBuilder().Add(item).Build();
        QTest::newRow("memo pad of 0 bytes") << 0 << QByteArray();
        QTest::newRow("memo pad of random bytes")
            << 0 << QByteArray::fromStdString(RandomBytes(100));
        QTest::newRow("memo pad cut inside its last memo")
            << 0 << QByteArray::fromStdString(cut.substr(0, cut.size() - 3));
        QTest::newRow("to-do list cut inside its item")
            << 3 << QByteArray::fromStdString(items.substr(0, items.size() - 2));
    }
    void fileReadInPartIsSaidOnce() {
        QFETCH(int, file);
        QFETCH(QByteArray, bytes);
        DataFolder data;
        data.WriteFiles(Memos(2));
        const std::string path = file == 0 ? data.MemoPad() : data.ToDo();
        fixtures::WriteFile(path, bytes.toStdString());
        data.WriteSettings();
        auto viewer = StartViewer(data.Settings());
        const std::vector<QString> said{Text(ReadInPart(path))};
        QCOMPARE(Messages(), said);
        // Not again while the file stays as it is: a reload, a live reload of another file.
        MenuEntry(&*viewer, "PopupMenu1", "Reload1")->trigger();
        viewer->FinishLoading();
        fixtures::AddressBookBuilder().WriteTo(data.Address());
        viewer->LiveWatch().Settle();
        viewer->FinishLoading();
        QCOMPARE(Messages(), said);
        // Read whole, then cut again: news again.
        if (file == 0)
            Memos(2).WriteTo(path);
        else
            fixtures::ToDoBuilder().WriteTo(path);
        MenuEntry(&*viewer, "PopupMenu1", "Reload1")->trigger();
        viewer->FinishLoading();
        QCOMPARE(Messages(), said);
        fixtures::WriteFile(path, bytes.toStdString());
        MenuEntry(&*viewer, "PopupMenu1", "Reload1")->trigger();
        viewer->FinishLoading();
        QCOMPARE(Messages(), (std::vector<QString>{said[0], said[0]}));
    }

    void unreadableSettingsFileIsSaidAtStart_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("a symbolic link to itself") << true;
        QTest::newRow("larger than a settings file may be") << false;
    }
    void unreadableSettingsFileIsSaidAtStart() {
        QFETCH(bool, loop);
        DataFolder data;
        data.WriteFiles(Memos(2));
        const std::string path = data.Settings();
        std::string reason;
        if (loop) {
            QCOMPARE(::symlink("lodestar.ini", path.c_str()), 0);
            reason = std::strerror(ELOOP);
        } else {
            // Sparse: it takes no room on disk.
            data.WriteSettings();
            QCOMPARE(::truncate(path.c_str(), off_t(kMostFileBytes) + 1), 0);
            reason = IniFile(path).ReadError();
            QVERIFY2(QString::fromStdString(reason).contains("too large"), reason.c_str());
        }
        struct stat before {};
        QCOMPARE(::lstat(path.c_str(), &before), 0);
        auto viewer = StartViewer(path);
        const QString said = Text("Cannot open file \"" + path + "\". " + reason +
                                  ". The default settings are used, and nothing is saved to "
                                  "that file.");
        QCOMPARE(Messages(), std::vector<QString>{said});
        QVERIFY(viewer->InFirstRunState());  // the default paths
        viewer.reset();
        // Never saved over: the shutdown write refuses, for the same reason.
        QCOMPARE(Messages().size(), size_t(2));
        QCOMPARE(Messages().back(), Text("Unable to write to " + path + ": " + reason));
        struct stat after {};
        QCOMPARE(::lstat(path.c_str(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
};

QTEST_MAIN(TestLoading)
#include "test_loading.moc"
