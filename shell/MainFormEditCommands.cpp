// The main window: the Edit, Search and Tools pages, the quick tool bar and
// the popup menus that run edit operations.
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

#include "controls/VortaSpinEdit.h"
#include "editing/EditEntries.h"
#include "editing/EditState.h"
#include "platform/MessageService.h"
#include "platform/ui/ControlKind.h"
#include "platform/ui/EventGuard.h"
#include "shapes/StoneFilter.h"
#include "shell/MainForm.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {
namespace {

using editing::TEditOps;
using editing::TSearchOps;

// Shown both when no stone is chosen and, by SRF_ReplaceClick, when more than one is.
constexpr const char* SelectStonesText = "Select stones from list.";

// This only shows the message; the caller has to return by itself.
void RefuseWithoutStones() { platform::GlimraMessage(SelectStonesText, platform::MessageIcon::Warning); }

// Valid indexes run from 0 to count - 1, so an empty box, whose current index is -1, always fails.
bool WithinBox(const QComboBox* box, int index) { return index >= 0 && index < box->count(); }

// The menu items' counterpart of platform::OnClick.
template <class Handler>
void OnTrigger(QAction* item, QObject* context, Handler handler) {
    platform::Bind(item, &QAction::triggered, context, std::move(handler));
}

// The rows whose button only opens a menu: the chosen item runs the command.
void OpenAtCursor(QMenu* menu) { menu->popup(QCursor::pos()); }

}  // namespace

// Asks the keyboard for its present state instead of using the state of the last event handled.
bool IsShiftDown() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

// The chosen stones travel through the global shapes::StoneFilter, not as arguments, so it has to
// be collected before the operation starts. The same order holds in the handlers below that use
// stones.
void TQX3MainFm::EDF_ConvertClick(int tag) {
    CollectStoneFilter(false);
    editing::StartConvertStones(TEditOps{tag});
}

// Works without the stone filter; only the distance from the spin box is read at this moment.
void TQX3MainFm::EDF_FixIntersectionsItemClick(int tag) {
    editing::StartFixIntersections(TEditOps{tag}, ui->EDF_IntersectionsDistance->Value());
}

// The one command in these handlers that collects with ForceOrder0 set. The button and both master
// shape menu items end here and differ only in their tag.
void TQX3MainFm::EDF_ReplaceClick(int tag) {
    CollectStoneFilter(true);
    editing::StartReplaceShapes(TEditOps{tag});
}

// The tag is the alignment itself, so the second operation stays empty.
void TQX3MainFm::EDF_AlignItemClick(int tag) {
    CollectStoneFilter(false);
    editing::StartAlignStones(TEditOps{tag}, TEditOps{});
}

// Here the first operation is fixed and the tag goes second, the reverse of EDF_AlignItemClick.
void TQX3MainFm::QuickLineEndClick(int tag) {
    CollectStoneFilter(false);
    editing::StartAlignStones(TEditOps{editing::DistributeAlongCurve}, TEditOps{tag});
}

void TQX3MainFm::EDF_ConnectStonesClick() {
    CollectStoneFilter(false);
    // The count is valid only after the collection above. With nothing chosen the user gets the
    // message and no operation starts.
    if (shapes::StoneFilter.Count == 0) {
        RefuseWithoutStones();
        return;
    }
    editing::StartEditTools(TEditOps{editing::ConnectStonesOp}, ui->ACF_dx->Value());
}

// Unlike EDF_ConnectStonesClick, this starts even when no stone is chosen.
void TQX3MainFm::ResizeDesignClick() {
    CollectStoneFilter(false);
    editing::StartEditTools(TEditOps{editing::ResizeDesignOp}, 0);
}

// The Search page's buttons pass false for inSelection and the stone lists' menu passes true.
// Shift is read when the command runs.
void TQX3MainFm::SRF_SearchClick(int tag, bool inSelection) {
    CollectStoneFilter(false);
    editing::StartSearchStones(TSearchOps{tag}, inSelection, IsShiftDown());
}

