// The alarm timer in the real window: the ticks driven directly with the clock seam, the boxes
// answered through the message-box seam, the window's own timer ticking while boxes are held
// open, and once the real box itself.

#include <QAbstractButton>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>

#include "tests/viewer/ViewerSupport.h"
#include "viewer/ui/Alarms.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {

struct Box {
    MessageKind kind;
    QString title, text;
};
std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}

void At(int hour, int minute) {
    const DateTime now = EncodeDateTime(2001, 3, 5, hour, minute, 0);
    SetClock([now] { return now; });
}

// 5 March 2001 from `hour` to an hour later, with an alarm 15 minutes ahead.
fixtures::DateBookEvent Alarmed(std::string description, int hour) {
    fixtures::DateBookEvent e;
    e.start = fixtures::UtcSeconds(2001, 3, 5, hour, 0);
    e.end = fixtures::UtcSeconds(2001, 3, 5, hour + 1, 0);
    e.description = std::move(description);
    e.alarm = true;
    e.advance = 15;
    return e;
}

// A window started at 08:00 on a date book of these events.
std::unique_ptr<TfMemViewer> Started(DataFolder& data,
                                     const std::vector<fixtures::DateBookEvent>& events,
                                     const Keys& keys = {}) {
    data.WriteFiles(fixtures::MemoPadBuilder());
    fixtures::DateBookBuilder book;
    for (const auto& e : events) book.Event(e);
    book.WriteTo(data.DateBook());
    data.WriteSettings(keys);
    At(8, 0);
    return StartViewer(data.Settings());
}

// One tick of the window's own timer, as its 30 seconds would give it, and the boxes it opens
// (they open once the tick's handler has returned).
void Tick(TfMemViewer& viewer) {
    QVERIFY(QMetaObject::invokeMethod(FramePart<QTimer>(&viewer, "Timer1"), "timeout",
                                      Qt::DirectConnection));
    QCoreApplication::sendPostedEvents();
}

}  // namespace

