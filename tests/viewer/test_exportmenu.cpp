// "Export..." of the tray menu and the page menu: the page on show decides what is saved (a
// folder of memos, a vCard file, an iCalendar file of to-do items or events), the file dialog
// seam is asked for a folder or a file to save to, the records are those the page shows (list
// category, private and deleted rules, filter), and a message says how many were written.

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QMenu>

#include "settings/ui/FileDialog.h"
#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/AddressPage.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

// Members are destroyed in reverse order, so the viewer goes first and its shutdown write to the
// settings file still finds the data folder in place. Swapping the two would take the folder away
// under a running viewer.
struct Started {
    DataFolder data;
    std::unique_ptr<TfMemViewer> viewer;
};

// Memos in Business and Unfiled (one private, one deleted), three addresses (one private), two
// to-do items in Home and Unfiled, two events (one private and repeating).
std::unique_ptr<Started> Start(const Keys& keys) {
    // Data files and settings are all written before StartViewer, which reads them. A test that
    // changes a file afterwards has to reload, as the drawing test does.
    auto s = std::make_unique<Started>();
    fixtures::MemoPadBuilder memos;
    memos.Category(1, "Business");
    memos.Memo(11, "Groceries\r\nBuy milk", 0);
    memos.Memo(12, "Budget\r\nnumbers", 1);
    // The brace form also carries the deleted and private marks: "Secret" is the private memo,
    // listed unless ShowPrivate is 0, and "Old milk", with 4 in second place, is the deleted one,
    // listed only when ShowDeleted is 1. Both are in Unfiled.
    memos.Memo({13, 0, "Secret\r\ndiary", 1, 0});
    memos.Memo({14, 4, "Old milk\r\ngone", 0, 0});
    s->data.WriteFiles(memos);

    fixtures::AddressBookBuilder addresses;
    addresses.Category(1, "Friends");
    int id = 0;
    // Ids run from 1 to 3 in this order. Jones alone is in Friends and Hidden alone is private, so
    // a category and a private rule each change the count in a way of their own: 1 for Friends, 2
    // with private ones hidden.
    for (const char* name : {"Smith", "Jones", "Hidden"}) {
        fixtures::AddressRecord a;
        a.id = ++id;
        a.lastName = name;
        a.isPrivate = std::string(name) == "Hidden";
        a.category = std::string(name) == "Jones" ? 1 : 0;
        addresses.Add(a);
    }
    addresses.WriteTo(s->data.Address());

    fixtures::ToDoBuilder todo;
    todo.Category(1, "Home");
    fixtures::ToDoItem paint;
    paint.description = "Paint the fence";
    paint.category = 1;
    todo.Add(paint);
    fixtures::ToDoItem call;
    call.id = 2;
    call.description = "Call the bank";
    todo.Add(call);
    todo.WriteTo(s->data.ToDo());

    fixtures::DateBookBuilder events;
    fixtures::DateBookEvent dentist;
    dentist.id = 7;
    dentist.start = fixtures::UtcSeconds(2026, 3, 16, 9);
    dentist.end = fixtures::UtcSeconds(2026, 3, 16, 10);
    dentist.description = "Dentist";
    events.Event(dentist);
    // A copy of the dentist event, so it has the same start and end; only the id, text, private
    // mark and repeat rule differ. The month view case expects the rule to come out as
    // RRULE:FREQ=WEEKLY.
    fixtures::DateBookEvent gym = dentist;
    gym.id = 8;
    gym.description = "Gym";
    gym.isPrivate = true;
    gym.repeat = fixtures::Rule(2, 1, fixtures::UtcSeconds(2026, 6, 1), 1 << 1);
    events.Event(gym);
    events.WriteTo(s->data.DateBook());

    // Every list on "All" unless the case says otherwise: a stored entry past the last is "All".
    Keys all = keys;
    for (const char* section : {"MEMOPAD", "ADDRESSBOOK", "TODOLIST"})
        all.emplace(std::make_pair(std::string(section), std::string("Category")), "99");
    s->data.WriteSettings(all);
    s->viewer = StartViewer(s->data.Settings());
    return s;
}

