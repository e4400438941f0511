/*
 * Runs the modeless window that turns the host selection into stones or dots sampled from its
 * picture. ShowBitmapFillWizard reads the selected shapes, exports their picture to a file and
 * hands the shape list to the window, which owns it from then on. The apply commands read that
 * file again, fill the list by the current controls and redraw the preview; the create command
 * passes the list on under the shared result mode. The busy flag holds off further apply, create
 * and close requests during a run, while the open flag and the guarded pointer keep the wizard to
 * one window.
 */
#include "fills/ui/BitmapFillWizard.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>
#include <exception>
#include <optional>

#include "catalog/GlimraLib.h"
#include "controls/VortaPreviewImage.h"
#include "fills/BitmapExport.h"
#include "fills/BitmapPlacement.h"
#include "fills/BitmapPreviewContent.h"
#include "platform/MessageService.h"
#include "platform/FlagScope.h"
#include "platform/WinPath.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/OwnerDrawComboBox.h"
#include "shapes/DocumentStones.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "shapes/ui/QXSCollectorWindow.h"
#include "ui_QX3BitmapFillFm.h"

namespace glimra::fills {

bool BitmapFillWizardOpen = false;

namespace {

// Turns null by itself when the window is destroyed. Between closing and that deferred deletion it
// still points to the window, so callers test the open flag as well.
QPointer<TQX3BitmapFillFm> Wizard;

constexpr int MethodIconSize = 32;

std::string BitmapNativePath() { return platform::MapPath(SelectionBitmapFileName).string(); }

// The picture the last export wrote, read afresh for every run.
std::optional<BitmapPixels> LoadSelectionBitmap() { return LoadBitmapPixels(BitmapNativePath()); }

// Three stones growing in size, or three of one size in different colours.
QPixmap MethodIcon(bool bySize) {
    QPixmap picture(MethodIconSize, MethodIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    const QColor colours[] = {QColor(0x3A, 0x7B, 0xD5), QColor(0xD5, 0x3A, 0x5B), QColor(0x3A, 0xB5, 0x6B)};
    for (int i = 0; i < 3; ++i) {
        const double d = bySize ? 6 + 3 * i : 9;
        // Centres each circle in a cell 10 pixels wide. By size the diameters are 6, 9 and 12,
        // giving x = 3, 11.5 and 20, so the last circle ends at 32, the icon's edge.
        const double x = 1 + i * 10 + (10 - d) / 2;
        painter.setBrush(bySize ? QColor(0x70, 0x70, 0x70) : colours[i]);
        painter.drawEllipse(QRectF(x, (MethodIconSize - d) / 2, d, d));
    }
    return picture;
}

// Two arrows in a circle: the update button's picture.
QIcon UpdatePicture() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.5));
    // Qt counts arc angles in sixteenths of a degree: the arcs span 30 to 180 and 210 to 360
    // degrees, which leaves two gaps of 30 degrees for the arrowheads.
    painter.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
    painter.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
    painter.setBrush(QColor(0x2E, 0x7D, 0x32));
    painter.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(21, 10), QPointF(14, 8)}));
    painter.drawPolygon(QPolygonF({QPointF(4, 21), QPointF(3, 14), QPointF(10, 16)}));
    return QIcon(picture);
}

}  // namespace

controls::TVortaConvertType BitmapWizardUnits(int UnitsIndex) {
    return UnitsIndex == 0 ? controls::ctMM : controls::ctInch;
}

// Red sits in the lowest byte, so "0000FF" is pure red and "FF0000" pure blue. Fewer digits are
// accepted too: "FF" is 255, again red. Empty text fails to parse and "1000000" exceeds the range,
// so both give white.
int HexTextColor(const QString& Text) {
    bool ok = false;
    const uint value = Text.trimmed().toUInt(&ok, 16);
    return ok && value <= 0xFFFFFFu ? static_cast<int>(value) : WhiteColor;
}

TQX3BitmapFillFm::TQX3BitmapFillFm(std::unique_ptr<shapes::TGlimraShapesNew> Shapes, BitmapWizardStart Start)
    : platform::Form(nullptr),
      ui(std::make_unique<Ui::QX3BitmapFillFm>()),
      shapes_(std::move(Shapes)),
      start_(std::move(Start)) {
    ui->setupUi(this);
    FormCreate();
}

// Defined here because the header only declares the form and shape list classes, and the unique
// pointers need the complete types to delete them.
TQX3BitmapFillFm::~TQX3BitmapFillFm() = default;

controls::TVortaPreviewImage* TQX3BitmapFillFm::PreviewImage() const { return ui->PreviewImage; }

