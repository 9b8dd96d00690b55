#include "viewer/ui/LiveFiles.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <set>

namespace lodestar {

namespace {
// A file rewritten in place, replaced, removed or its attributes changed.
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// A file of the folder created, removed, renamed into place or written and closed.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
}  // namespace

LiveFiles::LiveFiles(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &LiveFiles::Settle);
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        notifier_ =
            new QSocketNotifier(static_cast<qintptr>(inotify_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &LiveFiles::ReadNotifications);
    }
}

LiveFiles::~LiveFiles() {
    delete notifier_;
    if (inotify_ >= 0) ::close(inotify_);
}

LiveFiles::Stamp LiveFiles::StampOf(const std::string& path) {
    // The inode tells a file replaced by a rename even when size and time agree.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<quint64>(st.st_ino), static_cast<quint64>(st.st_dev)};
}

LiveFiles::Stamps LiveFiles::StampsOf(const std::vector<std::string>& paths) {
    Stamps stamps;
    for (const std::string& p : paths) stamps[p] = StampOf(p);
    return stamps;
}

void LiveFiles::Watch(const std::vector<std::string>& required,
                      const std::vector<std::string>& optional, const Stamps* asRead) {
    paths_ = required;
    paths_.insert(paths_.end(), optional.begin(), optional.end());
    required_ = required.size();
    loaded_.clear();
    incomplete_.clear();
    for (const std::string& p : paths_) {
        const auto read = asRead ? asRead->find(p) : Stamps::const_iterator();
        loaded_[p] = asRead && read != asRead->end() ? read->second : StampOf(p);
    }
    shown_ = loaded_;
    // The marks of files no longer shown go; those still shown stay as they are.
    std::set<std::string> files(paths_.begin(), paths_.end()), folders;
    for (const std::string& p : paths_) folders.insert(FolderOf(p));
    auto drop = [this](std::map<std::string, Mark>& marks, const std::set<std::string>& keep) {
        for (auto it = marks.begin(); it != marks.end();) {
            if (keep.count(it->first)) {
                ++it;
                continue;
            }
            ::inotify_rm_watch(inotify_, it->second.wd);
            it = marks.erase(it);
        }
    };
    drop(files_, files);
    drop(folders_, folders);
    Rearm();
}

void LiveFiles::SetCompleteCheck(std::function<bool(const std::string&)> check) {
    complete_ = std::move(check);
}

void LiveFiles::SetMark(const std::string& path, bool folder) {
    if (inotify_ < 0) return;
    std::map<std::string, Mark>& marks = folder ? folders_ : files_;
    auto it = marks.find(path);
    struct stat st {};
    const bool there = ::stat(path.c_str(), &st) == 0 && (!folder || S_ISDIR(st.st_mode));
    if (it != marks.end()) {
        if (there && it->second.inode == st.st_ino && it->second.device == st.st_dev) return;
        // Another file by that name now (replaced by a rename), or none: the old mark goes,
        // unless another path names the same file.
        const int wd = it->second.wd;
        marks.erase(it);
        bool shared = false;
        for (const auto* m : {&files_, &folders_})
            for (const auto& [other, mark] : *m) shared = shared || mark.wd == wd;
        if (!shared) ::inotify_rm_watch(inotify_, wd);
    }
    if (!there) return;
    const int wd =
        ::inotify_add_watch(inotify_, path.c_str(), folder ? kFolderEvents : kFileEvents);
    if (wd >= 0)
        marks[path] = Mark{wd, static_cast<quint64>(st.st_ino), static_cast<quint64>(st.st_dev)};
}

void LiveFiles::Rearm() {
    // A file replaced by a rename, or removed, needs its mark set again. Its folder is watched
    // too, so a file that comes back (or a rename into place) is seen.
    for (const std::string& p : paths_) {
        SetMark(p, false);
        SetMark(FolderOf(p), true);
    }
}

void LiveFiles::ReadNotifications() {
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A mark taken away (by us, or with its file) is no change by itself.
            if (!(event->mask & IN_IGNORED)) changed = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (changed) Poke();
}

void LiveFiles::Poke() {
    Rearm();
    settle_.start();
}

void LiveFiles::Settle() {
    Rearm();
    bool changed = false;
    for (size_t i = 0; i < paths_.size(); ++i) {
        const std::string& p = paths_[i];
        Stamp now = StampOf(p);
        // A file gone for a moment during a rewrite: keep what is shown until it is back.
        if (!now.exists && i < required_) return;
        if (now == loaded_[p]) continue;
        changed = true;
        if (checkWhereRead_) continue;
        auto cut = incomplete_.find(p);
        const bool sameCut = cut != incomplete_.end() && cut->second == now;
        if (now.exists && complete_ && !complete_(p) && !sameCut) {
            // Cut short: give the writer one more settle time to finish it. If it is still
            // the same cut file then, it is shown with its complete records.
            incomplete_[p] = now;
            settle_.start();
            return;
        }
    }
    if (!changed) return;
    for (const std::string& p : paths_) loaded_[p] = StampOf(p);
    // Checked where the reload reads, a cut file stays known until it is shown.
    if (!checkWhereRead_) incomplete_.clear();
    emit ReloadDue();
}

bool LiveFiles::ReadComplete(const Stamps& asRead,
                             const std::function<bool(const std::string&)>& whole) {
    bool cut = false;
    for (const std::string& p : paths_) {
        const auto read = asRead.find(p);
        // Only a file changed since it was shown can have been cut short by its writer.
        if (read == asRead.end() || !read->second.exists || read->second == shown_[p]) continue;
        const auto known = incomplete_.find(p);
        if (known != incomplete_.end() && known->second == read->second) continue;
        if (whole(p)) continue;
        incomplete_[p] = read->second;
        // The next settle time asks for it again.
        loaded_[p] = shown_[p];
        cut = true;
    }
    if (cut) settle_.start();
    return !cut;
}

}  // namespace lodestar
