/*
 * Checks how a shape list, a picture file and the stone catalog become the content of a preview:
 * the picture first, then one entry per shape with its curve and its stones as circles.
 */
#include <gtest/gtest.h>

#include "bitmap/BitmapFixtures.h"
#include "fills/BitmapPreviewContent.h"
#include "support/TestCatalog.h"

namespace glimra::test {
namespace {

TEST(BitmapPreviewContent, PictureUnderTheCurvesThenStonesInTheirOwnOrTheCatalogsLook) {
    const auto lib = MakeTestCatalog({{7, 2.5, 0x00FF00}});
    shapes::TGlimraShapesNew list = ListOf({Rectangle(0, 0, 30, 10), Rectangle(40, 0, 50, 5)});
    shapes::TOneShapeNew& first = list.GetShape(0);
    // The fill takes the curve's path, which gives the stones below a path 0 to be added to.
    first.SetFill(first.Curve());
    shapes::TOnePathNew& stones = first.Fill().GetPath(0);
    stones.AddStoneByParameters(-1, 1, 2, 0, 0, 0x123456, 1.2);  // a dot
    stones.AddStoneByParameters(7, 3, 4, 0, 0, -1, -1.0);        // a catalog stone
    stones.AddStoneByParameters(99, 5, 6, 0, 0, -1, -1.0);       // gone from the catalog
    const controls::TVortaPreviewShapes content = fills::BitmapPreviewContent(list, "/tmp/picture.bmp", lib.get());
    // One entry for the picture and one for each of the two rectangles.
    ASSERT_EQ(content.Count, 3);
    const controls::TVortaPreviewPath& picture = content.Shape[0].Path.at(0);
    EXPECT_EQ(picture.type_, controls::PreviewBitmap);
    EXPECT_EQ(picture.BitMapFileName, "/tmp/picture.bmp");
    // The picture spans the box around both rectangles, 0 to 50 across and 0 to 10 up.
    EXPECT_EQ(picture.BitMapBoundBox.Left, 0.0);
    EXPECT_EQ(picture.BitMapBoundBox.Top, 10.0);
    EXPECT_EQ(picture.BitMapBoundBox.Right, 50.0);
    EXPECT_EQ(picture.BitMapBoundBox.Bottom, 0.0);
    const controls::TVortaPreviewShape& shape = content.Shape[1];
    // The curve and two circles; stone 99 is left out because the catalog has no look for it.
    ASSERT_EQ(shape.PathCount, 3);
    EXPECT_EQ(shape.Path[0].type_, controls::PreviewBezierPath);
    EXPECT_EQ(shape.Path[0].SegmentsCount, 4);
    EXPECT_EQ(shape.Path[0].Color, 0);
    EXPECT_EQ(shape.Path[1].Color, 0x123456);
    EXPECT_EQ(shape.Path[1].CircleD, 1.2);
    EXPECT_EQ(shape.Path[2].Color, 0x00FF00);
    EXPECT_EQ(shape.Path[2].CircleD, 2.5);
    EXPECT_EQ(shape.Path[2].CircleX, 3.0);
    // The second rectangle has no stones, so its curve stands alone.
    EXPECT_EQ(content.Shape[2].PathCount, 1);
}

}  // namespace
}  // namespace glimra::test