int Count(const QString& text, const QString& what) {
    return text.count(what);
}

// A file that can't be opened gives an empty string, so a missing export fails on the texts that
// must be present. The file is opened without QIODevice::Text, so line ends arrive as they are
// stored and a comparison can tell "\r\n" from "\n".
QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The files under a folder, relative to it, sorted.
QStringList FilesUnder(const QString& dir) {
    // QDirIterator promises no order, so the sort is what lets the result be compared with a fixed
    // list. Expected lists must therefore be written in sorted order too, with "Budget.png" before
    // "Budget.txt". Folders themselves are not listed, only the files in them.
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}
}  // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for its namesake and init and cleanup run around each test and each row.
class TestExport : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }
    // The dialog functions set by the tests capture local variables by reference. Dropping the
    // function here keeps a later test from calling one whose variables are gone.
    void cleanup() { SetFileOpenDialog({}); }

    void exportsThePageOnShow_data();
    void exportsThePageOnShow();
    void memoFolderFollowsTheListCategoryAndRules_data();
    void memoFolderFollowsTheListCategoryAndRules();
    void memoDrawingIsSavedBesideItsMemoAsPng();
    void addressPageCategoryBoxDecides();
    void cancelledDialogWritesNothing();
    void trayMenuEntryExportsToo();
    void failedWriteShowsTheErrorAndNoCount();
    void screenshots();
};

// The page travels as an int and is cast back in the test. The %1 in a message stands for the
// chosen path, which is known only once the temporary folder exists. The present and absent texts
// are looked for anywhere in the exported file.
void TestExport::exportsThePageOnShow_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("address book, private shown")
        << int(Page::AddBook) << Keys{} << "vcf"
        << "3 addresses written to %1." << QStringList{"FN:Smith", "FN:Jones", "FN:Hidden"}
        << QStringList{};
    QTest::newRow("address book, private hidden")
        << int(Page::AddBook) << Keys{{{"SETTINGS", "ShowPrivate"}, "0"}} << "vcf"
        << "2 addresses written to %1." << QStringList{"FN:Smith", "FN:Jones"}
        << QStringList{"Hidden"};
    // The note page belongs to the to-do list, and the whole list is expected from it, not one
    // item. To-do items and events share the "ics" suffix, so the absent VEVENT here, and VTODO in
    // the month view case, show that the right kind was written.
    QTest::newRow("to-do list from its note page")
        << int(Page::TDNote) << Keys{} << "ics"
        << "2 to-do items written to %1."
        << QStringList{"SUMMARY:Paint the fence", "CATEGORIES:Home", "SUMMARY:Call the bank"}
        << QStringList{"VEVENT"};
    QTest::newRow("date book from the month view")
        << int(Page::MonthView) << Keys{} << "ics"
        << "2 events written to %1."
        << QStringList{"SUMMARY:Dentist", "SUMMARY:Gym", "RRULE:FREQ=WEEKLY", "VTIMEZONE"}
        << QStringList{"VTODO"};
    QTest::newRow("date book from the day view, private hidden")
        << int(Page::DayView) << Keys{{{"SETTINGS", "ShowPrivate"}, "0"}} << "ics"
        << "1 event written to %1." << QStringList{"SUMMARY:Dentist"} << QStringList{"Gym"};
    // Categories "Unfiled", Home, "All".
    QTest::newRow("to-do list on its category Home")
        << int(Page::ToDo) << Keys{{{"TODOLIST", "Category"}, "1"}} << "ics"
        << "1 to-do item written to %1." << QStringList{"SUMMARY:Paint the fence"}
        << QStringList{"Call the bank"};
    // "JON" finds Jones although the case differs. The other two addresses don't contain it, which
    // leaves one record and the singular "1 address" in the message.
    QTest::newRow("address book under the filter")
        << int(Page::AddBook)
        << Keys{{{"SETTINGS", "FilterType"}, "2"}, {{"SETTINGS", "FindString"}, "JON"}} << "vcf"
        << "1 address written to %1." << QStringList{"FN:Jones"} << QStringList{"Smith"};
    QTest::newRow("address book under the filter without a find text: all of it")
        << int(Page::AddBook) << Keys{{{"SETTINGS", "FilterType"}, "2"}} << "vcf"
        << "3 addresses written to %1." << QStringList{"FN:Smith"} << QStringList{};
    QTest::newRow("to-do list under the filter without a find text: all of it")
        << int(Page::ToDo) << Keys{{{"SETTINGS", "FilterType"}, "2"}} << "ics"
        << "2 to-do items written to %1."
        << QStringList{"SUMMARY:Paint the fence", "SUMMARY:Call the bank"} << QStringList{};
}

