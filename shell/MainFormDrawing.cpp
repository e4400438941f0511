// The main window: the owner-drawn boxes. Each handler fills the item with
// the box's current colours, then puts a caption, the item text and a
// picture from the image list named after the box into it.
#include <QComboBox>
#include <QPainter>

#include "catalog/GlimraLib.h"
#include "platform/Ansi.h"
#include "shell/MainForm.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {
namespace {

using platform::DrawItemState;

// The handlers run after this and draw with the pen set here, so one that changes the pen has to
// put it back before drawing text.
void FillBackground(QComboBox& box, QPainter& canvas, const QRect& rect, const DrawItemState& state) {
    // A selected row is highlighted only in the open list. The same item painted in the edit area
    // keeps the plain Base and Text colours.
    const bool highlighted = state.selected && !state.inEditArea;
    canvas.fillRect(rect, box.palette().brush(highlighted ? QPalette::Highlight : QPalette::Base));
    canvas.setPen(box.palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
}

// Only the weight changes; family and size stay as the painter had them. The setting lasts until
// the next call, so handlers turn bold off again when they are done.
void SetBold(QPainter& canvas, bool bold) {
    QFont font = canvas.font();
    font.setBold(bold);
    canvas.setFont(font);
}

// Text whose top-left corner is at (x, y).
void TextAt(QPainter& canvas, int x, int y, const QString& text) {
    // The rectangle is far wider than any box, so its width does not cut or align the text. Its
    // height is one line of the current font, so SetBold has to come before this call.
    canvas.drawText(QRect(x, y, 10000, canvas.fontMetrics().height()), Qt::AlignLeft | Qt::AlignTop, text);
}

// Index -1 means that the box has no current item, and it gives an empty text.
QString ItemText(const QComboBox& box, int index) { return index >= 0 ? box.itemText(index) : QString(); }

// The lookup goes by object name, so renaming a box in the form loses its caption.
// ACF_ContourCorner and FL3F_ContourCorners have no line of their own and get the last return, as
// would any newly bound box that is not added here.
const char* CaptionOf(const QString& name) {
    if (name == QLatin1String("ACF_MethodCB")) return "Place on curve method:";
    if (name == QLatin1String("FLF_MethodCB")) return "Fill type:";
    if (name == QLatin1String("TLS_TextureCB")) return "Texture:";
    if (name == QLatin1String("TLS_ModelCB")) return "Model:";
    if (name == QLatin1String("FRotateCB")) return "Rotate:";
    if (name == QLatin1String("FFixIntersectionsCB")) return "Fix intersections:";
    if (name == QLatin1String("FDetectSharpNodesCB")) return "Sharp nodes:";
    if (name == QLatin1String("FUnitsCB")) return "Units:";
    if (name == QLatin1String("TLS_TextureTilingCB")) return "Tiling:";
    if (name == QLatin1String("ACF_ContourDirection")) return "Direction:";
    return "Corners:";
}

}  // namespace

void TQX3MainFm::SetupDrawing() {
    using Handler = void (TQX3MainFm::*)(QComboBox&, QPainter&, int, const QRect&);
    // Wraps a member function so that the background is painted first. Handlers therefore never
    // clear the item themselves.
    auto bind = [this](QComboBox* box, Handler handler) {
        platform::SetOwnerDraw(box, [this, handler](QComboBox& target, QPainter& canvas, int index, const QRect& rect,
                                                    const DrawItemState& state) {
            FillBackground(target, canvas, rect, state);
            (this->*handler)(target, canvas, index, rect);
        });
    };
    bind(ui->FSeries, &TQX3MainFm::FSeriesDrawItem);
    bind(ui->FSizes, &TQX3MainFm::FSizesDrawItem);
    bind(ui->FColors, &TQX3MainFm::FColorsDrawItem);
    // The style opens every row of a list; these keep to their maxVisibleItems.
    for (QComboBox* box : {ui->FColors, ui->TLS_TextureCB, ui->TLS_ModelCB})
        box->setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
    // All four names have a line in CaptionOf, which MethodDrawItem depends on.
    for (QComboBox* box : {ui->ACF_MethodCB, ui->FLF_MethodCB, ui->TLS_TextureCB, ui->TLS_ModelCB})
        bind(box, &TQX3MainFm::MethodDrawItem);
    for (QComboBox* box : {ui->FDrawStonesCB, ui->FOrderCB}) bind(box, &TQX3MainFm::PictureRightDrawItem);
    // Boxes without an image list draw the same, without the picture.
    for (QComboBox* box : {ui->ACF_ContourDirection, ui->ACF_ContourCorner, ui->FL3F_ContourCorners, ui->FRotateCB,
                           ui->FFixIntersectionsCB, ui->FDetectSharpNodesCB, ui->FUnitsCB, ui->TLS_TextureTilingCB})
        bind(box, &TQX3MainFm::CaptionedPictureDrawItem);
    for (QComboBox* box : {ui->FL5F_StyleCB, ui->FL6F_MethodCB, ui->FL7F_MetodCB})
        bind(box, &TQX3MainFm::StyleDrawItem);
}

// Picture at the left (when the box has an image list), a plain caption and
// the bold item text below it.
void TQX3MainFm::DrawCaptionItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect,
                                 const QString& caption, const QString& text) {
    // Without an image list the text starts 3 pixels in. With a list 32 pixels wide and
    // rect.left() at 0, the picture sits at 3 and the text at 3 + 32 + 5 = 40.
    int x = rect.left() + 3;
    if (const ImageList* list = FindImageList(box.objectName() + QStringLiteral("ImageList"))) {
        list->Draw(canvas, rect.left() + 3, rect.top() + 3, index);
        x += list->Width() + 5;
    }
    // The caption and the item text share x and are 16 pixels apart vertically, so the item needs
    // room for two lines.
    SetBold(canvas, false);
    TextAt(canvas, x, rect.top() + 2, caption);
    SetBold(canvas, true);
    TextAt(canvas, x, rect.top() + 18, text);
    SetBold(canvas, false);
}

