#pragma once
// The main window: one small tool window with a stack of pages without tabs, a row of page
// buttons, the tray icon and its menu, the page menu and the text copy menu. It owns the
// workspace (the four desktop data file components, the drawing database, the settings value
// and the view state) for the whole run; the pages are classes of their own
// (viewer/ui/*Page.h) that it reaches through ViewerPage and that reach the workspace through
// PageHost.

#include <QFont>
#include <QFutureWatcher>
#include <QStringList>
#include <QWidget>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "settings/Settings.h"
#include "viewer/model/MainWindowModel.h"
#include "viewer/model/PageTable.h"
#include "viewer/model/ViewState.h"
#include "viewer/model/Workspace.h"
#include "viewer/ui/LiveFiles.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/Seams.h"
#include "viewer/ui/ViewerPage.h"

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QShortcut;
class QStackedWidget;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;
class QToolButton;

namespace lodestar {

class Alarms;
class FocusFrame;
class MemoPage;
class PictureButton;
class TitleButton;

/// The page the preferences dialog opens on.
enum class PrefsPage { Last, Filters, Display };

/// The files a start-up read on their threads before the window was made
/// (TfMemViewer::BeginStartupRead), and the paths they were read from.
struct StartupRead {
    std::vector<std::string> paths;
    LiveFiles::Stamps stamps;  ///< of the files just before they were read
    std::future<LoadedFiles> files;
    /// What `files` reads: every file, or only those the page the start shows needs. The others
    /// are then read beside them into `rest`, which the window takes once it has read them,
    /// after the first paint.
    DataFileSet shownFiles = DataFileSet::All();
    std::optional<std::future<LoadedFiles>> rest;
    /// The rows of the page the start will show, made on the thread that read its file, and
    /// the view state they were made for; null when none are made. Read once `files` is ready.
    struct Rows {
        Page page = Page::MemoPad;
        ViewState view;
        std::unique_ptr<PreparedRows> rows;
    };
    std::shared_ptr<Rows> rows;
};

/// When the window makes its page classes (the controls of its stack pages).
enum class PageMaking {
    /// All of them with the window, so that every control can be reached by its object name as
    /// soon as the window is made.
    AtOnce,
    /// The program's own start: the page group on show is made by the start-up (FormCreate),
    /// every other one after the first paint, one per event; one that is needed before its turn
    /// (a page brought forward, a reload, a settings change) is made at once.
    AfterFirstPaint,
};

class TfMemViewer : public QWidget, public PageHost {
    Q_OBJECT
  public:
    /// `arguments` are the command-line arguments after the program name; the first one, when
    /// given, is the settings file. With `--folder DIR` the run shows the files found in DIR
    /// and writes nothing to the settings file, unless the preferences store paths. `withTray`
    /// false makes an ordinary window that ends the program when closed (a desktop without a
    /// notification area). `making` says when the page classes are made.
    explicit TfMemViewer(QStringList arguments, bool withTray,
                         PageMaking making = PageMaking::AtOnce, QWidget* parent = nullptr);
    /// The shutdown write (FormDestroy) when start-up went through.
    ~TfMemViewer() override;

    // ---- The end of the program ----
    /// The session is ending (logout, SIGTERM or SIGINT, the display gone): from now on a
    /// failing shutdown write is reported on standard error, where no one is left to close a box.
    void SessionEnding();
    /// The shutdown write, now, once start-up went through: at the program's end and when the
    /// session manager asks for the data to be saved. Once per end: a later call writes again only
    /// when a value of the batch has changed since (a logout that was cancelled). A failure is
    /// shown in the error box, or on standard error while the session ends.
    void WriteAtShutdown();

    /// Start-up after the components exist: the password gate, the settings read, the load and
    /// the page of the last run, or the first-run state. False when the gate refused: the
    /// program must end without showing the window; nothing was read or written.
    bool FormCreate();
    /// Begins reading the files that FormCreate will load for the command line `arguments` (as
    /// the constructor takes them), each on a thread of its own (Workspace::ReadFiles), so that
    /// the reads go on while the window is made. Only when the start will load them at once: no
    /// password is stored (the gate comes before any read), no --folder, the settings file reads
    /// and its four files are there; otherwise nothing.
    static std::optional<StartupRead> BeginStartupRead(const QStringList& arguments);
    /// Hands FormCreate a read begun before the window was made: its load takes the files when
    /// it opens the same paths, and reads them itself otherwise.
    void SetStartupRead(StartupRead read) { startupRead_ = std::move(read); }

