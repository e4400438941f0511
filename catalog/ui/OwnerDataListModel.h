#pragma once
// The rows of an owner-data list view: the window keeps the rows in an
// array of TLI and the model reads them when the view draws.
#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <vector>

#include "catalog/ListRow.h"

namespace glimra::catalog {

class OwnerDataListModel : public QAbstractTableModel {
public:
    // The text of a row's column.
    using ColumnText = std::function<QString(const TLI& row, int column)>;

    OwnerDataListModel(const TLIArr& rows, QStringList headers, ColumnText text, QObject* parent);

    // Pictures by ImageIndex for the first column; none when empty.
    void SetImages(const std::vector<QPixmap>* images) { images_ = images; }

    // Follows the row array: the same number of rows only redraws and keeps
    // the selection; another number resets the list, which drops it.
    void SetRowCount();
    // Drops the selection: the row count to 0 and back.
    void Reset();
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TLIArr& rows_;
    QStringList headers_;
    ColumnText text_;
    const std::vector<QPixmap>* images_ = nullptr;
    int shownRows_ = 0;
};

}  // namespace glimra::catalog
