#pragma once
// The window's lists: a list view over rows that each carry their text (record bytes) and the
// index of their record, rebuilt as a whole. Only the rows on screen are ever converted or
// drawn, so a list of many thousand rows is built in a few milliseconds.

#include <QAbstractListModel>
#include <QListView>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

struct ListRow {
    std::string text;  // record bytes in the handheld's code page
    int index = -1;    // the record's index in its component; -1 for a plain line
};

/// The rows of a list, their texts side by side in one buffer: a long list costs three
/// allocations rather than a string (and its heap block) per row.
class ListRows {
  public:
    ListRows() = default;
    explicit ListRows(const std::vector<ListRow>& rows);

    /// Room for `rows` more rows of `bytes` more text bytes in all.
    void Reserve(size_t rows, size_t bytes);
    void Add(std::string_view text, int index);
    /// Replaces the rows by rows of records `indexes` whose texts, one after the other, end at
    /// `ends` (as many), and gives the place to write those texts into: `ends.back()` bytes.
    char* LayOut(std::vector<size_t> ends, std::vector<int> indexes);
    /// Where the text of `row` ends.
    size_t End(size_t row) const { return ends_[row]; }
    /// Gives back the room a list much shorter than reserved left over.
    void ShrinkToFit();

    size_t size() const { return indexes_.size(); }
    bool empty() const { return indexes_.empty(); }
    std::string_view Text(size_t row) const {
        const size_t begin = row == 0 ? 0 : ends_[row - 1];
        return std::string_view(bytes_).substr(begin, ends_[row] - begin);
    }
    int Index(size_t row) const { return indexes_[row]; }
    const std::vector<int>& Indexes() const { return indexes_; }
    ListRow Row(size_t row) const { return ListRow{std::string(Text(row)), Index(row)}; }

  private:
    std::string bytes_;
    std::vector<size_t> ends_;  // where each row's text ends in bytes_
    std::vector<int> indexes_;
};

/// Qt::DisplayRole: the text as Qt text; Qt::UserRole: the record index; kRowBytesRole: the
/// text's bytes.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int kRowBytesRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    void SetRows(ListRows rows);
    /// Sets `rows` as SetRows does and leaves the rows they replace in it.
    void SwapRows(ListRows& rows);
    const ListRows& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    ListRows rows_;
};

/// A single-selection list of rows with the row-number interface of a list box.
class RowList : public QListView {
    Q_OBJECT
  public:
    explicit RowList(QWidget* parent);

    /// Replaces every row; no row is selected afterwards.
    void SetRows(ListRows rows);
    void SetRows(const std::vector<ListRow>& rows) { SetRows(ListRows(rows)); }
    /// The same, leaving the rows replaced in `rows`, to be let go wherever the caller likes.
    void SwapRows(ListRows& rows);
    const ListRows& Rows() const { return model_->Rows(); }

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
