// The main window: the Line and Fill pages, the preview button and the main
// menu.
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QToolButton>

#include "catalog/GlimraLib.h"
#include "catalog/ui/QX3CatalogEditorForm.h"
#include "controls/VortaSpinEdit.h"
#include "editing/ui/StencilWindow.h"
#include "editing/AlongCurve.h"
#include "fills/FillEntry.h"
#include "fills/ui/BitmapFillWizard.h"
#include "platform/MessageService.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "shapes/GlimraShapes.h"
#include "shapes/HostConnection.h"
#include "shapes/StoneFilter.h"
#include "shell/AboutForm.h"
#include "shell/Favorites.h"
#include "shell/MainForm.h"
#include "shell/PreviewWindow.h"
#include "shell/StatisticsWindow.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {
namespace {

constexpr const char* SelectStonesText = "Select stones from list.";
constexpr const char* SelectShapesText = "Select shapes";
constexpr const char* NothingToShowText = "There is nothing to show. Create stones first.";
constexpr const char* RestartPluginText = "Restart plugin";
// These three are positions in the FLF_MethodCB box, so they have to follow any change in the
// order of its items.
constexpr int BitmapFillItem = 7;
constexpr int CenterLineFillItem = 3;
constexpr int RandomFillItem = 6;

// Create and preview commands show the preview unless they created in the
// document (the preview itself ignores a command that made nothing).
void ShowPreviewOfResult() {
    if (shapes::ResultMode != shapes::ResultCreate) ShowPreview();
}

}  // namespace

void TQX3MainFm::ACF_StonesCreateClick(int tag) {
    // The clicked button's tag is the result mode. It is stored before the checks, so it changes
    // even when the command stops at the warning.
    shapes::ResultMode = static_cast<std::uint8_t>(tag);
    // Has to come before the count test, which reads the filter this call collects.
    CollectStoneFilter(false);
    if (shapes::StoneFilter.Count == 0) {
        platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning);
        return;
    }
    // The arguments go by position and many neighbours are plain numbers, so two swapped ones
    // could still compile; check the order against the declaration. The contour steps are cut to a
    // whole number by the cast, so 2.9 counts as 2.
    editing::StartStonesAlongCurve(ui->ACF_MethodCB->currentIndex(), ui->ACF_dx->Value(),
                                   ui->ACF_ContourDirection->currentIndex(),
                                   static_cast<int>(ui->ACF_ContourSteps->Value()), ui->ACF_dy->Value(),
                                   ui->ACF_gap->Value(), ui->ACF_ContourCorner->currentIndex(),
                                   ui->ACF_OrderInside->isChecked(), ui->ACF_AccelerationDX->Value(),
                                   ui->ACF_AccelerationDY->Value(), ui->ACF_OffsetSteps->ValueInteger(),
                                   ui->ACF_OffsetDy->Value(), ui->ACF_OffsetReverse->isChecked());
    ShowPreviewOfResult();
}

void TQX3MainFm::FLF_StonesCreateClick(int tag) {
    const int method = ui->FLF_MethodCB->currentIndex();
    // The wizard branch leaves before the result mode is touched, so the mode of the previous
    // command stays in force.
    if (method == BitmapFillItem) {
        FL8F_StartWizardButtonClick();
        return;
    }
    shapes::ResultMode = static_cast<std::uint8_t>(tag);
    // Order 0 is forced for item 6, and for item 3 only while its fill box is checked; item 3
    // unchecked passes false, like the remaining methods.
    CollectStoneFilter((method == CenterLineFillItem && ui->FL4F_WithFill->isChecked()) || method == RandomFillItem);
    if (shapes::StoneFilter.Count == 0) {
        platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning);
        return;
    }
    // Tested after the stones, so a user who has chosen neither stones nor shapes sees only the
    // stone message.
    if (shapes::ConnectHost().SelectedCount == 0) {
        platform::GlimraMessage(SelectShapesText, platform::MessageIcon::Warning);
        return;
    }
    // The controls of all these methods are passed whatever method is chosen, the index in front
    // telling them apart. Again the order of the arguments is all that links a control to its
    // parameter.
    fills::StartFill(method, ui->FLF_dx->Value(), ui->FLF_dy->Value(), ui->FLF_gap->Value(), ui->FL1F_Angle->Value(),
                     ui->FL1F_AutoMatch->isChecked(), ui->FL2F_Angle->Value(), ui->FL3F_ContourCorners->currentIndex(),
                     ui->FL4F_WithFill->isChecked(), ui->FL5F_StyleCB->currentIndex(),
                     ui->FL5F_ContourSteps->ValueInteger(), ui->FL6F_MethodCB->currentIndex(),
                     ui->FL6F_CenterOnRotation->isChecked(), ui->FL6F_MethodParameter->Value(),
                     ui->FL7F_MetodCB->currentIndex(), ui->FL7F_RandomStonesCount->ValueInteger());
    ShowPreviewOfResult();
}

