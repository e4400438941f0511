// Writes the seed corpus of every fuzz target: small valid files made by the
// project's own writers, one folder per target under the folder given.
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/PeImageBuilder.h"
#include "catalog/CatalogFileFormat.h"
#include "drawhost/geometry/Raster.h"
#include "platform/JpegImage.h"
#include "platform/PngImage.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path root;

// Replaces a seed of the same name, so a rerun leaves no tail of a longer earlier file. Binary
// mode keeps line ends and zero bytes as given.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Seed(const std::string& target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

// A repeatable pattern: the values run 3, 32, 61 and wrap at 256, so index 9 gives 264, stored as
// 8. The factor is odd, so 256 bytes pass before a value repeats.
std::vector<std::uint8_t> Pixels(int width, int height, int channels) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * channels);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 29 + 3);
    return bytes;
}

void Pictures() {
    using namespace glimra::platform;
    Seed("jpeg", "colour-16x12", JpegImage(16, 12, Pixels(16, 12, 3)).SaveToMemory(90));
    // 243 is 9 x 9 pixels of 3 bytes. Nine is one more than JPEG's 8-pixel block, so both
    // directions end in a partly filled block.
    Seed("jpeg", "flat-9x9", JpegImage(9, 9, std::vector<std::uint8_t>(243, 120)).SaveToMemory(40));
    Seed("png", "rgb-5x4", PngImage(5, 4, Pixels(5, 4, 3)).SaveToMemory());
    Seed("png", "rgba-3x3", PngImage(3, 3, Pixels(3, 3, 3), Pixels(3, 3, 1)).SaveToMemory());

    // Five 24-bit pixels take 15 bytes and a BMP row is padded to 16, so this seed holds row
    // padding.
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    // WriteBmp24 takes a path, so the picture passes through a file directly under root, a folder
    // the Seed calls above have already created.
    const fs::path bmp = root / "bmp-scratch.bmp";
    if (glimra::drawhost::geometry::WriteBmp24(image, bmp.string())) {
        // Closed at the end of this block, before the removal: some systems refuse to delete an
        // open file.
        std::ifstream in(bmp, std::ios::binary);
        Seed("bmp", "rgb-5x3", Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    fs::remove(bmp);
}

void CatalogFiles() {
    using namespace glimra::catalog;
    const TOneSeries series[] = {{1, "Crystal", 0}, {2, "Hotfix", 1}};
    Seed("catalog", "series", WriteSeriesFile(2, 2, series));
    const TOneSize sizes[] = {{1, 1, "SS6", 2.0}, {2, 1, "SS10", 2.8}};
    Seed("catalog", "sizes", WriteSizesFile(2, sizes));
    const TOneColor colors[] = {{1, 1, "Jet", 0x101010, "jet.jpg", true}};
    Seed("catalog", "colors", WriteColorsFile(1, colors));
    TOneStone a, b;
    a = {1, true, false, "", 1, 1, 1, "first", 0.125, 0};
    b = {2, false, false, "", 1, 1, 2, "", 12.5, 0};
    const TOneStone stones[] = {a, b};
    Bytes stonesFile = WriteStonesFile(stones);
    Seed("catalog", "stones", stonesFile);
    stonesFile[0] = 1;  // the older layout, prices in hundredths
    Seed("catalog", "stones-version-1", stonesFile);
}

void ResourceLibraries() {
    using glimra::test::BuildPeImage;
    using glimra::test::StringBlock;
    for (bool is64Bit : {false, true}) {
        // String block 1 covers identifiers 0 to 15, so "Stones" is string 1 and "12" is string 2.
        // The raw data entries are found one by name and one by number.
        const auto image = BuildPeImage(
            is64Bit, {{glimra::platform::ResourceTypeString, std::uint16_t{1}, StringBlock({u"", u"Stones", u"12"})},
                      {glimra::platform::ResourceTypeRcData, std::u16string(u"STONES"), {1, 2, 3, 4}},
                      {glimra::platform::ResourceTypeRcData, std::uint16_t{101}, {9, 8, 7}}});
        Seed("resource_library", is64Bit ? "pe32plus" : "pe32", image.bytes);
    }
}

void Texts() {
    using namespace std::string_literals;
    // fuzz_ini splits at the zero byte: what precedes it is the file, the rest the value to write.
    // That value holds a line break and [Window], which must not become a section.
    Seed("ini", "settings",
         "; comment\r\n[Line]\r\nACF_dx=2.5\r\nQuoted=\"  a  \"\r\n\r\n[Window]\r\nFormScaleFactor=150\r\n\0x\r\n[Window]"s);
    Seed("ini", "plain", "[Settings]\nValue=$FF\nOther = 0x10\n"s);
    Seed("stone_name", "upper", "QX-001203"s);
    Seed("stone_name", "lower", "QX-ffff01"s);
    // An octal escape takes at most three digits, so \0000 is a zero byte and then the digit 0.
    // The result is QX-001F03 with a zero after each character, the low byte first as
    // fuzz_stone_name joins them.
    Seed("stone_name", "wide", "Q\0X\0-\0000\0000\0001\0F\0000\0003\0"s);
    // The first byte sets the options in fuzz_number_text: 0x01 picks the comma, 0x0e a point and
    // 7 decimals. It stands in its own literal because a hex escape would swallow the digits that
    // follow.
    Seed("number_text", "decimal-point", "\x00" "12.5"s);
    Seed("number_text", "decimal-comma", "\x01" " -3,25E+2"s);
    Seed("number_text", "hexadecimal", "\x06" "$FFFFFFFF"s);
    Seed("number_text", "integer", "\x0e" "2147483647"s);
}

void Drawings() {
    // The tag stays open: each drawing adds its own size attributes and closes it.
    const std::string head = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )svg";
    Seed("svg", "shapes", head + R"svg(width="100mm" height="80mm" viewBox="0 0 100 80">
<rect x="5" y="5" width="20" height="10" fill="#ff0000"/>
<circle cx="50" cy="40" r="8" stroke="blue" fill="none"/>
<ellipse cx="70" cy="20" rx="6" ry="3"/>
<line x1="0" y1="0" x2="30" y2="30" stroke="black"/>
<polygon points="10,60 20,70 5,75"/>
</svg>)svg");
    Seed("svg", "paths", head + R"svg(width="50mm" height="50mm">
<g transform="translate(5,5) rotate(15)"><path d="M0 0 C10 0 10 10 20 10 S30 20 40 0 Q45 5 48 0 L48 20 H0 Z m5 5 l5 0 0 5 z"/></g>
<path d="M10 40 A5 5 0 1 0 20 40"/>
</svg>)svg");
    // The scale also applies to the second clone's offset, so x 30 lands at 60. The inner svg maps
    // 10 units to 20, so its rectangle fills it.
    Seed("svg", "clones", head + R"svg(width="60mm" height="30mm">
<defs><g id="pair"><rect width="4" height="4"/><rect x="6" width="4" height="4"/></g></defs>
<use xlink:href="#pair" x="10" y="10"/><use href="#pair" x="30" y="10" transform="scale(2)"/>
<svg x="40" y="0" width="20" height="20" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>
<text x="2" y="28" font-size="5">Hi<tspan x="2" dy="6">there</tspan></text>
</svg>)svg");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    Pictures();
    CatalogFiles();
    ResourceLibraries();
    Texts();
    Drawings();
    return 0;
}
