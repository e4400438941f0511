// Saving writes the very bytes it wrote before: drawings from elsewhere as
// kept and as written afresh, rows of stones, and numbers at the edges of
// their text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench/drawhost_undo/StoneWriter.h"
#include "drawhost/Application.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"
#include "support/TempDir.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

// The 64-bit FNV-1a hash: each byte is mixed in before the multiplication, which wraps modulo 2^64
// as unsigned arithmetic does. Reading the text as unsigned char matters, since a signed byte of
// 0x80 or more would be widened with its sign and change the hash on some platforms.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// One saved drawing, with the name its row in kExpected must carry.
struct SavedText {
    std::string name;
    std::string text;
};

// Rounding edges, ties, the ends of the fixed notation, the snap to zero,
// and a spread of magnitudes from a fixed sequence.
std::vector<double> EdgeNumbers() {
    // The order counts as much as the values, because SavedTexts uses neighbours in pairs as
    // coordinates. These 36 and the 3000 below make 3036, an even number, so none is left without
    // a partner.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-13,
                                  -9.99999999999e-13,
                                  1e-12,
                                  -1e-12,
                                  1.0000000000001e-12,
                                  0.0001,
                                  0.000099999999999995,
                                  -0.00012345678901234,
                                  1e-5,
                                  1.5,
                                  2.675,
                                  0.1 + 0.2,
                                  1.0 / 3.0,
                                  -2.0 / 3.0,
                                  1234567890.125,
                                  1234567890.375,
                                  -1234567890.125,
                                  123456789012.0,
                                  999999999999.4,
                                  999999999999.5,
                                  -999999999999.6,
                                  1e12,
                                  1e15,
                                  -1e300,
                                  4503599627370497.0,
                                  12345.678901234567,
                                  99999999999.95,
                                  999999.9999995,
                                  0.5,
                                  9.5,
                                  0.00095,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon()};
    // The seed must stay fixed, as the hash of the edge numbers depends on it, and must not be
    // zero: shifts and exclusive-ors of zero give zero for ever.
    std::uint64_t state = 88172645463325252ull;
    // A xorshift generator written out here, so the sequence is the same with each standard
    // library.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Each round draws three times in a fixed order: mantissa, exponent, sign. Another draw, or a
    // change of order, would alter the numbers that follow and so the expected hash.
    for (int i = 0; i < 3000; ++i) {
        // The top 53 bits fill a double's precision exactly, giving a value from 0 up to but not
        // including 1 without rounding.
        const double mantissa = static_cast<double>(next() >> 11) * 0x1p-53;
        // From -20 to 19.
        const int exponent = static_cast<int>(next() % 40) - 20;
        // The product is taken first and the division then cuts towards zero, so the power of two
        // runs from -30 (-20 * 3 / 2) to 28 (19 * 3 / 2 = 57 / 2).
        double value = std::ldexp(mantissa, exponent * 3 / 2) * ((next() & 1) ? -1 : 1);
        // Short decimals too, as typed.
        if (i % 3 == 0) value = std::round(value * 1000) / 1000;
        values.push_back(value);
    }
    return values;
}

