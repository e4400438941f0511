/*
 * Serves catalog rows to a Qt view as a flat table of two columns, caption with picture and
 * diameter. SetRows replaces the whole content, and the view then asks data for one cell and role
 * at a time.
 */
#include "shell/StoneListModel.h"

#include "shell/ImageList.h"

namespace glimra::shell {

StoneListModel::StoneListModel(QObject* owner, const ImageList* images,
                               std::function<QString(const TLI&)> diameterText)
    : QAbstractTableModel(owner), images_(images), diameterText_(std::move(diameterText)) {}

void StoneListModel::SetRows(std::vector<TLI> rows) {
    // The swap must stay between the begin and end calls, or views would keep indexes into the old
    // rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int StoneListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StoneListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant StoneListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const TLI& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        if (index.column() == 0) return QString::fromStdString(row.Caption);
        return diameterText_ ? diameterText_(row) : QString();
    }
    if (role == Qt::DecorationRole && index.column() == 0 && images_) {
        const QPixmap picture = images_->Picture(row.ImageIndex);
        // A null picture falls through to the empty variant, so the row shows its text alone.
        if (!picture.isNull()) return picture;
    }
    return {};
}

QVariant StoneListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Name") : QStringLiteral("D");
}

}  // namespace glimra::shell
