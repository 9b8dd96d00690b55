// lodestar: the viewer. One copy per user runs at a time; a second start ends at once.
//
// LODESTAR_FIRST_PAINT=1 prints "first-paint <ms>" on standard output when the window has
// painted for the first time (milliseconds since the process started); =exit also ends the
// program right after it, with the shutdown write.
// LODESTAR_SCREENSHOT=FILE.png saves a picture of the window once it is on screen and ends.

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>

#include "viewer/ui/MemViewer.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/SingleInstance.h"

namespace {
// Milliseconds since this process was started by the system.
double MillisecondsSinceProcessStart() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Field 22 (start time in clock ticks since boot) follows the command name in brackets.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long start = 0;
    int field = 2;
    for (const char* s = p + 1; *s && field < 22; ++s)
        if (*s == ' ') {
            ++field;
            if (field == 22) start = std::strtoull(s + 1, nullptr, 10);
        }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return nowMs - start * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("lodestar");
    // The installed desktop entry (share/applications/lodestar.desktop) and its icon.
    QGuiApplication::setDesktopFileName("lodestar");

    // A second copy ends here: it shows nothing, reads nothing and writes nothing.
    lodestar::SingleInstance instance;
    if (!instance.TryAcquire()) return 0;

    lodestar::SetFormatSettings(lodestar::FormatSettingsFromLocale(QLocale::system()));

    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    // With a tray icon the window only hides; "Exit" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments().mid(1);
    lodestar::TfMemViewer window(arguments, tray);
    if (!window.FormCreate()) return 0;
    // The preferences dialog, created once and kept hidden until the window opens it. It is
    // made right after the window's first paint, so that the window shows sooner; no input can
    // reach the window before that paint.
    std::unique_ptr<lodestar::Preferences> preferences;
    QObject::connect(
        &window, &lodestar::TfMemViewer::firstPainted, &app,
        [&] {
            QTimer::singleShot(0, &window, [&] {
                if (!preferences) preferences = std::make_unique<lodestar::Preferences>(window);
            });
        },
        Qt::SingleShotConnection);

    const QByteArray firstPaint = qgetenv("LODESTAR_FIRST_PAINT");
    if (!firstPaint.isEmpty()) {
        QObject::connect(&window, &lodestar::TfMemViewer::firstPainted, &app, [firstPaint] {
            std::printf("first-paint %.1f\n", MillisecondsSinceProcessStart());
            std::fflush(stdout);
            if (firstPaint == "exit") QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
    }

    const QString screenshot = qEnvironmentVariable("LODESTAR_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QObject::connect(&window, &lodestar::TfMemViewer::firstPainted, &app,
                         [&window, screenshot] {
                             // Let the first paint finish, then take the picture.
                             QTimer::singleShot(200, &window, [&window, screenshot] {
                                 bool saved = window.grab().save(screenshot, "PNG");
                                 std::printf("%s %s\n", saved ? "saved" : "could not save",
                                             screenshot.toLocal8Bit().constData());
                                 std::fflush(stdout);
                                 QCoreApplication::exit(saved ? 0 : 1);
                             });
                         });
    }

    window.show();
    return QApplication::exec();
}
