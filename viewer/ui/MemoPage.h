#pragma once
// The memo pad page (tsMemoPad): the numbered memo list of one category or all, and the text of
// one memo with its Private box and, for a memo with a drawing, the Drawing button. The rows
// come from viewer/model (MemoListRows, DrawMemoRow); this class owns the controls and the
// handlers.

#include <QCollator>
#include <QObject>
#include <optional>
#include <vector>

#include "viewer/model/DrawOps.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/ViewerPage.h"

class QAbstractItemDelegate;
class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QTextEdit;

namespace lodestar {

class OwnerDrawDelegate;
class TMemoPlusDrawingDB;
class TPMemoPad;

class MemoPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    MemoPage(PageHost& host, QWidget* tsMemoPad, TPMemoPad& memoPad, TMemoPlusDrawingDB& drawings);

    void ReadSettings(const Settings& settings) override;
    void WriteSettings(Settings& settings) const override;
    /// Refills the category box, rebuilds the list for its entry and hides cbPrivate; a memo
    /// that was open stays open.
    void Reload() override;
    /// The list's rows for the category and the view state of now, sort keys and all.
    PrepareRows RowsToPrepare() const override;
    /// The same for a page not made yet: the list of stored category `stored` under view
    /// state `view` (count `generation`), in the order of `locale`.
    static PrepareRows RowsFor(const ViewState& view, int generation, int stored,
                               const QLocale& locale);
    /// Reload with them: the category box refilled, the rows and their sort keys taken.
    bool ReloadPrepared(PreparedRows& rows) override;
    void FillCategories() override { FillMemoCategories(); }
    void BuildList() override { BuildMemoList(MemoCategory); }
    void Repaint() override;
    /// The memo page button on the shown page: the next category, or Done while a memo is open.
    void StepCategory() override;
    bool KeyPressed(Page shown, QKeyEvent* event) override;
    /// Opens a memo as a click on its row would, the list first showing "All" when the memo
    /// has no row in it.
    void OpenRecord(Page page, int record) override;
    /// The list, or the text of the memo on show.
    QWidget* FirstFocus(Page shown) const override;
    void FontChanged(const QFont& listFont) override;
    std::optional<int> ListCategory() const override { return MemoCategory; }

    /// The first-run state: two plain lines in a disabled list, and back.
    void EnterFirstRun();
    void LeaveFirstRun();

    void FillMemoCategories();
    void BuildMemoList(int category);
    /// The operations that draw list row `row` (for the delegate and the tests).
    DrawOps memoListDrawItem(int row, const Rect& rect, RowState state);

    /// The list category: the category-box entry the list was built for.
    int MemoCategory = 0;

    // Controls; their object names are the form's.
    TitleButton* titleButton = nullptr;
    QFrame* TopPanel = nullptr;
    QComboBox* CatCombo = nullptr;
    QFrame* ListPanel = nullptr;
    RowList* memoList = nullptr;
    QFrame* MemoPanel = nullptr;
    QTextEdit* memoText = nullptr;
    QFrame* BottomPanel = nullptr;
    QPushButton* doneButton = nullptr;
    QCheckBox* cbPrivate = nullptr;
    QPushButton* bDrawing = nullptr;

  public slots:
    void CatComboChange();
    void MemoListClicked();
    void DoneClicked();
    void cbPrivateClick();
    void bDrawingClick();

  private:
    /// Opens the memo of a list row (the body of MemoListClicked).
    void OpenMemoRow(int row);
    /// Shows memo `index`, the row `row` of the list (-1: none).
    void OpenMemo(int index, int row);

    PageHost& host_;
    QWidget* page_;
    TPMemoPad& memoPad_;
    TMemoPlusDrawingDB& drawings_;
    bool building_ = false;  // the list is being rebuilt: selection changes open nothing
    QAbstractItemDelegate* plainDelegate_ = nullptr;
    OwnerDrawDelegate* memoDelegate_ = nullptr;
    // The system locale's collation, made when the alphabetical list first needs it, and the
    // sort keys of the memo titles by memo index, made as that list needs them, until a reload.
    std::optional<QCollator> collator_;
    std::vector<std::optional<QCollatorSortKey>> titleKeys_;
};

}  // namespace lodestar