// The bitmap wizard takes the units box as millimetres (0) or inches (1).
void TQX3MainFm::FL8F_StartWizardButtonClick() {
    // There is no test for an empty filter here, so the wizard opens even when no stone is
    // selected. It also gets a callback that collects the filter again with order 0 forced; that
    // callback holds this window's pointer and must not outlive it.
    CollectStoneFilter(true);
    fills::ShowBitmapFillWizard({ui->FUnitsCB->currentIndex(), [this] { CollectStoneFilter(true); }, ShowPreview});
}

void TQX3MainFm::ToolButton1Click() {
    // The list may not exist yet, so the pointer is tested before its count; a missing list and an
    // empty one give the same message.
    if (shapes::PreviewShapes && shapes::PreviewShapes->Count() > 0) OpenPreviewWindow();
    else platform::GlimraMessage(NothingToShowText, platform::MessageIcon::Information);
}

void TQX3MainFm::ShowAboutClick() { ShowAbout(this); }

namespace {

// A snapshot of plain IDs, which stays usable when the stone records themselves are replaced.
std::vector<int> FavoriteIds(const catalog::TGlimraLib& lib) {
    std::vector<int> ids;
    for (const catalog::TOneStone& stone : lib.StonesList())
        if (stone.ShowInFavorite) ids.push_back(stone.ID);
    return ids;
}

// The catalog may have been reloaded from its files, whose favourite flags
// are stale: exactly the favourites held before the editor opened come back.
void ApplyFavorites(catalog::TGlimraLib& lib, const std::vector<int>& ids) {
    // First pass clears, second pass sets. With stones 1 and 2 flagged in the catalog and 2 and 3
    // in the snapshot, none is flagged after this loop, and 2 and 3 are after the next.
    for (catalog::TOneStone stone : lib.StonesList()) {
        if (!stone.ShowInFavorite) continue;
        stone.ShowInFavorite = false;
        lib.SetStonebyID(stone.ID, stone);
    }
    for (int id : ids) {
        // A stone deleted in the editor is still in the snapshot but no longer in the catalog.
        if (!lib.IsStoneExistsByStoneID(id)) continue;
        catalog::TOneStone stone = lib.GetStonebyID(id);
        stone.ShowInFavorite = true;
        lib.SetStonebyID(id, stone);
    }
}

}  // namespace

void TQX3MainFm::Menu_ShowCatalogClick() {
    // Taken before the editor can change or reload the catalog; without a catalog the snapshot is
    // empty.
    const std::vector<int> favourites = catalog::GlimraLib ? FavoriteIds(*catalog::GlimraLib) : std::vector<int>{};
    SaveFavorites();
    try {
        // Lives only inside the try block, so it has ended before the lists are reloaded, on
        // success and on failure alike.
        platform::ScopedNormalStyle normal(this);
        catalog::ShowCatalogEditor(this);
    } catch (...) {
        // A failed save leaves the edited catalog in memory: the lists follow it.
        ReloadAfterCatalogEdit(favourites);
        // Passed on once the lists match the catalog again, so the caller still learns of the
        // failure.
        throw;
    }
    ReloadAfterCatalogEdit(favourites);
}

void TQX3MainFm::ReloadAfterCatalogEdit(const std::vector<int>& favourites) {
    if (!catalog::GlimraLib) return;
    // The flags live in the catalog object, so they are put back before the lists are filled from
    // it.
    ApplyFavorites(*catalog::GlimraLib, favourites);
    LoadColorImages();
    LoadStoneImages();
    FillSeriesList();
    FillFavoritesList();
    DropStaleSelectedRows();
    if (ui->FSeries->count() > 0) ui->FSeries->setCurrentIndex(0);
    // Called directly because setCurrentIndex signals nothing when row 0 is already current, and
    // the lists that depend on the series would then keep their old rows.
    FSeriesChange();
}

