/*
 * Runs the stencil dialog from collecting the stones to starting the builder. ShowStencilDialog
 * fills StencilStones, loads the saved values into the form, shows it and saves the values
 * afterwards. The form draws its three combo boxes itself from small pictures made at
 * construction. The custom colour lives as text in the hidden EColorHex field, from which both the
 * preview and the final parameters are worked out. CloseButtonClick copies the controls into the
 * shared StencilParams before it calls MakeStencil.
 */
#include "editing/ui/StencilWindow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "controls/VortaSpinEdit.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/IntegerText.h"
#include "platform/MessageService.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/OwnerDrawComboBox.h"
#include "shapes/HostConnection.h"
#include "shapes/ui/QXSCollectorWindow.h"
#include "ui_QX3StencilFm.h"

namespace glimra::editing {

namespace {

// The 32-pixel picture plus a margin of 2 above and 2 below, matching the offset in DrawComboItem.
constexpr int ComboItemHeight = 36;

QPixmap BlankPicture() {
    QPixmap picture(StencilPictureSize, StencilPictureSize);
    picture.fill(Qt::white);
    return picture;
}

// A small drawing of what an item makes: a stone, filled or outlined, with
// its own or a custom colour, on one or two sheets.
QPixmap StonePicture(const QColor& fill, bool outlined, int sheets, bool marks) {
    QPixmap picture = BlankPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    for (int s = 0; s < sheets; ++s) {
        // Each further sheet moves 6 pixels right and down while all of them shrink by the same
        // step, so the group keeps its extent. One circle of 22 spans 5 to 27; two of 16 span 5 to
        // 21 and 11 to 27.
        const int o = s * 6;
        p.setBrush(outlined ? QBrush(Qt::NoBrush) : QBrush(fill));
        p.drawEllipse(QRect(5 + o, 5 + o, 22 - 6 * (sheets - 1), 22 - 6 * (sheets - 1)));
    }
    // Two small crosses in opposite corners, centred on 3, 3 and 29, 29, stand for the
    // registration marks.
    if (marks) {
        p.drawLine(1, 3, 5, 3);
        p.drawLine(3, 1, 3, 5);
        p.drawLine(27, 29, 31, 29);
        p.drawLine(29, 27, 29, 31);
    }
    return picture;
}

void DrawComboItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect,
                   const platform::DrawItemState& state, const std::vector<QPixmap>& pictures) {
    // The highlight is used only in the open list; the closed box shows its current item in normal
    // colours. An index without a picture still gets its background and text.
    canvas.fillRect(rect, state.selected && !state.inEditArea ? box.palette().highlight() : box.palette().base());
    if (index >= 0 && index < static_cast<int>(pictures.size()))
        canvas.drawPixmap(rect.left() + 3, rect.top() + 2, pictures[static_cast<std::size_t>(index)]);
    QFont font = box.font();
    font.setBold(false);
    font.setItalic(false);
    canvas.setFont(font);
    canvas.setPen(state.selected && !state.inEditArea ? box.palette().highlightedText().color()
                                                      : box.palette().text().color());
    // The text starts 5 pixels right of the picture, which ends at 35. drawText expects the
    // baseline, so the ascent is added to put the top of the text at 10.
    canvas.drawText(rect.left() + 40, rect.top() + 10 + QFontMetrics(font).ascent(), box.itemText(index));
}

}  // namespace

TStencilColour StencilColourFromHex(const QString& text) {
    // The "$" marks the digits as hexadecimal for ParseInteger. "FF8000" is read as red 0, green
    // 128, blue 255, because the low byte is red. Text that fails to parse gives the struct's
    // defaults, which are white.
    std::string digits = "$";
    digits += text.toStdString();
    const std::optional<std::int32_t> value = platform::ParseInteger(digits);
    if (!value) return {};
    const auto bits = static_cast<std::uint32_t>(*value);
    return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF)};
}

QString StencilColourToHex(int Red, int Green, int Blue) {
    // Clamping keeps each part at exactly two digits, so a value out of range cannot shift its
    // neighbours. Red 0, green 128, blue 255 gives "FF8000", which StencilColourFromHex reads back
    // unchanged.
    auto two = [](int v) { return QStringLiteral("%1").arg(std::clamp(v, 0, 255), 2, 16, QChar('0')).toUpper(); };
    return two(Blue) + two(Green) + two(Red);
}

