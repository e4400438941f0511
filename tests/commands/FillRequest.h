#pragma once
// The Fill page's values for one fill command, and checks of where a fill
// put its stones.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "fills/FillEntry.h"
#include "fills/FillParams.h"

namespace glimra::test {

// The Fill page's values, in the order the entry takes them.
using FillRequest = fills::TFillParams;

inline void RunFillCommand(const FillRequest& r) {
    fills::StartFill(r.Method, r.DX, r.DY, r.Gap, r.MatrixAngle, r.AutoMatch, r.ShiftedMatrixAngle, r.ContourCorners,
                     r.WithFill, r.BlendStyle, r.ContourSteps, r.ShapeMethod, r.CenterOnRotation, r.MethodParameter,
                     r.RandomMethod, r.RandomStonesCount);
}

// The shapes read back in millimetres (selecting them), to measure against.
inline shapes::TGlimraShapesNew ReadShapes(CommandHost& on, const drawhost::ShapeList& shapes) {
    on.Select(shapes);
    shapes::TGlimraShapesNew list;
    list.CollectDataFromSelection({}, 0, 0, 0, 0, {}, 0, 0, 0, 0, nullptr, 0);
    for (int i = 0; i < list.ShapeCount(); ++i) list.GetShape(i).Curve().ApproximateCurve();
    return list;
}

// Every stone lies inside one of the shapes, at least Clearance from its edge.
inline void ExpectInsideShapes(CommandHost& on, const drawhost::ShapeList& drawing,
                               const std::vector<FoundStone>& stones, double clearance) {
    shapes::TGlimraShapesNew list = ReadShapes(on, drawing);
    for (const FoundStone& s : stones) {
        bool inside = false;
        for (int i = 0; i < list.ShapeCount() && !inside; ++i) {
            shapes::TOneCurveNew& curve = list.GetShape(i).Curve();
            inside = curve.IsPointInsideCurve(s.X, s.Y) && curve.DistanceToPoint(s.X, s.Y) >= clearance - 0.02;
        }
        EXPECT_TRUE(inside) << s.X << ',' << s.Y;
    }
}

// The painted curves of a drawing, at any depth (what a user would pick
// out of an icon, leaving its invisible frame alone).
inline drawhost::ShapeList PaintedCurves(const drawhost::Document& doc) {
    drawhost::ShapeList painted;
    for (const drawhost::ShapePtr& shape : doc.AllShapes())
        if (shape->State().kind == hostapi::ShapeCurve && shape->State().style.filled &&
            !CommandHost::IsStone(*shape))
            painted.push_back(shape);
    return painted;
}

}  // namespace glimra::test