void TQX3MainFm::SRF_ReplaceClick(int tag) {
    CollectStoneFilter(false);
    // Exactly one stone has to be chosen as the replacement; none or two are both refused.
    if (shapes::StoneFilter.Count != 1) {
        RefuseWithoutStones();
        return;
    }
    editing::StartSearchStones(TSearchOps{tag}, false, false);
}

// Shift has no effect here, and the number of chosen stones is not checked.
void TQX3MainFm::SRF_SelectUnderClick(int tag) {
    CollectStoneFilter(false);
    editing::StartSearchStones(TSearchOps{tag}, false, false);
}

// A box left empty (or an index the box does not hold) runs nothing: the
// operation would read past the catalog's lists.
void TQX3MainFm::TLS_TextureClick(int tag) {
    const int texture = ui->TLS_TextureCB->currentIndex();
    const int tiling = ui->TLS_TextureTilingCB->currentIndex();
    // Only setting a texture needs valid choices. Any other tag, such as that of the remove
    // button, goes through even when a box is empty and its index is -1.
    if (tag == editing::SetTextureOp && !(WithinBox(ui->TLS_TextureCB, texture) &&
                                          WithinBox(ui->TLS_TextureTilingCB, tiling)))
        return;
    editing::StartTextureTools(TEditOps{tag}, texture, tiling);
}

void TQX3MainFm::TLS_ModelImportClick() {
    const int model = ui->TLS_ModelCB->currentIndex();
    if (!WithinBox(ui->TLS_ModelCB, model)) return;
    // The model's index travels in the argument that TLS_TextureClick uses for the texture, and
    // the tiling is a plain 0.
    editing::StartTextureTools(TEditOps{editing::ImportModelOp}, model, 0);
}

