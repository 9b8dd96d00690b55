#include "viewer/ui/Alarms.h"

#include "datafiles/DateBook.h"
#include "viewer/model/AlarmTick.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/ViewerPage.h"

namespace lodestar {

Alarms::Alarms(PageHost& host, TPDateBook& dateBook, QObject* parent)
    : QObject(parent), host_(host), dateBook_(dateBook) {}

void Alarms::Timer1Timer() {
    Guarded(nullptr, [&] {
        RunAlarmTick(dateBook_, [&](DateTime moment) {
            // The text is read at once: a tick while the box is open moves the current record.
            const QString text = Utf8Text(AlarmText(dateBook_, host_.View().Formats, moment));
            // No parent: the box shows while the main window is hidden in the tray, or before it
            // was ever shown.
            ShowMessage(nullptr, MessageKind::Alarm, kAlarmCaption, text);
        });
    });
}

}  // namespace lodestar
