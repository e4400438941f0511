// Saving a drawing read from a file gives back what the host does not model,
// and writes what changed.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/DrawingTransfer.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

// A drawing as other editors leave them: definitions, a style sheet,
// another program's attributes, a layer moved by a transform.
const char* const kDrawing =
    "<?xml version='1.0'?>\n"
    "<!-- drawn elsewhere -->\n"
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:foo='urn:foo'"
    " xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='100mm' height='100mm' viewBox='0 0 100 100'>"
    "<style>.warm { fill: orange }</style>"
    "<defs><linearGradient id='shade'><stop offset='0' stop-color='red'/></linearGradient>"
    "<filter id='soft'><feGaussianBlur stdDeviation='1'/></filter></defs>"
    "<metadata><foo:note>kept</foo:note></metadata>"
    "<g inkscape:groupmode='layer' inkscape:label='Art' transform='translate(10,0) scale(2)'>"
    "<rect id='keep' class='warm' x='1' y='2' width='3' height='4' foo:tag='z' filter='url(#soft)'/>"
    "<rect id='move' x='5' y='5' width='2' height='2' style='fill:url(#shade);stroke-linejoin:round' foo:tag='m'/>"
    "<circle id='gone' cx='20' cy='20' r='2'/>"
    "<g id='grp'><path id='inner' d='M 30 30 L 35 30 L 35 35 Z'/></g>"
    "</g></svg>";

std::string Saved(const Document& document) { return WriteSvgText(document); }

IVGShapePtr Named(Document& document, const wchar_t* name) {
    IVGShapeRangePtr found = document.SearchShapesGet()->SearchAll(name, 0, -1, L"");
    return found->CountGet() == 1 ? found->ItemAt(1) : nullptr;
}

TEST(SvgKeep, AnUntouchedDrawingComesBackAsItWasRead) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText(kDrawing, *document);
    const std::string saved = Saved(*document);
    for (const char* kept : {"<!-- drawn elsewhere -->", "<style>.warm { fill: orange }</style>",
                             "<linearGradient id=\"shade\">", "<feGaussianBlur stdDeviation=\"1\"/>",
                             "<foo:note>kept</foo:note>",
                             "<rect id=\"keep\" class=\"warm\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" foo:tag=\"z\" "
                             "filter=\"url(#soft)\"/>",
                             "transform=\"translate(10,0) scale(2)\""})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
}

TEST(SvgKeep, ChangedShapesAreWrittenInPlaceKeepingWhatTheModelDoesNotHold) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText(kDrawing, *document);
    Named(*document, L"move")->MoveBy(4, 0);
    Named(*document, L"gone")->Erase();
    Named(*document, L"inner")->MoveBy(0, -2);
    Named(*document, L"keep")->FillObjectGet()->SolidPaint(app->NewRGBColour(0, 0, 255));
    // A stone placed by the plug-in, in the layer moved by the transform.
    IVGShapePtr stone = document->Layers()[0]->NewCircleShape(50, 50, 1, 0, 0, 360, 0);
    stone->LabelSet(L"QX-00A103");
    const std::string saved = Saved(*document);

    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(saved.c_str()));
    EXPECT_FALSE(xml.find_node([](pugi::xml_node n) { return std::string(n.attribute("id").value()) == "gone"; }));
    pugi::xml_node moved = xml.find_node([](pugi::xml_node n) { return std::string(n.attribute("id").value()) == "move"; });
    ASSERT_TRUE(moved);
    EXPECT_STREQ(moved.attribute("foo:tag").value(), "m");
    const std::string style = moved.attribute("style").value();
    EXPECT_NE(style.find("stroke-linejoin:round"), std::string::npos) << style;
    // Moved, not repainted: its gradient stays.
    EXPECT_NE(style.find("fill:url(#shade)"), std::string::npos) << style;
    // Still among its siblings, in its order.
    EXPECT_STREQ(moved.previous_sibling().attribute("id").value(), "keep");
    EXPECT_STREQ(moved.previous_sibling().attribute("foo:tag").value(), "z");
    EXPECT_STREQ(moved.next_sibling().attribute("id").value(), "grp");

    auto reopened = app->NewDocument();
    ReadSvgText(saved, *reopened);
    struct Expected {
        const wchar_t* name;
        double left, top;
    } expected[] = {{L"keep", 12, 96}, {L"move", 24, 90}, {L"inner", 70, 38}, {L"QX-00A103", 49, 51}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << std::string(e.name, e.name + wcslen(e.name)));
        IVGShapePtr shape = Named(*reopened, e.name);
        ASSERT_TRUE(shape);
        EXPECT_NEAR(shape->BoundsLeftGet(), e.left, 1e-6);
        EXPECT_NEAR(shape->BoundsTopGet(), e.top, 1e-6);
    }
    EXPECT_FALSE(Named(*reopened, L"gone"));
    // Repainted: the new colour wins over its class, which it keeps.
    EXPECT_EQ(AsModelShape(Named(*reopened, L"keep"))->State().style.fill, (Rgb{0, 0, 255}));
    EXPECT_NE(saved.find("class=\"warm\""), std::string::npos);
    // The stone sits in the layer after the shapes read with it.
    EXPECT_EQ(reopened->Layers()[0]->Shapes().back()->State().label, L"QX-00A103");
}

