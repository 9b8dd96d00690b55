#include "viewer/ui/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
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

bool SingleInstance::Listen(std::function<void()> show) {
    if (!lock_) return false;
    const QString path = folder_ + '/' + kSocketName;
    // The lock is this copy's: a socket there is a dead copy's.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this, show = std::move(show)] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            // A peer that says nothing is dropped after a while.
            QTimer::singleShot(2000, peer, &QLocalSocket::abort);
            connect(peer, &QLocalSocket::readyRead, peer, [peer, show] {
                QByteArray request = peer->property("request").toByteArray();
                request += peer->read(kShowSize - request.size());
                peer->setProperty("request", request);
                if (request.size() < kShowSize) return;
                if (request == kShow) show();
                peer->abort();
            });
        }
    });
    return true;
}

bool SingleInstance::AskRunningCopyToShow() {
    QString problem;
    const QString folder = Folder(&problem);
    if (folder.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(folder + '/' + kSocketName);
    if (!socket.waitForConnected(1000)) return false;
    socket.write(kShow, kShowSize);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace lodestar
