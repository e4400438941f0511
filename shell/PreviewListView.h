#pragma once
// The preview window's list: one owner-drawn row of 32 pixels per preview
// shape, several rows selectable, never a horizontal scroll bar. A row's
// caption is its number; its three counts are the shape's stones, the
// stones of its outline, and those of its fill and clip together.
#include <QListWidget>
#include <QStyledItemDelegate>

namespace glimra::shell {

inline constexpr int PreviewRowHeight = 32;

struct PreviewRowCounts {
    int Stones = 0;
    int Outline = 0;
    int Fill = 0;  // fill and clip
};

class TPreviewListView : public QListWidget {
    Q_OBJECT
public:
    explicit TPreviewListView(QWidget* parent = nullptr);

    void AddRow(const QString& caption, const PreviewRowCounts& counts, bool selected);
    static PreviewRowCounts CountsOf(const QListWidgetItem& row);
    // Row numbers of the selected rows, ascending.
    std::vector<int> SelectedRows() const;
};

// Draws a row: "Shape #n" in bold and "Stones: " at the top, "Outline: " and
// "Fill: " in the lower half; a selected row in white on the highlight.
class TPreviewRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace glimra::shell
