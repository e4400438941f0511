// Generates the pictures of the sample factory catalog from its resource
// script: a JPEG swatch per colour, PNG textures, and PNG previews of the
// model drawings (circles of an SVG file).
//
//   glimra_factory_images <factory.rc> <models folder> <output folder>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/JpegImage.h"
#include "platform/PngImage.h"

namespace {

namespace fs = std::filesystem;
using glimra::platform::JpegImage;
using glimra::platform::PngImage;

// The parts of the script the pictures depend on. The string numbers tie things together: a
// picture's name is found in one range, and its position there leads to related entries in
// another.
struct Script {
    std::map<int, std::string> strings;
    std::vector<std::pair<std::string, std::string>> rawData;  // name, file
};

// Read in binary, so Windows line ends arrive as they are and Trim removes the "\r".
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Takes everything from the first quote to the last, so quotes inside the text are kept as
// written. An empty pair gives an empty text; a single quote gives nothing.
std::optional<std::string> Quoted(const std::string& s) {
    const auto open = s.find('"');
    const auto close = s.rfind('"');
    if (open == std::string::npos || close <= open) return std::nullopt;
    return s.substr(open + 1, close - open - 1);
}

// Reads the string table entries (  id, "text") and the raw-data lines
// (NAME RCDATA "file") of the script; the rest of the syntax is not needed.
Script ParseScript(const fs::path& path) {
    Script script;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line.starts_with("//")) continue;
        // A line that starts with a digit and holds a comma is a string entry: 11000, "24" stores
        // "24" under 11000. If a number appears twice, the later text wins.
        if (const auto comma = line.find(','); comma != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0]))) {
            if (auto text = Quoted(line)) script.strings[std::stoi(line.substr(0, comma))] = *text;
            continue;
        }
        std::istringstream words(line);
        std::string name, type;
        words >> name >> type;
        if (type == "RCDATA") {
            if (auto file = Quoted(line)) script.rawData.emplace_back(name, *file);
        }
    }
    return script;
}

// The text at countId says how many entries follow from firstId. With "3" at 11000 and firstId
// 12001, entries 12001 to 12003 are compared, and a match at 12003 gives 2. Gaps are skipped and
// the first match wins. A count that is not a number throws, which ends the run in main.
std::optional<int> IndexOfString(const Script& script, int firstId, int countId, const std::string& text) {
    const auto count = script.strings.find(countId);
    if (count == script.strings.end()) return std::nullopt;
    for (int i = 0; i < std::stoi(count->second); ++i) {
        const auto entry = script.strings.find(firstId + i);
        if (entry != script.strings.end() && entry->second == text) return i;
    }
    return std::nullopt;
}

// Channels run from 0 to 255 but stay fractional, so that repeated mixing does not add up rounding
// errors; ToByte rounds once at the end.
struct Rgb {
    double r, g, b;
};

std::uint8_t ToByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Moves from a to b: t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A faceted round stone on white: eight facets of alternating brightness,
// a darker rim and a highlight towards the upper left.
JpegImage MakeSwatch(Rgb colour) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgb(kSize * kSize * 3);
    const Rgb white{255, 255, 255};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measures from the centre of the pixel in units of the stone's radius, 30 pixels,
            // which leaves a margin of 2. For x = 63 this is (63.5 - 32) / 30 = 1.05, just outside
            // the stone.
            const double dx = (x + 0.5 - kSize / 2.0) / (kSize / 2.0 - 2);
            const double dy = (y + 0.5 - kSize / 2.0) / (kSize / 2.0 - 2);
            const double radius = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            // Shifts the angle from -pi..pi to 0..2 pi and cuts it into eighths. An angle of 0.1
            // gives 3.24 / 0.785 = 4.1, facet 4, which is even and therefore darkened.
            const int facet = static_cast<int>(std::floor((angle + M_PI) / (M_PI / 4)));
            Rgb c = colour;
            c = Mix(c, facet % 2 ? white : Rgb{0, 0, 0}, radius < 0.45 ? 0.05 : 0.14);
            // Darkening starts at three quarters of the radius and reaches 0.25 * 1.2 = 30 percent
            // at the edge.
            c = Mix(c, Rgb{0, 0, 0}, std::max(0.0, radius - 0.75) * 1.2);
            // The offsets put the peak at -0.35, -0.35, which is the upper left because y grows
            // downwards.
            const double glint = std::exp(-(std::pow(dx + 0.35, 2) + std::pow(dy + 0.35, 2)) * 18);
            c = Mix(c, white, glint * 0.85);
            // Soft edge over two pixels.
            const double coverage = std::clamp((1.0 - radius) * (kSize / 2.0 - 2) / 1.5 + 0.5, 0.0, 1.0);
            // Coverage is one half exactly at radius 1, so the edge pixel there is half stone,
            // half white.
            c = Mix(white, c, coverage);
            std::uint8_t* p = &rgb[(y * kSize + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    }
    return JpegImage(kSize, kSize, std::move(rgb));
}