void TestExport::exportsThePageOnShow() {
    QFETCH(int, page);
    QFETCH(Keys, keys);
    QFETCH(QString, suffix);
    QFETCH(QString, message);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    auto s = Start(keys);
    QVERIFY(!s->viewer->InFirstRunState());
    s->viewer->ShowPage(static_cast<Page>(page));

    QTemporaryDir out;
    const QString path = out.path() + "/export." + suffix;
    // The requests are only collected in the dialog function and checked after it: QCOMPARE
    // returns without a value on failure, which a function that must return a path can't do.
    std::vector<FileOpenRequest> asked;
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest& r) {
        asked.push_back(r);
        return path;
    });
    // trigger() runs the export before it returns, so the request, the message and the file can
    // all be checked on the next lines without waiting.
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();

    QCOMPARE(int(asked.size()), 1);
    QCOMPARE(int(asked[0].mode), int(FileDialogMode::Save));
    QCOMPARE(asked[0].defaultSuffix, suffix);
    QVERIFY(asked[0].filter.contains("*." + suffix));
    QCOMPARE(int(Messages().size()), 1);
    QCOMPARE(Messages()[0], message.arg(path));
    const QString text = ReadText(path);
    // The whole exported text is added to the failure output, so a failed row shows what was
    // written in place of the expected text.
    for (const QString& p : present) QVERIFY2(text.contains(p), qPrintable(p + "\n" + text));
    for (const QString& a : absent) QVERIFY2(!text.contains(a), qPrintable(a + "\n" + text));
}

void TestExport::memoFolderFollowsTheListCategoryAndRules_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("files");
    // Categories "Unfiled", Business, "All": entry 2 is "All".
    QTest::newRow("all, private shown")
        << Keys{{{"MEMOPAD", "Category"}, "2"}}
        << QStringList{"Business/Budget.txt", "Unfiled/Groceries.txt", "Unfiled/Secret.txt"};
    QTest::newRow("Unfiled, deleted shown, private hidden")
        << Keys{{{"MEMOPAD", "Category"}, "0"},
                {{"SETTINGS", "ShowDeleted"}, "1"},
                {{"SETTINGS", "ShowPrivate"}, "0"}}
        << QStringList{"Unfiled/Groceries.txt", "Unfiled/Old milk.txt"};
    // "MILK" matches "Buy milk" in the body of Groceries, so the filter looks beyond the first
    // line and ignores case. "Old milk" matches as well but stays out, because ShowDeleted is not
    // set.
    QTest::newRow("filter MILK") << Keys{{{"MEMOPAD", "Category"}, "2"},
                                         {{"SETTINGS", "FilterType"}, "2"},
                                         {{"SETTINGS", "FindString"}, "MILK"}}
                                 << QStringList{"Unfiled/Groceries.txt"};
    QTest::newRow("filter without a find text: all of it")
        << Keys{{{"MEMOPAD", "Category"}, "2"}, {{"SETTINGS", "FilterType"}, "2"}}
        << QStringList{"Business/Budget.txt", "Unfiled/Groceries.txt", "Unfiled/Secret.txt"};
}

