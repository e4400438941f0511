/*
 * Runs the modal editor that changes the global catalog GlimraLib in memory and saves or discards
 * the result at its end. The selected series fills the size and color lists, and the selected
 * sizes and colors together filter the stone list. For each list a Refresh method rebuilds the row
 * array, ResetList drops the view's selection and a Collect method copies the selection into
 * arrays that the other methods read. Field edits pass through the Store methods into the catalog.
 * Two guards keep code from triggering itself: quiet_ mutes the selection handlers, EditorUpdating
 * the edit handlers.
 */
#include "catalog/ui/QX3CatalogEditorForm.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <map>
#include <set>

#include "catalog/GlimraLib.h"
#include "catalog/MissingStones.h"
#include "catalog/ui/OwnerDataListModel.h"
#include "controls/VortaSpinEdit.h"
#include "platform/Ansi.h"
#include "platform/FlagScope.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/LocaleSettings.h"
#include "platform/ui/OwnerDrawComboBox.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::catalog {

// Set and cleared by ShowCatalogEditor, so it is null whenever no editor runs.
TQX3CatalogEditorFm* QX3CatalogEditorFm = nullptr;

namespace {

// EditorEnabledSeries refuses this ID, which locks the series against renaming, removal and
// changes to its sizes and colors.
constexpr int FactorySeriesID = 1;
constexpr int SwatchSize = 12;
constexpr int PictureSize = 48;
constexpr int StonePictureSize = 118;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// Turns field text into the form the catalog stores. ToShortText comes last, so it works on the
// converted ANSI bytes and not on UTF-8, where one letter can take several bytes.
std::string Ansi(const QString& text) { return ToShortText(platform::Utf8ToAnsi(text.toStdString())); }

// A colour value holds red in its low byte.
QColor ToQColor(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
// The inverse of ToQColor: red 0x12, green 0x34 and blue 0x56 give 0x563412, the reverse of the
// usual RRGGBB order.
int FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The digits keep the stored order, so pure red reads 0000FF. HexColor turns this text back into
// the same number.
QString HexText(int color) { return QString("%1").arg(color & 0xFFFFFF, 6, 16, QChar('0')).toUpper(); }

QPixmap Swatch(int width, int height, int color) {
    QPixmap pixmap(width, height);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so the
    // - 1 keeps the right and bottom border inside the pixmap.
    painter.drawRect(0, 0, width - 1, height - 1);
    return pixmap;
}

QPixmap ToPixmap(const platform::JpegImage& picture) {
    if (picture.Empty()) return {};
    // The source rows are packed without padding, so the stride of width * 3 is passed; otherwise
    // QImage would expect each row to start on a 4-byte boundary. The image only borrows the
    // picture's buffer, and copy() below gives the pixmap pixels that outlive it.
    const QImage image(picture.Rgb().data(), picture.Width(), picture.Height(), picture.Width() * 3,
                       QImage::Format_RGB888);
    return QPixmap::fromImage(image.copy());
}

// The colour chart to pick from: hue across, from full colour at the top
// through white to black at the bottom.
QPixmap ColorChart(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing by width, not width - 1, stops short of hue 1.0, which would repeat the red
            // of the first column. The vertical divisor is height - 1 so that the last row reaches
            // full black. In a chart 101 rows high, row 0 has t = 0 and the pure hue, row 50 has t
            // = 0.5 and white, row 100 has t = 1 and black.
            const double hue = static_cast<double>(x) / width;
            const double t = static_cast<double>(y) / (height - 1);
            QColor c = QColor::fromHsvF(static_cast<float>(hue), 1.0f, 1.0f);
            if (t < 0.5) {
                const double w = t * 2;  // towards white
                c = QColor::fromRgbF(static_cast<float>(c.redF() + (1 - c.redF()) * w),
                                     static_cast<float>(c.greenF() + (1 - c.greenF()) * w),
                                     static_cast<float>(c.blueF() + (1 - c.blueF()) * w));
            } else {
                // The lower half ignores the hue, so each of its rows is one gray across the whole
                // width.
                const double v = 1 - (t - 0.5) * 2;  // towards black
                c = QColor::fromRgbF(static_cast<float>(v), static_cast<float>(v), static_cast<float>(v));
            }
            image.setPixel(x, y, c.rgb());
        }
    return QPixmap::fromImage(image);
}

QString SeriesTypeText(int type) {
    static const char* names[] = {"Circle", "Star", "Square", "User"};
    return type >= 0 && type < 4 ? names[type] : QString();
}

// Mutes the selection handlers while a list changes from code.
class QuietScope {
public:
    // A counter and not a flag, so that nested scopes stay muted until the outermost one ends.
    explicit QuietScope(int& counter) : counter_(counter) { ++counter_; }
    ~QuietScope() { --counter_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    int& counter_;
};

using UpdatingScope = platform::FlagScope;

}  // namespace

// The order matters: setupUi creates the widgets, setModel then gives each view a new selection
// model, and BindControls connects to those selection models, so it must come after. No catalog
// data is loaded here; that is left to Prepare.
TQX3CatalogEditorFm::TQX3CatalogEditorFm(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::QX3CatalogEditorFm>()) {
    ui->setupUi(this);
    BuildMenu();

    seriesModel_ = new OwnerDataListModel(FSeriesList, {"Name", "Type"}, [](const TLI& row, int column) {
        return column == 0 ? Text(row.Caption) : SeriesTypeText(row.Type_);
    }, this);
    sizesModel_ = new OwnerDataListModel(FSizesList, {"Name", "Size"}, [](const TLI& row, int column) {
        return Text(column == 0 ? row.Caption : row.SubItem1);
    }, this);
    auto caption = [](const TLI& row, int) { return Text(row.Caption); };
    colorsModel_ = new OwnerDataListModel(FColorsList, {"Color"}, caption, this);
    stonesModel_ = new OwnerDataListModel(FStonesList, {"Name"}, caption, this);
    // Both models point at the same picture list, because a stone row shows the swatch of its
    // color. ImageList1 may be refilled freely, but it must remain the same object as long as the
    // models live.
    colorsModel_->SetImages(&ImageList1);
    stonesModel_->SetImages(&ImageList1);
    ui->FSeries->setModel(seriesModel_);
    ui->FSizes->setModel(sizesModel_);
    ui->FColors->setModel(colorsModel_);
    ui->FStones->setModel(stonesModel_);
    ui->FSeries->setColumnWidth(0, 110);
    ui->FSizes->setColumnWidth(0, 100);
    for (QTreeView* list : {ui->FSeries, ui->FSizes, ui->FColors, ui->FStones})
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QTreeView* list : {ui->FColors, ui->FStones}) list->setIconSize(QSize(SwatchSize, SwatchSize));

