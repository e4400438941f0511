/*
 * Checks combo boxes whose face and items are painted by a handler that SetOwnerDraw attaches to
 * an ordinary QComboBox. Grabbing the box makes it paint at once without being shown, and the row
 * height is read from the item delegate.
 */
#include "platform/ui/OwnerDrawComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <stdexcept>

#include "platform/MessageService.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/FormSettings.h"

namespace glimra::platform {
namespace {

TEST(OwnerDrawComboBox, HandlerPaintsTheFaceAndItemsAtTheScaledHeight) {
    QComboBox box;
    box.addItems({"Red", "Green", "Blue"});
    box.setCurrentIndex(1);
    box.resize(120, 40);
    std::vector<int> painted;
    SetOwnerDraw(&box, [&](QComboBox&, QPainter& canvas, int index, const QRect& rect, const DrawItemState& state) {
        // Only calls for the face are noted, so the list must hold just the current index, 1.
        if (state.inEditArea) painted.push_back(index);
        canvas.fillRect(rect, index == 1 ? Qt::green : Qt::black);
    }, 32);
    EXPECT_EQ(ExactKind(&box), ControlKind::ComboBox);  // still stored as a plain combo box

    const QImage face = box.grab().toImage();
    ASSERT_EQ(painted, std::vector<int>{1});
    EXPECT_EQ(face.pixelColor(20, face.height() / 2), QColor(Qt::green));

    auto* delegate = box.itemDelegate();
    QStyleOptionViewItem option;
    EXPECT_EQ(delegate->sizeHint(option, box.model()->index(0, 0)).height(), 32);
    // 32 * 150 / 100 = 48, and the delegate fetched before scaling has to report the new height as
    // well.
    ScaleControls(&box, 150);
    EXPECT_EQ(ItemHeight(&box), 48);
    EXPECT_EQ(delegate->sizeHint(option, box.model()->index(0, 0)).height(), 48);
}

TEST(OwnerDrawComboBox, AFailingHandlerLeavesTheItemBlank) {
    // Puts a recording service in place, so that a message raised while painting would turn up in
    // Shown.
    ScriptedMessageService messages;
    ScopedMessageService scope(messages);
    QComboBox box;
    box.addItem("Only");
    box.resize(100, 30);
    SetOwnerDraw(&box, [](QComboBox&, QPainter&, int, const QRect&, const DrawItemState&) {
        throw std::runtime_error("No picture.");
    }, 20);
    // The exception must end inside the paint code, since Qt does not support exceptions leaving
    // an event handler.
    EXPECT_FALSE(box.grab().isNull());
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
}  // namespace glimra::platform
