// The main window: catalog lists, thumbnails, favourites and the stone filter.
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTreeView>
#include <algorithm>

#include "catalog/FactoryResources.h"
#include "catalog/GlimraLib.h"
#include "fills/ui/BitmapFillWizard.h"
#include "platform/Ansi.h"
#include "platform/PngImage.h"
#include "platform/ui/LocaleSettings.h"
#include "shapes/StoneFilter.h"
#include "shapes/StoneShapeBuilder.h"
#include "shapes/ui/QXSCollectorWindow.h"
#include "shell/Favorites.h"
#include "shell/MainForm.h"
#include "shell/StoneFilterBuilder.h"
#include "ui_TQX3MainFm.h"

namespace glimra::shell {
namespace {

// Turns a missing catalog into an exception instead of a null access. Functions that should
// quietly do nothing without a catalog test catalog::GlimraLib themselves.
catalog::TGlimraLib& Lib() {
    if (!catalog::GlimraLib) throw std::runtime_error("The catalog is not loaded.");
    return *catalog::GlimraLib;
}

QString FloatText(double value) {
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(platform::CurrentFormatSettings().DecimalSeparator));
    return text;
}

// Catalog names are ANSI and QString expects UTF-8 here, so the text is converted on the way.
QString Text(const std::string& ansi) { return QString::fromStdString(platform::AnsiToUtf8(ansi)); }

// A list box's rows as captions.
void SetItems(QComboBox* box, const QStringList& items) {
    // Emptying and refilling moves the current index, since QComboBox selects the first item added
    // to an empty box. Callers whose handlers must not react to that set ListsUpdating first.
    box->clear();
    box->addItems(items);
}

QImage ToImage(const platform::JpegImage& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB888);
    // Rows are copied one at a time because QImage pads each line to a multiple of 4 bytes: a
    // picture 5 pixels wide has 15 bytes per row in the source and 16 in the image.
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(picture.Rgb().data() + static_cast<std::size_t>(y) * picture.Width() * 3,
                    static_cast<std::size_t>(picture.Width()) * 3, image.scanLine(y));
    return image;
}

QImage ToImage(const platform::PngImage& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Pixels are stored row by row. In a picture 10 wide, the pixel at x = 3, y = 2 is
            // number 23, and its red byte is at 69.
            const std::size_t at = static_cast<std::size_t>(y) * picture.Width() + x;
            const auto& rgb = picture.Rgb();
            // A picture without an alpha plane is fully opaque.
            const int alpha = picture.Alpha().empty() ? 255 : picture.Alpha()[at];
            image.setPixel(x, y, qRgba(rgb[at * 3], rgb[at * 3 + 1], rgb[at * 3 + 2], alpha));
        }
    return image;
}

// The PNG raw-data resource of the factory library, or a null image.
QImage ResourcePng(const catalog::FactoryResourcePass& pass, const std::string& name) {
    // A missing resource and a broken picture give the same null image, so one bad entry cannot
    // stop the loading of the whole list.
    try {
        const auto data = pass.ReadRawData(name);
        if (!data) return {};
        return ToImage(platform::PngImage::LoadFromMemory(*data));
    } catch (...) {
        return {};
    }
}

QPixmap BlankThumbnail(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    return picture;
}

}  // namespace

// The text is empty without a catalog, so callers need no check of their own.
QString DiameterText(int stoneId) {
    if (!catalog::GlimraLib) return {};
    return FloatText(catalog::GlimraLib->GetSizeByStoneID(stoneId).D);
}

// Throws when no catalog is loaded, whereas SaveFavorites then does nothing.
void TQX3MainFm::LoadFavorites() { LoadFavoritesFile(Lib()); }

void TQX3MainFm::SaveFavorites() {
    if (catalog::GlimraLib) SaveFavoritesFile(*catalog::GlimraLib);
}

void TQX3MainFm::LoadColorImages() {
    ImageList* list = FindImageList(QStringLiteral("FColorsImageList"));
    list->Clear();
    // The library is kept because FColorsDrawItem later searches its entries by file name to find
    // the picture. The image list's size decides the size of the pictures loaded.
    colorImages_ = catalog::LoadColorImageLibrary(list->Width(), list->Height());
    // One picture per entry, blank where it could not be read, so indexes stay aligned.
    for (std::size_t i = 0; i < colorImages_.Entries.size(); ++i) {
        if (i < colorImages_.Pictures.size() && !colorImages_.Pictures[i].Empty())
            list->Add(QPixmap::fromImage(ToImage(colorImages_.Pictures[i])));
        else list->Add(BlankThumbnail(list->Width()));
    }
}

