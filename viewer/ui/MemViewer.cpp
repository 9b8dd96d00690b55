// The window frame: pages, page buttons, tray icon and menus, start-up and shutdown.
#include "viewer/ui/MemViewer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "common/Clock.h"
#include "common/CodePage.h"
#include "common/FormatSettings.h"
#include "common/Text.h"
#include "settings/IniFile.h"
#include "settings/ui/PasswordDlg.h"
#include "viewer/model/MemoList.h"
#include "viewer/ui/HandlerGuard.h"
#include "viewer/ui/OwnerDraw.h"
#include "viewer/ui/QtText.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Widgets.h"

// The glyphs are compiled into the static library; its resources must be registered.
static void InitGlyphs() {
    Q_INIT_RESOURCE(resources);
}

namespace lodestar {

namespace {
constexpr int kClientWidth = 226;
constexpr int kClientHeight = 242;
constexpr int kButtonPanelHeight = 26;

bool FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(Utf8Text(path)).isFile();
}

QToolButton* MakePageButton(QWidget* parent, int left, const char* glyph, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setGeometry(left, 1, 25, 25);
    b->setAutoRaise(true);
    b->setIcon(QIcon(QString(":/glyphs/") + glyph));
    b->setIconSize(QSize(21, 21));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}  // namespace

TfMemViewer::TfMemViewer(QStringList arguments, bool withTray, QWidget* parent)
    : QWidget(parent), arguments_(std::move(arguments)) {
    InitGlyphs();
    setObjectName("fMemViewer");
    setWindowTitle("Lodestar");
    // A tool window with only a close box; its size is fixed.
    Qt::WindowFlags flags = (withTray ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(QIcon(":/glyphs/tray.xpm"));
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);

    CreateFrame();
    CreateMemoPage();
    CreateDrawingPage();
    CreateMenus();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(30000);
    if (withTray) CreateTray();
    ShowPage(Page::MemoPad);
}

TfMemViewer::~TfMemViewer() {
    if (started_) Guarded(this, [&] { ShutdownWrite(); });
    if (TrayIcon1) TrayIcon1->hide();
}

// ---------------------------------------------------------------------------------------------
// Building the frame

void TfMemViewer::CreateFrame() {
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight - kButtonPanelHeight);
    QWidget** pages[kPageCount] = {&tsMemoPad, &tsAddBook,   &tsMonthView, &tsDayView,
                                   &tsToDo,    &tsTDShow,    &tsTDDetail,  &tsTDNote,
                                   &tsDrawing, &tsDBDetails, &tsDBNote};
    for (int i = 0; i < kPageCount; ++i) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(PageObjectName(static_cast<Page>(i)));
        PageControl1->addWidget(page);
        *pages[i] = page;
    }

    ButtonPanel = new QFrame(this);
    ButtonPanel->setObjectName("ButtonPanel");
    ButtonPanel->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth,
                             kButtonPanelHeight);
    Image1 = new PictureButton(ButtonPanel);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 1, 15, 25);
    Image1->setPixmap(QPixmap(":/glyphs/green.xpm"));
    Image1->setCursor(Qt::PointingHandCursor);
    SpeedButton1 = MakePageButton(ButtonPanel, 23, "datebook.xpm", "SpeedButton1");
    SpeedButton2 = MakePageButton(ButtonPanel, 62, "address.xpm", "SpeedButton2");
    SpeedButton3 = MakePageButton(ButtonPanel, 136, "todo.xpm", "SpeedButton3");
    SpeedButton4 = MakePageButton(ButtonPanel, 176, "memo.xpm", "SpeedButton4");
    connect(Image1, &PictureButton::clicked, this, &TfMemViewer::Image1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfMemViewer::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfMemViewer::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfMemViewer::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfMemViewer::SpeedButton4Click);

    // The title buttons of the pages whose views come later; each opens the page menu.
    Label2 = AddTitleButton(tsAddBook, "Address List");
    Label2->setObjectName("Label2");
    bDBLabel = AddTitleButton(tsMonthView, QString());
    bDBLabel->setObjectName("bDBLabel");
    bbDayView = AddTitleButton(tsDayView, QString());
    bbDayView->setObjectName("bbDayView");
    bTBLabel = AddTitleButton(tsToDo, "To Do List");
    bTBLabel->setObjectName("bTBLabel");
}

