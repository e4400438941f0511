// Opening SVG drawn elsewhere, saving and opening again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <csignal>

#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgSource.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostError.h"
#include "support/TempDir.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

// Checks what the SVG reader and writer do by comparing model shapes with expected names, kinds,
// bounds and styles. Input comes either from a file through Application::OpenSvg or from a string
// that ReadSvgText puts into a new document. Round trips write a document with WriteSvgFile, open
// the result and check it again, so a loss on either side shows. SVG counts y downwards while the
// document counts it upwards from the bottom of the page, so y='10' on a 100 mm page is expected
// as a top of 90. Each test creates its own Application and shares no changing state with the
// others.
std::string Drawing() { return (glimra::test::TestDataDir() / "drawhost" / "drawn-elsewhere.svg").string(); }

// Saves Document under FileName in a fresh folder and opens the file again.
std::shared_ptr<Document> SaveAndReopen(Application& app, const Document& document, const std::string& fileName) {
    // The folder object ends with this call, so callers work with the returned document and not
    // with the file behind it.
    glimra::test::TempDir temp;
    const std::string saved = (temp / fileName).string();
    // The file must be complete before OpenSvg reads it. A HostError from either call is not
    // caught here and fails the calling test.
    WriteSvgFile(document, saved);
    return app.OpenSvg(saved);
}

