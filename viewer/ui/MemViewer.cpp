// The window frame: pages, page buttons, tray icon and menus, start-up and shutdown.
#include "viewer/ui/MemViewer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPromise>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <tuple>

#include <sys/stat.h>

#include "common/Clock.h"
#include "common/CodePage.h"
#include "common/Errors.h"
#include "common/FormatSettings.h"
#include "common/HomePath.h"
#include "common/Text.h"
#include "datafiles/HandheldSource.h"
#include "settings/IniFile.h"
#include "settings/Password.h"
#include "settings/Settings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/PasswordDlg.h"
#include "viewer/model/FolderSearch.h"
#include "viewer/model/MemoList.h"
#include "viewer/model/PageExport.h"
#include "viewer/ui/AddressPage.h"
#include "viewer/ui/Alarms.h"
#include "viewer/ui/CommandLine.h"
#include "viewer/ui/DayPage.h"
#include "viewer/ui/DrawingPage.h"
#include "viewer/ui/EventPages.h"
#include "viewer/ui/FindPage.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/MemoPage.h"
#include "viewer/ui/MonthPage.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/ToDoPages.h"
#include "viewer/ui/Widgets.h"

// The glyphs are compiled into the static library; its resources must be registered.
static void InitGlyphs() {
    Q_INIT_RESOURCE(resources);
}

namespace lodestar {

/// Files read on a thread of their own: what it reads, and what it read or why it could not.
/// The thread touches nothing but this.
struct TfMemViewer::BackgroundRead {
    std::vector<std::string> paths;
    LiveFiles::Stamps stamps;  // of the files just before they were read
    ReadCause cause = ReadCause::Menu;
    DataFileSet which = DataFileSet::All();  // the files it reads and the window takes
    int generation = 0;
    std::vector<Workspace::AfterRead> after;  // the pages' rows, made as each file read
    PreparedPages prepared;
    LoadedFiles files;
    std::exception_ptr failure;
    std::vector<bool> whole;  // by path: read without a record cut off (for a live reload)
    QPromise<void> promise;
    std::atomic<bool> done = false;
    std::thread thread;
};

namespace {
constexpr int kClientWidth = 226;
constexpr int kClientHeight = 242;
constexpr int kButtonPanelHeight = 26;

// What the command line says of a file read only in part.
std::string ReadInPartText(const std::string& path) {
    return path + " ends before its last record; the complete records are shown";
}

// Whether the file begins as one of the handheld's databases.
bool BeginsAsDatabase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return LooksLikeHandheldDatabase(head);
}

// Whether a file reads without a record cut off, by the reader of its kind. One that cannot
// be read at all counts as whole, so that the reload reports why; but a database that cannot
// be read may be one cut short while it is copied, which cannot be read in part: it gets the
// writer's one more settle time, as a desktop file cut short does.
template <typename Reader>
bool ReadsWhole(const std::string& path) {
    try {
        Reader probe;
        probe.SetInputFile(path);
        probe.LoadFromInputFile();
        return !probe.Truncated();
    } catch (const WrongFileKind&) {
        return !BeginsAsDatabase(path);
    } catch (const std::exception&) {
        return true;
    }
}

// Which of the five files (in the order of DataFilePaths) read without a record cut off, as
// ReadsWhole tells: from what the load read, or, when it could not read them, by reading each
// again on its own. On the reading thread.
std::vector<bool> FilesReadWhole(const LoadedFiles& files, const std::vector<std::string>& paths,
                                 bool failed) {
    if (failed)
        return {ReadsWhole<TPMemoPad>(paths[0]), ReadsWhole<TPAddressBook>(paths[1]),
                ReadsWhole<TPDateBook>(paths[2]), ReadsWhole<TPToDoList>(paths[3]),
                ReadsWhole<TMemoPlusDrawingDB>(paths[4])};
    return {!files.memoPad.Truncated(), !files.addressBook.Truncated(), !files.dateBook.Truncated(),
            !files.toDoList.Truncated(),
            files.drawingsFailure ? ReadsWhole<TMemoPlusDrawingDB>(paths[4])
                                  : !files.drawings.Truncated()};
}

QToolButton* MakePageButton(QWidget* parent, int left, const char* glyph, const char* name,
                            const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(left, 1, 25, 25);
    b->setAutoRaise(true);
    b->setIcon(ButtonGlyph(QString(":/glyphs/") + glyph, parent));
    b->setIconSize(QSize(21, 21));
    // Reached by Tab, never focused by a click.
    b->setFocusPolicy(Qt::TabFocus);
    NameControl(b, caption);
    return b;
}

// Enter and Return press a focused push or tool button, as Space does; a check box leaves
// them to the page's default button.
bool PressFocusedButton(QWidget* focus, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (!qobject_cast<QPushButton*>(focus) && !qobject_cast<QToolButton*>(focus)) return false;
    auto* button = static_cast<QAbstractButton*>(focus);
    if (!button->isVisible() || !button->isEnabled()) return false;
    button->click();
    return true;
}
}  // namespace

