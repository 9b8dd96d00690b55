#pragma once
// The address page: the list of one category with its look-up box (list mode), and one
// address as a card (detail view). It owns the page's controls and handlers; the lists' rules
// and the card's lines come from viewer/model.

#include <QObject>
#include <string>
#include <vector>

#include "viewer/model/AddressList.h"
#include "viewer/model/DrawOps.h"
#include "viewer/ui/RowList.h"
#include "viewer/ui/ViewerPage.h"

class QCheckBox;
class QFont;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace lodestar {

class RowList;
class TPAddressBook;
class TitleButton;

class AddressPage : public QObject, public ViewerPage {
    Q_OBJECT
  public:
    /// Builds the controls on the window's stack page tsAddBook.
    AddressPage(PageHost& host, QWidget* tsAddBook, TPAddressBook& addressBook);

    void ReadSettings(const Settings& settings) override;
    void WriteSettings(Settings& settings) const override;
    /// Refills the category box, rebuilds the list for its entry and hides ABcbPrivate; a card
    /// on show stays, with its text.
    void Reload() override;
    /// The list's rows for the category and the view state of now.
    PrepareRows RowsToPrepare() const override;
    /// Reload with them: the category box refilled and the rows taken.
    bool ReloadPrepared(PreparedRows& rows) override;
    /// Builds the category box and selects the address list category ("All" when it no longer
    /// exists, which then becomes the address list category).
    void FillCategories() override;
    void BuildList() override { BuildAddressList(AddressCategory); }
    /// Repaints the list without rebuilding it.
    void Repaint() override;
    /// The address page button on the shown page: the next category in list mode, Done while a
    /// card is on show.
    void StepCategory() override;
    /// The focus goes into the look-up box, or into the card when one is on show.
    void Shown() override;
    QWidget* FirstFocus(Page shown) const override;
    /// A look-up text left from before is selected, so that typing replaces it.
    void WindowShown() override;
    /// Done is the page's default button while a card is on show.
    bool KeyPressed(Page shown, QKeyEvent* event) override;
    /// Opens a record's card as a click on its row would, the list first showing "All" when
    /// the record has no row in it.
    void OpenRecord(Page page, int record) override;
    void FontChanged(const QFont& listFont) override;
    std::optional<int> ListCategory() const override { return AddressCategory; }

    /// Builds the list for entry `category` of the category box.
    void BuildAddressList(int category);
    /// Whether the list (not a card) is on show.
    bool InListMode() const;

    /// The operations that draw list row `row` (for the delegate and the tests).
    DrawOps ABListBoxDrawItem(int row, const Rect& rect, RowState state);
    /// Whole visible rows of the list.
    int VisibleRows() const;

    /// The address list category: the category-box entry the list was built for.
    int AddressCategory = 0;

    // ---- Controls; their object names are the form's ----
    QFrame* ABTopPanel = nullptr;
    TitleButton* titleButton = nullptr;
    QComboBox* ABCatCombo = nullptr;
    QFrame* ABListPanel = nullptr;
    RowList* ABListBox = nullptr;
    QFrame* ABMemoPanel = nullptr;
    QTextEdit* ABMemo = nullptr;
    QFrame* ABBottomPanel = nullptr;
    QLabel* lookUpCaption = nullptr;
    QLineEdit* ABLookUp = nullptr;
    QPushButton* doneButton = nullptr;
    QCheckBox* ABcbPrivate = nullptr;

  public slots:
    void ABCatComboChange();
    void ABLookUpChange();
    void ABListBoxClick();
    void DoneClicked();
    void ABcbPrivateClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The look-up caption and box after the caption's width in the window's font.
    void PlaceLookUp();
    /// Puts rows into the list; `listRows` is left with the ones they replace.
    void SetRows(ListRows& listRows);
    /// Keys of the look-up box; true when the key is swallowed (Enter).
    bool ABLookUpKeyDown(int key);
    /// Selects a row without opening its card.
    void SelectRow(int row);
    void OpenCard(int row);
    void OpenCardOf(int index);

    PageHost& host_;
    QWidget* page_;
    TPAddressBook& book_;
    TextWidthFunction width_;  // widths in the list's font
    int cardIndex_ = -1;       // the record on the card
    bool selecting_ = false;   // the program moves the selection: nothing opens
};

}  // namespace lodestar
