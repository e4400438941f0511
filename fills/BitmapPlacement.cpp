/*
 * Fills the shapes of a list with stones or dots taken from a picture, either on a slanted lattice
 * or on circles packed at random. Both ways replace the Fills first, then sample the picture laid
 * over the whole list's box and append to path 0. On the grid the size method has two stages:
 * GridPlacer parks the brightness in the stone's Color, and after the last shape SizeByBrightness
 * turns it into an entry of the filter. MakeDots comes last because it overwrites the ID that
 * sizing sets.
 */
#include "fills/BitmapPlacement.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "fills/CircleFill.h"
#include "platform/PendingMessages.h"
#include "shapes/GlimraShapes.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"

namespace glimra::fills {

namespace {

using shapes::TFilterStones;
using shapes::TNodeSimple;
using shapes::TRectDbl;

constexpr double DegreesToRadians = std::numbers::pi / 180.0;
// The colour sample of the transparency test in the size method.
constexpr double TransparencyWindow = 2.0;

// Count is stored apart from the vector, so it is limited to the entries present; a negative Count
// reads as empty.
int FilterCount(const TFilterStones& Filter) {
    return std::clamp(Filter.Count, 0, static_cast<int>(Filter.Stone.size()));
}

bool Positive(double value) { return value > 0.0 && std::isfinite(value); }

// One row of the lattice: Count points from First in steps of Step.
void AppendRow(std::vector<TNodeSimple>& points, double start, double end, double step, double offset,
               double slope, double rowOrigin, bool steep) {
    // Every t is offset plus a whole number of steps, whatever the start. With start -10, offset 3
    // and step 5 the quotient -2.6 is cut to -2 and the row begins at -7. Step must be positive or
    // the loop would not end.
    for (double t = std::trunc((start - offset) / step) * step + offset; t < end; t += step)
        points.push_back(steep ? TNodeSimple{slope * t + rowOrigin, t} : TNodeSimple{t, slope * t + rowOrigin});
}

// Stone angle by the filter's rotation; the random number is drawn for
// every stone so that the sequence does not depend on the setting.
double StoneAngle(const TFilterStones& Filter, double RowAngle) {
    const int random = shapes::SharedRandomBelow(3600);
    // Settings up to 0 keep the row's angle, 1 turns it by 90, 2 gives 0, and 3 gives a random
    // angle in tenths of a degree, so a drawn 1234 becomes 123.4.
    double angle = Filter.Rotate <= 1 ? RowAngle : 0.0;
    if (Filter.Rotate == 1) angle += 90.0;
    if (Filter.Rotate == 3) angle += random / 10.0;
    return angle;
}

// Samples the picture at one lattice point and appends at most one stone. It keeps references, so
// sampler, filter and request must outlive it, and Place reads Stone[0], so the filter needs an
// entry.
class GridPlacer {
public:
    GridPlacer(const BitmapSampler& Sampler, const TFilterStones& Filter, const BitmapGridRequest& Request)
        : sampler_(Sampler), filter_(Filter), request_(Request) {}

    void Place(shapes::TOnePathNew& Path, double X, double Y) const {
        const shapes::TFilterOneStone& smallest = filter_.Stone[0];
        const bool transparency = request_.TransparentColor >= 0;
        if (request_.Method == BitmapMethodSize) {
            if (transparency && !Opaque(sampler_.AverageBitmapColor(X, Y, TransparencyWindow, false))) return;
            int brightness = sampler_.AverageBitmapColor(X, Y, smallest.D, true);
            // After the flip a bright spot holds a low value, 200 becoming 55, and
            // SizeByBrightness gives low values the later entries.
            if (request_.InvertSize) brightness = 255 - brightness;
            Path.AddStoneByParameters(smallest.ID, X, Y, 0.0, StoneAngle(filter_, request_.Angle), brightness,
                                      smallest.D);
            return;
        }
        const int colour = sampler_.AverageBitmapColor(X, Y, smallest.D, false);
        if (transparency && !Opaque(colour)) return;
        const shapes::TFilterOneStone& nearest = filter_.Stone[NearestStoneColor(filter_, colour)];
        // Without Dots, -1 and -1.0 mark a stone with no colour or size of its own, so that the
        // catalog's apply.
        Path.AddStoneByParameters(nearest.ID, X, Y, 0.0, StoneAngle(filter_, request_.Angle),
                                  request_.Dots ? colour : -1, request_.Dots ? nearest.D : -1.0);
    }

private:
    bool Opaque(int colour) const { return IsOpaqueSample(colour, request_.TransparentColor, request_.Accuracy); }