TfMemViewer::TfMemViewer(QStringList arguments, bool withTray, PageMaking making, QWidget* parent)
    : QWidget(parent), arguments_(std::move(arguments)) {
    folder_ = TakeFolderOption(arguments_);
    InitGlyphs();
    setObjectName("fMemViewer");
    setWindowTitle("Lodestar");
    // A tool window with only a close box; its size is fixed.
    Qt::WindowFlags flags = (withTray ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(kClientWidth, kClientHeight);
    // The focus shows from the start and on every control, not only where and once the style
    // draws it (after the first Tab).
    // The frame is the connection's context: focus changes while the window's children go at
    // its end reach no half-destroyed window.
    focusFrame_ = new FocusFrame(this);
    connect(qApp, &QApplication::focusChanged, focusFrame_,
            [frame = focusFrame_](QWidget*, QWidget* now) { frame->Follow(now); });
    // The installed icon when the theme has it, in any size; the tray glyph otherwise.
    setWindowIcon(QIcon::fromTheme("lodestar", QIcon(GlyphResource(":/glyphs/tray.xpm"))));
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    madeFont_ = this->font();

    CreateFrame();

    // ---- The pages ----
    // The stack pages are the rows of the page table (viewer/model/PageTable.h). Each page
    // group is a class of its own in viewer/ui that builds its controls on its stack pages and
    // is reached only through ViewerPage: Reload after the load of the data file its first
    // stack page's row names (in the order of these lines), FilterChanged from the page menu
    // and the preferences, StepCategory from its page button, Open when another page asks for
    // it, KeyPressed while one of its stack pages is on show, ReadSettings after the start-up
    // read and WriteSettings before the shutdown write. It reaches the data through the
    // workspace (PageHost::Work), never through another page. A stack page without a class is
    // an empty placeholder. Every page rebuilds on a filter change in the order of these lines:
    // the address page first, so that its list is rebuilt before the memo list. The classes are
    // made here, or as `making` says (MakePage).
    AddPage<AddressPage>({Page::AddBook}, *this, PageWidget(Page::AddBook), work_.AddressBook());
    AddPage<DrawingPage>({Page::Drawing}, *this, PageWidget(Page::Drawing));
    AddPage<MemoPage>({Page::MemoPad}, *this, PageWidget(Page::MemoPad), work_.MemoPad(),
                      work_.Drawings());
    AddPage<MonthPage>({Page::MonthView}, *this, PageWidget(Page::MonthView), work_.DateBook());
    AddPage<DayPage>({Page::DayView}, *this, PageWidget(Page::DayView), work_.DateBook());
    AddPage<EventPages>({Page::DBDetails, Page::DBNote}, *this, PageWidget(Page::DBDetails),
                        PageWidget(Page::DBNote), work_.DateBook());
    AddPage<ToDoPages>({Page::ToDo, Page::TDShow, Page::TDDetail, Page::TDNote}, *this,
                       PageWidget(Page::ToDo), PageWidget(Page::TDShow), PageWidget(Page::TDDetail),
                       PageWidget(Page::TDNote), work_.ToDoList());
    AddPage<FindPage>({Page::Find}, *this, PageWidget(Page::Find));
    // The date book's pages show today until a page shows another date.
    work_.SetShownDate(std::trunc(Today()));
    if (making == PageMaking::AtOnce) {
        for (PageEntry& e : pages_) MakePage(e);
    } else {
        // The find page's Ctrl+F, until the page is made with its own.
        auto* find = new QShortcut(QKeySequence::Find, this);
        find->setContext(Qt::WindowShortcut);
        connect(find, &QShortcut::activated, this,
                [this] { Guarded(this, [&] { OpenPage(Page::Find); }); });
        findKeyStandIn_ = find;
    }

    CreateMenus();
    alarmTimer_ = new QTimer(this);
    alarmTimer_->setObjectName("Timer1");
    alarmTimer_->setInterval(30000);
    // The timer runs from the start; the start-up read and the preferences switch it.
    alarms_ = new Alarms(*this, work_.DateBook(), this);
    connect(alarmTimer_, &QTimer::timeout, alarms_, &Alarms::Timer1Timer);
    alarmTimer_->start();
    live_ = new LiveFiles(this);
    // Whether a rewritten file is complete is told by the reload that reads it, on its thread.
    live_->CheckWhereRead();
    connect(live_, &LiveFiles::ReloadDue, this, &TfMemViewer::LiveFilesChanged);
    if (withTray) CreateTray();
    ShowStackPage(Page::MemoPad);
}

template <typename T, typename... Args>
void TfMemViewer::AddPage(std::vector<Page> stackPages, Args&&... args) {
    // The arguments are the window, its stack pages and its components, which outlive the page.
    auto make = [args = std::tuple<Args...>(std::forward<Args>(args)...)] {
        return std::apply(
            [](auto&... a) -> std::unique_ptr<ViewerPage> { return std::make_unique<T>(a...); },
            args);
    };
    const DataFile file = RowOf(stackPages.front()).file;
    pages_.push_back(PageEntry{make, nullptr, std::move(stackPages), file, false, nullptr});
}

void TfMemViewer::MakePage(PageEntry& entry) {
    if (entry.page) return;
    // Made in the font the window was made in, as the pages made with the window are, then in
    // the window's font as theirs became when the start-up settings set it: what a page
    // measures once as it is made (a caption's size) comes out the same whenever it is made.
    const bool otherFont = font() != madeFont_;
    if (otherFont)
        for (Page p : entry.stackPages) PageWidget(p)->setFont(madeFont_);
    entry.page = entry.make();
    if (otherFont)
        for (Page p : entry.stackPages) PageWidget(p)->setFont(QFont());
    if (startupSettings_) entry.page->ReadSettings(*startupSettings_);
    if (listFont_) entry.page->FontChanged(*listFont_);
    if (windowShown_) entry.page->WindowShown();
    if (auto* memo = dynamic_cast<MemoPage*>(entry.page.get())) memoView_ = memo;
    if (findKeyStandIn_ && dynamic_cast<FindPage*>(entry.page.get())) {
        // Off at once, so that the key is never the two shortcuts' at a time; gone once the
        // event it may be delivering is over.
        findKeyStandIn_->setEnabled(false);
        findKeyStandIn_->deleteLater();
        findKeyStandIn_ = nullptr;
    }
}

void TfMemViewer::MakePageOf(Page page) {
    for (PageEntry& e : pages_)
        if (std::find(e.stackPages.begin(), e.stackPages.end(), page) != e.stackPages.end())
            MakePage(e);
}

void TfMemViewer::MakeEveryPage() {
    for (PageEntry& e : pages_) MakePage(e);
}

bool TfMemViewer::AllPagesMade() const {
    return std::all_of(pages_.begin(), pages_.end(),
                       [](const PageEntry& e) { return e.page != nullptr; });
}

ViewerPage* TfMemViewer::PageAt(Page page) const {
    for (const PageEntry& e : pages_)
        for (Page p : e.stackPages)
            if (p == page) return e.page.get();
    return nullptr;
}

TfMemViewer::~TfMemViewer() {
    // A read still going writes only into its own files; it is waited for before they go.
    if (reading_) reading_->thread.join();
    WriteAtShutdown();
    if (trayIcon_) trayIcon_->hide();
}

// ---------------------------------------------------------------------------------------------
// Building the frame

void TfMemViewer::CreateFrame() {
    pageStack_ = new QStackedWidget(this);
    pageStack_->setObjectName("PageControl1");
    pageStack_->setGeometry(0, 0, kClientWidth, kClientHeight - kButtonPanelHeight);
    for (const PageRow& row : PageTable()) {
        auto* page = new QWidget(pageStack_);
        page->setObjectName(row.objectName);
        // The stack gives its pages their size only when laid out; the page classes build on it.
        page->resize(pageStack_->size());
        pageStack_->addWidget(page);
    }

    buttonPanel_ = new QFrame(this);
    buttonPanel_->setObjectName("ButtonPanel");
    buttonPanel_->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth,
                              kButtonPanelHeight);
    preferencesButton_ = new PictureButton(buttonPanel_);
    preferencesButton_->setObjectName("Image1");
    preferencesButton_->setGeometry(0, 1, 15, 25);
    preferencesButton_->setPixmap(GlyphResource(":/glyphs/green.xpm"));
    preferencesButton_->setCursor(Qt::PointingHandCursor);
    NameControl(preferencesButton_, "Preferences");
    connect(preferencesButton_, &PictureButton::clicked, this, &TfMemViewer::OpenPreferencesDialog);
    // The page buttons, left to right; the page each brings forward is the page table's. The
    // date book button alternates between the month view and the day view.
    struct ButtonLook {
        PageButton button;
        const char* name;
        const char* glyph;
        int left;
        const char* caption;
    };
    constexpr ButtonLook kButtons[] = {
        {PageButton::DateBook, "SpeedButton1", "datebook.xpm", 23, "Date Book"},
        {PageButton::AddressBook, "SpeedButton2", "address.xpm", 62, "Address Book"},
        {PageButton::ToDoList, "SpeedButton3", "todo.xpm", 136, "To Do List"},
        {PageButton::MemoPad, "SpeedButton4", "memo.xpm", 176, "Memo Pad"}};
    QToolButton** fields[] = {&dateBookButton_, &addressBookButton_, &toDoButton_, &memoPadButton_};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        QToolButton* b = MakePageButton(buttonPanel_, kButtons[i].left, kButtons[i].glyph,
                                        kButtons[i].name, kButtons[i].caption);
        const Page page = PageOfButton(kButtons[i].button);
        connect(b, &QToolButton::clicked, this, [this, b, page] {
            Guarded(this, [&] {
                b->setDown(false);
                PageButtonClick(page);
            });
        });
        *fields[i] = b;
    }
}

TitleButton* TfMemViewer::AddTitleButton(QWidget* page, const QString& caption) {
    auto* button = new TitleButton(caption, page);
    button->setGeometry(3, 3, 102, 19);
    // Up to the category box at 114 that most pages have beside it.
    button->SetRoom(110);
    connect(button, &TitleButton::clicked, this, &TfMemViewer::OpenPageMenu);
    connect(button, &TitleButton::rightPressed, this,
            [this](const QPoint& at) { Guarded(this, [&] { OpenPageMenuAt(at); }); });
    return button;
}