// Seamless tiles: satin sheen, sequins, denim twill.
PngImage MakeTexture(int pattern) {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> rgb(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgb c{};
            // The texture's index selects one of three patterns, so a fourth texture repeats the
            // first.
            if (pattern % 3 == 0) {
                // One wave spans 64 pixels along x or y, so two fit the tile and opposite edges
                // meet. Squaring it below narrows the bright bands.
                const double wave = std::sin(2 * M_PI * (x + y) / kSize * 2) * 0.5 + 0.5;
                c = Mix(Rgb{150, 40, 90}, Rgb{235, 160, 200}, wave * wave);
            } else if (pattern % 3 == 1) {
                // The cell must divide the tile size for the edges to meet: 128 / 16 gives eight
                // sequins each way.
                const int cell = 16;
                const double cx = (x % cell) + 0.5 - cell / 2.0;
                const double cy = (y % cell) + 0.5 - cell / 2.0;
                const double r = std::hypot(cx, cy) / (cell / 2.0);
                c = r < 0.9 ? Mix(Rgb{250, 235, 170}, Rgb{190, 150, 40}, r) : Rgb{60, 50, 30};
            } else {
                // In a row, 6 of every 8 pixels are warp and 2 are weft. Every second row moves
                // the pattern one pixel, which makes the diagonal; it repeats after 8 columns and
                // 16 rows, and both divide 128.
                const bool warp = ((x + y / 2) / 2) % 4 < 3;
                // Depends on the position alone, so each run produces the same grain: x = 1, y = 0
                // gives 73 % 17 = 5, or 0.29.
                const double noise = ((x * 73 + y * 151) % 17) / 17.0;
                c = warp ? Mix(Rgb{40, 70, 130}, Rgb{70, 100, 160}, noise) : Mix(Rgb{190, 200, 215}, Rgb{150, 160, 180}, noise);
            }
            std::uint8_t* p = &rgb[(y * kSize + x) * 3];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
        }
    }
    return PngImage(kSize, kSize, std::move(rgb));
}

std::string Attribute(const std::string& element, const std::string& name) {
    // The leading space makes the whole name match: a search for "x" does not stop at cx. An
    // attribute that is absent gives an empty text.
    const std::string key = " " + name + "=\"";
    const auto at = element.find(key);
    if (at == std::string::npos) return {};
    const auto start = at + key.size();
    return element.substr(start, element.find('"', start) - start);
}

Rgb ParseColour(const std::string& hex) {
    // Only the form "#rrggbb" is accepted, "#ff8000" being 255, 128, 0. A colour name or the short
    // "#fff" stops the run with an error.
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("unsupported fill " + hex);
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    return {static_cast<double>((v >> 16) & 255), static_cast<double>((v >> 8) & 255), static_cast<double>(v & 255)};
}

