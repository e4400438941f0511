#include <gtest/gtest.h>

#include <cstring>

#include "EditorFixture.h"
#include "drawhost/ModelGeometry.h"
#include "shapes_model/StandInHost.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::test {
namespace {

const std::string PearlShape = "C:\\Vorta\\Glimra3\\shape\\Pearl.shp";
const std::string TypeMessage = "Set series type to USER SHAPE first.";
const std::string NoShapeMessage =
    "To set object as shape for series you have to create it and select. Shape must have only one path and must be "
    "converted to curves (create outlines). ";

// Any one to three bytes left over at the end are dropped by the integer division. The copy avoids
// reading integers through a byte pointer.
std::vector<std::int32_t> Int32s(const Bytes& bytes) {
    std::vector<std::int32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

class SeriesShape : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Select(ui().FSeries, {1});
        ui().ESeriesType->setCurrentIndex(catalog::SeriesUserShape);
    }
    // Clears old messages first, so that OnlyMessage reports this click alone. The overwrite test
    // queues an answer beforehand and clicks the button directly instead.
    void Click() {
        host.messages.Clear();
        ui().ESetSeriesShape->click();
    }
    // Joins all texts, so an unexpected second message makes the comparison fail and shows up in
    // its output. No message gives an empty string.
    std::string OnlyMessage() const {
        std::string all;
        for (const platform::MessageRequest& request : host.messages.Shown()) all += (all.empty() ? "" : " | ") + request.text;
        return all;
    }

    // Its message service is the one in force.
    StandInHost host;
};

TEST_F(SeriesShape, SelectedRectangleIsStoredNormalised) {
    // Set before the click so that the check below can tell whether the document's unit survives
    // it.
    host.doc->MeasureUnitSet(hostapi::UnitInch);
    // A 20 by 10 rectangle centred on (100, 50). Stored, its centre moves to the origin and its
    // width becomes 10000, so x runs from -5000 to 5000 and y, in proportion, from -2500 to 2500.
    host.Select({host.Curve(drawhost::RectangleOutline(90, 45, 110, 55))});
    Click();
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_EQ(hostapi::UnitInch, host.doc->Unit());
    // Four Bezier segments take one start point plus three points each: 1 + 4 * 3 = 13.
    EXPECT_EQ(13, catalog::SeriesShapeNodeCount);

    const std::vector<std::int32_t> values = Int32s(ReadBytes(PearlShape));
    // Two leading integers, the second being the point count, then an x and a y for each point: 28
    // values.
    ASSERT_EQ(2u + 2 * 13, values.size());
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(13, values[1]);
    // Start nodes at the corners, the control points on the edges (the lines
    // became Bezier segments).
    std::set<std::pair<int, int>> corners;
    for (std::size_t point = 0; point < 13; ++point) {
        const int x = values[2 + 2 * point], y = values[3 + 2 * point];
        EXPECT_TRUE(std::abs(x) == 5000 || std::abs(y) == 2500) << point;
        EXPECT_LE(std::abs(x), 5000);
        EXPECT_LE(std::abs(y), 2500);
        // Points 0, 3, 6, 9 and 12 are nodes, the rest control points. Point 12 repeats point 0,
        // so the set ends up with four corners.
        if (point % 3 == 0) corners.insert({x, y});
    }
    EXPECT_EQ((std::set<std::pair<int, int>>{{-5000, -2500}, {-5000, 2500}, {5000, -2500}, {5000, 2500}}), corners);
    EXPECT_EQ(values[2], values[26]);  // the first point again
    EXPECT_EQ(values[3], values[27]);
}

TEST_F(SeriesShape, OnlyOneClosedCurveOfOnePathIsTaken) {
    drawhost::CurveData open = drawhost::RectangleOutline(0, 0, 10, 10);
    open.subPaths[0].SetClosed(false);
    drawhost::CurveData two = drawhost::RectangleOutline(0, 0, 10, 10);
    two.subPaths.push_back(drawhost::RectangleOutline(20, 0, 30, 10).subPaths[0]);
    // Each selection breaks one condition: nothing selected, an open path, two paths in one curve,
    // a group, a text, and two shapes at once.
    const drawhost::ShapeList selections[] = {
        {},
        {host.Curve(open)},
        {host.Curve(two)},
        {host.Group({host.SquareCurve(0, 0, 5)})},
        {host.Text(0, 0, L"A")},
        {host.SquareCurve(0, 0, 5), host.SquareCurve(10, 0, 5)},
    };
    for (std::size_t i = 0; i < std::size(selections); ++i) {
        host.Select(selections[i]);
        Click();
        EXPECT_EQ(NoShapeMessage, OnlyMessage()) << i;
        EXPECT_EQ(0, catalog::SeriesShapeNodeCount);
    }
    EXPECT_FALSE(platform::FileExists(PearlShape));
}

TEST_F(SeriesShape, SeriesMustBeAUserShapeSeriesOtherThanTheFactoryOne) {
    // This shape is acceptable by itself, so a refusal can only come from the series.
    host.Select({host.SquareCurve(0, 0, 5)});
    ui().ESeriesType->setCurrentIndex(catalog::SeriesStar);
    Click();
    EXPECT_EQ(TypeMessage, OnlyMessage());
    Select(ui().FSeries, {0});
    ui().ESeriesType->setCurrentIndex(catalog::SeriesUserShape);
    // A disabled Qt button ignores click(), so it is enabled by hand to reach the handler's own
    // check.
    ui().ESetSeriesShape->setEnabled(true);
    Click();
    EXPECT_EQ(TypeMessage, OnlyMessage());
    EXPECT_FALSE(platform::FileExists("C:\\Vorta\\Glimra3\\shape\\Crystal.shp"));
}

TEST_F(SeriesShape, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const Bytes old = {1, 2, 3};
    // Three bytes are too short for the two leading integers, so old and new content cannot be
    // confused.
    WriteBytes(PearlShape, old);
    host.Select({host.SquareCurve(0, 0, 5)});
    host.messages.QueueAnswer(platform::MessageResult::No);
    ui().ESetSeriesShape->click();
    EXPECT_EQ("Shape file already exists. Overwrite?", host.messages.Shown().at(0).text);
    EXPECT_EQ(old, ReadBytes(PearlShape));
    host.messages.Clear();
    host.messages.QueueAnswer(platform::MessageResult::Yes);
    ui().ESetSeriesShape->click();
    // Two 4-byte integers, then 13 points of 8 bytes: 112 bytes.
    EXPECT_EQ(8u + 13 * 8, ReadBytes(PearlShape).size());
}

TEST_F(SeriesShape, NamesNoFileCanHoldAreRefused) {
    host.Select({host.SquareCurve(0, 0, 5)});
    // Joined to the shape folder, this name would lead two levels up and out of it.
    ui().ESeriesName->setText("..\\..\\ini\\Series");
    Click();
    EXPECT_EQ("Can not assing shape to this series! Try to rename series.", OnlyMessage());
    const Bytes before = ReadBytes(catalog::SeriesCatFileName);
    EXPECT_FALSE(before.empty());
    // Existence is tested first because is_empty throws for a missing folder. An absent folder and
    // an empty one both show that nothing was written.
    EXPECT_TRUE(!platform::DirectoryExists("C:\\Vorta\\Glimra3\\shape") ||
                std::filesystem::is_empty(Native("C:\\Vorta\\Glimra3\\shape")));
}

}  // namespace
}  // namespace glimra::test