TitleButton* TfMemViewer::AddTitleButton(QWidget* page, const QString& caption) {
    auto* button = new TitleButton(caption, page);
    button->setGeometry(3, 3, 102, 19);
    connect(button, &TitleButton::clicked, this, &TfMemViewer::Label2Click);
    connect(button, &TitleButton::rightPressed, this,
            [this](const QPoint& at) { Guarded(this, [&] { OpenPageMenuAt(at); }); });
    return button;
}

void TfMemViewer::CreateMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    ShowLodestar1 = PopupMenu1->addAction("Show Lodestar", this, &TfMemViewer::ShowLodestar1Click);
    StayOnTop1 = PopupMenu1->addAction("Stay On Top", this, &TfMemViewer::StayOnTop1Click);
    StayOnTop1->setCheckable(true);
    Reload1 = PopupMenu1->addAction("Reload", this, &TfMemViewer::Reload1Click);
    PopupMenu1->addSeparator();
    Exit1 = PopupMenu1->addAction("Exit", this, &TfMemViewer::Exit1Click);

    ABPopup = new QMenu(this);
    ABPopup->setObjectName("ABPopup");
    filterGroup_ = new QActionGroup(this);
    filterGroup_->setExclusive(true);
    Filter2 = ABPopup->addAction("Filter", this, &TfMemViewer::Filter2Click);
    Highlight1 = ABPopup->addAction("Highlight", this, &TfMemViewer::Highlight1Click);
    NoFilter1 = ABPopup->addAction("No Filter", this, &TfMemViewer::NoFilter1Click);
    for (QAction* a : {Filter2, Highlight1, NoFilter1}) {
        a->setCheckable(true);
        filterGroup_->addAction(a);
    }
    Filter1 = ABPopup->addAction("Set Filter...", this, &TfMemViewer::Filter1Click);
    ABPopup->addSeparator();
    Display1 = ABPopup->addAction("Display...", this, &TfMemViewer::Display1Click);
    ABPopup->addSeparator();
    Reload2 = ABPopup->addAction("Reload", this, &TfMemViewer::Reload2Click);
    connect(ABPopup, &QMenu::aboutToShow, this, &TfMemViewer::ABPopupPopup);

    PopCopy = new QMenu(this);
    PopCopy->setObjectName("PopCopy");
    Copy1 = PopCopy->addAction("&Copy", this, &TfMemViewer::Copy1Click);
    PopCopy->addSeparator();
    SelectAll1 = PopCopy->addAction("Select &All", this, &TfMemViewer::SelectAll1Click);
}

void TfMemViewer::CreateTray() {
    TrayIcon1 = new QSystemTrayIcon(QIcon(":/glyphs/tray.xpm"), this);
    TrayIcon1->setObjectName("TrayIcon1");
    TrayIcon1->setToolTip("Lodestar");
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) TrayIcon1Click();
            });
    TrayIcon1->show();
}

// ---------------------------------------------------------------------------------------------
// Pages

Page TfMemViewer::CurrentPage() const {
    return static_cast<Page>(PageControl1->currentIndex());
}

void TfMemViewer::ShowPage(Page page) {
    PageControl1->setCurrentIndex(static_cast<int>(page));
}

QWidget* TfMemViewer::PageWidget(Page page) const {
    return PageControl1->widget(static_cast<int>(page));
}

// ---------------------------------------------------------------------------------------------
// Start-up