    // ---- Settings and view state ----
    /// The settings file, fixed at start.
    const std::string& SettingsPath() const override { return settingsPath_; }
    /// The settings as the window holds them now (read at start, changed by the preferences
    /// and the page menu; the list categories as they were at start until the shutdown write).
    const Settings& CurrentSettings() const { return work_.CurrentSettings(); }
    /// What the window shows: the data, the settings, the view state.
    Workspace& Work() override { return work_; }
    const Workspace& Work() const override { return work_; }
    /// Changes settings through the workspace: the view state, the date book's find text and
    /// the alarm timer follow. The lists are not rebuilt (RebuildLists, LoadAllFiles).
    void ChangeSettings(const std::function<void(Settings&)>& change);
    /// The values the preferences dialog's OK wrote.
    void ApplyPreferences(const Settings& written);
    /// The four paths of a run on a folder (--folder), until the preferences store paths;
    /// nothing for an ordinary run.
    std::optional<std::array<std::string, 4>> FolderRunPaths() const;
    /// The filter mode of the page menu: every list is rebuilt.
    void SetFilterMode(FilterMode mode);
    /// Whether the next showing is the first one of this run (it reads the position again).
    bool FirstShow() const { return firstShow_; }

    // ---- Operations for the other parts of the program ----
    /// Whether the memo pad, address book, date book and to-do list files all exist.
    bool AllFilesExist() const;
    /// "Export...": asks for a folder or file through the file dialog and saves the records of
    /// the page on show there, as the page shows them; a message says how many were written.
    void ExportShownPage();

    /// Reads every file and the drawing database anew and rebuilds every view.
    void LoadAllFiles();
    /// "Reload" of the tray and page menus: the files are read on a thread of their own while
    /// the window goes on answering, and taken when all read (ReloadTaken), the page on show
    /// rebuilt at once and the others one by one right after. Nothing when one of the four is
    /// missing; a read that cannot be done is said in the error box, and everything stays.
    void ReloadInBackground();
    /// Whether files are being read on their own thread: for a reload, or the files the start
    /// takes after its first paint.
    bool ReadingInBackground() const { return reading_ != nullptr; }
    /// Waits for a reload being read to be taken, and makes and builds now the pages whose
    /// making or build is still due (after the first paint, or after a reload was taken).
    void FinishLoading();
    /// Whether every page class has been made (PageMaking).
    bool AllPagesMade() const;
    /// Waits for the files the start reads beside the page on show and takes them, when they
    /// are not taken yet (their pages are built after, one by one, as usual).
    void TakeStartFiles();
    /// Every page after a filter change: the lists rebuilt for their categories and repainted.
    void RebuildLists();

    /// The window's font family, applied at once; a family that is not installed gives the
    /// window the desktop's font while the name stays the chosen one.
    QString FontName() const;
    void SetFontName(const QString& family);
    /// The stay-on-top state ("Stay On Top" and TopMost1.AlwaysOnTop).
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void SetAlwaysOnTop(bool on);
    /// Switches the alarm timer on or off.
    void SetAlarmsEnabled(bool on);
    void SetWeekStartDay(int day);
    void SetTrayClickMode(int mode);

    /// Opens the preferences dialog modally on a page; set by whoever creates the dialog.
    void SetPreferencesOpener(std::function<void(PrefsPage)> open) {
        openPreferences_ = std::move(open);
    }