void TfMemViewer::CreateMenus() {
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("PopupMenu1");
    showWindowAction_ = trayMenu_->addAction("Show Lodestar", this, &TfMemViewer::ShowWindow);
    // The find page from the tray: the window comes forward with it.
    trayFindAction_ = trayMenu_->addAction("Find...", this, [this] {
        ShowWindow();
        Guarded(this, [&] { OpenPage(Page::Find); });
    });
    stayOnTopAction_ = trayMenu_->addAction("Stay On Top", this, &TfMemViewer::StayOnTopToggled);
    stayOnTopAction_->setCheckable(true);
    trayReloadAction_ = trayMenu_->addAction("Reload", this, &TfMemViewer::TrayReload);
    trayExportAction_ = trayMenu_->addAction("Export...", this, &TfMemViewer::TrayExport);
    trayMenu_->addSeparator();
    exitAction_ = trayMenu_->addAction("Exit", this, &TfMemViewer::ExitProgram);

    pageMenu_ = new QMenu(this);
    pageMenu_->setObjectName("ABPopup");
    filterGroup_ = new QActionGroup(this);
    filterGroup_->setExclusive(true);
    filterAction_ = pageMenu_->addAction("Filter", this, &TfMemViewer::ChooseFilter);
    highlightAction_ = pageMenu_->addAction("Highlight", this, &TfMemViewer::ChooseHighlight);
    noFilterAction_ = pageMenu_->addAction("No Filter", this, &TfMemViewer::ChooseNoFilter);
    for (QAction* a : {filterAction_, highlightAction_, noFilterAction_}) {
        a->setCheckable(true);
        filterGroup_->addAction(a);
    }
    setFilterAction_ =
        pageMenu_->addAction("Set Filter...", this, &TfMemViewer::OpenFilterPreferences);
    findAction_ = pageMenu_->addAction("Find...", this,
                                       [this] { Guarded(this, [&] { OpenPage(Page::Find); }); });
    pageMenu_->addSeparator();
    displayAction_ = pageMenu_->addAction("Display...", this, &TfMemViewer::OpenDisplayPreferences);
    pageMenu_->addSeparator();
    reloadAction_ = pageMenu_->addAction("Reload", this, &TfMemViewer::PageMenuReload);
    exportAction_ = pageMenu_->addAction("Export...", this, &TfMemViewer::PageMenuExport);
    connect(pageMenu_, &QMenu::aboutToShow, this, &TfMemViewer::PreparePageMenu);

    copyMenu_ = new QMenu(this);
    copyMenu_->setObjectName("PopCopy");
    copyAction_ = copyMenu_->addAction("&Copy", this, &TfMemViewer::CopySelection);
    copyMenu_->addSeparator();
    selectAllAction_ = copyMenu_->addAction("Select &All", this, &TfMemViewer::SelectAllText);
    // The form's names, by which the tests and the docs know the entries.
    const std::pair<QAction*, const char*> formNames[] = {{showWindowAction_, "ShowLodestar1"},
                                                          {stayOnTopAction_, "StayOnTop1"},
                                                          {trayReloadAction_, "Reload1"},
                                                          {trayExportAction_, "Export1"},
                                                          {exitAction_, "Exit1"},
                                                          {filterAction_, "Filter2"},
                                                          {highlightAction_, "Highlight1"},
                                                          {noFilterAction_, "NoFilter1"},
                                                          {setFilterAction_, "Filter1"},
                                                          {displayAction_, "Display1"},
                                                          {reloadAction_, "Reload2"},
                                                          {exportAction_, "Export2"},
                                                          {copyAction_, "Copy1"},
                                                          {selectAllAction_, "SelectAll1"},
                                                          {findAction_, "Find1"},
                                                          {trayFindAction_, "Find2"}};
    for (const auto& [action, name] : formNames) action->setObjectName(name);
}

void TfMemViewer::CreateTray() {
    trayIcon_ = new QSystemTrayIcon(QIcon(GlyphResource(":/glyphs/tray.xpm")), this);
    trayIcon_->setObjectName("TrayIcon1");
    trayIcon_->setToolTip("Lodestar");
    trayIcon_->setContextMenu(trayMenu_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) TrayIconClicked();
            });
    trayIcon_->show();
}

// ---------------------------------------------------------------------------------------------
// Pages

Page TfMemViewer::CurrentPage() const {
    return static_cast<Page>(pageStack_->currentIndex());
}

void TfMemViewer::ShowPage(Page page) {
    // A page left for after the first paint is built before it is seen.
    BuildDuePage(page);
    ShowStackPage(page);
}

void TfMemViewer::ShowStackPage(Page page) {
    const bool changed = pageStack_->currentIndex() != static_cast<int>(page);
    pageStack_->setCurrentIndex(static_cast<int>(page));
    GiveFirstFocus(changed);
}

void TfMemViewer::GiveFirstFocus(bool pageChanged) {
    QWidget* shown = pageStack_->currentWidget();
    QWidget* focus = focusWidget();
    const bool onScreen = focus && focus->isVisible() &&
                          (shown->isAncestorOf(focus) || buttonPanel_->isAncestorOf(focus));
    if (onScreen && !pageChanged) return;
    // A page without a control that can take it (the first-run state) leaves the green button.
    ViewerPage* view = PageAt(CurrentPage());
    QWidget* first = view ? view->FirstFocus(CurrentPage()) : nullptr;
    if (!first || first->isHidden() || !first->isEnabled()) first = preferencesButton_;
    first->setFocus(Qt::OtherFocusReason);
}

void TfMemViewer::OpenPage(Page page) {
    BuildDuePage(page);
    if (ViewerPage* view = PageAt(page)) view->Open(page);
}

void TfMemViewer::OpenRecord(Page page, int record) {
    BuildDuePage(page);
    if (ViewerPage* view = PageAt(page)) view->OpenRecord(page, record);
}

QWidget* TfMemViewer::PageWidget(Page page) const {
    return pageStack_->widget(static_cast<int>(page));
}

// ---------------------------------------------------------------------------------------------
// Start-up

bool TfMemViewer::FormCreate() {
    // 1. The first showing reads the position again; the minimise box is gone (flags above);
    //    minimising is caught in changeEvent.
    firstShow_ = true;
    // 2. and 3. The settings file (the values for the to-do views come with the view state).
    settingsPath_ = SettingsPathFromArguments(arguments_).toStdString();
    // 4. The password gate, before any other setting is read.
    {
        std::string stored = ReadStoredPassword(IniFile(settingsPath_));
        std::string rehashed;
        // The dialog has no parent: a child dialog would make this window's native window
        // before its position is set, and the window manager would place it off its stored
        // position.
        if (!RunPasswordGate(std::move(stored), nullptr, &rehashed)) return false;
        // A legacy value does not outlive its first right entry. A failed write keeps it. A
        // run on a folder leaves the settings file as it is.
        if (!rehashed.empty() && !folder_) {
            try {
                IniFile ini(settingsPath_);
                WriteStoredPassword(ini, rehashed);
                ini.Save();
            } catch (const std::exception&) {
            }
        }
    }
    started_ = true;
    // 5. and 6. The start-up read, then the to-do display options.
    {
        const IniFile ini(settingsPath_);
        Settings read;
        ReadSettings(ini, kStartupRead, read);
        ReadSettings(ini, kToDoOptions, read);
        if (!ini.ReadError().empty()) ReportUnreadableSettings(ini.ReadError());
        if (folder_) TakeFolderPaths(read);
        work_.Start(read, CurrentFormatSettings());
    }
    ApplyStartupSettings();
    // 7. All four files, or the first-run state.
    if (!AllFilesExist()) {
        EnterFirstRunState();
        startupDone_ = true;
        return true;
    }
    // 8. A failing load is reported and skips the page choice and the timer. Only the page
    //    that will be on show is built (and, as `making` said, made) before the first paint;
    //    the others right after it.
    std::optional<Page> page = PageFromActivePage(work_.CurrentSettings().ActivePage);
    if (!Guarded(this, [&] { LoadNow(page.value_or(Page::AddBook)); })) {
        // The page on show is there at the first paint, built or not.
        MakePageOf(CurrentPage());
        startupDone_ = true;
        return true;
    }
    // 9. and 10. The address page, then the page of the last run. The address page is brought
    //    forward for its focus only: when another page follows, it need not be built yet.
    if (page) {
        ShowStackPage(Page::AddBook);
    } else {
        ShowPage(Page::AddBook);
    }
    if (ViewerPage* address = PageAt(Page::AddBook)) address->Shown();
    if (page) {
        ShowPage(*page);
        if (ViewerPage* shown = PageAt(*page)) shown->Shown();
    }
    // With the date book still to be taken, when it is taken.
    if (!reading_ || reading_->cause != ReadCause::Start)
        SetAlarmsEnabled(work_.CurrentSettings().AlarmsEnabled);
    startupDone_ = true;
    return true;
}

