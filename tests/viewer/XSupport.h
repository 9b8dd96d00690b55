#pragma once
// What the tests that run the real program on a real X server share: a private Xvfb on a free
// display, a holder of its system tray selection (so that the program runs as a tray icon whose
// window's close box only hides it), openbox as its window manager, and the program started
// there with a private runtime folder.

#include <xcb/xcb.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lodestar::testing {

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
    ~XServer() { Kill(); }
    const QByteArray& Display() const { return display_; }

    /// Ends the server: every client's connection to it breaks.
    void Kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(5000);
    }

  private:
    QProcess process_;
    QByteArray display_;
};

/// A client connection to the display with the few requests the tests make.
class XClient {
  public:
    explicit XClient(const QByteArray& display) {
        connection_ = xcb_connect(display.constData(), &screenNumber_);
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber_; ++i) xcb_screen_next(&it);
        screen_ = it.data;
    }
    ~XClient() { xcb_disconnect(connection_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return screen_ != nullptr; }

    xcb_atom_t Atom(const QByteArray& name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.constData()),
            nullptr);
        xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    /// A property of the root window as a list of window ids (empty when it is not set).
    std::vector<xcb_window_t> RootWindows(const QByteArray& property) {
        std::vector<xcb_window_t> out;
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, screen_->root, Atom(property),
                                                    XCB_ATOM_WINDOW, 0, 4096),
                                   nullptr);
        if (reply && reply->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            out.assign(ids, ids + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    /// A window's title (_NET_WM_NAME, UTF-8).
    QString Title(xcb_window_t window) {
        auto* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"),
                                                    Atom("UTF8_STRING"), 0, 1024),
                                   nullptr);
        QString title;
        if (reply)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }

    /// The managed windows with this title, in the order they were mapped
    /// (_NET_CLIENT_LIST, kept by the window manager).
    std::vector<xcb_window_t> ClientsTitled(const QString& title) {
        std::vector<xcb_window_t> out;
        for (xcb_window_t w : RootWindows("_NET_CLIENT_LIST"))
            if (Title(w) == title) out.push_back(w);
        return out;
    }

    /// The root's children with this title (without a window manager, the top-level windows).
    std::vector<xcb_window_t> TopLevelsTitled(const QString& title) {
        std::vector<xcb_window_t> out;
        auto* reply =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr);
        if (!reply) return out;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
            if (Title(children[i]) == title) out.push_back(children[i]);
        std::free(reply);
        return out;
    }

    /// Whether the window is mapped (and so are its ancestors).
    bool Viewable(xcb_window_t window) {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    /// What the close box of its frame sends: WM_DELETE_WINDOW.
    void Close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    xcb_connection_t* Connection() const { return connection_; }
    xcb_screen_t* Screen() const { return screen_; }
    int ScreenNumber() const { return screenNumber_; }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    int screenNumber_ = 0;
};

/// Holds the system tray selection of the display, as a notification area does, and counts the
/// icons that asked to dock in it.
class TrayOwner {
  public:
    explicit TrayOwner(const QByteArray& display) : x_(display) {
        if (!x_.Connected()) return;
        window_ = xcb_generate_id(x_.Connection());
        xcb_create_window(x_.Connection(), XCB_COPY_FROM_PARENT, window_, x_.Screen()->root, 0, 0,
                          1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.Screen()->root_visual, 0,
                          nullptr);
        const xcb_atom_t selection =
            x_.Atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(x_.ScreenNumber()));
        opcode_ = x_.Atom("_NET_SYSTEM_TRAY_OPCODE");
        xcb_set_selection_owner(x_.Connection(), window_, selection, XCB_CURRENT_TIME);
        auto* reply = xcb_get_selection_owner_reply(
            x_.Connection(), xcb_get_selection_owner(x_.Connection(), selection), nullptr);
        owned_ = reply && reply->owner == window_;
        std::free(reply);
    }

    bool Owned() const { return owned_; }

    /// The dock requests received so far.
    int DockRequests() {
        xcb_connection_t* c = x_.Connection();
        // A round trip: every message sent before it has arrived.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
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
    XClient x_;
    xcb_window_t window_ = 0;
    xcb_atom_t opcode_ = XCB_ATOM_NONE;
    bool owned_ = false;
    int dockRequests_ = 0;
};

/// openbox managing the display, once it has said so on the root window.
class WindowManager {
  public:
    explicit WindowManager(const QByteArray& display) {
        const QString program = QStandardPaths::findExecutable("openbox");
        if (program.isEmpty()) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        process_.setProcessEnvironment(env);
        process_.start(program, {"--sm-disable"});
        XClient x(display);
        for (int i = 0; i < 200 && x.Connected() && !running_; ++i) {
            running_ = !x.RootWindows("_NET_SUPPORTING_WM_CHECK").empty();
            if (!running_) QTest::qSleep(25);
        }
    }
    ~WindowManager() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    bool Running() const { return running_; }

  private:
    QProcess process_;
    bool running_ = false;
};

/// The environment of the program on `display`: the xcb platform, the tray this test holds (no
/// session bus), and a runtime folder of its own. The bus's address names a socket that is not
/// there rather than none: with none the bus library starts a bus of its own by forking, and a
/// fork while other threads allocate (the start's file reads) leaves the sanitizer build's child
/// waiting forever for the allocator's lock, and the program with it.
inline QProcessEnvironment ProgramEnvironment(const QByteArray& display, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.remove("WAYLAND_DISPLAY");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/no-bus");
    env.remove("SESSION_MANAGER");
    env.insert("XDG_RUNTIME_DIR", runtime);
    return env;
}

/// A runtime folder only the user may enter, as the system makes it.
inline bool MakePrivate(const QTemporaryDir& folder) {
    return QFile::setPermissions(
        folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

/// Reads the program's standard output until a line holding `marker` came (or it ended).
inline bool WaitForOutput(QProcess& program, const QByteArray& marker, QByteArray* out = nullptr,
                          int timeoutMs = 20000) {
    QByteArray seen;
    while (!seen.contains(marker) && program.waitForReadyRead(timeoutMs))
        seen += program.readAllStandardOutput();
    if (out) *out = seen;
    return seen.contains(marker);
}

/// What a test of the program on X starts from: a private X server whose tray this test holds,
/// and a private runtime folder for the program.
class TrayDesktop {
  public:
    TrayDesktop() : tray_(server_.Display()) { private_ = MakePrivate(runtime_); }

    /// Empty when all is ready; else what is missing.
    QByteArray Problem() const {
        if (server_.Display().isEmpty()) return "Xvfb did not start (scripts/setup installs it)";
        if (!tray_.Owned()) return "the tray selection could not be held";
        if (!private_) return "no private runtime folder";
        return {};
    }
    const QByteArray& Display() const { return server_.Display(); }
    XServer& Server() { return server_; }
    /// The program's environment on this display (ProgramEnvironment).
    QProcessEnvironment Environment() const {
        return ProgramEnvironment(server_.Display(), runtime_.path());
    }

  private:
    XServer server_;
    TrayOwner tray_;
    QTemporaryDir runtime_;
    bool private_ = false;
};

}  // namespace lodestar::testing
