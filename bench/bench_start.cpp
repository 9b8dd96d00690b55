// The window on years of data (lodestar-sample --scale: 100,000 memos, 50,000 addresses, 50,000
// to-dos, 100,000 events, a drawing database, about 67 MB) against the sample data: the time from
// starting the program to its first paint and its peak memory; and how long the window's events
// wait at most while a reload reads the files in the background and takes them.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; LODESTAR_BENCH_HARNESS
// names another build of lodestar-harness to start instead (an older one, to compare).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/WindowMain.h"
#include "builders/DesktopFileBuilder.h"
#include "common/Clock.h"
#include "common/FileImage.h"
#include "viewer/ui/FindPage.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/Seams.h"

namespace {
using namespace lodestar;

// Times every event the window's thread delivers: the longest is the longest that any event
// behind it waited.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        QElapsedTimer clock;
        clock.start();
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        const double ms = clock.nsecsElapsed() / 1e6;
        longestMs = std::max(longestMs, ms);
        return done;
    }
    double longestMs = 0;

  private:
    int depth_ = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// A folder with the data of `scale` (else the sample data) and its settings file, made once.
struct DataSet {
    QTemporaryDir dir;
    std::string settings;
    double megabytes = 0;

    explicit DataSet(bool scale) {
        const std::string root = dir.path().toStdString();
        if (scale) {
            QProcess::execute(LODESTAR_SAMPLE, {dir.path(), "--scale"});
            settings = root + "/Wayfinder.ini";
        } else {
            QProcess::execute(LODESTAR_SAMPLE, {dir.path() + "/sample"});
            settings = root + "/Wayfinder.ini";
            const std::string s = root + "/sample";
            fixtures::WriteFile(
                settings, "[SETTINGS]\nActivePage=MemoPad\n[MEMOPAD]\nMemoPadFile=" + s +
                              "/memopad/memopad.dat\n[ADDRESSBOOK]\n" + "AddressBookFile=" + s +
                              "/address/address.dat\n[DATEBOOK]\nDateBookFile=" + s +
                              "/datebook/datebook.dat\n[TODOLIST]\n" + "ToDoListFile=" + s +
                              "/todo/todo.dat\n");
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() != ".ini")
                megabytes += static_cast<double>(entry.file_size()) / 1e6;
    }
};

const DataSet& Data(bool scale) {
    static DataSet sample(false), large(true);
    return scale ? large : sample;
}

/// One start of lodestar-harness --first-paint=exit: the wall time to its "first-paint" line,
/// the program's own figure, and its peak resident size.
struct Start {
    double wallMs = -1, selfMs = -1, peakMiB = 0;
};

Start StartOnce(const std::string& settings, const std::string& runtime) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (!::getenv("QT_QPA_PLATFORM")) env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // LODESTAR_BENCH_HARNESS names another build of the harness, to compare with.
    const char* other = ::getenv("LODESTAR_BENCH_HARNESS");
    std::string program = other ? other : LODESTAR_HARNESS, option = "--first-paint=exit",
                ini = settings;
    char* argv[] = {program.data(), option.data(), ini.data(), nullptr};
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Start s;
    if (spawned != 0) {
        ::close(out[0]);
        return s;
    }
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    s.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    while (::read(out[0], &c, 1) == 1) {
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (line.rfind("first-paint ", 0) != 0)
        s.wallMs = -1;
    else
        s.selfMs = std::stod(line.substr(12));
    s.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return s;
}

// The program's start on the data set: 15 starts; the time of each start is its wall time to
// the first paint, and the counters are the medians.
void BM_StartToFirstPaint(benchmark::State& state) {
    const DataSet& data = Data(state.range(0) != 0);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::vector<double> wall, self, peak;
    for (auto _ : state) {
        const Start s = StartOnce(data.settings, runtime.path().toStdString());
        if (s.wallMs < 0) {
            state.SkipWithError("no first-paint line");
            return;
        }
        state.SetIterationTime(s.wallMs / 1000.0);
        wall.push_back(s.wallMs);
        self.push_back(s.selfMs);
        peak.push_back(s.peakMiB);
    }
    state.counters["median_ms"] = Median(wall);
    state.counters["self_reported_ms"] = Median(self);
    state.counters["peak_MiB"] = Median(peak);
    state.counters["data_MB"] = data.megabytes;
}
BENCHMARK(BM_StartToFirstPaint)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("scale")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// A reload on the scale data while the window runs, from its asking to the last page built on
// the new data: "Reload" of the page menu (0), or a live reload of a rewritten memo pad (1), as
// the settle timer starts it. A timer ticks every millisecond meanwhile; the longest gap
// between two ticks is the longest an event waited.
void ReloadLongestWait(benchmark::State& state, bool live, bool find) {
    const DataSet& data = Data(true);
    TfMemViewer viewer(QStringList{QString::fromStdString(data.settings)}, false);
    if (!viewer.FormCreate()) {
        state.SkipWithError("start-up failed");
        return;
    }
    viewer.show();
    QCoreApplication::processEvents();
    viewer.FinishLoading();
    if (find) {
        viewer.OpenPage(Page::Find);
        viewer.PageOf<FindPage>().findBox->setText("report");
    }
    const std::string memoPad = viewer.Work().DataFilePaths()[0];
    const std::string memoBytes = ReadWholeFile(memoPad);
    QAction* reload = viewer.findChild<QMenu*>("ABPopup")->findChild<QAction*>("Reload2");
    std::vector<double> longest;
    auto* timed = static_cast<TimedApplication*>(QCoreApplication::instance());
    double longestEvent = 0;
    for (auto _ : state) {
        if (live) fixtures::WriteFile(memoPad, memoBytes);  // a new stamp, the same memos
        QEventLoop loop;
        QObject::connect(&viewer, &TfMemViewer::pagesBuilt, &loop, &QEventLoop::quit);
        QElapsedTimer clock, sinceTick;
        double gap = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticks.start(1);
        timed->longestMs = 0;
        // Asked from an event of its own, as a click or the settle timer asks it.
        QTimer::singleShot(0, &viewer, [&] {
            clock.start();
            sinceTick.start();
            if (live)
                viewer.LiveWatch().Settle();
            else
                reload->trigger();
        });
        loop.exec();
        gap = std::max(gap, sinceTick.nsecsElapsed() / 1e6);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        longest.push_back(gap);
        longestEvent = std::max(longestEvent, timed->longestMs);
    }
    state.counters["longest_event_ms"] = longestEvent;
    state.counters["longest_wait_ms"] = *std::max_element(longest.begin(), longest.end());
    state.counters["median_longest_wait_ms"] = Median(longest);
}
// The page menu's Reload and the live reload, ten of each.
void ReloadRuns(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->ArgName("live")->UseManualTime()->Iterations(10)->Unit(
        benchmark::kMillisecond);
}