std::optional<StartupRead> TfMemViewer::BeginStartupRead(const QStringList& arguments) {
    QStringList rest = arguments;
    if (TakeFolderOption(rest)) return std::nullopt;
    const IniFile ini(SettingsPathFromArguments(rest).toStdString());
    if (!ini.ReadError().empty()) return std::nullopt;
    {
        std::string stored = ReadStoredPassword(ini);
        const bool gate = PasswordIsSet(stored);
        WipeSecret(stored);
        if (gate) return std::nullopt;
    }
    // The paths and the view state as FormCreate's own read of the settings makes them.
    Settings read;
    ReadSettings(ini, kStartupRead, read);
    ReadSettings(ini, kToDoOptions, read);
    Workspace paths;
    paths.Start(read, CurrentFormatSettings());
    if (!paths.AllFilesExist()) return std::nullopt;
    StartupRead early;
    early.paths = paths.DataFilePaths();
    early.stamps = LiveFiles::StampsOf(early.paths);
    // The memo list, when the start shows it, is made right after the memo pad is read, beside
    // the other reads and the window's making; the window takes it when its view state is
    // this one.
    std::vector<Workspace::AfterRead> after;
    if (PageFromActivePage(read.ActivePage) == Page::MemoPad) {
        early.rows = std::make_shared<StartupRead::Rows>();
        early.rows->view = paths.View();
        after.emplace_back(
            DataFile::MemoPad,
            [rows = early.rows,
             prepare = MemoPage::RowsFor(paths.View(), paths.ViewGeneration(), read.MemoPadCategory,
                                         QLocale::system())](const LoadedFiles& files) {
                // Rows that cannot be made here are built by the page itself.
                try {
                    rows->rows = prepare(files);
                } catch (...) {
                    rows->rows.reset();
                }
            });
    }
    // The memo page needs only the memo pad and the drawing database: the first paint waits
    // for those alone, and the other three (the date book is the longest read) are read beside
    // them and taken right after it.
    if (PageFromActivePage(read.ActivePage) == Page::MemoPad)
        early.shownFiles = {DataFile::MemoPad, DataFile::Drawings};
    early.files = std::async(std::launch::async, [paths = early.paths, after = std::move(after),
                                                  shown = early.shownFiles] {
        return Workspace::ReadFiles(paths, after, shown);
    });
    if (early.shownFiles != DataFileSet::All())
        early.rest =
            std::async(std::launch::async,
                       [paths = early.paths, rest = DataFileSet::All().Without(early.shownFiles)] {
                           return Workspace::ReadFiles(paths, {}, rest);
                       });
    return early;
}

void TfMemViewer::TakeFolderPaths(Settings& settings) {
    const FolderContents found = SearchFolder(folder_->toStdString());
    std::string* const paths[] = {&settings.MemoPadFile, &settings.AddressBookFile,
                                  &settings.DateBookFile, &settings.ToDoListFile};
    for (size_t i = 0; i < std::size(paths); ++i) *paths[i] = found.files[i].path;
    folderRun_ = true;
    const std::string missing = NotFoundText(found);
    if (!missing.empty()) {
        std::fprintf(stderr, "lodestar: %s\n", missing.c_str());
        std::fflush(stderr);
    }
}

std::optional<std::array<std::string, 4>> TfMemViewer::FolderRunPaths() const {
    if (!folderRun_) return std::nullopt;
    const Settings& s = work_.CurrentSettings();
    return std::array<std::string, 4>{s.MemoPadFile, s.AddressBookFile, s.DateBookFile,
                                      s.ToDoListFile};
}

void TfMemViewer::ReportUnreadableSettings(const std::string& reason) {
    // A start with the defaults must not look like a first start: the user's settings are
    // still there, and they are left as they are (nothing is saved over them).
    const std::string text = FileOpenError(settingsPath_, reason).what() +
                             std::string(
                                 ". The default settings are used, and nothing is "
                                 "saved to that file.");
    ShowMessage(this, MessageKind::Error, kErrorTitle, QString::fromStdString(text));
}

void TfMemViewer::MoveOnScreen(int left, int top) {
    // The stored place only where it can be seen: after a monitor was unplugged, or on a
    // smaller display, the window comes onto the nearest screen, keeping its size.
    const QSize frame = frameGeometry().size();
    const ScreenPoint at =
        PlaceOnScreens({left, top}, frame.width(), frame.height(), ConnectedScreens());
    move(at.left, at.top);
}

void TfMemViewer::ApplyStartupSettings() {
    const Settings& settings = work_.CurrentSettings();
    MoveOnScreen(settings.Left, settings.Top);
    stayOnTopAction_->setChecked(settings.StayOnTop);
    SetAlwaysOnTop(stayOnTopAction_->isChecked());
    SetFontName(Utf8Text(settings.FontName));
    startupSettings_ = work_.CurrentSettings();
    for (const PageEntry& e : pages_)
        if (e.page) e.page->ReadSettings(*startupSettings_);
}

void TfMemViewer::ChangeSettings(const std::function<void(Settings&)>& change) {
    // A page made after the change would see the new settings from the start, where the pages
    // made before it see them only from their next rebuild.
    if (startupDone_) MakeEveryPage();
    work_.ChangeSettings(change);
    FollowAlarmsSetting();
}

void TfMemViewer::FollowAlarmsSetting() {
    if (work_.CurrentSettings().AlarmsEnabled)
        alarmTimer_->start();
    else
        alarmTimer_->stop();
}

void TfMemViewer::ApplyPreferences(const Settings& written) {
    // The paths are in the settings file now: the run is an ordinary one from here on.
    folderRun_ = false;
    ChangeSettings([&](Settings& s) { CopySettings(written, kDialogWrite, s); });
}

void TfMemViewer::EnterFirstRunState() {
    firstRun_ = true;
    ShowPage(Page::MemoPad);
    memoView_->EnterFirstRun();
    SetPageButtonsEnabled(false);
}

void TfMemViewer::LeaveFirstRunState() {
    firstRun_ = false;
    // A memo page not made yet has never been in the first-run state.
    if (memoView_) memoView_->LeaveFirstRun();
    SetPageButtonsEnabled(true);
}

void TfMemViewer::SetPageButtonsEnabled(bool on) {
    for (QToolButton* b : {dateBookButton_, addressBookButton_, toDoButton_, memoPadButton_})
        b->setEnabled(on);
}

bool TfMemViewer::AllFilesExist() const {
    return work_.AllFilesExist();
}

void TfMemViewer::LoadAllFiles() {
    MakeEveryPage();
    LoadNow(std::nullopt);
}