    // ---- Pages ----
    Page CurrentPage() const override;
    void ShowPage(Page page) override;
    void OpenPage(Page page) override;
    void OpenRecord(Page page, int record) override;
    QWidget* PageWidget(Page page) const;
    bool InFirstRunState() const { return firstRun_; }
    bool HasTray() const { return trayIcon_ != nullptr; }
    /// The alarm timer's handler (tests drive its ticks directly).
    Alarms& AlarmTimer() const { return *alarms_; }
    /// The watcher of the loaded files (tests drive its settling directly).
    LiveFiles& LiveWatch() const { return *live_; }
    /// How many page builds took rows made where their file was read (for the tests).
    int PreparedBuilds() const { return preparedBuilds_; }
    /// The page class of a kind (MemoPage, DayPage...), for the tests; only a page made.
    template <typename T>
    T& PageOf() const {
        for (const PageEntry& e : pages_)
            if (auto* page = dynamic_cast<T*>(e.page.get())) return *page;
        throw std::logic_error("no page of that class");
    }

    TitleButton* AddTitleButton(QWidget* parent, const QString& caption) override;
    /// Gives a read-only text box the copy menu: a right press opens copyMenu_ (OpenCopyMenu).
    void AttachCopyMenu(QTextEdit* box) override;
    /// Remembers the box as the menu's owner and opens copyMenu_ at the pressed point.
    void OpenCopyMenu(QTextEdit* box, const QPoint& pointInBox);

  public slots:
    // Frame.
    void OpenPreferencesDialog();
    /// A title button's click or a page's Escape: the page menu below the title buttons.
    void OpenPageMenu() override;
    void TrayIconClicked();
    void ShowWindow();
    void StayOnTopToggled();
    void TrayReload();
    void TrayExport();
    void ExitProgram();
    void HideInsteadOfMinimising();
    // Page menu.
    void PreparePageMenu();
    void ChooseFilter();
    void ChooseHighlight();
    void ChooseNoFilter();
    void OpenFilterPreferences();
    void OpenDisplayPreferences();
    void PageMenuReload();
    void PageMenuExport();
    // Copy menu.
    void CopySelection();
    void SelectAllText();

    /// A data file changed on disk and has settled: reload, keeping the page, the list
    /// categories, the selected rows and what is open where they still exist.
    void LiveFilesChanged();

  signals:
    /// The window painted for the first time (start-up timing).
    void firstPainted();
    /// The pages left for after the first paint, or after a reload was taken, are all made and
    /// built.
    void pagesBuilt();
    /// A reload read in the background was taken (or refused with its error, or put off for a
    /// file its writer has not finished): the page on show is built on the new data.
    void reloadTaken();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// One page group: the class, the stack pages it fills, the data file it follows.
    struct PageEntry {
        std::function<std::unique_ptr<ViewerPage>()> make;  ///< makes the class on its pages
        std::unique_ptr<ViewerPage> page;                   ///< null until made
        std::vector<Page> stackPages;
        DataFile file = DataFile::None;
        bool buildDue = false;  ///< its data was taken and it has not been rebuilt on it yet
        /// Its rows, made where the data taken was read; null: it builds them itself.
        std::unique_ptr<PreparedRows> prepared;
    };
    /// The rows of each page group (by its place in pages_) that a load makes as it reads.
    using PreparedPages = std::vector<std::unique_ptr<PreparedRows>>;
    /// Lets go of data on a thread of its own, one piece after another: the many small blocks
    /// of what a reload replaced take a while to free, and nothing refers to them any more.
    class Disposal {
      public:
        ~Disposal();
        void Add(std::shared_ptr<void> garbage);

