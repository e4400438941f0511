/*
 * Keeps the counts of each row as item data, so that AddRow stores them and both CountsOf and the
 * delegate read the same values without touching the shapes. The delegate paints the whole row
 * itself and fixes its height. Rows know their shape only by position, so the caller must add them
 * in shape order.
 */
#include "shell/PreviewListView.h"

#include <QPainter>

namespace glimra::shell {

namespace {
// Roles from Qt::UserRole upwards are free for application data. AddRow, CountsOf and paint must
// use the same three.
constexpr int StonesRole = Qt::UserRole;
constexpr int OutlineRole = Qt::UserRole + 1;
constexpr int FillRole = Qt::UserRole + 2;
}  // namespace

TPreviewListView::TPreviewListView(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A view does not own its delegate, so the view is passed as parent to have it deleted.
    setItemDelegate(new TPreviewRowDelegate(this));
}

void TPreviewListView::AddRow(const QString& caption, const PreviewRowCounts& counts, bool selected) {
    // Passing the list appends the item at once. This must come before setSelected, which has no
    // effect on an item outside a list.
    auto* row = new QListWidgetItem(caption, this);
    row->setData(StonesRole, counts.Stones);
    row->setData(OutlineRole, counts.Outline);
    row->setData(FillRole, counts.Fill);
    row->setSelected(selected);
}

PreviewRowCounts TPreviewListView::CountsOf(const QListWidgetItem& row) {
    return {row.data(StonesRole).toInt(), row.data(OutlineRole).toInt(), row.data(FillRole).toInt()};
}

// Walks the rows in order because the result must ascend: the preview window searches it with
// binary_search.
std::vector<int> TPreviewListView::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) rows.push_back(i);
    return rows;
}

void TPreviewRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The painter is shared with the other rows, so its pen and font are put back at the end.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    painter->setPen(selected ? Qt::white : Qt::black);
    const QRect text = option.rect.adjusted(3, 0, -23, 0);
    const int middle = text.top() + text.height() / 2;
    const QRect upper(text.left(), text.top(), text.width(), middle - text.top());
    // QRect::bottom is the last row inside, hence the + 1. A row from 64 with height 32 has its
    // middle at 80 and its bottom at 95, so both halves are 16 high.
    const QRect lower(text.left(), middle, text.width(), text.bottom() - middle + 1);
    QFont regular = option.font;
    regular.setBold(false);
    QFont bold = regular;
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, "Shape #" + index.data(Qt::DisplayRole).toString());
    painter->setFont(regular);
    painter->drawText(upper, Qt::AlignRight | Qt::AlignVCenter,
                      "Stones: " + QString::number(index.data(StonesRole).toInt()));
    painter->drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                      "Outline: " + QString::number(index.data(OutlineRole).toInt()));
    // Subtracting the halved width keeps the right edge exact for odd widths: 101 gives an offset
    // of 50 and a width of 51.
    const QRect rightHalf(text.left() + text.width() / 2, middle, text.width() - text.width() / 2, lower.height());
    painter->drawText(rightHalf, Qt::AlignRight | Qt::AlignVCenter,
                      "Fill: " + QString::number(index.data(FillRole).toInt()));
    painter->restore();
}

QSize TPreviewRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The height is the same for every row, as setUniformItemSizes in the view requires.
    return {QStyledItemDelegate::sizeHint(option, index).width(), PreviewRowHeight};
}

}  // namespace glimra::shell