void TfMemViewer::LoadNow(std::optional<Page> first) {
    // A reload still being read would bring older files than these.
    ++loadGeneration_;
    kept_.clear();
    const std::vector<std::string> paths = work_.DataFilePaths();
    // When every page is built at once (the preferences), each page's rows are made as its
    // file is read, beside the reads of the others. Not for the start: there the rows of the
    // page on show would be held beside what the other reads hold meanwhile, which raised the
    // peak of a start on years of data by about 11 MiB (for about 40 ms less to the paint).
    PreparedPages prepared;
    std::vector<Workspace::AfterRead> after;
    if (!first) after = RowsToPrepare(prepared);
    // The read begun before the window was made stands for this one when it read these paths
    // (the start's load, which makes no rows where it reads); the files are then watched as
    // they were when that read began.
    std::optional<std::future<LoadedFiles>> early, rest;
    DataFileSet taking = DataFileSet::All();
    std::shared_ptr<StartupRead::Rows> earlyRows;
    LiveFiles::Stamps stamps;
    if (startupRead_ && startupRead_->paths == paths && after.empty()) {
        early = std::move(startupRead_->files);
        rest = std::move(startupRead_->rest);
        taking = startupRead_->shownFiles;
        stamps = std::move(startupRead_->stamps);
        earlyRows = std::move(startupRead_->rows);
    } else {
        stamps = LiveFiles::StampsOf(paths);
    }
    startupRead_.reset();
    // A file that cannot be read leaves every component and every list as they were. The files
    // stay watched as they are now, so that the file put right is read.
    LoadedFiles files;
    try {
        files = early ? early->get() : Workspace::ReadFiles(paths, after);
        // The files the page on show does not need are taken after the first paint, unless
        // they are read already or the page on show needs them after all (the settings
        // changed since the early read began).
        const bool later = rest && first &&
                           !ShowsAnyOf(*first, DataFileSet::All().Without(taking)) &&
                           rest->wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        if (rest && !later) {
            LoadedFiles more = rest->get();
            files.addressBook = std::move(more.addressBook);
            files.dateBook = std::move(more.dateBook);
            files.toDoList = std::move(more.toDoList);
            rest.reset();
            taking = DataFileSet::All();
        }
    } catch (const std::exception&) {
        if (earlyRows) disposal_.Add(std::move(earlyRows->rows));
        WatchLoadedFiles();
        throw;
    }
    if (earlyRows && first) TakeStartupRows(*earlyRows, *first, prepared);
    if (rest) TakeWhenRead(std::move(*rest), DataFileSet::All().Without(taking), paths, stamps);
    TakeFiles(files, paths, first, &prepared, &stamps, taking);
}

std::vector<Workspace::AfterRead> TfMemViewer::RowsToPrepare(PreparedPages& into) {
    into.clear();
    into.resize(pages_.size());
    std::vector<Workspace::AfterRead> after;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const PageEntry& e = pages_[i];
        // A page made later builds its rows itself.
        if (!e.page) continue;
        if (e.file == DataFile::None) {
            into[i] = e.page->SharesToPrepare(after);
            continue;
        }
        PrepareRows prepare = e.page->RowsToPrepare();
        if (!prepare) continue;
        after.emplace_back(
            e.file, [slot = &into[i], prepare = std::move(prepare)](const LoadedFiles& files) {
                // Rows that cannot be made here are built by the page itself, which says why.
                try {
                    *slot = prepare(files);
                } catch (...) {
                    slot->reset();
                }
            });
    }
    return after;
}

void TfMemViewer::TakeStartupRows(StartupRead::Rows& made, Page page, PreparedPages& into) {
    auto* list = dynamic_cast<PreparedList*>(made.rows.get());
    if (list && made.page == page && made.view == work_.View()) {
        // Made for this very view state: the page takes them as rows made for its count.
        list->viewGeneration = work_.ViewGeneration();
        into.resize(pages_.size());
        for (size_t i = 0; i < pages_.size(); ++i) {
            const std::vector<Page>& on = pages_[i].stackPages;
            if (std::find(on.begin(), on.end(), page) != on.end()) into[i] = std::move(made.rows);
        }
    }
    if (made.rows) disposal_.Add(std::move(made.rows));
}

void TfMemViewer::TakeFiles(LoadedFiles& files, const std::vector<std::string>& paths,
                            std::optional<Page> first, PreparedPages* prepared,
                            const LiveFiles::Stamps* asRead, DataFileSet which) {
    const Page shown = CurrentPage();
    // A page on every file takes what was made for it as the load is taken, to have it when
    // it hears of the load.
    for (size_t i = 0; prepared && i < pages_.size() && i < prepared->size(); ++i) {
        std::unique_ptr<PreparedRows>& rows = (*prepared)[i];
        if (pages_[i].file != DataFile::None || !rows) continue;
        pages_[i].page->LoadPrepared(*rows);
        disposal_.Add(std::move(rows));
    }
    LoadReport report = work_.Take(files, which);
    // Every page on a data file is rebuilt on the new data: the page group of `first` now, the
    // others (each in an event of its own) once the window has painted. Until then a page is
    // built when it is brought forward.
    for (size_t i = 0; i < pages_.size(); ++i) {
        PageEntry& e = pages_[i];
        if (e.file != DataFile::None && !which.Has(e.file)) continue;
        e.buildDue = e.file != DataFile::None;
        if (e.prepared) disposal_.Add(std::move(e.prepared));
        if (prepared && i < prepared->size()) e.prepared = std::move((*prepared)[i]);
    }
    std::exception_ptr failed;
    for (PageEntry* e : BuildsDue()) {
        const bool now = !first || std::find(e->stackPages.begin(), e->stackPages.end(), *first) !=
                                       e->stackPages.end();
        if (!now) continue;
        // A page whose rebuild fails does not keep the others on the old data.
        try {
            BuildPage(*e);
        } catch (const std::exception&) {
            if (!failed) failed = std::current_exception();
        }
    }
    LeaveFirstRunState();
    ShowStackPage(shown);
    WatchLoadedFiles(asRead);
    ScheduleDueBuilds();
    // A load taken in two parts says what it has to say once both are taken, in the files'
    // order, as a load taken at once.
    if (untold_) {
        const auto& [before, of] = *untold_;
        for (size_t i = 0; i < 4; ++i)
            if (!which.Has(static_cast<DataFile>(i + 1))) report.inPart[i] = before.inPart[i];
        if (!which.Has(DataFile::Drawings)) {
            report.drawingsInPart = before.drawingsInPart;
            report.drawingsFailure = before.drawingsFailure;
        }
        which = which | of;
        untold_.reset();
    }
    if (which != DataFileSet::All()) {
        untold_.emplace(report, which);
        if (failed) std::rethrow_exception(failed);
        return;
    }
    // A file read only in part, and a drawing database that cannot be read, are said once:
    // not again at every reload while the file stays as it is.
    for (size_t i = 0; i < 4; ++i)
        TellOnce(paths[i],
                 report.inPart[i] ? std::optional(ReadInPartText(paths[i])) : std::nullopt,
                 MessageKind::Information);
    if (report.drawingsFailure)
        TellOnce(paths[4], report.drawingsFailure, MessageKind::Error);
    else
        TellOnce(paths[4],
                 report.drawingsInPart ? std::optional(ReadInPartText(paths[4])) : std::nullopt,
                 MessageKind::Information);
    if (failed) std::rethrow_exception(failed);
}

std::vector<TfMemViewer::PageEntry*> TfMemViewer::BuildsDue() {
    std::vector<PageEntry*> due;
    for (DataFile file :
         {DataFile::MemoPad, DataFile::AddressBook, DataFile::DateBook, DataFile::ToDoList})
        for (PageEntry& e : pages_)
            if (e.buildDue && e.file == file) due.push_back(&e);
    return due;
}

void TfMemViewer::BuildPage(PageEntry& entry) {
    MakePage(entry);
    entry.buildDue = false;
    // The rows made where the file was read, when they are still what the page shows; the
    // page leaves the rows they replace in them.
    std::unique_ptr<PreparedRows> prepared = std::move(entry.prepared);
    if (prepared && entry.page->ReloadPrepared(*prepared))
        ++preparedBuilds_;
    else
        entry.page->Reload();
    if (prepared) disposal_.Add(std::move(prepared));
    // The rows the live reload kept, selected again where they still exist. Selecting them
    // back is no click: nothing opens.
    for (auto k = kept_.begin(); k != kept_.end();) {
        bool onPage = false;
        for (Page p : entry.stackPages) onPage = onPage || PageWidget(p)->isAncestorOf(k->list);
        if (!onPage) {
            ++k;
            continue;
        }
        const auto& rows = k->list->Rows();
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows.Index(r) != k->row.index || rows.Text(r) != k->row.text) continue;
            const QSignalBlocker quiet(k->list);
            k->list->setCurrentRow(static_cast<int>(r));
            break;
        }
        k = kept_.erase(k);
    }
}