    ui->HSVImage->setPixmap(ColorChart(ui->HSVImage->width(), ui->HSVImage->height()));
    ui->HSVImage->installEventFilter(this);
    ui->HSVImage->setCursor(Qt::CrossCursor);
    platform::SetOwnerDraw(
        ui->EColorImageCB,
        [this](QComboBox&, QPainter& canvas, int index, const QRect& rect, const platform::DrawItemState&) {
            DrawColorImageItem(canvas, index, rect);
        },
        52);
    BindControls();

    // The client area keeps its size below the menu bar; then the window
    // conventions: tool window on top, scaled, key preview.
    adjustSize();
    ApplyWindowConventions();
    // Needs the final size, hence its place at the end. A client area of 800 x 600 has its center
    // at (399, 299); on an available area of 1920 x 1040 at the origin, with center (959, 519),
    // the window moves to (560, 220).
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

TQX3CatalogEditorFm::~TQX3CatalogEditorFm() {
    // The models read the row arrays, which go before the base class hides
    // and frees the lists.
    for (QTreeView* list : {ui->FSeries, ui->FSizes, ui->FColors, ui->FStones}) list->setModel(nullptr);
    // The form is also the QObject parent of the models. A deleted child leaves its parent's list,
    // so the base class does not free them a second time.
    for (OwnerDataListModel* model : {seriesModel_, sizesModel_, colorsModel_, stonesModel_}) delete model;
}

void TQX3CatalogEditorFm::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    QMenu* actions = MainMenu1->addMenu("Actions");
    actions->setObjectName("Actions1");
    auto add = [&](const char* name, const char* text) {
        QAction* action = actions->addAction(text);
        action->setObjectName(name);
        return action;
    };
    ExportSeries1 = add("ExportSeries1", "Export series");
    ImportSeries1 = add("ImportSeries1", "Import series");
    actions->addSeparator();
    ExportPricescsv1 = add("ExportPricescsv1", "Export prices  (*.csv)");
    ImportPricescsv1 = add("ImportPricescsv1", "Import prices  (*.csv)");
    actions->addSeparator();
    Close1 = add("Close1", "Close (without save)");
    layout()->setMenuBar(MainMenu1);
}

// Presses on the chart arrive here because the constructor installed the form as the label's event
// filter. Returning true ends the event at this point; everything else takes the base class's way.
bool TQX3CatalogEditorFm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->HSVImage && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        platform::RunGuarded([&] { HSVImageClick(at); });
        return true;
    }
    return platform::Form::eventFilter(watched, event);
}

void TQX3CatalogEditorFm::BindControls() {
    using platform::Bind;
    using platform::OnClick;
    // The handler connects to the selection model the view has now, so a later setModel would
    // leave it behind. quiet_ is read when the signal fires: a selection made by code outside a
    // QuietScope runs the handler just as a click does, and the button methods rely on that to
    // refresh the dependent lists.
    auto onSelection = [this](QTreeView* list, auto handler) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, handler] {
            if (quiet_ == 0) platform::RunGuarded(handler);
        });
    };
    onSelection(ui->FSeries, [this] { FSeriesChange(); });
    onSelection(ui->FSizes, [this] { FSizesChange(true); });
    onSelection(ui->FColors, [this] { FSizesChange(false); });
    onSelection(ui->FStones, [this] { FStonesChange(); });

    // textChanged and currentIndexChanged also fire when code fills a field. The handlers
    // therefore test EditorUpdating before they write to the catalog.
    Bind(ui->ESeriesName, &QLineEdit::textChanged, this, [this] { StoreSeries(true); });
    Bind(ui->ESeriesType, &QComboBox::currentIndexChanged, this, [this] { StoreSeries(false); });
    Bind(ui->ESizeName, &QLineEdit::textChanged, this, [this] { StoreSize(true); });
    Bind(ui->ESizeD, &controls::TVortaSpinEdit::OnChange, this, [this] { StoreSize(false); });
    Bind(ui->EColorName, &QLineEdit::textChanged, this, [this] { StoreColorName(); });
    Bind(ui->EColorImageCB, &QComboBox::currentIndexChanged, this, [this] { StoreColorImage(); });
    Bind(ui->EColorHex, &QLineEdit::textChanged, this, [this] { EColorHexChange(); });
    Bind(ui->EStonePrice, &controls::TVortaSpinEdit::OnChange, this, [this] { StoreStone(0); });
    Bind(ui->EStoneMemo, &QLineEdit::textChanged, this, [this] { StoreStone(1); });
    platform::OnCheckClick(ui->EStoneShowInCatalog, this, [this] { StoreStone(2); });

    OnClick(ui->SSeriesAdd, this, [this] { SSeriesAddClick(); });
    OnClick(ui->SSeriesRem, this, [this] { SSeriesRemClick(); });
    OnClick(ui->SSizeAdd, this, [this] { SSizeAddClick(); });
    OnClick(ui->SSizeRem, this, [this] { RemoveSizesOrColors(true); });
    OnClick(ui->SSizeUp, this, [this] { MoveSizeOrColor(true, -1); });
    OnClick(ui->SSizeDn, this, [this] { MoveSizeOrColor(true, 1); });
    OnClick(ui->SColorAdd, this, [this] { SColorAddClick(); });
    OnClick(ui->SColorRem, this, [this] { RemoveSizesOrColors(false); });
    OnClick(ui->SColorUp, this, [this] { MoveSizeOrColor(false, -1); });
    OnClick(ui->SColorDn, this, [this] { MoveSizeOrColor(false, 1); });
    OnClick(ui->SStoneAdd, this, [this] { SStoneAddClick(); });
    OnClick(ui->SStoneRem, this, [this] { SStoneRemClick(); });
    OnClick(ui->ESetSeriesShape, this, [this] { ESetSeriesShapeClick(); });
    // The result decides what becomes of the edits: ShowCatalogEditor saves on 1 and reloads the
    // catalog on any other value, such as the 2 of Close1.
    OnClick(ui->SSaveAndClose, this, [this] { done(1); });

    Bind(ExportSeries1, &QAction::triggered, this, [this] { ExportSeries1Click(); });
    Bind(ImportSeries1, &QAction::triggered, this, [this] { ImportSeries1Click(); });
    Bind(ExportPricescsv1, &QAction::triggered, this, [this] { ExportPricescsv1Click(); });
    Bind(ImportPricescsv1, &QAction::triggered, this, [this] { ImportPricescsv1Click(); });
    Bind(Close1, &QAction::triggered, this, [this] { done(2); });
}

