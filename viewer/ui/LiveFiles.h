#pragma once
// Notices when the handheld's desktop software (or a copy from a backup) rewrites one of the
// files the window shows, and says when a reload is due: once the files have stopped changing,
// all of them are there, and a file cut short has had its chance to be completed.
//
// Paths are the bytes the files are opened with (a name need not be UTF-8), so the kernel's
// file notifications are asked for directly rather than through text paths.

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QSocketNotifier;

namespace lodestar {

class LiveFiles : public QObject {
    Q_OBJECT

  public:
    /// How long the files must stay unchanged before a reload.
    static constexpr int kSettleMs = 1000;

    /// What tells one state of a file from another.
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::string, Stamp>;
    /// The stamps of files as they are now; safe on any thread.
    static Stamps StampsOf(const std::vector<std::string>& paths);

    explicit LiveFiles(QObject* parent = nullptr);
    ~LiveFiles() override;

    /// The files to watch, as they are now (the state the window has just loaded), or as
    /// `asRead` says they were when the load read them, so that a rewrite while it read is
    /// seen. While a `required` file is missing no reload is due; an `optional` one (the
    /// drawing database) may come and go. A file that is missing now is watched for through
    /// its folder.
    void Watch(const std::vector<std::string>& required,
               const std::vector<std::string>& optional = {}, const Stamps* asRead = nullptr);
    /// Whether a file reads whole (no record cut off), asked at the settle time; by default
    /// every file does.
    void SetCompleteCheck(std::function<bool(const std::string& path)> check);
    /// The check is made by the reload, where it reads the files (ReadComplete), so that the
    /// settle time reads nothing: every change settled asks for a reload.
    void CheckWhereRead() { checkWhereRead_ = true; }
    /// A reload asked for has read the files, whose stamps were `asRead` just before, and
    /// `whole` says which of them read whole. False when a changed file was cut short and had
    /// not been found so before: the writer is given one more settle time and the read is not
    /// to be shown; the same cut file after that is shown with its complete records.
    bool ReadComplete(const Stamps& asRead, const std::function<bool(const std::string&)>& whole);
    void SetSettleMs(int ms) { settle_.setInterval(ms); }

    /// A change was noticed: the settle time starts again. The notifications call it.
    void Poke();
    /// The settle time is over: decide now (the timer calls it; tests may too).
    void Settle();

  signals:
    /// The files have changed and are ready to be read again.
    void ReloadDue();

  private:
    /// One kernel watch, and the file it was set on: set again when the path names another.
    struct Mark {
        int wd = -1;
        quint64 inode = 0;
        quint64 device = 0;
    };
    static Stamp StampOf(const std::string& path);
    void Rearm();
    void SetMark(const std::string& path, bool folder);
    void ReadNotifications();

    int inotify_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    std::vector<std::string> paths_;  // the required ones first
    size_t required_ = 0;
    std::function<bool(const std::string&)> complete_;
    bool checkWhereRead_ = false;
    std::map<std::string, Stamp> shown_;       // as the window last read them
    std::map<std::string, Stamp> loaded_;      // as the last reload asked for found them
    std::map<std::string, Stamp> incomplete_;  // a file found cut short, as it was then
    std::map<std::string, Mark> files_, folders_;
};

}  // namespace lodestar
