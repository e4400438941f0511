#pragma once
// The rows of a stone list (name and diameter), supplied to the view only
// for the rows it paints: the list holds no items of its own.
#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "shell/CatalogRows.h"

namespace glimra::shell {

class ImageList;

class StoneListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // diameterText gives the second column of a row (the stone's diameter).
    StoneListModel(QObject* owner, const ImageList* images, std::function<QString(const TLI&)> diameterText);

    const std::vector<TLI>& Rows() const { return rows_; }
    void SetRows(std::vector<TLI> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ImageList* images_;
    std::function<QString(const TLI&)> diameterText_;
    std::vector<TLI> rows_;
};

}  // namespace glimra::shell
