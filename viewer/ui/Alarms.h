#pragma once
// The alarm timer's work: every tick of Timer1 walks the date book's pending-alarm list and
// shows "Lodestar Alarm" for each alarm that has fallen due. The box is application-modal and
// keeps the timer ticking, so a later tick can open a further box above it.

#include <QObject>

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
    PageHost& host_;
    TPDateBook& dateBook_;
};

}  // namespace lodestar