void TQX3MainFm::BindCommands() {
    // One handler serves the three buttons; the tag, read at the click, tells it which result mode
    // to use. The button pointer is captured by value, since the loop variable is gone by then.
    for (QPushButton* button : {ui->ACF_StonesCreate, ui->ACF_StonesPreview, ui->ACF_StonesPreviewUpdate})
        platform::OnClick(button, this, [this, button] { ACF_StonesCreateClick(platform::ControlTag(button)); });
    for (QPushButton* button : {ui->FLF_StonesCreate, ui->FLF_StonesPreview, ui->FLF_StonesPreviewUpdate})
        platform::OnClick(button, this, [this, button] { FLF_StonesCreateClick(platform::ControlTag(button)); });
    platform::OnClick(ui->FL8F_StartWizardButton, this, [this] { FL8F_StartWizardButtonClick(); });
    platform::OnClick(ui->FL6F_SetMasterShape, this, [] { fills::SetFillMasterShape(); });
    platform::OnClick(ui->ToolButton1, this, [this] { ToolButton1Click(); });
    platform::Bind(ui->Menu_Help, &QAction::triggered, this, [this] { ShowAboutClick(); });
    platform::Bind(ui->Menu_ShowCatalog, &QAction::triggered, this, [this] { Menu_ShowCatalogClick(); });
    platform::OnClick(ui->QuickStatistics, this, [] { ShowStatistics(); });
    platform::Bind(ui->Menu_CostCalculator, &QAction::triggered, this, [] { ShowStatistics(); });
    platform::Bind(ui->Menu_Stencil, &QAction::triggered, this,
                   [this] { editing::ShowStencilDialog(ui->FUnitsCB->currentIndex()); });
    platform::Bind(ui->Menu_VerticalHorizontalView, &QAction::triggered, this, [this] {
        QComboBox* box = ui->InvisibleFormVerticalHorizontalView;
        // Switches between rows 0 and 1; with no row chosen, -1 becomes 0. The change handler is
        // called by hand because BindHandlers does not connect this box.
        box->setCurrentIndex((box->currentIndex() + 1) % 2);
        InvisibleFormVerticalHorizontalViewChange();
    });
    platform::Bind(ui->Menu_MinimizeMaximize, &QAction::triggered, this, [this] {
        QComboBox* box = ui->InvisibleFormMinimizeMaximize;
        box->setCurrentIndex((box->currentIndex() + 1) % 2);
        InvisibleFormMinimizeMaximizeChange();
    });
    // Static storage lets the lambdas below use the table without capturing it, long after this
    // function has returned.
    static constexpr int Scales[] = {100, 125, 150, 200};
    for (QAction* item : {ui->Menu_Scale100, ui->Menu_Scale125, ui->Menu_Scale150, ui->Menu_Scale200})
        platform::Bind(item, &QAction::triggered, this, [item] {
            // Keeps the tag inside the four-entry table: 2 selects 150, and a stray 7 is held at 3
            // and selects 200.
            const int tag = std::clamp(platform::ControlTag(item), 0, 3);
            // The factor is only written to the settings file here; nothing is resized now, hence
            // the message that follows.
            platform::WriteIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", Scales[tag]);
            platform::GlimraMessage(RestartPluginText, platform::MessageIcon::Information);
        });
}

void TQX3MainFm::BindHandlers() {
    platform::OnComboChange(ui->FSeries, this, [this] { FSeriesChange(); });
    platform::OnComboChange(ui->FSizes, this, [this] { FSizesChange(); });
    // A colour change goes through the size handler, so work added there runs for both boxes.
    platform::OnComboChange(ui->FColors, this, [this] { FSizesChange(); });
    for (QTreeView* list : {ui->FStones, ui->FFavorites, ui->FSelected}) {
        platform::Bind(list, &QAbstractItemView::doubleClicked, this, [this] { FStonesDblClick(); });
        platform::Bind(list, &QWidget::customContextMenuRequested, this, [this, list] {
            // Runs before the menu pops up, so whatever it changes on the items is visible at
            // once.
            PopupMenuFStonesRightClickPopup();
            ui->PopupMenuFStonesRightClick->popup(QCursor::pos());
        });
    }
    // The lists need their models before this point: a view without one has no selection model,
    // and setting another model later replaces it and leaves this connection on the old one.
    // FSelected is left out, so selecting there does not run FStonesChange.
    for (QTreeView* list : {ui->FStones, ui->FFavorites})
        platform::Bind(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                       [this] { FStonesChange(); });
    platform::OnClick(ui->FillFSelectedButton, this, [this] { FillFSelectedButtonClick(); });
    platform::Bind(ui->FStonesPU_SelectAll, &QAction::triggered, this, [this] { FStonesPU_SelectAllClick(); });
    platform::Bind(ui->FStonesPU_AddToFavorites, &QAction::triggered, this,
                   [this] { FStonesPU_AddToFavoritesClick(); });
    platform::Bind(ui->FStonesPU_RemoveFromFavorites, &QAction::triggered, this,
                   [this] { FStonesPU_RemoveFromFavoritesClick(); });
    // The Line and Fill method boxes share one handler, which tells them apart by the box passed
    // in.
    platform::OnComboChange(ui->ACF_MethodCB, this, [this] { ACF_MethodCBChange(ui->ACF_MethodCB); });
    platform::OnComboChange(ui->FLF_MethodCB, this, [this] { ACF_MethodCBChange(ui->FLF_MethodCB); });
    platform::OnComboChange(ui->FL6F_MethodCB, this, [this] { FL6F_MethodCBChange(); });
    platform::OnComboChange(ui->FL7F_MetodCB, this, [this] { FL7F_MetodCBChange(); });
    platform::OnCheckClick(ui->ACF_OrderInside, this, [this] { ACF_OrderInsideClick(); });
    platform::OnComboChange(ui->FUnitsCB, this, [this] { FUnitsCBChange(); });
}

}  // namespace glimra::shell