void TestExport::memoFolderFollowsTheListCategoryAndRules() {
    QFETCH(Keys, keys);
    QFETCH(QStringList, files);
    auto s = Start(keys);
    s->viewer->ShowPage(Page::MemoPad);
    QTemporaryDir out;
    // Only the outer temporary folder exists at this point; "memos" and the category folders in it
    // have to be made by the export.
    const QString dir = out.path() + "/memos";
    // Starts as a mode the export must not ask for, so the check for Folder also fails if the
    // dialog is never requested.
    FileDialogMode mode = FileDialogMode::Open;
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest& r) {
        mode = r.mode;
        return dir;
    });
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();
    QCOMPARE(int(mode), int(FileDialogMode::Folder));
    QCOMPARE(FilesUnder(dir), files);
    QCOMPARE(Messages().back(), QString("%1 %2 written to %3.")
                                    .arg(files.size())
                                    .arg(files.size() == 1 ? "memo" : "memos")
                                    .arg(dir));
    // The memo is stored with "\r\n" and must be saved with a plain "\n". Its first line gives the
    // file name and is still kept in the text.
    if (files.contains("Unfiled/Groceries.txt"))
        QCOMPARE(ReadText(dir + "/Unfiled/Groceries.txt"), QString("Groceries\nBuy milk"));
}

// A memo's drawing goes beside its text as a PNG of the same name, which decodes to the
// drawing's pixels; a memo without one gets none.
void TestExport::memoDrawingIsSavedBesideItsMemoAsPng() {
    auto s = Start({{{"MEMOPAD", "Category"}, "2"}});
    Bitmap drawing;
    // Draws a slanting line whose row starts again at 0 whenever x reaches a multiple of kHeight.
    // The pixel at (7, 3) below lies off that line, which has row 7 at x = 7, so a picture with
    // its axes swapped would not match.
    for (int x = 0; x < Bitmap::kWidth; ++x) drawing.SetPixel(x, x % Bitmap::kHeight);
    drawing.SetPixel(0, 0);
    drawing.SetPixel(159, 0);
    drawing.SetPixel(0, 139);
    drawing.SetPixel(7, 3);
    // 12 is the id of the Budget memo. The PNG is expected as "Budget.png", named like the text
    // file and not after the lower-case "budget" given here. The viewer is already running, so the
    // drawing counts only after the reload and FinishLoading below.
    s->data.WriteDrawings(fixtures::DrawingDbBuilder().G010(12, "budget", drawing.Packed()));
    MenuEntry(&*s->viewer, "ABPopup", "Reload2")->trigger();
    s->viewer->FinishLoading();
    QVERIFY(Messages().empty());
    s->viewer->ShowPage(Page::MemoPad);
    QTemporaryDir out;
    const QString dir = out.path() + "/memos";
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return dir; });
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();
    QCOMPARE(FilesUnder(dir), (QStringList{"Business/Budget.png", "Business/Budget.txt",
                                           "Unfiled/Groceries.txt", "Unfiled/Secret.txt"}));
    QImage png(dir + "/Business/Budget.png");
    // An image that failed to load has size 0 x 0, so this check ends the test before the loop
    // reads pixels from it.
    QCOMPARE(png.size(), QSize(Bitmap::kWidth, Bitmap::kHeight));
    // Each pixel adds at most 1: it differs if black doesn't coincide with a set pixel, or if its
    // colour is neither opaque black nor opaque white. Greys and transparency therefore count as
    // errors too.
    int differing = 0;
    for (int y = 0; y < Bitmap::kHeight; ++y)
        for (int x = 0; x < Bitmap::kWidth; ++x)
            differing +=
                (png.pixel(x, y) == qRgb(0, 0, 0)) != drawing.Pixel(x, y) ||
                (png.pixel(x, y) != qRgb(0, 0, 0) && png.pixel(x, y) != qRgb(255, 255, 255));
    QCOMPARE(differing, 0);
}

// The category chosen in the address page's box, not the one stored at start.
void TestExport::addressPageCategoryBoxDecides() {
    // With no keys given, the stored category is "99", which means "All". An export that ignored
    // the box would write 3 addresses instead of the single one in Friends.
    auto s = Start({});
    s->viewer->ShowPage(Page::AddBook);
    QComboBox* box = s->viewer->PageOf<AddressPage>().ABCatCombo;
    box->setCurrentIndex(box->findText("Friends"));
    // The page's handler is called directly after the index is set, so the test doesn't depend on
    // which combo box signal leads to it.
    s->viewer->PageOf<AddressPage>().ABCatComboChange();
    QTemporaryDir out;
    const QString path = out.path() + "/friends.vcf";
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return path; });
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();
    QCOMPARE(Messages().back(), QString("1 address written to %1.").arg(path));
    QVERIFY(ReadText(path).contains("FN:Jones"));
}