bool TfMemViewer::FormCreate() {
    // 1. The first showing reads the position again; the minimise box is gone (flags above);
    //    minimising is caught in changeEvent.
    FirstShow = true;
    // 2. Values for the to-do views.
    NoDateThreshold = 47849.0;
    const FormatSettings& fs = CurrentFormatSettings();
    ShortDueDateFormat = lodestar::ShortDueDateFormat(fs.ShortDateFormat, fs.DateSeparator);
    // 3. The settings file.
    SettingsPath = SettingsPathFromArguments(arguments_).toStdString();
    // 4. The password gate, before any other setting is read.
    {
        std::string stored = IniFile(SettingsPath).ReadString(kSectionSettings, "Password", "");
        std::string rehashed;
        if (!RunPasswordGate(std::move(stored), this, &rehashed)) return false;
        // A legacy value does not outlive its first right entry. A failed write keeps it.
        if (!rehashed.empty()) {
            try {
                IniFile ini(SettingsPath);
                ini.WriteString(kSectionSettings, "Password", rehashed);
                ini.Save();
            } catch (const std::exception&) {
            }
        }
    }
    started_ = true;
    // 5. and 6. The start-up read, then the to-do display options.
    ApplyStartupSettings(ReadStartupSettings(SettingsPath));
    ToDoOptions = ReadToDoDisplayOptions(SettingsPath);
    // 7. All four files, or the first-run state.
    if (!AllFilesExist()) {
        EnterFirstRunState();
        return true;
    }
    // 8. A failing load is reported and skips the page choice and the timer.
    if (!Guarded(this, [&] { LoadAllFiles(); })) return true;
    // 9. and 10. The address page, then the page of the last run.
    ShowPage(Page::AddBook);
    std::optional<Page> page = PageFromActivePage(activePageAtStart_);
    if (page) ShowPage(*page);
    SetAlarmsEnabled(AlarmsEnabled);
    return true;
}

void TfMemViewer::ApplyStartupSettings(const StartupSettings& s) {
    MemoPadFile = s.MemoPadFile;
    MemoCategory = s.MemoPadCategory;
    AddressBookFile = s.AddressBookFile;
    AddressCategory = s.AddressBookCategory;
    DateBookFile = s.DateBookFile;
    ToDoListFile = s.ToDoListFile;
    ToDoCategory = s.ToDoListCategory;
    activePageAtStart_ = s.ActivePage;
    move(s.Left, s.Top);
    // The filter text is matched against record bytes in the handheld's code page.
    FindString = Utf8ToCp1252(s.FindString);
    FilterType = s.FilterType;
    ShowPrivate = s.ShowPrivate;
    ShowDeleted = s.ShowDeleted;
    WeekStartDay = s.WeekStartDay;
    StayOnTop1->setChecked(s.StayOnTop);
    SetAlwaysOnTop(StayOnTop1->isChecked());
    TrayClickMode = s.TrayClickMode;
    SortOrder = s.SortOrder;
    AlarmsEnabled = s.AlarmsEnabled;
    ShowTimed = s.ShowTimed;
    ShowUntimed = s.ShowUntimed;
    AlphaMemos = s.AlphaMemos;
    SetFontName(Utf8Text(s.FontName));
    StartTime = s.StartTime;
    EndTime = s.EndTime;
    MilitaryTime = s.MilitaryTime;
}

void TfMemViewer::EnterFirstRunState() {
    firstRun_ = true;
    ShowPage(Page::MemoPad);
    building_ = true;
    ListBox1->setItemDelegate(plainDelegate_);
    ListBox1->SetRows(
        {{"First time running Lodestar:", -1}, {"Press the green button to select files.", -1}});
    building_ = false;
    ListBox1->setEnabled(false);
    CatCombo->setEnabled(false);
    SetPageButtonsEnabled(false);
    Label1->setEnabled(false);
}

void TfMemViewer::LeaveFirstRunState() {
    firstRun_ = false;
    ListBox1->setItemDelegate(memoDelegate_);
    ListBox1->setEnabled(true);
    CatCombo->setEnabled(true);
    SetPageButtonsEnabled(true);
    Label1->setEnabled(true);
}

void TfMemViewer::SetPageButtonsEnabled(bool on) {
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        b->setEnabled(on);
}

bool TfMemViewer::AllFilesExist() const {
    return FileExists(MemoPadFile) && FileExists(AddressBookFile) && FileExists(DateBookFile) &&
           FileExists(ToDoListFile);
}

