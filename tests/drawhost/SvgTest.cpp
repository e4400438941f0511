// Opening SVG drawn elsewhere, saving and opening again.
#include <gtest/gtest.h>

#include <fstream>

#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"
#include "support/TempDir.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

std::string Drawing() { return (glimra::test::TestDataDir() / "drawhost" / "drawn-elsewhere.svg").string(); }

struct Expected {
    const wchar_t* name;
    int kind;
    double left, bottom, right, top;
};

// Every shape at every depth of the drawing, in document millimetres.
const Expected kShapes[] = {
    {L"rect1", ShapeRectangle, 10, 35, 30, 45},
    {L"QX-00A103", ShapeEllipse, 45, 20, 55, 30},
    {L"Oval", ShapeEllipse, 65, 35, 85, 45},
    {L"group1", ShapeGroup, 5, 5, 15, 20},
    {L"line1", ShapeCurve, 5, 20, 15, 20},
    {L"polyline1", ShapeCurve, 5, 10, 15, 15},
    {L"inner", ShapeGroup, 5, 5, 15, 10},
    {L"triangle", ShapeCurve, 5, 5, 15, 10},
    {L"arc", ShapeCurve, 50, 5, 60, 10},
    {L"mixed", ShapeCurve, 82.5, 5, 90, 15},
    {L"photo", ShapeBitmap, 0, 45, 10, 50},
    {L"text1", ShapeText, 5, 1.7, 16, 5.7},  // a box of half an em per character
};

void ExpectDrawing(Application& app, Document& document) {
    EXPECT_DOUBLE_EQ(document.PageWidth(), 100.0);
    EXPECT_DOUBLE_EQ(document.PageHeight(), 50.0);
    ASSERT_EQ(document.Layers().size(), 2u);
    EXPECT_EQ(document.Layers()[0]->Name(), L"Stones");
    EXPECT_EQ(document.Layers()[1]->Name(), L"Curves");
    IVGShapeRangePtr all = document.SearchShapesGet()->SearchAll(L"", 0, -1, L"");
    ASSERT_EQ(all->CountGet(), static_cast<int>(std::size(kShapes)));
    for (int i = 0; i < all->CountGet(); ++i) {
        const Expected& expected = kShapes[i];
        IVGShapePtr shape = all->ItemAt(i + 1);
        SCOPED_TRACE(testing::Message() << "shape " << i + 1);
        EXPECT_EQ(shape->LabelGet(), expected.name);
        EXPECT_EQ(shape->KindGet(), expected.kind);
        const double tolerance = 2e-3;  // the arc is drawn with cubics
        EXPECT_NEAR(shape->BoundsLeftGet(), expected.left, tolerance);
        EXPECT_NEAR(shape->BoundsBottomGet(), expected.bottom, tolerance);
        EXPECT_NEAR(shape->BoundsRightGet(), expected.right, tolerance);
        EXPECT_NEAR(shape->BoundsTopGet(), expected.top, tolerance);
    }
    // Styles, in the units of the moment.
    IVGShapePtr rect = all->ItemAt(1);
    IVGColorPtr fill = rect->FillObjectGet()->PaintColourGet();
    EXPECT_EQ(fill->RedGet(), 255);
    EXPECT_EQ(rect->OutlineObjectGet()->LineColourGet()->BlueGet(), 255);
    document.MeasureUnitSet(UnitInch);
    EXPECT_NEAR(rect->OutlineObjectGet()->LineWidthGet(), 1.0 / 25.4, 1e-12);
    EXPECT_NEAR(rect->WidthGet(), 20.0 / 25.4, 1e-12);
    document.MeasureUnitSet(UnitMillimetre);
    EXPECT_EQ(all->ItemAt(2)->OutlineObjectGet()->HasLineGet(), HostFalse);
    EXPECT_EQ(all->ItemAt(2)->FillObjectGet()->PaintColourGet()->GreenGet(), 128);
    EXPECT_EQ(all->ItemAt(3)->FillObjectGet()->IsUniformGet(), HostFalse);
    EXPECT_EQ(all->ItemAt(6)->FillObjectGet()->PaintColourGet()->GreenGet(), 255);  // from the group
    EXPECT_EQ(all->ItemAt(5)->OutlineObjectGet()->LineColourGet()->RedGet(), 0x12);

    IVGSubPathPtr mixed = all->ItemAt(10)->GeometryGet()->SubPathListGet()->ItemAt(1);
    EXPECT_EQ(mixed->IsClosedGet(), HostTrue);
    EXPECT_EQ(mixed->SegmentListGet()->CountGet(), 5);
    EXPECT_EQ(mixed->SegmentListGet()->ItemAt(3)->KindGet(), SegmentCurve);
    EXPECT_EQ(mixed->SegmentListGet()->ItemAt(5)->KindGet(), SegmentLine);
    EXPECT_EQ(all->ItemAt(9)->GeometryGet()->SubPathListGet()->ItemAt(1)->IsClosedGet(), HostFalse);
    EXPECT_EQ(AsModelShape(all->ItemAt(11))->State().bitmap->fileName, "photo.png");
    auto text = AsModelShape(all->ItemAt(12))->State().text;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Label");
    EXPECT_EQ(text->font, L"Arial");
    EXPECT_NEAR(text->size, 4.0 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(text->origin.x, 5.0, 1e-9);
    EXPECT_NEAR(text->origin.y, 2.5, 1e-9);
    EXPECT_EQ(document.HistoryCount(), 0u);
    (void)app;
}

TEST(Svg, ADrawingFromElsewhereReadsBackWithUnitsAndNames) {
    auto app = Application::Create();
    auto document = app->OpenSvg(Drawing());
    EXPECT_EQ(app->CurrentDocumentGet(), document);
    ExpectDrawing(*app, *document);
}

TEST(Svg, ASavedDocumentOpensAgainWithNothingLost) {
    auto app = Application::Create();
    auto document = app->OpenSvg(Drawing());
    glimra::test::TempDir temp;
    std::string saved = (temp / "saved.svg").string();
    WriteSvgFile(*document, saved);
    ExpectDrawing(*app, *app->OpenSvg(saved));

    // A common editor sizes the file from these.
    std::ifstream in(saved);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("width=\"100mm\""), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 100 50\""), std::string::npos);
    EXPECT_NE(text.find("inkscape:label=\"QX-00A103\""), std::string::npos);
}

