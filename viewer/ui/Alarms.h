#pragma once
// The alarm timer's work: every tick of Timer1 walks the date book's pending-alarm list and
// shows "Lodestar Alarm" for each alarm that has fallen due. The box is application-modal and
// runs a loop of its own; it opens after the tick's handler has returned, so the timer keeps
// ticking while it stays open and a later tick opens a further box above it.

#include <QObject>
#include <QStringList>

namespace lodestar {

class PageHost;
class TPDateBook;

/// The alarm box's caption.
inline constexpr const char* kAlarmCaption = "Lodestar Alarm";

class Alarms : public QObject {
    Q_OBJECT
  public:
    Alarms(PageHost& host, TPDateBook& dateBook, QObject* parent);

  public slots:
    /// One tick of the alarm timer (every 30 seconds while alarms are enabled).
    void Timer1Timer();

  private:
    /// The boxes of one tick, one after the other: the next opens when the one before is
    /// closed.
    void ShowBoxes(QStringList texts);

    PageHost& host_;
    TPDateBook& dateBook_;
};

}  // namespace lodestar
