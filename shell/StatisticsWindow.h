#pragma once
// The statistics window ("Cost calculator"): counts the stones of the host
// selection by catalog stone, prices them with the catalog prices, a
// mark-up, a fixed design price and a labour price per stone, selects one
// group's stones in the document and saves the groups as a CSV file.
// Prices changed here stay in the window; the catalog is not touched.
//
// For the main window ("Tools" -> "Cost calculator" and the quick tool
// bar's "Show statistics window"):
//   ShowStatistics()  the whole command, no arguments: reads the selected
//                     stones behind the collector window (no undo step left);
//                     with none it returns at once and says nothing; otherwise
//                     it runs the window modally, loads and saves its values
//                     (section "Statistics" of the settings file) and frees
//                     it. Nothing escapes it; the stone filter is not read.
//   No style switch is needed around the call: the window is on top itself
//   and drops that style only around its own save dialog.
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

#include "catalog/ColorImageLibrary.h"
#include "platform/ui/Form.h"
#include "shapes/DocumentStones.h"
#include "shell/StoneGroups.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace Ui {
class QX3StatisticsFm;
}

namespace glimra::controls {
class TVortaSpinEdit;
}

namespace glimra::shell {

class TQX3StatisticsFm;

void ShowStatistics();

// The stones of the selection (sorted by StoneID once grouped), one group
// per distinct ID, the window's colour pictures, and the open window.
extern shapes::TOneSelectedStoneArr StatisticsStones;
extern TCatalogItemArr StoneGroups;
extern catalog::TColorImageLibrary StatisticsColorImages;
extern TQX3StatisticsFm* QX3StatisticsFm;

inline constexpr const char* StatisticsSection = "Statistics";
inline constexpr const char* WrongFileNameText = "Wrong FileName!";
inline constexpr int StatisticsPictureSize = 24;
inline constexpr int StatisticsRowHeight = 30;

class TQX3StatisticsFm : public platform::Form {
    Q_OBJECT
public:
    TQX3StatisticsFm();
    ~TQX3StatisticsFm() override;

    // Groups StatisticsStones, prices the groups, fills the list and the
    // colour pictures, and updates the totals.
    void BuildStoneGroups();
    void UpdateTotals();

    void GroupsListClick();
    void StonePriceChange();
    void MarkUpChange();
    void SelectInDocumetClick();
    void SaveAsClick();

    QWidget* Panel1() const;
    QListWidget* GroupsList() const;
    controls::TVortaSpinEdit* StonePrice() const;
    controls::TVortaSpinEdit* DesignPrice() const;
    controls::TVortaSpinEdit* LaborPrice() const;
    controls::TVortaSpinEdit* MarkUp() const;
    QMenu* GroupsPopup() const { return popup_; }
    // Panel 0, 1 or 2 of the status bar.
    QString StatusText(int panel) const;
    // The colour picture drawn in a group's row, or null.
    const QPixmap* GroupPicture(int group) const;

private:
    void FormCreate();
    int ChosenGroup() const;

    std::unique_ptr<Ui::QX3StatisticsFm> ui;
    QLabel* panels_[3] = {};
    QMenu* popup_ = nullptr;
    std::vector<QPixmap> pictures_;
    std::vector<int> groupPicture_;  // index into pictures_, -1 for none
};

// Paints one row of the groups list: colour picture, names, count, price.
class StatisticsRowDelegate : public QStyledItemDelegate {
public:
    StatisticsRowDelegate(TQX3StatisticsFm* form, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TQX3StatisticsFm* form_;
};

}  // namespace glimra::shell