TQX3StencilFm::TQX3StencilFm() : platform::Form(nullptr), ui(std::make_unique<Ui::QX3StencilFm>()) {
    ui->setupUi(this);
    FormCreate();
}

TQX3StencilFm::~TQX3StencilFm() = default;

controls::TVortaSpinEdit* TQX3StencilFm::StoneOffset() const { return ui->StoneOffset; }
controls::TVortaSpinEdit* TQX3StencilFm::EmptyArea() const { return ui->EmptyArea; }
controls::TVortaSpinEdit* TQX3StencilFm::RegistrationMarksSize() const { return ui->RegistrationMarksSize; }
QComboBox* TQX3StencilFm::ShapeFillOutlineCB() const { return ui->ShapeFillOutlineCB; }
QComboBox* TQX3StencilFm::ShapeColorFromCB() const { return ui->ShapeColorFromCB; }
QComboBox* TQX3StencilFm::SeparateCB() const { return ui->SeparateCB; }
QLineEdit* TQX3StencilFm::EColorHex() const { return ui->EColorHex; }
QPushButton* TQX3StencilFm::CreateButton() const { return ui->CloseButton; }

// Any box other than the first two gets the separation pictures, so a fourth owner-drawn box would
// need its own branch here.
const std::vector<QPixmap>& TQX3StencilFm::Pictures(const QComboBox* box) const {
    if (box == ui->ShapeFillOutlineCB) return fillOutlinePictures_;
    if (box == ui->ShapeColorFromCB) return colourPictures_;
    return separatePictures_;
}

void TQX3StencilFm::MakePictures() {
    const QColor stone(70, 110, 200);
    fillOutlinePictures_ = {StonePicture(stone, false, 1, false), StonePicture(stone, true, 1, false)};
    // The blank second picture only holds the place that PaintCustomColour later overwrites, so
    // this list must keep two entries.
    colourPictures_ = {StonePicture(stone, false, 1, false), BlankPicture()};
    separatePictures_ = {StonePicture(stone, false, 1, false), StonePicture(stone, false, 2, false),
                         StonePicture(stone, false, 2, true)};
}

