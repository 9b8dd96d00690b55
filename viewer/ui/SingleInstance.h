#pragma once
// One running copy per user: a lock file named after "1LSToday" in a folder only the user can
// write, $XDG_RUNTIME_DIR when it is such a folder, else "lodestar-UID" in the system's
// temporary folder, made 0700 when missing. A lock left by a copy that died is stale (its
// process is gone) and is taken over. Beside the lock the running copy listens on a local
// socket for the one request a second start makes, "show".

#include <sys/types.h>

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace lodestar {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    SingleInstance() = default;
    /// Closes the socket and takes its name away; the lock goes with the lock file.
    ~SingleInstance() override;

    enum class Start {
        First,      ///< the lock is this copy's
        Second,     ///< another running copy holds it
        Unguarded,  ///< no lock could be had for another reason (Problem): run anyway
    };

    /// The folder for the lock and the socket, made when missing; empty when there is none
    /// that only the user can write, the reason then in `problem`.
    static QString Folder(QString* problem);

    Start TryAcquire();
    /// Why the start is unguarded: names the folder or file and the reason.
    const QString& Problem() const { return problem_; }

    /// The running copy (after First): `show` runs for each "show" a second start sends.
    /// Nothing else a peer sends is acted on.
    bool Listen(std::function<void()> show);
    /// A second start: asks the running copy to show its window; false when it was not reached.
    static bool AskRunningCopyToShow();

    /// The owner of a file as the checks see it; the default is the owner the system reports.
    /// Tests name another user with it, which they cannot make files for.
    using OwnerFunction = std::function<uid_t(const QString& path, uid_t owner)>;
    static void SetOwnerCheck(OwnerFunction owner);

  private:
    std::unique_ptr<QLockFile> lock_;
    // The listening socket, made with the system's calls: the toolkit's local sockets come in
    // its network library, whose loading (with its own dependencies) is a part of every start.
    int server_ = -1;
    QSocketNotifier* accepting_ = nullptr;
    QByteArray socketPath_;
    QString folder_;
    QString problem_;
};

}  // namespace lodestar
