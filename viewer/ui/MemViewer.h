#pragma once
// The main window: one small tool window with a stack of pages without tabs, a row of page
// buttons, the tray icon and its menu, the page menu and the text copy menu. It owns the four
// desktop data file components and the drawing database for the whole run.

#include <QCollator>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/AddressBook.h"
#include "datafiles/DateBook.h"
#include "datafiles/MemoPad.h"
#include "datafiles/ToDoList.h"
#include "drawings/MemoPlusDrawingDB.h"
#include "settings/StartupSettings.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/MainWindowModel.h"
#include "viewer/ui/RowList.h"

class QAbstractItemDelegate;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;
class QToolButton;

namespace lodestar {

class OwnerDrawDelegate;
class PictureButton;
class TitleButton;

/// The page the preferences dialog opens on.
enum class PrefsPage { Last, Filters, Display };

class TfMemViewer : public QWidget {
    Q_OBJECT
  public:
    /// `arguments` are the command-line arguments after the program name; the first one, when
    /// given, is the settings file. `withTray` false makes an ordinary window that ends the
    /// program when closed (a desktop without a notification area).
    explicit TfMemViewer(QStringList arguments, bool withTray, QWidget* parent = nullptr);
    /// The shutdown write (FormDestroy) when start-up went through.
    ~TfMemViewer() override;

    /// Start-up after the components exist: the password gate, the settings read, the load and
    /// the page of the last run, or the first-run state. False when the gate refused: the
    /// program must end without showing the window; nothing was read or written.
    bool FormCreate();

    // ---- Main window state (read and written by the views and the preferences dialog) ----
    int MemoCategory = 0;     ///< memo list category (MEMOPAD Category)
    int AddressCategory = 0;  ///< address list category (ADDRESSBOOK Category)
    int ToDoCategory = 0;     ///< to-do list category (TODOLIST Category)
    bool FirstShow = true;
    std::string FindString;  ///< shared filter text, raw bytes as stored
    int FilterType = 0;      ///< 0 no filter, 1 highlight, 2 filter
    bool ShowPrivate = true;
    bool ShowDeleted = false;
    bool AlphaMemos = false;
    std::string MemoPadFile;
    std::string AddressBookFile;
    std::string ToDoListFile;
    std::string DateBookFile;
    int TrayClickMode = 0;  ///< 0 "Always Show", 1 "Toggle Show/Hide"
    int SortOrder = 0;      ///< 0 "Last Name, First Name", 1 "Company, Last Name"
    std::string SettingsPath;
    bool AlarmsEnabled = true;
    bool MilitaryTime = false;
    bool ShowTimed = true;
    bool ShowUntimed = true;
    int StartTime = 9;
    int EndTime = 17;
    int WeekStartDay = 0;  ///< for the month calendar: 0 Sunday, 1 Monday
    /// Set at start for the to-do views.
    double NoDateThreshold = 47849.0;
    std::string ShortDueDateFormat;
    ToDoDisplayOptions ToDoOptions;

    // ---- Components ----
    TPMemoPad PMemoPad1;
    TPAddressBook PAddressBook1;
    TPToDoList PToDoList1;
    TPDateBook PDateBook1;
    TMemoPlusDrawingDB MemoPlusDrawingDB1;
    QSystemTrayIcon* TrayIcon1 = nullptr;  ///< null without a notification area
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* ABPopup = nullptr;
    QMenu* PopCopy = nullptr;

    // ---- Operations for the other parts of the program ----
    /// Whether the memo pad, address book, date book and to-do list files all exist.
    bool AllFilesExist() const;
    /// Reads every file and the drawing database anew and rebuilds every view.
    void LoadAllFiles();
    /// The memo pad page.
    void FillMemoCategories();
    void BuildMemoList(int category);
    /// The lists after a filter change: address, memo and to-do lists for their categories.
    void RebuildLists();

    /// The window's font family, applied at once.
    QString FontName() const;
    void SetFontName(const QString& family);
    /// The stay-on-top state ("Stay On Top" and TopMost1.AlwaysOnTop).
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void SetAlwaysOnTop(bool on);
    /// Switches the alarm timer on or off.
    void SetAlarmsEnabled(bool on);

    /// Opens the preferences dialog modally on a page; set by whoever creates the dialog.
    std::function<void(PrefsPage)> OpenPreferences;

    Page CurrentPage() const;
    void ShowPage(Page page);
    QWidget* PageWidget(Page page) const;
    bool InFirstRunState() const { return firstRun_; }
    bool HasTray() const { return TrayIcon1 != nullptr; }