class TestAlarms : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        SetFixedSeams();
        Boxes().clear();
        SetMessageBox([](QWidget*, MessageKind kind, const QString& title, const QString& text) {
            Boxes().push_back({kind, title, text});
        });
    }

    void theDentistBox() {
        DataFolder data;
        auto viewer = Started(data, {Alarmed("Dentist", 9)});
        QCOMPARE(FramePart<QTimer>(&*viewer, "Timer1")->interval(), 30000);
        QVERIFY(FramePart<QTimer>(&*viewer, "Timer1")->isActive());
        At(8, 44);
        Tick(*viewer);
        QVERIFY(Boxes().empty());
        At(8, 45);
        Tick(*viewer);
        QCOMPARE(Boxes().size(), size_t(1));
        QCOMPARE(Boxes()[0].kind, MessageKind::Alarm);
        QCOMPARE(Boxes()[0].title, QStringLiteral("Lodestar Alarm"));
        QCOMPARE(Boxes()[0].text,
                 QStringLiteral("Monday, March 5, 2001  9:00 AM - 10:00 AM\nDentist"));
        Tick(*viewer);  // shown once
        QCOMPARE(Boxes().size(), size_t(1));
    }

    // A daily event begun two weeks before: the box is for today's occurrence and says so.
    void aRepeatingEventsBoxNamesTheOccurrence() {
        DataFolder data;
        auto daily = Alarmed("Stand-up", 9);
        daily.start = fixtures::UtcSeconds(2001, 2, 19, 9, 0);
        daily.end = fixtures::UtcSeconds(2001, 2, 19, 10, 0);
        daily.repeat = fixtures::Rule(1, 1, fixtures::UtcSeconds(2001, 12, 31));
        auto viewer = Started(data, {daily});
        At(8, 45);
        Tick(*viewer);
        QCOMPARE(Boxes().size(), size_t(1));
        QCOMPARE(Boxes()[0].text,
                 QStringLiteral("Monday, March 5, 2001  9:00 AM - 10:00 AM\nStand-up"));
    }

    void switchedByTheSettingAndThePreferences_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("running");
        QTest::newRow("enabled") << "1" << true;
        QTest::newRow("disabled") << "0" << false;
    }
    void switchedByTheSettingAndThePreferences() {
        QFETCH(QString, stored);
        QFETCH(bool, running);
        DataFolder data;
        auto viewer = Started(data, {Alarmed("Dentist", 9)},
                              {{{"DATEBOOK", "AlarmsEnabled"}, stored.toStdString()}});
        QCOMPARE(FramePart<QTimer>(&*viewer, "Timer1")->isActive(), running);
        // Disabled meanwhile the alarm falls due; enabled again, it shows at the next tick.
        viewer->ChangeSettings([](Settings& s) { s.AlarmsEnabled = false; });
        QVERIFY(!FramePart<QTimer>(&*viewer, "Timer1")->isActive());
        At(9, 30);
        viewer->ChangeSettings([](Settings& s) { s.AlarmsEnabled = true; });
        QVERIFY(FramePart<QTimer>(&*viewer, "Timer1")->isActive());
        QVERIFY(Boxes().empty());
        Tick(*viewer);
        QCOMPARE(Boxes().size(), size_t(1));
    }

    void deletedNeverPrivateAlways() {
        DataFolder data;
        auto deleted = Alarmed("Deleted", 9);
        deleted.status = 128;
        auto hidden = Alarmed("Private", 9);
        hidden.isPrivate = true;
        auto viewer = Started(data, {deleted, hidden}, {{{"SETTINGS", "ShowPrivate"}, "0"}});
        At(9, 0);
        Tick(*viewer);
        QCOMPARE(Boxes().size(), size_t(1));
        QVERIFY(Boxes()[0].text.endsWith("\nPrivate"));
    }

    void twoDueAtOneTickAndOneFallingDueWhileABoxIsOpen() {
        DataFolder data;
        auto viewer =
            Started(data, {Alarmed("First", 9), Alarmed("Second", 9), Alarmed("Third", 11)});
        QStringList order;
        SetMessageBox([&](QWidget*, MessageKind, const QString&, const QString& text) {
            order << text.section('\n', 1);
            if (order.size() == 1) {
                // The first box is still open when the next tick comes, after Third fell due.
                At(10, 45);
                Tick(*viewer);
            }
        });
        At(9, 0);
        Tick(*viewer);
        QTRY_COMPARE(order, (QStringList{"Second", "Third", "First"}));
    }

    // The real timer, its interval shortened: each box stays open, in a loop of its own as the
    // real box runs, while the next alarm falls due, until the box of that alarm has opened
    // above it (or, when it never does, for two seconds).
    void eachAlarmOpensItsBoxWhileTheEarlierOnesStayOpen() {
        DataFolder data;
        auto viewer =
            Started(data, {Alarmed("First", 9), Alarmed("Second", 10), Alarmed("Third", 11)});
        QStringList shown;
        int open = 0, mostOpen = 0;
        QEventLoop* below = nullptr;
        SetMessageBox([&](QWidget*, MessageKind, const QString&, const QString& text) {
            shown << text.section('\n', 1);
            mostOpen = std::max(mostOpen, ++open);
            if (below) below->quit();  // it ends once this box has been closed
            if (shown.size() < 3) {
                At(8 + static_cast<int>(shown.size()), 45);  // the next alarm falls due
                QEventLoop box;
                QEventLoop* const outer = below;
                below = &box;
                QTimer::singleShot(2000, &box, &QEventLoop::quit);
                box.exec();
                below = outer;
            }
            --open;
        });
        FramePart<QTimer>(&*viewer, "Timer1")->setInterval(10);
        At(8, 45);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), qsizetype(3), 10000);
        QTRY_COMPARE(open, 0);
        QCOMPARE(shown, (QStringList{"First", "Second", "Third"}));
        QCOMPARE(mostOpen, 3);
    }

    void theRealBoxShowsWithTheWindowHiddenInTheTray() {
        SetMessageBox({});
        DataFolder data;
        auto viewer = Started(data, {Alarmed("Dentist", 9)});
        QVERIFY(!viewer->isVisible());
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool onTop = false;
        int buttons = 0;
        // The box opens after the tick: it is looked for until it is there.
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            watch.stop();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            buttons = static_cast<int>(box->buttons().size());
            QVERIFY(box->isVisible());
            box->button(QMessageBox::Ok)->click();
        });
        watch.start();
        At(9, 0);
        viewer->AlarmTimer().Timer1Timer();
        QTRY_COMPARE(title, QStringLiteral("Lodestar Alarm"));
        QCOMPARE(text, QStringLiteral("Monday, March 5, 2001  9:00 AM - 10:00 AM\nDentist"));
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(onTop);
        QCOMPARE(buttons, 1);
    }
};

QTEST_MAIN(TestAlarms)
#include "test_alarms.moc"
