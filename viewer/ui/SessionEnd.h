#pragma once
// The end of the session, however it comes, leads to the shutdown write once. SIGTERM and
// SIGINT (what session managers, service managers and a terminal send) end every event loop
// as "Exit" does, with status 0: their handler only writes a byte into a pipe whose other end
// the event loop watches. The session manager's request to save its clients' data gets the
// write at once. When the display connection breaks, the toolkit ends the process with exit(),
// past the event loop and the window's destructor: an exit handler makes the write then.

#include <QObject>

class QSocketNotifier;

namespace lodestar {

class TfMemViewer;

class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    /// Catches SIGTERM and SIGINT from now on; the object's end gives them back their default.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    /// Whether one has come.
    bool Received() const { return received_; }

  signals:
    /// A signal came; emitted from the event loop.
    void received();

  private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
    bool received_ = false;
};

/// From now on a termination signal marks the session ending and ends every event loop with
/// status 0 (the window's destructor makes the write), and the session manager's commit request
/// makes the write at once.
void FollowSessionEnd(TfMemViewer& window, const TerminationSignals& termination);

/// Until called again with null, an exit() that bypasses the event loop makes the window's
/// shutdown write, reporting on standard error. Set it once start-up is done (the handler runs
/// before the static objects made earlier are destroyed) and clear it before the window goes.
void WriteOnExit(TfMemViewer* window);

}  // namespace lodestar
