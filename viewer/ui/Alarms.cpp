#include "viewer/ui/Alarms.h"

#include <QTimer>

#include "datafiles/DateBook.h"
#include "viewer/model/AlarmTick.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/ViewerPage.h"

namespace lodestar {

Alarms::Alarms(PageHost& host, TPDateBook& dateBook, QObject* parent)
    : QObject(parent), host_(host), dateBook_(dateBook) {}

void Alarms::Timer1Timer() {
    QStringList due;
    Guarded(nullptr, [&] {
        RunAlarmTick(dateBook_, [&](int record, DateTime moment) {
            const QString text =
                Utf8Text(AlarmText(dateBook_.Record(record), host_.View().Formats, moment));
            due.push_back(text);
        });
    });
    // Never from inside this handler: the toolkit does not deliver a timer's next tick while
    // its handler runs, so a box waiting here would hold back every later alarm until it is
    // closed.
    if (!due.isEmpty()) QTimer::singleShot(0, this, [this, due] { ShowBoxes(due); });
}

void Alarms::ShowBoxes(QStringList texts) {
    const QString text = texts.takeFirst();
    // No parent: the box shows while the main window is hidden in the tray, or before it was
    // ever shown.
    ShowMessage(nullptr, MessageKind::Alarm, kAlarmCaption, text);
    // The next one from a queued call too, so that it never opens once the program is ending
    // (every loop has been told to end, none takes the call).
    if (!texts.isEmpty()) QTimer::singleShot(0, this, [this, texts] { ShowBoxes(texts); });
}

}  // namespace lodestar
