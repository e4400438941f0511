// Real drawings from elsewhere come back from saving looking as they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RenderComparison.h"
#include "drawhost/Application.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostApi.h"
#include "support/TempDir.h"

namespace glimra::drawhost::test {
namespace {

using namespace hostapi;

std::vector<std::filesystem::path> Corpus() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(glimra::test::TestDataDir() / "drawhost" / "corpus"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

constexpr int kPictureSize = 256;

// Renders both files at one size and checks the limits: few pixels of the
// picture, and few of the drawing's own, may differ.
void ExpectSamePicture(const std::string& original, const std::string& saved) {
    std::optional<QImage> before = RenderWithRsvg(original, kPictureSize, kPictureSize);
    ASSERT_TRUE(before) << "the renderer cannot draw " << original;
    std::optional<QImage> after = RenderWithRsvg(saved, kPictureSize, kPictureSize);
    ASSERT_TRUE(after) << "the renderer cannot draw the saved copy of " << original;
    const PictureDifference difference = Compare(*before, *after);
    EXPECT_LE(difference.differing, difference.total * 5 / 1000) << difference.differing << " of " << difference.total;
    EXPECT_LE(difference.differing, std::max(1L, difference.drawn * 2 / 100))
        << difference.differing << " of the drawing's " << difference.drawn;
}

TEST(SvgCorpus, EveryDrawingComesBackFromSavingAsItLooked) {
    if (!RsvgAvailable()) GTEST_SKIP() << "rsvg-convert is not installed";
    const auto files = Corpus();
    ASSERT_GE(files.size(), 20u);
    glimra::test::TempDir temp;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto app = Application::Create();
        std::shared_ptr<Document> document;
        ASSERT_NO_THROW(document = app->OpenSvg(file.string()));
        const std::string saved = (temp / file.filename().string()).string();
        WriteSvgFile(*document, saved);
        ExpectSamePicture(file.string(), saved);
        // What the host wrote it reads again.
        EXPECT_NO_THROW(app->OpenSvg(saved));
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