// Must run before the form is shown. Controls are set while nothing is selected, so of those that
// UpdateEditorControls governs only SSeriesAdd starts enabled.
void TQX3CatalogEditorFm::Prepare() {
    LoadColorImageLibrary();
    UpdateEditorControls();
    RefreshSeriesList();
}

void TQX3CatalogEditorFm::LoadColorImageLibrary() {
    // The catalog:: prefix is needed, as the bare name would find this method itself.
    ColorImages = catalog::LoadColorImageLibrary(PictureSize, PictureSize);
    EColorImageCBImageList.clear();
    // Pictures are found by the index of their entry. An empty picture becomes a null pixmap but
    // still takes its place, so the later ones do not shift.
    for (const platform::JpegImage& picture : ColorImages.Pictures) EColorImageCBImageList.push_back(ToPixmap(picture));
    // Clearing and filling the box changes its current index. Without the flag StoreColorImage
    // could write the first entry's file into the selected color.
    UpdatingScope updating(EditorUpdating);
    ui->EColorImageCB->clear();
    for (const TColorImage& entry : ColorImages.Entries) ui->EColorImageCB->addItem(Text(entry.ColorCaption));
    ui->EColorImageCB->setCurrentIndex(ColorImages.Entries.empty() ? -1 : 0);
}

void TQX3CatalogEditorFm::DrawColorImageItem(QPainter& canvas, int index, const QRect& rect) {
    // Painted before the range check, so that an index of -1 leaves a blank item instead of old
    // pixels.
    canvas.fillRect(rect, canvas.background());
    if (index < 0 || index >= static_cast<int>(ColorImages.Entries.size())) return;
    const TColorImage& entry = ColorImages.Entries[static_cast<std::size_t>(index)];
    if (index < static_cast<int>(EColorImageCBImageList.size()))
        canvas.drawPixmap(rect.left() + 2, rect.top() + 2, EColorImageCBImageList[static_cast<std::size_t>(index)]);
    const int x = rect.left() + 2 + PictureSize + 5;
    QFont font = canvas.font();
    font.setBold(true);
    canvas.setFont(font);
    canvas.setPen(entry.ColorFromDLL ? Qt::blue : Qt::black);
    // drawText takes the baseline, not the top, so the ascent is added to each line's top. With an
    // ascent of 12 the three lines at 2, 18 and 34 have their baselines at 14, 30 and 46 below the
    // item's top.
    const int line = canvas.fontMetrics().ascent();
    canvas.drawText(x, rect.top() + 2 + line, Text(entry.ColorCaption));
    font.setBold(false);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    canvas.drawText(x, rect.top() + 18 + line, entry.ColorFromDLL ? "Image form Library" : "C:\\Vorta\\Glimra3\\img\\");
    canvas.drawText(x, rect.top() + 34 + line, Text(entry.ColorFileName));
}

bool TQX3CatalogEditorFm::EditorEnabledSeries() const {
    // The count is tested first, since element 0 exists only when a series is selected. Several
    // selected series count as not editable.
    return FSeriesListSelectedCount == 1 && FSeriesListSelected[0].ID != FactorySeriesID;
}

int TQX3CatalogEditorFm::HexColor() const {
    // The leading $ is the Pascal mark for a hexadecimal number. Text that gives no number counts
    // as 0xFFFFFF, white, and EColorHexChange treats that white like a typed one.
    std::string text = "$";
    text += ui->EColorHex->text().toStdString();
    return platform::ParseInteger(text).value_or(0xFFFFFF);
}

