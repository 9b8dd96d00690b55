/*
 * Keeps the texts of all rows in one joined byte buffer, with an end offset and an index number
 * for each row, and shows them in a list view. Bytes become Qt text when the model is asked for a
 * row, not when the rows are stored. New rows enter by a swap inside a model reset.
 */
#include "viewer/ui/RowList.h"

#include "viewer/ui/QtText.h"

namespace lodestar {

ListRows::ListRows(const std::vector<ListRow>& rows) {
    size_t bytes = 0;
    for (const ListRow& row : rows) bytes += row.text.size();
    Reserve(rows.size(), bytes);
    for (const ListRow& row : rows) Add(row.text, row.index);
}

void ListRows::Reserve(size_t rows, size_t bytes) {
    bytes_.reserve(bytes_.size() + bytes);
    ends_.reserve(ends_.size() + rows);
    indexes_.reserve(indexes_.size() + rows);
}

void ListRows::Add(std::string_view text, int index) {
    bytes_ += text;
    // The end offset is taken after the append: "ab" and then "cde" give ends 2 and 5, so the
    // second text is bytes 2 to 4.
    ends_.push_back(bytes_.size());
    indexes_.push_back(index);
}

// Replaces all rows by zero bytes for the caller to fill through the returned pointer, which holds
// until the buffer next changes. The ends must ascend, the last being the total size, with one
// index for each.
char* ListRows::LayOut(std::vector<size_t> ends, std::vector<int> indexes) {
    bytes_.assign(ends.empty() ? 0 : ends.back(), '\0');
    ends_ = std::move(ends);
    indexes_ = std::move(indexes);
    return bytes_.data();
}

void ListRows::ShrinkToFit() {
    // Reallocates only when less than half is used: of a capacity of 1000, 499 bytes shrink and
    // 500 stay.
    if (bytes_.size() < bytes_.capacity() / 2) bytes_.shrink_to_fit();
    if (ends_.size() < ends_.capacity() / 2) ends_.shrink_to_fit();
    if (indexes_.size() < indexes_.capacity() / 2) indexes_.shrink_to_fit();
}

void RowListModel::SetRows(ListRows rows) {
    SwapRows(rows);
}

void RowListModel::SwapRows(ListRows& rows) {
    beginResetModel();
    // The caller is left with the former rows, whose storage it can fill again.
    std::swap(rows_, rows);
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const size_t row = static_cast<size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return RecordText(rows_.Text(row));
        case Qt::UserRole:
            return rows_.Index(row);
        case kRowBytesRole: {
            const std::string_view text = rows_.Text(row);
            // A copy of the unconverted bytes, which stays valid after the rows are swapped out.
            return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
        default:
            return {};
    }
}

RowList::RowList(QWidget* parent) : QListView(parent), model_(new RowListModel(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Reports -1 when no row is current any more.
                if (!gainingFocus_) emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row()); });
}

void RowList::focusInEvent(QFocusEvent* event) {
    // Noted before the base class runs, which may set a current row itself. The flag keeps both
    // that change and its undoing below from being reported.
    const bool hadCurrent = currentIndex().isValid();
    gainingFocus_ = true;
    QListView::focusInEvent(event);
    // The view would make the first row current, a row nobody chose: Down would then skip it.
    if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
    gainingFocus_ = false;
}

void RowList::SetRows(ListRows rows) {
    model_->SwapRows(rows);
}

void RowList::SwapRows(ListRows& rows) {
    model_->SwapRows(rows);
}

int RowList::currentRow() const {
    QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void RowList::setCurrentRow(int row) {
    setCurrentIndex(model_->index(row, 0));
}

QString RowList::itemText(int row) const {
    return model_->data(model_->index(row, 0), Qt::DisplayRole).toString();
}

int RowList::RowIndex(int row) const {
    if (row < 0 || row >= count()) return -1;
    return model_->Rows().Index(static_cast<size_t>(row));
}

// Searches from the top, so the first of several rows with the same index wins; -1 when none has
// it.
int RowList::RowOfIndex(int index) const {
    const auto& rows = model_->Rows();
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows.Index(r) == index) return static_cast<int>(r);
    return -1;
}

QRect RowList::RowRect(int row) const {
    return visualRect(model_->index(row, 0));
}

}  // namespace lodestar
