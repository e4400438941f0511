// Files built to break the reader are refused with the host's error, and
// what the host writes it reads again.
#include <gtest/gtest.h>

#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgSource.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

// The page is 100 mm wide for 100 user units, so a plain number in a case is also a length in
// millimetres.
std::string Page(const std::string& inside) {
    return "<svg width='100mm' height='100mm' viewBox='0 0 100 100'>" + inside + "</svg>";
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(SvgRefusal, HostileFilesAreRefusedNamingTheReason) {
    // All 5000 groups are closed, so the text is well-formed XML and its depth is the reason left
    // to refuse it.
    const std::string deep = Repeated("<g>", 5000) + "<rect width='1' height='1'/>" + Repeated("</g>", 5000);
    // The largest double is about 1.8e308. A typed 1e400 is past it at once, while other cases
    // overflow only when combined: a width of 1e300 under a scale of 1e300 gives 1e600, and 1e308
    // scaled by 10 gives 1e309. The repeated pieces multiply in the same way: 200 clones of 1000
    // rectangles make 200,000 shapes, and 600 uses of a clip path holding 2000 make 1,200,000.
    const struct Case {
        std::string svg;
        // A piece of the expected message, not all of it; where it ends in an element name, the
        // error must also say where the bad number was.
        const char* reason;
    } cases[] = {
        // Few clones, each copying many shapes.
        {Page("<defs><g id='many'>" + Repeated("<rect width='1' height='1'/>", 1000) + "</g></defs>" +
              Repeated("<use href='#many'/>", 200)),
         "clones shapes more than"},
        {Page(deep), "nested more than"},
        {Page("<text>" + Repeated("<tspan>", 5000) + "a" + Repeated("</tspan>", 5000) + "</text>"), "nested more than"},
        {Page("<path d='M 0 0 L 1e400 0'/>"), "out of range in <path>"},
        {Page("<path d='M 10 40 A 5 5 1e4002 0 1 0 40'/>"), "out of range in <path>"},
        {Page("<g transform='translate(1e400)'><rect width='1' height='1'/></g>"), "out of range in <g>"},
        {Page("<g transform='scale(1e300)'><rect width='1e300' height='1'/></g>"), "out of range"},
        {Page("<polygon points='0,0 1e308,0 0,1e308' transform='scale(10)'/>"), "out of range in <polygon>"},
        {Page("<rect width='1' height='1' stroke-width='1e300' transform='scale(1e10)'/>"), "out of range"},
        // One clip path of many shapes, used by many elements.
        {Page("<clipPath id='c'>" + Repeated("<rect width='1' height='1'/>", 2000) + "</clipPath>" +
              Repeated("<rect width='1' height='1' clip-path='url(#c)'/>", 600)),
         "clip paths draw more than"},
        {"<svg width='1e-20mm' height='10mm'/>", "page size is out of range"},
        {"<svg width='1e300in' height='10mm'/>", "page size is out of range"},
    };
    auto app = Application::Create();
    for (const Case& c : cases) {
        // Some cases run to tens of thousands of characters, so the trace shows just the start.
        SCOPED_TRACE(c.svg.substr(0, 120));
        auto document = app->NewDocument();
        try {
            ReadSvgText(c.svg, *document, "hostile.svg");
            // Reached only when the read returns without throwing. It records a failure but does
            // not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const HostError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("hostile.svg"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}

// Whatever was read comes back from saving as the same shapes: through the
// file as read, and written from the model alone.
TEST(SvgRefusal, WhatIsReadSavesAndReadsAgain) {
    // Shapes a reader or writer could easily drop: a line of no length, a polyline with a repeated
    // point, a page of 0.002 mm, and coordinates that are huge but still finite.
    const std::string cases[] = {
        Page("<line x1='5' y1='5' x2='5' y2='5'/><line x1='1' y1='1' x2='9' y2='1'/>"
             "<polyline points='1,1 1,1 4,4'/>"),
        "<svg width='0.002mm' height='0.002mm'><rect width='0.001' height='0.001'/></svg>",
        Page("<path d='M 1e300 0 L 1e300 1'/>"),
    };
    auto app = Application::Create();
    for (const std::string& svg : cases) {
        SCOPED_TRACE(svg);
        auto document = app->NewDocument();
        ReadSvgText(svg, *document);
        const int count = document->SearchShapesGet()->SearchAll(L"", 0, -1, L"")->CountGet();
        for (bool fromModel : {false, true}) {
            // Dropping the source cannot be undone within the loop, so the pass that saves through
            // the file has to come first.
            if (fromModel) document->SetSource(nullptr);
            auto again = app->NewDocument();
            ReadSvgText(WriteSvgText(*document), *again);
            EXPECT_EQ(again->SearchShapesGet()->SearchAll(L"", 0, -1, L"")->CountGet(), count) << fromModel;
            // Compared almost to the last bit, so rounding the tiny page width while saving would
            // show.
            EXPECT_DOUBLE_EQ(again->PageWidth(), document->PageWidth());
        }
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
