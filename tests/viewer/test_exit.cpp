// "Exit" ends the real program, with a tray icon, from every state of its window: the program
// runs on a private X server (Xvfb) whose system tray selection this test holds, so the window
// is the tray's tool window whose close box only hides it. Each run must end with status 0
// within a second of "Exit" and leave the shutdown write in the settings file.

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

/// A private X server on a free display.
class XServer {
  public:
    XServer() {
        const QString program = QStandardPaths::findExecutable("Xvfb");
        if (program.isEmpty()) return;
        // -displayfd 1: the server picks a free display and names it on its standard output.
        process_.start(program, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten",
                                 "tcp", "-dpi", "96"});
        QByteArray out;
        while (process_.waitForReadyRead(10000)) {
            out += process_.readAllStandardOutput();
            if (out.contains('\n')) break;
        }
        if (out.contains('\n')) display_ = ":" + out.trimmed();
    }
    ~XServer() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    const QByteArray& Display() const { return display_; }

  private:
    QProcess process_;
    QByteArray display_;
};

/// Holds the system tray selection of the display, as a notification area does, and counts the
/// icons that asked to dock in it.
class TrayOwner {
  public:
    explicit TrayOwner(const QByteArray& display) {
        int screenNumber = 0;
        connection_ = xcb_connect(display.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, it.data->root_visual, 0, nullptr);
        const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
        opcode_ = Atom("_NET_SYSTEM_TRAY_OPCODE");
        xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
        auto* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection), nullptr);
        owned_ = reply && reply->owner == window_;
        std::free(reply);
    }
    ~TrayOwner() { xcb_disconnect(connection_); }

    bool Owned() const { return owned_; }

    /// The dock requests received so far.
    int DockRequests() {
        // A round trip: every message sent before it has arrived.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                constexpr uint32_t kRequestDock = 0;
                if (message->type == opcode_ && message->data.data32[1] == kRequestDock)
                    ++dockRequests_;
            }
            std::free(event);
        }
        return dockRequests_;
    }

  private:
    xcb_atom_t Atom(const QByteArray& name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.constData()),
            nullptr);
        xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t opcode_ = XCB_ATOM_NONE;
    bool owned_ = false;
    int dockRequests_ = 0;
};

}  // namespace

class TestExit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void cleanupTestCase();

  private:
    void RunAndExit(const QString& state, DataFolder& data);

    std::unique_ptr<XServer> server_;
    std::unique_ptr<TrayOwner> tray_;
};

void TestExit::initTestCase() {
    server_ = std::make_unique<XServer>();
    QVERIFY2(!server_->Display().isEmpty(), "Xvfb did not start (scripts/setup installs it)");
    tray_ = std::make_unique<TrayOwner>(server_->Display());
    QVERIFY(tray_->Owned());
}

void TestExit::cleanupTestCase() {
    tray_.reset();
    server_.reset();
}

void TestExit::exitEndsTheProgram_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("window shown") << "";
    QTest::newRow("window hidden by its close box") << "hidden";
    QTest::newRow("window minimised") << "minimised";
    QTest::newRow("page menu open") << "pagemenu";
    QTest::newRow("preferences dialog open") << "preferences";
}

void TestExit::exitEndsTheProgram() {
    QFETCH(QString, state);
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, "One memo");
    data.WriteFiles(memos);
    // Which window the toolkit asks to close first changes from run to run: three runs.
    for (int run = 0; run < 3 && !QTest::currentTestFailed(); ++run) RunAndExit(state, data);
}

void TestExit::RunAndExit(const QString& state, DataFolder& data) {
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"},
                        {{"SETTINGS", "Top"}, "100"},
                        {{"SETTINGS", "Left"}, "300"}});
    const int docksBefore = tray_->DockRequests();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromLatin1(server_->Display()));
    env.remove("WAYLAND_DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");  // the tray is the X one this test holds
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("LODESTAR_FIRST_PAINT", "exit");
    env.insert("LODESTAR_EXIT_FROM", state);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(LODESTAR_PROGRAM, {QString::fromStdString(data.Settings())});
    QVERIFY(program.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("first-paint") && program.waitForReadyRead(20000))
        out += program.readAllStandardOutput();
    QVERIFY2(out.contains("first-paint"), out.constData());

    // "Exit" is chosen right after the first paint.
    QElapsedTimer sinceExit;
    sinceExit.start();
    const bool ended = program.waitForFinished(1000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    QVERIFY2(ended, qPrintable(QString("still running %1 ms after Exit").arg(sinceExit.elapsed())));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // It ran as a tray icon, so its close box only hid the window.
    QCOMPARE(tray_->DockRequests(), docksBefore + 1);

    // The shutdown write, the position as it was read.
    IniFile ini(data.Settings());
    QVERIFY(!ini.ReadString("SETTINGS", "LastShutdown", "").empty());
    QCOMPARE(ini.ReadInteger("SETTINGS", "Top", -1), 100);
    QCOMPARE(ini.ReadInteger("SETTINGS", "Left", -1), 300);
    QCOMPARE(QString::fromStdString(ini.ReadString("SETTINGS", "ActivePage", "")),
             QString("MemoPad"));
}

QTEST_MAIN(TestExit)
#include "test_exit.moc"
