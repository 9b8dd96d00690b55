// The window: building the memo list for 10,000 memos and painting its visible rows (a rebuild
// and the first build after a load), the same for the to-do list, and the time from process
// start to the first paint of the window on the sample data; the address page; and the date
// book pages against 10,000 repeating events; a keystroke of the find page over 300,000
// records of every kind.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <random>
#include <string>

#include "bench/WindowMain.h"
#include "builders/AddressBookBuilder.h"
#include "builders/DateBookBuilder.h"
#include "builders/MemoPadBuilder.h"
#include "builders/ToDoBuilder.h"
#include "common/Clock.h"
#include "viewer/model/DayView.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/DrawingPage.h"
#include "viewer/ui/FindPage.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/OrganizerControls.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/ToDoPages.h"

namespace {
using namespace lodestar;

// The settings file's sections that name the four files of a folder.
std::string FourFiles(const std::string& root) {
    return "[MEMOPAD]\nMemoPadFile=" + root +
           "/memopad.dat\n[ADDRESSBOOK]\nAddressBookFile=" + root +
           "/address.dat\n[DATEBOOK]\nDateBookFile=" + root +
           "/datebook.dat\n[TODOLIST]\nToDoListFile=" + root + "/todo.dat\n";
}

// The window on a settings file, shown; null when it did not start.
std::unique_ptr<TfMemViewer> ShownWindow(const std::string& settings, benchmark::State& state) {
    auto viewer =
        std::make_unique<TfMemViewer>(QStringList{QString::fromStdString(settings)}, false);
    if (!viewer->FormCreate()) {
        state.SkipWithError("start-up failed");
        return nullptr;
    }
    viewer->show();
    QCoreApplication::processEvents();
    return viewer;
}

// A folder with a memo pad of `count` memos (titles of 5 to 40 letters, a few line breaks,
// five categories, every 17th private, every 53rd deleted), small files for the other three
// and a settings file.
struct MemoFolder {
    QTemporaryDir dir;
    std::string settings;

    explicit MemoFolder(int count, bool alphabetical) {
        const std::string root = dir.path().toStdString();
        fixtures::MemoPadBuilder memos;
        for (int c = 1; c <= 4; ++c) memos.Category(c, "Category " + std::to_string(c));
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(5, 40), letter('a', 'z'), category(0, 4);
        for (int i = 0; i < count; ++i) {
            std::string text;
            int n = length(random);
            for (int k = 0; k < n; ++k) text += k % 7 == 6 ? ' ' : char(letter(random));
            text += "\r\nsecond line\tand a tab\r\nthird line";
            memos.Memo({i + 1, i % 53 == 0 ? 4 : 0, text, i % 17 == 0 ? 1 : 0, category(random)});
        }
        memos.WriteTo(root + "/memopad.dat");
        fixtures::AddressBookBuilder().WriteTo(root + "/address.dat");
        fixtures::ToDoBuilder().WriteTo(root + "/todo.dat");
        fixtures::DateBookBuilder().WriteTo(root + "/datebook.dat");
        settings = root + "/lodestar.ini";
        fixtures::WriteFile(settings, "[MEMOPAD]\nMemoPadFile=" + root + "/memopad.dat\n" +
                                          "Category=5\nAlphaMemos=" + (alphabetical ? "1" : "0") +
                                          "\n[ADDRESSBOOK]\nAddressBookFile=" + root +
                                          "/address.dat\n[DATEBOOK]\nDateBookFile=" + root +
                                          "/datebook.dat\n[TODOLIST]\nToDoListFile=" + root +
                                          "/todo.dat\n[SETTINGS]\nActivePage=MemoPad\n");
    }
};

// The memo page of the shown window on a MemoFolder; each iteration runs `build`, then paints
// the list's visible rows into an image, as a repaint of the shown window does.
template <typename Build>
void MemoListBenchmark(benchmark::State& state, Build build) {
    MemoFolder folder(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    MemoPage& page = viewer->PageOf<MemoPage>();
    QImage target(page.memoList->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        build(page);
        page.memoList->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows"] = page.memoList->count();
}

// BuildMemoList for "All" (every memo but the deleted ones), as a filter change rebuilds it.
void BM_MemoListBuildAndPaint(benchmark::State& state) {
    MemoListBenchmark(state, [](MemoPage& page) { page.BuildMemoList(page.MemoCategory); });
}
BENCHMARK(BM_MemoListBuildAndPaint)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"memos", "alpha"})
    ->Unit(benchmark::kMillisecond);

// The memo page's part of a reload (the category box refilled, the list built with new sort
// keys for every title): the first build after the memo pad was read.
void BM_MemoListReloadAndPaint(benchmark::State& state) {
    MemoListBenchmark(state, [](MemoPage& page) { page.Reload(); });
}
BENCHMARK(BM_MemoListReloadAndPaint)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"memos", "alpha"})
    ->Unit(benchmark::kMillisecond);

