// The window draws what changes the picture as an independent renderer does.
#include <gtest/gtest.h>

#include <QImage>

#include "RenderComparison.h"
#include "drawhost/Application.h"
#include "drawhost/SvgReader.h"
#include "drawhost/app/Canvas.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace glimra::drawhost::test {
namespace {

// A page of 100 by 100 user units, one feature at each place.
const char* const kFixture =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>"
    "<style>.warm { fill: orange } #cool, .other { fill: hsl(240, 100%, 50%) }</style>"
    "<rect width='100' height='100' fill='white'/>"
    // The same two squares, both drawn clockwise: nonzero keeps the inner one filled.
    "<path d='M5 5 H35 V35 H5 Z M15 15 H25 V25 H15 Z' fill='red'/>"
    "<path d='M55 5 H85 V35 H55 Z M65 15 H75 V25 H65 Z' fill='red' fill-rule='evenodd'/>"
    "<rect x='5' y='45' width='10' height='10' fill='black' opacity='0'/>"
    "<rect x='20' y='45' width='10' height='10' fill='black' fill-opacity='0.5'/>"
    "<rect x='35' y='45' width='10' height='10' fill='rebeccapurple'/>"
    "<rect x='50' y='45' width='10' height='10' class='warm'/>"
    "<rect id='cool' x='65' y='45' width='10' height='10'/>"
    "<line x1='5' y1='70' x2='45' y2='70' stroke='green' stroke-width='4' stroke-dasharray='10 10'/>"
    "<text x='90' y='95' font-size='12' text-anchor='end' fill='black'>WWWW</text>"
    "</svg>";

// A point to compare and the label that names it when the colours differ.
struct Probe {
    const char* what;
    double x, y;  // user units, Y down
};
// Points lie inside their feature, away from smoothed edges. The dashes on the line from x = 5 are
// 10 long, so the first covers 5 to 15 and the gap 15 to 25. At 16.5 the line must be blank:
// square caps on a stroke 4 wide would reach 17 and ink it.
const Probe kProbes[] = {
    {"nonzero inner square filled", 20, 20}, {"nonzero ring", 10, 10},     {"even-odd hole", 70, 20},
    {"even-odd ring", 60, 10},               {"opacity 0 shows nothing", 10, 50},
    {"half fill opacity", 25, 50},           {"keyword colour", 40, 50},   {"class rule", 55, 50},
    {"id rule with hsl()", 70, 50},          {"dash", 10, 70},             {"gap", 20, 70},              {"dash ends square", 16.5, 70},
};

// Whether any pixel of a box (user units, Y down) is dark.
template <typename ToPixel>
bool Inked(const QImage& image, double left, double top, double right, double bottom, ToPixel toPixel) {
    // Steps of 0.25 units are one pixel at 400 pixels for 100 units, so thin strokes are not
    // stepped over.
    for (double y = top; y <= bottom; y += 0.25)
        for (double x = left; x <= right; x += 0.25) {
            const QPoint at = toPixel(x, y);
            // Places off the image are passed over, so a box wholly outside it counts as not
            // inked.
            if (image.rect().contains(at) && qGray(image.pixel(at)) < 128) return true;
        }
    return false;
}

TEST(ScreenMatchesRenderer, ModelledFeaturesLookAsTheRendererDrawsThem) {
    if (!RsvgAvailable()) GTEST_SKIP() << "rsvg-convert is not installed";
    glimra::test::TempDir temp;
    const std::string file = (temp / "features.svg").string();
    // The unnamed stream is closed at the end of this statement, which writes the text out before
    // the renderer and OpenSvg read the file. A named stream would need closing first.
    std::ofstream(file) << kFixture;
    constexpr int size = 400;
    std::optional<QImage> reference = RenderWithRsvg(file, size, size);
    ASSERT_TRUE(reference);

    auto app = Application::Create();
    app->OpenSvg(file);
    app::Canvas canvas(app);
    canvas.resize(size, size);
    canvas.show();
    // Comes after the resize, so the zoom fits the 400 by 400 window; ToPixels is then used for
    // the same view that Render drew.
    canvas.ZoomToFit();
    const QImage screen = canvas.Render(canvas.size());
    // Side by side where a person can look at them.
    const std::filesystem::path artifacts = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "drawhost";
    std::filesystem::create_directories(artifacts);
    screen.save(QString::fromStdString((artifacts / "features-screen.png").string()));
    reference->save(QString::fromStdString((artifacts / "features-renderer.png").string()));
    for (const Probe& probe : kProbes) {
        SCOPED_TRACE(probe.what);
        // Four pixels to a unit: the probe at (16.5, 70) reads pixel (66, 280).
        const QRgb expected = reference->pixel(static_cast<int>(probe.x * size / 100), static_cast<int>(probe.y * size / 100));
        // Page Y runs up, so the probe's Y is turned over: (70, 20) becomes (70, 80). User units
        // serve as page units here because the fixture is 100 mm wide and high with a view box of
        // 100 by 100.
        const QPointF at = canvas.ToPixels().map(QPointF(probe.x, 100 - probe.y));
        const QRgb shown = screen.pixel(at.toPoint());
        // Checked channel by channel. A gap of 40 allows for differing colour rounding, yet still
        // tells half-opaque black on white, near 128, from both black and white.
        EXPECT_LE(std::abs(qRed(expected) - qRed(shown)), 40) << std::hex << expected << " " << shown;
        EXPECT_LE(std::abs(qGreen(expected) - qGreen(shown)), 40) << std::hex << expected << " " << shown;
        EXPECT_LE(std::abs(qBlue(expected) - qBlue(shown)), 40) << std::hex << expected << " " << shown;
    }
    // The text ends at its position: ink before it, none after.
    auto onReference = [&](double x, double y) { return QPoint(int(x * size / 100), int(y * size / 100)); };
    auto onScreen = [&](double x, double y) { return canvas.ToPixels().map(QPointF(x, 100 - y)).toPoint(); };
    // The text is anchored by its end at x = 90 with its baseline at y = 95. The boxes stop at 89
    // and start at 91, leaving a unit on each side for smoothing. The renderer's picture is tested
    // as well, so a wrong box shows up there too.
    EXPECT_TRUE(Inked(*reference, 60, 85, 89, 95, onReference));
    EXPECT_TRUE(Inked(screen, 60, 85, 89, 95, onScreen));
    EXPECT_FALSE(Inked(*reference, 91, 80, 99, 99, onReference));
    EXPECT_FALSE(Inked(screen, 91, 80, 99, 99, onScreen));
}

}  // namespace
}  // namespace glimra::drawhost::test
