/*
 * Each test gets a new application with one document and its current layer, so nothing carries
 * over between tests. The helpers draw through the host interface, then read the outcome back
 * either as host bounds or as the curve data held by the model.
 */
#pragma once
// An application with one document, for the geometric host operations.
#include <gtest/gtest.h>

#include "drawhost/Application.h"
#include "drawhost/Shape.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost::testing {

class HostFixture : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so app must stay ahead of doc and
    // doc ahead of layer.
    std::shared_ptr<Application> app = Application::Create();
    std::shared_ptr<Document> doc = app->NewDocument();
    hostapi::IVGLayerPtr layer = doc->CurrentLayerGet();

    // Needs at least one point, since points[0] opens the sub-path unchecked.
    hostapi::IVGShapePtr Polygon(const std::vector<std::pair<double, double>>& points, bool closed = true) {
        hostapi::IVGCurvePtr curve = app->NewCurveObject(doc);
        hostapi::IVGSubPathPtr path = curve->NewSubPathAt(points[0].first, points[0].second);
        for (size_t i = 1; i < points.size(); ++i) path->LineTo(points[i].first, points[i].second, 0);
        if (closed) path->IsClosedSet(hostapi::HostTrue);
        return layer->NewCurveShape(curve);
    }
    hostapi::IVGShapePtr Square(double x, double y, double size) {
        return Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    }
    static Box BoundsOf(const hostapi::IVGShapePtr& shape) {
        Box box;
        box.Add(Point{shape->BoundsLeftGet(), shape->BoundsBottomGet()});
        box.Add(Point{shape->BoundsRightGet(), shape->BoundsTopGet()});
        return box;
    }
    int TopLevelCount() { return doc->SearchShapesGet()->CountGet(); }
    // Refers into the outline the shape holds now, so call it again after an edit.
    const CurveData& CurveOf(const hostapi::IVGShapePtr& shape) { return *AsModelShape(shape)->State().outline; }
};

inline void ExpectBox(const Box& box, double left, double bottom, double right, double top, double tolerance = 1e-6) {
    EXPECT_NEAR(box.left, left, tolerance);
    EXPECT_NEAR(box.bottom, bottom, tolerance);
    EXPECT_NEAR(box.right, right, tolerance);
    EXPECT_NEAR(box.top, top, tolerance);
}

}  // namespace glimra::drawhost::testing
