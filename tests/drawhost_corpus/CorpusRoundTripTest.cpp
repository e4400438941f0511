// Real drawings from elsewhere come back from saving looking as they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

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

// The file's own text, for comparing: parsed as the host parses it (its
// entities put in place), printed without spacing changes.
std::string Printed(const pugi::xml_document& xml) {
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

TEST(SvgCorpus, StonesAddedToADrawingLeaveEverythingElseAsItWas) {
    glimra::test::TempDir temp;
    for (const auto& file : Corpus()) {
        SCOPED_TRACE(file.filename().string());
        auto app = Application::Create();
        auto document = app->OpenSvg(file.string());
        const std::string before = WriteSvgText(*document);
        const double x = document->PageWidth() / 2, y = document->PageHeight() / 2;
        for (int i = 0; i < 3; ++i) {
            IVGShapePtr stone = document->Layers().back()->NewCircleShape(x + i, y, 0.4, 0, 0, 360, 0);
            stone->LabelSet(L"QX-00A103");
        }
        const std::string saved = (temp / file.filename().string()).string();
        WriteSvgFile(*document, saved);

        auto reopened = app->OpenSvg(saved);
        IVGShapeRangePtr stones = reopened->SearchShapesGet()->SearchAll(L"QX-00A103", 0, -1, L"");
        ASSERT_EQ(stones->CountGet(), 3);
        EXPECT_NEAR(stones->ItemAt(1)->BoundsLeftGet(), x - 0.4, 1e-6);
        EXPECT_NEAR(stones->ItemAt(1)->BoundsBottomGet(), y - 0.4, 1e-6);

        // Without the stones the file is the one saved before they came.
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(saved.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_doctype |
                                                     pugi::parse_pi | pugi::parse_declaration | pugi::parse_ws_pcdata));
        for (pugi::xml_node stone;
             (stone = xml.find_node([](pugi::xml_node n) { return std::string(n.attribute("inkscape:label").value()) == "QX-00A103"; }));)
            stone.parent().remove_child(stone);
        pugi::xml_document original;
        original.load_string(before.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_doctype |
                                                 pugi::parse_pi | pugi::parse_declaration | pugi::parse_ws_pcdata);
        EXPECT_EQ(Printed(xml), Printed(original));
    }
}

// Every shape moved away and back, one deleted and its deletion undone:
// each changed shape is written from the model in its element's place, and
// the drawing still looks as it came in.
TEST(SvgCorpus, ShapesMovedAndBackAndADeletionUndoneLookAsTheyCameIn) {
    if (!RsvgAvailable()) GTEST_SKIP() << "rsvg-convert is not installed";
    glimra::test::TempDir temp;
    for (const auto& file : Corpus()) {
        SCOPED_TRACE(file.filename().string());
        auto app = Application::Create();
        auto document = app->OpenSvg(file.string());
        for (const auto& layer : document->Layers())
            for (const ShapePtr& shape : ShapeList(layer->Shapes())) {
                shape->MoveBy(7, -3);
                shape->MoveBy(-7, 3);
            }
        const ShapeList all = document->AllShapes();
        if (!all.empty()) {
            document->UndoGroupOpen(L"Delete");
            all.back()->Erase();
            document->UndoGroupClose();
            document->StepsBack(1);
        }
        const std::string saved = (temp / file.filename().string()).string();
        WriteSvgFile(*document, saved);
        ExpectSamePicture(file.string(), saved);
        EXPECT_NO_THROW(app->OpenSvg(saved));
    }
}

}  // namespace
}  // namespace glimra::drawhost::test
