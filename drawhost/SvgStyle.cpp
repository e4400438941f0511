/*
 * Turns the text of SVG attributes and style declarations into numbers, lengths, paints and
 * transforms, and converts colours and strings back for writing. A paint goes through ParsePaint,
 * which handles "none" and url() references and hands the rest to ParseColour; that reads hex
 * itself and passes on functions and names. Unreadable values come back as an empty optional, so a
 * caller can fall back to a default, while ParseTransform throws std::invalid_argument instead.
 * The functions keep no state between calls beyond constant tables.
 */
#include "drawhost/SvgStyle.h"

#include <2geom/transforms.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace glimra::drawhost::svg {
namespace {

std::string Trim(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    // Blank text must leave here: with no first character found, start is npos and substr would
    // throw.
    if (start == std::string::npos) return "";
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Reads the number at the start of the text and ignores what follows it, so "12px" gives 12.
// Component and UserLength rely on this and look at the suffix themselves. Text with no leading
// number, and infinite or NaN values, give nothing.
std::optional<double> Number(const std::string& text) {
    std::string trimmed = Trim(text);
    if (trimmed.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    if (end == trimmed.c_str() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads a length with an absolute unit and returns millimetres. A bare number counts as pixels at
// 96 to the inch, so "96" and "1in" both give 25.4. Relative units such as "em" or "%" are not in
// the table and give nothing, since they need a context this function does not have.
std::optional<double> LengthMm(const std::string& text) {
    std::string trimmed = Trim(text);
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    if (trimmed.empty() || end == trimmed.c_str() || !std::isfinite(value)) return std::nullopt;
    // What strtod left unread is the unit. End points into trimmed, so trimmed has to stay alive
    // and unmodified until here.
    std::string unit = Lower(Trim(end));
    static const std::map<std::string, double> mmPer = {
        {"", 25.4 / 96}, {"px", 25.4 / 96}, {"mm", 1.0},        {"cm", 10.0},
        {"in", 25.4},    {"pt", 25.4 / 72}, {"pc", 25.4 / 6},   {"q", 0.25},
    };
    auto found = mmPer.find(unit);
    if (found == mmPer.end()) return std::nullopt;
    return value * found->second;
}

// Returns a length in user units, of which 96 make an inch. Absolute units go through LengthMm and
// back: "12pt" is 4.233 mm, which is 16 user units. When LengthMm does not know the unit, the bare
// number is returned.
std::optional<double> UserLength(const std::string& text) {
    std::optional<double> value = Number(text);
    if (!value) return std::nullopt;
    std::string trimmed = Trim(text);
    char* end = nullptr;
    std::strtod(trimmed.c_str(), &end);
    std::string unit = Lower(Trim(end));
    if (unit.empty() || unit == "px") return value;
    if (auto mm = LengthMm(trimmed)) return *mm * 96 / 25.4;
    return value;
}

namespace {

// Splits 0xRRGGBB into its three bytes: 0xff8000 gives 255, 128, 0.
Rgb Unpacked(long packed) { return Rgb{static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                                       static_cast<int>(packed & 0xFF)}; }

// The arguments of a colour function, split at commas, spaces or a slash.
std::vector<std::string> Arguments(const std::string& inside) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : inside) {
        if (c == ',' || c == ' ' || c == '/' || c == '\t') {
            // Empty parts are dropped, so a comma followed by a space separates once and "255, 0,
            // 0" gives three parts.
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// A number, or a percentage of Full.
std::optional<double> Component(const std::string& text, double full) {
    auto number = Number(text);
    if (!number) return std::nullopt;
    // Number has succeeded, so the text is not empty and back() is valid. With full at 255, "50%"
    // gives 127.5, which Channel rounds to 128.
    return text.back() == '%' ? *number / 100 * full : *number;
}

// Clamping comes before rounding, so an out-of-range component such as 300 becomes 255 and lround
// never sees a huge value.
int Channel(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0))); }

// Reads rgb() and hsl() with an optional fourth argument as alpha; both spellings, with and
// without the final "a", take three or four arguments. The value must be trimmed, lower case and
// not empty, as ParseColour passes it, because the function name is compared exactly and back() is
// read.
std::optional<Paint> FunctionColour(const std::string& value) {
    const std::size_t open = value.find('(');
    if (open == std::string::npos || value.back() != ')') return std::nullopt;
    const std::string name = Trim(value.substr(0, open));
    // The closing bracket is the last character and open lies before it, so the length cannot go
    // below zero.
    const std::vector<std::string> parts = Arguments(value.substr(open + 1, value.size() - open - 2));
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    Paint paint;
    if (parts.size() == 4) {
        auto alpha = Component(parts[3], 1.0);
        if (!alpha) return std::nullopt;
        // A number or a percentage is accepted: in "rgb(255 0 0 / 50%)" the slash only separates,
        // and the fourth part gives 0.5.
        paint.alpha = std::clamp(*alpha, 0.0, 1.0);
    }
    if (name == "rgb" || name == "rgba") {
        int channels[3];
        for (int i = 0; i < 3; ++i) {
            auto component = Component(parts[i], 255.0);
            if (!component) return std::nullopt;
            channels[i] = Channel(*component);
        }
        paint.colour = Rgb{channels[0], channels[1], channels[2]};
        return paint;
    }
    if (name == "hsl" || name == "hsla") {
        std::string hueText = parts[0];
        if (hueText.size() > 3 && hueText.compare(hueText.size() - 3, 3, "deg") == 0) hueText.resize(hueText.size() - 3);
        auto hue = Number(hueText);
        auto saturation = Component(parts[1], 1.0), lightness = Component(parts[2], 1.0);
        if (!hue || !saturation || !lightness) return std::nullopt;
        // The hue is brought into one turn and scaled to 0 up to 1. The inner fmod keeps the sign
        // of its argument, so 360 is added before the second one: -30 becomes 330.
        const double h = std::fmod(std::fmod(*hue, 360.0) + 360.0, 360.0) / 360.0;
        const double s = std::clamp(*saturation, 0.0, 1.0), l = std::clamp(*lightness, 0.0, 1.0);
        // Here q is the highest channel value and p the lowest; the channels move between the two.
        // For "hsl(120, 100%, 50%)" q is 1 and p is 0.
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        // Each channel samples the same curve a third of a turn apart: it rises from p to q over
        // the first sixth, holds q to one half, falls back to p by two thirds and then stays
        // there. At hue 120, red sits at 2/3, green at 1/3 and blue at 0, giving 0, 255, 0.
        auto channel = [&](double t) {
            // The offsets of a third can leave the range by less than one turn, so a single wrap
            // is enough.
            t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
            const double v = t < 1.0 / 6 ? p + (q - p) * 6 * t : t < 0.5 ? q : t < 2.0 / 3 ? p + (q - p) * (2.0 / 3 - t) * 6 : p;
            return Channel(v * 255);
        };
        paint.colour = Rgb{channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3)};
        return paint;
    }
    return std::nullopt;
}

// The colour keywords of SVG and CSS, as 0xRRGGBB.
const std::map<std::string, long>& NamedColours() {
    // Built once, on the first call. Keys are lower case, so look up lower-cased names only; a new
    // entry must follow the same rule.
    static const std::map<std::string, long> named = {
        {"aliceblue", 0xf0f8ff},
        {"antiquewhite", 0xfaebd7},
        {"aqua", 0x00ffff},
        {"aquamarine", 0x7fffd4},
        {"azure", 0xf0ffff},
        {"beige", 0xf5f5dc},
        {"bisque", 0xffe4c4},
        {"black", 0x000000},
        {"blanchedalmond", 0xffebcd},
        {"blue", 0x0000ff},
        {"blueviolet", 0x8a2be2},
        {"brown", 0xa52a2a},
        {"burlywood", 0xdeb887},
        {"cadetblue", 0x5f9ea0},
        {"chartreuse", 0x7fff00},
        {"chocolate", 0xd2691e},
        {"coral", 0xff7f50},
        {"cornflowerblue", 0x6495ed},
        {"cornsilk", 0xfff8dc},
        {"crimson", 0xdc143c},
        {"cyan", 0x00ffff},
        {"darkblue", 0x00008b},
        {"darkcyan", 0x008b8b},
        {"darkgoldenrod", 0xb8860b},
        {"darkgray", 0xa9a9a9},
        {"darkgreen", 0x006400},
        {"darkgrey", 0xa9a9a9},
        {"darkkhaki", 0xbdb76b},
        {"darkmagenta", 0x8b008b},
        {"darkolivegreen", 0x556b2f},
        {"darkorange", 0xff8c00},
        {"darkorchid", 0x9932cc},
        {"darkred", 0x8b0000},
        {"darksalmon", 0xe9967a},
        {"darkseagreen", 0x8fbc8f},
        {"darkslateblue", 0x483d8b},
        {"darkslategray", 0x2f4f4f},
        {"darkslategrey", 0x2f4f4f},
        {"darkturquoise", 0x00ced1},
        {"darkviolet", 0x9400d3},
        {"deeppink", 0xff1493},
        {"deepskyblue", 0x00bfff},
        {"dimgray", 0x696969},
        {"dimgrey", 0x696969},
        {"dodgerblue", 0x1e90ff},
        {"firebrick", 0xb22222},
        {"floralwhite", 0xfffaf0},
        {"forestgreen", 0x228b22},
        {"fuchsia", 0xff00ff},
        {"gainsboro", 0xdcdcdc},
        {"ghostwhite", 0xf8f8ff},
        {"gold", 0xffd700},
        {"goldenrod", 0xdaa520},
        {"gray", 0x808080},
        {"grey", 0x808080},
        {"green", 0x008000},
        {"greenyellow", 0xadff2f},
        {"honeydew", 0xf0fff0},
        {"hotpink", 0xff69b4},
        {"indianred", 0xcd5c5c},
        {"indigo", 0x4b0082},
        {"ivory", 0xfffff0},
        {"khaki", 0xf0e68c},
        {"lavender", 0xe6e6fa},
        {"lavenderblush", 0xfff0f5},
        {"lawngreen", 0x7cfc00},
        {"lemonchiffon", 0xfffacd},
        {"lightblue", 0xadd8e6},
        {"lightcoral", 0xf08080},
        {"lightcyan", 0xe0ffff},
        {"lightgoldenrodyellow", 0xfafad2},
        {"lightgray", 0xd3d3d3},
        {"lightgreen", 0x90ee90},
        {"lightgrey", 0xd3d3d3},
        {"lightpink", 0xffb6c1},
        {"lightsalmon", 0xffa07a},
        {"lightseagreen", 0x20b2aa},
        {"lightskyblue", 0x87cefa},
        {"lightslategray", 0x778899},
        {"lightslategrey", 0x778899},
        {"lightsteelblue", 0xb0c4de},
        {"lightyellow", 0xffffe0},
        {"lime", 0x00ff00},
        {"limegreen", 0x32cd32},
        {"linen", 0xfaf0e6},
        {"magenta", 0xff00ff},
        {"maroon", 0x800000},
        {"mediumaquamarine", 0x66cdaa},
        {"mediumblue", 0x0000cd},
        {"mediumorchid", 0xba55d3},
        {"mediumpurple", 0x9370db},
        {"mediumseagreen", 0x3cb371},
        {"mediumslateblue", 0x7b68ee},
        {"mediumspringgreen", 0x00fa9a},
        {"mediumturquoise", 0x48d1cc},
        {"mediumvioletred", 0xc71585},
        {"midnightblue", 0x191970},
        {"mintcream", 0xf5fffa},
        {"mistyrose", 0xffe4e1},
        {"moccasin", 0xffe4b5},
        {"navajowhite", 0xffdead},
        {"navy", 0x000080},
        {"oldlace", 0xfdf5e6},
        {"olive", 0x808000},
        {"olivedrab", 0x6b8e23},
        {"orange", 0xffa500},
        {"orangered", 0xff4500},
        {"orchid", 0xda70d6},
        {"palegoldenrod", 0xeee8aa},
        {"palegreen", 0x98fb98},
        {"paleturquoise", 0xafeeee},
        {"palevioletred", 0xdb7093},
        {"papayawhip", 0xffefd5},
        {"peachpuff", 0xffdab9},
        {"peru", 0xcd853f},
        {"pink", 0xffc0cb},
        {"plum", 0xdda0dd},
        {"powderblue", 0xb0e0e6},
        {"purple", 0x800080},
        {"rebeccapurple", 0x663399},
        {"red", 0xff0000},
        {"rosybrown", 0xbc8f8f},
        {"royalblue", 0x4169e1},
        {"saddlebrown", 0x8b4513},
        {"salmon", 0xfa8072},
        {"sandybrown", 0xf4a460},
        {"seagreen", 0x2e8b57},
        {"seashell", 0xfff5ee},
        {"sienna", 0xa0522d},
        {"silver", 0xc0c0c0},
        {"skyblue", 0x87ceeb},
        {"slateblue", 0x6a5acd},
        {"slategray", 0x708090},
        {"slategrey", 0x708090},
        {"snow", 0xfffafa},
        {"springgreen", 0x00ff7f},
        {"steelblue", 0x4682b4},
        {"tan", 0xd2b48c},
        {"teal", 0x008080},
        {"thistle", 0xd8bfd8},
        {"tomato", 0xff6347},
        {"turquoise", 0x40e0d0},
        {"violet", 0xee82ee},
        {"wheat", 0xf5deb3},
        {"white", 0xffffff},
        {"whitesmoke", 0xf5f5f5},
        {"yellow", 0xffff00},
        {"yellowgreen", 0x9acd32}
    };
    return named;
}

}  // namespace

// Tells the forms apart by their marks: a leading "#" means hex, a bracket means a function, and
// what is left is looked up by name. Case and surrounding blanks do not matter. For "currentcolor"
// only a flag is set, because the actual colour depends on the element and is not known here.
std::optional<Paint> ParseColour(const std::string& text) {
    std::string value = Lower(Trim(text));
    if (value.empty()) return std::nullopt;
    if (value == "currentcolor") {
        Paint paint;
        paint.current = true;
        return paint;
    }
    if (value[0] == '#') {
        std::string hex = value.substr(1);
        // The digits are checked first because strtol would stop at a bad character and return the
        // part before it as a colour.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Short notation doubles each digit, so "#f80" becomes "ff8800". The list is complete
        // before hex is overwritten, so reading from hex on the right-hand side works.
        if (hex.size() == 3 || hex.size() == 4) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        else if (hex.size() == 8) hex.resize(6);
        if (hex.size() != 6) return std::nullopt;
        return Paint::Solid(Unpacked(std::strtol(hex.c_str(), nullptr, 16)));
    }
    if (value.find('(') != std::string::npos) return FunctionColour(value);
    const auto& named = NamedColours();
    auto found = named.find(value);
    if (found == named.end()) return std::nullopt;
    return Paint::Solid(Unpacked(found->second));
}

// Reads a fill or stroke value: no paint, a reference to a paint server with an optional fallback,
// or a plain colour. Blank text gives nothing, which is different from "none", where a paint is
// returned that says not to draw.
std::optional<Paint> ParsePaint(const std::string& text) {
    std::string value = Trim(text);
    if (value.empty()) return std::nullopt;
    // The lower-cased copy is for the keyword tests only. The reference is cut from value, because
    // ids are case-sensitive.
    const std::string lower = Lower(value);
    if (lower == "none" || lower == "transparent") return Paint::None();
    if (lower.rfind("url(", 0) == 0) {
        const std::size_t close = value.find(')');
        if (close == std::string::npos) return std::nullopt;
        Paint paint;
        std::string reference = Trim(value.substr(4, close - 4));
        if (reference.size() > 1 && (reference.front() == '"' || reference.front() == '\'')) reference = reference.substr(1, reference.size() - 2);
        // The server is stored without its "#", and stays unset for a reference that does not
        // begin with one.
        if (!reference.empty() && reference.front() == '#') paint.server = reference.substr(1);
        // What follows the bracket is read as a paint of its own. "url(#a) red" gives server "a"
        // with red as the fallback; after "url(#a)" alone the rest is empty, the call returns
        // nothing and hasFallback is not set.
        if (auto fallback = ParsePaint(value.substr(close + 1))) {
            paint.none = fallback->none;
            paint.colour = fallback->colour;
            paint.alpha = fallback->alpha;
            paint.hasFallback = true;
        }
        return paint;
    }
    return ParseColour(value);
}

// Reads a transform list from left to right and joins it into one matrix. Text without an opening
// bracket gives the identity. An unclosed bracket, an unknown name or a wrong number of arguments
// throws, so callers must be ready for std::invalid_argument.
Geom::Affine ParseTransform(const std::string& text) {
    Geom::Affine result = Geom::identity();
    std::size_t position = 0;
    while (true) {
        std::size_t open = text.find('(', position);
        if (open == std::string::npos) break;
        std::size_t close = text.find(')', open);
        if (close == std::string::npos) throw std::invalid_argument("unclosed transform");
        // The name is whatever stands between the previous closing bracket and this opening one.
        // Lists may be separated by commas, which is why a leading comma is removed next.
        std::string name = Lower(Trim(text.substr(position, open - position)));
        if (!name.empty() && name[0] == ',') name = Trim(name.substr(1));
        std::vector<double> values;
        std::string arguments = text.substr(open + 1, close - open - 1);
        for (char& c : arguments)
            if (c == ',') c = ' ';
        const char* cursor = arguments.c_str();
        while (true) {
            char* end = nullptr;
            double value = std::strtod(cursor, &end);
            // An unmoved end pointer means no further number can be read, and is what ends the
            // loop. The number of values found then decides whether the arguments fit the name.
            if (end == cursor) break;
            values.push_back(value);
            cursor = end;
        }
        auto count = values.size();
        Geom::Affine step = Geom::identity();
        if (name == "matrix" && count == 6) {
            step = Geom::Affine(values[0], values[1], values[2], values[3], values[4], values[5]);
        } else if (name == "translate" && (count == 1 || count == 2)) {
            // A single argument moves along x only, whereas a single argument to scale below
            // applies to both axes.
            step = Geom::Translate(values[0], count == 2 ? values[1] : 0.0);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            step = Geom::Scale(values[0], count == 2 ? values[1] : values[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            Geom::Affine turn = Geom::Rotate(values[0] * M_PI / 180.0);
            // Turning about a point moves that point to the origin, rotates, and moves it back; in
            // lib2geom the left factor applies first. With "rotate(90, 10, 0)" the point (20, 0)
            // goes to (10, 0), then (0, 10), and ends at (10, 10).
            if (count == 3)
                turn = Geom::Translate(-values[1], -values[2]) * turn * Geom::Translate(values[1], values[2]);
            step = turn;
        } else if (name == "skewx" && count == 1) {
            step = Geom::Affine(1, 0, std::tan(values[0] * M_PI / 180.0), 1, 0, 0);
        } else if (name == "skewy" && count == 1) {
            step = Geom::Affine(1, std::tan(values[0] * M_PI / 180.0), 0, 1, 0, 0);
        } else {
            throw std::invalid_argument("unreadable transform \"" + text + "\"");
        }
        // The rightmost transform applies first.
        result = step * result;
        position = close + 1;
    }
    return result;
}

// Maps a viewBox onto a viewport of the given width and height, following the preserveAspectRatio
// text in aspect. Box width and height are divisors and must not be zero. A box of 0 0 100 50 in a
// 200 by 200 viewport gets scale 2 and is centred vertically, with a y offset of 50.
Geom::Affine ViewBoxTransform(double minX, double minY, double boxWidth, double boxHeight, double width,
                              double height, const std::string& aspect) {
    double sx = width / boxWidth, sy = height / boxHeight;
    // With "none" the two scales stay different and the picture is stretched; with equal scales
    // there is no spare room to align.
    if (sx != sy && aspect.find("none") == std::string::npos) {
        const bool slice = aspect.find("slice") != std::string::npos;
        // The larger scale covers the whole viewport and lets the picture overflow; the smaller
        // one fits all of it inside.
        const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
        auto align = [&](const char* start, const char* end, double room) {
            if (aspect.find(start) != std::string::npos) return 0.0;
            if (aspect.find(end) != std::string::npos) return room;
            // Text that names neither edge, including an empty one, is centred, which is the SVG
            // default.
            return room / 2;
        };
        // The spare room is in viewport units and is divided by scale to shift the box origin,
        // which the translation below multiplies back. In the 100 by 50 example the room is 100,
        // half of it is 50, and minY goes from 0 to -25.
        minX -= align("xMin", "xMax", width - boxWidth * scale) / scale;
        minY -= align("YMin", "YMax", height - boxHeight * scale) / scale;
        sx = sy = scale;
    }
    return Geom::Affine(sx, 0, 0, sy, -minX * sx, -minY * sy);
}

// Looks up one declaration in a style attribute and returns its trimmed value with its case kept.
// Names in the style are lower-cased before comparing, so property must be given in lower case.
// Pieces without a colon are skipped.
std::optional<std::string> StyleProperty(const std::string& style, const std::string& property) {
    std::size_t position = 0;
    while (position < style.size()) {
        std::size_t end = style.find(';', position);
        std::string declaration = style.substr(position, end == std::string::npos ? std::string::npos : end - position);
        std::size_t colon = declaration.find(':');
        if (colon != std::string::npos && Lower(Trim(declaration.substr(0, colon))) == property)
            return Trim(declaration.substr(colon + 1));
        if (end == std::string::npos) break;
        position = end + 1;
    }
    return std::nullopt;
}

// The comparison is exact and expects a lower-case name, which is what Declarations hands to its
// filter.
bool ModelledProperty(const std::string& property) {
    static const char* const modelled[] = {"fill", "stroke", "stroke-width", "fill-rule", "fill-opacity",
                                           "stroke-opacity", "opacity", "stroke-dasharray", "stroke-dashoffset",
                                           "font-family", "font-size", "font-weight", "font-style", "text-anchor",
                                           "display", "visibility", "font"};
    for (const char* name : modelled)
        if (property == name) return true;
    return false;
}

// Includes "color", which ModelledProperty does not, because a fill or stroke of currentColor
// takes its value from it.
bool PaintProperty(const std::string& property) {
    static const char* const paint[] = {"fill", "stroke", "fill-opacity", "stroke-opacity", "opacity", "fill-rule", "color"};
    for (const char* name : paint)
        if (property == name) return true;
    return false;
}

// Filters a style attribute: keep is asked about each lower-cased property name, and accepted
// declarations are joined with ";" in their original order and spelling. Keeping only what is not
// modelled turns "fill:red; filter:url(#a)" into "filter:url(#a)". Pieces without a colon are
// dropped, and the result may be empty.
std::string Declarations(const std::string& style, const std::function<bool(const std::string&)>& keep) {
    std::string kept;
    std::size_t position = 0;
    while (position < style.size()) {
        std::size_t end = style.find(';', position);
        std::string declaration = Trim(style.substr(position, end == std::string::npos ? std::string::npos : end - position));
        std::size_t colon = declaration.find(':');
        if (colon != std::string::npos && keep(Lower(Trim(declaration.substr(0, colon))))) {
            if (!kept.empty()) kept += ';';
            kept += declaration;
        }
        if (end == std::string::npos) break;
        position = end + 1;
    }
    return kept;
}

std::string ToUtf8(const std::wstring& text) {
    // Plain ASCII, the usual name, character for character.
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x80) ++plain;
    // The plain run at the front is copied in one go; the loop below starts at the first character
    // that needs a closer look.
    std::string out(plain, '\0');
    for (std::size_t k = 0; k < plain; ++k) out[k] = static_cast<char>(text[k]);
    if (plain == text.size()) return out;
    for (wchar_t wide : std::wstring_view(text).substr(plain)) {
        auto c = static_cast<std::uint32_t>(wide);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;  // not allowed in XML
        // Surrogates, like values above 0x10FFFF on the next line, are not characters that UTF-8
        // may encode, so the replacement character takes their place.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte carries the length mark and the top bits, and each following byte six
            // more: U+00E9 becomes C3 A9. The longer forms below work the same way, so U+20AC
            // becomes E2 82 AC.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decodes UTF-8 without ever failing: a byte that does not start a complete sequence becomes
// U+FFFD, and decoding resumes at the very next byte, so damage in one place does not swallow the
// readable text after it.
std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow; -1 marks a byte that cannot
        // begin a character, such as a stray continuation byte.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        // The second test catches a sequence cut off by the end of the text, so the loop below
        // never reads past it.
        if (extra < 0 || i + extra >= text.size()) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        // The mask strips the length mark: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes.
        std::uint32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

// Writes "#rrggbb", which ParseColour reads back: 255, 128, 0 gives "#ff8000". Only the low eight
// bits of a channel are written, so channels must lie within 0 to 255.
std::string FormatColour(const Rgb& colour) {
    static const char hex[] = "0123456789abcdef";
    std::string text = "#";
    for (int channel : {colour.red, colour.green, colour.blue}) {
        text += hex[(channel >> 4) & 0xF];
        text += hex[channel & 0xF];
    }
    return text;
}

}  // namespace glimra::drawhost::svg
