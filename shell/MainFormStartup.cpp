// The main window: creation, closing, pane arrangement, keys and hints.
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <typeinfo>

#include "catalog/CatalogUnit.h"
#include "platform/MessageService.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "shell/MainForm.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {

bool ListsUpdating = false;

namespace {

constexpr const char* SettingsNotSavedText = "The settings could not be saved.";
// Dynamic property that marks the objects whose enter and leave events eventFilter acts on.
constexpr const char* HintedProperty = "GlimraHinted";

// The image lists of the window: name, size, the folder of its drawings
// (empty: filled from the catalog).
struct ImageListEntry {
    const char* name;
    int width;
    int height;
    const char* artwork;
};
constexpr ImageListEntry ImageLists[] = {
    {"ACF_MethodCBImageList", 48, 48, "ACF_MethodCBImageList"},
    {"FLF_MethodCBImageList", 48, 48, "FLF_MethodCBImageList"},
    {"FL5F_StyleCBImageList", 32, 32, "FL5F_StyleCBImageList"},
    {"FL6F_MethodCBImageList", 32, 32, "FL6F_MethodCBImageList"},
    {"FL7F_MetodCBImageList", 32, 32, "FL7F_MetodCBImageList"},
    {"FOrderCBImageList", 42, 16, "FOrderCBImageList"},
    {"FDrawStonesCBImageList", 16, 16, "FDrawStonesCBImageList"},
    {"ACF_ContourDirectionImageList", 16, 16, "ACF_ContourDirectionImageList"},
    {"ACF_ContourCornerImageList", 16, 16, "ACF_ContourCornerImageList"},
    {"FL3F_ContourCornersImageList", 16, 16, "FL3F_ContourCornersImageList"},
    {"FStonesImageList", 12, 12, ""},
    {"FColorsImageList", 30, 30, ""},
    {"TLS_TextureCBImageList", 48, 48, ""},
    {"TLS_ModelCBImageList", 48, 48, ""},
};

constexpr const char* TabArtwork[] = {"tabs/line.svg", "tabs/fill.svg", "tabs/edit.svg", "tabs/search.svg",
                                      "tabs/tools.svg"};

// Compares exact types, so a class derived from one of these three does not count. A true result
// also tells callers that the object is a QWidget, which their static_cast relies on.
bool IsHintedKind(const QObject* object) {
    const std::type_info& type = typeid(*object);
    return type == typeid(QToolButton) || type == typeid(QPushButton) || type == typeid(QComboBox);
}

}  // namespace

// The order matters: setupUi creates the controls that the later steps use, and the image lists
// must exist before the stone models look one up. FormCreate comes last, when the models and
// handlers are in place.
TQX3MainFm::TQX3MainFm() : platform::Form(nullptr), ui(std::make_unique<Ui::TQX3MainFm>()) {
    InitShellResources();
    ui->setupUi(this);
    // In a dialog every push button is auto-default: Enter in a box would run a command.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setProperty(HintedProperty, true);  // leaving the window clears the status bar too
    BuildImageLists();
    auto diameter = [](const TLI& row) { return DiameterText(row.ID); };
    const ImageList* stoneImages = FindImageList(QStringLiteral("FStonesImageList"));
    stonesModel_ = new StoneListModel(this, stoneImages, diameter);
    favoritesModel_ = new StoneListModel(this, stoneImages, diameter);
    selectedModel_ = new StoneListModel(this, stoneImages, diameter);
    SetupStoneList(ui->FStones, stonesModel_);
    SetupStoneList(ui->FFavorites, favoritesModel_);
    SetupStoneList(ui->FSelected, selectedModel_);
    // The bound of 5 is the length of TabArtwork, so a sixth tab would get no icon instead of
    // reading past the array.
    for (int i = 0; i < ui->FunctionPageControl->count() && i < 5; ++i)
        ui->FunctionPageControl->setTabIcon(i,
                                            QIcon(ArtworkPixmap(QStringLiteral(":/glimra/") + TabArtwork[i], 24, 24)));
    SetupDrawing();
    BindHandlers();
    BindCommands();
    BindEditCommands();
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and ui_TQX3MainFm.h is
// included above.
TQX3MainFm::~TQX3MainFm() = default;

void TQX3MainFm::BuildImageLists() {
    for (const ImageListEntry& entry : ImageLists) {
        auto* list = new ImageList(this, QString::fromLatin1(entry.name), entry.width, entry.height);
        if (*entry.artwork) list->LoadArtwork(QString::fromLatin1(entry.artwork));
    }
}

// Searches direct children only, by object name, and returns null when none matches. A list must
// therefore belong to the window itself to be found.
ImageList* TQX3MainFm::FindImageList(const QString& name) const {
    return findChild<ImageList*>(name, Qt::FindDirectChildrenOnly);
}

void TQX3MainFm::SetupStoneList(QTreeView* view, StoneListModel* model) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);  // the view asks only for the rows it paints
    view->setItemsExpandable(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIconSize(QSize(12, 12));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->header()->setStretchLastSection(true);
    // The scale factor is a percentage: at 150 the first column becomes 180 * 150 / 100 = 270
    // pixels wide.
    view->header()->resizeSection(0, 180 * platform::GetFormScaleFactor() / 100);
}

