#pragma once
// The small parsers the SVG reader needs: lengths, colours, transforms and
// presentation attributes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <2geom/affine.h>

#include "drawhost/ModelGeometry.h"
#include "drawhost/SvgNumber.h"

namespace glimra::drawhost::svg {

// A length with an optional unit, in millimetres (plain numbers are CSS
// pixels, 96 to the inch). Empty when the text is not a length.
std::optional<double> LengthMm(const std::string& text);
// A coordinate or length in user units: absolute units count 96 CSS pixels
// to the inch, as a user unit is one pixel; other units (percentages, ems)
// give the bare number. Empty when the text is not a number.
std::optional<double> UserLength(const std::string& text);
// A plain number at the start of Text.
std::optional<double> Number(const std::string& text);

// "none" gives an empty result with None set; an unreadable colour gives
// nothing. Colours are the SVG keywords, #rgb, #rrggbb, rgb()/rgba() and
// hsl()/hsla() with numbers or percentages.
struct Paint {
    bool none = false;
    Rgb colour;
    double alpha = 1.0;    // of rgba() and hsla()
    bool current = false;  // currentColor: the element's colour property
    // A paint server (gradient, pattern): the id referred to, and whether
    // the text gave a colour to fall back on.
    std::string server;
    bool hasFallback = false;

    static Paint Solid(Rgb colour) {
        Paint paint;
        paint.colour = colour;
        return paint;
    }
    static Paint None() {
        Paint paint;
        paint.none = true;
        return paint;
    }
};
std::optional<Paint> ParsePaint(const std::string& text);
// A colour alone (stop-color, color).
std::optional<Paint> ParseColour(const std::string& text);

// A transform attribute; raises std::invalid_argument when it cannot be read.
Geom::Affine ParseTransform(const std::string& text);

// Maps a viewBox (its corner, width and height, both above 0) onto a
// viewport of Width by Height at the origin, both Y down, as
// preserveAspectRatio asks: by default scaled evenly to fit and centred.
Geom::Affine ViewBoxTransform(double minX, double minY, double boxWidth, double boxHeight, double width,
                              double height, const std::string& preserveAspectRatio);

// The value of Property from a style attribute ("a:b;c:d"), if present.
std::optional<std::string> StyleProperty(const std::string& style, const std::string& property);

// Whether the document model holds the property (a shape written from the
// model writes it itself).
bool ModelledProperty(const std::string& property);
// Of the modelled properties, those of paint (colours, opacities, the fill
// rule), which keep their meaning wherever the shape is written.
bool PaintProperty(const std::string& property);
// The declarations of a style attribute whose property Keep accepts, as written.
std::string Declarations(const std::string& style, const std::function<bool(const std::string&)>& keep);

// The width of a line of Characters in ems, as the host estimates it
// without the font: about half an em each.
inline double EstimatedLineWidthEms(std::size_t characters) { return 0.55 * static_cast<double>(characters); }

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
std::string FormatColour(const Rgb& colour);

}  // namespace glimra::drawhost::svg
