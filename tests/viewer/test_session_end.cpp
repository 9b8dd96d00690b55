// The end of the session: SIGTERM, SIGINT and a broken display connection end the real program
// (on a private X server whose tray this test holds) with the shutdown write made, the signals
// with status 0, a failing write said on standard error; in the window, the write is made once
// per end.

#include <csignal>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "settings/IniFile.h"
#include "tests/viewer/ViewerSupport.h"
#include "tests/viewer/XSupport.h"

using namespace lodestar;
using namespace lodestar::testing;

namespace {
enum class End { Terminate, Interrupt, DisplayGone, TerminateWriteFails };
}
Q_DECLARE_METATYPE(End)

class TestSessionEnd : public QObject {
    Q_OBJECT
  private slots:
    void init() { SetFixedSeams(); }

    void endOfSessionMakesTheShutdownWrite_data() {
        QTest::addColumn<End>("end");
        QTest::newRow("SIGTERM") << End::Terminate;
        QTest::newRow("SIGINT") << End::Interrupt;
        QTest::newRow("display connection broken") << End::DisplayGone;
        QTest::newRow("SIGTERM, the settings folder gone") << End::TerminateWriteFails;
    }
    void endOfSessionMakesTheShutdownWrite() {
        QFETCH(End, end);
        TrayDesktop desktop;
        QVERIFY2(desktop.Problem().isEmpty(), desktop.Problem().constData());
        DataFolder data;
        data.WriteFiles(fixtures::MemoPadBuilder().Memo(1, "One memo"));
        data.WriteSettings({{{"SETTINGS", "ActivePage"}, "ToDoList"},
                            {{"SETTINGS", "Top"}, "100"},
                            {{"SETTINGS", "Left"}, "300"}});
        // The settings in a folder of their own, which the failing row takes away.
        const QString folder = QString::fromStdString(data.Path("conf"));
        const QString settings = folder + "/lodestar.ini";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QString::fromStdString(data.Settings()), settings));

        QProcess program;
        QProcessEnvironment env = desktop.Environment();
        program.setProcessEnvironment(env);
        program.start(LODESTAR_PROGRAM, {settings});
        QVERIFY(program.waitForStarted(10000));
        {
            // The product itself, up once its window is on the screen.
            XClient x(desktop.Display());
            QVERIFY(x.Connected());
            QTRY_VERIFY_WITH_TIMEOUT(x.TopLevelsTitled("Lodestar").size() == 1 &&
                                         x.Viewable(x.TopLevelsTitled("Lodestar")[0]),
                                     20000);
        }

        if (end == End::TerminateWriteFails) {
            QVERIFY(QDir().rename(folder, folder + ".away"));
            fixtures::WriteFile(folder.toStdString(), "not a folder");
        }
        switch (end) {
            case End::Terminate:
            case End::TerminateWriteFails:
                QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
                break;
            case End::Interrupt:
                QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGINT), 0);
                break;
            case End::DisplayGone:
                desktop.Server().Kill();
                break;
        }
        // Promptly: no box waits for a click.
        const bool ended = program.waitForFinished(5000);
        if (!ended) program.kill();
        QVERIFY(ended);
        const QByteArray errors = program.readAllStandardError();
        if (end != End::DisplayGone) {
            // The display's end gives the toolkit's status; a signal ends as "Exit" does.
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        if (end == End::TerminateWriteFails) {
            QVERIFY2(errors.contains("lodestar: Unable to write to " + settings.toUtf8()),
                     errors.constData());
            // The old file, where it went, as it was.
            QVERIFY(IniFile((folder + ".away/lodestar.ini").toStdString())
                        .ReadString("SETTINGS", "LastShutdown", "")
                        .empty());
            return;
        }
        const IniFile ini(settings.toStdString());
        QVERIFY(!ini.ReadString("SETTINGS", "LastShutdown", "").empty());
        QCOMPARE(ini.ReadInteger("SETTINGS", "Top", -1), 100);
        QCOMPARE(ini.ReadInteger("SETTINGS", "Left", -1), 300);
        QCOMPARE(QString::fromStdString(ini.ReadString("SETTINGS", "ActivePage", "")),
                 QString("ToDoList"));
        // Once: the key stands in the file one time.
        QCOMPARE(QString::fromStdString(ini.Text()).count("LastShutdown="), 1);
    }

    // The session manager's request to save comes first and makes the write; the program's end
    // after it writes again only what changed in between (a cancelled logout).
    void theWriteIsMadeOncePerEnd_data() {
        QTest::addColumn<bool>("pageChanged");
        QTest::newRow("nothing changed since") << false;
        QTest::newRow("page changed since") << true;
    }
    void theWriteIsMadeOncePerEnd() {
        QFETCH(bool, pageChanged);
        DataFolder data;
        data.WriteFiles(fixtures::MemoPadBuilder());
        auto viewer = StartOnPage(data, {}, "MemoPad", false);
        viewer->SessionEnding();
        viewer->WriteAtShutdown();
        QVERIFY(!IniFile(data.Settings()).ReadString("SETTINGS", "LastShutdown", "").empty());
        // Marks the first write, so that a second one shows.
        {
            IniFile ini(data.Settings());
            ini.WriteString("SETTINGS", "LastShutdown", "first");
            ini.Save();
        }
        if (pageChanged) viewer->ShowPage(Page::DayView);
        viewer.reset();
        const IniFile ini(data.Settings());
        QCOMPARE(ini.ReadString("SETTINGS", "LastShutdown", "") == "first", !pageChanged);
        QCOMPARE(QString::fromStdString(ini.ReadString("SETTINGS", "ActivePage", "")),
                 QString(pageChanged ? "DayView" : "MemoPad"));
        QVERIFY(Messages().empty());
    }
};

QTEST_MAIN(TestSessionEnd)
#include "test_session_end.moc"
