#include "viewer/ui/Startup.h"

#include <malloc.h>

#include <QApplication>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

#include "viewer/ui/CommandLine.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/SessionEnd.h"
#include "viewer/ui/SingleInstance.h"

namespace lodestar {

int RunViewer(int argc, char** argv, const StartupSteps& steps) {
    if (auto status = AnswerHelpOrVersion(argc, argv)) return *status;
    // Large blocks (the start's passing row and key buffers) go back to the system when let
    // go rather than staying resident in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    QApplication app(argc, argv);
    if (auto status = RefuseUnknownOptions(QApplication::arguments().mid(1))) return *status;
    QApplication::setApplicationName("lodestar");
    // The installed desktop entry (share/applications/lodestar.desktop) and its icon.
    QGuiApplication::setDesktopFileName("lodestar");
    // SIGTERM and SIGINT end the program as "Exit" does, from the start on.
    TerminationSignals terminationSignals;

    // A second copy ends here: it reads nothing and writes nothing, and the running copy shows
    // its window, as "Show Lodestar" does.
    SingleInstance instance;
    const SingleInstance::Start start = instance.TryAcquire();
    if (start == SingleInstance::Start::Second) {
        SingleInstance::AskRunningCopyToShow();
        return 0;
    }
    if (start == SingleInstance::Start::Unguarded)
        std::fprintf(stderr, "lodestar: no check for a running copy (%s); starting anyway\n",
                     instance.Problem().toLocal8Bit().constData());

    // The formats first: the rows the early read makes are made for them.
    SetFormatSettings(FormatSettingsFromLocale(QLocale::system()));

    // The data files are read while the window is made, when the start will load them.
    const QStringList arguments = QApplication::arguments().mid(1);
    std::optional<StartupRead> read = TfMemViewer::BeginStartupRead(arguments);

    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    // With a tray icon the window only hides; "Exit" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // Only the page on show is made before the first paint; the others right after it.
    TfMemViewer window(arguments, tray, PageMaking::AfterFirstPaint);
    if (read) window.SetStartupRead(std::move(*read));
    FollowSessionEnd(window, terminationSignals);
    if (steps.windowMade) steps.windowMade(window);
    if (!window.FormCreate()) return 0;
    // A signal during start-up has ended the loops that ran so far; the main loop would not.
    if (terminationSignals.Received()) return 0;
    WriteOnExit(&window);
    instance.Listen([&window] { window.ShowWindow(); });
    // The preferences dialog, created once and kept hidden until the window opens it. It is
    // made right after the window's first paint, so that the window shows sooner; no input can
    // reach the window before that paint.
    std::unique_ptr<Preferences> preferences;
    QObject::connect(
        &window, &TfMemViewer::firstPainted, &app,
        [&] {
            QTimer::singleShot(0, &window, [&] {
                if (!preferences) preferences = std::make_unique<Preferences>(window);
            });
        },
        Qt::SingleShotConnection);
    if (steps.beforeShow) steps.beforeShow(window, preferences);

    window.show();
    const int status = QApplication::exec();
    WriteOnExit(nullptr);
    return status;
}

}  // namespace lodestar
