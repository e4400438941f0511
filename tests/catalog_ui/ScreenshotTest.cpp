#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "EditorFixture.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::test {
namespace {

// The editor as a person sees it: the user series chosen with its sizes,
// colours and stones, one stone with its picture.
TEST_F(EditorTest, Screenshot) {
    Select(ui().FSeries, {1});
    Select(ui().FSizes, {0, 1});
    Select(ui().FColors, {0, 1});
    ui().SStoneAdd->click();
    Select(ui().FColors, {0});
    Select(ui().FStones, {0});
    QApplication::processEvents();
    EXPECT_FALSE(ui().Image2->pixmap().isNull());

    const QImage shot = editor->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const std::filesystem::path folder = std::filesystem::path(GLIMRA_ARTIFACT_DIR);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / "catalog-editor.png").string()), "PNG"));
}

}  // namespace
}  // namespace glimra::test