bool TfMemViewer::ShowsAnyOf(Page page, DataFileSet files) const {
    for (const PageEntry& e : pages_)
        if (std::find(e.stackPages.begin(), e.stackPages.end(), page) != e.stackPages.end() &&
            (e.file == DataFile::None || files.Has(e.file)))
            return true;
    return false;
}

void TfMemViewer::BuildDuePage(Page page) {
    // A page on a file the start has not taken yet waits for it.
    if (reading_ && reading_->cause == ReadCause::Start && ShowsAnyOf(page, reading_->which))
        TakeStartFiles();
    for (PageEntry& e : pages_) {
        if (std::find(e.stackPages.begin(), e.stackPages.end(), page) == e.stackPages.end())
            continue;
        if (e.buildDue)
            BuildPage(e);
        else
            MakePage(e);
    }
}

TfMemViewer::PageEntry* TfMemViewer::NextDue() {
    const std::vector<PageEntry*> due = BuildsDue();
    if (!due.empty()) return due.front();
    for (PageEntry& e : pages_)
        if (!e.page) return &e;
    return nullptr;
}

void TfMemViewer::ScheduleDueBuilds() {
    // Before the first paint the paint schedules them.
    if (!painted_ || !NextDue()) return;
    if (!dueBuilds_) {
        // A timer rather than a posted call: the input, the paints and the other timers that
        // came meanwhile go first, so that no event waits for more than one page's build.
        dueBuilds_ = new QTimer(this);
        dueBuilds_->setSingleShot(true);
        dueBuilds_->setInterval(0);
        connect(dueBuilds_, &QTimer::timeout, this, &TfMemViewer::BuildNextDuePage);
    }
    if (!dueBuilds_->isActive()) dueBuilds_->start();
}

void TfMemViewer::BuildNextDuePage() {
    PageEntry* next = NextDue();
    if (!next) return;
    Guarded(this, [&] {
        if (next->buildDue)
            BuildPage(*next);
        else
            MakePage(*next);
    });
    if (NextDue()) {
        ScheduleDueBuilds();
    } else {
        kept_.clear();
        // Not before the start's other files are taken and built too.
        if (!reading_ || reading_->cause != ReadCause::Start) emit pagesBuilt();
    }
}

void TfMemViewer::TakeStartFiles() {
    if (!reading_ || reading_->cause != ReadCause::Start) return;
    reading_->thread.join();
    BackgroundReadDone();
}

void TfMemViewer::FinishLoading() {
    if (reading_) {
        reading_->thread.join();
        BackgroundReadDone();
    }
    // A read asked for again meanwhile has begun: it is waited for too.
    if (reading_) {
        reading_->thread.join();
        BackgroundReadDone();
    }
    const bool due = NextDue() != nullptr;
    MakeEveryPage();
    for (PageEntry* e : BuildsDue()) BuildPage(*e);
    kept_.clear();
    if (due) emit pagesBuilt();
}

void TfMemViewer::ReloadInBackground() {
    if (AllFilesExist()) StartBackgroundRead(ReadCause::Menu);
}

void TfMemViewer::StartBackgroundRead(ReadCause cause) {
    // Every page is on the data taken, as it would be when made before the reload.
    MakeEveryPage();
    if (reading_) {
        // Read again once this read is taken: the files may have changed since it began.
        if (!readAgain_ || cause == ReadCause::Menu) readAgain_ = cause;
        return;
    }
    auto read = std::make_unique<BackgroundRead>();
    read->paths = work_.DataFilePaths();
    read->cause = cause;
    read->generation = loadGeneration_;
    // Every page's rows are made as its file is read, for what the page shows now; a page
    // whose category or view changes before they are taken builds them itself.
    read->after = RowsToPrepare(read->prepared);
    read->stamps = LiveFiles::StampsOf(read->paths);
    WatchRead(*read);
    BackgroundRead* r = read.get();
    read->thread = std::thread([r] {
        try {
            r->files = Workspace::ReadFiles(r->paths, r->after);
        } catch (...) {
            r->failure = std::current_exception();
        }
        // A live reload shows a file cut short only once its writer had time to finish it.
        if (r->cause == ReadCause::Live)
            r->whole = FilesReadWhole(r->files, r->paths, r->failure != nullptr);
        r->done = true;
        r->promise.finish();
    });
    reading_ = std::move(read);
}

void TfMemViewer::WatchRead(BackgroundRead& read) {
    if (!readWatcher_) {
        readWatcher_ = new QFutureWatcher<void>(this);
        connect(readWatcher_, &QFutureWatcher<void>::finished, this,
                &TfMemViewer::BackgroundReadDone);
    }
    read.promise.start();
    readWatcher_->setFuture(read.promise.future());
}

void TfMemViewer::TakeWhenRead(std::future<LoadedFiles> rest, DataFileSet which,
                               const std::vector<std::string>& paths,
                               const LiveFiles::Stamps& stamps) {
    auto read = std::make_unique<BackgroundRead>();
    read->paths = paths;
    read->stamps = stamps;
    read->cause = ReadCause::Start;
    read->which = which;
    read->generation = loadGeneration_;
    WatchRead(*read);
    BackgroundRead* r = read.get();
    read->thread = std::thread([r, rest = std::move(rest)]() mutable {
        try {
            r->files = rest.get();
        } catch (...) {
            r->failure = std::current_exception();
        }
        r->done = true;
        r->promise.finish();
    });
    reading_ = std::move(read);
}

void TfMemViewer::BackgroundReadDone() {
    // The watcher's word can come after the read was already taken (FinishLoading).
    if (!reading_ || !reading_->done) return;
    if (reading_->thread.joinable()) reading_->thread.join();
    std::unique_ptr<BackgroundRead> read = std::move(reading_);
    const bool live = read->cause == ReadCause::Live;
    const bool start = read->cause == ReadCause::Start;
    auto readWhole = [&read](const std::string& path) {
        for (size_t i = 0; i < read->paths.size() && i < read->whole.size(); ++i)
            if (read->paths[i] == path) return static_cast<bool>(read->whole[i]);
        return true;
    };
    if (read->generation == loadGeneration_ && live &&
        !live_->ReadComplete(read->stamps, readWhole)) {
        // A file its writer has not finished: the watcher asks again after one more settle
        // time, so a live read asked for meanwhile is not needed.
        if (readAgain_ == ReadCause::Live) readAgain_.reset();
    } else if (read->generation == loadGeneration_) {
        if (read->failure && start) {
            // As a start whose load failed: nothing of the files is shown, only the failure
            // is said, and the alarms are not armed.
            untold_.reset();
            LoadedFiles none;
            const DataFileSet shown = DataFileSet::All().Without(read->which);
            work_.Take(none, shown);
            disposal_.Add(std::make_shared<LoadedFiles>(std::move(none)));
            for (PageEntry& e : pages_)
                if (e.file != DataFile::None && shown.Has(e.file)) {
                    e.buildDue = false;
                    if (e.prepared) disposal_.Add(std::move(e.prepared));
                    if (e.page) Guarded(this, [&] { e.page->Reload(); });
                }
        }
        if (read->failure) {
            // What was read stays as it was, and the files stay watched as they are now.
            WatchLoadedFiles();
            std::string message;
            RunGuarded([&] { std::rethrow_exception(read->failure); },
                       [&](const std::string& m) { message = m; });
            // A file that stays unreadable while it is rewritten again and again: one box, not
            // one per rewrite.
            if (!live || liveError_ != message) {
                if (live) liveError_ = message;
                ShowMessage(this, MessageKind::Error, kErrorTitle, QString::fromStdString(message));
            }
        } else {
            if (live) {
                liveError_.clear();
                // The rows selected in the lists, by record and text, to be selected again
                // where they still exist once their page is built.
                kept_.clear();
                for (RowList* list : findChildren<RowList*>()) {
                    const int row = list->currentRow();
                    if (row >= 0 && row < list->count())
                        kept_.push_back({list, list->Rows().Row(static_cast<size_t>(row))});
                }
            } else {
                kept_.clear();
            }
            Guarded(this, [&] {
                TakeFiles(read->files, read->paths, CurrentPage(), &read->prepared, &read->stamps,
                          read->which);
                // The alarms due now come once the date book is there.
                if (start) SetAlarmsEnabled(work_.CurrentSettings().AlarmsEnabled);
            });
        }
    }
    // The data that was shown (now in the read's files) is let go on a thread of its own.
    disposal_.Add(std::move(read));
    if (!start) emit reloadTaken();
    if (readAgain_) {
        const ReadCause again = *readAgain_;
        readAgain_.reset();
        if (!firstRun_ && AllFilesExist()) StartBackgroundRead(again);
    }
}