// The enabled states are more than looks: the Store methods and some buttons ask isEnabled()
// whether an edit is allowed. Call this after each change of a selection and after the Collect
// methods, because it reads their counts.
void TQX3CatalogEditorFm::UpdateEditorControls() {
    const bool s = EditorEnabledSeries();
    const bool oneSize = s && FSizesListSelectedCount == 1;
    const bool anySize = s && FSizesListSelectedCount >= 1;
    const bool oneColor = s && FColorsListSelectedCount == 1;
    const bool anyColor = s && FColorsListSelectedCount >= 1;
    // Does not depend on s, so price, memo and catalog flag can be edited for a stone of the
    // factory series too, while that series' sizes and colors stay locked.
    const bool oneStone = FStonesListSelectedCount == 1;
    ui->SSeriesAdd->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ESeriesName, ui->ESeriesType, ui->ESetSeriesShape,
                                                       ui->SSeriesRem, ui->SSizeAdd, ui->SColorAdd, ui->SStoneAdd})
        w->setEnabled(s);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ESizeName, ui->ESizeD, ui->SSizeUp, ui->SSizeDn})
        w->setEnabled(oneSize);
    ui->SSizeRem->setEnabled(anySize);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->EColorName, ui->EColorImageCB, ui->EColorHex, ui->SColorUp,
                                                       ui->SColorDn})
        w->setEnabled(oneColor);
    ui->SColorRem->setEnabled(anyColor);
    ui->SStoneRem->setEnabled(s && FStonesListSelectedCount >= 1);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->EStonePrice, ui->EStoneShowInCatalog, ui->EStoneMemo})
        w->setEnabled(oneStone);
}

void TQX3CatalogEditorFm::RefreshSeriesList() {
    FSeriesList.clear();
    for (int i = 0; i < GlimraLib->GetSeriesCount(); ++i) {
        const TOneSeries series = GlimraLib->GetSeries(i);
        // For a series row ImageIndex holds the position in the catalog, not a picture.
        // StoreSeries and SSeriesRemClick address the record by it, so the rows must be rebuilt
        // whenever series are added, removed or sorted.
        FSeriesList.push_back({i, platform::AnsiToUtf8(series.Name), {}, series.ID, series.Type_});
    }
    FSeriesListSelected.clear();
    FSeriesListSelectedCount = 0;
    QuietScope quiet(quiet_);
    // With an unchanged row count the view keeps its selection although the selected copies above
    // are now empty. FSeriesChange depends on this: it refreshes the rows and then collects the
    // same selection again.
    seriesModel_->SetRowCount();
}

void TQX3CatalogEditorFm::RefreshSizesList() {
    FSizesList.clear();
    // With no series or several selected the list stays empty. Otherwise the rows keep the order
    // of SizesList, which MoveSizeOrColor changes.
    if (FSeriesListSelectedCount == 1) {
        const int seriesID = FSeriesListSelected[0].ID;
        const char separator = platform::CurrentFormatSettings().DecimalSeparator;
        for (const TOneSize& size : GlimraLib->SizesList())
            if (size.SeriesID == seriesID)
                FSizesList.push_back({static_cast<int>(FSizesList.size()), platform::AnsiToUtf8(size.Name),
                                      platform::FloatToGeneralText(size.D, separator), size.ID, 0});
    }
    FSizesListSelected.clear();
    FSizesListSelectedCount = 0;
    QuietScope quiet(quiet_);
    sizesModel_->SetRowCount();
}

void TQX3CatalogEditorFm::RefreshColorsList() {
    FColorsList.clear();
    ImageList1.clear();
    if (FSeriesListSelectedCount == 1) {
        const int seriesID = FSeriesListSelected[0].ID;
        for (const TOneColor& color : GlimraLib->ColorsList())
            if (color.SeriesID == seriesID) {
                // The row's ImageIndex is its own row number, and the swatch pushed next lands at
                // that same position in ImageList1: the third color gets 2 for both. Keep the two
                // calls paired. Stone rows hold these indexes as well, so they have to be
                // refreshed after this list.
                FColorsList.push_back({static_cast<int>(FColorsList.size()), platform::AnsiToUtf8(color.Name), {},
                                       color.ID, 0});
                ImageList1.push_back(Swatch(SwatchSize, SwatchSize, color.Color));
            }
    }
    FColorsListSelected.clear();
    FColorsListSelectedCount = 0;
    QuietScope quiet(quiet_);
    colorsModel_->SetRowCount();
}

void TQX3CatalogEditorFm::RefreshStonesList() {
    FStonesList.clear();
    if (FSeriesListSelectedCount == 1) {
        const int seriesID = FSeriesListSelected[0].ID;
        // A stone is shown when both its size and its color are selected. With sizes 3 and 4 and
        // color 7 selected, the stones 3/7 and 4/7 appear; with no color selected none does. The
        // IDs come from the collected copies, so the sizes and colors must be collected before
        // this runs.
        std::set<int> sizes, colors;
        for (const TLI& row : FSizesListSelected) sizes.insert(row.ID);
        std::map<int, int> swatchOfColor;
        for (const TLI& row : FColorsListSelected) {
            colors.insert(row.ID);
            swatchOfColor[row.ID] = row.ImageIndex;
        }
        for (const TOneStone& stone : GlimraLib->StonesList())
            if (stone.SeriesID == seriesID && sizes.count(stone.SizesID) && colors.count(stone.ColorsID))
                FStonesList.push_back({swatchOfColor[stone.ColorsID], stone.Name, {}, stone.ID, 0});
    }
    FStonesListSelected.clear();
    FStonesListSelectedCount = 0;
    QuietScope quiet(quiet_);
    stonesModel_->SetRowCount();
}

void TQX3CatalogEditorFm::Collect(QTreeView* list, const TLIArr& rows, TLIArr& selected, int& count,
                                  std::vector<int>& positions) {
    positions.clear();
    // The view can still report rows that the array has already lost, and those are skipped.
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        if (index.row() < static_cast<int>(rows.size())) positions.push_back(index.row());
    // Qt gives the selected rows in no promised order. After sorting, rows clicked as 5 and then 2
    // become 2 and 5, so front() is the topmost row and positions matches selected element by
    // element.
    std::sort(positions.begin(), positions.end());
    selected.clear();
    for (int row : positions) selected.push_back(rows[static_cast<std::size_t>(row)]);
    count = static_cast<int>(selected.size());
}

