// The real program started twice: the second start ends at once with status 0, shows nothing
// and leaves the settings file byte for byte as it was, and the running copy shows its window;
// a lock left by a killed copy does not stop the next start. The lock's folder is one only the
// user can write, and a lock that cannot be had for another reason than a running copy lets
// the program start.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/fixtures/ScopedEnv.h"
#include "tests/viewer/ViewerSupport.h"
#include "tests/viewer/XSupport.h"
#include "viewer/ui/SingleInstance.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
QProcessEnvironment Environment(const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    return env;
}

/// Starts the harness (the program's start-up, saying when it painted) and waits until it has
/// painted its window (or ended); --first-paint=exit also chooses "Exit" right after.
bool StartAndWaitForPaint(QProcess& p, const QString& settings,
                          const QString& firstPaint = "--first-paint") {
    p.start(LODESTAR_HARNESS, {firstPaint, settings});
    if (!p.waitForStarted(10000)) return false;
    QByteArray out;
    while (!out.contains("first-paint")) {
        if (!p.waitForReadyRead(20000)) return false;
        out += p.readAllStandardOutput();
    }
    return true;
}
}  // namespace

Q_DECLARE_METATYPE(SingleInstance::Start)

class TestSingleInstance : public QObject {
    Q_OBJECT
  private slots:
    void secondStartEndsAtOnce_data();
    void secondStartEndsAtOnce();
    void secondStartShowsTheRunningCopy();
    void lockFolder_data();
    void lockFolder();
    void onlyShowIsActedOn_data();
    void onlyShowIsActedOn();
    void cleanup() { SingleInstance::SetOwnerCheck({}); }
};

void TestSingleInstance::secondStartEndsAtOnce_data() {
    QTest::addColumn<bool>("withDataFiles");
    QTest::newRow("running on its data files") << true;
    QTest::newRow("running in the first-run state") << false;
}

