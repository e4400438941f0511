#pragma once
// The plug-in's main window: the catalog lists and stone filter on the left
// pane, the five command pages on the right, the quick tool bar, the menus.
//
// One class over several files, by concern:
//   MainFormStartup.cpp   creation, closing, pane arrangement, keys, hints
//   MainFormLists.cpp     catalog lists, thumbnails, favourites, CollectStoneFilter
//   MainFormOptions.cpp   option controls of the command pages
//   MainFormCommands.cpp  Line and Fill pages, preview button, main menu
//   MainFormEditCommands.cpp  Edit, Search and Tools pages, quick tool bar, popup menus
//   MainFormDrawing.cpp   the owner-drawn boxes
#include <QPointer>
#include <memory>
#include <vector>

#include "catalog/ColorImageLibrary.h"
#include "platform/ui/Form.h"
#include "platform/ui/OwnerDrawComboBox.h"
#include "shell/CatalogRows.h"
#include "shell/ImageList.h"
#include "shell/StoneListModel.h"

class QComboBox;
class QTreeView;

namespace Ui {
class TQX3MainFm;
}

namespace glimra::shell {

class TQX3MainFm : public platform::Form {
    Q_OBJECT
public:
    TQX3MainFm();
    ~TQX3MainFm() override;

    std::unique_ptr<Ui::TQX3MainFm> ui;

    // Start-up steps the start road runs in order.
    void LoadFavorites();
    void LoadColorImages();
    void LoadStoneImages();
    void LoadTextureImages();
    void LoadModelImages();
    void FillSeriesList();
    void FillFavoritesList();
    void RestoreSettings();
    void ApplyRestoredValues();
    void WireHints(QObject* component);
    void SelectFirstStoneRow();

    // Handlers bound to the window's controls.
    void FSeriesChange();
    void FSizesChange();
    void FStonesChange();
    void FStonesDblClick();
    void FillFSelectedButtonClick();
    void FStonesPU_SelectAllClick();
    void FStonesPU_AddToFavoritesClick();
    void FStonesPU_RemoveFromFavoritesClick();
    void PopupMenuFStonesRightClickPopup();
    void CollectStoneFilter(bool ForceOrder0);
    void SaveFavorites();

    void InvisibleFormVerticalHorizontalViewChange();
    void InvisibleFormMinimizeMaximizeChange();
    void ACF_MethodCBChange(QComboBox* sender);
    void FL6F_MethodCBChange();
    void FL7F_MetodCBChange();
    void ACF_OrderInsideClick();
    void FUnitsCBChange();

    void ACF_StonesCreateClick(int tag);
    void FLF_StonesCreateClick(int tag);
    void FL8F_StartWizardButtonClick();
    void ToolButton1Click();
    void ShowAboutClick();
    void Menu_ShowCatalogClick();

    // Edit, Search and Tools pages; tag is the sender's operation number.
    void EDF_ConvertClick(int tag);
    void EDF_FixIntersectionsItemClick(int tag);
    void EDF_ReplaceClick(int tag);
    void EDF_AlignItemClick(int tag);
    void QuickLineEndClick(int tag);
    void EDF_ConnectStonesClick();
    void ResizeDesignClick();
    void SRF_SearchClick(int tag, bool inSelection);
    void SRF_ReplaceClick(int tag);
    void SRF_SelectUnderClick(int tag);
    void TLS_TextureClick(int tag);
    void TLS_ModelImportClick();

    // The rows behind the lists (tests and benchmarks read them).
    const ChoiceRows& SeriesRows() const { return series_; }
    const ChoiceRows& SizesRows() const { return sizes_; }
    const ChoiceRows& ColorsRows() const { return colors_; }
    const TLIArr& StonesRows() const { return stonesModel_->Rows(); }
    const TLIArr& FavoritesRows() const { return favoritesModel_->Rows(); }
    const TLIArr& SelectedRows() const { return selectedModel_->Rows(); }
    ImageList* FindImageList(const QString& name) const;
    QTreeView* ActiveStoneList() const;

protected:
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void FormKeyPress(QChar& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up.
    void FormCreate();
    void BuildImageLists();
    void BindHandlers();
    void BindCommands();
    void BindEditCommands();
    void SetupStoneList(QTreeView* view, StoneListModel* model);
    void FormMouseEnter(QObject* sender);
    void FormMouseLeave();
    int MenuHeight() const;
    // The containers saved at a close and loaded at a start, with their sections.
    std::vector<std::pair<QWidget*, const char*>> StoredParts() const;

    // Lists.
    void SelectSeries();
    void SelectSizes();
    void SelectColors();
    void FillSizesList();
    void FillColorsList();
    template <class Records, class MakeRow>
    void FillChoice(ChoiceRows& rows, const Records& records, MakeRow makeRow, QComboBox* box, const QString& all);
    void FillStonesList();
    void FillSelectedList();
    void SetFavoriteFlag(bool favourite);
    void DropStaleSelectedRows();
    void ReloadAfterCatalogEdit(const std::vector<int>& favourites);

    // Drawing.
    void SetupDrawing();
    void DrawCaptionItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect, const QString& caption,
                         const QString& text);
    void FSeriesDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void FSizesDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void FColorsDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void MethodDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void PictureRightDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void CaptionedPictureDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);
    void StyleDrawItem(QComboBox& box, QPainter& canvas, int index, const QRect& rect);

    ChoiceRows series_;
    ChoiceRows sizes_;
    ChoiceRows colors_;
    StoneListModel* stonesModel_ = nullptr;
    StoneListModel* favoritesModel_ = nullptr;
    StoneListModel* selectedModel_ = nullptr;
    catalog::TColorImageLibrary colorImages_;
    bool shiftKeyDown_ = false;
};

// True while the Shift key is down (searches invert their result).
bool IsShiftDown();

// A stone's diameter as the lists show it.
QString DiameterText(int stoneId);

// True while the series, size and colour boxes are being refilled.
extern bool ListsUpdating;

}  // namespace glimra::shell
