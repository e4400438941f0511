// Path geometry of the stand-in host: lengths, crossings, hit tests,
// splitting and node and segment edits.
#include "drawhost/CurveObjects.h"
#include "drawhost/Document.h"
#include "drawhost/HostGeometrySupport.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/Shape.h"
#include "drawhost/ShapeCollections.h"
#include "drawhost/geometry/Crossings.h"
#include "drawhost/geometry/CurveEdits.h"
#include "hostapi/HostError.h"

#include <cmath>

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Host default where a call passes no tolerance of its own, in millimetres.
// The segment lookup takes the same reach as the hit test, so that a click
// that hits a curve also finds the segment under it.
constexpr double DefaultHitTolerance = 0.5;

// Objects built with this pointer do not keep the document alive through it. The document itself
// must be owned by a shared pointer for shared_from_this to work.
std::weak_ptr<Document> WeakDoc(Document& doc) { return doc.shared_from_this(); }

// Keeps the position of each crossing and drops its other data. The points are passed on as the
// kernel gives them, with no change of unit here.
HostCrossPointListPtr PointList(Document& doc, const std::vector<geometry::Crossing>& crossings) {
    std::vector<Point> points;
    points.reserve(crossings.size());
    for (const geometry::Crossing& c : crossings) points.push_back(FromKernel(c.point));
    return std::make_shared<CrossPointListObject>(WeakDoc(doc), std::move(points));
}

// The segments before and after a node; -1 where there is none.
std::pair<int, int> SegmentsAround(const SubPathData& sub, int node) {
    // Segment i starts at node i. In a closed sub-path of four nodes, node 0 has segments 3 and 0
    // around it; in an open one with three segments, node 0 gives -1 and 0, and node 3 gives 2 and
    // -1.
    const int count = sub.SegmentCount();
    int before = node - 1;
    if (before < 0) before = sub.closed ? count - 1 : -1;
    const int after = node < count ? node : -1;
    return {before, after};
}

