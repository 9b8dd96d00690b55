// The real program started twice: the second start ends at once with status 0, shows nothing
// and leaves the settings file byte for byte as it was; a lock left by a killed copy does not
// stop the next start.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/viewer/ViewerSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
QProcessEnvironment Environment(const QString& runtime, const char* firstPaint) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("LODESTAR_FIRST_PAINT", firstPaint);
    return env;
}

/// Starts the program and waits until it has painted its window (or ended).
bool StartAndWaitForPaint(QProcess& p, const QString& settings) {
    p.start(LODESTAR_PROGRAM, {settings});
    if (!p.waitForStarted(10000)) return false;
    QByteArray out;
    while (!out.contains("first-paint")) {
        if (!p.waitForReadyRead(20000)) return false;
        out += p.readAllStandardOutput();
    }
    return true;
}
}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
  private slots:
    void secondStartEndsAtOnce_data();
    void secondStartEndsAtOnce();
};

void TestSingleInstance::secondStartEndsAtOnce_data() {
    QTest::addColumn<bool>("withDataFiles");
    QTest::newRow("running on its data files") << true;
    QTest::newRow("running in the first-run state") << false;
}

void TestSingleInstance::secondStartEndsAtOnce() {
    QFETCH(bool, withDataFiles);
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, "One memo");
    if (withDataFiles) data.WriteFiles(memos);
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"}});
    const QString settings = QString::fromStdString(data.Settings());

    QProcess first;
    first.setProcessEnvironment(Environment(runtime.path(), "1"));
    QVERIFY(StartAndWaitForPaint(first, settings));
    const QByteArray before = data.SettingsBytes();

    // The second copy ends at once, with status 0, showing and writing nothing.
    QProcess second;
    second.setProcessEnvironment(Environment(runtime.path(), "1"));
    second.start(LODESTAR_PROGRAM, {settings});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("first-paint"));
    QCOMPARE(data.SettingsBytes(), before);
    QCOMPARE(first.state(), QProcess::Running);

    // A copy that dies leaves its lock behind; the next start takes it over, runs, and writes
    // the settings file when it ends.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(QFile::exists(runtime.path() + "/1LSToday.lock"));
    QProcess third;
    third.setProcessEnvironment(Environment(runtime.path(), "exit"));
    QVERIFY(StartAndWaitForPaint(third, settings));
    QVERIFY(third.waitForFinished(20000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(data.SettingsBytes() != before);
    QVERIFY(data.SettingsBytes().contains("LastShutdown="));
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
