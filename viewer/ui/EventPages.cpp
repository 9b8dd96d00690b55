/*
 * Builds the event details page and the event note page inside two widgets it is given, and fills
 * them from the date book. Opening the details makes the day list's selected event the date book's
 * current entry, and what is shown afterwards is read from that entry. The note page selects
 * nothing itself, so the right entry must be current before it opens. Each handler runs inside
 * Guarded and shows its page last, so an error while filling leaves the page in front as it was.
 */
#include "viewer/ui/EventPages.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "datafiles/DateBook.h"
#include "viewer/model/EventDetails.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/PagePanels.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/TabStops.h"

namespace lodestar {

namespace {
// Heights in pixels; the note text gets what the bars leave, so a page 300 high gives it 300 - 25
// - 19 = 256.
constexpr int kDetailsTopHeight = 21;
constexpr int kNoteTopHeight = 25;
constexpr int kBottomPanelHeight = 19;

// A caption bar: bold silver Arial 12 on black.
QLabel* MakeCaptionBar(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(name);
    // Record texts are shown as they are, never read as markup.
    bar->setTextFormat(Qt::PlainText);
    bar->setGeometry(at);
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    bar->setFont(f);
    // The black is painted only with this on; a label otherwise lets its parent's background show
    // through.
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(192, 192, 192));
    bar->setPalette(p);
    bar->setIndent(4);
    return bar;
}

// The font is set before adjustSize, so the label is measured with its bold letters and its
// caption is not cut.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& at) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->setFont(SmallSansFont(11));
    // The buttons are only 17 to 20 pixels high, so style padding would take room the text needs.
    b->setStyleSheet("QPushButton { padding: 0px; }");
    return b;
}

}  // namespace

// Positions are fixed here once, with no layouts, so the pages need their final size beforehand.
// Both are laid out from the details page's size, which the note page must share. The controls
// belong to their Qt parents and are not deleted here.
EventPages::EventPages(PageHost& host, QWidget* tsDBDetails, QWidget* tsDBNote,
                       TPDateBook& dateBook)
    : host_(host), details_(tsDBDetails), note_(tsDBNote), dateBook_(dateBook) {
    const int width = details_->width();
    const int height = details_->height();
    DBDTop =
        MakeCaptionBar(details_, "DBDTop", "Event Details", QRect(0, 0, width, kDetailsTopHeight));
    DBDetails = new QFrame(details_);
    DBDetails->setObjectName("DBDetails");
    DBDetails->setFrameShape(QFrame::Box);
    DBDetails->setGeometry(0, kDetailsTopHeight, width, height - kDetailsTopHeight);
    timeCaption = MakeLabel(DBDetails, "Label9", "Time:", 28, 14, true);
    lTimes = MakeLabel(DBDetails, "lTimes", QString(), 75, 14, false);
    dateCaption = MakeLabel(DBDetails, "Label10", "Date:", 30, 42, true);
    lDate = MakeLabel(DBDetails, "lDate", QString(), 75, 42, false);
    alarmCaption = MakeLabel(DBDetails, "Label11", "Alarm:", 22, 70, true);
    chDBDAlarm = new QCheckBox(DBDetails);
    chDBDAlarm->setObjectName("chDBDAlarm");
    chDBDAlarm->move(75, 70);
    repeatCaption = MakeLabel(DBDetails, "Label13", "Repeat:", 16, 98, true);
    lRepeatType = MakeLabel(DBDetails, "lRepeatType", QString(), 75, 98, false);
    privateCaption = MakeLabel(DBDetails, "Label12", "Private:", 16, 126, true);
    chDBDPrivate = new QCheckBox(DBDetails);
    chDBDPrivate->setObjectName("chDBDPrivate");
    chDBDPrivate->move(75, 126);
    // These labels were sized for empty text, so they are widened to 4 pixels short of the right
    // edge: 240 - 75 - 4 = 161 on a page 240 wide.
    for (QLabel* value : {lTimes, lDate, lRepeatType})
        value->resize(width - 75 - 4, value->height());
    okButton = MakeButton(DBDetails, "Button9", "OK", QRect(6, 156, 51, 20));
    cancelButton = MakeButton(DBDetails, "Button10", "Cancel", QRect(66, 156, 51, 20));
    bDBDNote = MakeButton(DBDetails, "bDBDNote", "Note", QRect(160, 156, 51, 20));
    // Both buttons share one slot because there is nothing to save: the check boxes are not read
    // back, and the next bDBDetailsClick sets them again.
    connect(okButton, &QPushButton::clicked, this, &EventPages::CloseDetails);
    connect(cancelButton, &QPushButton::clicked, this, &EventPages::CloseDetails);
    connect(bDBDNote, &QPushButton::clicked, this, &EventPages::bDBDNoteClick);

    DBNoteTop = MakeCaptionBar(note_, "DBNoteTop", QString(), QRect(0, 0, width, kNoteTopHeight));
    DBNote = new QTextEdit(note_);
    DBNote->setObjectName("DBNote");
    DBNote->setGeometry(0, kNoteTopHeight, width, height - kNoteTopHeight - kBottomPanelHeight);
    DBNote->setReadOnly(true);
    DBNote->setAcceptRichText(false);
    DBNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    host_.AttachCopyMenu(DBNote);
    DBNoteBottom = MakePanel(note_, "DBNoteBottom",
                             QRect(0, height - kBottomPanelHeight, width, kBottomPanelHeight));
    noteDoneButton = MakeButton(DBNoteBottom, "Button7", "Done", QRect(16, 2, 49, 17));
    connect(noteDoneButton, &QPushButton::clicked, this, &EventPages::CloseNote);
}

