/*
 * Turns termination signals, the session manager's commit request and a process exit into calls on
 * the window. The signal handler and TerminationSignals share one file-wide pipe, so only one such
 * object may exist at a time. The exit handler finds its window through exitWindow, which
 * WriteOnExit sets and clears.
 */
#include "viewer/ui/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "viewer/ui/MemViewer.h"

namespace lodestar {

namespace {

int pipeEnds[2] = {-1, -1};

// Async-signal-safe: one write() and nothing else (errno is the interrupted code's).
extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void SetHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

TfMemViewer* exitWindow = nullptr;

void WriteAtExit() {
    // Cleared before the calls, so a window once set is written here at most once.
    if (TfMemViewer* window = std::exchange(exitWindow, nullptr)) {
        window->SessionEnding();
        window->WriteAtShutdown();
    }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so the handler's write cannot hang on a full pipe and Drain's loop ends once
    // the pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the default handling stays
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    // Installed last: from here on a signal may come at any moment and needs the open pipe.
    SetHandler(SIGTERM, OnTerminationSignal);
    SetHandler(SIGINT, OnTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    // The handlers go before the pipe is closed, or a late signal would write to a dead
    // descriptor.
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::Drain() {
    char bytes[64];
    // Signals that piled up are emptied together and give one received().
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    received_ = true;
    emit received();
}

void FollowSessionEnd(TfMemViewer& window, const TerminationSignals& termination) {
    QObject::connect(&termination, &TerminationSignals::received, &window, [&window] {
        window.SessionEnding();
        // Every loop ends, a dialog's or a box's too; the write follows as the window goes.
        QCoreApplication::exit(0);
    });
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) {
                         window.SessionEnding();
                         window.WriteAtShutdown();
                     });
}

void WriteOnExit(TfMemViewer* window) {
    static const bool registered = [] { return std::atexit(WriteAtExit) == 0; }();
    exitWindow = registered ? window : nullptr;
}

}  // namespace lodestar
