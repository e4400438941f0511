#pragma once
// Owner-drawn combo boxes on a plain QComboBox, so that the box keeps its
// exact kind for the settings walk and the scaling: the dynamic properties
// "Style" ("csOwnerDrawFixed" or "csOwnerDrawVariable") and "ItemHeight"
// (pixels, scaled by ScaleControls) describe it as the class library does,
// and a drawing handler paints every item, in the list and in the closed box.
#include <QComboBox>
#include <QPainter>
#include <QRect>
#include <functional>

namespace glimra::platform {

struct DrawItemState {
    bool selected = false;
    bool focused = false;
    bool inEditArea = false;  // the closed box's own face
};

// Paints one item; the canvas is already clipped to rect.
using DrawItemHandler = std::function<void(QComboBox& box, QPainter& canvas, int index, const QRect& rect,
                                           const DrawItemState& state)>;

// Makes the box owner-drawn with a fixed item height (keeps an existing
// "ItemHeight" when itemHeight is 0).
void SetOwnerDraw(QComboBox* box, DrawItemHandler handler, int itemHeight = 0);

int ItemHeight(const QObject* control);  // 0 when unset

}  // namespace glimra::platform