void TfMemViewer::LoadAllFiles() {
    Page shown = CurrentPage();
    // Memo pad.
    PMemoPad1.Clear();
    PMemoPad1.SetInputFile(MemoPadFile);
    PMemoPad1.LoadFromInputFile();
    FillMemoCategories();
    BuildMemoList(CatCombo->currentIndex());
    cbPrivate->hide();
    // Address book (its category box and list come with the address page).
    PAddressBook1.Clear();
    PAddressBook1.SetInputFile(AddressBookFile);
    PAddressBook1.LoadFromInputFile();
    // Date book, with the filter text for its text match.
    PDateBook1.Clear();
    PDateBook1.SetInputFile(DateBookFile);
    PDateBook1.LoadFromInputFile();
    PDateBook1.SetFindString(FindString);
    // To-do list.
    PToDoList1.Clear();
    PToDoList1.SetInputFile(ToDoListFile);
    PToDoList1.LoadFromInputFile();
    // Drawing database beside the memo pad folder.
    MemoPlusDrawingDB1.SetInputFile("");
    std::string drawings = LocateDrawingDatabase(MemoPadFile);
    if (FileExists(drawings)) {
        MemoPlusDrawingDB1.Clear();
        MemoPlusDrawingDB1.SetInputFile(drawings);
        MemoPlusDrawingDB1.LoadFromInputFile();
    }
    LeaveFirstRunState();
    ShowPage(shown);
}

void TfMemViewer::RebuildLists() {
    BuildMemoList(MemoCategory);
    ListBox1->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Window state

QString TfMemViewer::FontName() const {
    return font().family();
}

void TfMemViewer::SetFontName(const QString& family) {
    QFont f = font();
    f.setFamily(family);
    setFont(f);
    // The lists draw without smoothing, as the handheld's desktop lists do.
    QFont listFont = f;
    listFont.setStyleStrategy(QFont::NoAntialias);
    ListBox1->setFont(listFont);
}

void TfMemViewer::SetAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show();
}