void TQX3MainFm::FormCreate() {
    ApplyWindowConventions();
    const int left = platform::ReadIniInteger(platform::ConfIniFileName, "Form", "Left", 0);
    const int top = platform::ReadIniInteger(platform::ConfIniFileName, "Form", "Top", 0);
    // Left and Top both 0 count as no stored position, and the window stays where it is. Left 0
    // with Top 40 still moves it.
    if (left != 0 || top != 0) move(left, top);
    shiftKeyDown_ = false;
}

// Goes from the series down: the series is loaded and its handler run before the sizes and colours
// are loaded, and FSizesChange runs only after both of those. Each handler thus works on values
// that are already restored.
void TQX3MainFm::RestoreSettings() {
    const char* file = platform::ConfIniFileName;
    auto load = [file](QWidget* control, const char* section) {
        platform::SaveLoadFormValues(control, file, section, true, platform::IniLoad);
    };
    load(ui->FSeries, "Filter");
    // With no series selected after loading, the first one is taken; an empty list stays without a
    // selection.
    if (ui->FSeries->currentIndex() < 0 && ui->FSeries->count() > 0) ui->FSeries->setCurrentIndex(0);
    FSeriesChange();
    load(ui->FSizes, "Filter");
    load(ui->FColors, "Filter");
    FSizesChange();
    for (const auto& [control, section] : StoredParts()) load(control, section);
    // Loaded but never saved: the window always opens with both panes.
    load(ui->InvisibleFormMinimizeMaximize, "Window");
}

// RestoreSettings and FormClose both walk this list, so a control added here is loaded and saved
// under the same section. InvisibleFormMinimizeMaximize is left out on purpose of saving, and
// RestoreSettings loads it separately.
std::vector<std::pair<QWidget*, const char*>> TQX3MainFm::StoredParts() const {
    return {{ui->FilterCarier, "Filter"}, {ui->ACF_Tab, "Line"}, {ui->FLF_Tab, "Fill"},
            {ui->EDF_Tab, "Edit"},        {ui->SRF_Tab, "Edit"}, {ui->TLS_Tab, "Edit"},
            {ui->InvisibleFormVerticalHorizontalView, "Window"}};
}

// Calls the change handlers directly, so that visibility, enabled states and layout follow the
// loaded values even where loading changed no index and so raised no signal.
void TQX3MainFm::ApplyRestoredValues() {
    InvisibleFormVerticalHorizontalViewChange();
    InvisibleFormMinimizeMaximizeChange();
    ACF_MethodCBChange(ui->ACF_MethodCB);
    ACF_MethodCBChange(ui->FLF_MethodCB);
    FL6F_MethodCBChange();
    FL7F_MetodCBChange();
    ACF_OrderInsideClick();
    FUnitsCBChange();
}

void TQX3MainFm::SelectFirstStoneRow() {
    // An empty list is left without a current row.
    if (stonesModel_->rowCount() > 0) ui->FStones->setCurrentIndex(stonesModel_->index(0, 0));
}

// Saves the stored parts, the window position, the first selected stone row and the favourites,
// and shows at most one warning however many of the checked writes fail.
void TQX3MainFm::FormClose() {
    // Each part is saved on its own, so one that fails loses none of the others.
    const char* file = platform::ConfIniFileName;
    bool saved = true;
    // The save call stands to the left of &&, so it still runs when an earlier part has failed.
    // With the operands swapped, the first failure would skip all the saves after it.
    for (const auto& [control, section] : StoredParts())
        saved = platform::SaveLoadFormValues(control, file, section, true, platform::IniSave) && saved;
    saved = platform::WriteIniInteger(file, "Form", "Left", x()) && saved;
    saved = platform::WriteIniInteger(file, "Form", "Top", y()) && saved;
    const QModelIndexList chosen = ui->FStones->selectionModel()->selectedRows();
    // Without a selection FList is not written, and the row stored earlier stays.
    if (!chosen.isEmpty()) {
        int first = chosen.front().row();
        // selectedRows promises no order, so the smallest row is searched for: rows 7, 3 and 5
        // store 3.
        for (const QModelIndex& index : chosen) first = std::min(first, index.row());
        saved = platform::WriteIniInteger(file, "Filter", "FList", first) && saved;
    }
    SaveFavorites();
    if (!saved) platform::GlimraMessage(SettingsNotSavedText, platform::MessageIcon::Warning);
}