// Draws the circles of a model drawing (fill taken from the enclosing
// group) onto a transparent square, keeping the drawing's proportions.
PngImage MakeModelPreview(const fs::path& svgPath) {
    constexpr int kSize = 128;
    const std::string svg = ReadText(svgPath);
    struct Circle {
        double x, y, r;
        Rgb colour;
    };
    std::vector<Circle> circles;
    double viewWidth = 0, viewHeight = 0;
    Rgb fill{0, 0, 0};
    // Steps from one "<" to the next and looks at the text up to ">". Closing tags begin with "</"
    // and so match none of the cases.
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const std::string element = svg.substr(at, svg.find('>', at) - at);
        if (element.starts_with("<svg")) {
            std::istringstream box(Attribute(element, "viewBox"));
            double left, top;
            box >> left >> top >> viewWidth >> viewHeight;
        } else if (element.starts_with("<g")) {
            // A group without a fill leaves the last one in force, and circles copy the fill in
            // force when they are met.
            if (auto f = Attribute(element, "fill"); !f.empty()) fill = ParseColour(f);
        } else if (element.starts_with("<circle")) {
            // A coordinate that is missing or not a number makes std::stod throw, and main reports
            // it.
            circles.push_back({std::stod(Attribute(element, "cx")), std::stod(Attribute(element, "cy")),
                               std::stod(Attribute(element, "r")), fill});
        }
    }
    // Has to come before the scale, which divides by the larger side.
    if (viewWidth <= 0 || viewHeight <= 0) throw std::runtime_error(svgPath.string() + ": no viewBox");
    // The longer side fills 124 pixels and the other is centred. A 200 x 100 drawing gets scale
    // 0.62, offsetX 2 and offsetY (128 - 62) / 2 = 33.
    const double scale = (kSize - 4) / std::max(viewWidth, viewHeight);
    const double offsetX = (kSize - viewWidth * scale) / 2;
    const double offsetY = (kSize - viewHeight * scale) / 2;

    std::vector<std::uint8_t> rgb(kSize * kSize * 3, 255);
    std::vector<std::uint8_t> alpha(kSize * kSize, 0);
    for (const Circle& circle : circles) {
        const double cx = circle.x * scale + offsetX, cy = circle.y * scale + offsetY, r = circle.r * scale;
        // Visits only the circle's surroundings with a pixel to spare for the soft edge, cut off
        // at the borders of the picture.
        for (int y = std::max(0, int(cy - r - 1)); y <= std::min(kSize - 1, int(cy + r + 1)); ++y) {
            for (int x = std::max(0, int(cx - r - 1)); x <= std::min(kSize - 1, int(cx + r + 1)); ++x) {
                // A pixel whose centre lies on the edge is half covered; half a pixel further in
                // it is full, half a pixel further out it is empty.
                const double coverage = std::clamp(r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5, 0.0, 1.0);
                // Also keeps out above zero for the division below.
                if (coverage <= 0) continue;
                const std::size_t i = static_cast<std::size_t>(y) * kSize + x;
                // Source-over onto what is already drawn.
                const double below = alpha[i] / 255.0;
                const double out = coverage + below * (1 - coverage);
                std::uint8_t* p = &rgb[i * 3];
                const double src[3] = {circle.colour.r, circle.colour.g, circle.colour.b};
                // The stored colours are not multiplied by alpha, so the weighted sum is divided
                // by the resulting alpha. Half coverage over an empty pixel gives the circle's
                // full colour at alpha 0.5, not a blend with the white underneath.
                for (int k = 0; k < 3; ++k) p[k] = ToByte((src[k] * coverage + p[k] * below * (1 - coverage)) / out);
                alpha[i] = ToByte(out * 255);
            }
        }
    }
    return PngImage(kSize, kSize, std::move(rgb), std::move(alpha));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <factory.rc> <models folder> <output folder>\n", argv[0]);
        // 2 stands for a wrong call, 1 for a failure while working.
        return 2;
    }
    try {
        const Script script = ParseScript(argv[1]);
        const fs::path models = argv[2];
        const fs::path output = argv[3];
        fs::create_directories(output);
        // The file's extension selects the kind of picture, and the resource's name is then looked
        // up in the matching string range. Entries with other extensions are passed over.
        for (const auto& [name, file] : script.rawData) {
            const fs::path target = output / file;
            if (file.ends_with(".jpg")) {
                const auto colour = IndexOfString(script, 12001, 11000, name);
                if (!colour) throw std::runtime_error(name + " is no colour's swatch");
                const std::string hex = script.strings.at(14001 + *colour);  // blue, green, red
                const long bgr = std::strtol(hex.c_str(), nullptr, 16);
                // Red is in the lowest byte: "102030" gives red 48, green 32, blue 16.
                MakeSwatch({double(bgr & 255), double((bgr >> 8) & 255), double((bgr >> 16) & 255)}).SaveToFile(target, 92);
            } else if (file.ends_with(".png")) {
                if (const auto texture = IndexOfString(script, 42001, 41000, name)) {
                    MakeTexture(*texture).SaveToFile(target);
                } else if (const auto model = IndexOfString(script, 52001, 51000, name)) {
                    // The model's index leads to the name of its drawing. A missing entry makes
                    // at() throw instead of yielding an empty name.
                    MakeModelPreview(models / (script.strings.at(54001 + *model) + ".svg")).SaveToFile(target);
                } else {
                    throw std::runtime_error(name + " is neither a texture nor a model preview");
                }
            }
        }
    } catch (const std::exception& error) {
        // The first error ends the run; pictures saved before it stay in the output folder.
        std::fprintf(stderr, "glimra_factory_images: %s\n", error.what());
        return 1;
    }
    return 0;
}
