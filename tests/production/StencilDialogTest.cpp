// The stencil parameters dialog: units, the custom colour, "Create" and the
// command's refusal without stones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "ProductionFixture.h"
#include "controls/VortaSpinEdit.h"
#include "editing/StencilParams.h"
#include "editing/ui/StencilWindow.h"
#include "platform/IniFile.h"
#include "platform/ui/FormSettings.h"

namespace glimra::editing {
namespace {

// The destructor body runs before the member host is destroyed, so the stencil state is cleared
// while the host still exists. StencilParams is a global that outlives a dialog; without the
// reset, values stored by one test would be there for the next.
class StencilDialog : public ::testing::Test {
protected:
    ~StencilDialog() override {
        ClearStencilState();
        StencilParams = {};
    }
    test::ProductionHost host;
};

// The text is read as one hexadecimal number whose lowest byte is red, then green, then blue.
// "102030" therefore gives red 0x30, and the short "abc" is 0x000abc: red 0xbc, green 0x0a, blue
// 0.
TEST(StencilColour, HexTextBlueFirstAndAnythingElseWhite) {
    struct Case {
        const char* text;
        TStencilColour colour;
    } const cases[] = {
        {"InvisibleHexColor", {255, 255, 255}},
        {"", {255, 255, 255}},
        {"zz00FF", {255, 255, 255}},
        {"0000FF", {255, 0, 0}},
        {"FF0000", {0, 0, 255}},
        {"102030", {0x30, 0x20, 0x10}},
        {"abc", {0xbc, 0x0a, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(StencilColourFromHex(c.text), c.colour) << c.text;
    // The arguments go in as red, green, blue and come out in reverse, each as two upper-case
    // digits: red 255, green 0, blue 10 is "0A00FF".
    EXPECT_EQ(StencilColourToHex(0x30, 0x20, 0x10), "102030");
    EXPECT_EQ(StencilColourToHex(255, 0, 10), "0A00FF");
    EXPECT_EQ(StencilColourFromHex(StencilColourToHex(1, 2, 3)), (TStencilColour{1, 2, 3}));
}

TEST_F(StencilDialog, CreateStoresTheParametersOncePerOpening) {
    TQX3StencilFm dialog;
    // The initial colour text is no number: the custom colour is white.
    EXPECT_EQ(dialog.EColorHex()->text(), "InvisibleHexColor");
    // The dialog is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the field would appear once the dialog does.
    EXPECT_FALSE(dialog.EColorHex()->isVisibleTo(&dialog));
    dialog.StoneOffset()->SetValue(0.5);
    dialog.EmptyArea()->SetValue(1.0);
    dialog.RegistrationMarksSize()->SetValue(3.0);
    dialog.ShapeFillOutlineCB()->setCurrentIndex(1);
    dialog.ShapeColorFromCB()->setCurrentIndex(1);
    // Entry 2 separates the stones and adds registration marks, while entry 1, used further down,
    // separates without marks.
    dialog.SeparateCB()->setCurrentIndex(2);
    dialog.CloseButtonClick();
    TStencilParams expected;
    expected.Offset = 0.5;
    expected.EmptyArea = 3.0;  // at least the marks with registration marks
    expected.Separate = true;
    expected.DoNotSeparate = false;
    expected.Outlined = true;
    expected.RegistrationMarks = true;
    expected.MarksSize = 3.0;
    expected.UseStoneColor = false;
    expected.UseCustomColor = true;
    EXPECT_EQ(StencilParams, expected);

    // This dialog has already stored its parameters, so a second press must leave them alone even
    // though the choice has changed.
    dialog.SeparateCB()->setCurrentIndex(0);
    dialog.CloseButtonClick();
    EXPECT_EQ(StencilParams, expected);

    // A new dialog may store again. It starts on the stone colour, yet the custom colour text is
    // still parsed and kept, so CustomRed becomes 255 while UseStoneColor is true.
    TQX3StencilFm second;
    second.EColorHex()->setText("0000FF");
    second.SeparateCB()->setCurrentIndex(1);
    second.EmptyArea()->SetValue(1.0);
    second.RegistrationMarksSize()->SetValue(3.0);
    second.CloseButtonClick();
    EXPECT_EQ(StencilParams.CustomRed, 255);
    EXPECT_EQ(StencilParams.CustomBlue, 0);
    EXPECT_TRUE(StencilParams.Separate);
    EXPECT_FALSE(StencilParams.RegistrationMarks);
    // The marks size is 3.0 again, but without registration marks it does not raise the empty
    // area, so the entered 1.0 stays.
    EXPECT_EQ(StencilParams.EmptyArea, 1.0);
    EXPECT_TRUE(StencilParams.UseStoneColor);
}

TEST_F(StencilDialog, SetColorTakesTheHostsPickOnlyForTheCustomColour) {
    TQX3StencilFm dialog;
    dialog.show();
    dialog.TLS_TextureSetClick();  // stone colour chosen: nothing happens
    EXPECT_EQ(dialog.EColorHex()->text(), "InvisibleHexColor");

    dialog.ShapeColorFromCB()->setCurrentIndex(1);
    // The queued entry answers the next colour request: accepted or not, then red, green and blue.
    // The text puts blue first, hence "563412" below.
    host.app->Diagnostics().colourPicks.push_back({true, 0x12, 0x34, 0x56});
    dialog.TLS_TextureSetClick();
    EXPECT_EQ(dialog.EColorHex()->text(), "563412");
    EXPECT_TRUE(dialog.isVisible());
    // Picture 1 belongs to the custom colour entry, so it must be redrawn with the picked colour.
    const QImage swatch = dialog.Pictures(dialog.ShapeColorFromCB())[1].toImage();
    EXPECT_EQ(swatch.pixelColor(16, 16), QColor(0x12, 0x34, 0x56));
    // The ellipse's outline runs from 5 to 26 across the middle, white beyond.
    struct Pixel {
        int x, y;
        QColor colour;
    } const pixels[] = {{5, 16, Qt::black},  {26, 16, Qt::black}, {16, 5, Qt::black},  {16, 26, Qt::black},
                        {4, 16, Qt::white},  {27, 16, Qt::white}, {16, 4, Qt::white},  {16, 27, Qt::white}};
    for (const Pixel& p : pixels) EXPECT_EQ(swatch.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;

    // A declined pick carries a colour too; it must not reach the text.
    host.app->Diagnostics().colourPicks.push_back({false, 1, 2, 3});
    dialog.TLS_TextureSetClick();
    EXPECT_EQ(dialog.EColorHex()->text(), "563412");
}

TEST_F(StencilDialog, TheCommandShowsInchesKeepsItsValuesAndRefusesWithoutStones) {
    // No timer is running yet to close a dialog, so this call has to return by itself after the
    // message.
    host.Select({});
    ShowStencilDialog(0);
    EXPECT_TRUE(host.Shown(SelectStonesInDocumentText));
    EXPECT_EQ(host.messages.Shown().at(0).icon, platform::MessageIcon::Information);

    host.Select({host.PlaceStone(11, 5, 5), host.PlaceStone(21, 9, 5)});
    host.messages.Clear();
    bool shown = false;
    QTimer closer;
    // ShowStencilDialog does not return while its modal dialog is open, so the timer works the
    // dialog from inside that call. Ticks that come before the dialog is visible do nothing.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TQX3StencilFm*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        shown = true;
        dialog->StoneOffset()->SetValue(2.54);
        // Opened with 1, the dialog displays inches while SetValue still takes millimetres: 2.54 /
        // 25.4 = 0.1.
        EXPECT_EQ(dialog->StoneOffset()->text(), "0.1000");
        dialog->SeparateCB()->setCurrentIndex(2);
        dialog->EColorHex()->setText("00FF00");
        QApplication::processEvents();
        test::SaveWindowShot(*dialog, "stencil_dialog");
        dialog->CreateButton()->click();
    });
    closer.start(20);
    ShowStencilDialog(1);
    closer.stop();
    // Without this the first handler would also run during the next opening and press "Create"
    // there.
    closer.disconnect();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_EQ(StencilStones.size(), 2u);
    // The stored offset is in millimetres whatever unit was displayed.
    EXPECT_NEAR(StencilParams.Offset, 2.54, 1e-9);
    EXPECT_EQ(StencilParams.CustomGreen, 255);

    // The next opening loads what the last one kept.
    shown = false;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TQX3StencilFm*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        shown = true;
        EXPECT_EQ(dialog->SeparateCB()->currentIndex(), 2);
        EXPECT_EQ(dialog->EColorHex()->text(), "00FF00");
        EXPECT_EQ(dialog->StoneOffset()->text(), "2.54");
        // Ends the modal call without pressing "Create".
        dialog->done(0);
    });
    closer.start(20);
    ShowStencilDialog(0);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace glimra::editing
