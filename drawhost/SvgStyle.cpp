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
#include <vector>

namespace glimra::drawhost::svg {
namespace {

std::string Trim(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<double> Number(const std::string& text) {
    std::string trimmed = Trim(text);
    if (trimmed.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    if (end == trimmed.c_str() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> LengthMm(const std::string& text) {
    std::string trimmed = Trim(text);
    char* end = nullptr;
    double value = std::strtod(trimmed.c_str(), &end);
    if (trimmed.empty() || end == trimmed.c_str() || !std::isfinite(value)) return std::nullopt;
    std::string unit = Lower(Trim(end));
    static const std::map<std::string, double> mmPer = {
        {"", 25.4 / 96}, {"px", 25.4 / 96}, {"mm", 1.0},        {"cm", 10.0},
        {"in", 25.4},    {"pt", 25.4 / 72}, {"pc", 25.4 / 6},   {"q", 0.25},
    };
    auto found = mmPer.find(unit);
    if (found == mmPer.end()) return std::nullopt;
    return value * found->second;
}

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

std::optional<Paint> ParsePaint(const std::string& text) {
    std::string value = Lower(Trim(text));
    if (value.empty()) return std::nullopt;
    if (value == "none" || value == "transparent") return Paint{true, {}};
    if (value[0] == '#') {
        std::string hex = value.substr(1);
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6) return std::nullopt;
        int packed = static_cast<int>(std::strtol(hex.c_str(), nullptr, 16));
        return Paint{false, Rgb{(packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF}};
    }
    if (value.rfind("rgb(", 0) == 0 && value.back() == ')') {
        std::string inside = value.substr(4, value.size() - 5);
        int parts[3];
        std::size_t position = 0;
        for (int& part : parts) {
            std::size_t comma = inside.find(',', position);
            std::string piece = inside.substr(position, comma == std::string::npos ? std::string::npos : comma - position);
            auto number = Number(piece);
            if (!number) return std::nullopt;
            double component = piece.find('%') != std::string::npos ? *number * 2.55 : *number;
            part = static_cast<int>(std::lround(std::clamp(component, 0.0, 255.0)));
            position = comma == std::string::npos ? inside.size() : comma + 1;
        }
        return Paint{false, Rgb{parts[0], parts[1], parts[2]}};
    }
    static const std::map<std::string, Rgb> named = {
        {"black", {0, 0, 0}},       {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
        {"lime", {0, 255, 0}},      {"green", {0, 128, 0}},     {"blue", {0, 0, 255}},
        {"yellow", {255, 255, 0}},  {"cyan", {0, 255, 255}},    {"aqua", {0, 255, 255}},
        {"magenta", {255, 0, 255}}, {"fuchsia", {255, 0, 255}}, {"gray", {128, 128, 128}},
        {"grey", {128, 128, 128}},  {"silver", {192, 192, 192}}, {"maroon", {128, 0, 0}},
        {"navy", {0, 0, 128}},      {"olive", {128, 128, 0}},   {"purple", {128, 0, 128}},
        {"teal", {0, 128, 128}},    {"orange", {255, 165, 0}},
    };
    auto found = named.find(value);
    if (found == named.end()) return std::nullopt;
    return Paint{false, found->second};
}

Geom::Affine ParseTransform(const std::string& text) {
    Geom::Affine result = Geom::identity();
    std::size_t position = 0;
    while (true) {
        std::size_t open = text.find('(', position);
        if (open == std::string::npos) break;
        std::size_t close = text.find(')', open);
        if (close == std::string::npos) throw std::invalid_argument("unclosed transform");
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
            if (end == cursor) break;
            values.push_back(value);
            cursor = end;
        }
        auto count = values.size();
        Geom::Affine step = Geom::identity();
        if (name == "matrix" && count == 6) {
            step = Geom::Affine(values[0], values[1], values[2], values[3], values[4], values[5]);
        } else if (name == "translate" && (count == 1 || count == 2)) {
            step = Geom::Translate(values[0], count == 2 ? values[1] : 0.0);
        } else if (name == "scale" && (count == 1 || count == 2)) {
            step = Geom::Scale(values[0], count == 2 ? values[1] : values[0]);
        } else if (name == "rotate" && (count == 1 || count == 3)) {
            Geom::Affine turn = Geom::Rotate(values[0] * M_PI / 180.0);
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

Geom::Affine ViewBoxTransform(double minX, double minY, double boxWidth, double boxHeight, double width,
                              double height, const std::string& aspect) {
    double sx = width / boxWidth, sy = height / boxHeight;
    if (sx != sy && aspect.find("none") == std::string::npos) {
        const bool slice = aspect.find("slice") != std::string::npos;
        const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
        auto align = [&](const char* start, const char* end, double room) {
            if (aspect.find(start) != std::string::npos) return 0.0;
            if (aspect.find(end) != std::string::npos) return room;
            return room / 2;
        };
        minX -= align("xMin", "xMax", width - boxWidth * scale) / scale;
        minY -= align("YMin", "YMax", height - boxHeight * scale) / scale;
        sx = sy = scale;
    }
    return Geom::Affine(sx, 0, 0, sy, -minX * sx, -minY * sy);
}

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

bool ModelledProperty(const std::string& property) {
    static const char* const modelled[] = {"fill", "stroke", "stroke-width", "fill-rule", "fill-opacity",
                                           "stroke-opacity", "opacity", "stroke-dasharray", "stroke-dashoffset",
                                           "font-family", "font-size", "font-weight", "font-style", "text-anchor",
                                           "display", "visibility", "font"};
    for (const char* name : modelled)
        if (property == name) return true;
    return false;
}

std::string UnmodelledDeclarations(const std::string& style) {
    std::string kept;
    std::size_t position = 0;
    while (position < style.size()) {
        std::size_t end = style.find(';', position);
        std::string declaration = Trim(style.substr(position, end == std::string::npos ? std::string::npos : end - position));
        std::size_t colon = declaration.find(':');
        if (colon != std::string::npos && !ModelledProperty(Lower(Trim(declaration.substr(0, colon))))) {
            if (!kept.empty()) kept += ';';
            kept += declaration;
        }
        if (end == std::string::npos) break;
        position = end + 1;
    }
    return kept;
}

std::string FormatNumber(double value) {
    if (std::fabs(value) < 1e-12) value = 0.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    for (wchar_t wide : text) {
        auto c = static_cast<std::uint32_t>(wide);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;  // not allowed in XML
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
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

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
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

std::string FormatColour(const Rgb& colour) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour.red & 0xFF, colour.green & 0xFF, colour.blue & 0xFF);
    return buffer;
}

}  // namespace glimra::drawhost::svg
