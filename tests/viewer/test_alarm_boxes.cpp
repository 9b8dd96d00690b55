// The real program's alarm boxes on a real desktop: a private X server with openbox managing
// it and a tray this test holds. Two alarms fall due a few seconds apart (the alarm timer's
// interval shortened), the first box left open: the second box opens at the next tick without
// waiting for it, above it.

#include <csignal>

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"
#include "tests/viewer/XSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
// An event whose alarm, 15 minutes ahead, falls due `seconds` from now.
fixtures::DateBookEvent DueIn(qint64 seconds, std::string description) {
    fixtures::DateBookEvent e;
    e.start = static_cast<std::int32_t>(QDateTime::currentSecsSinceEpoch() + seconds + 15 * 60);
    e.end = e.start + 30 * 60;
    e.description = std::move(description);
    e.alarm = true;
    e.advance = 15;
    return e;
}

qsizetype StackPosition(const std::vector<xcb_window_t>& stacking, xcb_window_t w) {
    return std::find(stacking.begin(), stacking.end(), w) - stacking.begin();
}
}  // namespace

class TestAlarmBoxes : public QObject {
    Q_OBJECT
  private slots:
    void aLaterAlarmOpensItsBoxAboveTheOpenOne() {
        TrayDesktop desktop;
        QVERIFY2(desktop.Problem().isEmpty(), desktop.Problem().constData());
        WindowManager openbox(desktop.Display());
        QVERIFY2(openbox.Running(), "openbox did not start (scripts/setup installs it)");

        DataFolder data;
        data.WriteFiles(fixtures::MemoPadBuilder());
        // Far enough ahead to be still to come when the program has loaded, even on a busy
        // machine under the sanitizers.
        fixtures::DateBookBuilder book;
        book.Event(DueIn(8, "First")).Event(DueIn(12, "Second"));
        book.WriteTo(data.DateBook());
        data.WriteSettings();

        QProcess program;
        QProcessEnvironment env = desktop.Environment();
        env.insert("TZ", "UTC");
        program.setProcessEnvironment(env);
        program.start(LODESTAR_HARNESS, {"--alarm-tick=200", "--first-paint",
                                         QString::fromStdString(data.Settings())});
        QVERIFY(program.waitForStarted(10000));
        QVERIFY(WaitForOutput(program, "first-paint"));

        XClient x(desktop.Display());
        QVERIFY(x.Connected());
        const QString caption = QStringLiteral("Lodestar Alarm");
        // The first box opens and nobody closes it; the second alarm falls due meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(x.ClientsTitled(caption).size(), size_t(1), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(x.ClientsTitled(caption).size(), size_t(2), 10000);
        const std::vector<xcb_window_t> boxes = x.ClientsTitled(caption);  // in mapping order
        const std::vector<xcb_window_t> stacking = x.RootWindows("_NET_CLIENT_LIST_STACKING");
        QVERIFY(StackPosition(stacking, boxes[1]) < qsizetype(stacking.size()));
        QVERIFY2(StackPosition(stacking, boxes[1]) > StackPosition(stacking, boxes[0]),
                 "the later box is not above the earlier one");

        // The boxes open, the program still ends on SIGTERM as "Exit" ends it.
        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        const bool ended = program.waitForFinished(5000);
        if (!ended) program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!IniFile(data.Settings()).ReadString("SETTINGS", "LastShutdown", "").empty());
    }
};

QTEST_MAIN(TestAlarmBoxes)
#include "test_alarm_boxes.moc"
