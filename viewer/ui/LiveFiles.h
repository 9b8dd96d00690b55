#pragma once
// Notices when the handheld's desktop software (or a copy from a backup) rewrites one of the
// files the window shows, and says when a reload is due: once the files have stopped changing,
// all of them are there, and a file cut short has had its chance to be completed.

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace lodestar {

class LiveFiles : public QObject {
    Q_OBJECT

  public:
    /// How long the files must stay unchanged before a reload.
    static constexpr int kSettleMs = 1000;

    explicit LiveFiles(QObject* parent = nullptr);

    /// The files to watch, as they are now (the state the window has just loaded). While a
    /// `required` file is missing no reload is due; an `optional` one (the drawing database)
    /// may come and go. A file that is missing now is watched for through its folder.
    void Watch(const QStringList& required, const QStringList& optional = {});
    /// Whether a file reads whole (no record cut off); by default every file does.
    void SetCompleteCheck(std::function<bool(const QString& path)> check);
    void SetSettleMs(int ms) { settle_.setInterval(ms); }

    /// A change was noticed: the settle time starts again. The watcher's signals call it.
    void Poke();
    /// The settle time is over: decide now (the timer calls it; tests may too).
    void Settle();

  signals:
    /// The files have changed and are ready to be read again.
    void ReloadDue();

  private:
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& path);
    void Rearm();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QStringList paths_;  // the required ones first
    qsizetype required_ = 0;
    std::function<bool(const QString&)> complete_;
    QHash<QString, Stamp> loaded_;      // as the window last read them
    QHash<QString, Stamp> incomplete_;  // a file found cut short, as it was then
};

}  // namespace lodestar
