// Painting and measuring read the data files and never move them: after every page of the
// window is painted and every row of every list painted and measured, each file's current
// record and find text are what they were before.

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>

#include "tests/viewer/ViewerSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
using fixtures::UtcSeconds;

// A find text that no record holds, so a reader that puts back the view's own find text shows.
constexpr const char* kUntouched = "UNTOUCHED";

// Each file ends with a deleted record the lists leave out (deleted records are hidden): a
// painter that moves the cursor to a row it draws leaves it somewhere else.
fixtures::MemoPadBuilder Memos() {
    fixtures::MemoPadBuilder b;
    b.Memo(1, "Lunch list\r\nbread, cheese");
    b.Memo(2, "Garden\r\nplant the lunch beans");
    fixtures::MemoRecord gone;
    gone.recordId = 3;
    gone.text = "Gone\r\nthrown away";
    gone.status = 128;
    b.Memo(gone);
    return b;
}

fixtures::AddressBookBuilder Addresses() {
    fixtures::AddressBookBuilder b;
    fixtures::AddressRecord a;
    a.id = 1;
    a.lastName = "Lunchman";
    a.firstName = "Ann";
    a.phones[0] = "555 0101";
    b.Add(a);
    a.id = 2;
    a.lastName = "Baker";
    a.firstName = "Bob";
    a.note = "Bring lunch.";
    b.Add(a);
    a.id = 3;
    a.lastName = "Gone";
    a.status = 128;
    b.Add(a);
    return b;
}

fixtures::ToDoBuilder ToDos() {
    fixtures::ToDoBuilder b;
    fixtures::ToDoItem t;
    t.id = 1;
    t.description = "Book the lunch table";
    t.due = UtcSeconds(2026, 3, 14);
    b.Add(t);
    t.id = 2;
    t.description = "Water the plants";
    t.note = "Twice a week.";
    t.priority = 3;
    b.Add(t);
    t.id = 3;
    t.description = "Gone";
    t.status = 128;
    b.Add(t);
    return b;
}

fixtures::DateBookEvent Event(int day, int h0, int h1, std::string description) {
    fixtures::DateBookEvent e;
    e.start = UtcSeconds(2026, 3, day, h0);
    e.end = UtcSeconds(2026, 3, day, h1);
    e.description = std::move(description);
    return e;
}

// The fixed clock stands at 14 March 2026: today has timed, untimed and repeating events.
fixtures::DateBookBuilder Events() {
    fixtures::DateBookBuilder b;
    fixtures::DateBookEvent meeting = Event(14, 9, 10, "Team meeting");
    meeting.alarm = true;
    b.Event(meeting);
    fixtures::DateBookEvent lunch = Event(14, 12, 13, "Lunch with Sam");
    lunch.note = "Corner bistro";
    b.Event(lunch);
    fixtures::DateBookEvent bill = Event(14, 0, 0, "Pay the bill");
    bill.untimed = true;
    b.Event(bill);
    fixtures::DateBookEvent standup = Event(2, 8, 9, "Stand-up");  // every day
    standup.repeat = fixtures::Rule(1, 1, UtcSeconds(2026, 12, 31));
    b.Event(standup);
    b.Event(Event(20, 11, 12, "Lunch meeting"));
    fixtures::DateBookEvent gone = Event(14, 15, 16, "Gone");
    gone.status = 128;
    b.Event(gone);
    return b;
}

// Every file's current record and find text.
struct Cursors {
    int memo, address, toDo, dateBook;
    std::string memoFind, addressFind, toDoFind, dateBookFind;
    friend bool operator==(const Cursors&, const Cursors&) = default;
};

QString Text(const Cursors& c) {
    return QString::asprintf("memo %d '%s', address %d '%s', to-do %d '%s', date book %d '%s'",
                             c.memo, c.memoFind.c_str(), c.address, c.addressFind.c_str(), c.toDo,
                             c.toDoFind.c_str(), c.dateBook, c.dateBookFind.c_str());
}

