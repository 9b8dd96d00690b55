#pragma once
// The to-do pages of the main window: the list (tsToDo), its display options (tsTDShow), and
// one item's details (tsTDDetail) and note (tsTDNote). The list is rebuilt, never patched;
// its rows carry their sort key and record index, and their heights are measured when the
// list is built.

#include <QObject>
#include <QPixmap>
#include <array>
#include <vector>

#include "datafiles/ToDoList.h"
#include "viewer/model/DrawOps.h"
#include "viewer/model/ToDoRows.h"
#include "viewer/ui/ViewerPage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

namespace lodestar {

class OwnerDrawDelegate;
class RowList;
class TitleButton;

class ToDoPages : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    /// Builds the controls into the window's four to-do pages.
    ToDoPages(PageHost& host, QWidget* tsToDo, QWidget* tsTDShow, QWidget* tsTDDetail,
              QWidget* tsTDNote, TPToDoList& list);

    // ---- What the window calls ----
    /// The list category and the display options of the start-up read.
    void ReadSettings(const Settings& settings) override;
    void WriteSettings(Settings& settings) const override;
    /// The list's rows and their heights for the category, the display options, the view
    /// state, the day and the font of now.
    PrepareRows RowsToPrepare() const override;
    /// Reload with them: the category box refilled, the rows and heights taken.
    bool ReloadPrepared(PreparedRows& rows) override;
    void FillCategories() override { FillToDoCategories(); }
    /// The list for the category box's entry.
    void BuildList() override;
    void Repaint() override;
    /// The to-do page button while the list is on show: the next category entry, the first
    /// after "All".
    void StepCategory() override;
    void FontChanged(const QFont& listFont) override { SetListFont(listFont); }
    std::optional<int> ListCategory() const override { return ToDoCategory; }
    /// Opens an item's details as a click on its row and the Details button would, the list
    /// first showing "All" when the item has no row in it.
    void OpenRecord(Page page, int record) override;
    /// Enter presses the default button ("OK", "Done"; "Details..." in the list), Escape the
    /// cancel button ("Cancel", "Done").
    bool KeyPressed(Page shown, QKeyEvent* event) override;
    /// The list, the sort box, "OK", the note's text.
    QWidget* FirstFocus(Page shown) const override;

    /// Rebuilds the category box and selects the to-do list category ("All" when it is not an
    /// entry of the box).
    void FillToDoCategories();
    /// Rebuilds the list for a category box entry.
    void BuildToDoList(int category);
    /// Sets the six display option controls from the settings file.
    void LoadToDoDisplayOptions();
    /// Writes the six controls to the settings file.
    void SaveToDoDisplayOptions();
    /// The list's font (the window's font family): row heights follow at the next build.
    void SetListFont(const QFont& font);

    /// The operations that draw a row (for the delegate and the tests).
    DrawOps TDListBoxDrawItem(int row, const Rect& rect, RowState state);
    /// The height of a row as measured when the list was built.
    int RowHeight(int row) const;

    /// The list category: the category box entry the list was built for (TODOLIST Category).
    int ToDoCategory = 0;

    // ---- Controls; their object names are the form's ----
    QFrame* TDTopPanel = nullptr;
    TitleButton* bTBLabel = nullptr;
    QComboBox* TDCatCombo = nullptr;
    QFrame* TDPanel = nullptr;
    RowList* TDListBox = nullptr;
    QFrame* TDBottomPanel = nullptr;
    QPushButton* bTDDetails = nullptr;
    QPushButton* bTDShow = nullptr;

    QLabel* showHeader = nullptr;
    QFrame* showPanel = nullptr;
    QComboBox* cbTDSortCombo = nullptr;
    QCheckBox* cbTDShowCompleted = nullptr;
    QCheckBox* cbTDShowOnlyDue = nullptr;
    QCheckBox* cbTDShowDueDates = nullptr;
    QCheckBox* cbTDShowPriorities = nullptr;
    QCheckBox* cbTDShowCategories = nullptr;
    QPushButton* TDShowOK = nullptr;
    QPushButton* TDShowCancel = nullptr;

    QLabel* detailsHeader = nullptr;
    QFrame* detailsPanel = nullptr;
    QPushButton* bPriority[5] = {};  // bPriority1 to bPriority5
    QButtonGroup* priorityGroup = nullptr;
    QLabel* lTDCat = nullptr;
    QLabel* lTDDue = nullptr;
    QCheckBox* cbTDPrivate = nullptr;
    QPushButton* detailsOkButton = nullptr;
    QPushButton* detailsCancelButton = nullptr;
    QPushButton* bTDNote = nullptr;

    QLabel* TDNoteTop = nullptr;
    QTextEdit* TDNote = nullptr;
    QFrame* TDNoteBottom = nullptr;
    QPushButton* bTDNoteDone = nullptr;

  public slots:
    void TDCatComboChange();
    void TDListBoxClick();
    void bTDShowClick();
    void TDShowOKClick();
    void TDShowCancelClick();
    void bTDDetailsClick();
    void bTDNoteClick();
    void DetailsOkClicked();
    void DetailsCancelClicked();
    void bTDNoteDoneClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// The details page of the list's current item.
    void ShowDetails();
    void CreateListPage(QWidget* page);
    void CreateShowPage(QWidget* page);
    void CreateDetailPage(QWidget* page);
    void CreateNotePage(QWidget* page);
    void ShowOptions(const ToDoDisplayOptions& options);
    /// The display options as the six controls hold them.
    ToDoDisplayOptions DisplayOptions() const;
    /// The mouse released over the list at x (TDListBoxMouseUp).
    void TDListBoxMouseUp(const QPoint& pos);
    /// Makes the selected row's item the current one; false when no row is selected.
    bool SelectedItemIsCurrent();

    PageHost& host_;
    QWidget* listPage_;
    TPToDoList& list_;
    OwnerDrawDelegate* delegate_ = nullptr;
    std::vector<int> heights_;  // by row, measured at the last build
    TextWidthFunction widthOf_;
    int lineHeight_ = 14;
    int fontGeneration_ = 0;  // counts the list fonts, which the row heights follow
    bool building_ = false;
    // The details page's captions, and the values after them as wide as the captions are.
    std::array<QLabel*, 4> detailCaptions_{};
    void PlaceDetailColumns();
    // The due-date cell's width in the list's font, from the last build.
    int dueWidth_ = kDueCellWidth;
};

}  // namespace lodestar