void TfMemViewer::WatchLoadedFiles(const LiveFiles::Stamps* asRead) {
    std::vector<std::string> paths = work_.DataFilePaths();
    const std::string drawings = paths[4];
    paths.pop_back();
    live_->Watch(paths, {drawings}, asRead);
}

TfMemViewer::Disposal::~Disposal() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void TfMemViewer::Disposal::Add(std::shared_ptr<void> garbage) {
    if (!garbage) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(garbage));
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
                if (queue_.empty()) return;
                std::shared_ptr<void> next = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                next.reset();
                lock.lock();
            }
        });
    }
    wake_.notify_one();
}

void TfMemViewer::TellOnce(const std::string& path, const std::optional<std::string>& text,
                           MessageKind kind) {
    if (!text) {
        told_.erase(path);
        return;
    }
    auto [at, isNew] = told_.try_emplace(path, *text);
    if (!isNew && at->second == *text) return;
    at->second = *text;
    ShowMessage(this, kind, kErrorTitle, QString::fromStdString(*text));
}

void TfMemViewer::LiveFilesChanged() {
    if (firstRun_ || !AllFilesExist()) return;
    StartBackgroundRead(ReadCause::Live);
}

void TfMemViewer::RebuildLists() {
    // A page still to be made or built on new data is made and built whole first.
    MakeEveryPage();
    for (PageEntry* e : BuildsDue()) BuildPage(*e);
    for (const PageEntry& e : pages_) e.page->FilterChanged();
}

// ---------------------------------------------------------------------------------------------
// Window state

QString TfMemViewer::FontName() const {
    return fontName_.isEmpty() ? font().family() : fontName_;
}

namespace {
// Whether a family name draws in a face of its own: installed, or a name the font
// configuration stands another face in for (Arial for a metric-compatible face). A name it
// knows nothing of gets the configuration's last resort, which is what an unknown name gets.
bool FamilyDrawable(const QString& family) {
    if (family.trimmed().isEmpty()) return false;
    if (QFontDatabase::hasFamily(family)) return true;
    static const QString lastResort =
        QFontInfo(QFont(QStringLiteral("No Such Family 7f3a9c"))).family();
    return QFontInfo(QFont(family)).family() != lastResort;
}
}  // namespace

void TfMemViewer::SetFontName(const QString& family) {
    // The name stays what was chosen (the settings keep it); a family that cannot be drawn
    // gives the window the desktop's font family instead of the configuration's last resort.
    fontName_ = family;
    QFont f = font();
    f.setFamily(FamilyDrawable(family) ? family : QApplication::font().family());
    setFont(f);
    work_.ChangeSettings([&](Settings& s) { s.FontName = family.toStdString(); });
    // The lists draw without smoothing, as the handheld's desktop lists do.
    QFont listFont = f;
    listFont.setStyleStrategy(QFont::NoAntialias);
    listFont_ = listFont;
    for (const PageEntry& e : pages_)
        if (e.page) e.page->FontChanged(listFont);
}

void TfMemViewer::SetAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show();
}

void TfMemViewer::SetAlarmsEnabled(bool on) {
    ChangeSettings([on](Settings& s) { s.AlarmsEnabled = on; });
}

void TfMemViewer::SetWeekStartDay(int day) {
    // The month calendar reads it when made.
    if (startupDone_) MakeEveryPage();
    work_.ChangeSettings([day](Settings& s) { s.WeekStartDay = day; });
}

void TfMemViewer::SetTrayClickMode(int mode) {
    work_.ChangeSettings([mode](Settings& s) { s.TrayClickMode = mode; });
}

void TfMemViewer::SetFilterMode(FilterMode mode) {
    work_.SetFilter(mode);
    RebuildLists();
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void TfMemViewer::SessionEnding() {
    sessionEnding_ = true;
}

void TfMemViewer::WriteAtShutdown() {
    // A run on a folder is a look at it: nothing of it is kept in the settings file.
    if (!started_ || folderRun_) return;
    RunGuarded([&] { ShutdownWrite(); },
               [&](const std::string& message) {
                   if (!sessionEnding_) {
                       ShowMessage(this, MessageKind::Error, kErrorTitle,
                                   QString::fromStdString(message));
                       return;
                   }
                   std::fprintf(stderr, "lodestar: %s\n", message.c_str());
                   std::fflush(stderr);
               });
}

void TfMemViewer::ShutdownWrite() {
    // The page on show, when it is one of the five the start can open; else the stored one stays.
    std::optional<std::string> name = ActivePageName(CurrentPage());
    const SettingField keep = name ? SettingField{} : SettingField{&Settings::ActivePage};
    // What this write would store, but the time: the same as the last write's, and the write
    // has been made for this end already. A page not made yet leaves its values as the start-up
    // read them, as a page made but not built yet gives them back.
    const Settings& settings = work_.ShutdownValues([&](Settings& s) {
        for (const PageEntry& e : pages_)
            if (e.page) e.page->WriteSettings(s);
        s.Top = pos().y();
        s.Left = pos().x();
        s.StayOnTop = stayOnTopAction_->isChecked();
        if (name) s.ActivePage = *name;
        s.LastShutdown.clear();
    });
    IniFile values = IniFile::FromText("");
    WriteSettings(values, kShutdownWrite, settings, std::nullopt, keep);
    if (!shutdownWritten_.empty() && values.Text() == shutdownWritten_) return;
    work_.ShutdownValues([](Settings& s) { s.LastShutdown = FormatDateTime("c", Now()); });
    IniFile ini(settingsPath_);
    WriteSettings(ini, kShutdownWrite, settings, std::nullopt, keep);
    ini.Save();
    shutdownWritten_ = values.Text();
}

// ---------------------------------------------------------------------------------------------
// Events

void TfMemViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Guarded(this, [&] {
        if (firstShow_ && started_) {
            firstShow_ = false;
            const Settings position = ReadSettings(settingsPath_, kPositionRead);
            MoveOnScreen(position.Left, position.Top);
        }
        windowShown_ = true;
        for (const PageEntry& e : pages_)
            if (e.page) e.page->WindowShown();
    });
}

void TfMemViewer::closeEvent(QCloseEvent* event) {
    if (HasTray()) {
        // The close box only hides the window; it lives on in the tray.
        event->ignore();
        hide();
        return;
    }
    // Without a tray icon the window could never come back: closing ends the program.
    event->accept();
    QCoreApplication::quit();
}

void TfMemViewer::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && HasTray())
        QTimer::singleShot(0, this, &TfMemViewer::HideInsteadOfMinimising);
}

void TfMemViewer::HideInsteadOfMinimising() {
    Guarded(this, [&] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
    });
}