void TestSingleInstance::secondStartEndsAtOnce() {
    QFETCH(bool, withDataFiles);
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, "One memo");
    if (withDataFiles) data.WriteFiles(memos);
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    const QString settings = QString::fromStdString(data.Settings());

    QProcess first;
    first.setProcessEnvironment(Environment(runtime.path()));
    QVERIFY(StartAndWaitForPaint(first, settings));
    const QByteArray before = data.SettingsBytes();

    // The second copy ends at once, with status 0, showing and writing nothing. It is the
    // harness, which would say so had it painted.
    QProcess second;
    second.setProcessEnvironment(Environment(runtime.path()));
    second.start(LODESTAR_HARNESS, {"--first-paint", settings});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("first-paint"));
    QCOMPARE(data.SettingsBytes(), before);
    QCOMPARE(first.state(), QProcess::Running);

    // A copy that dies leaves its lock behind; the next start takes it over, runs, and writes
    // the settings file when it ends.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(QFile::exists(runtime.path() + "/1LSToday.lock"));
    QProcess third;
    third.setProcessEnvironment(Environment(runtime.path()));
    QVERIFY(StartAndWaitForPaint(third, settings, "--first-paint=exit"));
    QVERIFY(third.waitForFinished(20000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(data.SettingsBytes() != before);
    QVERIFY(data.SettingsBytes().contains("LastShutdown="));
}

// On a real X server without a window manager, so that the window's own mapping shows: the
// running copy's window hidden by its close box (it lives on in the tray this test holds) comes
// back when the program is started again.
void TestSingleInstance::secondStartShowsTheRunningCopy() {
    TrayDesktop desktop;
    QVERIFY2(desktop.Problem().isEmpty(), desktop.Problem().constData());
    DataFolder data;
    data.WriteFiles(fixtures::MemoPadBuilder().Memo(1, "One memo"));
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    const QString settings = QString::fromStdString(data.Settings());
    const QProcessEnvironment env = desktop.Environment();

    QProcess first;
    first.setProcessEnvironment(env);
    QVERIFY(StartAndWaitForPaint(first, settings));
    XClient x(desktop.Display());
    QVERIFY(x.Connected());
    std::vector<xcb_window_t> windows;
    QTRY_VERIFY((windows = x.TopLevelsTitled("Lodestar")).size() == 1 && x.Viewable(windows[0]));
    x.Close(windows[0]);
    QTRY_VERIFY(!x.Viewable(windows[0]));
    const QByteArray before = data.SettingsBytes();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(LODESTAR_PROGRAM, {settings});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("first-paint"));
    QTRY_VERIFY(x.Viewable(windows[0]));
    QCOMPARE(x.TopLevelsTitled("Lodestar").size(), size_t(1));
    QCOMPARE(data.SettingsBytes(), before);
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

namespace {
enum Setup : unsigned {
    kRuntimeFolder = 1u << 0,  // XDG_RUNTIME_DIR names a folder of the user's
    kRuntimeWritableByOthers = 1u << 1,
    kRuntimeOfAnotherUser = 1u << 2,
    kOwnFolderOfAnotherUser = 1u << 3,  // "lodestar-UID" in the temporary folder
    kOwnFolderIsAFile = 1u << 4,
    kLockOfAnotherUser = 1u << 5,  // a lock file with a live process in it
    kRunningCopy = 1u << 6,
};
constexpr uid_t kAnotherUser = 4242;
}  // namespace

void TestSingleInstance::lockFolder_data() {
    QTest::addColumn<unsigned>("setup");
    QTest::addColumn<SingleInstance::Start>("start");
    QTest::addColumn<QString>("folder");  // where the lock is; the problem names it otherwise
    using S = SingleInstance::Start;
    QTest::newRow("runtime folder") << unsigned(kRuntimeFolder) << S::First << "runtime";
    QTest::newRow("no runtime folder: own folder made") << 0u << S::First << "own";
    QTest::newRow("runtime folder writable by others")
        << unsigned(kRuntimeFolder | kRuntimeWritableByOthers) << S::First << "own";
    QTest::newRow("runtime folder of another user")
        << unsigned(kRuntimeFolder | kRuntimeOfAnotherUser) << S::First << "own";
    QTest::newRow("own folder taken by another user")
        << unsigned(kOwnFolderOfAnotherUser) << S::Unguarded << "own";
    QTest::newRow("own folder's name taken by a file")
        << unsigned(kOwnFolderIsAFile) << S::Unguarded << "own";
    QTest::newRow("lock file of another user")
        << unsigned(kRuntimeFolder | kLockOfAnotherUser) << S::Unguarded << "lock";
    QTest::newRow("a running copy")
        << unsigned(kRuntimeFolder | kRunningCopy) << S::Second << "runtime";
}

void TestSingleInstance::lockFolder() {
    QFETCH(unsigned, setup);
    QFETCH(SingleInstance::Start, start);
    QFETCH(QString, folder);
    QTemporaryDir runtimeDir, tempDir;
    const QString runtime = runtimeDir.path();
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(),
                    (setup & kRuntimeWritableByOthers) ? 0777 : 0700) == 0);
    const QString own = tempDir.path() + QString("/lodestar-%1").arg(::geteuid());
    const QString lock = runtime + "/1LSToday.lock";
    fixtures::ScopedEnv xdg("XDG_RUNTIME_DIR",
                            (setup & kRuntimeFolder) ? runtime.toLocal8Bit().constData() : nullptr);
    fixtures::ScopedEnv tmp("TMPDIR", tempDir.path().toLocal8Bit().constData());
    if (setup & kOwnFolderOfAnotherUser) QVERIFY(QDir().mkdir(own));
    if (setup & kOwnFolderIsAFile) fixtures::WriteFile(own.toStdString(), "");
    if (setup & kLockOfAnotherUser)  // a lock QLockFile would take for a live copy's: this one's
        fixtures::WriteFile(lock.toStdString(), std::to_string(::getpid()) + "\nlodestar\n" +
                                                    QSysInfo::machineHostName().toStdString() +
                                                    "\n");
    SingleInstance::SetOwnerCheck([=](const QString& path, uid_t owner) {
        const bool other = (path == runtime && (setup & kRuntimeOfAnotherUser)) ||
                           (path == own && (setup & kOwnFolderOfAnotherUser)) ||
                           (path == lock && (setup & kLockOfAnotherUser));
        return other ? kAnotherUser : owner;
    });
    SingleInstance running;
    if (setup & kRunningCopy) QCOMPARE(running.TryAcquire(), SingleInstance::Start::First);

    SingleInstance instance;
    QCOMPARE(instance.TryAcquire(), start);
    const QString where = folder == "runtime" ? runtime : folder == "own" ? own : lock;
    if (start == SingleInstance::Start::Unguarded) {
        QVERIFY2(instance.Problem().contains(where), qPrintable(instance.Problem()));
        return;
    }
    QVERIFY(QFileInfo::exists(where + "/1LSToday.lock"));
    // A folder made for the lock is the user's alone.
    if (folder == "own") {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(own).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
}

namespace {
// A peer that connects to the running copy's socket, sends `bytes` and hangs up.
bool SendRaw(const QString& socketPath, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) ==
                    bytes.size();
    ::close(fd);
    return sent;
}
}  // namespace

void TestSingleInstance::onlyShowIsActedOn_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("shown");
    QTest::newRow("show") << QByteArray("show") << 1;
    QTest::newRow("cut short") << QByteArray("sho") << 0;
    QTest::newRow("another word") << QByteArray("shoe") << 0;
    QTest::newRow("nothing") << QByteArray() << 0;
}

void TestSingleInstance::onlyShowIsActedOn() {
    QFETCH(QByteArray, request);
    QFETCH(int, shown);
    QTemporaryDir runtime;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    fixtures::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData());
    int shows = 0;
    {
        SingleInstance running;
        QCOMPARE(running.TryAcquire(), SingleInstance::Start::First);
        QVERIFY(running.Listen([&] { ++shows; }));
        const QString socket = runtime.path() + "/1LSToday.socket";
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(socket).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0077, mode_t(0));
        QVERIFY(SendRaw(socket, request));
        // A second start's request after it: once it is seen, the first was handled too.
        QVERIFY(SingleInstance::AskRunningCopyToShow());
        QTRY_VERIFY(shows >= 1);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCOMPARE(shows, shown + 1);
    }
    // The socket goes with the running copy; no copy runs to be asked.
    QVERIFY(!QFileInfo::exists(runtime.path() + "/1LSToday.socket"));
    QVERIFY(!SingleInstance::AskRunningCopyToShow());
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