void TQX3BitmapFillFm::FormCreate() {
    const std::vector<QPixmap> icons{MethodIcon(true), MethodIcon(false)};
    platform::SetOwnerDraw(
        ui->FL8F_StoneMethodCB,
        [icons](QComboBox& box, QPainter& canvas, int index, const QRect& rect, const platform::DrawItemState& state) {
            const QPalette& palette = box.palette();
            canvas.fillRect(rect, state.selected && !state.inEditArea ? palette.highlight() : palette.base());
            // Without a valid item only the background is painted, which also keeps the icon index
            // from being negative.
            if (index < 0 || index >= box.count()) return;
            if (index < static_cast<int>(icons.size())) canvas.drawPixmap(rect.left() + 2, rect.top(), icons[index]);
            QFont font = canvas.font();
            font.setBold(false);
            font.setItalic(false);
            canvas.setFont(font);
            canvas.setPen(state.selected && !state.inEditArea ? palette.highlightedText().color() : palette.text().color());
            canvas.drawText(QRect(rect.left() + 50, rect.top(), rect.width() - 50, rect.height()),
                            Qt::AlignVCenter | Qt::AlignLeft, box.itemText(index));
        },
        MethodIconSize);
    ui->FL8F_StoneMethodCB->setCurrentIndex(0);
    ui->FL8F_StonesPreviewUpdate->setIcon(UpdatePicture());
    ui->FL8F_StonesPreviewUpdate->setIconSize(QSize(24, 24));
    // Without tracking, Qt reports mouse moves only while a button is held, and the colour pick
    // has to follow a hovering mouse.
    ui->PreviewImage->setMouseTracking(true);
    ui->PreviewImage->installEventFilter(this);
    BindHandlers();
    // Paints the swatch for the edit's initial text, for which no change signal has reached the
    // handler.
    EColorHexChange();
    // Tool window on top, client height + 1, scaled, key preview on.
    ApplyWindowConventions();
    // Centring uses the window's size, so it comes after the conventions that alter that size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ui->Dummy->setFocus();
}

void TQX3BitmapFillFm::BindHandlers() {
    platform::OnClick(ui->FL8F_StonesPreview, this, [this] { StonesPreviewClick(); });
    platform::OnClick(ui->FL8F_DOTsPreview, this, [this] { DOTsPreviewClick(); });
    // The three buttons share one handler; the tag of each becomes the result mode that decides
    // where the stones go.
    for (QPushButton* button : {ui->FL8F_StonesCreate, ui->FL8F_StonesSendToPreview, ui->FL8F_StonesPreviewUpdate})
        platform::OnClick(button, this, [this, button] { StonesCreateClick(platform::ControlTag(button)); });
    platform::OnComboChange(ui->FL8F_StoneMethodCB, this, [this] { StoneMethodCBChange(); });
    platform::OnCheckClick(ui->UseTransparentColor, this, [this] { UseTransparentColorClick(); });
    platform::OnClick(ui->PickTransparentColorButton, this, [this] { PickTransparentColorButtonClick(); });
    platform::Bind(ui->EColorHex, &QLineEdit::textChanged, this, [this] { EColorHexChange(); });
}

void TQX3BitmapFillFm::BuildBitmapPreview(bool Refit) {
    controls::TVortaPreviewImage& image = *ui->PreviewImage;
    image.Shapes = BitmapPreviewContent(*shapes_, BitmapNativePath(), catalog::GlimraLib);
    image.setEnabled(true);
    // Skipped after an apply, so the user's zoom and position survive while parameters are tried
    // out.
    if (Refit) image.ReCalculateConst();
    image.DrawShapes();
    image.update();
}

int TQX3BitmapFillFm::TransparentColor() const {
    return ui->UseTransparentColor->isChecked() ? HexTextColor(ui->EColorHex->text()) : NoTransparentColor;
}

BitmapGridRequest TQX3BitmapFillFm::GridRequest(bool dots) const {
    BitmapGridRequest request;
    request.Method = ui->FL8F_StoneMethodCB->currentIndex();
    request.DX = ui->FL8F_DX->Value();
    request.DY = ui->FL8F_DY->Value();
    request.Angle = ui->FL8F_Angle->Value();
    request.Shifted = ui->FL8F_Shifted->isChecked();
    request.InvertSize = ui->InvertStoneSize->isChecked();
    request.TransparentColor = TransparentColor();
    request.Accuracy = ui->AccuracyTrackBar->value();
    request.Dots = dots;
    return request;
}

void TQX3BitmapFillFm::SetResultButtons(bool create, bool preview) {
    ui->FL8F_StonesCreate->setEnabled(create);
    ui->FL8F_StonesSendToPreview->setEnabled(preview);
    ui->FL8F_StonesPreviewUpdate->setEnabled(preview);
}