void TfMemViewer::keyPressEvent(QKeyEvent* event) {
    if (PressFocusedButton(focusWidget(), event)) return;
    // Each page knows its cancel and default buttons.
    if (ViewerPage* page = PageAt(CurrentPage()); page && page->KeyPressed(CurrentPage(), event))
        return;
    QWidget::keyPressEvent(event);
}

void TfMemViewer::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        // Now that the window manager has framed the window, its real size is known: a place
        // kept on screen by the window's own size alone may still leave the frame's edge off it.
        QTimer::singleShot(0, this, [this] { MoveOnScreen(pos().x(), pos().y()); });
        emit firstPainted();
        // The pages not on show are built now, one by one.
        ScheduleDueBuilds();
    }
}

void TfMemViewer::AttachCopyMenu(QTextEdit* box) {
    // The toolkit's own menu never opens; the press on the text area opens ours.
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    box->viewport()->installEventFilter(this);
    copyMenuBoxes_.push_back(box);
}

bool TfMemViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (QTextEdit* box : copyMenuBoxes_) {
            if (watched != box->viewport() || mouse->button() != Qt::RightButton) continue;
            QPoint inBox = box->viewport()->mapTo(box, mouse->position().toPoint());
            Guarded(this, [&] { OpenCopyMenu(box, inBox); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Page buttons

void TfMemViewer::PageButtonClick(Page page) {
    if (CurrentPage() != page) {
        ShowPage(page);
        if (ViewerPage* view = PageAt(page)) view->Shown();
    } else if (ViewerPage* view = PageAt(page)) {
        view->StepCategory();
    }
}

void TfMemViewer::OpenPreferencesDialog() {
    Guarded(this, [&] {
        if (openPreferences_) openPreferences_(PrefsPage::Last);
    });
}

// ---------------------------------------------------------------------------------------------
// Page menu

void TfMemViewer::OpenPageMenu() {
    // Every title button stands at (3, 3), 19 high: the menu opens just below it.
    Guarded(this, [&] { OpenPageMenuAt(mapToGlobal(QPoint(3, 3 + 19 + 1))); });
}

void TfMemViewer::OpenPageMenuAt(const QPoint& globalPos) {
    pageMenu_->popup(globalPos);
}

void TfMemViewer::PreparePageMenu() {
    Guarded(this, [&] {
        const FilterMode mode = work_.View().FilterType;
        QAction* mark = mode == FilterMode::Filter      ? filterAction_
                        : mode == FilterMode::Highlight ? highlightAction_
                                                        : noFilterAction_;
        // A stored value that is none of the modes ticks no entry.
        if (mark != noFilterAction_ || mode == FilterMode::None) mark->setChecked(true);
        bool any = !Trim(work_.View().FindString).empty();
        for (QAction* a : {filterAction_, highlightAction_, noFilterAction_}) a->setEnabled(any);
    });
}

void TfMemViewer::ChooseFilter() {
    Guarded(this, [&] { SetFilterMode(FilterMode::Filter); });
}
void TfMemViewer::ChooseHighlight() {
    Guarded(this, [&] { SetFilterMode(FilterMode::Highlight); });
}
void TfMemViewer::ChooseNoFilter() {
    Guarded(this, [&] { SetFilterMode(FilterMode::None); });
}
void TfMemViewer::OpenFilterPreferences() {
    Guarded(this, [&] {
        if (openPreferences_) openPreferences_(PrefsPage::Filters);
    });
}
void TfMemViewer::OpenDisplayPreferences() {
    Guarded(this, [&] {
        if (openPreferences_) openPreferences_(PrefsPage::Display);
    });
}
void TfMemViewer::PageMenuReload() {
    Guarded(this, [&] { ReloadInBackground(); });
}

void TfMemViewer::PageMenuExport() {
    Guarded(this, [&] { ExportShownPage(); });
}

void TfMemViewer::ExportShownPage() {
    // Before the first load there is nothing to export.
    if (firstRun_) return;
    const ExportKind kind = ExportKindOf(CurrentPage());
    const ExportTarget target = ExportTargetOf(kind);
    // The list page's own category entry, else the stored one.
    std::optional<int> category;
    size_t categories = 0;
    auto listOf = [&](Page list, int stored, size_t count) {
        BuildDuePage(list);
        if (ViewerPage* page = PageAt(list)) category = page->ListCategory();
        if (!category) category = stored;
        categories = count;
    };
    if (kind == ExportKind::Memos)
        listOf(Page::MemoPad, work_.CurrentSettings().MemoPadCategory,
               work_.MemoPad().Categories().size());
    else if (kind == ExportKind::Contacts)
        listOf(Page::AddBook, work_.CurrentSettings().AddressBookCategory,
               work_.AddressBook().Categories().size());
    else if (kind == ExportKind::ToDoCalendar)
        listOf(Page::ToDo, work_.CurrentSettings().ToDoListCategory,
               work_.ToDoList().Categories().size());
    FileOpenRequest request;
    request.mode = target.folder ? FileDialogMode::Folder : FileDialogMode::Save;
    request.caption = QStringLiteral("Export");
    request.filter = QtFileFilter(target.filter);
    request.defaultSuffix = QString::fromLatin1(target.suffix);
    request.startPath = QDir::homePath() + QLatin1Char('/') + QString::fromLatin1(target.fileName);
    const QString chosen = RunFileOpenDialog(this, request);
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    const int written =
        WritePageExport(kind, PageSelection(kind, work_.View(), category, categories),
                        {work_.MemoPad(), work_.AddressBook(), work_.ToDoList(), work_.DateBook(),
                         &work_.Drawings()},
                        work_.View(), path);
    ShowMessage(this, MessageKind::Information, QStringLiteral("Lodestar"),
                QString::fromStdString(ExportMessage(kind, written, path)));
}

// ---------------------------------------------------------------------------------------------
// Tray

void TfMemViewer::TrayIconClicked() {
    Guarded(this, [&] {
        switch (TrayClickAction(work_.CurrentSettings().TrayClickMode, isVisible())) {
            case TrayAction::Show:
                show();
                break;
            case TrayAction::Hide:
                hide();
                break;
            case TrayAction::Nothing:
                break;
        }
        if (isVisible()) {
            raise();
            activateWindow();
        }
    });
}

void TfMemViewer::ShowWindow() {
    Guarded(this, [&] {
        show();
        raise();
        activateWindow();
    });
}

void TfMemViewer::StayOnTopToggled() {
    // The action toggles its own check mark.
    Guarded(this, [&] { SetAlwaysOnTop(stayOnTopAction_->isChecked()); });
}

void TfMemViewer::TrayReload() {
    Guarded(this, [&] { ReloadInBackground(); });
}

void TfMemViewer::TrayExport() {
    Guarded(this, [&] { ExportShownPage(); });
}

void TfMemViewer::ExitProgram() {
    Guarded(this, [&] {
        QCoreApplication::processEvents();
        // Not quit(): that first asks every window to close, and the close box's refusal (the
        // window only hides) would cancel it. exit() ends every running loop, a dialog's or a
        // menu's too; the shutdown write follows when main() destroys the window.
        QCoreApplication::exit(0);
    });
}

// ---------------------------------------------------------------------------------------------
// The text copy menu

void TfMemViewer::OpenCopyMenu(QTextEdit* box, const QPoint& pointInBox) {
    popupOwner_ = box;
    // The window's client origin, plus the box's place in its parent, plus the click point.
    QPoint client = box->parentWidget()->mapTo(this, box->pos()) + pointInBox;
    copyMenu_->popup(mapToGlobal(client));
}

void TfMemViewer::CopySelection() {
    Guarded(this, [&] {
        if (!popupOwner_) return;
        QString selected = popupOwner_->textCursor().selection().toPlainText();
        QApplication::clipboard()->setText(selected);
    });
}

void TfMemViewer::SelectAllText() {
    Guarded(this, [&] {
        if (popupOwner_) popupOwner_->selectAll();
    });
}

}  // namespace lodestar