void TQX3MainFm::LoadStoneImages() {
    ImageList* list = FindImageList(QStringLiteral("FStonesImageList"));
    list->Clear();
    const int size = list->Width();
    // One thumbnail per colour, in catalog order, with no colour skipped. The stone rows use the
    // colour's position as their image index, so a gap would shift all later pictures.
    for (const catalog::TOneColor& color : Lib().ColorsList()) {
        QPixmap thumbnail(size, size);
        thumbnail.fill(Qt::white);
        QPainter canvas(&thumbnail);
        // The frame goes first: a picture covers it, a failing one leaves it.
        canvas.setPen(Qt::black);
        // A 1-pixel outline reaches one pixel past the width given, so size - 1 puts it exactly on
        // the border: 0 to 15 for a size of 16.
        canvas.drawRect(0, 0, size - 1, size - 1);
        // The try block is inside the loop, so a failure costs only this colour its picture.
        try {
            if (const auto picture = catalog::LoadColorImage(color.JPGName, size, size))
                canvas.drawImage(QRect(0, 0, size, size), ToImage(*picture));
        } catch (...) {
            // An unreadable picture leaves the framed white square.
        }
        // The painter has to release the pixmap before it is handed to the list.
        canvas.end();
        list->Add(thumbnail);
    }
}

void TQX3MainFm::LoadTextureImages() {
    ImageList* list = FindImageList(QStringLiteral("TLS_TextureCBImageList"));
    // The list and the box are emptied together and then grow in step, so a box index is also the
    // picture's index and the texture's position in the catalog. TLS_TextureClick passes that
    // index on.
    list->Clear();
    ui->TLS_TextureCB->clear();
    // One pass over the resource library serves the whole loop.
    const catalog::FactoryResourcePass pass(catalog::ResourceLibraryPath);
    for (const catalog::TOneTexture& texture : Lib().TexturesList()) {
        QPixmap thumbnail(list->Width(), list->Height());
        thumbnail.fill(Qt::white);
        const QImage picture = ResourcePng(pass, texture.PNGName);
        if (!picture.isNull()) {
            QPainter canvas(&thumbnail);
            canvas.drawImage(0, 0, picture);  // at its own size; a larger one is cut off
        }
        list->Add(thumbnail);
        ui->TLS_TextureCB->addItem(Text(texture.Name));
    }
    // With no textures the index stays at -1, which TLS_TextureClick refuses for setting a
    // texture.
    if (ui->TLS_TextureCB->count() > 0) ui->TLS_TextureCB->setCurrentIndex(0);
}