Cursors CursorsOf(const TfMemViewer& viewer) {
    const Workspace& w = viewer.Work();
    return {w.MemoPad().MemoIndex(),   w.AddressBook().EntryIndex(), w.ToDoList().EntryIndex(),
            w.DateBook().EntryIndex(), w.MemoPad().FindString(),     w.AddressBook().FindString(),
            w.ToDoList().FindString(), w.DateBook().FindString()};
}

// Puts every cursor on its file's last (hidden) record and every find text on kUntouched.
void SetCursors(TfMemViewer& viewer) {
    Workspace& w = viewer.Work();
    w.MemoPad().SetMemoIndex(w.MemoPad().RecordCount() - 1);
    w.AddressBook().SetEntryIndex(w.AddressBook().RecordCount() - 1);
    w.ToDoList().SetEntryIndex(w.ToDoList().RecordCount() - 1);
    w.DateBook().SetEntryIndex(w.DateBook().RecordCount() - 1);
    w.MemoPad().SetFindString(kUntouched);
    w.AddressBook().SetFindString(kUntouched);
    w.ToDoList().SetFindString(kUntouched);
    w.DateBook().SetFindString(kUntouched);
}

// Every row of every list of the window measured and painted by its delegate, off screen
// rows included.
void PaintAndMeasureEveryRow(TfMemViewer& viewer) {
    QImage canvas(400, 400, QImage::Format_RGB32);
    for (QAbstractItemView* view : viewer.findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            QModelIndex index = model->index(row, 0);
            QStyleOptionViewItem option;
            option.font = view->font();
            option.palette = view->palette();
            option.rect = QRect(0, 0, view->viewport()->width(), 40);
            option.state = QStyle::State_Enabled;
            QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
            QSize size = delegate->sizeHint(option, index);
            option.rect.setHeight(std::max(size.height(), 1));
            QPainter painter(&canvas);
            delegate->paint(&painter, option, index);
        }
    }
}

}  // namespace

class PaintReadsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void paintingLeavesCursors_data();
    void paintingLeavesCursors();
};

void PaintReadsTest::paintingLeavesCursors_data() {
    QTest::addColumn<QString>("activePage");
    QTest::addColumn<QString>("filterType");
    QTest::newRow("day view, no filter") << "DayView"
                                         << "0";
    QTest::newRow("day view, highlight") << "DayView"
                                         << "1";
    QTest::newRow("month view, filter") << "MonthView"
                                        << "2";
    QTest::newRow("memo pad, highlight") << "MemoPad"
                                         << "1";
}

void PaintReadsTest::paintingLeavesCursors() {
    QFETCH(QString, activePage);
    QFETCH(QString, filterType);
    DataFolder data;
    Memos().WriteTo(data.MemoPad());
    Addresses().WriteTo(data.Address());
    ToDos().WriteTo(data.ToDo());
    Events().WriteTo(data.DateBook());
    auto viewer = StartOnPage(data,
                              {{{"SETTINGS", "FilterType"}, filterType.toStdString()},
                               {{"SETTINGS", "FindString"}, "LUNCH"}},
                              activePage.toStdString(), /*show=*/true);
    QVERIFY(viewer);
    auto* stack = viewer->findChild<QStackedWidget*>("PageControl1");
    QVERIFY(stack);

    SetCursors(*viewer);
    const Cursors before = CursorsOf(*viewer);
    const int shown = stack->currentIndex();
    for (int i = 0; i < stack->count(); ++i) {
        stack->setCurrentIndex(i);
        QVERIFY(!stack->widget(i)->grab().isNull());
        QVERIFY2(CursorsOf(*viewer) == before,
                 qPrintable(QString("page %1: %2").arg(i).arg(Text(CursorsOf(*viewer)))));
    }
    stack->setCurrentIndex(shown);
    QVERIFY(!viewer->grab().isNull());
    PaintAndMeasureEveryRow(*viewer);
    QVERIFY2(CursorsOf(*viewer) == before, qPrintable(Text(CursorsOf(*viewer))));
}

QTEST_MAIN(PaintReadsTest)
#include "test_paintreads.moc"
