#include "viewer/ui/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace lodestar {

QString SingleInstance::LockPath() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + "/1LSToday.lock";
}

bool SingleInstance::TryAcquire() {
    lock_ = std::make_unique<QLockFile>(LockPath());
    // Only a lock whose process is gone counts as stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    if (lock_->error() == QLockFile::LockFailedError) {
        // tryLock already takes over a lock of a dead process on this host; a lock it cannot
        // judge (another host name in the file) is left alone.
        return false;
    }
    // The folder cannot hold the lock: run rather than refuse to start.
    return true;
}

}  // namespace lodestar