TEST(SvgKeep, ClonesChangedInsideAreWrittenWholeAndTheirOriginalsStay) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                "<defs><g id='pair'><rect id='a' width='2' height='2'/><rect id='b' x='4' width='2' height='2'/></g></defs>"
                "<use id='first' href='#pair' x='10' y='10'/><use id='second' href='#pair' x='50' y='50'/></svg>",
                *document);
    IVGShapesPtr shapes = document->SearchShapesGet();
    // The second clone loses a member.
    IVGShapeRangePtr bs = shapes->SearchAll(L"b", 0, -1, L"");
    ASSERT_EQ(bs->CountGet(), 2);
    bs->ItemAt(2)->Erase();
    auto reopened = app->NewDocument();
    ReadSvgText(Saved(*document), *reopened);
    EXPECT_EQ(reopened->SearchShapesGet()->SearchAll(L"a", 0, -1, L"")->CountGet(), 2);
    EXPECT_EQ(reopened->SearchShapesGet()->SearchAll(L"b", 0, -1, L"")->CountGet(), 1);
}

// A moved shape is written in its element's own units, so its clip path
// and its transform stay as they were.
TEST(SvgKeep, MovedShapesKeepTheirClipPathAndTransform) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                "<clipPath id='c'><rect width='50' height='50'/></clipPath>"
                "<rect id='plain' width='40' height='40' clip-path='url(#c)'/>"
                "<rect id='turned' width='40' height='40' clip-path='url(#c)' transform='translate(5,5)'/></svg>",
                *document);
    EXPECT_EQ(AsModelShape(Named(*document, L"plain"))->State().clips.size(), 1u);
    Named(*document, L"plain")->MoveBy(1, 0);
    Named(*document, L"turned")->MoveBy(1, 0);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(Saved(*document).c_str()));
    auto byId = [&](const char* id) {
        return xml.find_node([id](pugi::xml_node n) { return std::string(n.attribute("id").value()) == id; });
    };
    EXPECT_STREQ(byId("plain").attribute("clip-path").value(), "url(#c)");
    EXPECT_STREQ(byId("turned").attribute("clip-path").value(), "url(#c)");
    EXPECT_STREQ(byId("turned").attribute("transform").value(), "translate(5,5)");
    // In its own units: moved by one, from its corner at the origin.
    EXPECT_EQ(std::string(byId("turned").attribute("d").value()).rfind("M1,", 0), 0u) << byId("turned").attribute("d").value();
    EXPECT_TRUE(byId("c"));
    auto reopened = app->NewDocument();
    ReadSvgText(Saved(*document), *reopened);
    EXPECT_NEAR(Named(*reopened, L"turned")->BoundsLeftGet(), 6, 1e-9);
    EXPECT_NEAR(Named(*reopened, L"plain")->BoundsLeftGet(), 1, 1e-9);
}