    // ---- Controls, named as on the form ----
    QStackedWidget* PageControl1 = nullptr;
    QWidget* tsMemoPad = nullptr;
    QWidget* tsAddBook = nullptr;
    QWidget* tsMonthView = nullptr;
    QWidget* tsDayView = nullptr;
    QWidget* tsToDo = nullptr;
    QWidget* tsTDShow = nullptr;
    QWidget* tsTDDetail = nullptr;
    QWidget* tsTDNote = nullptr;
    QWidget* tsDrawing = nullptr;
    QWidget* tsDBDetails = nullptr;
    QWidget* tsDBNote = nullptr;

    QFrame* ButtonPanel = nullptr;
    PictureButton* Image1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;

    TitleButton* Label1 = nullptr;
    TitleButton* Label2 = nullptr;
    TitleButton* bDBLabel = nullptr;
    TitleButton* bbDayView = nullptr;
    TitleButton* bTBLabel = nullptr;

    // Memo pad page.
    QFrame* TopPanel = nullptr;
    QComboBox* CatCombo = nullptr;
    QFrame* ListPanel = nullptr;
    RowList* ListBox1 = nullptr;
    QFrame* MemoPanel = nullptr;
    QTextEdit* Memo1 = nullptr;
    QFrame* BottomPanel = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* cbPrivate = nullptr;
    QPushButton* bDrawing = nullptr;

    // Drawing page.
    QFrame* pDrwBottom = nullptr;
    QPushButton* bDrawDone = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QFrame* pDrawing = nullptr;
    QLabel* imDrawing = nullptr;

    // Menu entries.
    QAction* ShowLodestar1 = nullptr;
    QAction* StayOnTop1 = nullptr;
    QAction* Reload1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Filter2 = nullptr;
    QAction* Highlight1 = nullptr;
    QAction* NoFilter1 = nullptr;
    QAction* Filter1 = nullptr;
    QAction* Display1 = nullptr;
    QAction* Reload2 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* SelectAll1 = nullptr;

    /// Gives a read-only text box the copy menu: a right press opens PopCopy (TDNoteMouseDown).
    void AttachCopyMenu(QTextEdit* box);
    /// Remembers the box as the menu's owner and opens PopCopy at the pressed point.
    void TDNoteMouseDown(QTextEdit* box, const QPoint& pointInBox);

    /// The operations that draw memo list row `row` (for the delegate and the tests).
    DrawOps ListBox1DrawItem(int row, const Rect& rect, RowState state);

  public slots:
    // Frame.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Image1Click();
    void Label2Click();
    void TrayIcon1Click();
    void ShowLodestar1Click();
    void StayOnTop1Click();
    void Reload1Click();
    void Exit1Click();
    void AppMinimize();
    // Page menu.
    void ABPopupPopup();
    void Filter2Click();
    void Highlight1Click();
    void NoFilter1Click();
    void Filter1Click();
    void Display1Click();
    void Reload2Click();
    // Memo pad page.
    void CatComboChange();
    void ListBox1Click();
    void Button1Click();
    void cbPrivateClick();
    void bDrawingClick();
    void bDrawDoneClick();
    void BitBtn1Click();
    void Copy1Click();
    void SelectAll1Click();

  signals:
    /// The window painted for the first time (start-up timing).
    void firstPainted();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateFrame();
    void CreateMemoPage();
    void CreateDrawingPage();
    void CreateMenus();
    void CreateTray();
    TitleButton* AddTitleButton(QWidget* page, const QString& caption);
    void OpenPageMenuAt(const QPoint& globalPos);
    void SetFilterMode(int mode);
    void EnterFirstRunState();
    void LeaveFirstRunState();
    void SetPageButtonsEnabled(bool on);
    void ApplyStartupSettings(const StartupSettings& s);
    void ShutdownWrite();
    /// Opens the memo of a list row (the body of ListBox1Click).
    void OpenMemoRow(int row);

    QStringList arguments_;
    bool started_ = false;  // FormCreate went through the gate: the shutdown write is due
    bool firstRun_ = false;
    bool alwaysOnTop_ = false;
    bool building_ = false;  // a list is being rebuilt: selection changes open nothing
    bool painted_ = false;
    std::string activePageAtStart_;
    QTextEdit* popupOwner_ = nullptr;
    std::vector<QTextEdit*> copyMenuBoxes_;
    QAbstractItemDelegate* plainDelegate_ = nullptr;
    // Sort keys of the memo titles by memo index, made as the alphabetical list needs them.
    std::vector<std::optional<QCollatorSortKey>> titleKeys_;
    QActionGroup* filterGroup_ = nullptr;
    OwnerDrawDelegate* memoDelegate_ = nullptr;
};

}  // namespace lodestar