void TQX3BitmapFillFm::StonesPreviewClick() {
    if (busy_) return;
    // Set before the stone choice is collected, because the run lets window messages through: a
    // second click returns at the check above, and done ignores a request to close.
    const platform::FlagScope busy(busy_);
    if (start_.CollectStoneFilter) start_.CollectStoneFilter();
    // Returning here leaves the list, the drawing and the result buttons as the previous apply
    // left them.
    if (shapes::StoneFilter.Count == 0) {
        platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning);
        return;
    }
    const std::optional<BitmapPixels> bitmap = LoadSelectionBitmap();
    // A picture that could not be loaded is passed as null, and the fill is run all the same.
    BitmapGridFill(*shapes_, bitmap ? &*bitmap : nullptr, shapes::StoneFilter, GridRequest(false));
    BuildBitmapPreview(false);
    SetResultButtons(true, true);
}

void TQX3BitmapFillFm::DOTsPreviewClick() {
    if (busy_) return;
    const platform::FlagScope busy(busy_);
    if (start_.CollectStoneFilter) start_.CollectStoneFilter();
    const int method = ui->FL8F_StoneMethodCB->currentIndex();
    // The dots bring their own sizes; the main window's choice stays as it is.
    const shapes::TFilterStones dots =
        BuildDotsFilter(shapes::StoneFilter, method, static_cast<int>(std::trunc(ui->FL8F_DOTsCount->Value())),
                        ui->FL8F_DOTsMinR->Value(), ui->FL8F_DOTsMaxR->Value());
    const std::optional<BitmapPixels> bitmap = LoadSelectionBitmap();
    const BitmapPixels* pixels = bitmap ? &*bitmap : nullptr;
    // StoneMethodCBChange disables this box without unchecking it, so a check mark alone may be
    // left over from the size method. The enabled test sends other methods to the grid.
    if (ui->FL8F_DOTsRandomize->isChecked() && ui->FL8F_DOTsRandomize->isEnabled()) {
        BitmapDotsFill(*shapes_, pixels, dots, ui->FL8F_DX->Value(), TransparentColor(), ui->AccuracyTrackBar->value());
    } else {
        BitmapGridFill(*shapes_, pixels, dots, GridRequest(true));
    }
    BuildBitmapPreview(false);
    // Dots can only be created in the document: sending to the preview and updating it stay
    // disabled until stones are applied again.
    SetResultButtons(true, false);
}

void TQX3BitmapFillFm::StonesCreateClick(int Tag) {
    if (busy_) return;
    // Stored before the result is applied, since the mode is shared state and not an argument. The
    // empty case below resets it, so that no stale mode remains.
    shapes::ResultMode = static_cast<std::uint8_t>(Tag);
    if (shapes_->StoneCount() == 0) {
        shapes::ResultMode = shapes::ResultNothing;
        platform::GlimraMessage(NoStonesCreatedText, platform::MessageIcon::Warning);
    } else {
        shapes::ApplyShapesResult(*shapes_, shapes::ResultFills);
        if (shapes::ResultMode != shapes::ResultCreate && start_.ShowPreview) start_.ShowPreview();
    }
    close();
}

void TQX3BitmapFillFm::StoneMethodCBChange() {
    const bool bySize = ui->FL8F_StoneMethodCB->currentIndex() == BitmapMethodSize;
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui->FL8F_DOTsMaxR, ui->FL8F_DOTsCount, ui->FL8F_DOTsRandomize, ui->InvertStoneSize})
        control->setEnabled(bySize);
}

void TQX3BitmapFillFm::UseTransparentColorClick() {
    const bool on = ui->UseTransparentColor->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{ui->PickTransparentColorButton, ui->AccuracyLabel,
                                                            ui->TransparentColorImage, ui->AccuracyTrackBar})
        control->setEnabled(on);
}

void TQX3BitmapFillFm::PickTransparentColorButtonClick() {
    // Stays on until a mouse button is released over the preview; until then each move there
    // rewrites the hex edit.
    pickMode_ = true;
    platform::GlimraMessage(PickTransparentText, platform::MessageIcon::Warning);
}

void TQX3BitmapFillFm::EColorHexChange() {
    const QSize size = ui->TransparentColorImage->size();
    // At least one pixel each way, because a painter cannot work on a null pixmap.
    QPixmap swatch(std::max(size.width(), 1), std::max(size.height(), 1));
    const int colour = HexTextColor(ui->EColorHex->text());
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    // Painting has to end before the pixmap is handed to the label and goes out of scope.
    painter.end();
    ui->TransparentColorImage->setPixmap(swatch);
}