// The program's start-up (lodestar-harness --first-paint=exit) on the sample data: the wall time
// from starting the process to its "first-paint" line, and the program's own figure
// (milliseconds from the process's start time to the paint).
void BM_StartToFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString sample = dir.path() + "/sample";
    if (QProcess::execute(LODESTAR_SAMPLE, {sample}) != 0) {
        state.SkipWithError("lodestar-sample failed");
        return;
    }
    const QString settings = dir.path() + "/Wayfinder.ini";
    QFile ini(settings);
    ini.open(QIODevice::WriteOnly);
    ini.write(
        QString("[SETTINGS]\nActivePage=MemoPad\n[MEMOPAD]\nMemoPadFile=%1/memopad/memopad.dat\n"
                "[ADDRESSBOOK]\nAddressBookFile=%1/address/address.dat\n"
                "[DATEBOOK]\nDateBookFile=%1/datebook/datebook.dat\n"
                "[TODOLIST]\nToDoListFile=%1/todo/todo.dat\n")
            .arg(sample)
            .toUtf8());
    ini.close();
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    double selfReported = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        p.start(LODESTAR_HARNESS, {"--first-paint=exit", settings});
        QByteArray out;
        while (!out.contains('\n') && p.waitForReadyRead(10000)) out += p.readAllStandardOutput();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!out.startsWith("first-paint ")) {
            state.SkipWithError("no first-paint line");
            return;
        }
        selfReported += out.mid(12).trimmed().toDouble();
        p.waitForFinished(10000);
    }
    state.counters["self_reported_ms"] =
        benchmark::Counter(selfReported, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- The address page ----------------------------------------------------------------------

// A folder with an address book of `count` addresses (last names of 3 to 14 letters, most with
// a first name, every third with a company, one to five phones with labels, a note and custom
// fields on some, five categories, every 17th private, every 53rd deleted), small files for
// the other three and a settings file that opens the address page on "All".
struct AddressFolder {
    QTemporaryDir dir;
    std::string settings;

    AddressFolder(int count, int sortOrder) {
        const std::string root = dir.path().toStdString();
        fixtures::AddressBookBuilder book;
        book.CustomLabels({"Birthday", "Spouse", "Customer No.", "Web"});
        for (int c = 1; c <= 4; ++c) book.Category(c, "Category " + std::to_string(c));
        std::mt19937 random(11);
        std::uniform_int_distribution<int> length(3, 14), letter('a', 'z'), category(0, 4),
            phones(1, 5), digit('0', '9');
        auto word = [&](int n) {
            std::string w(1, char(letter(random) - 32));
            for (int k = 1; k < n; ++k) w += char(letter(random));
            return w;
        };
        for (int i = 0; i < count; ++i) {
            fixtures::AddressRecord r;
            r.id = i + 1;
            r.status = i % 53 == 0 ? 4 : 0;
            r.isPrivate = i % 17 == 0 ? 1 : 0;
            r.lastName = word(length(random));
            if (i % 5 != 0) r.firstName = word(length(random) / 2 + 2);
            if (i % 3 == 0) r.company = word(length(random)) + " " + word(5) + " Ltd";
            const int n = phones(random);
            for (int k = 0; k < 5; ++k) {
                r.phoneLabelIds[static_cast<size_t>(k)] = (k * 3 + i) % 8;
                if (k >= n) continue;
                std::string phone = "(555) ";
                for (int d = 0; d < 7; ++d) phone += char(digit(random));
                r.phones[static_cast<size_t>(k)] = phone;
            }
            r.displayedPhone = 1 + i % n;
            r.category = category(random);
            if (i % 4 == 0) {
                r.address = std::to_string(i) + " " + word(8) + " Street";
                r.city = word(7);
                r.state = "ST";
                r.zip = std::to_string(10000 + i);
                r.custom = {"May " + std::to_string(1 + i % 28), word(6), "", ""};
                r.note = "A note\r\nof two lines.";
            }
            book.Add(r);
        }
        book.WriteTo(root + "/address.dat");
        fixtures::MemoPadBuilder().WriteTo(root + "/memopad.dat");
        fixtures::ToDoBuilder().WriteTo(root + "/todo.dat");
        fixtures::DateBookBuilder().WriteTo(root + "/datebook.dat");
        settings = root + "/lodestar.ini";
        fixtures::WriteFile(settings,
                            "[MEMOPAD]\nMemoPadFile=" + root + "/memopad.dat\n" +
                                "[ADDRESSBOOK]\nAddressBookFile=" + root +
                                "/address.dat\nCategory=5\nSortOrder=" + std::to_string(sortOrder) +
                                "\n[DATEBOOK]\nDateBookFile=" + root +
                                "/datebook.dat\n[TODOLIST]\nToDoListFile=" + root +
                                "/todo.dat\n[SETTINGS]\nActivePage=AddressBook\n");
    }
};

// Building the address list for "All" and painting its visible rows into an image.
void BM_AddressListBuildAndPaint(benchmark::State& state) {
    AddressFolder folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    AddressPage& page = viewer->PageOf<AddressPage>();
    QImage target(page.ABListBox->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        page.BuildAddressList(page.AddressCategory);
        page.ABListBox->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows"] = page.ABListBox->count();
}
BENCHMARK(BM_AddressListBuildAndPaint)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"addresses", "sort"})
    ->Unit(benchmark::kMillisecond);

