#include "viewer/ui/RowList.h"

#include "viewer/ui/QtText.h"

namespace lodestar {

void RowListModel::SetRows(std::vector<ListRow> rows) {
    SwapRows(rows);
}

void RowListModel::SwapRows(std::vector<ListRow>& rows) {
    beginResetModel();
    std::swap(rows_, rows);
    endResetModel();
}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const ListRow& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return RecordText(row.text);
        case Qt::UserRole:
            return row.index;
        case kRowBytesRole:
            return QByteArray::fromStdString(row.text);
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
                if (!gainingFocus_) emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row()); });
}

void RowList::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    gainingFocus_ = true;
    QListView::focusInEvent(event);
    // The view would make the first row current, a row nobody chose: Down would then skip it.
    if (!hadCurrent && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
    gainingFocus_ = false;
}

void RowList::SetRows(std::vector<ListRow> rows) {
    model_->SwapRows(rows);
}

void RowList::SwapRows(std::vector<ListRow>& rows) {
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
    return model_->Rows()[static_cast<size_t>(row)].index;
}

int RowList::RowOfIndex(int index) const {
    const auto& rows = model_->Rows();
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].index == index) return static_cast<int>(r);
    return -1;
}

QRect RowList::RowRect(int row) const {
    return visualRect(model_->index(row, 0));
}

}  // namespace lodestar