      private:
        std::mutex mutex_;
        std::condition_variable wake_;
        std::deque<std::shared_ptr<void>> queue_;
        bool ending_ = false;
        std::thread thread_;
    };
    /// A list's selected row before a live reload, selected again where it still exists.
    struct KeptRow {
        RowList* list;
        ListRow row;
    };
    /// Why files are read in the background.
    /// Why files are read on a thread of their own: the menus' "Reload", the live reload, or
    /// the start's files that the page on show does not need.
    enum class ReadCause { Menu, Live, Start };
    struct BackgroundRead;
    /// Registers a page class made on its stack pages from `args` (see the constructor); it
    /// follows the data file of its first stack page's row in the page table.
    template <typename T, typename... Args>
    void AddPage(std::vector<Page> stackPages, Args&&... args);
    /// The page class that fills a stack page; null for a placeholder or a page not made yet.
    ViewerPage* PageAt(Page page) const;
    /// Makes the page class of an entry when it is not made yet, and gives it what the window
    /// gave the pages made before it: the start-up read, the list font, the window's showing.
    void MakePage(PageEntry& entry);
    /// Makes the page class of a stack page when it is not made yet (not built).
    void MakePageOf(Page page);
    /// Makes every page class not made yet, at once: before anything that a page made later
    /// would not see as the pages made before it did (a reload, a settings change).
    void MakeEveryPage();
    /// The next page group to make or build after the first paint: a build due, else a page
    /// not made; null when none is left.
    PageEntry* NextDue();
    /// Puts the keyboard focus on the shown page's first control when the page changed or the
    /// focus is nowhere on screen (a control that was hidden under it).
    void GiveFirstFocus(bool pageChanged);
    /// Reads every file now and takes them: the page group of `first` is rebuilt at once and
    /// the others are left for right after the first paint; without `first`, all at once.
    void LoadNow(std::optional<Page> first);
    /// What ReadFiles is to do after each file read: the rows of the page groups that show it,
    /// made into `into` for what the pages show now.
    std::vector<Workspace::AfterRead> RowsToPrepare(PreparedPages& into);
    /// Puts the rows the start-up read made into `into` when they are for `page` and the view
    /// state of now; else lets them go.
    void TakeStartupRows(StartupRead::Rows& made, Page page, PreparedPages& into);
    /// Takes files read, rebuilds pages as LoadNow says (with the rows made as they were read,
    /// where they are still what the pages show), says what is worth saying; the files are
    /// watched as `asRead` found them before they were read.
    void TakeFiles(LoadedFiles& files, const std::vector<std::string>& paths,
                   std::optional<Page> first, PreparedPages* prepared = nullptr,
                   const LiveFiles::Stamps* asRead = nullptr,
                   DataFileSet which = DataFileSet::All());
    /// Takes the start's `rest` (the files of `which`) when it has read, as a background read.
    void TakeWhenRead(std::future<LoadedFiles> rest, DataFileSet which,
                      const std::vector<std::string>& paths, const LiveFiles::Stamps& stamps);
    /// Reports a background read's end to the window's thread (BackgroundReadDone).
    void WatchRead(BackgroundRead& read);
    /// Whether `page` shows one of `files` (the find page shows them all).
    bool ShowsAnyOf(Page page, DataFileSet files) const;
    /// Rebuilds one page group on the data taken (making it first when it is not made yet),
    /// and selects its kept rows again.
    void BuildPage(PageEntry& entry);
    /// The page groups whose build is due, in the order of the files and then of registration.
    std::vector<PageEntry*> BuildsDue();
    /// Makes the page group of a stack page now when it is not made yet, and builds it when
    /// its build is still due.
    void BuildDuePage(Page page);
    /// The next page group to make or build, in an event of its own, after the first paint.
    void ScheduleDueBuilds();
    void BuildNextDuePage();
    /// Reads in the background for a menu's "Reload" or a live reload.
    void StartBackgroundRead(ReadCause cause);
    /// The background read is done: its files taken, or its failure said.
    void BackgroundReadDone();
    /// Shows a stack page without building it (the start-up's steps).
    void ShowStackPage(Page page);
    /// A page button: brings `page` to the front, or, when it is in front, steps its category.
    void PageButtonClick(Page page);

    void CreateFrame();
    void CreateMenus();
    void CreateTray();
    void OpenPageMenuAt(const QPoint& globalPos);
    void EnterFirstRunState();
    void LeaveFirstRunState();
    void SetPageButtonsEnabled(bool on);
    void ApplyStartupSettings();
    /// The files the last load read, watched from now on for rewrites (as `asRead` found them
    /// before they were read, when given).
    void WatchLoadedFiles(const LiveFiles::Stamps* asRead = nullptr);
    void MoveOnScreen(int left, int top);
    /// The paths of the files found in the folder of --folder, for this run; what it lacks is
    /// said on standard error.
    void TakeFolderPaths(Settings& settings);
    /// The settings file is there but cannot be read: said at start, with the reason.
    void ReportUnreadableSettings(const std::string& reason);
    void ShutdownWrite();
    /// The alarm timer runs when the settings say so (restarted when it ran).
    void FollowAlarmsSetting();