// One row of the table below. Rows stand in the order SearchAll returns shapes, with a group
// before its members: group1 comes fourth, followed by line1, polyline1, inner and inner's own
// triangle.
struct Expected {
    const wchar_t* name;
    int kind;
    // Edges are measured from the lower left corner of the page, so bottom is less than top. On
    // the 50 mm high page, rect1 with a top of 45 lies 5 mm below the upper edge.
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

// Holds the full set of checks for the test drawing, so the original and both saved forms are
// judged alike. An ASSERT that fails in here leaves only this function; the calling test carries
// on.
void ExpectDrawing(Application& app, Document& document) {
    EXPECT_DOUBLE_EQ(document.PageWidth(), 100.0);
    EXPECT_DOUBLE_EQ(document.PageHeight(), 50.0);
    // The count must hold before the two layers are indexed.
    ASSERT_EQ(document.Layers().size(), 2u);
    EXPECT_EQ(document.Layers()[0]->Name(), L"Stones");
    EXPECT_EQ(document.Layers()[1]->Name(), L"Curves");
    // The search goes into groups as well, which is why members such as triangle have rows of
    // their own.
    IVGShapeRangePtr all = document.SearchShapesGet()->SearchAll(L"", 0, -1, L"");
    // This has to be an ASSERT: the loop indexes kShapes by the number of shapes found, and a
    // longer result would run past the end of the table.
    ASSERT_EQ(all->CountGet(), static_cast<int>(std::size(kShapes)));
    for (int i = 0; i < all->CountGet(); ++i) {
        const Expected& expected = kShapes[i];
        // ItemAt counts from 1 while the table counts from 0, hence the shift by one here and in
        // the trace message.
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
    // Lengths are reported in the document's current unit, so changing it must change the answers
    // without touching the shape: the 1 mm outline reads as about 0.0394 inch and the 20 mm width
    // as about 0.787 inch.
    document.MeasureUnitSet(UnitInch);
    EXPECT_NEAR(rect->OutlineObjectGet()->LineWidthGet(), 1.0 / 25.4, 1e-12);
    EXPECT_NEAR(rect->WidthGet(), 20.0 / 25.4, 1e-12);
    // The bounds above were compared in millimetres, so the unit is put back and the document
    // leaves this function as it came in.
    document.MeasureUnitSet(UnitMillimetre);
    // Item numbers from here on are the row numbers of kShapes counted from 1: 2 is QX-00A103, 3
    // is Oval, 6 is polyline1.
    EXPECT_EQ(all->ItemAt(2)->OutlineObjectGet()->HasLineGet(), HostFalse);
    EXPECT_EQ(all->ItemAt(2)->FillObjectGet()->PaintColourGet()->GreenGet(), 128);
    EXPECT_EQ(all->ItemAt(3)->FillObjectGet()->IsUniformGet(), HostFalse);
    EXPECT_EQ(all->ItemAt(6)->FillObjectGet()->PaintColourGet()->GreenGet(), 255);  // from the group
    EXPECT_EQ(all->ItemAt(5)->OutlineObjectGet()->LineColourGet()->RedGet(), 0x12);

    // Row 10 is the shape named mixed. Its path must keep its mix of segments, with a curve third
    // and a line fifth, and stay closed, while the arc in row 9 stays open.
    IVGSubPathPtr mixed = all->ItemAt(10)->GeometryGet()->SubPathListGet()->ItemAt(1);
    EXPECT_EQ(mixed->IsClosedGet(), HostTrue);
    EXPECT_EQ(mixed->SegmentListGet()->CountGet(), 5);
    EXPECT_EQ(mixed->SegmentListGet()->ItemAt(3)->KindGet(), SegmentCurve);
    EXPECT_EQ(mixed->SegmentListGet()->ItemAt(5)->KindGet(), SegmentLine);
    EXPECT_EQ(all->ItemAt(9)->GeometryGet()->SubPathListGet()->ItemAt(1)->IsClosedGet(), HostFalse);
    // The bitmap keeps the plain file name, with no folder in front of it.
    EXPECT_EQ(AsModelShape(all->ItemAt(11))->State().bitmap->fileName, "photo.png");
    // The pointer is tested before use because the text checks below read through it.
    auto text = AsModelShape(all->ItemAt(12))->State().text;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Label");
    EXPECT_EQ(text->font, L"Arial");
    // Text size is held in points: 4 mm times 72 / 25.4 is about 11.34.
    EXPECT_NEAR(text->size, 4.0 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(text->origin.x, 5.0, 1e-9);
    // The origin is the start of the baseline, 2.5 mm above the page's lower edge. The box in the
    // table follows from it: up 0.8 of the 4 mm size to 5.7, down 0.2 to 1.7, and right by 0.55 x
    // 4 for each of five characters, from 5 to 16.
    EXPECT_NEAR(text->origin.y, 2.5, 1e-9);
    // Neither opening the file nor switching the unit above may leave an entry in the history.
    EXPECT_EQ(document.HistoryCount(), 0u);
    (void)app;
}

TEST(Svg, ADrawingFromElsewhereReadsBackWithUnitsAndNames) {
    auto app = Application::Create();
    auto document = app->OpenSvg(Drawing());
    // Opening a file also makes its document the current one.
    EXPECT_EQ(app->CurrentDocumentGet(), document);
    ExpectDrawing(*app, *document);
}

TEST(Svg, ASavedDocumentOpensAgainWithNothingLost) {
    auto app = Application::Create();
    auto document = app->OpenSvg(Drawing());
    glimra::test::TempDir temp;
    std::string saved = (temp / "saved.svg").string();
    // At this point the document still has whatever source OpenSvg gave it; the second save below
    // runs without one, and both must give the same drawing.
    WriteSvgFile(*document, saved);
    // The temporary pointer returned by OpenSvg lives until the end of the full statement, so the
    // reference stays valid throughout the checks.
    ExpectDrawing(*app, *app->OpenSvg(saved));

    // Written from the model alone, as a drawing made here is.
    document->SetSource(nullptr);
    // This overwrites the first saved file, so what is opened next can only come from the save
    // without a source.
    WriteSvgFile(*document, saved);
    ExpectDrawing(*app, *app->OpenSvg(saved));
    // A common editor sizes the file from these.
    std::ifstream in(saved);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Together with the viewBox of 100 by 50, a width of 100mm makes one user unit exactly one
    // millimetre, so coordinates in the file are document millimetres.
    EXPECT_NE(text.find("width=\"100mm\""), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 100 50\""), std::string::npos);
    // The name must also be written as a label attribute in its raw form, which reading back
    // through our own reader would not prove.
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
    // The angle is a recorded property next to an outline already in its final place; setting it
    // does not turn the outline.
    content.angle = 30;
    {
        // Append changes the document directly and so runs inside a ChangeScope. The braces close
        // the scope before the document is saved.
        Document::ChangeScope scope(*document);
        // Naming the container in ShapeParent with the last value true puts the shape among that
        // container's clip contents.
        document->Append(std::make_shared<Shape>(document, content), ShapeParent{nullptr, container, true});
    }

    auto reopened = SaveAndReopen(*app, *document, "clip.svg");
    // Clip contents do not count among the ordinary shapes, so only the container is found here.
    ASSERT_EQ(reopened->SearchShapesGet()->CountGet(), 1);
    auto again = AsModelShape(reopened->SearchShapesGet()->ItemAt(1));
    EXPECT_EQ(again->LabelGet(), L"container");
    EXPECT_EQ(again->KindGet(), ShapeRectangle);
    ASSERT_EQ(again->ClipContents().size(), 1u);
    ShapePtr inside = again->ClipContents()[0];
    EXPECT_EQ(inside->LabelGet(), L"inside");
    EXPECT_EQ(inside->AngleGet(), 30.0);
    // The link must also lead back from the content to the very same container object.
    EXPECT_EQ(inside->ContainerShapeGet(), again);
    // If the reader turned the outline by the recorded 30 degrees, the 2 mm square would spread to
    // about 2.73 mm and its left edge would move to about 11.63. Staying at 12 shows the angle was
    // restored without being applied twice.
    EXPECT_DOUBLE_EQ(inside->BoundsLeftGet(), 12.0);
    EXPECT_DOUBLE_EQ(inside->BoundsTopGet(), 14.0);
}

TEST(Svg, ShapesComeInAtTheirSizeInMillimetres) {
    struct Case {
        const char* svg;
        // Worked for the first case: x='10mm' gives left 10, 1in adds 25.4 for right 35.4, and
        // 96px is also 25.4 mm, so the bottom is 100 - 25.4 = 74.6. In the slice case the scale is
        // the larger of 2 and 1, so the square is 200 mm high and hangs down to 100 - 200 = -100.
        double left, bottom, right, top;  // of the one shape, in millimetres
        // The outline scales with the drawing. With uneven scales it takes their geometric mean: 2
        // across and 1 down turn a width of 1 into sqrt(2 x 1), about 1.414.
        double outlineWidth;
    } cases[] = {
        // Without a viewBox a user unit is a CSS pixel; units count at 96 to the inch.
        {"<svg width='100mm' height='100mm'><rect x='10mm' y='0' width='1in' height='96px'"
         " style='stroke:#000;stroke-width:0.5mm'/></svg>",
         10, 74.6, 35.4, 100, 0.5},
        // A square viewBox on a wide page: scaled evenly and centred.
        {"<svg width='200mm' height='100mm' viewBox='0 0 100 100'><rect width='100' height='100'"
         " stroke='#000' stroke-width='2'/></svg>",
         50, 0, 150, 100, 2},
        {"<svg width='200mm' height='100mm' viewBox='0 0 100 100' preserveAspectRatio='none'>"
         "<rect width='100' height='100' stroke='#000'/></svg>",
         0, 0, 200, 100, std::sqrt(2.0)},
        {"<svg width='200mm' height='100mm' viewBox='0 0 100 100' preserveAspectRatio='xMinYMin slice'>"
         "<rect width='100' height='100' stroke='#000'/></svg>",
         0, -100, 200, 100, 2},
        // Bare moves draw nothing and take no room.
        {"<svg width='100mm' height='100mm' viewBox='0 0 100 100'><path d='M 0 0 M 10 10 L 20 20 M 30 30 Z'"
         " stroke='#000'/></svg>",
         10, 80, 20, 90, 1},
    };
    auto app = Application::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto document = app->NewDocument();
        // The text is read into a fresh document per case, so shapes and page size from one case
        // cannot reach the next.
        ReadSvgText(c.svg, *document);
        // The bare moves in the last case must not add shapes of their own, so one shape is right
        // for it too.
        ASSERT_EQ(document->SearchShapesGet()->CountGet(), 1);
        IVGShapePtr shape = document->SearchShapesGet()->ItemAt(1);
        EXPECT_NEAR(shape->BoundsLeftGet(), c.left, 1e-9);
        EXPECT_NEAR(shape->BoundsBottomGet(), c.bottom, 1e-9);
        EXPECT_NEAR(shape->BoundsRightGet(), c.right, 1e-9);
        EXPECT_NEAR(shape->BoundsTopGet(), c.top, 1e-9);
        EXPECT_NEAR(shape->OutlineObjectGet()->LineWidthGet(), c.outlineWidth, 1e-9);
    }
}

TEST(Svg, GroupRotationsAndPivotsSurviveSaving) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ShapeState box;
    box.kind = ShapeRectangle;
    box.outline = std::make_shared<CurveData>(RectangleOutline(10, 10, 20, 20));
    box.angle = 12;
    // The pivot lies deliberately away from the rectangle's centre at (15, 15), so a reader that
    // fell back to the centre would be caught.
    box.hasPivot = true;
    box.pivot = Point{11, 13};
    ShapePtr rectangle = document->ActiveLayer()->AddShape(box);
    ShapeState curve;
    curve.outline = std::make_shared<CurveData>(RectangleOutline(30, 10, 40, 20));
    ShapePtr other = document->ActiveLayer()->AddShape(curve);
    IVGShapeRangePtr pair = app->NewShapeRange();
    pair->Append(rectangle);
    pair->Append(other);
    // MergeToOne returns the new group as a host shape; the model shape is needed to reach
    // MutableState.
    ShapePtr group = AsModelShape(pair->MergeToOne());
    ASSERT_EQ(group->KindGet(), ShapeGroup);
    {
        // Both edits to the group belong to one change, which is closed before saving.
        Document::ChangeScope scope(*document);
        // Writing the angle straight into the state turns nothing and leaves the members alone, so
        // the rectangle must come back with 12 degrees and not 57.
        group->MutableState().angle = 45;
        group->LabelSet(L"turned");
    }

