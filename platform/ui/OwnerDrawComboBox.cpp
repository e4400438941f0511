/*
 * Lets a handler paint the items of a combo box, both in its drop-down list and on its closed
 * face. SetOwnerDraw attaches two objects that share one handler: a delegate that sizes and paints
 * the list rows, and an event filter that takes over the painting of the box itself. Both reach
 * the handler through Draw, which clips to the item and contains its exceptions.
 */
#include "platform/ui/OwnerDrawComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <memory>

namespace glimra::platform {
namespace {

void Draw(const DrawItemHandler& handler, QComboBox& box, QPainter& canvas, int index, const QRect& rect,
          const DrawItemState& state) {
    // Save and restore keep a pen, font or clip set by the handler from reaching the next item,
    // also after an exception.
    canvas.save();
    canvas.setClipRect(rect);
    // A box shown from inside a paint would paint again and fail again: drawing
    // errors leave the item blank.
    try {
        handler(box, canvas, index, rect, state);
    } catch (...) {
    }
    canvas.restore();
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(QComboBox* box, std::shared_ptr<DrawItemHandler> handler)
        : QStyledItemDelegate(box), box_(box), handler_(std::move(handler)) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Read from the property on each call, so a height changed after SetOwnerDraw is used at
        // the next size query. Zero or unset falls back to the style's height.
        const int height = ItemHeight(box_);
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return {base.width(), height > 0 ? height : base.height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        DrawItemState state;
        state.selected = option.state & QStyle::State_Selected;
        state.focused = option.state & QStyle::State_HasFocus;
        // Background and pen are set before the handler runs, so one that only draws text already
        // gets the right colours for a selected row.
        if (state.selected) painter->fillRect(option.rect, option.palette.highlight());
        else painter->fillRect(option.rect, option.palette.base());
        painter->setPen(option.palette.color(state.selected ? QPalette::HighlightedText : QPalette::Text));
        Draw(*handler_, *box_, *painter, index.row(), option.rect, state);
    }

private:
    QComboBox* box_;
    std::shared_ptr<DrawItemHandler> handler_;
};

// Paints the closed box: the frame and arrow by the style, the face by the handler.
class OwnerDrawFace : public QObject {
public:
    OwnerDrawFace(QComboBox* box, std::shared_ptr<DrawItemHandler> handler)
        : QObject(box), box_(box), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::Paint) return false;
        QStylePainter painter(box_);
        QStyleOptionComboBox option;
        option.initFrom(box_);
        option.editable = box_->isEditable();
        option.frame = box_->hasFrame();
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect face = box_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box_);
        DrawItemState state;
        state.inEditArea = true;
        state.focused = box_->hasFocus();
        painter.setPen(option.palette.color(QPalette::Text));
        // The index is -1 when no item is selected, and the handler must cope with that.
        Draw(*handler_, *box_, painter, box_->currentIndex(), face, state);
        // Returning true ends the event here; otherwise QComboBox would paint its own face over
        // this one.
        return true;
    }

private:
    QComboBox* box_;
    std::shared_ptr<DrawItemHandler> handler_;
};

}  // namespace

int ItemHeight(const QObject* control) { return control ? control->property("ItemHeight").toInt() : 0; }

void SetOwnerDraw(QComboBox* box, DrawItemHandler handler, int itemHeight) {
    if (!box) return;
    box->setProperty("Style", QStringLiteral("csOwnerDrawFixed"));
    // With itemHeight 0 an existing 20 stays 20, and a box without the property gets 0, which
    // means the style's height.
    if (itemHeight > 0 || !box->property("ItemHeight").isValid()) box->setProperty("ItemHeight", itemHeight);
    auto shared = std::make_shared<DrawItemHandler>(std::move(handler));
    // Both objects have the box as parent and go away with it, so their plain pointers to it stay
    // valid.
    box->setItemDelegate(new OwnerDrawDelegate(box, shared));
    box->installEventFilter(new OwnerDrawFace(box, shared));
}

}  // namespace glimra::platform