    // Controls of the frame; each keeps the form's name as its object name (the table in
    // docs/ARCHITECTURE.md maps one to the other)
    QStackedWidget* pageStack_ = nullptr;

    QFrame* buttonPanel_ = nullptr;
    PictureButton* preferencesButton_ = nullptr;
    QToolButton* dateBookButton_ = nullptr;
    QToolButton* addressBookButton_ = nullptr;
    QToolButton* toDoButton_ = nullptr;
    QToolButton* memoPadButton_ = nullptr;

    // Menu entries.
    QAction* showWindowAction_ = nullptr;
    QAction* stayOnTopAction_ = nullptr;
    QAction* trayReloadAction_ = nullptr;
    QAction* trayExportAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* filterAction_ = nullptr;
    QAction* highlightAction_ = nullptr;
    QAction* noFilterAction_ = nullptr;
    QAction* setFilterAction_ = nullptr;
    QAction* displayAction_ = nullptr;
    QAction* reloadAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* trayFindAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;

    QSystemTrayIcon* trayIcon_ = nullptr;  ///< null without a notification area
    QTimer* alarmTimer_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* pageMenu_ = nullptr;
    QMenu* copyMenu_ = nullptr;

    FocusFrame* focusFrame_ = nullptr;
    std::function<void(PrefsPage)> openPreferences_;
    bool firstShow_ = true;
    QStringList arguments_;
    std::optional<QString> folder_;  // --folder
    bool folderRun_ = false;         // the paths are the folder's, not the settings file's
    std::string settingsPath_;
    Workspace work_;
    std::vector<PageEntry> pages_;
    MemoPage* memoView_ = nullptr;  // the page of the first-run state, once made
    // What a page made later is given as it is made (MakePage): the settings the start-up
    // read gave the pages, the list font of the last font change, whether the window was shown.
    std::optional<Settings> startupSettings_;
    std::optional<QFont> listFont_;
    bool windowShown_ = false;
    QFont madeFont_;                       // the window's font when the window was made
    QShortcut* findKeyStandIn_ = nullptr;  // Ctrl+F until the find page, with its own, is made
    LiveFiles* live_ = nullptr;
    Alarms* alarms_ = nullptr;
    std::string liveError_;      // the last live reload's failure, shown once
    std::vector<KeptRow> kept_;  // the live reload's selected rows, until their page is built
    // A reload read on a thread of its own; it touches nothing of the window. A load begun
    // since (the preferences) makes what it read out of date.
    std::unique_ptr<BackgroundRead> reading_;
    QFutureWatcher<void>* readWatcher_ = nullptr;
    Disposal disposal_;  // lets go of the data a reload replaced
    int preparedBuilds_ = 0;
    int loadGeneration_ = 0;
    std::optional<ReadCause> readAgain_;      // asked again while reading: read once more after
    QTimer* dueBuilds_ = nullptr;             // the next due page build
    std::optional<StartupRead> startupRead_;  // until the first load takes it or drops it
    /// Says `text` about the file at `path` unless it was said last time; no text: the file
    /// read well, so a later notice is news again.
    void TellOnce(const std::string& path, const std::optional<std::string>& text,
                  MessageKind kind);
    std::map<std::string, std::string> told_;  // by path: the notice last shown
    // What a load taken in two parts (the start's) has to say of its first part, said in the
    // files' order once the other part is taken too.
    std::optional<std::pair<LoadReport, DataFileSet>> untold_;
    bool started_ = false;      // FormCreate went through the gate: the shutdown write is due
    bool startupDone_ = false;  // FormCreate has ended: a settings change is the user's
    bool sessionEnding_ = false;
    std::string shutdownWritten_;  // the values of the last shutdown write, but its time
    bool firstRun_ = false;
    bool alwaysOnTop_ = false;
    // The font family chosen (settings, preferences), installed or not.
    QString fontName_;
    bool painted_ = false;
    QTextEdit* popupOwner_ = nullptr;
    std::vector<QTextEdit*> copyMenuBoxes_;
    QActionGroup* filterGroup_ = nullptr;
};

}  // namespace lodestar