    auto reopened = SaveAndReopen(*app, *document, "turned.svg");
    ASSERT_EQ(reopened->SearchShapesGet()->CountGet(), 1);
    IVGShapePtr again = reopened->SearchShapesGet()->ItemAt(1);
    EXPECT_EQ(again->LabelGet(), L"turned");
    EXPECT_DOUBLE_EQ(again->AngleGet(), 45.0);
    IVGShapePtr first = again->ChildShapesGet()->ItemAt(1);
    EXPECT_DOUBLE_EQ(first->AngleGet(), 12.0);
    EXPECT_DOUBLE_EQ(first->PivotXGet(), 11.0);
    EXPECT_DOUBLE_EQ(first->PivotYGet(), 13.0);
}

// A rectangle of zero width draws nothing, so this container never becomes a shape. Its contents
// must then come in as ordinary shapes and must not attach themselves to the shape read just
// before.
TEST(Svg, AContainerThatDrawsNothingLeavesItsContentsToNoOtherShape) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg xmlns:drawhost='urn:glimra:drawhost' width='50mm' height='50mm' viewBox='0 0 50 50'>"
                "<rect id='before' width='5' height='5'/>"
                "<g drawhost:role='container'><rect width='0' height='5'/>"
                "<g><rect id='kept' x='10' y='10' width='5' height='5'/></g></g></svg>",
                *document);
    // The shape before the container is the likeliest wrong owner, so it is checked for having no
    // clip contents.
    ShapePtr before = AsModelShape(document->SearchShapesGet()->ItemAt(1));
    EXPECT_EQ(before->LabelGet(), L"before");
    EXPECT_TRUE(before->ClipContents().empty());
    // The search by name looks at any depth, because the kept rectangle sits inside groups and the
    // test does not fix how many of them remain.
    IVGShapeRangePtr kept = document->SearchShapesGet()->SearchAll(L"kept", 0, -1, L"");
    ASSERT_EQ(kept->CountGet(), 1);
    EXPECT_FALSE(AsModelShape(kept->ItemAt(1))->Parent().clipContents);
}

