#pragma once
// The window's lists: a list view over rows that each carry their text (record bytes) and the
// index of their record, rebuilt as a whole. Only the rows on screen are ever converted or
// drawn, so a list of many thousand rows is built in a few milliseconds.

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace lodestar {

struct ListRow {
    std::string text;  // record bytes in the handheld's code page
    int index = -1;    // the record's index in its component; -1 for a plain line
};

/// Qt::DisplayRole: the text as Qt text; Qt::UserRole: the record index; kRowBytesRole: the
/// text's bytes.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int kRowBytesRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    void SetRows(std::vector<ListRow> rows);
    /// Sets `rows` as SetRows does and leaves the rows they replace in it.
    void SwapRows(std::vector<ListRow>& rows);
    const std::vector<ListRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<ListRow> rows_;
};

/// A single-selection list of rows with the row-number interface of a list box.
class RowList : public QListView {
    Q_OBJECT
  public:
    explicit RowList(QWidget* parent);

    /// Replaces every row; no row is selected afterwards.
    void SetRows(std::vector<ListRow> rows);
    /// The same, leaving the rows replaced in `rows`, to be let go wherever the caller likes.
    void SwapRows(std::vector<ListRow>& rows);
    const std::vector<ListRow>& Rows() const { return model_->Rows(); }

    int count() const { return static_cast<int>(model_->Rows().size()); }
    /// The selected row, -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);
    QString itemText(int row) const;
    /// The record index of a row, -1 outside the list or for a plain line.
    int RowIndex(int row) const;
    /// The row of a record index, -1 when the list has none.
    int RowOfIndex(int index) const;
    /// The row's rectangle in the viewport.
    QRect RowRect(int row) const;

  signals:
    /// The current row changed: by the mouse, a key, a rebuild or setCurrentRow. A list that
    /// gains the focus without a current row keeps none: the first arrow key goes to the first
    /// row.
    void currentRowChanged(int row);
    /// A mouse click on a row.
    void rowClicked(int row);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    RowListModel* model_;
    bool gainingFocus_ = false;
};

}  // namespace lodestar
