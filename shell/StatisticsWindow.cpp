/*
 * Counts and prices the stones of the host selection in a modal window. ShowStatistics reads the
 * stones into StatisticsStones, BuildStoneGroups turns them into StoneGroups, and list row i
 * stands for StoneGroups[i] from then on. The delegate paints straight from that array, so a
 * changed price needs a repaint but no change to the list items. Edits of the stone price go into
 * the chosen group, the other three edits only feed the totals. The groups must be built before
 * the first row is chosen, since the handlers look up their group by the current row.
 */
#include "shell/StatisticsWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <exception>
#include <filesystem>

#include "catalog/GlimraLib.h"
#include "controls/VortaSpinEdit.h"
#include "editing/ReadingStep.h"
#include "hostapi/HostApi.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "platform/ui/LocaleSettings.h"
#include "platform/ui/OwnerDrawComboBox.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"
#include "shapes/ui/QXSCollectorWindow.h"
#include "ui_QX3StatisticsFm.h"

namespace glimra::shell {

shapes::TOneSelectedStoneArr StatisticsStones;
TCatalogItemArr StoneGroups;
catalog::TColorImageLibrary StatisticsColorImages;
TQX3StatisticsFm* QX3StatisticsFm = nullptr;

namespace {

// True while a click on a group writes the stone price.
bool StatisticsUpdating = false;

constexpr int StatusPanelWidths[3] = {150, 150, 200};

QString Text(const std::string& ansi) { return QString::fromStdString(platform::AnsiToUtf8(ansi)); }

QString FloatText(double value) {
    return QString::fromStdString(
        platform::FloatToGeneralText(value, platform::CurrentFormatSettings().DecimalSeparator));
}

// The row length is passed because the pixels are packed at three bytes each, while QImage
// otherwise expects rows padded to four bytes: a width of 25 gives 75 bytes here, not 76. The
// image only borrows the picture's buffer, and copy() gives it pixels of its own.
QPixmap ToPixmap(const platform::JpegImage& picture) {
    if (picture.Empty()) return {};
    const QImage image(picture.Rgb().data(), picture.Width(), picture.Height(), picture.Width() * 3,
                       QImage::Format_RGB888);
    return QPixmap::fromImage(image.copy());
}

// The name with ".csv" appended when it has no extension, as a save dialog
// with a default extension gives it. The extension runs from the file name's
// last dot, also for a name that starts with one (".csv" is kept).
std::filesystem::path CsvPath(const std::string& name) {
    // Only the last path component is searched, so a dot in a folder name does not count:
    // "a.b/stones" becomes "a.b/stones.csv", while "stones.txt" stays as it is.
    std::filesystem::path path(name);
    if (path.filename().string().find('.') == std::string::npos) path += ".csv";
    return path;
}

}  // namespace

// ---- the window ----

TQX3StatisticsFm::TQX3StatisticsFm() : platform::Form(nullptr), ui(std::make_unique<Ui::QX3StatisticsFm>()) {
    ui->setupUi(this);
    FormCreate();
}

// Defined here, where the generated Ui class is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
TQX3StatisticsFm::~TQX3StatisticsFm() = default;

QWidget* TQX3StatisticsFm::Panel1() const { return ui->Panel1; }
QListWidget* TQX3StatisticsFm::GroupsList() const { return ui->GroupsList; }
controls::TVortaSpinEdit* TQX3StatisticsFm::StonePrice() const { return ui->StonePrice; }
controls::TVortaSpinEdit* TQX3StatisticsFm::DesignPrice() const { return ui->DesignPrice; }
controls::TVortaSpinEdit* TQX3StatisticsFm::LaborPrice() const { return ui->LaborPrice; }
controls::TVortaSpinEdit* TQX3StatisticsFm::MarkUp() const { return ui->MarkUp; }
// The panel must be 0, 1 or 2; it is used as an index unchecked.
QString TQX3StatisticsFm::StatusText(int panel) const { return panels_[panel]->text(); }

// Null stands for a group out of range as well as for one without a matching colour. The pointer
// leads into pictures_, so it holds only until BuildStoneGroups fills that vector again.
const QPixmap* TQX3StatisticsFm::GroupPicture(int group) const {
    if (group < 0 || group >= static_cast<int>(groupPicture_.size())) return nullptr;
    const int picture = groupPicture_[static_cast<std::size_t>(group)];
    return picture >= 0 ? &pictures_[static_cast<std::size_t>(picture)] : nullptr;
}

void TQX3StatisticsFm::FormCreate() {
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(ui->StatusBar1);
        panels_[i]->setFixedWidth(StatusPanelWidths[i]);
        ui->StatusBar1->addWidget(panels_[i]);
    }
    // The delegate's sizeHint asks platform::ItemHeight for the row height and falls back to
    // StatisticsRowHeight when the answer is not positive.
    ui->GroupsList->setProperty("ItemHeight", StatisticsRowHeight);
    ui->GroupsList->setUniformItemSizes(true);
    ui->GroupsList->setItemDelegate(new StatisticsRowDelegate(this, ui->GroupsList));

