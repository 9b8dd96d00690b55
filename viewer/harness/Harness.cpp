// lodestar-harness: the viewer with picture and timing hooks, for scripts/screenshot, the
// benchmarks and the tests that start a real program. It runs the viewer's own start-up
// (RunViewer) and is never installed. Its options come before the viewer's arguments:
//
// --first-paint prints "first-paint <ms>" on standard output when the window has painted for
// the first time (milliseconds since the process started); --first-paint=exit also chooses
// "Exit" from the tray menu right after it. --exit-from=hidden, minimised, pagemenu or
// preferences first puts the window where the close box, minimising, a title button or the
// green button leaves it, so that "Exit" is chosen from that state.
// --screenshot=FOLDER saves pictures of the window (main.png), of the preferences dialog's
// pages (prefs-files.png and so on), of the memo page (memo-categories.png, memo.png) and of the
// address page (address-list.png, address-menu.png, address-card.png) and of the find page
// (find.png) into FOLDER once the
// window is on screen, and ends.
// --pages=FOLDER saves a picture of every page of the stack (page-memo-list.png,
// page-drawing.png and so on) the way the user reaches it, into FOLDER once the window is on
// screen, and ends; --font=NAME first chooses that font family as the preferences would.
// --focus-shots=FOLDER saves pictures of every page with the keyboard focus where the page puts
// it and of the controls Tab reaches that draw their focus themselves (focus-*.png), and ends.
// --alarm-shot=FILE hides the window as into the tray once it is on screen, waits for the first
// alarm box, prints "alarm-box <s>" (seconds since the start), saves its picture into FILE,
// closes it and ends.
// --alarm-tick=MS makes the alarm timer tick every MS milliseconds instead of every 30 seconds,
// so that a test sees several ticks in a few seconds.
// --pages-made prints "pages-made N" (N: how many pages of the stack have their controls) at the
// first paint and again once the pages left for after it are all made and built, and ends.
//
// The window is reached through its public start-up signal, the page host's ShowPage and
// OpenPageMenu, ChangeSettings and RebuildLists; every widget through its object name.

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "datafiles/DateBook.h"
#include "datafiles/ToDoList.h"
#include "settings/ui/Prefs.h"
#include "viewer/model/Workspace.h"
#include "viewer/ui/Alarms.h"
#include "viewer/ui/MemViewer.h"
#include "viewer/ui/PrefsBridge.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Startup.h"
#include "viewer/ui/Widgets.h"

namespace {

using lodestar::TfMemViewer;

struct Options {
    QByteArray firstPaint;  // empty, "1" or "exit"
    QByteArray exitFrom;
    QString screenshots;
    QString pages;
    QString font;
    QString alarmShot;
    QString focusShots;
    int alarmTick = 0;
    bool pagesMade = false;
};

// Takes the harness's own options out of argv; what is left goes to the viewer.
Options TakeOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name) -> const char* {
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                arg[name.size()] == '=')
                return argv[i] + name.size() + 1;
            return nullptr;
        };
        if (arg == "--first-paint") {
            options.firstPaint = "1";
        } else if (const char* v = value("--first-paint")) {
            options.firstPaint = v;
        } else if (const char* v = value("--exit-from")) {
            options.exitFrom = v;
        } else if (const char* v = value("--screenshot")) {
            options.screenshots = QString::fromLocal8Bit(v);
        } else if (const char* v = value("--focus-shots")) {
            options.focusShots = QString::fromLocal8Bit(v);
        } else if (const char* v = value("--pages")) {
            options.pages = QString::fromLocal8Bit(v);
        } else if (const char* v = value("--font")) {
            options.font = QString::fromLocal8Bit(v);
        } else if (const char* v = value("--alarm-shot")) {
            options.alarmShot = QString::fromLocal8Bit(v);
        } else if (const char* v = value("--alarm-tick")) {
            options.alarmTick = std::atoi(v);
        } else if (arg == "--pages-made") {
            options.pagesMade = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    argc = kept;
    return options;
}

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

