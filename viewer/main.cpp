// lodestar: the viewer. One copy per user runs at a time; a second start ends at once and the
// running copy shows its window.
//
// LODESTAR_FIRST_PAINT=1 prints "first-paint <ms>" on standard output when the window has
// painted for the first time (milliseconds since the process started); =exit also chooses
// "Exit" from the tray menu right after it. LODESTAR_EXIT_FROM=hidden, minimised, pagemenu or
// preferences first puts the window where the close box, minimising, a title button or the
// green button leaves it, so that "Exit" is chosen from that state.
// LODESTAR_SCREENSHOT=FOLDER saves pictures of the window (main.png), of the preferences
// dialog's pages (prefs-files.png and so on), of the memo page (memo-categories.png, memo.png)
// and of the address page (address-list.png, address-menu.png, address-card.png) into FOLDER
// once the window is on screen, and ends.
// LODESTAR_ALARM_SHOT=FILE hides the window as into the tray once it is on screen, waits for
// the first alarm box, prints "alarm-box <s>" (seconds since the start), saves its picture
// into FILE, closes it and ends.
// LODESTAR_ALARM_TICK=MS makes the alarm timer tick every MS milliseconds instead of every 30
// seconds, so that a test sees several ticks in a few seconds.

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "settings/ui/Prefs.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/Alarms.h"
#include "viewer/ui/CommandLine.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/SessionEnd.h"
#include "viewer/ui/SingleInstance.h"
#include "viewer/ui/Widgets.h"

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

// Saves a picture as PNG and says so on standard output.
bool SaveImage(const QImage& image, const QString& file) {
    const bool saved = image.save(file, "PNG");
    std::printf("%s %s\n", saved ? "saved" : "could not save", file.toLocal8Bit().constData());
    std::fflush(stdout);
    return saved;
}

bool SavePicture(QWidget& widget, const QString& file) {
    return SaveImage(widget.grab().toImage(), file);
}

// The window, then each page of the preferences dialog, shown without its modal loop.
bool SavePictures(lodestar::TfMemViewer& window, lodestar::TfPrefs& prefs, const QDir& folder) {
    bool saved = SavePicture(window, folder.filePath("main.png"));
    prefs.show();
    const char* pages[] = {"files", "display", "datebook", "filters", "about"};
    for (int i = 0; i < prefs.PrefPages->count() && i < 5; ++i) {
        prefs.PrefPages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        saved = SavePicture(prefs, folder.filePath(QString("prefs-%1.png").arg(pages[i]))) && saved;
    }
    prefs.hide();
    return saved;
}