void TfMemViewer::SetAlarmsEnabled(bool on) {
    AlarmsEnabled = on;
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

void TfMemViewer::SetFilterMode(int mode) {
    FilterType = mode;
    RebuildLists();
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void TfMemViewer::ShutdownWrite() {
    IniFile ini(SettingsPath);
    ini.WriteInteger(kSectionMemoPad, "Category", MemoCategory);
    ini.WriteInteger(kSectionAddressBook, "Category", AddressCategory);
    ini.WriteInteger(kSectionToDoList, "Category", ToDoCategory);
    ini.WriteInteger(kSectionSettings, "Top", pos().y());
    ini.WriteInteger(kSectionSettings, "Left", pos().x());
    ini.WriteInteger(kSectionSettings, "FilterType", FilterType);
    ini.WriteBool(kSectionSettings, "StayOnTop", StayOnTop1->isChecked());
    ini.WriteString(kSectionSettings, "LastShutdown", FormatDateTime("c", Now()));
    if (std::optional<std::string> name = ActivePageName(CurrentPage()))
        ini.WriteString(kSectionSettings, "ActivePage", *name);
    ini.Save();
}

// ---------------------------------------------------------------------------------------------
// Events

void TfMemViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Guarded(this, [&] {
        if (FirstShow && started_) {
            FirstShow = false;
            IniFile ini(SettingsPath);
            int top = ini.ReadInteger(kSectionSettings, "Top", 0);
            int left = ini.ReadInteger(kSectionSettings, "Left", 0);
            move(left, top);
        }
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
        QTimer::singleShot(0, this, &TfMemViewer::AppMinimize);
}

void TfMemViewer::AppMinimize() {
    Guarded(this, [&] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        hide();
    });
}

void TfMemViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && CurrentPage() == Page::MemoPad && Label1->isEnabled()) {
        Label2Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The default buttons of the memo and drawing pages.
        if (CurrentPage() == Page::MemoPad && !Button1->isHidden()) {
            Button1Click();
            return;
        }
        if (CurrentPage() == Page::Drawing) {
            bDrawDoneClick();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TfMemViewer::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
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
            Guarded(this, [&] { TDNoteMouseDown(box, inBox); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Page buttons

void TfMemViewer::SpeedButton1Click() {
    Guarded(this, [&] {
        SpeedButton1->setDown(false);
        // Alternates between the month and the day view.
        if (CurrentPage() == Page::MonthView)
            ShowPage(Page::DayView);
        else
            ShowPage(Page::MonthView);
    });
}

void TfMemViewer::SpeedButton2Click() {
    Guarded(this, [&] {
        SpeedButton2->setDown(false);
        if (CurrentPage() != Page::AddBook) ShowPage(Page::AddBook);
    });
}

void TfMemViewer::SpeedButton3Click() {
    Guarded(this, [&] {
        SpeedButton3->setDown(false);
        if (CurrentPage() != Page::ToDo) ShowPage(Page::ToDo);
    });
}

void TfMemViewer::SpeedButton4Click() {
    Guarded(this, [&] {
        SpeedButton4->setDown(false);
        if (CurrentPage() != Page::MemoPad) {
            ShowPage(Page::MemoPad);
        } else if (CatCombo->isEnabled()) {
            CatCombo->setCurrentIndex(NextComboIndex(CatCombo->currentIndex(), CatCombo->count()));
            CatComboChange();
        } else {
            Button1Click();
        }
    });
}

void TfMemViewer::Image1Click() {
    Guarded(this, [&] {
        if (OpenPreferences) OpenPreferences(PrefsPage::Last);
    });
}

// ---------------------------------------------------------------------------------------------
// Page menu

void TfMemViewer::Label2Click() {
    // Every title button stands at (3, 3), 19 high: the menu opens just below it.
    Guarded(this, [&] { OpenPageMenuAt(mapToGlobal(QPoint(3, 3 + 19 + 1))); });
}

void TfMemViewer::OpenPageMenuAt(const QPoint& globalPos) {
    ABPopup->popup(globalPos);
}

void TfMemViewer::ABPopupPopup() {
    Guarded(this, [&] {
        QAction* mark = FilterType == 2 ? Filter2 : FilterType == 1 ? Highlight1 : NoFilter1;
        if (FilterType >= 0 && FilterType <= 2) mark->setChecked(true);
        bool any = !Trim(FindString).empty();
        for (QAction* a : {Filter2, Highlight1, NoFilter1}) a->setEnabled(any);
    });
}

void TfMemViewer::Filter2Click() {
    Guarded(this, [&] { SetFilterMode(2); });
}
void TfMemViewer::Highlight1Click() {
    Guarded(this, [&] { SetFilterMode(1); });
}
void TfMemViewer::NoFilter1Click() {
    Guarded(this, [&] { SetFilterMode(0); });
}
void TfMemViewer::Filter1Click() {
    Guarded(this, [&] {
        if (OpenPreferences) OpenPreferences(PrefsPage::Filters);
    });
}
void TfMemViewer::Display1Click() {
    Guarded(this, [&] {
        if (OpenPreferences) OpenPreferences(PrefsPage::Display);
    });
}
void TfMemViewer::Reload2Click() {
    Guarded(this, [&] {
        if (AllFilesExist()) LoadAllFiles();
    });
}

// ---------------------------------------------------------------------------------------------
// Tray

void TfMemViewer::TrayIcon1Click() {
    Guarded(this, [&] {
        switch (TrayClickAction(TrayClickMode, isVisible())) {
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

void TfMemViewer::ShowLodestar1Click() {
    Guarded(this, [&] {
        show();
        raise();
        activateWindow();
    });
}

void TfMemViewer::StayOnTop1Click() {
    // The action toggles its own check mark.
    Guarded(this, [&] { SetAlwaysOnTop(StayOnTop1->isChecked()); });
}

void TfMemViewer::Reload1Click() {
    Guarded(this, [&] {
        if (AllFilesExist()) LoadAllFiles();
    });
}

void TfMemViewer::Exit1Click() {
    Guarded(this, [&] {
        QCoreApplication::processEvents();
        QCoreApplication::quit();
    });
}

}  // namespace lodestar