    popup_ = new QMenu(this);
    QAction* saveAs = popup_->addAction(QStringLiteral("Save as..."));
    saveAs->setObjectName(QStringLiteral("SaveAs"));
    platform::Bind(saveAs, &QAction::triggered, this, [this] { SaveAsClick(); });
    // The menu opens at the mouse cursor, so the position sent with the signal is not used.
    connect(ui->GroupsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { popup_->popup(QCursor::pos()); });

    // Follows the current row rather than mouse clicks, so moving with the arrow keys also updates
    // the price edit.
    platform::Bind(ui->GroupsList, &QListWidget::currentRowChanged, this, [this] { GroupsListClick(); });
    platform::Bind(ui->StonePrice, &controls::TVortaSpinEdit::OnChange, this, [this] { StonePriceChange(); });
    for (controls::TVortaSpinEdit* edit : {ui->MarkUp, ui->DesignPrice, ui->LaborPrice})
        platform::Bind(edit, &controls::TVortaSpinEdit::OnChange, this, [this] { MarkUpChange(); });
    platform::OnClick(ui->SelectInDocumet, this, [this] { SelectInDocumetClick(); });
    connect(ui->CloseButton, &QPushButton::clicked, this, [this] { done(1); });

    ApplyWindowConventions();
    // rect() starts at 0,0, so its centre is half the window's size. With the screen's centre at
    // 960,540 a window of 400 by 300 goes to 761,391. Without a primary screen the window is not
    // moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Returns -1 for no current row and for a row beyond StoneGroups; callers test for this before
// indexing.
int TQX3StatisticsFm::ChosenGroup() const {
    const int row = ui->GroupsList->currentRow();
    return row >= 0 && row < static_cast<int>(StoneGroups.size()) ? row : -1;
}

void TQX3StatisticsFm::BuildStoneGroups() {
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    // The shell:: prefix is needed: inside the class the plain name means this method, which hides
    // the free function.
    StoneGroups = shell::BuildStoneGroups(StatisticsStones, lib);

    ui->GroupsList->clear();
    for (std::size_t i = 0; i < StoneGroups.size(); ++i) ui->GroupsList->addItem(QString::number(i));

    // A picture that cannot be decoded is blank; the groups are built anyway.
    StatisticsColorImages = catalog::LoadColorImageLibrary(StatisticsPictureSize, StatisticsPictureSize);
    pictures_.clear();
    for (const platform::JpegImage& picture : StatisticsColorImages.Pictures) pictures_.push_back(ToPixmap(picture));
    // Starts every group at -1, so one whose colour file is not found simply has no picture.
    groupPicture_.assign(StoneGroups.size(), -1);
    for (std::size_t g = 0; g < StoneGroups.size(); ++g) {
        const std::string jpgName = lib.GetColorByStoneID(StoneGroups[g].StoneID).JPGName;
        // Entries and pictures_ are matched by position, and the second bound keeps the stored
        // index inside pictures_. The first entry with the same file name wins.
        for (std::size_t e = 0; e < StatisticsColorImages.Entries.size() && e < pictures_.size(); ++e)
            if (StatisticsColorImages.Entries[e].ColorFileName == jpgName) {
                groupPicture_[g] = static_cast<int>(e);
                break;
            }
    }
    UpdateTotals();
}

// Computes everything afresh from the groups and the three edits, so it may be called at any time
// and in any order with the other handlers.
void TQX3StatisticsFm::UpdateTotals() {
    const TStoneTotals totals =
        ComputeTotals(StoneGroups, ui->MarkUp->Value(), ui->DesignPrice->Value(), ui->LaborPrice->Value());
    panels_[0]->setText(QStringLiteral("Stones count: ") + QString::number(totals.StonesCount));
    panels_[1]->setText(QStringLiteral("Stones price: ") + FloatText(totals.StonesPrice));
    panels_[2]->setText(QStringLiteral("Total price: ") + FloatText(totals.TotalPrice));
}

void TQX3StatisticsFm::GroupsListClick() {
    StatisticsUpdating = true;
    // The destructor clears the flag on every way out, also when SetValue throws; a flag left set
    // would block later price edits.
    struct Reset {
        ~Reset() { StatisticsUpdating = false; }
    } reset;
    const int group = ChosenGroup();
    // A change signal raised by this call reaches StonePriceChange while the flag is set, so
    // showing a price does not write it back.
    if (group >= 0) ui->StonePrice->SetValue(StoneGroups[static_cast<std::size_t>(group)].Price);
}

void TQX3StatisticsFm::StonePriceChange() {
    const int group = ChosenGroup();
    if (StatisticsUpdating || group < 0) return;
    StoneGroups[static_cast<std::size_t>(group)].Price = ui->StonePrice->Value();
    // The list items hold no price, so the list cannot notice the change; the viewport is the
    // widget on which the rows are painted.
    ui->GroupsList->viewport()->update();
    UpdateTotals();
}

void TQX3StatisticsFm::MarkUpChange() { UpdateTotals(); }

// Works on the stones read when the command started, not on the present selection. The host is
// asked again because the document may be gone by now.
void TQX3StatisticsFm::SelectInDocumetClick() {
    const int group = ChosenGroup();
    if (StatisticsUpdating || group < 0) return;
    const shapes::THostStatus status = shapes::ConnectHost();
    if (!status.Connected || !status.HasDocument) return;
    const int id = StoneGroups[static_cast<std::size_t>(group)].StoneID;
    shapes::HostFrameOptions options;
    options.unit.reset();
    options.anchorMode.reset();
    options.redraws = 1;
    shapes::RunInHostFrame(shapes::HostApplication, options, [&](shapes::HostOperationFrame& frame) {
        // Clears the selection first, so that afterwards it holds only stones of the chosen group.
        frame.Document()->DeselectAll();
        for (const shapes::TOneSelectedStone& stone : StatisticsStones) {
            if (stone.StoneID != id) continue;
            // The try is inside the loop, so a failing stone does not keep the following ones from
            // being selected.
            try {
                stone.OriginalPointer->SelectionAdd();
            } catch (const std::exception&) {
                // A stone that cannot be selected is left out.
            }
        }
    });
}

void TQX3StatisticsFm::SaveAsClick() {
    std::optional<std::string> name;
    {
        // The block ends right after the dialog, so the window has its own style back before the
        // file is written or an error is shown.
        platform::ScopedNormalStyle normal(this);
        platform::FileDialogRequest request;
        request.save = true;
        request.filter = "CSV files (*.csv)|*.csv";
        request.defaultExt = "csv";
        name = platform::Messages().AskFileName(request);
    }
    // A cancelled dialog gives no name; an empty name is treated alike.
    if (!name || name->empty()) return;
    try {
        // Writes the groups with the prices as edited in this window, using the same decimal
        // separator as the display.
        SaveStatisticsCsv(CsvPath(*name), StatisticsCsvText(StoneGroups, *catalog::GlimraLib,
                                                            platform::CurrentFormatSettings().DecimalSeparator));
    } catch (const std::exception&) {
        platform::GlimraMessage(WrongFileNameText, platform::MessageIcon::Error);
    }
}

// ---- the rows ----

StatisticsRowDelegate::StatisticsRowDelegate(TQX3StatisticsFm* form, QObject* parent)
    : QStyledItemDelegate(parent), form_(form) {}

QSize StatisticsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int height = platform::ItemHeight(form_->GroupsList());
    return QSize(option.rect.width(), height > 0 ? height : StatisticsRowHeight);
}

void StatisticsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const int group = index.row();
    if (group < 0 || group >= static_cast<int>(StoneGroups.size())) return;
    const TCatalogItem& item = StoneGroups[static_cast<std::size_t>(group)];
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    const QRect r = option.rect;
    // QRect::right() and bottom() name the last pixel inside, so one is added to get the outer
    // edges. A row from 0 with width 300 has right at 300, which puts the counts at x 160 and the
    // prices at 230.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;

    // The painter is shared with the other rows, so its pen, brush and font are put back at the
    // end.
    painter->save();
    QColor background = group % 2 == 0 ? QColor(255, 255, 255) : QColor(238, 238, 238);
    if (option.state & QStyle::State_Selected) background = QColor(238, 238, 255);
    painter->fillRect(r, background);
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel past the rectangle's width, so
    // this frame's lines lie at 2 and 27, close round the picture at 3.
    painter->drawRect(QRect(left + 2, top + 2, 25, 25));
    if (const QPixmap* picture = form_->GroupPicture(group); picture && !picture->isNull())
        painter->drawPixmap(left + 3, top + 3, *picture);

    QFont font = option.font;
    font.setPixelSize(13);
    font.setBold(false);
    painter->setFont(font);
    // drawText takes the baseline, so adding the ascent lets textAt take the top of the text
    // instead.
    const int ascent = QFontMetrics(font).ascent();
    auto textAt = [&](int x, int y, const QString& text) { painter->drawText(x, y + ascent, text); };
    textAt(left + 35, top + 1,
           Text(lib.GetSeriesByStoneID(item.StoneID).Name) + QStringLiteral("   ") +
               Text(lib.GetSizeByStoneID(item.StoneID).Name));
    textAt(right - 140, top + 1, QStringLiteral("Count"));
    textAt(right - 70, top + 1, QStringLiteral("Price"));
    // The second line starts halfway down: at 15 in a row of 30 pixels.
    const int middle = (top + bottom) / 2;
    textAt(left + 35, middle, Text(lib.GetColorByStoneID(item.StoneID).Name));
    font.setBold(true);
    painter->setFont(font);
    textAt(right - 140, middle, QString::number(item.Count));
    textAt(right - 70, middle, FloatText(item.Price));
    painter->restore();
}