    const BitmapSampler& sampler_;
    const TFilterStones& filter_;
    const BitmapGridRequest& request_;
};

// Each shape's Fill becomes a fresh copy of its Curve; the paths that stones go to.
template <class FillShape>
void ForEachFreshFill(shapes::TGlimraShapesNew& Shapes, FillShape fill) {
    for (int s = 0; s < Shapes.ShapeCount(); ++s) {
        shapes::TOneShapeNew& shape = Shapes.GetShape(s);
        shape.SetFill(shape.Curve());
        if (!shape.Fill().HasPath()) continue;
        try {
            fill(shape);
        } catch (const std::exception&) {
            // The stones placed so far stay; the next shape follows.
        }
    }
}

template <class Visit>
void ForEachFillStone(shapes::TGlimraShapesNew& Shapes, Visit visit) {
    for (int s = 0; s < Shapes.ShapeCount(); ++s) {
        shapes::TOneCurveNew& fill = Shapes.GetShape(s).Fill();
        for (int p = 0; p < fill.PathCount(); ++p)
            for (shapes::TOneStone& stone : fill.GetPath(p).Stones()) visit(stone);
    }
}

// Brightness held in Color becomes the chosen stone: the brightest sample
// gets the first (smallest) entry, the darkest the last.
void SizeByBrightness(shapes::TGlimraShapesNew& Shapes, const TFilterStones& Filter, bool InvertSize, bool Dots) {
    int low = 0, high = 0;
    bool any = false;
    // The extremes are taken over the stones of the whole list, so the shapes share one scale of
    // brightness.
    ForEachFillStone(Shapes, [&](const shapes::TOneStone& stone) {
        low = any ? std::min(low, stone.Color) : stone.Color;
        high = any ? std::max(high, stone.Color) : stone.Color;
        any = true;
    });
    if (!any) return;
    const int last = FilterCount(Filter) - 1;
    const double range = std::max(high - low, 1);
    ForEachFillStone(Shapes, [&](shapes::TOneStone& stone) {
        // With high 200, low 50 and last 3, a brightness of 100 gives 100 / 150 * 3 = 2, so entry
        // 2.
        int k = static_cast<int>(std::nearbyint((high - stone.Color) / range * last));
        k = std::clamp(k, 0, last);
        // With one brightness throughout, the formula gives 0 whatever the setting, so inverted
        // sizes need this case to reach the last entry.
        if (high == low && InvertSize) k = last;
        stone.ID = Filter.Stone[k].ID;
        stone.Color = Dots ? WhiteColor : -1;
        stone.Size = Dots ? Filter.Stone[k].D : -1.0;
    });
}

void MakeDots(shapes::TGlimraShapesNew& Shapes) {
    ForEachFillStone(Shapes, [](shapes::TOneStone& stone) { stone.ID = -1; });
}

}  // namespace

double BitmapRowDistance(double R, double DX, double DY, bool Shifted) {
    if (!Shifted) return 2 * R + DY;
    // Neighbours in adjacent shifted rows lie k, half a pitch, apart along the row and g apart
    // from centre to centre, so Pythagoras gives the row distance. R 1 without gaps has g 2 and k
    // 1, hence rows 1.732 apart. Once k reaches g the root has no positive value and R is used.
    const double g = 2 * R + DY / 2, k = R + DX / 2;
    return g > k ? std::sqrt(g * g - k * k) : R;
}

std::vector<TNodeSimple> BitmapGridCentres(const TRectDbl& Box, double Pitch, double RowDistance, double Angle,
                                           bool Shifted) {
    std::vector<TNodeSimple> points;
    const double a = Angle * DegreesToRadians;
    const double sinA = std::sin(a), cosA = std::cos(a);
    // Steep rows are handled as x over y and flat ones as y over x, so the sine or cosine divided
    // by below stays well away from zero.
    const bool steep = std::fabs(Angle) > 45.0;
    // Along the rows' own axis (x for flat rows, y for steep ones) the step
    // between stones, and across it the step between row origins.
    const double along = steep ? std::fabs(sinA * Pitch) : cosA * Pitch;
    // Row distance is measured square to the rows and grows along an axis: at 30 degrees, rows 2
    // apart cut the y axis 2 / 0.866 = 2.31 apart.
    const double across = steep ? std::fabs(RowDistance / sinA) : RowDistance / cosA;
    // A step of zero or less would keep the loops below from ending.
    if (!Positive(along) || !Positive(across)) return points;
    const double slope = steep ? cosA / sinA : sinA / cosA;
    const double lo = steep ? Box.Bottom : Box.Left, hi = steep ? Box.Top : Box.Right;
    const double crossLo = steep ? Box.Left : Box.Bottom, crossHi = steep ? Box.Right : Box.Top;
    // Cut to multiples of the step, the bounds reach past the box: 0 .. 10 with step 2 becomes -2
    // .. 12.
    const double start = std::trunc((lo - along) / along) * along;
    const double end = std::trunc((hi + along) / along) * along;
    const double atLo = slope * lo, atHi = slope * hi;
    const double rising = Angle >= 0 ? atHi - atLo : atLo - atHi;
    // Begins near the corner of the box that the rows reach first, cut to a multiple of across.
    // Rows are thus counted from the document origin and not from the box, and the lattices of
    // different shapes line up.
    double origin = std::trunc((crossLo - (Angle >= 0 ? atHi : atLo)) / across) * across;
    // The range of row origins that can meet the box, with two to spare: level rows 2 apart over a
    // height of 10 span 14, so seven rows.
    const double span = rising + (crossHi - crossLo) + 2 * across;
    for (int k = 0; k * across < span; ++k, origin += across) {
        // The foot of the perpendicular from the document origin on the row,
        // so that the stones of all rows stand in columns square to them.
        double offset = -origin * sinA * cosA;
        // Repeated addition leaves rounding errors in origin, so the row number is rounded before
        // its parity is taken; the absolute value lets rows on both sides of zero alternate alike.
        if (Shifted && static_cast<long long>(std::nearbyint(std::fabs(origin / across))) % 2 == 1)
            offset += along / 2;
        AppendRow(points, start, end, along, offset, slope, origin, steep);
    }
    return points;
}

void BitmapGridFill(shapes::TGlimraShapesNew& Shapes, const BitmapPixels* Bitmap, const TFilterStones& Filter,
                    const BitmapGridRequest& Request) {
    // There is no stone to place, yet the Fills are still reset so that stones of an earlier run
    // go away.
    if (FilterCount(Filter) == 0) {
        for (int s = 0; s < Shapes.ShapeCount(); ++s) Shapes.GetShape(s).SetFill(Shapes.GetShape(s).Curve());
        return;
    }
    const BitmapSampler sampler{Bitmap, Shapes.BoundBox()};
    const GridPlacer placer(sampler, Filter, Request);
    const double R = Filter.MaxStoneRadius;
    const double pitch = 2 * R + Request.DX;
    const double rowDistance = BitmapRowDistance(R, Request.DX, Request.DY, Request.Shifted);
    ForEachFreshFill(Shapes, [&](shapes::TOneShapeNew& shape) {
        shapes::TOneCurveNew& fill = shape.Fill();
        fill.ApproximateCurve();
        platform::ProcessPendingMessages();
        shapes::TOnePathNew& target = fill.GetPath(0);
        for (const TNodeSimple& point : BitmapGridCentres(fill.BoundBox(), pitch, rowDistance, Request.Angle,
                                                          Request.Shifted))
            if (fill.IsPointInsideCurve(point.X, point.Y)) placer.Place(target, point.X, point.Y);
    });
    if (Request.Method == BitmapMethodSize) SizeByBrightness(Shapes, Filter, Request.InvertSize, Request.Dots);
    if (Request.Dots) MakeDots(Shapes);
}

void BitmapDotsFill(shapes::TGlimraShapesNew& Shapes, const BitmapPixels* Bitmap, const TFilterStones& Filter,
                    double CircDist, int TransparentColor, int Accuracy) {
    const int count = FilterCount(Filter);
    // One packing size per distinct radius, with the filter entries of it.
    TInputCircles input;
    std::vector<std::vector<int>> entriesOfSize;
    for (int i = 0; i < count; ++i) {
        const double r = Filter.Stone[i].R;
        // Equal radii merge when they are neighbours in the filter, and the ID is the position in
        // entriesOfSize. Radii 1, 1, 1.5 give ID 0 with entries 0 and 1, and ID 1 with entry 2.
        if (input.Circle.empty() || input.Circle.back().R != r) {
            input.Circle.push_back({static_cast<int>(input.Circle.size()), r});
            entriesOfSize.emplace_back();
        }
        entriesOfSize.back().push_back(i);
    }
    input.Count = static_cast<int>(input.Circle.size());
    input.CircDist = CircDist;
    const BitmapSampler sampler{Bitmap, Shapes.BoundBox()};
    ForEachFreshFill(Shapes, [&](shapes::TOneShapeNew& shape) {
        if (input.Count == 0) return;
        const TOutputCircles circles = CircleFill(input, shape);
        shapes::TOnePathNew& target = shape.Fill().GetPath(0);
        for (const TOneOutputCircle& circle : circles.Circle) {
            if (circle.ID < 0 || circle.ID >= input.Count) continue;
            const std::vector<int>& entries = entriesOfSize[circle.ID];
            const int j = entries[shapes::SharedRandomBelow(static_cast<int>(entries.size()))];
            const shapes::TFilterOneStone& stone = Filter.Stone[j];
            const int colour = sampler.AverageBitmapColor(circle.x, circle.y, stone.D, false);
            // The test follows the packing, so a rejected circle leaves a gap and does not free
            // its place for another.
            if (!IsOpaqueSample(colour, TransparentColor, Accuracy)) continue;
            target.AddStoneByParameters(stone.ID, circle.x, circle.y, 0.0, 0.0, colour, stone.D);
        }
    });
    MakeDots(Shapes);
}

TFilterStones BuildDotsFilter(const TFilterStones& Base, int Method, int Count, double MinSize, double MaxSize) {
    TFilterStones filter = shapes::CopyStoneFilter(Base);
    double d = std::min(MinSize, MaxSize), e = std::max(MinSize, MaxSize);
    int n = Count;
    if (Method == BitmapMethodColor) {
        n = 1;
        d = e = MinSize;
    }
    n = std::max(n, 0);
    filter.Stone.clear();
    // A single size would divide by zero. Otherwise Count 4 from 2 to 5 gives the diameters 2, 3,
    // 4 and 5, rising, so the last entry has the largest radius.
    const double divisor = n < 2 ? 1.0 : n - 1.0;
    for (int i = 0; i < n; ++i) {
        const double D = d + i * (e - d) / divisor;
        filter.Stone.push_back({i, D, D / 2, WhiteColor});
    }
    filter.Count = n;
    filter.MaxStoneRadius = n > 0 ? filter.Stone.back().R : 0.0;
    return filter;
}

}  // namespace glimra::fills
