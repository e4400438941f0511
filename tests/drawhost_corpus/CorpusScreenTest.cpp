// The window shows each real drawing about as the renderer draws it.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RenderComparison.h"
#include "drawhost/Application.h"
#include "drawhost/app/Canvas.h"
#include "support/TempDir.h"

namespace glimra::drawhost::test {
namespace {

// Compared in blocks of four pixels, so that smoothing and font details
// count little; gradients are drawn flat, so shaded drawings may differ more.
TEST(CorpusScreen, EveryDrawingLooksAsTheRendererDrawsIt) {
    if (!RsvgAvailable()) GTEST_SKIP() << "rsvg-convert is not installed";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(glimra::test::TestDataDir() / "drawhost" / "corpus"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes the drawings run, and fail, in the same
    // order each time.
    std::sort(files.begin(), files.end());
    const std::filesystem::path artifacts = std::filesystem::path(GLIMRA_ARTIFACT_DIR) / "drawhost";
    std::filesystem::create_directories(artifacts);
    for (const auto& file : files) {
        auto app = Application::Create();
        auto document = app->OpenSvg(file.string());
        const int size = 256;
        const double w = document->PageWidth(), h = document->PageHeight();
        // The longer side gets 256 pixels and the other keeps the page's proportion: a page of 200
        // by 100 gives 256 by 128. The floor of 1 keeps a very thin page from rounding down to an
        // empty picture.
        const int pw = w >= h ? size : std::max(1, int(size * w / h)), ph = w >= h ? std::max(1, int(size * h / w)) : size;
        std::optional<QImage> reference = RenderWithRsvg(file.string(), pw, ph);
        ASSERT_TRUE(reference);
        app::Canvas canvas(app);
        canvas.resize(600, 600);
        canvas.show();
        canvas.ZoomToFit();
        const QImage screen = canvas.Render(canvas.size());
        QImage mapped(pw, ph, QImage::Format_RGB32);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                // Samples at pixel centres, hence the halves. Page Y runs up while image rows run
                // down, so with h = 100 and ph = 256 row 0 maps to about 99.8, close to the top.
                const QPointF at = canvas.ToPixels().map(QPointF((x + 0.5) * w / pw, h - (y + 0.5) * h / ph));
                // A point that falls off the window counts as white, the background the renderer
                // is told to use.
                mapped.setPixel(x, y, screen.rect().contains(at.toPoint()) ? screen.pixel(at.toPoint()) : qRgb(255, 255, 255));
            }
        const PictureDifference d = Compare(Coarse(*reference, 4), Coarse(mapped, 4));
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool shaded = text.find("Gradient") != std::string::npos;
        // Whole-number limit: 256 by 128 pixels make 64 by 32 = 2048 blocks, of which 122 may
        // differ, or 409 when the file's text mentions a gradient.
        EXPECT_LE(d.differing, d.total * (shaded ? 20 : 6) / 100)
            << file.filename() << ": " << d.differing << " of " << d.total << " blocks differ";
        // EXPECT does not end the test, so both pictures are kept for a drawing that fails too.
        mapped.save(QString::fromStdString((artifacts / (file.stem().string() + "-screen.png")).string()));
        reference->save(QString::fromStdString((artifacts / (file.stem().string() + "-renderer.png")).string()));
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
