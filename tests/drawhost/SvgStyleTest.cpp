// What changes a shape's picture is read into the model, and what the model
// writes reads back the same.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>

#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgSource.h"
#include "drawhost/SvgStyle.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

TEST(SvgStyle, ColoursInEveryFormDrawingsUse) {
    // Short hex doubles each digit, so #abc is aa, bb, cc, or 170, 187, 204. Half of 255 is 127.5
    // and is expected to round up to 128, both for 50% in rgb and for the green of hsl(120, 100%,
    // 25%). A hue of -120 wraps round to 240, which is blue.
    const struct Case {
        const char* text;
        Rgb colour;
        double alpha;
    } cases[] = {
        {"rebeccapurple", {102, 51, 153}, 1},   {"DarkSlateGray", {47, 79, 79}, 1}, {"#abc", {170, 187, 204}, 1},
        {"#FF8000", {255, 128, 0}, 1},          {"rgb(100%, 50%, 0%)", {255, 128, 0}, 1},
        {"rgb(10 20 30 / 0.5)", {10, 20, 30}, 0.5}, {"rgba(10,20,30,0.25)", {10, 20, 30}, 0.25},
        {"hsl(120, 100%, 25%)", {0, 128, 0}, 1}, {"hsla(0deg 100% 50% / 50%)", {255, 0, 0}, 0.5},
        {"hsl(-120, 100%, 50%)", {0, 0, 255}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto paint = svg::ParsePaint(c.text);
        // Leaves the test on failure, because the next lines dereference the result.
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint->colour, c.colour);
        EXPECT_DOUBLE_EQ(paint->alpha, c.alpha);
    }
    // Malformed colours must give no paint at all rather than some default colour.
    for (const char* bad : {"notacolour", "#12", "rgb(1,2)", "hsl(a,b,c)"}) EXPECT_FALSE(svg::ParsePaint(bad)) << bad;
}

// The style of the last shape read.
ShapeStyle StyleOf(const std::string& inside, const std::string& defs = "") {
    auto app = Application::Create();
    auto document = app->NewDocument();
    ReadSvgText("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>" + defs + inside + "</svg>", *document);
    // A group comes before its members in this list, so for a shape inside a group the last entry
    // is the shape and not the group.
    const ShapeList all = document->AllShapes();
    // An ASSERT cannot be used in a function that returns a value, so an empty drawing is reported
    // here and a default style is returned below.
    EXPECT_FALSE(all.empty());
    return all.empty() ? ShapeStyle{} : all.back()->State().style;
}

TEST(SvgStyle, PropertiesComeFromStyleSheetsAttributesAndGroups) {
    // Two of these rules are there to be passed over: the print block and the rule for rectangles
    // inside a group would both paint black, yet the plain rectangle must stay red. The compound
    // selector needs both classes, in whichever order the element lists them.
    const std::string sheet =
        "<style>/* a comment */ rect { fill: red } .a { fill: blue } #x { fill: lime } .b.c, path { fill: navy }"
        " @media print { rect { fill: black } } .i { fill: gray !important } g rect { fill: black }</style>";
    const struct Case {
        const char* element;
        Rgb fill;
    } cases[] = {
        {"<rect width='1' height='1'/>", {255, 0, 0}},
        {"<rect class='a' width='1' height='1' fill='black'/>", {0, 0, 255}},  // a rule beats the attribute
        {"<rect class='a' id='x' width='1' height='1'/>", {0, 255, 0}},        // an id beats a class
        {"<rect class='a' width='1' height='1' style='fill:yellow'/>", {255, 255, 0}},
        {"<rect class='c b' width='1' height='1'/>", {0, 0, 128}},
        {"<rect class='i' width='1' height='1' style='fill:yellow'/>", {128, 128, 128}},
        {"<g fill='white'><circle r='1'/></g>", {255, 255, 255}},  // not touched by rules
    };
    // Each element is read with the same sheet, so the differences in fill come from the cascade
    // alone: the important rule even beats the inline style, and the circle inherits white from
    // its group.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(StyleOf(c.element, sheet).fill, c.fill);
    }
}

