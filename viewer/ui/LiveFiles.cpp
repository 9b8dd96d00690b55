#include "viewer/ui/LiveFiles.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

namespace lodestar {

LiveFiles::LiveFiles(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &LiveFiles::Settle);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LiveFiles::Poke);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LiveFiles::Poke);
}

LiveFiles::Stamp LiveFiles::StampOf(const QString& path) {
    // The inode tells a file replaced by a rename even when size and time agree.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<quint64>(st.st_ino)};
}

void LiveFiles::Watch(const QStringList& required, const QStringList& optional) {
    paths_ = required + optional;
    required_ = required.size();
    loaded_.clear();
    incomplete_.clear();
    for (const QString& p : paths_) loaded_.insert(p, StampOf(p));
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    Rearm();
}

void LiveFiles::SetCompleteCheck(std::function<bool(const QString&)> check) {
    complete_ = std::move(check);
}

void LiveFiles::Rearm() {
    // A file replaced by a rename, or removed, drops out of the watcher: add it again. Its
    // folder is watched too, so a file that comes back (or a rename into place) is seen.
    for (const QString& p : paths_) {
        QFileInfo info(p);
        if (info.exists() && !watcher_.files().contains(p)) watcher_.addPath(p);
        QString dir = info.absolutePath();
        if (QFileInfo(dir).isDir() && !watcher_.directories().contains(dir)) watcher_.addPath(dir);
    }
}

void LiveFiles::Poke() {
    Rearm();
    settle_.start();
}

void LiveFiles::Settle() {
    Rearm();
    bool changed = false;
    for (qsizetype i = 0; i < paths_.size(); ++i) {
        const QString& p = paths_[i];
        Stamp now = StampOf(p);
        // A file gone for a moment during a rewrite: keep what is shown until it is back.
        if (!now.exists && i < required_) return;
        if (now == loaded_.value(p)) continue;
        changed = true;
        if (now.exists && complete_ && !complete_(p) && incomplete_.value(p) != now) {
            // Cut short: give the writer one more settle time to finish it. If it is still
            // the same cut file then, it is shown with its complete records.
            incomplete_.insert(p, now);
            settle_.start();
            return;
        }
    }
    if (!changed) return;
    for (const QString& p : paths_) loaded_.insert(p, StampOf(p));
    incomplete_.clear();
    emit ReloadDue();
}

}  // namespace lodestar