TEST(Svg, ClonesAreDrawnWhereTheyArePlaced) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg xmlns:xlink='http://www.w3.org/1999/xlink'"
                " xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'"
                " width='100mm' height='100mm' viewBox='0 0 100 100'>"
                "<defs><symbol id='mark'><rect id='bar' width='4' height='2'/></symbol></defs>"
                "<rect id='QX-00A103' x='10' y='10' width='5' height='5'/>"
                "<use xlink:href='#QX-00A103' x='20' transform='translate(0,30)'/>"
                "<use xlink:href='#QX-00A103' x='40' inkscape:label='named clone'/>"
                "<use href='#mark' x='60' y='60'/>"
                "<use xlink:href='#nowhere'/></svg>",
                *document);
    // Positions are source plus offset. The first clone stands at 10 + 20 = 30 across and 10 + 30
    // = 40 down, giving a top of 60. A clone takes its source's name unless it has a label of its
    // own, and the symbol's clone is named after the symbol.
    struct Expected {
        const wchar_t* name;
        double left, top;
    } expected[] = {{L"QX-00A103", 10, 90}, {L"QX-00A103", 30, 60}, {L"named clone", 50, 90}, {L"mark", 60, 40}};
    IVGShapesPtr shapes = document->SearchShapesGet();
    // Four shapes come from five drawn elements: the clone of a missing id is left out without an
    // error, and the symbol inside defs is not drawn by itself.
    ASSERT_EQ(shapes->CountGet(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < shapes->CountGet(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes->ItemAt(i + 1)->LabelGet(), expected[i].name);
        EXPECT_NEAR(shapes->ItemAt(i + 1)->BoundsLeftGet(), expected[i].left, 1e-9);
        EXPECT_NEAR(shapes->ItemAt(i + 1)->BoundsTopGet(), expected[i].top, 1e-9);
    }
    // A cloned symbol comes in as a group even when it holds a single rectangle.
    EXPECT_EQ(shapes->ItemAt(4)->KindGet(), ShapeGroup);

    auto looping = app->NewDocument();
    try {
        // The third argument is the name that error messages begin with. The group holds a clone
        // of itself, so following it without a check would never end.
        ReadSvgText("<svg width='10mm' height='10mm'><g id='a'><use href='#a'/></g></svg>", *looping, "loop.svg");
        ADD_FAILURE() << "a clone of itself was read";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("loop.svg: a <use> refers to itself"), std::string::npos) << error.what();
    }
}