TEST(Svg, ClipContentsAndRotationsSurviveSaving) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ShapeState box;
    box.kind = ShapeRectangle;
    box.label = L"container";
    box.outline = std::make_shared<CurveData>(RectangleOutline(10, 10, 20, 20));
    ShapePtr container = document->ActiveLayer()->AddShape(box);
    ShapeState content;
    content.label = L"inside";
    content.outline = std::make_shared<CurveData>(RectangleOutline(12, 12, 14, 14));
    content.angle = 30;
    {
        Document::ChangeScope scope(*document);
        document->Append(std::make_shared<Shape>(document, content), ShapeParent{nullptr, container, true});
    }
    glimra::test::TempDir temp;
    std::string saved = (temp / "clip.svg").string();
    WriteSvgFile(*document, saved);

    auto reopened = app->OpenSvg(saved);
    ASSERT_EQ(reopened->SearchShapesGet()->CountGet(), 1);
    auto again = AsModelShape(reopened->SearchShapesGet()->ItemAt(1));
    EXPECT_EQ(again->LabelGet(), L"container");
    EXPECT_EQ(again->KindGet(), ShapeRectangle);
    ASSERT_EQ(again->ClipContents().size(), 1u);
    ShapePtr inside = again->ClipContents()[0];
    EXPECT_EQ(inside->LabelGet(), L"inside");
    EXPECT_EQ(inside->AngleGet(), 30.0);
    EXPECT_EQ(inside->ContainerShapeGet(), again);
    EXPECT_DOUBLE_EQ(inside->BoundsLeftGet(), 12.0);
    EXPECT_DOUBLE_EQ(inside->BoundsTopGet(), 14.0);
}

TEST(Svg, UnreadableFilesGiveAClearErrorNamingTheFile) {
    struct Case {
        const char* content;  // nullptr: no file at all
        const char* reason;
    } cases[] = {
        {nullptr, "does not exist"},
        {"<svg><rect></svg>", "at byte"},
        {"<html/>", "not an SVG file"},
        {"<svg width='10mm' height='10mm'><path d='M 0 0 L x'/></svg>", "bad path data in <path>"},
        {"<svg width='10mm' height='10mm'><g transform='spin(3)'><rect width='1' height='1'/></g></svg>",
         "unreadable transform"},
        {"<svg width='10mm' height='10mm'><rect width='wide' height='1'/></svg>", "width is not a number"},
        {"<svg width='0mm' height='10mm'/>", "has no size"},
    };
    glimra::test::TempDir temp;
    auto app = Application::Create();
    int index = 0;
    for (const Case& c : cases) {
        std::string name = (temp / ("case" + std::to_string(++index) + ".svg")).string();
        if (c.content) std::ofstream(name) << c.content;
        try {
            app->OpenSvg(name);
            ADD_FAILURE() << "opened " << name;
        } catch (const HostError& error) {
            std::string text = error.what();
            EXPECT_NE(text.find(name), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(app->Documents().empty());
}

}  // namespace
}  // namespace glimra::drawhost::test