void BM_ReloadLongestWait(benchmark::State& state) {
    ReloadLongestWait(state, state.range(0) != 0, false);
}
BENCHMARK(BM_ReloadLongestWait)->Apply(ReloadRuns);

// The same with the find page on show and a text in its box, so that the results follow the
// new data as it is taken: the index of every record made again.
void BM_FindReloadLongestWait(benchmark::State& state) {
    ReloadLongestWait(state, state.range(0) != 0, true);
}
BENCHMARK(BM_FindReloadLongestWait)->Apply(ReloadRuns);

// The first keystroke in the find box on the scale data, the results painted: after the start
// (0: a window started anew each time) or after the page menu's Reload was taken (1, the find
// page searched once before). Any index that is not there yet is built in the keystroke.
void BM_FindFirstKeystroke(benchmark::State& state) {
    const DataSet& data = Data(true);
    const bool reloaded = state.range(0) != 0;
    std::unique_ptr<TfMemViewer> viewer;
    auto started = [&] {
        viewer = std::make_unique<TfMemViewer>(QStringList{QString::fromStdString(data.settings)},
                                               false);
        if (!viewer->FormCreate()) return false;
        viewer->show();
        QCoreApplication::processEvents();
        viewer->FinishLoading();
        // Searched once, as a reload makes the index where it reads only from then on.
        if (reloaded) viewer->PageOf<FindPage>().findBox->setText("r");
        return true;
    };
    std::vector<double> times;
    for (auto _ : state) {
        if (!viewer || !reloaded) {
            viewer.reset();
            if (!started()) {
                state.SkipWithError("start-up failed");
                return;
            }
        }
        FindPage& page = viewer->PageOf<FindPage>();
        if (reloaded) {
            page.findBox->clear();
            viewer->ShowPage(Page::MemoPad);
            QEventLoop loop;
            QObject::connect(viewer.get(), &TfMemViewer::pagesBuilt, &loop, &QEventLoop::quit);
            viewer->findChild<QMenu*>("ABPopup")->findChild<QAction*>("Reload2")->trigger();
            loop.exec();
        }
        viewer->OpenPage(Page::Find);
        QImage target(page.resultList->viewport()->size(), QImage::Format_RGB32);
        QElapsedTimer clock;
        clock.start();
        page.findBox->setText("r");
        page.resultList->viewport()->render(&target);
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
    }
    state.counters["median_ms"] = Median(times);
}
BENCHMARK(BM_FindFirstKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("reloaded")
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// Each part of the find page's index on the scale data (0 memos, 1 addresses, 2 to-dos, 3
// events), as a reload makes it on the thread that read its file; 4: the four one after
// another, as the first keystroke after the start builds the index on the window's thread,
// and the bytes the index holds.
void BM_FindIndexPart(benchmark::State& state) {
    const DataSet& data = Data(true);
    TfMemViewer viewer(QStringList{QString::fromStdString(data.settings)}, false);
    if (!viewer.FormCreate()) {
        state.SkipWithError("start-up failed");
        return;
    }
    viewer.FinishLoading();
    const Workspace& work = viewer.Work();
    const ViewState& view = work.View();
    const DateTime today = Today();
    size_t bytes = 0;
    for (auto _ : state) {
        size_t size = 0;
        switch (state.range(0)) {
            case 0:
            case 4:
                bytes = 0;
                for (int kind = 0; kind < 4; ++kind) {
                    if (state.range(0) == 0 && kind > 0) break;
                    const FindIndex::Part part =
                        kind == 0   ? FindIndex::MemoPart(work.MemoPad(), view)
                        : kind == 1 ? FindIndex::AddressPart(work.AddressBook(), view)
                        : kind == 2 ? FindIndex::ToDoPart(work.ToDoList(), view, today)
                                    : FindIndex::EventPart(work.DateBook(), today);
                    size += part.Size();
                    bytes += part.Bytes();
                }
                break;
            case 1:
                size = FindIndex::AddressPart(work.AddressBook(), view).Size();
                break;
            case 2:
                size = FindIndex::ToDoPart(work.ToDoList(), view, today).Size();
                break;
            default:
                size = FindIndex::EventPart(work.DateBook(), today).Size();
        }
        benchmark::DoNotOptimize(size);
    }
    if (bytes) state.counters["held_MiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_FindIndexPart)->DenseRange(0, 4)->ArgName("kind")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lodestar::bench::RunWindowBenchmarks<TimedApplication>(argc, argv);
}