TEST(Svg, UnreadableFilesGiveAClearErrorNamingTheFile) {
    struct Case {
        const char* content;  // nullptr: no file at all
        // A part of the expected message. In the last case l1 holds 10 rectangles, l2 100 and so
        // on to 100,000 in l5, which is then placed ten times, so the reader has to give up long
        // before building a million shapes.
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
        // Each level clones the one below ten times: ten million shapes.
        {"<svg width='10mm' height='10mm'><defs><rect id='l0' width='1' height='1'/>"
         "<g id='l1'><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/>"
         "<use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/></g>"
         "<g id='l2'><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/>"
         "<use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/></g>"
         "<g id='l3'><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/>"
         "<use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/></g>"
         "<g id='l4'><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/>"
         "<use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/></g>"
         "<g id='l5'><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/>"
         "<use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/></g>"
         "</defs><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/>"
         "<use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/></svg>",
         "clones shapes more than"},
    };
    glimra::test::TempDir temp;
    auto app = Application::Create();
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets its own file name, so the missing file of the first case is truly missing
        // and an error cannot name a file from an earlier one.
        std::string name = (temp / ("case" + std::to_string(++index) + ".svg")).string();
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before OpenSvg looks for it.
        if (c.content) std::ofstream(name) << c.content;
        try {
            app->OpenSvg(name);
            ADD_FAILURE() << "opened " << name;
        } catch (const HostError& error) {
            std::string text = error.what();
            // The message must give the full path as well as the reason.
            EXPECT_NE(text.find(name), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    // A failed open must not leave a half-read document behind. One check after the loop covers
    // the cases together, since they share the application.
    EXPECT_TRUE(app->Documents().empty());
}

// The names of every shape at every depth, in order, comma-separated.
std::wstring Labels(Document& document) {
    IVGShapeRangePtr all = document.SearchShapesGet()->SearchAll(L"", 0, -1, L"");
    std::wstring labels;
    // The comma goes before each name but the first, and a group's name comes before its members',
    // as in "g,b".
    for (int i = 1; i <= all->CountGet(); ++i) labels += (i > 1 ? L"," : L"") + all->ItemAt(i)->LabelGet();
    return labels;
}

TEST(Svg, HiddenElementsAndLayersBringNoShapes) {
    struct Case {
        const char* body;
        // A display of none removes the whole subtree, so rectangle b stays hidden despite its own
        // inline. Visibility works per element: group g is kept because its member b is visible
        // again, while the group whose only member is hidden brings nothing.
        const wchar_t* labels;
        // When the file has visible layers of its own they take the place of the starting layer,
        // so the third case expects Stones alone and not Layer 1 beside it.
        const wchar_t* layers;
    } cases[] = {
        {"<rect id='gone' display='none' width='1' height='1'/><rect id='kept' width='1' height='1'/>", L"kept",
         L"Layer 1"},
        {"<g id='g' style='fill:red;display:none'><rect id='a' width='1' height='1'/>"
         "<g id='inner'><rect id='b' display='inline' width='1' height='1'/></g></g>"
         "<rect id='kept' width='1' height='1'/>",
         L"kept", L"Layer 1"},
        // A hidden layer of a common editor: neither it nor its shapes come in.
        {"<g inkscape:groupmode='layer' inkscape:label='Sketch' style='display:none'>"
         "<rect id='a' width='1' height='1'/></g>"
         "<g inkscape:groupmode='layer' inkscape:label='Stones'><rect id='b' width='1' height='1'/></g>"
         "<g inkscape:groupmode='layer' inkscape:label='Notes' style='display : none'>"
         "<g><rect id='c' width='1' height='1'/></g></g>",
         L"b", L"Stones"},
        // Visibility is inherited, and a member may show itself again.
        {"<g id='g' visibility='hidden'><rect id='a' width='1' height='1'/>"
         "<rect id='b' style='visibility:visible' width='1' height='1'/></g>"
         "<circle id='c' r='1' visibility='collapse'/><g id='empty' style='visibility:hidden'>"
         "<rect id='d' width='1' height='1'/></g>",
         L"g,b", L"Layer 1"},
        {"<defs><rect id='hiddenSource' display='none' width='1' height='1'/>"
         "<rect id='source' width='1' height='1'/></defs>"
         "<use href='#hiddenSource'/><use href='#source' display='none'/><use href='#source' visibility='hidden'/>"
         "<use href='#source' x='2'/>",
         L"source", L"Layer 1"},
        {"<text id='note' x='1' y='5' font-size='2'>Shown<tspan display='none'> gone</tspan>"
         "<tspan visibility='hidden'> hidden</tspan></text><text id='secret' x='1' y='9' visibility='hidden'>x</text>",
         L"note", L"Layer 1"},
    };
    auto app = Application::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto document = app->NewDocument();
        // A fixed name for the starting layer lets the cases without layers compare against a
        // known value.
        document->ActiveLayer()->SetName(L"Layer 1");
        ReadSvgText(std::string("<svg xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'"
                                " width='10mm' height='10mm' viewBox='0 0 10 10'>") +
                        c.body + "</svg>",
                    *document);
        EXPECT_EQ(Labels(*document), c.labels);
        std::wstring layers;
        for (const auto& layer : document->Layers()) layers += (layers.empty() ? L"" : L",") + layer->Name();
        EXPECT_EQ(layers, c.layers);
    }
    // The table compares only names, so the wording of a text with hidden pieces is checked
    // separately. The visible mark after them must join directly, giving "Shown!".
    auto document = app->NewDocument();
    ReadSvgText("<svg width='10mm' height='10mm'><text x='1' y='5'>Shown<tspan display='none'> gone</tspan>"
                "<tspan visibility='hidden'> hidden</tspan>!</text></svg>",
                *document);
    auto text = AsModelShape(document->SearchShapesGet()->ItemAt(1))->State().text;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"Shown!");
}