void TQX3MainFm::BindEditCommands() {
    // The tag is read at each click, not while binding, so one handler serves several buttons and
    // a tag changed later takes effect. The tags have to match the values of the editing
    // operations, since they are converted to them unchecked.
    auto tagged = [this](QAbstractButton* button, auto handler) {
        platform::OnClick(button, this, [this, button, handler] { (this->*handler)(platform::ControlTag(button)); });
    };
    // The same for menu items, whose tags follow the same rule.
    auto taggedItem = [this](QAction* item, auto handler) {
        OnTrigger(item, this, [this, item, handler] { (this->*handler)(platform::ControlTag(item)); });
    };

    // Edit page.
    for (QAbstractButton* button : {ui->EDF_ConvertToStones, ui->EDF_ConvertToCircles})
        tagged(button, &TQX3MainFm::EDF_ConvertClick);
    // The button's own tag is not used: it opens the menu, and the tag of the chosen item decides
    // what happens to the stones.
    platform::OnClick(ui->EDF_FixIntersections, this, [this] { OpenAtCursor(ui->PopupMenuEditDeleteStones); });
    for (QAction* item : {ui->EditDeleteStones_Delete, ui->EditDeleteStones_DeleteAndShift,
                          ui->EditDeleteStones_Select})
        taggedItem(item, &TQX3MainFm::EDF_FixIntersectionsItemClick);
    tagged(ui->EDF_ReplaceWithStones, &TQX3MainFm::EDF_ReplaceClick);
    // Both items share their handler with the EDF_ReplaceWithStones button above.
    platform::OnClick(ui->EDF_ReplaceWithShape, this, [this] { OpenAtCursor(ui->PopupMenuEditSetMasterShape); });
    for (QAction* item : {ui->EditMasterShape_Set, ui->EditMasterShape_Replace})
        taggedItem(item, &TQX3MainFm::EDF_ReplaceClick);
    platform::OnClick(ui->EDF_Align, this, [this] { OpenAtCursor(ui->PopupMenuEditSpacingStones); });
    for (QAction* item : {ui->EditSpacing_PlaceOnCurve, ui->EditSpacing_Distribute, ui->EditSpacing_BetweenNodes})
        taggedItem(item, &TQX3MainFm::EDF_AlignItemClick);
    // This operation and the mirror below take neither stones nor a value, so no filter is
    // collected and 0 is passed.
    platform::OnClick(ui->EDF_DeleteCurves, this,
                      [] { editing::StartEditTools(TEditOps{editing::DeleteCurvesOp}, 0); });
    platform::OnClick(ui->EDF_Mirror, this, [] { editing::StartEditTools(TEditOps{editing::MirrorOp}, 0); });
    platform::OnClick(ui->EDF_ConnectStones, this, [this] { EDF_ConnectStonesClick(); });

    // Quick tool bar.
    platform::OnClick(ui->QuickAlignStonesAlongCurve, this,
                      [this] { EDF_AlignItemClick(editing::DistributeAlongCurve); });
    for (QAbstractButton* button : {ui->QuickAddStoneToLine, ui->QuickRemoveStoneFromLine})
        tagged(button, &TQX3MainFm::QuickLineEndClick);
    // Runs the menu's delete command directly, with the distance set on the Edit page.
    platform::OnClick(ui->QuickFixIntersections, this,
                      [this] { EDF_FixIntersectionsItemClick(editing::DeleteOverlapping); });
    platform::OnClick(ui->QuickResizeDesign, this, [this] { ResizeDesignClick(); });
    OnTrigger(ui->FStonesPU_ResizeDesign, this, [this] { ResizeDesignClick(); });

    // Search page and the stone lists' menu.
    for (QAbstractButton* button :
         {ui->SRF_SelectAllStones, ui->SRF_SelectBySize, ui->SRF_SelectByColor, ui->SRF_SelectSameStones})
        platform::OnClick(button, this, [this, button] { SRF_SearchClick(platform::ControlTag(button), false); });
    // The same search as the buttons above, limited to the current selection.
    for (QAction* item : {ui->FStonesPU_SearchSameSize, ui->FStonesPU_SearchSameColor, ui->FStonesPU_SearchSameStone})
        OnTrigger(item, this, [this, item] { SRF_SearchClick(platform::ControlTag(item), true); });
    for (QAbstractButton* button : {ui->SRF_Replace, ui->SRF_ChangeColor, ui->SRF_ChangeSize})
        tagged(button, &TQX3MainFm::SRF_ReplaceClick);
    // Each menu item borrows the tag of its button on the Search page, so the operation is set in
    // one place and the item's own tag is never read.
    const std::pair<QAction*, QAbstractButton*> applyItems[] = {{ui->FStonesPU_ApplyToSelected, ui->SRF_Replace},
                                                                {ui->FStonesPU_ApplyOnlyColor, ui->SRF_ChangeColor},
                                                                {ui->FStonesPU_ApplyOnlySize, ui->SRF_ChangeSize}};
    for (const auto& [item, button] : applyItems)
        OnTrigger(item, this, [this, button] { SRF_ReplaceClick(platform::ControlTag(button)); });
    for (QAbstractButton* button : {ui->SRF_SelectUnderOutline, ui->SRF_SelectUnderShape, ui->SRF_SelectBetweenStones})
        tagged(button, &TQX3MainFm::SRF_SelectUnderClick);

    // Tools page and its menu entry.
    for (QAbstractButton* button : {ui->TLS_TextureSet, ui->TLS_TextureRemove})
        tagged(button, &TQX3MainFm::TLS_TextureClick);
    platform::OnClick(ui->TLS_ModelImport, this, [this] { TLS_ModelImportClick(); });
    // Captures nothing, so the button and the menu entry can share it.
    auto centerLine = [] { editing::StartEditTools(TEditOps{editing::CenterLineOp}, 0); };
    platform::OnClick(ui->TLS_CreateCenterLine, this, centerLine);
    OnTrigger(ui->Menu_CreateCenterLine, this, centerLine);
    platform::OnClick(ui->TLS_IntersectionsButton, this,
                      [] { editing::StartEditTools(TEditOps{editing::FindIntersectionsOp}, 0); });
    OnTrigger(ui->Menu_GuidePrintout, this,
              [] { editing::StartEditTools(TEditOps{editing::GuidePrintoutOp}, 0); });
}

}  // namespace glimra::shell