// A widget found by its object name under `parent`; ends the program when it is missing, so a
// renamed widget is seen at once rather than as a wrong picture.
template <typename T>
T* Find(const QObject* parent, const char* name) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found) {
        std::fprintf(stderr, "lodestar-harness: no %s in the window\n", name);
        std::exit(3);
    }
    return found;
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
bool SavePictures(TfMemViewer& window, QWidget& prefs, const QDir& folder) {
    bool saved = SavePicture(window, folder.filePath("main.png"));
    prefs.show();
    auto* tabs = Find<QTabWidget>(&prefs, "PrefPages");
    const char* pages[] = {"files", "display", "datebook", "filters", "about"};
    for (int i = 0; i < tabs->count() && i < 5; ++i) {
        tabs->setCurrentIndex(i);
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
bool SaveMemoPictures(TfMemViewer& window, const QDir& folder) {
    const QWidget* sheet = Find<QWidget>(&window, "tsMemoPad");
    auto* categories = Find<QComboBox>(sheet, "CatCombo");
    auto* list = Find<lodestar::RowList>(sheet, "ListBox1");
    categories->showPopup();
    QWidget* dropDown = categories->view()->window();
    bool saved = SaveWithPopup(window, *dropDown, folder.filePath("memo-categories.png"));
    categories->hidePopup();
    for (int row = 0; row < list->count(); ++row) {
        if (!list->itemText(row).contains("Call back")) continue;
        list->setCurrentRow(row);
        QCoreApplication::processEvents();
        saved = SavePicture(window, folder.filePath("memo.png")) && saved;
        Find<QPushButton>(sheet, "Button1")->click();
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
bool SaveAddressPictures(TfMemViewer& window, const QDir& folder) {
    window.ChangeSettings([](lodestar::Settings& s) {
        s.FindString = "SMITH";
        s.FilterType = 1;
    });
    window.RebuildLists();
    const QWidget* sheet = Find<QWidget>(&window, "tsAddBook");
    auto* categories = Find<QComboBox>(sheet, "ABCatCombo");
    auto* lookUp = Find<QLineEdit>(sheet, "ABLookUp");
    categories->setCurrentIndex(std::min(5, categories->count() - 1));
    emit categories->activated(categories->currentIndex());
    window.ShowPage(lodestar::Page::AddBook);
    lookUp->setFocus();
    TypeInto(lookUp, Qt::Key_G, "g");
    TypeInto(lookUp, Qt::Key_A, "a");
    bool saved = SavePicture(window, folder.filePath("address-list.png"));

    Find<QToolButton>(sheet, "Label2")->click();
    auto* menu = Find<QMenu>(&window, "ABPopup");
    saved = SaveWithPopup(window, *menu, folder.filePath("address-menu.png")) && saved;
    menu->hide();

    TypeInto(lookUp, Qt::Key_Return);
    return SavePicture(window, folder.filePath("address-card.png")) && saved;
}

// The first row of a list whose record `wanted` accepts, made current (a click on it); false
// when there is none.
template <typename Wanted>
bool ChooseRow(lodestar::RowList* list, Wanted wanted) {
    for (int row = 0; row < list->count(); ++row) {
        if (!wanted(list->RowIndex(row))) continue;
        list->setCurrentRow(row);
        emit list->rowClicked(row);
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

// Every page of the stack as the user reaches it: the lists with a row chosen, the detail and
// note pages of a record that has a note, the drawing of a memo that has one.
bool SavePagePictures(TfMemViewer& window, const QDir& folder) {
    using lodestar::Page;
    bool saved = true;
    auto shot = [&](const char* name) {
        QCoreApplication::processEvents();
        saved = SavePicture(window, folder.filePath(QString("page-%1.png").arg(name))) && saved;
    };
    auto click = [&](const char* sheet, const char* name) {
        Find<QPushButton>(Find<QWidget>(&window, sheet), name)->click();
        QCoreApplication::processEvents();
    };
    auto& work = window.Work();
    auto open = [&](Page page) {
        window.OpenPage(page);
        window.ShowPage(page);
    };

    open(Page::MemoPad);
    shot("memo-list");
    auto* memos = Find<lodestar::RowList>(Find<QWidget>(&window, "tsMemoPad"), "ListBox1");
    if (ChooseRow(memos, [](int) { return true; })) {
        shot("memo");
        click("tsMemoPad", "Button1");
    }
    auto* drawingButton = Find<QPushButton>(Find<QWidget>(&window, "tsMemoPad"), "bDrawing");
    for (int row = 0; row < memos->count(); ++row) {
        memos->setCurrentRow(row);
        emit memos->rowClicked(row);
        QCoreApplication::processEvents();
        if (drawingButton->isVisible() && drawingButton->isEnabled()) {
            drawingButton->click();
            shot("drawing");
            click("tsDrawing", "bDrawDone");
            click("tsMemoPad", "Button1");
            break;
        }
        click("tsMemoPad", "Button1");
    }

    open(Page::AddBook);
    shot("address-list");
    if (ChooseRow(Find<lodestar::RowList>(Find<QWidget>(&window, "tsAddBook"), "ABListBox"),
                  [](int) { return true; })) {
        shot("address-card");
        click("tsAddBook", "Button2");
    }

    open(Page::MonthView);
    shot("month");
    window.OpenPage(Page::DayView);
    const auto& book = work.DateBook();
    auto* day = Find<lodestar::RowList>(Find<QWidget>(&window, "tsDayView"), "lbDayView");
    ChooseRow(day, [&](int index) { return index >= 0; });
    shot("day");
    window.OpenPage(Page::DBDetails);
    shot("event-details");
    click("tsDBDetails", "Button10");
    window.OpenPage(Page::DayView);
    if (ChooseRow(day, [&](int index) { return index >= 0 && book.Record(index).HasNote(); })) {
        window.OpenPage(Page::DBNote);
        shot("event-note");
        click("tsDBNote", "Button7");
    }

    open(Page::ToDo);
    const auto& toDo = work.ToDoList();
    auto* items = Find<lodestar::RowList>(Find<QWidget>(&window, "tsToDo"), "TDListBox");
    ChooseRow(items, [](int) { return true; });
    shot("todo");
    click("tsToDo", "bTDShow");
    shot("todo-options");
    // The list again with every column shown (and the completed items), as the options set it.
    for (const char* name :
         {"cbTDShowCompleted", "cbTDShowDueDates", "cbTDShowPriorities", "cbTDShowCategories"})
        Find<QCheckBox>(Find<QWidget>(&window, "tsTDShow"), name)->setChecked(true);
    click("tsTDShow", "TDShowOK");
    open(Page::ToDo);
    ChooseRow(items, [](int) { return true; });
    shot("todo-columns");
    const bool withNote = ChooseRow(items, [&](int index) { return toDo.Record(index).HasNote(); });
    click("tsToDo", "bTDDetails");
    shot("todo-details");
    if (withNote) {
        click("tsTDDetail", "bTDNote");
        shot("todo-note");
    }
    return saved;
}

// The find page from Ctrl+F with a text that finds a record of every kind, the first result
// selected.
bool SaveFindPictures(TfMemViewer& window, const QDir& folder) {
    window.ChangeSettings([](lodestar::Settings& s) { s.FilterType = 0; });
    window.RebuildLists();
    window.OpenPage(lodestar::Page::Find);
    auto* box = Find<QLineEdit>(Find<QWidget>(&window, "tsFind"), "FindBox");
    for (QChar c : QStringLiteral("call"))
        TypeInto(box, Qt::Key_A + (c.unicode() - 'a'), QString(c));
    return SavePicture(window, folder.filePath("find.png"));
}

// Each page with the focus where it comes to rest, reached with the keys where they reach it.
bool SaveFocusPictures(TfMemViewer& window, const QDir& folder) {
    using lodestar::Page;
    bool saved = true;
    auto shot = [&](const char* name) {
        QCoreApplication::processEvents();
        saved = SavePicture(window, folder.filePath(QString("focus-%1.png").arg(name))) && saved;
    };
    auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget();
        if (!at) return;
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QCoreApplication::sendEvent(at, &press);
        QCoreApplication::sendEvent(at, &release);
        QCoreApplication::processEvents();
    };
    window.activateWindow();
    window.ShowPage(Page::MemoPad);
    shot("memo-list");
    key(Qt::Key_Down);
    shot("memo");
    key(Qt::Key_Return);
    window.ShowPage(Page::AddBook);
    shot("address");
    key(Qt::Key_Tab);
    shot("green-button");
    key(Qt::Key_Tab);
    shot("page-button");
    window.ShowPage(Page::MonthView);
    shot("month");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    shot("month-arrow");
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    shot("day");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    shot("day-weekday");
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    shot("title-button");
    auto* day = Find<lodestar::RowList>(&window, "lbDayView");
    for (int row = 0; row < day->count(); ++row)
        if (day->RowIndex(row) >= 0) {
            day->setCurrentRow(row);
            break;
        }
    Find<QPushButton>(&window, "bDBDetails")->click();
    shot("event-details");
    key(Qt::Key_Escape);
    window.ShowPage(Page::ToDo);
    shot("todo");
    Find<QPushButton>(&window, "bTDShow")->click();
    shot("todo-options");
    key(Qt::Key_Tab);
    shot("todo-options-check-box");
    key(Qt::Key_Escape);
    Find<lodestar::RowList>(&window, "TDListBox")->setCurrentRow(0);
    Find<QPushButton>(&window, "bTDDetails")->click();
    shot("todo-details");
    auto* note = Find<QPushButton>(&window, "bTDNote");
    if (note->isEnabled()) {
        note->click();
        shot("todo-note");
    }
    return saved;
}

// The tray menu's "Exit".
QAction* ExitAction(TfMemViewer& window) {
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == "Exit") return action;
    std::fprintf(stderr, "lodestar-harness: no Exit in the window's menus\n");
    std::exit(3);
}

// Chooses "Exit" once the window is in the named state (empty: as it is).
void ExitFrom(TfMemViewer& window, const QByteArray& state) {
    QAction* exit = ExitAction(window);
    auto chooseExit = [exit] { QTimer::singleShot(0, exit, &QAction::trigger); };
    if (state == "hidden") {
        window.close();
    } else if (state == "minimised") {
        window.setWindowState(Qt::WindowMinimized);
    } else if (state == "pagemenu") {
        window.OpenPageMenu();
    } else if (state == "preferences") {
        chooseExit();  // from inside the dialog's own loop
        emit Find<lodestar::PictureButton>(Find<QWidget>(&window, "ButtonPanel"), "Image1")
            ->clicked();
        return;
    }
    chooseExit();
}

// Says how many pages of the stack have their controls.
void PrintPagesMade(const TfMemViewer& window) {
    const auto* stack = Find<QStackedWidget>(&window, "PageControl1");
    int made = 0;
    for (int i = 0; i < stack->count(); ++i)
        if (!stack->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) ++made;
    std::printf("pages-made %d\n", made);
    std::fflush(stdout);
}

void AddHooks(TfMemViewer& window, const std::unique_ptr<lodestar::Preferences>& preferences,
              const Options& options) {
    if (options.pagesMade) {
        QObject::connect(&window, &TfMemViewer::firstPainted, &window,
                         [&window] { PrintPagesMade(window); });
        QObject::connect(&window, &TfMemViewer::pagesBuilt, &window, [&window] {
            PrintPagesMade(window);
            QCoreApplication::exit(0);
        });
    }

    if (!options.firstPaint.isEmpty()) {
        QObject::connect(&window, &TfMemViewer::firstPainted, &window, [&window, options] {
            std::printf("first-paint %.1f\n", MillisecondsSinceProcessStart());
            std::fflush(stdout);
            if (options.firstPaint == "exit") {
                // Not before every file of the start is taken: the run's peak memory counts
                // them all.
                window.TakeStartFiles();
                QTimer::singleShot(0, &window,
                                   [&window, options] { ExitFrom(window, options.exitFrom); });
            }
        });
    }

    if (!options.screenshots.isEmpty()) {
        const QString screenshots = options.screenshots;
        QObject::connect(
            &window, &TfMemViewer::firstPainted, &window, [&window, &preferences, screenshots] {
                // Let the first paint finish, then take the pictures.
                QTimer::singleShot(200, &window, [&window, &preferences, screenshots] {
                    const QDir folder(screenshots);
                    bool saved = preferences && SavePictures(window, preferences->Dialog(), folder);
                    saved = SaveMemoPictures(window, folder) && saved;
                    saved = SaveAddressPictures(window, folder) && saved;
                    saved = SaveFindPictures(window, folder) && saved;
                    QCoreApplication::exit(saved ? 0 : 1);
                });
            });
    }

    if (!options.pages.isEmpty()) {
        const QString pages = options.pages;
        QObject::connect(&window, &TfMemViewer::firstPainted, &window, [&window, pages] {
            QTimer::singleShot(200, &window, [&window, pages] {
                QCoreApplication::exit(SavePagePictures(window, QDir(pages)) ? 0 : 1);
            });
        });
    }

    if (!options.focusShots.isEmpty()) {
        const QString focusShots = options.focusShots;
        QObject::connect(&window, &TfMemViewer::firstPainted, &window, [&window, focusShots] {
            QTimer::singleShot(200, &window, [&window, focusShots] {
                QCoreApplication::exit(SaveFocusPictures(window, QDir(focusShots)) ? 0 : 1);
            });
        });
    }

    if (!options.alarmShot.isEmpty()) {
        const QString alarmShot = options.alarmShot;
        QObject::connect(&window, &TfMemViewer::firstPainted, &window, [&window, alarmShot] {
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
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = TakeOptions(argc, argv);
    lodestar::StartupSteps steps;
    steps.windowMade = [&options](TfMemViewer& window) {
        if (options.alarmTick > 0) Find<QTimer>(&window, "Timer1")->setInterval(options.alarmTick);
    };
    steps.beforeShow = [&options](TfMemViewer& window,
                                  const std::unique_ptr<lodestar::Preferences>& preferences) {
        if (!options.font.isEmpty()) {
            window.SetFontName(options.font);
            window.RebuildLists();
        }
        AddHooks(window, preferences, options);
    };
    return lodestar::RunViewer(argc, argv, steps);
}