TEST(SvgStyle, GradientsDrawInTheirMeanColourAndMissingOnesDrawNothing) {
    // The second gradient has no stops and must take them from the first through its href. Black
    // and white average to 127.5, expected as 128 in each channel.
    const std::string defs =
        "<defs><linearGradient id='base'><stop offset='0' stop-color='#000000'/><stop offset='1' style='stop-color:#ffffff'/>"
        "</linearGradient><radialGradient id='ref' href='#base'/></defs>";
    EXPECT_EQ(StyleOf("<rect width='1' height='1' fill='url(#ref)'/>", defs).fill, (Rgb{128, 128, 128}));
    EXPECT_FALSE(StyleOf("<rect width='1' height='1' fill='url(#missing)'/>", defs).filled);
    // With a fallback colour after the missing reference, the shape is filled with that colour
    // instead of being left empty.
    EXPECT_EQ(StyleOf("<rect width='1' height='1' fill='url(#missing) green'/>", defs).fill, (Rgb{0, 128, 0}));
}

TEST(SvgStyle, WhatTheModelHoldsIsWrittenAndReadBack) {
    auto app = Application::Create();
    auto document = app->NewDocument();
    // The group sets opacity, fill rule, dashes and the current colour, and the checks below look
    // for them on the rectangle inside it. Percentages are taken of the 100-unit page, so x='10%'
    // is 10.
    ReadSvgText("<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                "<g opacity='0.5' fill-rule='evenodd' stroke-dasharray='1,2,3' color='teal'>"
                "<rect x='10%' y='20%' width='10%' height='5' fill='currentColor' fill-opacity='50%'"
                " stroke='blue' stroke-opacity='0.25' stroke-width='2'/></g>"
                "<text x='50' y='50' font-size='5' font-weight='700' font-style='italic' text-anchor='middle'"
                " stroke='red' transform='rotate(90 50 50)'>Hi</text></svg>",
                *document);
    for (bool fromModel : {false, true}) {
        SCOPED_TRACE(fromModel);
        // Once the source is dropped it stays dropped, so the save that uses it must be the first
        // pass.
        if (fromModel) document->SetSource(nullptr);
        auto again = app->NewDocument();
        ReadSvgText(WriteSvgText(*document), *again);
        const ShapeList shapes = again->AllShapes();
        ASSERT_EQ(shapes.size(), 3u);  // the group, the rectangle, the text
        const ShapeState& rect = shapes[1]->State();
        EXPECT_TRUE(rect.style.evenOdd);
        EXPECT_DOUBLE_EQ(rect.style.opacity, 0.5);
        EXPECT_DOUBLE_EQ(rect.style.fillOpacity, 0.5);
        EXPECT_DOUBLE_EQ(rect.style.outlineOpacity, 0.25);
        EXPECT_EQ(rect.style.fill, (Rgb{0, 128, 128}));
        // An odd dash list is repeated to make an even one, so 1,2,3 is held as six lengths.
        EXPECT_EQ(rect.style.dashes, (std::vector<double>{1, 2, 3, 1, 2, 3}));
        const Box box = CurveBounds(*rect.outline);
        EXPECT_NEAR(box.left, 10, 1e-9);
        // The model's y axis points up: 20% down a page 100 high puts the top edge at 100 - 20 =
        // 80.
        EXPECT_NEAR(box.top, 80, 1e-9);
        EXPECT_NEAR(box.Width(), 10, 1e-9);
        const ShapeState& text = shapes[2]->State();
        ASSERT_TRUE(text.text);
        EXPECT_TRUE(text.text->bold);
        EXPECT_TRUE(text.text->italic);
        // The value the model holds for a middle anchor.
        EXPECT_EQ(text.text->alignment, 2);
        EXPECT_TRUE(text.style.outlined);
        EXPECT_EQ(text.style.outline, (Rgb{255, 0, 0}));
        // Turned a quarter: taller than wide, and centred on its position.
        const Box turned = CurveBounds(*text.outline);
        EXPECT_GT(turned.Height(), turned.Width());
        EXPECT_NEAR((turned.top + turned.bottom) / 2, 50, 1e-6);
    }
}