TEST(Svg, NestedViewportsPlaceTheirContents) {
    struct Case {
        const char* body;
        // In the first case a 4 by 2 viewBox in a 40 by 20 viewport scales by 10, so the rectangle
        // covers 10 to 50 across and 20 to 40 down, or 80 to 60 measured upwards. In the nested
        // case the offset of 10 plus one inner unit of 10 gives left 20.
        double left, bottom, right, top;  // of the one shape; all zero: nothing drawn
    } cases[] = {
        {"<svg x='10' y='20' width='40' height='20' viewBox='0 0 4 2'><rect width='4' height='2'/></svg>", 10, 60, 50,
         80},
        // A square viewBox in a wide viewport: scaled evenly and centred, or as asked.
        {"<svg width='40' height='20' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>", 10, 80, 30, 100},
        {"<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='xMaxYMid'><rect width='10' height='10'/>"
         "</svg>",
         20, 80, 40, 100},
        {"<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='xMinYMin slice'>"
         "<rect width='10' height='10'/></svg>",
         0, 60, 40, 100},
        {"<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='none'><rect width='10' height='10'/>"
         "</svg>",
         0, 80, 40, 100},
        // Percentages count from the viewport around; without a viewBox only the place moves.
        {"<svg x='50%' width='50%' height='50%' viewBox='0 0 10 10'><rect width='10' height='10'/></svg>", 50, 50, 100,
         100},
        {"<svg x='5' y='5'><rect x='1' y='1' width='2' height='3'/></svg>", 6, 91, 8, 94},
        // Viewports inside viewports; an inner one without a size fills the outer.
        {"<g transform='translate(10,10)'><svg width='20' height='20' viewBox='0 0 2 2'>"
         "<svg x='1' y='1'><rect width='1' height='1'/></svg></svg></g>",
         20, 70, 30, 80},
        {"<svg width='0' height='20'><rect width='10' height='10'/></svg>", 0, 0, 0, 0},
    };
    auto app = Application::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto document = app->NewDocument();
        ReadSvgText(std::string("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>") + c.body + "</svg>",
                    *document);
        // A right edge of zero can serve as the mark for nothing drawn because the cases that do
        // draw have a right edge above zero. A new case ending at zero would need another mark.
        if (c.right == 0) {
            EXPECT_EQ(document->SearchShapesGet()->CountGet(), 0);
            continue;
        }
        ASSERT_EQ(document->SearchShapesGet()->CountGet(), 1);
        IVGShapePtr shape = document->SearchShapesGet()->ItemAt(1);
        EXPECT_NEAR(shape->BoundsLeftGet(), c.left, 1e-9);
        EXPECT_NEAR(shape->BoundsBottomGet(), c.bottom, 1e-9);
        EXPECT_NEAR(shape->BoundsRightGet(), c.right, 1e-9);
        EXPECT_NEAR(shape->BoundsTopGet(), c.top, 1e-9);
    }
}

