// The option controls of the command pages and the commands of the Line and
// Fill pages, the preview button, the production entries and the scale menu.
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <QAbstractItemView>
#include <QScrollBar>

#include "ui_TQX3MainFm.h"
#include "ShellFixture.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "hostapi/HostRegistry.h"
#include "platform/ui/FormSettings.h"
#include "fills/ui/BitmapFillWizard.h"
#include "shapes/GlimraShapes.h"
#include "shapes/StoneFilter.h"
#include "shell/ImageList.h"

namespace glimra::test {
namespace {

// Drives the main window through its own widgets and checks what becomes visible, enabled, painted
// or reported. OptionsTest needs only the window. CommandsTest adds a host application with a new
// document, because the commands ask for stones and for shapes selected there. Each window test
// calls Start() before Ui(), which dereferences the current window, and picks items with Choose(),
// since setCurrentIndex alone does not emit the activated signal. Refusals are read back from the
// recording message service, which keeps its messages until a test clears them.
class OptionsTest : public ShellFixture {
protected:
    // Looks only at direct children, so a group box nested inside another is not reported.
    // isVisibleTo(page) tells whether the group would show if the page did, which gives a usable
    // answer even while the page's tab is not the current one. Names come in child order, so the
    // expected lists depend on that order too.
    std::vector<std::string> ShownGroups(QWidget* page) {
        std::vector<std::string> names;
        for (QGroupBox* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (group->isVisibleTo(page)) names.push_back(group->objectName().toStdString());
        return names;
    }
};

TEST_F(OptionsTest, MethodBoxesShowTheirOptionGroup) {
    Start();
    using Names = std::vector<std::string>;
    const std::pair<int, Names> line[] = {{0, {"ACF_MainGB"}},
                                          {1, {"ACF_MainGB", "ACF_Metod2GB"}},
                                          {2, {"ACF_MainGB", "ACF_Metod3GB"}}};
    // The cases share one window, so each choice must also hide the group that the previous one
    // showed; a group left behind would appear as an extra name.
    for (const auto& [method, groups] : line) {
        Choose(Ui().ACF_MethodCB, method);
        EXPECT_EQ(ShownGroups(Ui().ACF_Tab), groups) << method;
    }
    // The method index counts from 0 and the group names from 1: index 5 shows FL6F_OptionsGB and
    // index 7 shows FL8F_OptionsGB.
    const std::pair<int, Names> fill[] = {{0, {"FLF_MainPosition", "FL1F_OptionsGB"}},
                                          {5, {"FLF_MainPosition", "FL6F_OptionsGB"}},
                                          {7, {"FLF_MainPosition", "FL8F_OptionsGB"}}};
    for (const auto& [method, groups] : fill) {
        Choose(Ui().FLF_MethodCB, method);
        EXPECT_EQ(ShownGroups(Ui().FLF_Tab), groups) << method;
    }
    // The shown group sits under "Main".
    EXPECT_GT(Ui().FL8F_OptionsGB->y(), Ui().FLF_MainPosition->geometry().bottom());
}

TEST_F(OptionsTest, ShapeRandomAndDepthOptionsEnableTheirControls) {
    Start();
    QWidget* page = Ui().FL6F_OptionsGB;
    Choose(Ui().FL6F_MethodCB, 2);  // star
    EXPECT_TRUE(Ui().FL6F_MethodParameter->isVisibleTo(page));
    EXPECT_TRUE(Ui().FL6F_MethodParameterLabel->isVisibleTo(page));
    // The star uses the numeric parameter but no master shape; choosing index 3 swaps the two,
    // hiding the parameter and enabling the button.
    EXPECT_FALSE(Ui().FL6F_SetMasterShape->isEnabled());
    Choose(Ui().FL6F_MethodCB, 3);  // master shape
    EXPECT_FALSE(Ui().FL6F_MethodParameter->isVisibleTo(page));
    EXPECT_TRUE(Ui().FL6F_SetMasterShape->isEnabled());

    // Checked before any choice is made in FL7F_MetodCB, so this covers the state that the start
    // itself sets up.
    EXPECT_TRUE(Ui().FL7F_RandomStonesCount->isEnabled());
    Choose(Ui().FL7F_MetodCB, 1);  // uniform
    EXPECT_FALSE(Ui().FL7F_RandomStonesCount->isEnabled());

    EXPECT_FALSE(Ui().ACF_AccelerationDX->isEnabled());
    Ui().ACF_OrderInside->setChecked(true);  // a check box fires also from code
    EXPECT_TRUE(Ui().ACF_AccelerationDX->isEnabled());
    EXPECT_TRUE(Ui().ACF_AccelerationDY->isEnabled());
}

TEST_F(OptionsTest, InchesChangeOnlyTheLengthInputs) {
    Start();
    // Values are set while the units are still millimetres. One inch is 25.4 mm, so 25.4 must read
    // as 1 and 50.8 as 2 after the switch, with four decimals instead of two.
    Ui().ACF_dx->SetValue(25.4);
    Ui().FL1F_Angle->SetValue(30);
    Ui().EDF_IntersectionsDistance->SetValue(50.8);
    Choose(Ui().FUnitsCB, 1);
    EXPECT_EQ(Ui().ACF_dx->text(), "1.0000");
    EXPECT_EQ(Ui().EDF_IntersectionsDistance->text(), "2.0000");
    EXPECT_DOUBLE_EQ(Ui().ACF_dx->Value(), 25.4);  // values stay in millimetres
    // An angle has no length unit, so neither its number nor its two decimals may change.
    EXPECT_EQ(Ui().FL1F_Angle->text(), "30.00");
    // Switching back must give the exact original text, which works because only the display was
    // converted and no rounded inch value was stored.
    Choose(Ui().FUnitsCB, 0);
    EXPECT_EQ(Ui().ACF_dx->text(), "25.40");
}

TEST(ImageListTest, IndexesOutsideTheListDrawNothing) {
    // The list holds one 4 by 4 picture, so 0 is the only valid index. -1 lies below the range, 1
    // is the first index past the end, and 1000 is far outside.
    shell::ImageList list(nullptr, "Test", 4, 4);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    list.Add(red);
    QImage canvas(8, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The bad indexes draw at x = 4, into the right half of the canvas, while the valid one draws
    // at x = 0. The red left half proves that the painter works, so a white right half really
    // means nothing was drawn.
    for (int index : {-1, 1, 1000}) list.Draw(painter, 4, 0, index);
    list.Draw(painter, 0, 0, 0);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(5, 1), QColor(Qt::white));
    EXPECT_TRUE(list.Picture(3).isNull());
}

TEST_F(OptionsTest, EveryPictureListHasItsArtwork) {
    shell::TQX3MainFm& window = Start();
    const std::pair<const char*, int> lists[] = {
        {"ACF_MethodCBImageList", 3},  {"FLF_MethodCBImageList", 8},        {"FOrderCBImageList", 5},
        {"FL5F_StyleCBImageList", 2},  {"FL6F_MethodCBImageList", 4},       {"FL7F_MetodCBImageList", 2},
        {"FDrawStonesCBImageList", 2}, {"ACF_ContourDirectionImageList", 3}, {"ACF_ContourCornerImageList", 3},
        {"FL3F_ContourCornersImageList", 3}};
    for (const auto& [name, count] : lists) {
        // The lists are looked up by name. The assertion stops the test on a wrong name, before
        // the null pointer would be dereferenced below.
        const shell::ImageList* list = window.FindImageList(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->Count(), count) << name;
        // allGray is true when red, green and blue are equal in every pixel, as in a plain white
        // or black picture, so a single coloured pixel is enough to pass.
        EXPECT_FALSE(list->Picture(0).toImage().allGray()) << name;  // drawn, not blank
    }
    // One stone thumbnail per catalog colour, one colour picture per library entry.
    EXPECT_EQ(window.FindImageList("FStonesImageList")->Count(), catalog::GlimraLib->ColorsCount());
    EXPECT_GT(window.FindImageList("FColorsImageList")->Count(), 0);
    // The number of pictures is compared with the number of items in the box, not with a constant,
    // so the check holds for whatever the catalog contains.
    EXPECT_EQ(window.FindImageList("TLS_ModelCBImageList")->Count(), Ui().TLS_ModelCB->count());
    EXPECT_EQ(window.FindImageList("TLS_TextureCBImageList")->Count(), Ui().TLS_TextureCB->count());
}

// Puts a host application with an empty new document behind the window. PreviewShapes is shared by
// the whole process, so it is cleared before and after each test to keep one test's result out of
// the next.
class CommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the catalog; the host parts are added on
        // top of it.
        ShellFixture::SetUp();
        registration_ = app->RegisterAs(build::HostClassId);
        doc = app->NewDocument();
        shapes::PreviewShapes->Clear();
    }
    void TearDown() override {
        // Cleared before the base class frees the window and releases the host connection.
        shapes::PreviewShapes->Clear();
        ShellFixture::TearDown();
    }
    std::shared_ptr<drawhost::Application> app = drawhost::Application::Create();
    std::shared_ptr<drawhost::Document> doc;

private:
    // Declared last and therefore destroyed first, so the registration ends while the document and
    // the application still exist. TearDown has released the host connection by then.
    std::unique_ptr<hostapi::ScopedHostRegistration> registration_;
};

TEST_F(CommandsTest, CommandsRefuseWithoutStonesOrShapes) {
    Start();
    // The start makes row 0 of the stone list current, so the selection has to be removed to reach
    // the refusal.
    Ui().FStones->clearSelection();
    Ui().ACF_StonesPreview->click();
    EXPECT_TRUE(Shown("Select stones from list."));
    // The mode is expected to be 1 after a preview click even though the command refused for lack
    // of stones.
    EXPECT_EQ(shapes::ResultMode, 1);

    messages.Clear();
    Ui().FLF_StonesCreate->click();
    // Stones and shapes are both missing here, yet exactly one message may appear: the check for
    // stones comes first and ends the command.
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(Shown("Select stones from list."));

    // Shown() searches everything recorded since the last clear, so without this the earlier
    // refusal would make the last check of this test fail.
    messages.Clear();
    SelectRows(Ui().FStones, {0});
    Ui().FLF_StonesPreview->click();  // stones, but nothing selected in the host
    EXPECT_TRUE(Shown("Select shapes"));
    EXPECT_FALSE(Shown("Select stones from list."));
}

TEST_F(CommandsTest, BitmapFillOpensTheWizardPathWithoutTouchingResultMode) {
    Start();
    // Starts from 0 because the preview command in the test above ends with 1; a write of that
    // value on this path would be noticed.
    shapes::ResultMode = 0;
    Choose(Ui().FLF_MethodCB, 7);
    Ui().FLF_StonesPreview->click();
    EXPECT_EQ(shapes::ResultMode, 0);
    EXPECT_TRUE(messages.Shown().empty());  // nothing selected: the wizard opens no window and says nothing
    EXPECT_FALSE(fills::BitmapFillWizardOpen);
}

TEST_F(CommandsTest, PreviewButtonNeedsAResult) {
    Start();
    // SetUp has emptied PreviewShapes and no command has run, so there is no result to show.
    Ui().ToolButton1->click();
    EXPECT_TRUE(Shown("There is nothing to show. Create stones first."));
}

TEST_F(CommandsTest, ProductionCommandsWithNothingSelectedAndScaleMenuWrites) {
    Start();
    messages.Clear();
    Ui().QuickStatistics->click();  // no stones selected: no window, no message
    Ui().Menu_CostCalculator->trigger();
    EXPECT_TRUE(messages.Shown().empty());
    // Unlike the two commands before it, this one answers an empty selection with a message.
    Ui().Menu_Stencil->trigger();
    EXPECT_TRUE(Shown("Select stones in document."));

    messages.Clear();
    Ui().Menu_Scale150->trigger();
    EXPECT_TRUE(Shown("Restart plugin"));
    // The fallback is 0, so a key that was never written cannot pass for the expected 150.
    EXPECT_EQ(platform::ReadIniInteger(platform::ConfIniFileName, "Window", "FormScaleFactor", 0), 150);
}

// Paints one item of an owner-drawn box on white, as its list does.
QImage PaintItem(QComboBox* box, int index, const QRect& rect) {
    // Leaves a margin of about 20 pixels to the right and below, so that painting outside the item
    // lands on the image and can be detected.
    QImage image(rect.right() + 20, rect.bottom() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(box);
    // Set after initFrom, which fills in the box's own rectangle and would overwrite this one.
    option.rect = rect;
    option.palette.setBrush(QPalette::Base, Qt::white);
    box->itemDelegate()->paint(&painter, option, box->model()->index(index, 0));
    return image;
}

// Returns the smallest rectangle around all pixels of exactly this colour. Uniting with a null
// rectangle yields the other one, so the first match starts the bounds, and no match returns a
// null rectangle. Gaps inside the bounds are not noticed, and blended edge pixels do not count.
QRect BoundsOf(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST_F(OptionsTest, PicturesOfTheOwnerDrawnBoxesSitWhereTheyBelong) {
    shell::TQX3MainFm& window = Start();
    const QRect item(10, 10, 200, 32);  // L 10, T 10, R 210
    struct Case {
        QComboBox* box;
        QPoint picture;
    };
    // The x positions count from the item's edges: 210 - 42 - 3 = 165 and 210 - 16 - 3 = 191 from
    // the right, and 10 + 2 = 12 from the left. A y of 9 is one pixel above the item's top at 10,
    // so the first pixel row of those pictures is cut off.
    for (const auto& [box, expected] : {Case{Ui().FOrderCB, {210 - 42 - 3, 9}}, Case{Ui().FDrawStonesCB, {210 - 16 - 3, 9}},
                                        Case{Ui().ACF_ContourDirection, {210 - 16 - 3, 10}},
                                        Case{Ui().ACF_ContourCorner, {210 - 16 - 3, 10}},
                                        Case{Ui().FL3F_ContourCorners, {210 - 16 - 3, 10}},
                                        Case{Ui().FL5F_StyleCB, {12, 10}}, Case{Ui().FL6F_MethodCB, {12, 10}}}) {
        const std::string name = box->objectName().toStdString();
        shell::ImageList* list = window.FindImageList(box->objectName() + "ImageList");
        ASSERT_NE(list, nullptr) << name;
        QPixmap marker(list->Width(), list->Height());
        marker.fill(QColor(0, 200, 0));
        // The real artwork is replaced by one solid marker of the list's own size, so that index 0
        // paints a colour whose bounds can be measured exactly.
        list->Clear();
        list->Add(marker);
        const QImage image = PaintItem(box, 0, item);
        // The item's clip cuts a picture that starts above it.
        const QRect drawn = QRect(expected, QSize(list->Width(), list->Height())).intersected(item);
        EXPECT_EQ(BoundsOf(image, qRgb(0, 200, 0)), drawn) << name;
    }
}

TEST_F(OptionsTest, ColourSwatchIsAFramedThirteenPixelSquareAboveTheBottom) {
    // The catalog must be replaced before the start, because the window fills its boxes from it.
    UseCatalog(FilterCatalog());
    Start();
    Choose(Ui().FSeries, 0);
    ASSERT_GE(Ui().FColors->count(), 2);
    const QRect item(0, 0, 250, 32);  // B 32
    const QImage image = PaintItem(Ui().FColors, 1, item);  // "Red"
    const int left = 4 + 30 + 6;
    // The square covers x 40 to 52 and y 18 to 30, which leaves row 31, the item's last one, free
    // below it.
    const QRect square(left, 32 - 14, 13, 13);
    // The frame takes one pixel on each side, leaving 11 by 11 red pixels inside. The catalog
    // stores this red as 0x0000FF, with red in the low byte, so the check also covers the
    // conversion to Qt's order.
    EXPECT_EQ(BoundsOf(image, qRgb(255, 0, 0)), square.adjusted(1, 1, -1, -1));
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(image.pixel(left + i, square.top()), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(image.pixel(left + i, square.bottom()), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(image.pixel(square.left(), square.top() + i), qRgb(0, 0, 0)) << i;
        EXPECT_EQ(image.pixel(square.right(), square.top() + i), qRgb(0, 0, 0)) << i;
    }
    // Runs to 13, one step further than the frame, so that the outer corner at (53, 31) is covered
    // as well.
    for (int i = 0; i < 14; ++i) {
        EXPECT_NE(image.pixel(square.right() + 1, square.top() + i), qRgb(0, 0, 0)) << i;
        EXPECT_NE(image.pixel(left + i, square.bottom() + 1), qRgb(0, 0, 0)) << i;
    }
}

TEST_F(OptionsTest, ListsOpenNoMoreThanTheirVisibleRows) {
    Start();
    for (const auto& [box, rows] : {std::pair{Ui().FColors, 16}, std::pair{Ui().TLS_TextureCB, 6},
                                    std::pair{Ui().TLS_ModelCB, 6}}) {
        const std::string name = box->objectName().toStdString();
        ASSERT_EQ(box->maxVisibleItems(), rows) << name;
        while (box->count() < rows + 4) box->addItem(QStringLiteral("extra"));
        // The height and the scroll range are read from the open list, after its events have been
        // processed. The box then has at least four more rows than it may show at once.
        box->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = box->view();
        const int rowHeight = view->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0) << name;
        // Two pixels of slack are allowed over the exact height of the visible rows.
        EXPECT_LE(view->viewport()->height(), rows * rowHeight + 2) << name;
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0) << name;  // the rest scroll into view
        box->hidePopup();
    }
}

TEST_F(CommandsTest, EnterInABoxRunsNoCommand) {
    shell::TQX3MainFm& window = Start();
    Ui().FStones->clearSelection();  // a command that ran would say so
    // In a dialog, Qt lets Enter click a push button that is the default or has autoDefault set,
    // so both must be off for every button in the window.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    window.activateWindow();
    for (QComboBox* box : {Ui().ACF_MethodCB, Ui().FLF_MethodCB}) {
        // The box has to be on the current page, since a widget on a hidden page cannot take the
        // focus.
        Ui().FunctionPageControl->setCurrentWidget(box == Ui().ACF_MethodCB ? Ui().ACF_Tab : Ui().FLF_Tab);
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        EXPECT_TRUE(messages.Shown().empty()) << box->objectName().toStdString();
    }
}

}  // namespace
}  // namespace glimra::test