void TQX3CatalogEditorFm::CollectSelectedSeries() {
    Collect(ui->FSeries, FSeriesList, FSeriesListSelected, FSeriesListSelectedCount, selectedSeriesRows_);
}
void TQX3CatalogEditorFm::CollectSelectedSizes() {
    Collect(ui->FSizes, FSizesList, FSizesListSelected, FSizesListSelectedCount, selectedSizeRows_);
}
void TQX3CatalogEditorFm::CollectSelectedColors() {
    Collect(ui->FColors, FColorsList, FColorsListSelected, FColorsListSelectedCount, selectedColorRows_);
}
void TQX3CatalogEditorFm::CollectSelectedStoneRows() {
    Collect(ui->FStones, FStonesList, FStonesListSelected, FStonesListSelectedCount, selectedStoneRows_);
    // The picture belongs to exactly one stone, so it goes when none or several are selected.
    if (FStonesListSelectedCount != 1) ui->Image2->clear();
}

void TQX3CatalogEditorFm::ResetList(QTreeView* list) {
    QuietScope quiet(quiet_);
    // The cast holds because the constructor gives all four lists this model class. No selection
    // handler runs here, so a caller that needs the selected copies or the controls brought in
    // line has to collect or select a row afterwards.
    static_cast<OwnerDataListModel*>(list->model())->Reset();
}