TEST(Svg, EveryLineOfATextIsReadAtItsPlace) {
    struct Line {
        const wchar_t* text;
        // Offsets add up from line to line. In the second case 1.5em of 4 is 6, so that baseline
        // is at 26 down, or 74; a further dy of 5 gives 69, and x='15' with dx='-1' gives 14.
        double x, y;  // baseline start in document millimetres
    };
    struct Case {
        const char* svg;
        // Only lines with text are listed: the empty tspan of the first case makes no line. Its
        // double space stays because of xml:space, while the second case has its runs of blanks
        // and line breaks reduced to single spaces.
        std::vector<Line> lines;
    } cases[] = {
        // A common editor's lines, pretty-printed, one of them empty.
        {"<text x='10' y='20' style='font-size:4px' xml:space='preserve'>\n"
         "  <tspan sodipodi:role='line' x='10' y='20'>First</tspan>\n"
         "  <tspan sodipodi:role='line' x='10' y='25'></tspan>\n"
         "  <tspan sodipodi:role='line' x='12' y='30'>Third  line</tspan>\n</text>",
         {{L"First", 10, 80}, {L"Third  line", 12, 70}}},
        // Lines by dy in ems; pieces without a place of their own join their line.
        {"<text x='10' y='20' font-size='4'>One <tspan dx='1' font-weight='bold'>two</tspan>"
         "<tspan x='10' dy='1.5em'>  Three\n   four </tspan><tspan x='15' dy='5' dx='-1'>Five</tspan></text>",
         {{L"One two", 10, 80}, {L"Three four", 10, 74}, {L"Five", 14, 69}}},
        {"<text x='10' y='20' font-size='4'>Single</text>", {{L"Single", 10, 80}}},
    };
    auto app = Application::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto document = app->NewDocument();
        ReadSvgText(std::string("<svg xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd'"
                                " width='100mm' height='100mm' viewBox='0 0 100 100'>") +
                        c.svg + "</svg>",
                    *document);
        // However many lines a text element has, it stays one shape.
        ASSERT_EQ(document->SearchShapesGet()->CountGet(), 1);
        IVGShapePtr shape = document->SearchShapesGet()->ItemAt(1);
        const ShapeState& state = AsModelShape(shape)->State();
        ASSERT_NE(state.text, nullptr);
        const std::vector<TextLine> lines = TextLines(*state.text);
        // The counts must agree before both lists are walked with one index.
        ASSERT_EQ(lines.size(), c.lines.size());
        double right = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].text, c.lines[i].text);
            EXPECT_NEAR(lines[i].start.x, c.lines[i].x, 1e-9);
            EXPECT_NEAR(lines[i].start.y, c.lines[i].y, 1e-9);
            // The width is an estimate of 0.55 em per character. The widest line need not be the
            // last: in the second case "Three four" reaches 10 + 10 x 2.2 = 32, while "Five" ends
            // at 22.8.
            right = std::max(right, c.lines[i].x + 0.55 * 4 * std::wcslen(c.lines[i].text));
        }
        // The box holds every line: from above the first to below the last.
        EXPECT_NEAR(shape->BoundsTopGet(), c.lines.front().y + 0.8 * 4, 1e-9);
        // A line reaches 0.8 em above and 0.2 em below its baseline. For the first case that gives
        // a box from 70 - 0.8 = 69.2 up to 80 + 3.2 = 83.2.
        EXPECT_NEAR(shape->BoundsBottomGet(), c.lines.back().y - 0.2 * 4, 1e-9);
        EXPECT_NEAR(shape->BoundsRightGet(), right, 1e-9);
    }
}