// Builds the texts in exactly the order of kExpected: two for each file, then the stones, then the
// edge numbers. The test pairs them by position, so a text added here needs its row at the same
// place there.
std::vector<SavedText> SavedTexts() {
    std::vector<SavedText> saved;
    std::vector<std::filesystem::path> files = {glimra::test::TestDataDir() / "drawhost" / "drawn-elsewhere.svg"};
    for (const auto& entry : std::filesystem::directory_iterator(glimra::test::TestDataDir() / "drawhost" / "corpus"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Sorting starts at the second entry, so drawn-elsewhere.svg stays in front whatever the
    // corpus files are called. The rest need sorting because directory order differs between file
    // systems.
    std::sort(files.begin() + 1, files.end());
    for (const auto& file : files) {
        auto app = Application::Create();
        auto document = app->OpenSvg(file.string());
        // This text must be taken before the source is dropped below, since both come from the
        // same document.
        saved.push_back({file.filename().string() + " as kept", WriteSvgText(*document)});
        // Without its source the document is written from its model alone. The two texts can
        // differ widely: adwaita-preferences-desktop-appearance-symbolic.svg takes 45032 bytes as
        // kept and 4403 afresh.
        document->SetSource(nullptr);
        saved.push_back({file.filename().string() + " afresh", WriteSvgText(*document)});
    }

    auto app = Application::Create();
    auto stones = app->NewDocument();
    IVGColorPtr colour = app->NewRGBColour(200, 30, 60);
    // Twenty rows of twenty, 2.5 apart. The added i * 0.001 gives each stone in a column its own
    // x: stone 1 lies at -2.499 and stone 21 at -2.479, so the numbers written are not all round
    // ones.
    for (int i = 0; i < 400; ++i) bench::WriteStone(app, stones, colour, -5 + (i % 20) * 2.5 + i * 0.001, 10 + (i / 20) * 2.5);
    saved.push_back({"rows of stones", WriteSvgText(*stones)});

    auto numbers = app->NewDocument();
    const std::vector<double> values = EdgeNumbers();
    // Takes the values two by two; the test on i + 1 keeps the second index inside the vector if
    // the count should become odd.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        IVGCurvePtr curve = app->NewCurveObject(numbers);
        IVGSubPathPtr path = curve->NewSubPathAt(values[i], values[i + 1]);
        // The line runs from (a, b) to (b, a), so each value is written both as an x and as a y.
        path->LineTo(values[i + 1], values[i], 0);
        numbers->CurrentLayerGet()->NewCurveShape(curve);
    }
    saved.push_back({"edge numbers", WriteSvgText(*numbers)});
    return saved;
}

// The length is kept beside the hash because it tells more when a test fails: it shows whether the
// text grew or shrank, which a hash cannot.
struct Expected {
    const char* name;
    std::size_t bytes;
    std::uint64_t hash;
};

// Rows stand in the order SavedTexts produces: 25 files with two rows each, then two drawings
// built in code, 52 in all. A new corpus file needs two rows at its sorted place, or the rows
// after it are compared with the wrong texts.
const Expected kExpected[] = {
    {"drawn-elsewhere.svg as kept", 1867, 0xc0e2b685d00a7d10ull},
    {"drawn-elsewhere.svg afresh", 2231, 0xe0adf9a8e8d28b25ull},
    {"adwaita-battery-caution-charging-symbolic.svg as kept", 1379, 0xaf588a9b9608086dull},
    {"adwaita-battery-caution-charging-symbolic.svg afresh", 2754, 0x9f33c274561bc390ull},
    {"adwaita-gnome-power-manager-symbolic.svg as kept", 719, 0x9507df0d8e008cb4ull},
    {"adwaita-gnome-power-manager-symbolic.svg afresh", 1917, 0x9d395d3cff25712full},
    {"adwaita-help-contents-symbolic.svg as kept", 2870, 0x1dca2552ebc0c1e4ull},
    {"adwaita-help-contents-symbolic.svg afresh", 4921, 0x550f61b8112e7b6dull},
    {"adwaita-preferences-color-symbolic.svg as kept", 1905, 0xc00e167478c663d6ull},
    {"adwaita-preferences-color-symbolic.svg afresh", 3439, 0x89cb66112d9f9a59ull},
    {"adwaita-preferences-desktop-appearance-symbolic.svg as kept", 45032, 0xf9554f4f838848bcull},
    {"adwaita-preferences-desktop-appearance-symbolic.svg afresh", 4403, 0x720ef0871f688d08ull},
    {"adwaita-preferences-system-parental-controls-symbolic.svg as kept", 9879, 0x3c72f1bb55f8fc55ull},
    {"adwaita-preferences-system-parental-controls-symbolic.svg afresh", 4956, 0x54294c09041a693bull},
    {"adwaita-web-browser-symbolic.svg as kept", 2744, 0xec297bcdd62c9dd4ull},
    {"adwaita-web-browser-symbolic.svg afresh", 7596, 0x68fed76c0edc3841ull},
    {"matplotlib-hand.svg as kept", 4325, 0x88cbe9f054b0fbfbull},
    {"matplotlib-hand.svg afresh", 1935, 0x0b909aebd7e55277ull},
    {"matplotlib-home.svg as kept", 1985, 0x50725025f7c1fa49ull},
    {"matplotlib-home.svg afresh", 2410, 0x1c428d6b165360e2ull},
    {"matplotlib-matplotlib.svg as kept", 62181, 0xcbaccd308a1b8547ull},
    {"matplotlib-matplotlib.svg afresh", 69885, 0x44480349c1d5a54eull},
    {"matplotlib-qt4_editor_options.svg as kept", 1338, 0x6755a20f2eb43311ull},
    {"matplotlib-qt4_editor_options.svg afresh", 1599, 0xb63fc7ede8a2fa3full},
    {"matplotlib-subplots.svg as kept", 2224, 0xf098fc1ea5a22103ull},
    {"matplotlib-subplots.svg afresh", 2770, 0x4aff160df4cb8ba8ull},
    {"matplotlib-zoom_to_rect.svg as kept", 1573, 0xf512929b691907aeull},
    {"matplotlib-zoom_to_rect.svg afresh", 1809, 0x3678cac4bd2486b9ull},
    {"nodejs-js-flavor-esm.svg as kept", 1730, 0xea2a314ebb8ae399ull},
    {"nodejs-js-flavor-esm.svg afresh", 9627, 0xb0ef75caab5e2448ull},
    {"sugar-network-wireless-060.svg as kept", 1425, 0x0caf07d896dd2e04ull},
    {"sugar-network-wireless-060.svg afresh", 1722, 0x54bf6a14e0a7d863ull},
    {"sugar-view-created.svg as kept", 1388, 0xeb1bcb0ee939fe2aull},
    {"sugar-view-created.svg afresh", 1035, 0x7b366748eaf12bdeull},
    {"tango-internet-news-reader.svg as kept", 16077, 0x2ee3555d571c881full},
    {"tango-internet-news-reader.svg afresh", 7234, 0xa2b61649e3a9ce06ull},
    {"tango-media-sdmmc.svg as kept", 24851, 0xa9ff6cfdf2116077ull},
    {"tango-media-sdmmc.svg afresh", 13968, 0x9072b0de14681794ull},
    {"tango-user-home.svg as kept", 23503, 0x5ad21e36f674d596ull},
    {"tango-user-home.svg afresh", 8553, 0x48c3bcd466cd0e9eull},
    {"wacom-bamboo-4fg-s-t.svg as kept", 1972, 0x50c7b69e1cd37c15ull},
    {"wacom-bamboo-4fg-s-t.svg afresh", 6923, 0x2ad74d1d4c6321acull},
    {"wacom-cintiq-24hd.svg as kept", 7520, 0x42deffeea43d6ba6ull},
    {"wacom-cintiq-24hd.svg afresh", 29058, 0xb98e68ead97f8871ull},
    {"wacom-dth-2452.svg as kept", 2350, 0x32683377635c763dull},
    {"wacom-dth-2452.svg afresh", 6510, 0x0aa478f9a697874cull},
    {"wacom-ek-remote.svg as kept", 10822, 0x354f0ad18f003976ull},
    {"wacom-ek-remote.svg afresh", 25008, 0xf69fb52ce0a1ae00ull},
    {"wacom-mobilestudio-pro-16.svg as kept", 5184, 0xcc542b95eb6375f4ull},
    {"wacom-mobilestudio-pro-16.svg afresh", 18568, 0x143ddbc7335ba247ull},
    {"rows of stones", 108890, 0x6c6c38154a8639beull},
    {"edge numbers", 179694, 0xec508f85daedf363ull},
};

// Compares name, length and hash row by row. The names come first so that a shifted order shows
// itself as such and is not taken for changed output.
TEST(SvgSavedBytes, SavingWritesTheSameBytesAsBefore) {
    const std::vector<SavedText> saved = SavedTexts();
    std::string table;
    for (const SavedText& s : saved) {
        char line[200];
        // Each line has the form of a row in kExpected, so the printed table can replace it. The
        // hash is padded to 16 digits to match, as in 0x0b909aebd7e55277. A name too long for the
        // buffer would be cut, not written past its end.
        std::snprintf(line, sizeof line, "    {\"%s\", %zu, 0x%016" PRIx64 "ull},\n", s.name.c_str(), s.text.size(),
                      Fnv1a(s.text));
        table += line;
    }
    // Must stop the test here: the loop below indexes kExpected by the position in saved and would
    // run past its end if there were more texts than rows.
    ASSERT_EQ(saved.size(), std::size(kExpected)) << table;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].name, kExpected[i].name);
        EXPECT_EQ(saved[i].text.size(), kExpected[i].bytes) << saved[i].name;
        EXPECT_EQ(Fnv1a(saved[i].text), kExpected[i].hash) << saved[i].name;
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