void TQX3StencilFm::FormCreate() {
    MakePictures();
    for (QComboBox* box : {ui->ShapeFillOutlineCB, ui->ShapeColorFromCB, ui->SeparateCB}) {
        box->setCurrentIndex(0);
        // The pictures are looked up at each drawing rather than captured, so a repainted custom
        // colour shows as soon as the box is updated.
        platform::SetOwnerDraw(
            box,
            [this](QComboBox& b, QPainter& canvas, int index, const QRect& rect, const platform::DrawItemState& state) {
                DrawComboItem(b, canvas, index, rect, state, Pictures(&b));
            },
            ComboItemHeight);
    }
    ui->EColorHex->setVisible(false);
    platform::OnClick(ui->TLS_TextureSet, this, [this] { TLS_TextureSetClick(); });
    // The dialog is closed only after CloseButtonClick has returned, that is, after the builder
    // has run.
    platform::OnClick(ui->CloseButton, this, [this] {
        CloseButtonClick();
        done(1);
    });
    ApplyWindowConventions();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The saved colour text is loaded after the constructor has finished, so the preview has to be
// painted again when the form becomes active.
void TQX3StencilFm::FormActivate() { PaintCustomColour(); }

void TQX3StencilFm::PaintCustomColour() {
    const TStencilColour colour = StencilColourFromHex(ui->EColorHex->text());
    QPixmap picture = BlankPicture();
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(QColor(colour.Red, colour.Green, colour.Blue));
    // A one-pixel outline covers one pixel past the rectangle's width: the
    // ellipse spans 5 to 26.
    p.drawEllipse(QRect(5, 5, 21, 21));
    // The painter must release the pixmap before it is copied into the list.
    p.end();
    colourPictures_[1] = picture;
    ui->ShapeColorFromCB->update();
}

void TQX3StencilFm::TLS_TextureSetClick() {
    // Picking a colour makes sense only while the custom colour, entry 1, is chosen.
    if (ui->ShapeColorFromCB->currentIndex() != 1) return;
    hide();
    // The destructor brings the dialog back on every way out, including the early returns and an
    // exception from the picker. It also repaints the preview, so a newly picked colour appears
    // without a further call.
    struct ShowAgain {
        TQX3StencilFm* form;
        ~ShowAgain() {
            form->show();
            form->PaintCustomColour();
        }
    } showAgain{this};
    shapes::ConnectHost();
    if (!shapes::HostApplication) return;
    hostapi::IVGColorPtr colour = shapes::HostApplication->NewColourForPicker(0);
    hostapi::HostBool accepted = hostapi::HostFalse;
    colour->PickByUser(0, accepted);
    // A cancelled pick keeps the colour chosen before.
    if (!hostapi::FromHostBool(accepted)) return;
    try {
        // The colour is converted first because the three components read next are those of the
        // RGB model.
        colour->ToRGBModel();
        ui->EColorHex->setText(StencilColourToHex(colour->RedGet(), colour->GreenGet(), colour->BlueGet()));
    } catch (const std::exception&) {
        // The text stays as it was.
    }
}

void TQX3StencilFm::CloseButtonClick() {
    if (created_) return;
    // Set before the work starts, so a second click does nothing even while the builder is still
    // running or after it has failed.
    created_ = true;
    TStencilParams params;
    params.Offset = ui->StoneOffset->Value();
    params.EmptyArea = ui->EmptyArea->Value();
    // Entry 0 keeps everything together, 1 separates, and 2 separates with registration marks. No
    // selection, -1, counts as not separated.
    const int separation = ui->SeparateCB->currentIndex();
    params.Separate = separation > 0;
    params.DoNotSeparate = separation <= 0;
    params.Outlined = ui->ShapeFillOutlineCB->currentIndex() == 1;
    params.RegistrationMarks = separation == 2;
    params.MarksSize = ui->RegistrationMarksSize->Value();
    // The empty area must be at least as large as the marks: an area of 3 with marks of 5 becomes
    // 5.
    if (params.RegistrationMarks) params.EmptyArea = std::max(params.EmptyArea, params.MarksSize);
    const TStencilColour colour = StencilColourFromHex(ui->EColorHex->text());
    params.CustomRed = colour.Red;
    params.CustomGreen = colour.Green;
    params.CustomBlue = colour.Blue;
    params.UseStoneColor = ui->ShapeColorFromCB->currentIndex() == 0;
    params.UseCustomColor = ui->ShapeColorFromCB->currentIndex() == 1;
    // MakeStencil takes no arguments, so the complete parameters have to be in place before it is
    // called.
    StencilParams = params;
    MakeStencil();
}

void ShowStencilDialog(int UnitsIndex) {
    platform::RunGuarded([UnitsIndex] {
        // Cleared first so that stones from an earlier opening cannot pass the check below when
        // there is no document or selection.
        StencilStones.clear();
        const shapes::THostStatus status = shapes::ConnectHost();
        if (status.HasDocument && status.HasSelection)
            StencilStones =
                ReadWithoutUndoStep([] { return shapes::CollectStonesWithWaitForm(shapes::cfSelectedStones); });
        if (StencilStones.empty()) {
            platform::GlimraMessage(SelectStonesInDocumentText, platform::MessageIcon::Information);
            return;
        }
        auto dialog = std::make_unique<TQX3StencilFm>();
        platform::SaveLoadFormValues(dialog.get(), platform::ConfIniFileName, StencilSection, true,
                                     platform::IniLoad);
        // Any index other than 0 is treated as inches.
        controls::SetSpinEditUnits(dialog.get(), UnitsIndex == 0 ? controls::ctMM : controls::ctInch, 2);
        dialog->ShowModal();
        // The result of ShowModal is not looked at, so the values are saved even when the dialog
        // is closed without creating a stencil.
        platform::RunGuarded([&] {
            platform::SaveLoadFormValues(dialog.get(), platform::ConfIniFileName, StencilSection, true,
                                         platform::IniSave);
        });
    });
}

}  // namespace glimra::editing