TEST(Svg, ATextOfSeveralLinesKeepsThemApartAsCurvesAndWhenSaved) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    document->MeasureUnitSet(UnitMillimetre);
    // The size of 36 points in millimetres, 12.7, because the positions below are in millimetres
    // while NewText takes its size in points.
    const double em = 36 * 25.4 / 72;
    // One text of two lines, followed by the same two lines as separate texts. The separate ones
    // serve as the measure, so no glyph sizes have to be written into the test.
    IVGShapePtr both = document->ActiveLayer()->NewText(10, 50, L"Ab\nWide line", 2057, -1, L"DejaVu Sans", 36, 0, 0, 0, 1);
    IVGShapePtr first = document->ActiveLayer()->NewText(10, 50, L"Ab", 2057, -1, L"DejaVu Sans", 36, 0, 0, 0, 1);
    // The second line's baseline is placed by the same default line height the two-line text uses,
    // so the two ways of making it can be compared.
    IVGShapePtr second = document->ActiveLayer()->NewText(10, 50 - DefaultLineHeightEms * em, L"Wide line", 2057, -1,
                                                          L"DejaVu Sans", 36, 0, 0, 0, 1);
    auto expectSameBounds = [](const IVGShapePtr& shape, double left, double bottom, double right, double top) {
        EXPECT_NEAR(shape->BoundsLeftGet(), left, 1e-6);
        EXPECT_NEAR(shape->BoundsBottomGet(), bottom, 1e-6);
        EXPECT_NEAR(shape->BoundsRightGet(), right, 1e-6);
        EXPECT_NEAR(shape->BoundsTopGet(), top, 1e-6);
    };
    // The box spans both lines, as two texts of one line each would.
    expectSameBounds(both, 10, second->BoundsBottomGet(), second->BoundsRightGet(), first->BoundsTopGet());

    auto reopened = SaveAndReopen(*app, *document, "lines.svg");
    ASSERT_EQ(reopened->SearchShapesGet()->CountGet(), 3);
    // The two-line text was added first, and shapes keep their order through saving.
    IVGShapePtr again = reopened->SearchShapesGet()->ItemAt(1);
    const auto text = AsModelShape(again)->State().text;
    ASSERT_NE(text, nullptr);
    // The line break itself must survive, not just the words on either side of it.
    EXPECT_EQ(text->text, L"Ab\nWide line");
    const std::vector<TextLine> lines = TextLines(*text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1].start.x, 10, 1e-9);
    EXPECT_NEAR(lines[1].start.y, 50 - DefaultLineHeightEms * em, 1e-9);

    // As curves, each line's glyphs stay where that line was.
    for (const IVGShapePtr& shape : {both, first, second, again}) shape->TurnIntoCurve();
    // Top and left come from "Ab", the bottom from "Wide line", and the right edge from whichever
    // glyphs reach further.
    expectSameBounds(both, first->BoundsLeftGet(), second->BoundsBottomGet(),
                     std::max(first->BoundsRightGet(), second->BoundsRightGet()), first->BoundsTopGet());
    // The reopened text must give the same outlines as the one never saved, which also covers its
    // font and size.
    expectSameBounds(again, both->BoundsLeftGet(), both->BoundsBottomGet(), both->BoundsRightGet(), both->BoundsTopGet());
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are for an exact comparison. A file that cannot be
    // opened gives an empty string, which would not match the original either.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saving over a file replaces it only when the new one is complete: a write
// that fails part-way (here the process may write no more than 4 KB, as on
// a full disk) leaves the file as it was, and no half-written file behind.
TEST(Svg, FailedSaveLeavesTheFileAsItWas) {
    auto app = Application::Create();
    glimra::test::TempDir temp;
    const std::filesystem::path saved = temp / "drawing.svg";
    const std::filesystem::path link = temp / "link.svg";
    const std::string original = "<svg width='10mm' height='10mm'><rect width='1' height='1'/></svg>";
    std::ofstream(saved, std::ios::binary) << original;
    // The link lives in the same folder, so it is one of the two entries counted after the failed
    // save.
    std::filesystem::create_symlink(saved, link);
    auto document = app->OpenSvg(saved.string());
    // With 200 lines added to the one rectangle, the drawing needs well over 4096 bytes, so the
    // write must hit the limit part-way. It also gives the total of 201 expected at the end.
    for (int i = 0; i < 200; ++i) document->ActiveLayer()->NewLineShape(i, 0, i + 0.5, 0.5);

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. With the hard limit left alone, an ordinary process may
    // raise the soft one again afterwards.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write goes over the limit. Ignoring it makes
    // the write return an error instead, and it must be in place before the limit is.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool refused = false;
    try {
        WriteSvgFile(*document, saved.string());
    } catch (const HostError&) {
        // The result is only noted here and checked once the limit is lifted, since the limit
        // holds for the whole process, including anything the test framework writes to files.
        refused = true;
    }
    // The limit goes back first and the signal handling second, so there is no moment when a long
    // write could end the process.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(refused);
    EXPECT_EQ(FileText(saved), original);
    // Exactly two entries may remain, the drawing and the link; a leftover partial file would make
    // three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), std::filesystem::directory_iterator()), 2);

    // Saved through a link, the file it points to gets the drawing.
    WriteSvgFile(*document, link.string());
    // Replacing the path itself would have put a plain file where the link was, so the link must
    // still be one and its target must hold the new shapes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(app->OpenSvg(saved.string())->AllShapes().size(), 201u);
    // Saving does not create missing folders; it reports a HostError.
    EXPECT_THROW(WriteSvgFile(*document, (temp / "missing" / "a.svg").string()), HostError);
}

}  // namespace
}  // namespace glimra::drawhost::test