// One keystroke in the look-up box (the look-up, the selection scrolled into view) and the
// paint of the list that follows it. The typed texts walk through the alphabet, so most
// keystrokes move the selection far.
void BM_AddressLookUpKeystroke(benchmark::State& state) {
    AddressFolder folder(10000, 0);
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    AddressPage& page = viewer->PageOf<AddressPage>();
    QImage target(page.ABListBox->viewport()->size(), QImage::Format_RGB32);
    const QStringList texts{"m", "mo", "b", "bi", "x", "xy", "", "z"};
    int k = 0;
    for (auto _ : state) {
        page.ABLookUp->setText(texts[k++ % texts.size()]);
        if (state.range(0)) page.ABListBox->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(page.ABListBox->currentRow() >= 0 ? "selected" : "none");
}
BENCHMARK(BM_AddressLookUpKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("paint")
    ->Unit(benchmark::kMicrosecond);

// Opening the card of a row (composing it into the text box and painting the box); Done
// between the openings is not timed.
void BM_AddressCardOpen(benchmark::State& state) {
    AddressFolder folder(10000, 0);
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    AddressPage& page = viewer->PageOf<AddressPage>();
    QImage target(page.ABMemo->viewport()->size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.DoneClicked();
        // Rows with a postal block, custom fields and a note come every few rows.
        page.ABLookUp->setText(page.ABListBox->itemText(row).left(3));
        row = (row + 97) % page.ABListBox->count();
        state.ResumeTiming();
        page.ABListBoxClick();
        page.ABMemo->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["blocks"] = page.ABMemo->document()->blockCount();
}
BENCHMARK(BM_AddressCardOpen)->Unit(benchmark::kMicrosecond);

// ---- The to-do list ----

// A folder with a to-do list of `count` items (descriptions of 5 to 120 letters, so that many
// rows wrap to two or more lines, five priorities, two thirds with a due date around today,
// every eighth with a note, four categories, every fifth completed), small files for the
// other three and a settings file with every column on, completed items shown and the order
// given.
struct ToDoFolder {
    QTemporaryDir dir;
    std::string settings;

    ToDoFolder(int count, int sortBy) {
        const std::string root = dir.path().toStdString();
        fixtures::ToDoBuilder todo;
        for (int c = 1; c <= 3; ++c) todo.Category(c, "Category " + std::to_string(c));
        std::mt19937 random(11);
        std::uniform_int_distribution<int> length(5, 120), letter('a', 'z'), category(0, 3),
            priority(1, 5), day(-30, 60);
        for (int i = 0; i < count; ++i) {
            fixtures::ToDoItem item;
            item.id = i + 1;
            int n = length(random);
            for (int k = 0; k < n; ++k) item.description += k % 6 == 5 ? ' ' : char(letter(random));
            item.priority = priority(random);
            item.category = category(random);
            if (i % 3 != 0) item.due = fixtures::DueSeconds(46095.0 + day(random));
            if (i % 8 == 0) item.note = "a note";
            item.completed = i % 5 == 0 ? 1 : 0;
            todo.Add(item);
        }
        todo.WriteTo(root + "/todo.dat");
        fixtures::MemoPadBuilder().WriteTo(root + "/memopad.dat");
        fixtures::AddressBookBuilder().WriteTo(root + "/address.dat");
        fixtures::DateBookBuilder().WriteTo(root + "/datebook.dat");
        settings = root + "/lodestar.ini";
        fixtures::WriteFile(
            settings, "[MEMOPAD]\nMemoPadFile=" + root + "/memopad.dat\n[ADDRESSBOOK]\n" +
                          "AddressBookFile=" + root + "/address.dat\n[DATEBOOK]\nDateBookFile=" +
                          root + "/datebook.dat\n[TODOLIST]\nToDoListFile=" + root +
                          "/todo.dat\nCategory=4\nShowCompleted=1\nShowDueDates=1\n" +
                          "ShowPriorities=1\nShowCategories=1\nSortBy=" + std::to_string(sortBy) +
                          "\n[SETTINGS]\nActivePage=ToDoList\n");
    }
};

// BuildToDoList for "All" (sort keys, sort, and the height of every row from its wrapped
// description), then a paint of the list's visible rows into an image.
void BM_ToDoListBuildAndPaint(benchmark::State& state) {
    ToDoFolder folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    ToDoPages& page = viewer->PageOf<ToDoPages>();
    QImage target(page.TDListBox->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        page.BuildToDoList(page.TDCatCombo->currentIndex());
        page.TDListBox->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows"] = page.TDListBox->count();
}
BENCHMARK(BM_ToDoListBuildAndPaint)
    ->Args({10000, 0})
    ->Args({10000, 2})
    ->ArgNames({"items", "sort"})
    ->Unit(benchmark::kMillisecond);

// ---- The date book pages ------------------------------------------------------------------
// A date book of 10,000 repeating events of every rule (starts from 2024 to 2026, most with an
// end, intervals 1 to 4), the month calendar painted whole for March 2026, and the day view of
// a day of it built by the view logic and by the day page.

fixtures::DateBookBuilder RepeatingDateBook(int count) {
    fixtures::DateBookBuilder b;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> type(1, 5), interval(1, 4), day(0, 900), hour(6, 20),
        length(1, 8), weekday(0, 6), week(0, 4), ends(0, 3);
    for (int i = 0; i < count; ++i) {
        fixtures::DateBookEvent e;
        const int start = fixtures::UtcSeconds(2024, 1, 1, hour(random)) + day(random) * 86400;
        e.start = start;
        e.end = start + length(random) * 900;
        e.description = "Repeating event " + std::to_string(i);
        e.alarm = i % 5 == 0;
        if (i % 7 == 0) e.note = "A note";
        const int kind = type(random);
        // A quarter of the rules never end; the others end between 2025 and 2028.
        const int end = ends(random) == 0
                            ? fixtures::UtcSeconds(2037, 12, 31)
                            : fixtures::UtcSeconds(2025, 1, 1) + day(random) * 3 * 86400;
        int dayValue = 0, weekValue = 0;
        if (kind == 2) dayValue = 1 << weekday(random);
        if (kind == 3) {
            dayValue = weekday(random);
            weekValue = week(random);
        }
        e.repeat = fixtures::Rule(kind, interval(random), end, dayValue, weekValue);
        if (i % 3 == 0) e.repeat.exceptions = {start + 7 * 86400};
        b.Event(e);
    }
    return b;
}

struct DateBookFolder {
    QTemporaryDir dir;
    TPDateBook book;
    std::string settings;

    explicit DateBookFolder(int count) {
        const std::string root = dir.path().toStdString();
        RepeatingDateBook(count).WriteTo(root + "/datebook.dat");
        book.SetInputFile(root + "/datebook.dat");
        book.LoadFromInputFile();
        fixtures::MemoPadBuilder().WriteTo(root + "/memopad.dat");
        fixtures::AddressBookBuilder().WriteTo(root + "/address.dat");
        fixtures::ToDoBuilder().WriteTo(root + "/todo.dat");
        settings = root + "/lodestar.ini";
        fixtures::WriteFile(settings, FourFiles(root) + "[SETTINGS]\nActivePage=DayView\n");
    }
};

// The calendar painted whole, as when the month page comes to the front: 42 day cells, each
// walking its start-day run and testing every repeating event.
void BM_MonthRepaint(benchmark::State& state) {
    SetClock([] { return EncodeDateTime(2026, 3, 14, 10, 0, 0); });
    DateBookFolder folder(static_cast<int>(state.range(0)));
    TPMVCalendar calendar(nullptr);
    calendar.resize(226, 172);
    calendar.SetPDateBook(&folder.book);
    calendar.SetCalendarDate(EncodeDate(2026, 3, 14));
    QImage target(calendar.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        calendar.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    SetClock(nullptr);
}
BENCHMARK(BM_MonthRepaint)->Arg(10000)->ArgName("events")->Unit(benchmark::kMillisecond);

// The rows of one day from the view logic alone.
void BM_BuildDayView(benchmark::State& state) {
    DateBookFolder folder(static_cast<int>(state.range(0)));
    const DateTime day = EncodeDate(2026, 3, 14);
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<DayRow> built = BuildDayView(folder.book, day, DayViewRules{});
        rows = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuildDayView)->Arg(10000)->ArgName("events")->Unit(benchmark::kMillisecond);

// The day page's BuildDayView in the window, the list's layout and a paint of its visible rows.
void BM_DayPageBuildAndPaint(benchmark::State& state) {
    SetClock([] { return EncodeDateTime(2026, 3, 14, 10, 0, 0); });
    DateBookFolder folder(static_cast<int>(state.range(0)));
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    DayPage& day = viewer->PageOf<DayPage>();
    QImage target(day.lbDayView->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        day.BuildDayView();
        // The layout measures every row, as showing the page does.
        day.lbDayView->doItemsLayout();
        day.lbDayView->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows"] = day.lbDayView->count();
    SetClock(nullptr);
}
BENCHMARK(BM_DayPageBuildAndPaint)->Arg(10000)->ArgName("events")->Unit(benchmark::kMillisecond);
// ---- The find page ---------------------------------------------------------------------------

std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += p;
    return out;
}

// A folder with `memos` memos, `addresses` addresses, `toDos` to-dos and `events` events whose
// texts are words of a small made-up language (so a three-letter text finds a share of them,
// as in real data), every tenth event repeating weekly, and a settings file.
struct FindFolder {
    QTemporaryDir dir;
    std::string settings;

    FindFolder(int memos, int addresses, int toDos, int events) {
        const std::string root = dir.path().toStdString();
        std::mt19937 random(5);
        const char* syllables[] = {"ka", "lo", "mer", "tin", "sa",  "ve", "ron", "di", "pel",
                                   "gu", "an", "ost", "ri",  "bel", "cu", "ham", "ne", "zo"};
        std::uniform_int_distribution<int> syllable(0, 17), parts(1, 3), words(2, 12);
        auto word = [&] {
            std::string w;
            for (int k = parts(random); k > 0; --k) w += syllables[syllable(random)];
            return w;
        };
        auto sentence = [&](int n) {
            std::string s = word();
            for (int k = 1; k < n; ++k) {
                s += ' ';
                s += word();
            }
            return s;
        };
        fixtures::MemoPadBuilder memoPad;
        for (int i = 0; i < memos; ++i)
            memoPad.Memo({i + 1, i % 53 == 0 ? 4 : 0,
                          Joined({sentence(words(random)), "\r\n", sentence(words(random))}),
                          i % 17 == 0 ? 1 : 0, 0});
        memoPad.WriteTo(root + "/memopad.dat");
        fixtures::AddressBookBuilder book;
        for (int i = 0; i < addresses; ++i) {
            fixtures::AddressRecord r;
            r.id = i + 1;
            r.lastName = word();
            r.firstName = word();
            if (i % 3 == 0) r.company = Joined({sentence(2), " Ltd"});
            r.phones[0] = "(555) " + std::to_string(1000000 + i);
            if (i % 4 == 0) {
                r.address = Joined({std::to_string(i), " ", word(), " Street"});
                r.city = word();
                r.note = sentence(words(random));
            }
            book.Add(r);
        }
        book.WriteTo(root + "/address.dat");
        fixtures::ToDoBuilder list;
        for (int i = 0; i < toDos; ++i) {
            fixtures::ToDoItem item;
            item.id = i + 1;
            item.description = sentence(words(random));
            item.priority = 1 + i % 5;
            if (i % 5 == 0) item.note = sentence(words(random));
            list.Add(item);
        }
        list.WriteTo(root + "/todo.dat");
        fixtures::DateBookBuilder dateBook;
        std::uniform_int_distribution<int> day(-2000, 2000), hour(7, 19);
        for (int i = 0; i < events; ++i) {
            fixtures::DateBookEvent e;
            e.id = i + 1;
            const int h = hour(random);
            const int start = fixtures::UtcSeconds(2026, 3, 14, h) + day(random) * 86400;
            e.start = start;
            e.end = start + 3600;
            e.description = sentence(words(random) / 2 + 1);
            if (i % 10 == 0) {
                e.repeat = fixtures::Rule(2, 1, start + 86400 * 700, 1 << (i % 7));
            }
            dateBook.Event(e);
        }
        dateBook.WriteTo(root + "/datebook.dat");
        settings = root + "/lodestar.ini";
        fixtures::WriteFile(settings, FourFiles(root));
    }
};

// One keystroke in the find box: the results for a three-letter text over every kind, then
// the paint of the list's visible rows. The index is built by the first search, before the
// timing (BM_FindIndexBuild times it).
void BM_FindKeystroke(benchmark::State& state) {
    FindFolder folder(100000, 50000, 50000, 100000);
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    FindPage& page = viewer->PageOf<FindPage>();
    viewer->OpenPage(Page::Find);
    page.findBox->setText("x");
    QImage target(page.resultList->viewport()->size(), QImage::Format_RGB32);
    const QStringList texts{"mer", "kal", "ost", "ron", "bel", "zok", "sav", "tin"};
    int k = 0;
    size_t found = 0;
    for (auto _ : state) {
        page.findBox->setText(texts[k++ % texts.size()]);
        page.resultList->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
        found += page.Results().size();
    }
    state.counters["results"] = static_cast<double>(found) / static_cast<double>(k);
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke after a load: the index of every record folded anew, the events' next
// occurrences worked out and ordered, then the search.
void BM_FindIndexBuild(benchmark::State& state) {
    FindFolder folder(100000, 50000, 50000, 100000);
    auto viewer = ShownWindow(folder.settings, state);
    if (!viewer) return;
    const Workspace& work = viewer->Work();
    for (auto _ : state) {
        FindIndex index(work.MemoPad(), work.AddressBook(), work.ToDoList(), work.DateBook(),
                        work.View(), Today());
        benchmark::DoNotOptimize(index.Size());
    }
}
BENCHMARK(BM_FindIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return lodestar::bench::RunWindowBenchmarks<>(argc, argv);
}