// A negative k steps against d, which is how the incoming handle is put opposite the outgoing one.
Point Plus(Point a, Point d, double k) { return {a.x + d.x * k, a.y + d.y * k}; }
double Length(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Handles at one and two thirds of the chord keep the line's shape: from 0 to 9 they sit at 3 and
// 6. A segment that is already cubic returns early, so its bend is kept.
void MakeCubic(SubPathData& sub, int segment) {
    SegmentData& s = sub.segments[segment];
    if (s.type == SegmentType::Cubic) return;
    const Point a = sub.SegmentStart(segment), b = sub.SegmentEnd(segment);
    s.type = SegmentType::Cubic;
    s.control1 = {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
    s.control2 = {a.x + (b.x - a.x) * 2 / 3, a.y + (b.y - a.y) * 2 / 3};
}

}  // namespace

double SubPathObject::LengthGet() {
    curve_->Enter("IVGSubPath.LengthGet");
    // The arc length is measured in millimetres and converted to the document's unit on return.
    return curve_->Doc().FromMm(geometry::ArcLength(ToKernel(Data())));
}

HostCrossPointListPtr SubPathObject::CrossingsWith(const IVGSubPathPtr& other, int) {
    curve_->Enter("IVGSubPath.CrossingsWith");
    // The cast gives null both for a null argument and for an object of another class, so one
    // check covers both.
    auto model = std::dynamic_pointer_cast<SubPathObject>(other);
    if (!model) throw HostError("IVGSubPath.CrossingsWith: no sub-path of this host was given");
    const geometry::Paths mine = {ToKernel(Data())};
    // Two different wrapper objects can stand for the same sub-path, so the test compares the
    // address of the underlying data and the index. Such a pair is searched for self-crossings,
    // because a path compared with itself would coincide along its full length.
    if (model->curve_->Data().subPaths.data() == curve_->Data().subPaths.data() && model->index_ == index_)
        return PointList(curve_->Doc(), geometry::SelfCrossings(mine));
    return PointList(curve_->Doc(), geometry::CrossingsBetween(mine, {ToKernel(model->Data())}));
}

HostCrossPointListPtr SegmentObject::CrossingsWith(const IVGSegmentPtr& other, int) {
    curve_->Enter("IVGSegment.CrossingsWith");
    auto model = std::dynamic_pointer_cast<SegmentObject>(other);
    if (!model) throw HostError("IVGSegment.CrossingsWith: no segment of this host was given");
    Data();
    model->Data();
    return PointList(curve_->Doc(), geometry::SegmentCrossings(ToKernel(SubPath(), index_),
                                                               ToKernel(model->SubPath(), model->index_)));
}

void SegmentObject::KindSet(int kind) {
    curve_->Enter("IVGSegment.KindSet");
    if (kind != SegmentLine && kind != SegmentCurve) throw HostError("IVGSegment.KindSet: unknown segment kind");
    Data();
    Document::ChangeScope scope(curve_->Doc());
    SubPathData& sub = curve_->MutableData().subPaths[subPath_];
    // Switching to a line changes the type and nothing else. A later switch back goes through
    // MakeCubic, which sets fresh handles on the chord, so the former bend does not return.
    if (kind == SegmentCurve) MakeCubic(sub, index_);
    else sub.segments[index_].type = SegmentType::Line;
}

// Cuts the segment in two with a new node between them and returns that node; the ends of the
// range return the existing node and leave the path as it is.
IVGNodePtr SegmentObject::SplitAtParam(double t, int) {
    curve_->Enter("IVGSegment.SplitAtParam");
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // rejected too.
    if (!(t >= 0.0 && t <= 1.0)) throw HostError("IVGSegment.SplitAtParam: the parameter must lie in 0..1");
    const SubPathData& current = SubPath();
    Data();
    const int nodeCount = static_cast<int>(current.nodes.size());
    if (t == 0.0) return std::make_shared<NodeObject>(curve_, subPath_, index_);
    // The remainder matters for the last segment of a closed sub-path: with four nodes, segment 3
    // ends at node (3 + 1) % 4 = 0.
    if (t == 1.0) return std::make_shared<NodeObject>(curve_, subPath_, (index_ + 1) % nodeCount);
    // Both parts are computed as separate values before MutableData is called, so the edit below
    // does not depend on the earlier reference to the sub-path.
    const geometry::Segment whole = ToKernel(current, index_);
    const geometry::Segment first = whole.Portion(0, t), second = whole.Portion(t, 1);
    Document::ChangeScope scope(curve_->Doc());
    SubPathData& sub = curve_->MutableData().subPaths[subPath_];
    const SegmentType type = sub.segments[index_].type;
    SegmentData a{type, FromKernel(first.control1), FromKernel(first.control2)};
    SegmentData b{type, FromKernel(second.control1), FromKernel(second.control2)};
    sub.segments[index_] = a;
    // Segment and node go in at the same index, which keeps segment i starting at node i.
    // Splitting segment 3 of a closed four-node path appends node 4 and segment 4, which runs back
    // to node 0. Later nodes and segments move up by one index.
    sub.segments.insert(sub.segments.begin() + index_ + 1, b);
    NodeData node;
    node.at = FromKernel(first.end);
    // The two parts of a split cubic share their tangent at the cut, so the node can be smooth.
    node.kind = type == SegmentType::Cubic ? NodeSmooth : NodeCusp;
    sub.nodes.insert(sub.nodes.begin() + index_ + 1, node);
    return std::make_shared<NodeObject>(curve_, subPath_, index_ + 1);
}

// Turns the handle at the segment's start to the given angle in degrees and keeps its length. At a
// smooth or symmetric node the handle of the segment before is turned as well.
void SegmentObject::TangentDirectionSet(double angle) {
    curve_->Enter("IVGSegment.TangentDirectionSet");
    RequireFinite({angle}, "IVGSegment.TangentDirectionSet");
    Data();
    Document::ChangeScope scope(curve_->Doc());
    SubPathData& sub = curve_->MutableData().subPaths[subPath_];
    // A line has no handle to turn, so it becomes a cubic first; its new handle is a third of the
    // chord long.
    MakeCubic(sub, index_);
    const Point head = sub.SegmentStart(index_);
    const Point dir{std::cos(angle * M_PI / 180), std::sin(angle * M_PI / 180)};
    SegmentData& s = sub.segments[index_];
    double len = Length(head, s.control1);
    // A handle lying on its node has no length to keep, so a third of the chord is used; otherwise
    // the new direction would have no effect.
    if (len < 1e-12) len = Length(head, sub.SegmentEnd(index_)) / 3;
    s.control1 = Plus(head, dir, len);
    // A smooth node keeps its handles in line.
    const int kind = sub.nodes[index_].kind;
    const auto [before, after] = SegmentsAround(sub, index_);
    (void)after;
    // The handle before is left alone if there is no segment there, if it is a line, or if it is
    // this same segment, as in a closed sub-path of one segment.
    if ((kind == NodeSmooth || kind == NodeSymmetric) && before >= 0 && before != index_ &&
        sub.segments[before].type == SegmentType::Cubic) {
        SegmentData& in = sub.segments[before];
        // A symmetric node gives both handles the same length, while a smooth one lets the
        // incoming handle keep its own.
        double inLen = kind == NodeSymmetric ? len : Length(head, in.control2);
        if (inLen < 1e-12) inLen = Length(sub.SegmentStart(before), head) / 3;
        in.control2 = Plus(head, dir, -inLen);
    }
}

void NodeObject::NodeKindSet(int kind) {
    curve_->Enter("IVGNode.NodeKindSet");
    if (kind != NodeCusp && kind != NodeSmooth && kind != NodeSymmetric)
        throw HostError("IVGNode.NodeKindSet: unknown node kind");
    Data();
    Document::ChangeScope scope(curve_->Doc());
    SubPathData& sub = curve_->MutableData().subPaths[subPath_];
    // The kind is stored before the geometry is looked at, so it holds even where the returns
    // below leave the handles unmoved.
    sub.nodes[index_].kind = kind;
    if (kind == NodeCusp) return;
    const auto [before, after] = SegmentsAround(sub, index_);
    // The handles can be lined up only between two different segments, which rules out the ends of
    // an open path and a loop of one segment.
    if (before < 0 || after < 0 || before == after) return;
    const Point at = sub.nodes[index_].at;
    SegmentData& in = sub.segments[before];
    SegmentData& out = sub.segments[after];
    const bool inCubic = in.type == SegmentType::Cubic, outCubic = out.type == SegmentType::Cubic;
    if (!inCubic && !outCubic) return;
    // Directions of the two handles away from the node; a line side fixes the tangent.
    const Point inFrom = inCubic ? in.control2 : sub.SegmentStart(before);
    const Point outTo = outCubic ? out.control1 : sub.SegmentEnd(after);
    double inLen = Length(at, inFrom), outLen = Length(at, outTo);
    // A side of no length has no direction, and dividing by it below would fail.
    if (inLen < 1e-12 || outLen < 1e-12) return;
    // Both unit vectors point along the direction of travel, so their sum halves the angle between
    // them whatever the lengths. With the node at (0,0), an incoming handle at (-2,0) and an
    // outgoing one at (0,3), the sum is (1,1); a smooth node then gets handles at about
    // (-1.41,-1.41) and (2.12,2.12).
    Point dir{(at.x - inFrom.x) / inLen + (outTo.x - at.x) / outLen, (at.y - inFrom.y) / inLen + (outTo.y - at.y) / outLen};
    if (!inCubic) dir = {(at.x - inFrom.x) / inLen, (at.y - inFrom.y) / inLen};
    if (!outCubic) dir = {(outTo.x - at.x) / outLen, (outTo.y - at.y) / outLen};
    const double dl = std::hypot(dir.x, dir.y);
    // Handles that lie in the same direction from the node cancel out in the sum, which leaves no
    // tangent to choose.
    if (dl < 1e-12) return;
    dir = {dir.x / dl, dir.y / dl};
    // Lengths of 2 and 3 both become 2.5. Next to a line there is just one handle, which keeps its
    // length.
    if (kind == NodeSymmetric && inCubic && outCubic) inLen = outLen = (inLen + outLen) / 2;
    if (inCubic) in.control2 = Plus(at, dir, -inLen);
    if (outCubic) out.control1 = Plus(at, dir, outLen);
}

// Opens a closed sub-path at this node, or cuts an open one into two sub-paths that each have a
// copy of the node.
void NodeObject::OpenPathHere() {
    curve_->Enter("IVGNode.OpenPathHere");
    Data();
    const SubPathData& current = curve_->Data().subPaths[subPath_];
    const int n = static_cast<int>(current.nodes.size());
    if (!current.closed && (index_ == 0 || index_ == n - 1)) return;  // already an end
    Document::ChangeScope scope(curve_->Doc());
    CurveData& data = curve_->MutableData();
    SubPathData& sub = data.subPaths[subPath_];
    if (sub.closed) {
        // Starts and ends at this node; the closing segment becomes an ordinary one.
        SubPathData open;
        // With four nodes and index 2, the nodes come out as 2, 3, 0, 1 and the segments likewise.
        // Node 2 is then added again, since an open path has one node more than it has segments.
        for (int k = 0; k < n; ++k) {
            open.nodes.push_back(sub.nodes[(index_ + k) % n]);
            open.segments.push_back(sub.segments[(index_ + k) % n]);
        }
        open.nodes.push_back(sub.nodes[index_]);
        open.closed = false;
        sub = std::move(open);
        return;
    }
    SubPathData tail;
    // The tail has to be copied before the resize below discards it. Cutting five nodes at index 2
    // leaves nodes 0 to 2 with segments 0 and 1, and the tail gets nodes 2 to 4 with segments 2
    // and 3.
    tail.nodes.assign(sub.nodes.begin() + index_, sub.nodes.end());
    tail.segments.assign(sub.segments.begin() + index_, sub.segments.end());
    sub.nodes.resize(index_ + 1);
    sub.segments.resize(index_);
    // The insertion may move the stored sub-paths, so sub must not be used after it. Later
    // sub-paths move up by one index.
    data.subPaths.insert(data.subPaths.begin() + subPath_ + 1, std::move(tail));
}

IVGSegmentPtr CurveObject::SegmentAtPoint(double x, double y, double& parameter) {
    Enter("IVGCurve.SegmentAtPoint");
    RequireFinite({x, y}, "IVGCurve.SegmentAtPoint");
    const Document& doc = Doc();
    const auto hit = geometry::NearestSegment(ToKernel(Data()), geometry::Point(doc.ToMm(x), doc.ToMm(y)),
                                              DefaultHitTolerance);
    // On a miss the caller's parameter is left unwritten.
    if (!hit) return nullptr;
    parameter = hit->t;
    return std::make_shared<SegmentObject>(shared_from_this(), hit->ref.subPath, hit->ref.segment);
}

IVGSegmentPtr CurveObject::SegmentNearPoint(double x, double y, double tolerance, double& parameter) {
    Enter("IVGCurve.SegmentNearPoint");
    RequireFinite({x, y, tolerance}, "IVGCurve.SegmentNearPoint");
    const Document& doc = Doc();
    // A negative tolerance asks for the default, which is already in millimetres and so skips
    // ToMm. Zero is taken as given.
    const double limit = tolerance < 0 ? DefaultHitTolerance : doc.ToMm(tolerance);
    const auto hit = geometry::NearestSegment(ToKernel(Data()), geometry::Point(doc.ToMm(x), doc.ToMm(y)), limit);
    if (!hit) return nullptr;
    parameter = hit->t;
    return std::make_shared<SegmentObject>(shared_from_this(), hit->ref.subPath, hit->ref.segment);
}

namespace {

// The tolerance must already be in millimetres, as it is handed down unchanged to nested groups. A
// group has no area of its own: it is hit when one of its members is.
bool ShapeHit(const Shape& shape, geometry::Point p, double tolerance) {
    if (shape.IsGroupLike()) {
        for (const ShapePtr& member : shape.Members())
            if (ShapeHit(*member, p, tolerance)) return true;
        return false;
    }
    const ShapeState& state = shape.State();
    if (!state.outline) return false;
    const geometry::Paths paths = ToKernel(*state.outline);
    // Pictures and text are hit anywhere in their box.
    const bool solid = state.kind == ShapeBitmap || state.kind == ShapeText || state.style.filled;
    return geometry::HitTest(paths, p, tolerance, solid);
}

}  // namespace

int Shape::HitTest(double x, double y, double tolerance) {
    Enter("IVGShape.HitTest");
    RequireFinite({x, y, tolerance}, "IVGShape.HitTest");
    const Document& doc = Doc();
    const double limit = tolerance < 0 ? DefaultHitTolerance : doc.ToMm(tolerance);
    return ShapeHit(*this, geometry::Point(doc.ToMm(x), doc.ToMm(y)), limit) ? 1 : 0;
}

int SelectionShape::HitTest(double x, double y, double tolerance) {
    Enter("IVGShape.HitTest");
    RequireFinite({x, y, tolerance}, "IVGShape.HitTest");
    const Document& doc = Doc();
    const double limit = tolerance < 0 ? DefaultHitTolerance : doc.ToMm(tolerance);
    // The point and the tolerance are converted once for the whole selection, and the first shape
    // hit ends the search.
    const geometry::Point at(doc.ToMm(x), doc.ToMm(y));
    for (const ShapePtr& shape : Members())
        if (ShapeHit(*shape, at, limit)) return 1;
    return 0;
}

namespace {

// A group's members, or a curve broken apart into one shape per sub-path
// (the shape itself keeps the first), each piece right above the last.
ShapeList PiecesOf(Document& doc, const ShapePtr& shape) {
    if (shape->IsGroupLike()) return shape->Members();
    ShapeList pieces{shape};
    const ShapeState& state = shape->State();
    if (state.kind != ShapeCurve || !state.outline || state.outline->subPaths.size() < 2) return pieces;
    // This has to be a copy, because SetOutline below replaces the outline that state refers to
    // while the other sub-paths are still needed.
    const CurveData whole = *state.outline;
    CurveData first;
    first.subPaths.push_back(whole.subPaths.front());
    shape->SetOutline(std::move(first));
    const std::size_t index = doc.IndexInParent(*shape);
    for (std::size_t i = 1; i < whole.subPaths.size(); ++i) {
        // Taken from the shape so that the piece keeps its style and other settings; the label is
        // cleared so that it is not repeated on each piece.
        ShapeState pieceState = shape->State();
        pieceState.label.clear();
        CurveData piece;
        piece.subPaths.push_back(whole.subPaths[i]);
        pieceState.outline = std::make_shared<CurveData>(std::move(piece));
        auto made = std::make_shared<Shape>(WeakDoc(doc), std::move(pieceState));
        // With three sub-paths and the shape at index 4, the new pieces go in at 5 and 6, which
        // keeps their order.
        doc.Insert(made, shape->Parent(), index + i);
        pieces.push_back(made);
    }
    return pieces;
}

}  // namespace

IVGShapeRangePtr Shape::PiecesRangeGet() {
    Enter("IVGShape.PiecesRangeGet");
    Document& doc = Doc();
    // Although this is a getter, PiecesOf may split the shape and insert new ones into the
    // document, so it needs a change scope.
    Document::ChangeScope scope(doc);
    return std::make_shared<ShapeRange>(WeakDoc(doc), PiecesOf(doc, shared_from_this()));
}

IVGShapeRangePtr SelectionShape::PiecesRangeGet() {
    Enter("IVGShape.PiecesRangeGet");
    Document& doc = Doc();
    Document::ChangeScope scope(doc);
    ShapeList all;
    for (const ShapePtr& shape : Members()) {
        ShapeList pieces = PiecesOf(doc, shape);
        // Pieces are gathered shape by shape, so those of one shape stay next to each other in the
        // range.
        all.insert(all.end(), pieces.begin(), pieces.end());
    }
    return std::make_shared<ShapeRange>(WeakDoc(doc), std::move(all));
}

}  // namespace glimra::drawhost
