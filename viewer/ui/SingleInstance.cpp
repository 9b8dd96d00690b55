#include "viewer/ui/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace lodestar {

namespace {

constexpr const char* kLockName = "1LSToday.lock";
constexpr const char* kSocketName = "1LSToday.socket";
// The one request a second start makes.
constexpr char kShow[] = "show";
constexpr qsizetype kShowSize = sizeof kShow - 1;

SingleInstance::OwnerFunction& OwnerOverride() {
    static SingleInstance::OwnerFunction f;
    return f;
}

uid_t OwnerOf(const QString& path, const struct stat& st) {
    return OwnerOverride() ? OwnerOverride()(path, st.st_uid) : st.st_uid;
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether `path` is a folder of this user that nobody else may write into (not a link to
// one); `create` makes it 0700 when missing. Else false, with the reason.
bool PrivateFolder(const QString& path, bool create, QString* problem) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 && errno == ENOENT && create &&
        ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QString("cannot make %1: %2").arg(path, Reason(errno));
        return false;
    }
    if (::lstat(name.constData(), &st) != 0) {
        *problem = QString("%1: %2").arg(path, Reason(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *problem = QString("%1 is not a folder").arg(path);
        return false;
    }
    if (OwnerOf(path, st) != ::geteuid()) {
        *problem = QString("%1 belongs to another user").arg(path);
        return false;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *problem = QString("%1 may be written by other users").arg(path);
        return false;
    }
    return true;
}

// The socket's address; false when the path is too long for one.
bool AddressOf(const QByteArray& path, sockaddr_un* address) {
    address->sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// One connection of a second start: the request read as it comes, "show" acted on, then closed.
// A peer that says nothing is dropped after a while.
class Peer : public QObject {
  public:
    Peer(int fd, std::function<void()> show, QObject* parent)
        : QObject(parent), fd_(fd), show_(std::move(show)), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, &Peer::Read);
        QTimer::singleShot(2000, this, &Peer::Drop);
    }
    ~Peer() override { ::close(fd_); }

  private:
    void Read() {
        char buffer[kShowSize];
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(kShowSize - request_.size()));
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) request_.append(buffer, n);
        if (n > 0 && request_.size() < kShowSize) return;
        if (request_ == kShow) show_();
        Drop();
    }
    void Drop() {
        readable_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    std::function<void()> show_;
    QSocketNotifier readable_;
    QByteArray request_;
};

}  // namespace

void SingleInstance::SetOwnerCheck(OwnerFunction owner) {
    OwnerOverride() = std::move(owner);
}

QString SingleInstance::Folder(QString* problem) {
    QString ignored;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && PrivateFolder(runtime, false, &ignored)) return runtime;
    // The system's temporary folder is shared: the folder in it is this user's or not used.
    const QString own = QDir::tempPath() + QString("/lodestar-%1").arg(::geteuid());
    if (PrivateFolder(own, true, problem)) return own;
    return {};
}

SingleInstance::Start SingleInstance::TryAcquire() {
    folder_ = Folder(&problem_);
    if (folder_.isEmpty()) return Start::Unguarded;
    const QString path = folder_ + '/' + kLockName;
    // Another user's file is never taken for a running copy of this user's.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
        OwnerOf(path, st) != ::geteuid()) {
        problem_ = QString("%1 belongs to another user").arg(path);
        return Start::Unguarded;
    }
    lock_ = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone counts as stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return Start::First;
    switch (lock_->error()) {
        case QLockFile::LockFailedError:
            // tryLock already takes over a lock of a dead process on this host; a lock it
            // cannot judge (another host name in the file) is left alone.
            return Start::Second;
        case QLockFile::PermissionError:
            problem_ = QString("cannot lock %1: %2").arg(path, Reason(EACCES));
            break;
        default:
            problem_ = QString("cannot lock %1").arg(path);
            break;
    }
    lock_.reset();
    return Start::Unguarded;
}

SingleInstance::~SingleInstance() {
    if (server_ < 0) return;
    ::close(server_);
    ::unlink(socketPath_.constData());
}

bool SingleInstance::Listen(std::function<void()> show) {
    if (!lock_) return false;
    socketPath_ = QFile::encodeName(folder_ + '/' + kSocketName);
    sockaddr_un address{};
    if (!AddressOf(socketPath_, &address)) return false;
    // The lock is this copy's: a socket there is a dead copy's.
    ::unlink(socketPath_.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Only the user may connect (the folder is the user's alone already).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(socketPath_.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlink(socketPath_.constData());
        return false;
    }
    server_ = fd;
    accepting_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(accepting_, &QSocketNotifier::activated, this, [this, show = std::move(show)] {
        int peer;
        while ((peer = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
            new Peer(peer, show, this);
    });
    return true;
}

bool SingleInstance::AskRunningCopyToShow() {
    QString problem;
    const QString folder = Folder(&problem);
    if (folder.isEmpty()) return false;
    sockaddr_un address{};
    if (!AddressOf(QFile::encodeName(folder + '/' + kSocketName), &address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connected, then the request written, each within a second: the send timeout bounds the
    // wait of both (a local connect waits while the running copy's queue is full).
    const timeval second{1, 0};
    const bool sent =
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second) == 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, kShow, kShowSize, MSG_NOSIGNAL) == kShowSize;
    ::close(fd);
    return sent;
}

}  // namespace lodestar