// Numbers are written as printf's "%.12g" writes them, only faster.
TEST(SvgStyle, NumbersAreWrittenAsPrintfWritesThem) {
    // Picked by hand around twelve significant digits: 0.1 + 0.2 must come out as 0.3, and
    // 1234567890123 has one digit too many and becomes 1.23456789012e+12.
    std::vector<double> values = {0, 1, -1, 0.5, 10, 100000, 123456789012.0, 1234567890123.0, 0.0001, 0.00001,
                                  -0.000123, 1e-12, 2e-12, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 210.0000000000001, 1e300,
                                  -1e-300, 99999999999.95, 999999999999.5, 0.000099999999999995, 25.4 / 96};
    // The fixed seed makes the engine give the same numbers on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // Exponents run from -15 to 14. The cast to int comes before the subtraction because the
        // engine's result is unsigned and would wrap below zero.
        const double scale = std::pow(10.0, static_cast<int>(random() % 30) - 15);
        values.push_back(unit(random) * scale);
        values.push_back(std::round(unit(random) * 1e6) / 1000 * scale);  // few digits
    }
    // Exact ties at the thirteenth digit, and the neighbours of the values
    // that round up to the next power of ten or cross the ends of the fixed
    // notation.
    for (double tie : {1234567890.125, 1234567890.375, 4096.00000000005, 0.5000000000005, 2.5, 12345678901.25})
        for (double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
            values.push_back(value);
            values.push_back(-value);
        }
    // With twelve digits, %g uses fixed notation for exponents from -4 to 11; this range goes past
    // both ends, where 1e-05 and 1e+12 are written instead.
    for (int exponent = -6; exponent <= 13; ++exponent) {
        const double power = std::pow(10.0, exponent);
        // Multiplying by 1 - 4.9e-13 gives a value a little under the power that still rounds up
        // to it at twelve digits, so the exponent has to be chosen after rounding, not before.
        for (double edge : {power, power * (1 - 5e-13), power * (1 - 4.9e-13), power * (1 + 5e-13), power * 9.9999999999995}) {
            double value = edge;
            for (int step = 0; step < 4; ++step) {
                values.push_back(value);
                values.push_back(-value);
                value = std::nextafter(value, 0.0);
            }
        }
    }
    // Negative zero, the smallest subnormal, the smallest normal and the largest finite double,
    // then two values just under the fixed notation.
    values.insert(values.end(), {-0.0, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e308, 1e-5, 9.99999999999e-6});
    // Any bit pattern of a finite double.
    for (int i = 0; i < 200000; ++i) {
        const double value = std::bit_cast<double>(random());
        // Infinities and NaNs are left out here; they have a test of their own below.
        if (std::isfinite(value)) values.push_back(value);
    }
    // Decimals of a few places as typed, up to where they take twelve digits
    // and past it, and the values next to them.
    for (int i = 0; i < 100000; ++i) {
        // Up to thirteen digits with the point moved left by zero to six places, for example
        // 1234567890123 / 1000 = 1234567890.123, which has to lose its last digit.
        const double typed = static_cast<double>(random() % 2000000000000) / std::pow(10.0, static_cast<int>(random() % 7));
        values.push_back(typed);
        values.push_back(-std::nextafter(typed, 1e300));
        values.push_back(std::nextafter(typed, 0.0));
    }
    // And every magnitude the fixed notation covers, densely.
    for (int i = 0; i < 200000; ++i) values.push_back(std::ldexp(unit(random), static_cast<int>(random() % 60) - 18));
    for (double value : values) {
        char expected[40];
        // The one departure from plain printf: magnitudes below 1e-12 are expected as 0, so
        // -1e-300 and negative zero carry neither a sign nor an exponent, while 1e-12 itself is
        // still written out.
        std::snprintf(expected, sizeof expected, "%.12g", std::fabs(value) < 1e-12 ? 0.0 : value);
        // Stops at the first mismatch, since a single mistake could otherwise report many
        // thousands of values.
        ASSERT_EQ(svg::FormatNumber(value), expected) << value;
    }
    // Appended in place after what is there.
    std::string text = "d=";
    svg::AppendNumber(text, -2.5);
    svg::AppendNumber(text, 1e20);
    // No separator is put between the two numbers, so a caller that needs one has to add it.
    EXPECT_EQ(text, "d=-2.51e+20");
}

// The floor for tiny values does not apply here, because neither an infinity nor a NaN compares as
// less than 1e-12. The expected spelling, including the sign of a NaN, is taken from the
// platform's own printf.
TEST(SvgStyle, ValuesThatAreNotNumbersAreWrittenAsPrintfWritesThem) {
    for (double value : {HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")}) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.12g", value);
        EXPECT_EQ(svg::FormatNumber(value), expected);
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