void TQX3BitmapFillFm::PreviewImageMouseMove(const QPoint& position) {
    if (!pickMode_) return;
    const QImage& picture = ui->PreviewImage->Picture();
    // The mouse position is used directly as a pixel position, so points beyond the picture's
    // edges are ignored.
    if (!picture.valid(position)) return;
    const QRgb pixel = picture.pixel(position);
    const uint packed = static_cast<uint>(qRed(pixel)) | static_cast<uint>(qGreen(pixel)) << 8 |
                        static_cast<uint>(qBlue(pixel)) << 16;
    // Red 0x11, green 0x22 and blue 0x33 pack to 0x332211 and read "332211", the order
    // HexTextColor expects. Padding keeps six digits: red 0x0A alone gives "00000A". Changing the
    // text also repaints the swatch through its change signal.
    ui->EColorHex->setText(QStringLiteral("%1").arg(packed, 6, 16, QLatin1Char('0')).toUpper());
}

bool TQX3BitmapFillFm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->PreviewImage) {
        switch (event->type()) {
            case QEvent::MouseMove:
                platform::RunGuarded(
                    [&] { PreviewImageMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint()); });
                break;
            case QEvent::MouseButtonRelease: pickMode_ = false; break;
            // The wheel reaches the window only while the focus is on it.
            case QEvent::Enter: ui->Dummy->setFocus(); break;
            default: break;
        }
    }
    // Watched events are passed on to the base filter and not consumed here, so picking a colour
    // does not by itself take them from the preview.
    return platform::Form::eventFilter(watched, event);
}

void TQX3BitmapFillFm::wheelEvent(QWheelEvent* event) {
    ui->PreviewImage->ForwardWheel(event->angleDelta().y());
    event->accept();
}

void TQX3BitmapFillFm::done(int result) {
    // The shapes being filled must outlive the run.
    if (busy_) return;
    platform::Form::done(result);
}

// The open flag falls first, so a new start builds a fresh window instead of raising this one.
// Deletion is deferred because closing can come from StonesCreateClick, which is still on the
// stack.
void TQX3BitmapFillFm::FormClose() {
    BitmapFillWizardOpen = false;
    pickMode_ = false;
    shapes_->Clear();
    platform::SaveLoadFormValues(this, platform::ConfIniFileName, BitmapWizardSection, true, platform::IniSave);
    deleteLater();
}

void ShowBitmapFillWizard(const BitmapWizardStart& Start) {
    // Both tests are needed: the flag is false for a closed window awaiting deletion, and the
    // pointer is null once the window is gone.
    if (BitmapFillWizardOpen && Wizard) {
        Wizard->show();
        Wizard->raise();
        Wizard->activateWindow();
        return;
    }
    // Nothing to read (no document, nothing selected, only stones): no window, no message.
    try {
        if (!shapes::ConnectHost().HasSelection) return;
        shapes::DeselectSelectedStones();
        // Asked again because deselecting the stones may have emptied the selection.
        if (!shapes::ConnectHost().HasSelection) return;
    } catch (const std::exception&) {
        return;
    }
    auto list = std::make_unique<shapes::TGlimraShapesNew>();
    shapes::CollectShapeDataWithWaitForm(*list, {}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
    if (list->ShapeCount() == 0) return;
    // The box has to be brought up to date before it is read, as it sets the size of the exported
    // picture.
    list->UpdateBoundBox();
    const shapes::TRectDbl box = list->BoundBox();
    bool hasBitmap = false;
    try {
        // Y grows upwards, so the height is top minus bottom: left 10, right 60, bottom 20 and top
        // 50 give 50 by 30.
        hasBitmap = ExportSelectionBitmap(box.Right - box.Left, box.Top - box.Bottom);
    } catch (const std::exception&) {
        hasBitmap = false;
    }
    BitmapFillWizardOpen = true;
    // No parent or smart pointer owns the window: FormClose or ReleaseBitmapFillWizard frees it.
    auto* window = new TQX3BitmapFillFm(std::move(list), Start);
    Wizard = window;
    controls::SetSpinEditUnits(window, BitmapWizardUnits(Start.UnitsIndex), 2);
    for (const char* container : {"ParametersPanel", "ImagePropertyGB"})
        platform::SaveLoadFormValues(window->findChild<QWidget*>(container), platform::ConfIniFileName,
                                     BitmapWizardSection, true, platform::IniLoad);
    window->BuildBitmapPreview(true);
    // Called directly because loading may leave the method index unchanged, and then no change
    // signal would set which size controls are enabled.
    window->StoneMethodCBChange();
    window->show();
    // Shown last, so that the message appears with the window already open behind it.
    if (!hasBitmap) platform::GlimraMessage(NoBitmapText, platform::MessageIcon::Warning);
}

TQX3BitmapFillFm* BitmapFillWizardWindow() { return BitmapFillWizardOpen ? Wizard.data() : nullptr; }

void ReleaseBitmapFillWizard() {
    // Deleting null does nothing. A closed window still awaiting its deferred deletion is freed
    // here too, and Qt then drops the pending request.
    delete Wizard.data();
    Wizard = nullptr;
    BitmapFillWizardOpen = false;
}

}  // namespace glimra::fills