int TQX3MainFm::MenuHeight() const { return ui->MainMenu->height(); }

// Places both panes and sizes the window around them. With a menu of 20, a status bar of 22, a
// filter pane of 300 x 400 and a function pane of 250 x 400, side by side puts the function pane
// at (300, 20) in a client area of 550 x 442. Stacked puts it at (0, 420) in 300 x 842.
void TQX3MainFm::InvisibleFormVerticalHorizontalViewChange() {
    QWidget* filter = ui->FilterCarier;
    QWidget* function = ui->FunctionCarier;
    const int menu = MenuHeight();
    const int status = ui->StatusBar->height();
    int width = 0;
    int height = 0;
    // The menu item offers the other arrangement, with its picture.
    QString viewPicture;
    if (ui->InvisibleFormVerticalHorizontalView->currentIndex() != 0) {
        function->move(filter->width(), menu);
        width = filter->width() + function->width();
        // Side by side, the height comes from the filter pane alone; the function pane must not be
        // taller or its lower edge is cut off.
        height = menu + filter->height() + status;
        ui->Menu_VerticalHorizontalView->setText(QStringLiteral("Vertical view"));
        viewPicture = QStringLiteral(":/glimra/menus/vertical.svg");
    } else {
        function->move(0, menu + filter->height());
        // Stacked, the width comes from the filter pane alone in the same way.
        width = filter->width();
        height = menu + filter->height() + function->height() + status;
        ui->Menu_VerticalHorizontalView->setText(QStringLiteral("Horizontal view"));
        viewPicture = QStringLiteral(":/glimra/menus/horizontal.svg");
    }
    ui->Menu_VerticalHorizontalView->setIcon(QIcon(ArtworkPixmap(viewPicture, 16, 16)));
    filter->move(0, menu);
    ui->MainMenu->setGeometry(0, 0, width, menu);
    ui->StatusBar->setGeometry(0, height - status, width, status);
    SetClientSize(width, height);
    // Arranging always shows both panes, so the stored state must say so. When the index is
    // already 1, Qt sends no change signal, which keeps this handler and the next from calling
    // each other without end.
    ui->InvisibleFormMinimizeMaximize->setCurrentIndex(1);
}

// A nonzero index restores the window by working out the whole arrangement again. Index 0 keeps
// the width and cuts the client area down to the menu; the panes are not hidden, only out of view.
void TQX3MainFm::InvisibleFormMinimizeMaximizeChange() {
    if (ui->InvisibleFormMinimizeMaximize->currentIndex() != 0) {
        InvisibleFormVerticalHorizontalViewChange();
        return;
    }
    SetClientSize(width(), MenuHeight());
}

bool TQX3MainFm::FormKeyDown(QKeyEvent* event) {
    // True only for Shift alone with no mouse button down: Ctrl+Shift gives false. FormKeyPress
    // reads it to choose the direction of Tab.
    shiftKeyDown_ = event->modifiers() == Qt::ShiftModifier && QApplication::mouseButtons() == Qt::NoButton;
    return false;
}

// Handles Esc (27) and Tab (9), and sets key to 0 to mark it as used. It receives no modifiers, so
// it depends on FormKeyDown having run first for the same key.
void TQX3MainFm::FormKeyPress(QChar& key) {
    if (key == QChar(27)) {
        key = QChar(0);
        close();
    } else if (key == QChar(9)) {
        key = QChar(0);
        focusNextPrevChild(!shiftKeyDown_);
    }
}

// Marks the hinted controls at any depth below component. Tooltips must be set before this runs,
// because a control whose tooltip is still empty is passed over.
void TQX3MainFm::WireHints(QObject* component) {
    for (QObject* child : component->children()) {
        if (child->isWidgetType()) WireHints(child);
        if (!IsHintedKind(child)) continue;
        if (static_cast<QWidget*>(child)->toolTip().isEmpty()) continue;
        child->setProperty(HintedProperty, true);
    }
}

bool TQX3MainFm::eventFilter(QObject* watched, QEvent* event) {
    if (watched->property(HintedProperty).toBool()) {
        if (event->type() == QEvent::Enter) FormMouseEnter(watched);
        else if (event->type() == QEvent::Leave) FormMouseLeave();
    }
    // The base class gets the event and decides the result, so showing a hint never swallows an
    // enter or leave event.
    return platform::Form::eventFilter(watched, event);
}

void TQX3MainFm::FormMouseEnter(QObject* sender) {
    // The window carries the hint property too but is not of a hinted kind, so entering it shows
    // nothing. The test also makes the cast valid.
    if (IsHintedKind(sender)) ui->StatusBar->showMessage(static_cast<QWidget*>(sender)->toolTip());
}

void TQX3MainFm::FormMouseLeave() { ui->StatusBar->clearMessage(); }

}  // namespace glimra::shell
