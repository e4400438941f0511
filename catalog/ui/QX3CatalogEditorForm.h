#pragma once
// The catalog editor: series, sizes, colours and stones of GlimraLib edited
// in place, saved with "Save and close" and dropped (the catalog reloaded
// from its files) by every other way out.
//
// The class is spread over three files: QX3CatalogEditorForm.cpp (lists,
// selection and editing), CatalogEditorMenu.cpp (series exchange file and
// price list) and SeriesShapeCommand.cpp ("Set series shape").
#include <QPixmap>
#include <memory>
#include <vector>

#include "catalog/ColorImageLibrary.h"
#include "catalog/ListRow.h"
#include "catalog/SeriesShapeFile.h"
#include "platform/ui/Form.h"

namespace Ui {
class QX3CatalogEditorFm;
}
class QAction;
class QMenuBar;
class QTreeView;

namespace glimra::catalog {

class OwnerDataListModel;

// Runs the catalog editor modally over owner (may be null) and returns true
// when the user saved. On "Save and close" the catalog files are written
// (a failure raises CatalogFileError to the caller, the changes stay in
// memory); any other way out replaces GlimraLib by a catalog freshly loaded
// from the files, so pointers to or records copied from the old one are
// stale afterwards. GlimraLib is rebuilt (SortCatalog) in both cases.
//
// The main window's "Show catalog" entry:
//   before: store its favourites ("Favorite.cat"), since a discarded edit
//           reloads the catalog and with it every stone's favourite flag;
//           drop its own always-on-top style (platform::ScopedNormalStyle),
//           or the editor would open behind it;
//   after:  take always-on-top back, then reload what it built from the
//           catalog: favourites, its colour-image library, stone pictures,
//           the series and favourites lists, series item 0 chosen.
// Errors (loading the colour images, saving) are not caught here.
bool ShowCatalogEditor(QWidget* owner = nullptr);

class TQX3CatalogEditorFm : public platform::Form {
    Q_OBJECT
public:
    explicit TQX3CatalogEditorFm(QWidget* parent = nullptr);
    ~TQX3CatalogEditorFm() override;

    // What runs before the window is shown: the colour-image library, the
    // enabled controls and the series rows.
    void Prepare();

    // Selects (or deselects) a row of a list as a click would, which runs
    // the list's selection handler.
    void SelectRow(QTreeView* list, int row, bool select = true);
    void SelectAllRows(QTreeView* list);

    std::unique_ptr<Ui::QX3CatalogEditorFm> ui;
    QMenuBar* MainMenu1 = nullptr;
    QAction* ExportSeries1 = nullptr;
    QAction* ImportSeries1 = nullptr;
    QAction* ExportPricescsv1 = nullptr;
    QAction* ImportPricescsv1 = nullptr;
    QAction* Close1 = nullptr;

    // The rows of the four lists and copies of their selected rows, in row
    // order.
    TLIArr FSeriesList, FSizesList, FColorsList, FStonesList;
    TLIArr FSeriesListSelected, FSizesListSelected, FColorsListSelected, FStonesListSelected;
    int FSeriesListSelectedCount = 0;
    int FSizesListSelectedCount = 0;
    int FColorsListSelectedCount = 0;
    int FStonesListSelectedCount = 0;

    // The editor's colour-image library and its 48 x 48 pictures.
    TColorImageLibrary ColorImages;
    std::vector<QPixmap> EColorImageCBImageList;
    // One 12 x 12 swatch per colour row.
    std::vector<QPixmap> ImageList1;

    // Set while a selection handler fills the controls: edits are not stored.
    bool EditorUpdating = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BindControls();
    void LoadColorImageLibrary();
    void DrawColorImageItem(QPainter& canvas, int index, const QRect& rect);

    void UpdateEditorControls();
    void RefreshSeriesList();
    void RefreshSizesList();
    void RefreshColorsList();
    void RefreshStonesList();
    void CollectSelectedSeries();
    void CollectSelectedSizes();
    void CollectSelectedColors();
    void CollectSelectedStoneRows();
    void Collect(QTreeView* list, const TLIArr& rows, TLIArr& selected, int& count, std::vector<int>& positions);
    void ResetList(QTreeView* list);
    void ReselectSeries();

    // Selection handlers.
    void FSeriesChange();
    void FSizesChange(bool sizes);
    void FStonesChange();

    // Each control stores only its own field.
    void StoreSeries(bool name);
    void StoreSize(bool name);
    void StoreColorName();
    void StoreColorImage();
    void EColorHexChange();
    void StoreStone(int field);
    void HSVImageClick(const QPoint& at);
    void ShowColorImage(const std::string& jpgName);

    void SSeriesAddClick();
    void SSeriesRemClick();
    void SSizeAddClick();
    void SColorAddClick();
    void SStoneAddClick();
    // SSizeRem / SColorRem: the selected rows with their stones.
    void RemoveSizesOrColors(bool sizes);
    void SStoneRemClick();
    // SSizeUp, SSizeDn / SColorUp, SColorDn: the first selected row and its
    // neighbour exchange their places.
    void MoveSizeOrColor(bool sizes, int step);

    // Menu (CatalogEditorMenu.cpp).
    void ExportSeries1Click();
    void ImportSeries1Click();
    void ExportPricescsv1Click();
    void ImportPricescsv1Click();
    // "Set series shape" (SeriesShapeCommand.cpp).
    void ESetSeriesShapeClick();

    bool EditorEnabledSeries() const;  // exactly one series row, not the factory series
    int HexColor() const;              // "$" + EColorHex, $FFFFFF when no number

    OwnerDataListModel* seriesModel_ = nullptr;
    OwnerDataListModel* sizesModel_ = nullptr;
    OwnerDataListModel* colorsModel_ = nullptr;
    OwnerDataListModel* stonesModel_ = nullptr;
    // Row numbers of the selected rows, as the copies above.
    std::vector<int> selectedSeriesRows_, selectedSizeRows_, selectedColorRows_, selectedStoneRows_;
    // Model changes drop selections without running the handlers.
    int quiet_ = 0;
};

// The outline "Set series shape" read last, and its number of points (0
// while none has been read).
extern std::vector<TOneNode> SeriesShapeNodes;
extern int SeriesShapeNodeCount;

// The editor while ShowCatalogEditor runs; null otherwise.
extern TQX3CatalogEditorFm* QX3CatalogEditorFm;

}  // namespace glimra::catalog