void EventPages::bDBDetailsClick() {
    Guarded(details_, [&] {
        const std::optional<EventOccurrence> event = host_.Work().SelectedEvent();
        if (!event) return;
        // This must come before the reads below, which take the current entry's fields. The entry
        // stays current afterwards, which is how the Note button finds the same event.
        dateBook_.SetEntryIndex(event->record);
        chDBDPrivate->setChecked(dateBook_.IsPrivate());
        chDBDAlarm->setChecked(dateBook_.AlarmSet());
        if (auto caption = RepeatTypeCaption(dateBook_.RepeatType()))
            lRepeatType->setText(RecordText(*caption));
        lTimes->setText(RecordText(EventTimesCaption(
            dateBook_.IsUntimed(), dateBook_.StartDateTime(), dateBook_.EndDateTime())));
        // The occurrence on the day the list shows, not the first of a repeating series.
        lDate->setText(
            RecordText(EventDateCaption(dateBook_.OccurrenceStart(event->day))));
        bDBDNote->setEnabled(dateBook_.HasNote());
        host_.ShowPage(Page::DBDetails);
    });
}

void EventPages::ShowEventNote() {
    Guarded(note_, [&] {
        // Emptied before the note is read, so a failed read cannot leave another event's note in
        // the box.
        DBNote->clear();
        DBNote->setPlainText(BoxText(dateBook_.Note()));
        // Ten tab stops, 21 points apart.
        SetTabStops(DBNote, EvenTabStops(21, 10));
        DBNote->moveCursor(QTextCursor::Start);
        // The description as plain text on one line, cut to the page's width.
        DBNoteTop->setText(
            RecordText(ShortenedCaption(RecordBytes(OneLineText(dateBook_.Description())),
                                        TextWidthIn(DBNoteTop->font()), note_->width())));
        host_.ShowPage(Page::DBNote);
    });
}

// Any page other than DBNote opens the details.
void EventPages::Open(Page page) {
    if (page == Page::DBNote)
        ShowEventNote();
    else
        bDBDetailsClick();
}

void EventPages::bDBDNoteClick() {
    ShowEventNote();
}

void EventPages::CloseDetails() {
    Guarded(details_, [&] { host_.ShowPage(Page::DayView); });
}

// Goes straight to the day view, even when the note was opened from the details page.
void EventPages::CloseNote() {
    Guarded(note_, [&] { host_.ShowPage(Page::DayView); });
}

}  // namespace lodestar