void TQX3MainFm::FSeriesDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    QString name;
    // The text comes from series_.Rows, not from the box. FillSeriesList empties the rows before
    // it refills the box, so a repaint in between may ask for an index that has no row.
    if (index >= 0 && index < static_cast<int>(series_.Rows.size()))
        name = QString::fromStdString(series_.Rows[static_cast<std::size_t>(index)].Caption);
    DrawCaptionItem(box, canvas, index, rect, QStringLiteral("Series:"), name);
}

void TQX3MainFm::FSizesDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    QString text;
    // Item 0 stands for all sizes and has no row, so item k shows row k - 1. A row with caption
    // "A" and SubItem1 "2.8" reads "A (2.8 mm)".
    if (index == 0) {
        text = QStringLiteral("All sizes");
    } else if (index > 0 && index - 1 < static_cast<int>(sizes_.Rows.size())) {
        const TLI& row = sizes_.Rows[static_cast<std::size_t>(index - 1)];
        text = QString::fromStdString(row.Caption + " (" + row.SubItem1 + " mm)");
    }
    DrawCaptionItem(box, canvas, index, rect, QStringLiteral("Size:"), text);
}

void TQX3MainFm::FColorsDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    int x = rect.left() + 4;
    const ImageList* list = FindImageList(box.objectName() + QStringLiteral("ImageList"));
    // Item 0, "All colors", and the empty box get neither picture nor colour square.
    if (index > 0 && list && index - 1 < static_cast<int>(colors_.Rows.size())) {
        const TLI& row = colors_.Rows[static_cast<std::size_t>(index - 1)];
        // The position of the matching entry is also its picture's index, because LoadColorImages
        // adds exactly one picture per entry. SubItem1 holds the file name in ANSI, so it is
        // converted before the comparison.
        for (std::size_t i = 0; i < colorImages_.Entries.size(); ++i)
            if (colorImages_.Entries[i].ColorFileName == platform::AnsiToUtf8(row.SubItem1))
                list->Draw(canvas, rect.left() + 3, rect.top() + 1, static_cast<int>(i));
        // Red is in the lowest byte: 0x0000FF paints red and 0xFF0000 blue. Without a catalog the
        // square is black.
        const int rgb = catalog::GlimraLib ? catalog::GlimraLib->GetColorByID(row.ID).Color : 0;
        // 13 x 13 pixels including the 1-pixel frame, its bottom one pixel above the item's.
        const QRect square(rect.left() + 4 + list->Width() + 6, rect.bottom() - 13, 12, 12);
        // The pen holds the text colour chosen by FillBackground, and the lines below still need
        // it.
        const QPen pen = canvas.pen();
        canvas.setPen(Qt::black);
        canvas.setBrush(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        canvas.drawRect(square);
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(pen);
        x += list->Width() + 6;
    }
    SetBold(canvas, false);
    TextAt(canvas, x, rect.top() + 2, QStringLiteral("Color:"));
    SetBold(canvas, true);
    // The square begins at x and is 13 pixels wide, so an offset of 20 leaves a gap of 7. The
    // first item has no square but keeps the same indent.
    TextAt(canvas, x + 20, rect.top() + 18, ItemText(box, index));
    SetBold(canvas, false);
}

void TQX3MainFm::MethodDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    DrawCaptionItem(box, canvas, index, rect, QString::fromLatin1(CaptionOf(box.objectName())), ItemText(box, index));
}

void TQX3MainFm::PictureRightDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    SetBold(canvas, false);
    canvas.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ItemText(box, index));
    // The picture is drawn after the text and covers the end of a long one. In an item 200 wide
    // with a list 40 wide it starts at 200 - 40 - 3 = 157.
    if (const ImageList* list = FindImageList(box.objectName() + QStringLiteral("ImageList")))
        list->Draw(canvas, rect.x() + rect.width() - list->Width() - 3, rect.top() - 1, index);
}

void TQX3MainFm::CaptionedPictureDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    QRect text = rect;
    if (const ImageList* list = FindImageList(box.objectName() + QStringLiteral("ImageList"))) {
        list->Draw(canvas, rect.x() + rect.width() - list->Width() - 3, rect.top(), index);
        // Keeps the text clear of the picture: with the same widths the right edge becomes 199 -
        // 40 - 6 = 153, and the picture starts at 157.
        text.setRight(rect.right() - list->Width() - 6);
    }
    SetBold(canvas, false);
    canvas.drawText(text.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromLatin1(CaptionOf(box.objectName())));
    SetBold(canvas, true);
    // Caption and value share one rectangle, aligned to opposite sides, so they can run into each
    // other if the box is too narrow for both.
    canvas.drawText(text.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, ItemText(box, index));
    SetBold(canvas, false);
}

void TQX3MainFm::StyleDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect) {
    if (const ImageList* list = FindImageList(box.objectName() + QStringLiteral("ImageList")))
        list->Draw(canvas, rect.left() + 2, rect.top(), index);
    SetBold(canvas, false);
    // The text column is fixed at 50 pixels, whatever the picture's width and even when there is
    // no picture.
    TextAt(canvas, rect.left() + 50, rect.top() + 9, ItemText(box, index));
}

}  // namespace glimra::shell