void TestExport::cancelledDialogWritesNothing() {
    auto s = Start({});
    s->viewer->ShowPage(Page::AddBook);
    // An empty path stands for a cancelled dialog. The export must then end quietly, with neither
    // a count nor an error.
    SetFileOpenDialog([](QWidget*, const FileOpenRequest&) { return QString(); });
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();
    QVERIFY(Messages().empty());
}

void TestExport::trayMenuEntryExportsToo() {
    auto s = Start({});
    s->viewer->ShowPage(Page::ToDo);
    // Looks the entry up in the menu's own action list, since an action can exist by name without
    // being shown in the menu.
    QVERIFY(FramePart<QMenu>(&*s->viewer, "PopupMenu1")
                ->actions()
                .contains(MenuEntry(&*s->viewer, "PopupMenu1", "Export1")));
    QVERIFY(FramePart<QMenu>(&*s->viewer, "ABPopup")
                ->actions()
                .contains(MenuEntry(&*s->viewer, "ABPopup", "Export2")));
    QTemporaryDir out;
    const QString path = out.path() + "/todo.ics";
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return path; });
    MenuEntry(&*s->viewer, "PopupMenu1", "Export1")->trigger();
    QCOMPARE(Count(ReadText(path), "BEGIN:VTODO"), 2);
    QCOMPARE(Messages().back(), QString("2 to-do items written to %1.").arg(path));
}

void TestExport::failedWriteShowsTheErrorAndNoCount() {
    auto s = Start({});
    s->viewer->ShowPage(Page::AddBook);
    QTemporaryDir out;
    // The path handed back is an existing folder, which can't be opened as a file to write. The
    // single message must be the error, so no count may follow it.
    SetFileOpenDialog([&](QWidget*, const FileOpenRequest&) { return out.path(); });
    MenuEntry(&*s->viewer, "ABPopup", "Export2")->trigger();
    QCOMPARE(int(Messages().size()), 1);
    QVERIFY2(Messages()[0].startsWith("cannot write " + out.path()), qPrintable(Messages()[0]));
}

// ---- Pictures of the menus for the documentation -------------------------------------------
// Made with: LODESTAR_SCREENSHOTS=docs/screenshots xvfb-run -a -s "-screen 0 640x480x24 -dpi 96"
//     sh -c 'openbox & sleep 1; QT_QPA_PLATFORM=xcb build/release/tests/viewer/test_exportmenu
//     screenshots'

void TestExport::screenshots() {
    const QByteArray out = qgetenv("LODESTAR_SCREENSHOTS");
    if (out.isEmpty()) QSKIP("set LODESTAR_SCREENSHOTS to a folder to write the pictures");
    auto s = Start({});
    s->viewer->show();
    // The menus are placed relative to the window, so it has to be on screen before its position
    // is mapped to global coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(s->viewer.get()));
    const QDir dir(QString::fromLocal8Bit(out));
    for (auto [menu, name] :
         {std::pair{FramePart<QMenu>(&*s->viewer, "ABPopup"), "menu-page.png"},
          std::pair{FramePart<QMenu>(&*s->viewer, "PopupMenu1"), "menu-tray.png"}}) {
        menu->popup(s->viewer->mapToGlobal(QPoint(3, 23)));
        // popup() returns at once, so the test waits until the menu is visible and then another
        // 100 ms for it to settle before the picture is taken. It is hidden again before the next
        // menu opens.
        QTRY_VERIFY(menu->isVisible());
        QTest::qWait(100);
        QVERIFY(menu->grab().save(dir.filePath(name)));
        menu->hide();
    }
}

// Creates the application object that the widgets need, then runs the test class.
QTEST_MAIN(TestExport)
#include "test_exportmenu.moc"