// A redo puts back the drawing read from its own saved text: it must keep
// the file's definitions, classes and other programs' attributes, and its
// undo must give back the drawing and the file before it.
TEST(SvgKeep, ADrawingPutBackFromItsSavedTextKeepsWhatTheFileHeld) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText(kDrawing, *document);
    const std::string untouched = Saved(*document);
    document->UndoGroupOpen(L"Stone");
    document->ActiveLayer()->NewCircleShape(50, 50, 1, 0, 0, 360, 0)->LabelSet(L"stone");
    document->UndoGroupClose();
    const std::string withStone = Saved(*document);

    document->StepsBack(1);
    auto scratch = app->NewDocument();
    ReadSvgText(withStone, *scratch);
    document->UndoGroupOpen(L"Redo");
    ReplaceDrawing(*document, *scratch);
    document->UndoGroupClose();
    EXPECT_EQ(Saved(*document), withStone);
    ASSERT_TRUE(Named(*document, L"stone"));

    // Changed after the redo, a shape is written in its place and keeps its gradient.
    Named(*document, L"move")->MoveBy(1, 0);
    const std::string moved = Saved(*document);
    for (const char* kept : {"<linearGradient id=\"shade\">", "fill:url(#shade)", "foo:tag=\"m\"", "class=\"warm\""})
        EXPECT_NE(moved.find(kept), std::string::npos) << kept;

    document->StepsBack(2);
    EXPECT_EQ(Saved(*document), untouched);
}

// Curved pieces of a shape's outline.
int Corners(IVGShape& shape) {
    int curved = 0;
    for (const SubPathData& path : dynamic_cast<Shape&>(shape).State().outline->subPaths)
        for (const SegmentData& segment : path.segments) curved += segment.type == SegmentType::Cubic;
    return curved;
}

// A text or a rounded rectangle that moves is written from the model: the
// text keeps its own transform (a slant the model does not hold), its
// anchor and the font family it left to the renderer; the rectangle its
// corners.
TEST(SvgKeep, MovedTextsAndRoundedRectanglesKeepHowTheyLook) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                "<text id='t' x='10' y='20' transform='skewX(-6)' style='text-anchor:end;font-size:5'>Name</text>"
                "<rect id='r' x='40' y='40' width='10' height='6' rx='2'/></svg>",
                *document);
    IVGShapePtr rect = Named(*document, L"r");
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->WidthGet(), 10, 1e-9);
    EXPECT_EQ(Corners(*rect), 4);
    Named(*document, L"t")->MoveBy(2, 0);
    rect->MoveBy(2, 0);
    const std::string saved = Saved(*document);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(saved.c_str()));
    pugi::xml_node text = xml.find_node([](pugi::xml_node n) { return std::string(n.name()) == "text"; });
    EXPECT_STREQ(text.attribute("transform").value(), "skewX(-6)");
    EXPECT_NEAR(text.attribute("x").as_double(), 12, 1e-9);
    EXPECT_NEAR(text.attribute("y").as_double(), 20, 1e-9);
    const std::string style = text.attribute("style").value();
    EXPECT_NE(style.find("text-anchor:end"), std::string::npos) << style;
    EXPECT_EQ(style.find("font-family"), std::string::npos) << style;

    auto again = app->NewDocument();
    ReadSvgText(saved, *again);
    ASSERT_TRUE(Named(*again, L"r"));
    EXPECT_EQ(Corners(*Named(*again, L"r")), 4);
    EXPECT_NEAR(Named(*again, L"r")->HeightGet(), 6, 1e-9);
    EXPECT_NEAR(Named(*again, L"t")->XPosGet(), Named(*document, L"t")->XPosGet(), 1e-9);
}

}  // namespace
}  // namespace glimra::drawhost::test
