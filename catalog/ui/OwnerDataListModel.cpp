/*
 * Shows a row array that its window owns in a Qt view, without copying the rows. The view's row
 * count lives apart from the array in shownRows_, so the owner changes the array first and then
 * calls SetRowCount or Reset to make the view follow. Text and pictures are looked up at draw
 * time, through text_ and the row's ImageIndex.
 */
#include "catalog/ui/OwnerDataListModel.h"

namespace glimra::catalog {

OwnerDataListModel::OwnerDataListModel(const TLIArr& rows, QStringList headers, ColumnText text, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), headers_(std::move(headers)), text_(std::move(text)) {}

void OwnerDataListModel::SetRowCount() {
    const int rows = static_cast<int>(rows_.size());
    if (rows == shownRows_) {
        if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    shownRows_ = rows;
    endResetModel();
}

void OwnerDataListModel::Reset() {
    beginResetModel();
    shownRows_ = static_cast<int>(rows_.size());
    endResetModel();
}

void OwnerDataListModel::RowChanged(int row) {
    if (row >= 0 && row < shownRows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The table is flat: a valid parent is a row, and rows have no children.
int OwnerDataListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int OwnerDataListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant OwnerDataListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Between a change of the array and the next SetRowCount the array can be shorter than
    // shownRows_, so both bounds count.
    if (!index.isValid() || row < 0 || row >= shownRows_ || row >= static_cast<int>(rows_.size())) return {};
    const TLI& item = rows_[static_cast<std::size_t>(row)];
    if (role == Qt::DisplayRole) return text_(item, index.column());
    if (role == Qt::DecorationRole && index.column() == 0 && images_ && item.ImageIndex >= 0 &&
        item.ImageIndex < static_cast<int>(images_->size()))
        return (*images_)[static_cast<std::size_t>(item.ImageIndex)];
    return {};
}

QVariant OwnerDataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return {};
}

}  // namespace glimra::catalog