// ---- the command ----

void ShowStatistics() {
    platform::RunGuarded([] {
        const shapes::THostStatus status = shapes::ConnectHost();
        if (!status.HasDocument || !status.HasSelection) return;
        // Overwrites the stones of the previous run, also when nothing was collected.
        StatisticsStones = editing::ReadWithoutUndoStep(
            [] { return shapes::CollectStonesWithWaitForm(shapes::cfSelectedStones); });
        if (StatisticsStones.empty()) return;

        auto form = std::make_unique<TQX3StatisticsFm>();
        QX3StatisticsFm = form.get();
        // Declared after the form and therefore destroyed before it, so the global pointer is
        // already null when the window is freed.
        struct ClearGlobal {
            ~ClearGlobal() { QX3StatisticsFm = nullptr; }
        } clearGlobal;
        form->BuildStoneGroups();
        platform::SaveLoadFormValues(form->Panel1(), platform::ConfIniFileName, StatisticsSection, true,
                                     platform::IniLoad);
        form->GroupsList()->setCurrentRow(0);
        // Called directly so that the price edit is filled even if choosing row 0 raised no
        // change.
        form->GroupsListClick();
        // Repeated because the totals from BuildStoneGroups were computed before the saved mark-up
        // and prices were loaded.
        form->UpdateTotals();
        form->ShowModal();
        // The values are kept even when something above went wrong after showing.
        platform::RunGuarded([&] {
            platform::SaveLoadFormValues(form->Panel1(), platform::ConfIniFileName, StatisticsSection, true,
                                         platform::IniSave);
        });
    });
}

}  // namespace glimra::shell
