/*
 * Shows the shapes of the shared PreviewShapes list as rows and as a drawing, and lets the user
 * delete them, strip effects or write them to the host document. Row i, drawn shape i and list
 * entry i belong together, so each change to the list is followed by a rebuild of rows and
 * drawing, and then PListViewClick applies the selection. PreviewBusy keeps handlers out while
 * that or a write runs. The free functions at the end open, refresh, close and delete the single
 * window.
 */
#include "shell/PreviewWindow.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

#include "catalog/GlimraLib.h"
#include "controls/VortaPreviewImage.h"
#include "platform/MessageService.h"
#include "platform/ui/EventGuard.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/ResultWriter.h"
#include "shapes/StoneFilter.h"
#include "shell/PreviewContent.h"
#include "shell/PreviewListView.h"
#include "ui_QX3PreviewFm.h"

namespace glimra::shell {

// Becomes null by itself when the window is deleted.
QPointer<TQX3PreviewFm> QX3PreviewFm;
// Cleared on closing, when the window object may still exist; OpenOrRefresh therefore tests both
// this flag and the pointer.
bool PreviewOpen = false;
bool PreviewBusy = false;

namespace {

constexpr int SelectedPenWidth = 3;
constexpr int PenWidth = 1;
const char* const DeleteAllQuestion = "Are you sure want to delete all shapes?.";
const char* const NoDocumentMessage = "Open a document to create the stones in.";

// Sets PreviewBusy for a scope, also when the work raises.
class BusyScope {
public:
    BusyScope() { PreviewBusy = true; }
    // Sets false instead of the former value, so scopes must not be nested: the inner one would
    // end the outer one early.
    ~BusyScope() { PreviewBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Three stones on a line: the button's picture.
QIcon CreateStonesPicture() {
    QPixmap picture(40, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    const QColor colours[] = {QColor(0x3A, 0x7B, 0xD5), QColor(0xD5, 0x3A, 0x5B), QColor(0x3A, 0xB5, 0x6B)};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colours[i]);
        // The stones start at x 2, 15 and 28 and are 11 wide, so the last ends at 39, inside the
        // 40 pixels.
        painter.drawEllipse(QRectF(2 + 13 * i, 4, 11, 11));
    }
    return QIcon(picture);
}

// A host that cannot be reached counts as having no document, so the caller shows its message
// instead of passing on the exception.
bool DocumentOpen() {
    try {
        return shapes::ConnectHost().HasDocument;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TQX3PreviewFm::TQX3PreviewFm() : platform::Form(nullptr), ui(std::make_unique<Ui::QX3PreviewFm>()) {
    ui->setupUi(this);
    FormCreate();
}

TQX3PreviewFm::~TQX3PreviewFm() = default;

controls::TVortaPreviewImage* TQX3PreviewFm::PreviewImage() const { return ui->PreviewImage; }
TPreviewListView* TQX3PreviewFm::PListView() const { return ui->PListView; }

void TQX3PreviewFm::FormCreate() {
    ui->CreateStonesButton->setIcon(CreateStonesPicture());
    ui->CreateStonesButton->setIconSize(QSize(40, 20));
    BuildPopupMenu();
    platform::OnClick(ui->CreateStonesButton, this, [this] { CreateStonesButtonClick(); });
    platform::Bind(ui->PListView, &QListWidget::itemSelectionChanged, this, [this] { PListViewClick(); });
    platform::Bind(ui->PreviewImage, &controls::TVortaPreviewImage::DoubleClicked, this,
                   [this] { PreviewImageDblClick(); });
    // The position given is ignored because it is relative to the list, while popup needs global
    // coordinates.
    connect(ui->PListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { popupMenu1_->popup(QCursor::pos()); });
    // Tool window on top, client height + 1, scaled, key preview on.
    ApplyWindowConventions();
    // Applies pending layout changes first, so that rect() below has the final size for centring.
    if (layout()) layout()->activate();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TQX3PreviewFm::BuildPopupMenu() {
    popupMenu1_ = new QMenu(this);
    // Binds each entry to a member function through the guarded Bind; the action belongs to the
    // menu it is added to.
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (TQX3PreviewFm::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        platform::Bind(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    add(popupMenu1_, "Selectall1", "Select all", &TQX3PreviewFm::Selectall1Click);
    add(popupMenu1_, "Clearselection1", "Clear selection", &TQX3PreviewFm::Clearselection1Click);
    popupMenu1_->addSeparator();
    add(popupMenu1_, "Deleteselected1", "Delete selected", &TQX3PreviewFm::Deleteselected1Click);
    add(popupMenu1_, "Deleteall1", "Delete all", &TQX3PreviewFm::Deleteall1Click);
    popupMenu1_->addSeparator();
    QMenu* removeEffect = popupMenu1_->addMenu(QStringLiteral("Remove effect"));
    removeEffect->setObjectName(QStringLiteral("Removeeffect1"));
    add(removeEffect, "Outline1", "Outline", &TQX3PreviewFm::Outline1Click);
    add(removeEffect, "Fill1", "Fill", &TQX3PreviewFm::Fill1Click);
}

// Fills the rows and the drawing from PreviewShapes. It leaves pen widths and enabled states as
// PreviewContentOf built them, so callers must run PListViewClick afterwards, once the busy scope
// has ended.
void TQX3PreviewFm::RebuildPreview(bool Refit, bool SelectRows) {
    BusyScope busy;
    const shapes::TGlimraShapesNew& list = *shapes::PreviewShapes;
    {
        // Without the blocker, clearing and each selected row would raise a selection change while
        // rows and drawing do not yet match.
        const QSignalBlocker quiet(ui->PListView);
        ui->PListView->clear();
        for (int i = 0; i < list.ShapeCount(); ++i) {
            const shapes::TOneShapeNew& shape = list.GetShape(i);
            ui->PListView->AddRow(QString::number(i + 1),
                                  {shape.StoneCount(), shape.Outline().StoneCount(),
                                   shape.Fill().StoneCount() + shape.Clip().StoneCount()},
                                  SelectRows);
        }
    }
    controls::TVortaPreviewImage& image = *ui->PreviewImage;
    image.Shapes = PreviewContentOf(list, catalog::GlimraLib);
    // Without Refit the constants already calculated are kept, so the view does not jump after a
    // deletion; the first drawing needs them in any case.
    if (Refit || !image.PrKoeffCalculated) image.ReCalculateConst();
    image.DrawShapes();
}

// Carries the selection over to the drawing: curves are always enabled and only get a wider pen
// when selected, while stones are drawn for selected shapes alone.
void TQX3PreviewFm::PListViewClick() {
    if (PreviewBusy) return;
    controls::TVortaPreviewImage& image = *ui->PreviewImage;
    // The smaller count keeps the index within both the rows and the drawn shapes.
    const int rows = std::min(ui->PListView->count(), controls::ShapeCountOf(image.Shapes));
    for (int i = 0; i < rows; ++i) {
        const bool selected = ui->PListView->item(i)->isSelected();
        for (controls::TVortaPreviewPath& path : image.Shapes.Shape[i].Path) {
            if (path.type_ == controls::PreviewBezierPath) {
                path.PenWidth = selected ? SelectedPenWidth : PenWidth;
                path.Enabled = true;
            } else if (path.type_ == controls::PreviewCircle) {
                path.Enabled = selected;
            }
        }
    }
    image.DrawShapes();
    image.update();
}

void TQX3PreviewFm::Refresh(bool selectRows) {
    RebuildPreview(false, selectRows);
    PListViewClick();
}

void TQX3PreviewFm::Selectall1Click() {
    {
        // Blocks the list's own signal, so the drawing is renewed once, by the explicit call
        // below.
        const QSignalBlocker quiet(ui->PListView);
        ui->PListView->selectAll();
    }
    PListViewClick();
}

void TQX3PreviewFm::Clearselection1Click() {
    {
        const QSignalBlocker quiet(ui->PListView);
        ui->PListView->clearSelection();
    }
    PListViewClick();
}

// Puts every shape not named in rows into a new list and makes that the preview list. The rows
// must ascend for binary_search: of shapes 0 to 3, rows 1 and 3 leave 0 and 2. Afterwards nothing
// is selected, even when rows was empty.
void TQX3PreviewFm::RemoveShapes(const std::vector<int>& rows) {
    shapes::TGlimraShapesNew kept;
    const shapes::TGlimraShapesNew& list = *shapes::PreviewShapes;
    for (int i = 0; i < list.ShapeCount(); ++i)
        if (!std::binary_search(rows.begin(), rows.end(), i)) kept.AddShape(list.GetShape(i));
    *shapes::PreviewShapes = std::move(kept);
    Refresh(false);
}

void TQX3PreviewFm::Deleteselected1Click() {
    if (PreviewBusy) return;
    RemoveShapes(ui->PListView->SelectedRows());
}

void TQX3PreviewFm::Deleteall1Click() {
    // An empty list returns before the question is asked.
    if (PreviewBusy || shapes::PreviewShapes->ShapeCount() == 0) return;
    if (platform::GlimraMessage(DeleteAllQuestion, platform::MessageIcon::Warning, platform::MessageButtons::YesNo) !=
        platform::MessageResult::Yes)
        return;
    shapes::PreviewShapes->Clear();
    Refresh(false);
    close();
}

// Gives the shape's own curve to the setter of the chosen effect. Fill and clip go together
// because the row counts them together.
void TQX3PreviewFm::RemoveEffect(bool fill) {
    if (PreviewBusy) return;
    const std::vector<int> rows = ui->PListView->SelectedRows();
    {
        // Ends before Refresh, whose rebuild opens a busy scope of its own.
        BusyScope busy;
        for (const int i : rows) {
            shapes::TOneShapeNew& shape = shapes::PreviewShapes->GetShape(i);
            if (fill) {
                shape.SetFill(shape.Curve());
                shape.SetClip(shape.Curve());
            } else {
                shape.SetOutline(shape.Curve());
            }
        }
    }
    Refresh(false);
}

void TQX3PreviewFm::Outline1Click() { RemoveEffect(false); }

void TQX3PreviewFm::Fill1Click() { RemoveEffect(true); }

// Writes the selected shapes to the document and drops those that were written; the window closes
// only once no row is left. If the write raises, the removal is not reached and the preview list
// keeps its shapes.
void TQX3PreviewFm::CreateStonesButtonClick() {
    if (PreviewBusy) return;
    const std::vector<int> rows = ui->PListView->SelectedRows();
    if (!rows.empty()) {
        if (!DocumentOpen()) {
            platform::GlimraMessage(NoDocumentMessage);
            return;
        }
        std::vector<int> written;
        {
            BusyScope busy;
            written = shapes::DrawShapesToHost(*shapes::PreviewShapes, rows);
        }
        // Only what reached the document leaves the preview.
        std::sort(written.begin(), written.end());
        RemoveShapes(written);
    }
    if (ui->PListView->count() == 0) close();
}

void TQX3PreviewFm::PreviewImageDblClick() {
    if (PreviewBusy) return;
    controls::TVortaPreviewImage& image = *ui->PreviewImage;
    image.ReCalculateConst();
    image.DrawShapes();
    image.update();
}

// Only the flag changes; PreviewShapes is kept, so the window can be opened again on the same
// list.
void TQX3PreviewFm::FormClose() { PreviewOpen = false; }

void TQX3PreviewFm::wheelEvent(QWheelEvent* event) {
    // Exceptions must not leave a Qt event handler, hence the guard. The wheel reaches the image
    // from wherever in the window the event was not taken.
    platform::RunGuarded([&] { ui->PreviewImage->ForwardWheel(event->angleDelta().y()); });
    event->accept();
}

namespace {

// Reuses an open window and otherwise replaces any closed one with a new one. Either way all rows
// end up selected; a new window is always fitted, whatever refit says.
void OpenOrRefresh(bool refit) {
    if (PreviewOpen && QX3PreviewFm) {
        QX3PreviewFm->RebuildPreview(refit, true);
        QX3PreviewFm->PListViewClick();
        return;
    }
    ReleasePreview();
    // Set after ReleasePreview, which clears it.
    PreviewOpen = true;
    QX3PreviewFm = new TQX3PreviewFm();
    QX3PreviewFm->RebuildPreview(true, true);
    QX3PreviewFm->PListViewClick();
    QX3PreviewFm->show();
}

}  // namespace

void ShowPreview() {
    if (shapes::ResultMode == shapes::ResultNothing) return;
    // An update of the preview keeps the present view; any other result fits it again.
    OpenOrRefresh(shapes::ResultMode != shapes::ResultUpdatePreview);
}

// As ShowPreview, but a command that created nothing must not keep the
// designer from a closed window's list.
void OpenPreviewWindow() {
    // Covers only a closed window. With the window open and nothing created, ShowPreview returns
    // at once and leaves the selection as it is.
    if (shapes::ResultMode == shapes::ResultNothing && !PreviewOpen) {
        OpenOrRefresh(true);
        return;
    }
    ShowPreview();
}

void ClosePreview() {
    if (QX3PreviewFm && QX3PreviewFm->isVisible()) QX3PreviewFm->close();
    // Also covers a window that was hidden or already gone, where close is not called.
    PreviewOpen = false;
}

// Deletes at once, so it must not be called from one of the window's own handlers. Deleting null
// does nothing, so it may run when no window exists.
void ReleasePreview() {
    delete QX3PreviewFm.data();
    QX3PreviewFm = nullptr;
    PreviewOpen = false;
    PreviewBusy = false;
}

}  // namespace glimra::shell