void TQX3MainFm::LoadModelImages() {
    ImageList* list = FindImageList(QStringLiteral("TLS_ModelCBImageList"));
    list->Clear();
    ui->TLS_ModelCB->clear();
    const catalog::FactoryResourcePass pass(catalog::ResourceLibraryPath);
    for (const catalog::TOneModel& model : Lib().ModelsList()) {
        ui->TLS_ModelCB->addItem(Text(model.Name));
        QImage picture = ResourcePng(pass, model.PNGName);
        QPixmap thumbnail(list->Width(), list->Height());
        thumbnail.fill(Qt::white);
        if (!picture.isNull()) {
            // Transparent parts are laid over white at full size first, so the scaling below works
            // on opaque pixels only.
            QImage onWhite(picture.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so the image is free again
            // when the next line reads it.
            QPainter(&onWhite).drawImage(0, 0, picture);
            // The picture is stretched to the list's size, whatever its proportions.
            QPainter(&thumbnail).drawImage(QRect(0, 0, list->Width(), list->Height()), onWhite);
        }
        list->Add(thumbnail);
    }
    if (ui->TLS_ModelCB->count() > 0) ui->TLS_ModelCB->setCurrentIndex(0);
}

void TQX3MainFm::FillSeriesList() {
    // While this is set, FSeriesChange and FSizesChange return at once. Otherwise refilling the
    // box would rebuild the dependent lists from half-filled rows.
    ListsUpdating = true;
    series_.Rows.clear();
    QStringList items;
    int position = 0;
    for (const catalog::TOneSeries& one : Lib().SeriesList()) {
        TLI row;
        row.ImageIndex = position++;
        row.Caption = platform::AnsiToUtf8(one.Name);
        row.ID = one.ID;
        row.Type_ = one.Type_;
        items << QString::fromStdString(row.Caption);
        series_.Rows.push_back(std::move(row));
    }
    // These are blank rows, not a choice. Until SelectSeries runs, the count of 0 says that no
    // series is chosen.
    series_.Selected.assign(series_.Rows.size(), {});
    series_.SelectedCount = 0;
    // The box comes last, so that each item already has its row when it is drawn.
    SetItems(ui->FSeries, items);
    ListsUpdating = false;
}

void TQX3MainFm::SelectSeries() {
    // With no valid index only the count is reset and the old row stays in Selected. Readers have
    // to test SelectedCount before they use Selected.
    series_.SelectedCount = 0;
    const int index = ui->FSeries->currentIndex();
    if (index >= 0 && index < static_cast<int>(series_.Rows.size())) {
        series_.Selected.assign(1, series_.Rows[static_cast<std::size_t>(index)]);
        series_.SelectedCount = 1;
    }
}

namespace {

// "All ..." chooses every row, item k > 0 the row k - 1.
void SelectChoice(ChoiceRows& rows, int index) {
    // With three rows, index 0 chooses all three, index 2 the second row, and index 4 or -1
    // nothing.
    rows.SelectedCount = 0;
    rows.Selected.clear();
    if (index < 0) return;
    if (index == 0) {
        rows.Selected = rows.Rows;
    } else if (index - 1 < static_cast<int>(rows.Rows.size())) {
        rows.Selected.push_back(rows.Rows[static_cast<std::size_t>(index - 1)]);
    }
    rows.SelectedCount = static_cast<int>(rows.Selected.size());
}

void ShowChoice(QComboBox* box, const ChoiceRows& rows, const QString& all) {
    QStringList items;
    // Without rows the box stays completely empty, without even the "All" item, which is why
    // FSeriesChange checks the count before it selects item 0.
    if (!rows.Rows.empty()) {
        items << all;
        for (const TLI& row : rows.Rows) items << QString::fromStdString(row.Caption);
    }
    SetItems(box, items);
}

}  // namespace

// The rows of one kind of the chosen series; none unless exactly one series is chosen.
template <class Records, class MakeRow>
void TQX3MainFm::FillChoice(ChoiceRows& rows, const Records& records, MakeRow makeRow, QComboBox* box,
                            const QString& all) {
    ListsUpdating = true;
    rows.Rows.clear();
    if (series_.SelectedCount == 1) {
        const int seriesId = series_.Selected.front().ID;
        for (const auto& record : records) {
            if (record.SeriesID != seriesId) continue;
            TLI row = makeRow(record);
            // The index is the position among the rows kept, not in the whole catalog. If the
            // chosen series owns records 4 and 9, their rows get 0 and 1.
            row.ImageIndex = static_cast<int>(rows.Rows.size());
            // Set here for every kind of record, so makeRow supplies only the texts.
            row.ID = record.ID;
            rows.Rows.push_back(std::move(row));
        }
    }
    // Blank rows again. FillStonesList reads the IDs in Selected without looking at the count, so
    // SelectSizes and SelectColors have to run between this and that.
    rows.Selected.assign(rows.Rows.size(), {});
    rows.SelectedCount = 0;
    ShowChoice(box, rows, all);
    ListsUpdating = false;
}

void TQX3MainFm::FillSizesList() {
    FillChoice(sizes_, Lib().SizesList(), [](const catalog::TOneSize& size) {
        TLI row;
        row.Caption = platform::AnsiToUtf8(size.Name);
        // The diameter is stored as text, and FSizesDrawItem adds the unit.
        row.SubItem1 = FloatText(size.D).toStdString();
        return row;
    }, ui->FSizes, QStringLiteral("All sizes"));
}

void TQX3MainFm::FillColorsList() {
    FillChoice(colors_, Lib().ColorsList(), [](const catalog::TOneColor& color) {
        TLI row;
        row.Caption = platform::AnsiToUtf8(color.Name);
        // Stays in ANSI, unlike the caption; FColorsDrawItem converts it before comparing.
        row.SubItem1 = color.JPGName;  // compared with the colour images' file names
        return row;
    }, ui->FColors, QStringLiteral("All colors"));
}

void TQX3MainFm::SelectSizes() { SelectChoice(sizes_, ui->FSizes->currentIndex()); }
void TQX3MainFm::SelectColors() { SelectChoice(colors_, ui->FColors->currentIndex()); }

void TQX3MainFm::FillStonesList() {
    TLIArr rows;
    // Without a chosen series the rows stay empty, and the list is cleared below.
    if (series_.SelectedCount == 1) {
        const int seriesId = series_.Selected.front().ID;
        // Sets of the chosen IDs keep the refill linear in the stones.
        std::vector<int> sizeIds, colorIds;
        for (const TLI& row : sizes_.Selected) sizeIds.push_back(row.ID);
        for (const TLI& row : colors_.Selected) colorIds.push_back(row.ID);
        // std::binary_search needs sorted input.
        std::sort(sizeIds.begin(), sizeIds.end());
        std::sort(colorIds.begin(), colorIds.end());
        catalog::TGlimraLib& lib = Lib();
        for (const catalog::TOneStone& stone : lib.StonesList()) {
            if (stone.SeriesID != seriesId) continue;
            // A stone has to match the series, a chosen size and a chosen colour. If no size or no
            // colour is chosen, none is listed.
            if (!std::binary_search(sizeIds.begin(), sizeIds.end(), stone.SizesID)) continue;
            if (!std::binary_search(colorIds.begin(), colorIds.end(), stone.ColorsID)) continue;
            TLI row;
            // LoadStoneImages adds its pictures in the order of the colours, so the colour's
            // position picks the right one.
            const int colorPosition = lib.ColorPositionByID(stone.ColorsID);
            row.ImageIndex = colorPosition;
            row.Caption = stone.Name;
            row.ID = stone.ID;
            rows.push_back(std::move(row));
        }
    }
    stonesModel_->SetRows(std::move(rows));
}

void TQX3MainFm::FillFavoritesList() {
    TLIArr rows;
    catalog::TGlimraLib& lib = Lib();
    // Favourites are taken from the whole catalog, whatever series, size or colour is chosen.
    for (const catalog::TOneStone& stone : lib.StonesList()) {
        if (!stone.ShowInFavorite) continue;
        TLI row;
        row.ImageIndex = lib.ColorPositionByID(stone.ColorsID);
        row.Caption = stone.Name;
        row.SubItem1 = DiameterText(stone.ID).toStdString();
        row.ID = stone.ID;
        rows.push_back(std::move(row));
    }
    favoritesModel_->SetRows(std::move(rows));
}

namespace {

// Builds the row from the catalog's present data, so DropStaleSelectedRows can use it to refresh
// names and pictures too.
TLI SelectedStoneRow(const catalog::TGlimraLib& lib, int stoneId) {
    const catalog::TOneStone stone = lib.GetStonebyID(stoneId);
    TLI row;
    row.ImageIndex = lib.ColorPositionByID(stone.ColorsID);
    row.Caption = stone.Name;
    row.SubItem1 = DiameterText(stoneId).toStdString();
    row.ID = stoneId;
    return row;
}

}  // namespace

void TQX3MainFm::FillSelectedList() {
    shapes::TOneSelectedStoneArr stones = shapes::CollectStonesWithWaitForm(shapes::cfSelectedStones);
    // Sorting brings equal IDs together, so the loop below finds repeats by looking at the last
    // row only. Stones 7, 3, 7 become 3, 7, 7 and give the rows 3 and 7.
    std::stable_sort(stones.begin(), stones.end(),
                     [](const shapes::TOneSelectedStone& a, const shapes::TOneSelectedStone& b) {
                         return a.StoneID < b.StoneID;
                     });
    TLIArr rows;
    catalog::TGlimraLib& lib = Lib();
    for (const shapes::TOneSelectedStone& stone : stones) {
        if (!rows.empty() && rows.back().ID == stone.StoneID) continue;
        rows.push_back(SelectedStoneRow(lib, stone.StoneID));
    }
    selectedModel_->SetRows(std::move(rows));
}

// After the catalog editor: stones it removed leave the list, the others
// take their new names and pictures.
void TQX3MainFm::DropStaleSelectedRows() {
    catalog::TGlimraLib& lib = Lib();
    TLIArr rows;
    // The new rows are gathered separately and replace the model's only after the loop, so the
    // list being read does not change underway.
    for (const TLI& row : selectedModel_->Rows())
        if (lib.IsStoneExistsByStoneID(row.ID)) rows.push_back(SelectedStoneRow(lib, row.ID));
    selectedModel_->SetRows(std::move(rows));
}

void TQX3MainFm::FSeriesChange() {
    if (ListsUpdating) return;
    // The series has to be settled first, because FillChoice reads it for both the sizes and the
    // colours.
    SelectSeries();
    FillSizesList();
    // A new series starts with all its sizes and all its colours chosen.
    if (ui->FSizes->count() > 0) ui->FSizes->setCurrentIndex(0);
    SelectSizes();
    FillColorsList();
    if (ui->FColors->count() > 0) ui->FColors->setCurrentIndex(0);
    SelectColors();
    // The stones are rebuilt here, once both choices are in place.
    FSizesChange();
}

void TQX3MainFm::FSizesChange() {
    if (ListsUpdating) return;
    // Both boxes are read again, so this works for a change in either of them.
    SelectSizes();
    SelectColors();
    FillStonesList();
    FStonesChange();
}

// The open bitmap wizard places the stones chosen now.
void TQX3MainFm::FStonesChange() {
    // When the wizard is closed nothing is collected here, since the commands collect the filter
    // themselves when they run.
    if (fills::BitmapFillWizardOpen) CollectStoneFilter(true);
}

QTreeView* TQX3MainFm::ActiveStoneList() const {
    // Every other index, including -1 for no page, falls back to the main stone list.
    switch (ui->FilterPageControl->currentIndex()) {
        case 1: return ui->FFavorites;
        case 2: return ui->FSelected;
        default: return ui->FStones;
    }
}

void TQX3MainFm::CollectStoneFilter(bool ForceOrder0) {
    QTreeView* list = ActiveStoneList();
    // The cast is unchecked, so all three lists need a StoneListModel as their direct model, with
    // no proxy in between.
    const auto* model = static_cast<const StoneListModel*>(list->model());
    QModelIndexList chosen = list->selectionModel()->selectedRows();
    // The selection may come in the order of clicking. Sorting by row makes the filter follow the
    // order on screen.
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> ids;
    // An index without a row in the model is skipped.
    for (const QModelIndex& index : chosen)
        if (index.row() < static_cast<int>(model->Rows().size()))
            ids.push_back(model->Rows()[static_cast<std::size_t>(index.row())].ID);
    StoneFilterOptions options;
    // The options are raw box indexes, so the order of the items in these boxes matters to
    // BuildStoneFilter.
    options.DrawStonesIndex = ui->FDrawStonesCB->currentIndex();
    options.OrderIndex = ui->FOrderCB->currentIndex();
    options.RotateIndex = ui->FRotateCB->currentIndex();
    options.FixIntersectionsIndex = ui->FFixIntersectionsCB->currentIndex();
    options.DetectSharpNodesIndex = ui->FDetectSharpNodesCB->currentIndex();
    // Replaces the whole global filter, so nothing remains from an earlier collection. Throws when
    // no catalog is loaded.
    shapes::StoneFilter = BuildStoneFilter(ids, options, ForceOrder0, Lib());
}

void TQX3MainFm::FStonesDblClick() {
    CollectStoneFilter(false);
    // A double click places a stone only if it is the single one chosen.
    if (shapes::StoneFilter.Count == 1) shapes::PlaceStoneInView(shapes::StoneFilter.Stone.front().ID);
}

void TQX3MainFm::FillFSelectedButtonClick() { FillSelectedList(); }

void TQX3MainFm::FStonesPU_SelectAllClick() { ActiveStoneList()->selectAll(); }

void TQX3MainFm::PopupMenuFStonesRightClickPopup() {
    const int tab = ui->FilterPageControl->currentIndex();
    // On the third page both entries are hidden.
    ui->FStonesPU_AddToFavorites->setVisible(tab == 0);
    ui->FStonesPU_RemoveFromFavorites->setVisible(tab == 1);
}

void TQX3MainFm::SetFavoriteFlag(bool favourite) {
    // The stones come from the list on the page now shown, so the same code adds from the main
    // list and removes from the favourites.
    CollectStoneFilter(false);
    catalog::TGlimraLib& lib = Lib();
    for (const shapes::TFilterOneStone& chosen : shapes::StoneFilter.Stone) {
        // This is a local copy, so the changed flag has to be written back with SetStonebyID.
        catalog::TOneStone stone = lib.GetStonebyID(chosen.ID);
        stone.ShowInFavorite = favourite;
        lib.SetStonebyID(chosen.ID, stone);
    }
    // Refilled once, after all flags are set.
    FillFavoritesList();
}

void TQX3MainFm::FStonesPU_AddToFavoritesClick() { SetFavoriteFlag(true); }
void TQX3MainFm::FStonesPU_RemoveFromFavoritesClick() { SetFavoriteFlag(false); }

}  // namespace glimra::shell