// The window with an open popup (a menu, a drop-down list) drawn over it where it stands.
bool SaveWithPopup(QWidget& window, QWidget& popup, const QString& file) {
    QCoreApplication::processEvents();
    const QImage shown = window.grab().toImage();
    const QPoint at = window.mapFromGlobal(popup.pos());
    const QImage over = popup.grab().toImage();
    QImage both(std::max(shown.width(), at.x() + over.width()),
                std::max(shown.height(), at.y() + over.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, shown);
    painter.drawImage(at, over);
    painter.end();
    return SaveImage(both, file);
}

// The memo category list dropped down, and the memo with tab stops open.
bool SaveMemoPictures(lodestar::TfMemViewer& window, const QDir& folder) {
    lodestar::MemoPage& page = window.PageOf<lodestar::MemoPage>();
    page.CatCombo->showPopup();
    QWidget* list = page.CatCombo->view()->window();
    bool saved = SaveWithPopup(window, *list, folder.filePath("memo-categories.png"));
    page.CatCombo->hidePopup();
    for (int row = 0; row < page.ListBox1->count(); ++row) {
        if (!page.ListBox1->itemText(row).contains("Call back")) continue;
        page.ListBox1->setCurrentRow(row);
        QCoreApplication::processEvents();
        saved = SavePicture(window, folder.filePath("memo.png")) && saved;
        page.Button1Click();
        break;
    }
    return saved;
}

void TypeInto(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// The address list of one category found by a look-up under the highlight filter, its page
// menu drawn over the window where it opens, and the card the look-up's Enter opens.
bool SaveAddressPictures(lodestar::TfMemViewer& window, const QDir& folder) {
    window.ChangeSettings([](lodestar::Settings& s) {
        s.FindString = "SMITH";
        s.FilterType = 1;
    });
    window.RebuildLists();
    lodestar::AddressPage& page = window.PageOf<lodestar::AddressPage>();
    page.ABCatCombo->setCurrentIndex(std::min(5, page.ABCatCombo->count() - 1));
    page.ABCatComboChange();
    window.ShowPage(lodestar::Page::AddBook);
    page.ABLookUp->setFocus();
    TypeInto(page.ABLookUp, Qt::Key_G, "g");
    TypeInto(page.ABLookUp, Qt::Key_A, "a");
    bool saved = SavePicture(window, folder.filePath("address-list.png"));

    page.Label2->click();
    saved = SaveWithPopup(window, *window.findChild<QMenu*>("ABPopup"),
                          folder.filePath("address-menu.png")) &&
            saved;
    window.findChild<QMenu*>("ABPopup")->hide();

    TypeInto(page.ABLookUp, Qt::Key_Return);
    return SavePicture(window, folder.filePath("address-card.png")) && saved;
}

// Chooses "Exit" once the window is in the named state (empty: as it is).
void ExitFrom(lodestar::TfMemViewer& window, const QByteArray& state) {
    QAction* exit = window.findChild<QAction*>("Exit1");
    auto chooseExit = [exit] { QTimer::singleShot(0, exit, &QAction::trigger); };
    if (state == "hidden") {
        window.close();
    } else if (state == "minimised") {
        window.setWindowState(Qt::WindowMinimized);
    } else if (state == "pagemenu") {
        window.OpenPageMenu();
    } else if (state == "preferences") {
        chooseExit();  // from inside the dialog's own loop
        window.OpenPreferencesDialog();
        return;
    }
    chooseExit();
}
}  // namespace

int main(int argc, char** argv) {
    if (auto status = lodestar::AnswerHelpOrVersion(argc, argv)) return *status;
    QApplication app(argc, argv);
    if (auto status = lodestar::RefuseUnknownOptions(QApplication::arguments().mid(1)))
        return *status;
    QApplication::setApplicationName("lodestar");
    // The installed desktop entry (share/applications/lodestar.desktop) and its icon.
    QGuiApplication::setDesktopFileName("lodestar");
    // SIGTERM and SIGINT end the program as "Exit" does, from the start on.
    lodestar::TerminationSignals terminationSignals;

    // A second copy ends here: it reads nothing and writes nothing, and the running copy shows
    // its window, as "Show Lodestar" does.
    lodestar::SingleInstance instance;
    const lodestar::SingleInstance::Start start = instance.TryAcquire();
    if (start == lodestar::SingleInstance::Start::Second) {
        lodestar::SingleInstance::AskRunningCopyToShow();
        return 0;
    }
    if (start == lodestar::SingleInstance::Start::Unguarded)
        std::fprintf(stderr, "lodestar: no check for a running copy (%s); starting anyway\n",
                     instance.Problem().toLocal8Bit().constData());

    lodestar::SetFormatSettings(lodestar::FormatSettingsFromLocale(QLocale::system()));

    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    // With a tray icon the window only hides; "Exit" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments().mid(1);
    lodestar::TfMemViewer window(arguments, tray);
    lodestar::FollowSessionEnd(window, terminationSignals);
    if (const int tick = qEnvironmentVariableIntValue("LODESTAR_ALARM_TICK"); tick > 0)
        window.findChild<QTimer*>("Timer1")->setInterval(tick);
    if (!window.FormCreate()) return 0;
    // A signal during start-up has ended the loops that ran so far; the main loop would not.
    if (terminationSignals.Received()) return 0;
    lodestar::WriteOnExit(&window);
    instance.Listen([&window] { window.ShowWindow(); });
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
        QObject::connect(
            &window, &lodestar::TfMemViewer::firstPainted, &app, [&window, firstPaint] {
                std::printf("first-paint %.1f\n", MillisecondsSinceProcessStart());
                std::fflush(stdout);
                if (firstPaint == "exit")
                    QTimer::singleShot(
                        0, &window, [&window] { ExitFrom(window, qgetenv("LODESTAR_EXIT_FROM")); });
            });
    }

    const QString screenshots = qEnvironmentVariable("LODESTAR_SCREENSHOT");
    if (!screenshots.isEmpty()) {
        QObject::connect(&window, &lodestar::TfMemViewer::firstPainted, &app,
                         [&window, &preferences, screenshots] {
                             // Let the first paint finish, then take the pictures.
                             QTimer::singleShot(200, &window, [&window, &preferences, screenshots] {
                                 const QDir folder(screenshots);
                                 bool saved = preferences &&
                                              SavePictures(window, preferences->Dialog(), folder);
                                 saved = SaveMemoPictures(window, folder) && saved;
                                 saved = SaveAddressPictures(window, folder) && saved;
                                 QCoreApplication::exit(saved ? 0 : 1);
                             });
                         });
    }

    const QString alarmShot = qEnvironmentVariable("LODESTAR_ALARM_SHOT");
    if (!alarmShot.isEmpty()) {
        QObject::connect(&window, &lodestar::TfMemViewer::firstPainted, &app, [&window, alarmShot] {
            window.hide();
            auto* watch = new QTimer(&window);
            QObject::connect(watch, &QTimer::timeout, &window, [watch, alarmShot] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || box->windowTitle() != lodestar::kAlarmCaption) return;
                watch->stop();
                std::printf("alarm-box %.1f\n", MillisecondsSinceProcessStart() / 1000.0);
                QTimer::singleShot(300, box, [box, alarmShot] {
                    bool saved = SavePicture(*box, alarmShot);
                    box->accept();
                    QCoreApplication::exit(saved ? 0 : 1);
                });
            });
            watch->start(250);
        });
    }

    window.show();
    const int status = QApplication::exec();
    lodestar::WriteOnExit(nullptr);
    return status;
}