void TQX3CatalogEditorFm::SelectRow(QTreeView* list, int row, bool select) {
    // Callers pass size() - 1 for the last row, which is -1 for an empty list; the call then does
    // nothing.
    if (row < 0 || row >= list->model()->rowCount()) return;
    const QModelIndex index = list->model()->index(row, 0);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    if (!select) flags |= QItemSelectionModel::Deselect;
    else if (list->selectionMode() == QAbstractItemView::SingleSelection) flags |= QItemSelectionModel::ClearAndSelect;
    else flags |= QItemSelectionModel::Select;
    list->selectionModel()->select(index, flags);
    // Moves only the current row for the keyboard; NoUpdate leaves the selection made above as it
    // is.
    if (select) list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void TQX3CatalogEditorFm::SelectAllRows(QTreeView* list) {
    const int rows = list->model()->rowCount();
    if (rows == 0) return;
    // One range selects everything in a single step, so the handler runs once and not once for
    // each row. Column 0 is enough, as the Rows flag widens it to whole rows.
    const QItemSelection all(list->model()->index(0, 0), list->model()->index(rows - 1, 0));
    list->selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TQX3CatalogEditorFm::ReselectSeries() {
    if (selectedSeriesRows_.empty()) return;
    // Copied, because deselecting runs FSeriesChange, which empties selectedSeriesRows_. The
    // detour is needed since Qt sends no selectionChanged when a row that is already selected is
    // selected again; this way the second call rebuilds the dependent lists.
    const int row = selectedSeriesRows_.front();
    SelectRow(ui->FSeries, row, false);
    SelectRow(ui->FSeries, row, true);
}

// ---- selection handlers ----

void TQX3CatalogEditorFm::FSeriesChange() {
    // Stays set to the end, because filling the name and type fields below would otherwise call
    // StoreSeries.
    UpdatingScope updating(EditorUpdating);
    RefreshSeriesList();
    CollectSelectedSeries();
    // Another series shows other rows: nothing of the last one stays selected.
    RefreshSizesList();
    ResetList(ui->FSizes);
    CollectSelectedSizes();
    RefreshColorsList();
    ResetList(ui->FColors);
    CollectSelectedColors();
    // No size or color is selected at this point, so this empties the stone list.
    RefreshStonesList();
    ResetList(ui->FStones);
    CollectSelectedStoneRows();
    UpdateEditorControls();
    if (FSeriesListSelectedCount == 1) {
        const TLI& row = FSeriesListSelected[0];
        ui->ESeriesName->setText(Text(row.Caption));
        // A type outside the box's entries shows as no choice instead of a wrong one.
        ui->ESeriesType->setCurrentIndex(row.Type_ >= 0 && row.Type_ < ui->ESeriesType->count() ? row.Type_ : -1);
    }
}

// Serves both lists; the flag tells whose selection changed. Only that list is collected again,
// and its fields are filled only for a single selected row. The stones depend on both lists and
// are rebuilt in either case.
void TQX3CatalogEditorFm::FSizesChange(bool sizes) {
    UpdatingScope updating(EditorUpdating);
    if (sizes) {
        CollectSelectedSizes();
        if (FSizesListSelectedCount == 1) {
            const TOneSize size = GlimraLib->GetSizeByID(FSizesListSelected[0].ID);
            ui->ESizeName->setText(Text(platform::AnsiToUtf8(size.Name)));
            ui->ESizeD->SetValue(size.D);
        }
    } else {
        CollectSelectedColors();
        if (FColorsListSelectedCount == 1) {
            const TOneColor color = GlimraLib->GetColorByID(FColorsListSelected[0].ID);
            ui->EColorName->setText(Text(platform::AnsiToUtf8(color.Name)));
            ui->EColorHex->setText(HexText(color.Color));
            // A picture that is not in the library shows no entry, so that
            // nothing but a choice in the box changes it.
            const std::string file = platform::AnsiToUtf8(color.JPGName);
            int entry = -1;
            // The first entry with the same file name wins; the search stops as soon as entry is
            // no longer negative.
            for (std::size_t i = 0; i < ColorImages.Entries.size() && entry < 0; ++i)
                if (ColorImages.Entries[i].ColorFileName == file) entry = static_cast<int>(i);
            ui->EColorImageCB->setCurrentIndex(entry);
        }
    }
    UpdateEditorControls();
    // Emptied before the check below, so that stones of the former selection vanish when one of
    // the lists has nothing selected. Collecting from the empty list also clears the picture.
    FStonesList.clear();
    ResetList(ui->FStones);
    CollectSelectedStoneRows();
    if (FSeriesListSelectedCount >= 1 && FSizesListSelectedCount >= 1 && FColorsListSelectedCount >= 1) {
        RefreshStonesList();
        ResetList(ui->FStones);
    }
    UpdateEditorControls();
}

void TQX3CatalogEditorFm::FStonesChange() {
    UpdatingScope updating(EditorUpdating);
    // The price import calls this handler too, without any change of selection. The values are
    // read from the catalog each time, as the stone row holds only name, ID and swatch.
    CollectSelectedStoneRows();
    UpdateEditorControls();
    if (FStonesListSelectedCount != 1) return;
    const int id = FStonesListSelected[0].ID;
    if (!GlimraLib->IsStoneExistsByStoneID(id)) return;
    const TOneStone stone = GlimraLib->GetStonebyID(id);
    ShowColorImage(GlimraLib->GetColorByStoneID(id).JPGName);
    ui->EStonePrice->SetValue(stone.Price);
    ui->EStoneMemo->setText(Text(platform::AnsiToUtf8(stone.Memo)));
    ui->EStoneShowInCatalog->setChecked(stone.ShowInCatalog);
}

void TQX3CatalogEditorFm::ShowColorImage(const std::string& jpgName) {
    const auto picture = LoadColorImage(jpgName, ui->Image2->width(), ui->Image2->height());
    if (picture) ui->Image2->setPixmap(ToPixmap(*picture));
}

// ---- edit handlers ----

void TQX3CatalogEditorFm::StoreSeries(bool name) {
    // Three reasons to ignore the signal: code is filling the field, the series is locked, or
    // there is no single series to write to. The other Store methods open with the same kind of
    // test.
    if (EditorUpdating || !ui->ESeriesName->isEnabled() || FSeriesListSelectedCount != 1) return;
    const int position = FSeriesListSelected[0].ImageIndex;
    // Starts from the stored record and replaces one part, so the fields not being edited keep
    // their values.
    TOneSeries series = GlimraLib->GetSeries(position);
    if (name) series.Name = Ansi(ui->ESeriesName->text());
    else series.Type_ = ui->ESeriesType->currentIndex();
    GlimraLib->SetSeries(position, series);
    const int row = selectedSeriesRows_.front();
    TLI& item = FSeriesList[static_cast<std::size_t>(row)];
    // The list shows the name as stored, after the way to ANSI and back, and not as typed. Row and
    // selected copy are changed in place, because RefreshSeriesList would clear the selected
    // copies in the middle of typing.
    item.Caption = platform::AnsiToUtf8(series.Name);
    item.Type_ = series.Type_;
    FSeriesListSelected[0] = item;
    seriesModel_->RowChanged(row);
}

void TQX3CatalogEditorFm::StoreSize(bool name) {
    if (EditorUpdating || !ui->ESizeName->isEnabled() || FSizesListSelectedCount != 1) return;
    // Sizes are addressed by ID, not by row: the catalog keeps the sizes of all series in one
    // list, so the row number here is no catalog position.
    const int id = FSizesListSelected[0].ID;
    TOneSize size = GlimraLib->GetSizeByID(id);
    if (name) size.Name = Ansi(ui->ESizeName->text());
    else size.D = ui->ESizeD->Value();
    GlimraLib->SetSizeByID(id, size);
    const int row = selectedSizeRows_.front();
    TLI& item = FSizesList[static_cast<std::size_t>(row)];
    item.Caption = platform::AnsiToUtf8(size.Name);
    item.SubItem1 = platform::FloatToGeneralText(size.D, platform::CurrentFormatSettings().DecimalSeparator);
    FSizesListSelected[0] = item;
    sizesModel_->RowChanged(row);
}

void TQX3CatalogEditorFm::StoreColorName() {
    if (EditorUpdating || !ui->EColorName->isEnabled() || FColorsListSelectedCount != 1) return;
    const int id = FColorsListSelected[0].ID;
    TOneColor color = GlimraLib->GetColorByID(id);
    color.Name = Ansi(ui->EColorName->text());
    GlimraLib->SetColorByID(id, color);
    const int row = selectedColorRows_.front();
    FColorsList[static_cast<std::size_t>(row)].Caption = platform::AnsiToUtf8(color.Name);
    FColorsListSelected[0] = FColorsList[static_cast<std::size_t>(row)];
    colorsModel_->RowChanged(row);
}

void TQX3CatalogEditorFm::StoreColorImage() {
    if (EditorUpdating || !ui->EColorImageCB->isEnabled() || FColorsListSelectedCount != 1) return;
    const int entry = ui->EColorImageCB->currentIndex();
    // An index of -1, as set for a picture that has no entry, leaves the stored file name alone.
    if (entry < 0 || entry >= static_cast<int>(ColorImages.Entries.size())) return;
    const int id = FColorsListSelected[0].ID;
    TOneColor color = GlimraLib->GetColorByID(id);
    color.JPGName = Ansi(Text(ColorImages.Entries[static_cast<std::size_t>(entry)].ColorFileName));
    GlimraLib->SetColorByID(id, color);
}

void TQX3CatalogEditorFm::EColorHexChange() {
    const int value = HexColor();
    // Comes before the guard, so the sample follows the text also when a newly selected color
    // fills the field.
    ui->EColorColor->setPixmap(Swatch(ui->EColorColor->width(), ui->EColorColor->height(), value));
    if (EditorUpdating || !ui->EColorHex->isEnabled() || FColorsListSelectedCount != 1) return;
    const int id = FColorsListSelected[0].ID;
    TOneColor color = GlimraLib->GetColorByID(id);
    if (color.Color == value) return;
    color.Color = value;
    GlimraLib->SetColorByID(id, color);
    const int row = selectedColorRows_.front();
    const int swatch = FColorsList[static_cast<std::size_t>(row)].ImageIndex;
    // Only the swatch is replaced, at its old position, so that the color and stone rows that
    // refer to it stay valid.
    if (swatch >= 0 && swatch < static_cast<int>(ImageList1.size()))
        ImageList1[static_cast<std::size_t>(swatch)] = Swatch(SwatchSize, SwatchSize, value);
    colorsModel_->RowChanged(row);
    // The stones draw the same swatch. Their number has not changed, so this only redraws them and
    // keeps the selection.
    stonesModel_->SetRowCount();
}

void TQX3CatalogEditorFm::HSVImageClick(const QPoint& at) {
    if (!ui->EColorHex->isEnabled()) return;
    const QImage chart = ui->HSVImage->pixmap().toImage();
    if (!chart.rect().contains(at)) return;
    // Setting the text fires textChanged, and EColorHexChange then stores the color, so nothing is
    // written here. A click in the chart's top left corner hits pure red and puts 0000FF into the
    // field.
    ui->EColorHex->setText(HexText(FromQColor(chart.pixelColor(at))));
}

void TQX3CatalogEditorFm::StoreStone(int field) {
    // EStoneMemo answers for all three stone fields, because UpdateEditorControls switches them
    // together.
    if (EditorUpdating || !ui->EStoneMemo->isEnabled() || FStonesListSelectedCount != 1) return;
    const int id = FStonesListSelected[0].ID;
    if (!GlimraLib->IsStoneExistsByStoneID(id)) return;
    TOneStone stone = GlimraLib->GetStonebyID(id);
    switch (field) {
        case 0: stone.Price = ui->EStonePrice->Value(); break;
        case 1: stone.Memo = Ansi(ui->EStoneMemo->text()); break;
        default: stone.ShowInCatalog = ui->EStoneShowInCatalog->isChecked(); break;
    }
    GlimraLib->SetStonebyID(id, stone);
}

// ---- buttons ----

void TQX3CatalogEditorFm::SSeriesAddClick() {
    if (EditorUpdating) return;
    TOneSeries series;
    // One above the highest ID in use, so the new series cannot collide with an existing one.
    series.ID = GlimraLib->SeriesListMaxID() + 1;
    series.Name = "New series #" + std::to_string(FSeriesList.size() + 1);
    series.Type_ = SeriesCircle;
    GlimraLib->AddSeries(series);
    GlimraLib->SortFSeriesList();
    RefreshSeriesList();
    ResetList(ui->FSeries);
    // Not muted, so FSeriesChange runs and fills the fields and the other lists for the selected
    // row.
    SelectRow(ui->FSeries, static_cast<int>(FSeriesList.size()) - 1);
}

void TQX3CatalogEditorFm::SSeriesRemClick() {
    if (EditorUpdating || !EditorEnabledSeries()) return;
    GlimraLib->RemoveSeries(FSeriesListSelected[0].ImageIndex);
    RefreshSeriesList();
    ResetList(ui->FSeries);
    // Nothing is selected after the reset, so choosing the first row changes the selection and
    // loads that series into the other lists.
    SelectRow(ui->FSeries, 0);
}

void TQX3CatalogEditorFm::SSizeAddClick() {
    if (EditorUpdating || !EditorEnabledSeries()) return;
    TOneSize size;
    size.ID = GlimraLib->SizesListMaxID() + 1;
    size.SeriesID = FSeriesListSelected[0].ID;
    size.Name = "New size #" + std::to_string(FSizesList.size() + 1);
    size.D = 1.0;
    GlimraLib->AddSize(size);
    GlimraLib->SortFSizesList();
    RefreshSizesList();
    ResetList(ui->FSizes);
    // Runs FSizesChange, which collects the selection that RefreshSizesList cleared and rebuilds
    // the stones for it.
    SelectRow(ui->FSizes, static_cast<int>(FSizesList.size()) - 1);
}

void TQX3CatalogEditorFm::SColorAddClick() {
    if (EditorUpdating || !EditorEnabledSeries()) return;
    TOneColor color;
    color.ID = GlimraLib->ColorsListMaxID() + 1;
    color.SeriesID = FSeriesListSelected[0].ID;
    color.Name = "New Color #" + std::to_string(FColorsList.size() + 1);
    // A new color starts with the color and picture now in the fields, which are often those of
    // the color selected before. With no entry in the box, JPGName keeps its default.
    color.Color = HexColor();
    const int entry = ui->EColorImageCB->currentIndex();
    if (entry >= 0 && entry < static_cast<int>(ColorImages.Entries.size()))
        color.JPGName = Ansi(Text(ColorImages.Entries[static_cast<std::size_t>(entry)].ColorFileName));
    GlimraLib->AddColor(color);
    GlimraLib->SortFColorsList();
    RefreshColorsList();
    ResetList(ui->FColors);
    SelectRow(ui->FColors, static_cast<int>(FColorsList.size()) - 1);
}

void TQX3CatalogEditorFm::SStoneAddClick() {
    std::vector<int> series, sizes, colors;
    for (const TLI& row : FSeriesListSelected)
        if (row.ID != FactorySeriesID) series.push_back(row.ID);  // its stones come from the factory
    for (const TLI& row : FSizesListSelected) sizes.push_back(row.ID);
    for (const TLI& row : FColorsListSelected) colors.push_back(row.ID);
    AddMissingStones(*GlimraLib, series, sizes, colors);
    GlimraLib->SortFStonesList();
    // Filters by the same selected sizes and colors whose IDs were just passed on, so the
    // selection of those two lists has to stay untouched in between.
    RefreshStonesList();
    ResetList(ui->FStones);
    SelectRow(ui->FStones, static_cast<int>(FStonesList.size()) - 1);
}

void TQX3CatalogEditorFm::RemoveSizesOrColors(bool sizes) {
    const TLIArr removed = sizes ? FSizesListSelected : FColorsListSelected;
    if (EditorUpdating || !EditorEnabledSeries() || removed.empty()) return;
    QTreeView* list = sizes ? ui->FSizes : ui->FColors;
    // The topmost removed row, kept for the new selection; the check above makes sure that there
    // is one.
    const int first = (sizes ? selectedSizeRows_ : selectedColorRows_).front();
    // Positions shift with each removal; the order tables follow them.
    for (const TLI& row : removed) {
        if (sizes) GlimraLib->RemoveSize(GlimraLib->SizePositionByID(row.ID));
        else GlimraLib->RemoveColor(GlimraLib->ColorPositionByID(row.ID));
    }
    if (sizes) RefreshSizesList();
    else RefreshColorsList();
    ResetList(list);
    // The refreshed list has no selected rows now, so this empties the stones until the next
    // selection fills them again.
    RefreshStonesList();
    ResetList(ui->FStones);
    const int left = list->model()->rowCount();
    if (left == 0) ReselectSeries();
    else SelectRow(list, std::min(first, left - 1));
}

void TQX3CatalogEditorFm::SStoneRemClick() {
    if (EditorUpdating || !ui->SStoneRem->isEnabled() || FStonesListSelectedCount < 1) return;
    const int first = selectedStoneRows_.front();
    // The position is looked up by ID for each stone, because every removal can shift the ones
    // behind it.
    for (const TLI& row : FStonesListSelected) GlimraLib->RemoveStone(GlimraLib->StonePositionByID(row.ID));
    RefreshStonesList();
    ResetList(ui->FStones);
    // With no stone left, the series is selected anew, which also drops the size and color
    // selection.
    if (FStonesList.empty()) ReselectSeries();
    else SelectRow(ui->FStones, std::min(first, static_cast<int>(FStonesList.size()) - 1));
    CollectSelectedStoneRows();
}

void TQX3CatalogEditorFm::MoveSizeOrColor(bool sizes, int step) {
    const std::vector<int>& selected = sizes ? selectedSizeRows_ : selectedColorRows_;
    if (EditorUpdating || FSeriesListSelectedCount != 1 || selected.empty()) return;
    if (sizes && step > 0 && !ui->SSizeDn->isEnabled()) return;
    const TLIArr& rows = sizes ? FSizesList : FColorsList;
    // Plain copies, since selected refers to a member that the handlers rewrite during the
    // SelectRow calls at the end.
    const int row = selected.front();
    const int other = row + step;
    // The first row cannot go up and the last cannot go down.
    if (other < 0 || other >= static_cast<int>(rows.size())) return;
    const int a = rows[static_cast<std::size_t>(row)].ID, b = rows[static_cast<std::size_t>(other)].ID;
    // The two records exchange their places in the catalog order.
    if (sizes) {
        // Neighbours in the list need not be neighbours in the catalog, where other series' sizes
        // may lie between them. Rows at catalog positions 4 and 9 swap just those two places, and
        // 5 to 8 stay as they are.
        const int pa = GlimraLib->SizePositionByID(a), pb = GlimraLib->SizePositionByID(b);
        const TOneSize first = GlimraLib->GetSize(pa);
        GlimraLib->SetSize(pa, GlimraLib->GetSize(pb));
        GlimraLib->SetSize(pb, first);
        GlimraLib->SortFSizesList();
        RefreshSizesList();
    } else {
        const int pa = GlimraLib->ColorPositionByID(a), pb = GlimraLib->ColorPositionByID(b);
        const TOneColor first = GlimraLib->GetColor(pa);
        GlimraLib->SetColor(pa, GlimraLib->GetColor(pb));
        GlimraLib->SetColor(pb, first);
        GlimraLib->SortFColorsList();
        RefreshColorsList();
    }
    QTreeView* list = sizes ? ui->FSizes : ui->FColors;
    // The refresh kept the row count and so the view's selection, but that row now holds the
    // neighbour. Moving the selection by one step keeps the moved record selected, ready for the
    // next click.
    SelectRow(list, row, false);
    SelectRow(list, other, true);
}

// ---- the modal run ----

bool ShowCatalogEditor(QWidget* owner) {
    auto editor = std::make_unique<TQX3CatalogEditorFm>(owner);
    QX3CatalogEditorFm = editor.get();
    // Clears the pointer on every way out, also when Prepare or ShowModal throws. Being declared
    // after editor, it is then destroyed first, so the global never points at a freed form during
    // unwinding.
    struct ClearGlobal {
        ~ClearGlobal() { QX3CatalogEditorFm = nullptr; }
    } clearGlobal;
    editor->Prepare();
    const bool save = editor->ShowModal() == 1;
    editor.reset();
    if (!save) {
        // Every change so far lived only in memory.
        auto fresh = std::make_unique<TGlimraLib>();
        // Loaded before the old catalog is deleted: if loading throws, GlimraLib still points at a
        // live object. After a successful reload, pointers and references into the old catalog are
        // invalid, so callers must fetch them again when the result is false.
        fresh->LoadFromFile();
        delete GlimraLib;
        GlimraLib = fresh.release();
    }
    // Has to come before SaveToFile, so that the file gets the sorted catalog.
    GlimraLib->SortCatalog();
    if (save) GlimraLib->SaveToFile();
    return save;
}

}  // namespace glimra::catalog
