// "Exit" ends the real program, with a tray icon, from every state of its window: the program
// runs on a private X server (Xvfb) whose system tray selection this test holds, so the window
// is the tray's tool window whose close box only hides it. Each run must end with status 0
// within a second of "Exit" and leave the shutdown write in the settings file.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"
#include "tests/viewer/XSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

class TestExit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void cleanupTestCase();

  private:
    void RunAndExit(const QString& state, DataFolder& data);

    std::unique_ptr<XServer> server_;
    std::unique_ptr<TrayOwner> tray_;
};

void TestExit::initTestCase() {
    server_ = std::make_unique<XServer>();
    QVERIFY2(!server_->Display().isEmpty(), "Xvfb did not start (scripts/setup installs it)");
    tray_ = std::make_unique<TrayOwner>(server_->Display());
    QVERIFY(tray_->Owned());
}

void TestExit::cleanupTestCase() {
    tray_.reset();
    server_.reset();
}

void TestExit::exitEndsTheProgram_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("window shown") << "";
    QTest::newRow("window hidden by its close box") << "hidden";
    QTest::newRow("window minimised") << "minimised";
    QTest::newRow("page menu open") << "pagemenu";
    QTest::newRow("preferences dialog open") << "preferences";
}

void TestExit::exitEndsTheProgram() {
    QFETCH(QString, state);
    DataFolder data;
    fixtures::MemoPadBuilder memos;
    memos.Memo(1, "One memo");
    data.WriteFiles(memos);
    // Which window the toolkit asks to close first changes from run to run: three runs.
    for (int run = 0; run < 3 && !QTest::currentTestFailed(); ++run) RunAndExit(state, data);
}

void TestExit::RunAndExit(const QString& state, DataFolder& data) {
    QTemporaryDir runtime;
    QVERIFY(MakePrivate(runtime));
    data.WriteSettings({{{"SETTINGS", "ActivePage"}, "MemoPad"},
                        {{"SETTINGS", "Top"}, "100"},
                        {{"SETTINGS", "Left"}, "300"}});
    const int docksBefore = tray_->DockRequests();

    QProcessEnvironment env = ProgramEnvironment(server_->Display(), runtime.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(LODESTAR_HARNESS, {"--first-paint=exit", "--exit-from=" + state,
                                     QString::fromStdString(data.Settings())});
    QVERIFY(program.waitForStarted(10000));
    QByteArray out;
    QVERIFY2(WaitForOutput(program, "first-paint", &out), out.constData());

    // "Exit" is chosen right after the first paint.
    QElapsedTimer sinceExit;
    sinceExit.start();
    const bool ended = program.waitForFinished(1000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    QVERIFY2(ended, qPrintable(QString("still running %1 ms after Exit").arg(sinceExit.elapsed())));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // It ran as a tray icon, so its close box only hid the window.
    QCOMPARE(tray_->DockRequests(), docksBefore + 1);

    // The shutdown write, the position as it was read.
    IniFile ini(data.Settings());
    QVERIFY(!ini.ReadString("SETTINGS", "LastShutdown", "").empty());
    QCOMPARE(ini.ReadInteger("SETTINGS", "Top", -1), 100);
    QCOMPARE(ini.ReadInteger("SETTINGS", "Left", -1), 300);
    QCOMPARE(QString::fromStdString(ini.ReadString("SETTINGS", "ActivePage", "")),
             QString("MemoPad"));
}

QTEST_MAIN(TestExit)
#include "test_exit.moc"
