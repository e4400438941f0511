/*
 * Gives the host interface access to curve geometry through small handles. A curve works either on
 * the outline of a shape or on geometry of its own; sub-path, segment and node handles hold that
 * curve plus positions in it and look the data up on each call. Interface calls on them start with
 * the curve's Enter, which records the call and refuses a dead shape, and edits run inside a
 * ChangeScope. Coordinates are kept in millimetres and converted by the document on the way in and
 * out. Lists count from 1 outside, while the handles count from 0.
 */
#include "drawhost/CurveObjects.h"

#include "drawhost/Document.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

void CheckItem(int index, std::size_t count) {
    // For three items 1, 2 and 3 pass; 0 and 4 raise, and an empty list refuses every index.
    if (index < 1 || index > static_cast<int>(count)) throw HostError("Index out of range");
}

}  // namespace

// --- CurveObject ---

std::shared_ptr<CurveObject> CurveObject::ForShape(const ShapePtr& shape) {
    std::shared_ptr<CurveObject> curve(new CurveObject());
    curve->document_ = shape->DocPtr();
    // Once shape_ is set, Data and MutableData go to the shape and free_ is left unused.
    curve->shape_ = shape;
    return curve;
}

std::shared_ptr<CurveObject> CurveObject::Free(std::weak_ptr<Document> document, CurveData data) {
    std::shared_ptr<CurveObject> curve(new CurveObject());
    curve->document_ = std::move(document);
    // The curve owns this geometry. The document is still needed, for unit conversion and for
    // recording calls.
    curve->free_ = std::move(data);
    return curve;
}

CurveObjectPtr AsModelCurve(const IVGCurvePtr& curve) {
    auto model = std::dynamic_pointer_cast<CurveObject>(curve);
    // A null curve and a curve of another implementation both fail the cast; the message tells
    // them apart.
    if (!model) throw HostError(curve ? "The curve does not belong to this host" : "No curve was given");
    return model;
}

// The curve refers to its document weakly, so this reference does not keep the document alive; do
// not store it.
Document& CurveObject::Doc() const { return *LockDocument(document_); }

const CurveData& CurveObject::Data() const {
    // Reads the shape's present outline, not a snapshot, so the shape must have one.
    if (shape_) return *shape_->State().outline;
    return free_;
}

CurveData& CurveObject::MutableData() {
    if (shape_) return shape_->MutableOutline();
    return free_;
}

void CurveObject::Enter(const char* operation) const {
    Doc().Enter(operation);
    // Sub-path, segment and node handles come through here as well, so they all stop working when
    // the shape dies. A free curve has no such check.
    if (shape_) shape_->CheckAlive();
}

HostSubPathListPtr CurveObject::SubPathListGet() {
    Enter("IVGCurve.SubPathListGet");
    return std::make_shared<SubPathListObject>(shared_from_this());
}

IVGSubPathPtr CurveObject::NewSubPathAt(double x, double y) {
    Enter("IVGCurve.NewSubPathAt");
    Document& document = Doc();
    // Opened before the data is touched and held until the return, so the whole edit lies inside
    // it.
    Document::ChangeScope scope(document);
    SubPathData subPath;
    // A new sub-path is one node without segments; LineTo and BezierTo extend it from there.
    subPath.nodes.push_back(NodeData{Point{document.ToMm(x), document.ToMm(y)}});
    CurveData& data = MutableData();
    data.subPaths.push_back(std::move(subPath));
    return std::make_shared<SubPathObject>(shared_from_this(), static_cast<int>(data.subPaths.size()) - 1);
}

IVGCurvePtr CurveObject::CopyGet() {
    Enter("IVGCurve.CopyGet");
    // Data is copied into the new curve, which has no shape: later edits on either side do not
    // reach the other.
    return Free(document_, Data());
}

// --- SubPathObject ---

const SubPathData& SubPathObject::Data() const {
    const CurveData& data = curve_->Data();
    // The handle remembers a position, not an identity. If sub-paths were removed before it, the
    // same index would name another one, and past the end it raises.
    if (index_ < 0 || index_ >= static_cast<int>(data.subPaths.size()))
        throw HostError("The sub-path no longer exists");
    return data.subPaths[index_];
}

SubPathData& SubPathObject::MutableData() {
    // Called only for its check, so a stale index raises before the curve is asked for writable
    // data.
    Data();
    return curve_->MutableData().subPaths[index_];
}

HostBool SubPathObject::IsClosedGet() {
    curve_->Enter("IVGSubPath.IsClosedGet");
    return ToHostBool(Data().closed);
}

void SubPathObject::IsClosedSet(HostBool closed) {
    curve_->Enter("IVGSubPath.IsClosedSet");
    Document::ChangeScope scope(curve_->Doc());
    // Setting the state it already has never asks for writable data.
    if (FromHostBool(closed) != Data().closed) MutableData().SetClosed(FromHostBool(closed));
}

IVGSegmentsPtr SubPathObject::SegmentListGet() {
    curve_->Enter("IVGSubPath.SegmentListGet");
    // Checked here so that a stale sub-path fails at once, not at the first use of the list.
    Data();
    return std::make_shared<SegmentListObject>(curve_, index_);
}

HostNodeListPtr SubPathObject::NodeListGet() {
    curve_->Enter("IVGSubPath.NodeListGet");
    Data();
    return std::make_shared<NodeListObject>(curve_, index_);
}

IVGNodePtr SubPathObject::HeadNodeGet() {
    curve_->Enter("IVGSubPath.HeadNodeGet");
    if (Data().nodes.empty()) throw HostError("The sub-path has no nodes");
    return std::make_shared<NodeObject>(curve_, index_, 0);
}

IVGNodePtr SubPathObject::TailNodeGet() {
    curve_->Enter("IVGSubPath.TailNodeGet");
    const SubPathData& data = Data();
    if (data.nodes.empty()) throw HostError("The sub-path has no nodes");
    return std::make_shared<NodeObject>(curve_, index_, static_cast<int>(data.nodes.size()) - 1);
}

double SubPathObject::BoxXGet() {
    curve_->Enter("IVGSubPath.BoxXGet");
    Box box = SubPathBounds(Data());
    // An empty box has no usable edge, so the position is given as 0.
    return curve_->Doc().FromMm(box.Empty() ? 0.0 : box.left);
}

double SubPathObject::BoxYGet() {
    curve_->Enter("IVGSubPath.BoxYGet");
    Box box = SubPathBounds(Data());
    // The Y of the box is its bottom edge; with the left edge from BoxXGet this makes the lower
    // left corner the origin.
    return curve_->Doc().FromMm(box.Empty() ? 0.0 : box.bottom);
}

double SubPathObject::BoxWidthGet() {
    curve_->Enter("IVGSubPath.BoxWidthGet");
    return curve_->Doc().FromMm(SubPathBounds(Data()).Width());
}

double SubPathObject::BoxHeightGet() {
    curve_->Enter("IVGSubPath.BoxHeightGet");
    return curve_->Doc().FromMm(SubPathBounds(Data()).Height());
}

IVGSegmentPtr SubPathObject::LineTo(double x, double y, int nodeKind) {
    curve_->Enter("IVGSubPath.LineTo");
    // An open sub-path has a free end to continue from; a closed one has none.
    if (Data().closed) throw HostError("The sub-path is closed");
    Document& document = curve_->Doc();
    Document::ChangeScope scope(document);
    SubPathData& data = MutableData();
    // Segment and node are added as a pair, which keeps an open sub-path one node ahead of its
    // segments: the first call turns one node and no segment into two nodes and one segment.
    // HeadNodeGet and TailNodeGet of a segment count on this.
    data.segments.push_back(SegmentData{});
    data.nodes.push_back(NodeData{Point{document.ToMm(x), document.ToMm(y)}, 0, false, nodeKind});
    return std::make_shared<SegmentObject>(curve_, index_, data.SegmentCount() - 1);
}

IVGSegmentPtr SubPathObject::BezierTo(double x, double y, double startControlX, double startControlY,
                                      double endControlX, double endControlY, int nodeKind) {
    curve_->Enter("IVGSubPath.BezierTo");
    if (Data().closed) throw HostError("The sub-path is closed");
    Document& document = curve_->Doc();
    Document::ChangeScope scope(document);
    SubPathData& data = MutableData();
    // Both control points are absolute positions in document units, like the end point, not
    // offsets from it.
    data.segments.push_back(SegmentData{SegmentType::Cubic,
                                        Point{document.ToMm(startControlX), document.ToMm(startControlY)},
                                        Point{document.ToMm(endControlX), document.ToMm(endControlY)}});
    data.nodes.push_back(NodeData{Point{document.ToMm(x), document.ToMm(y)}, 0, false, nodeKind});
    return std::make_shared<SegmentObject>(curve_, index_, data.SegmentCount() - 1);
}

// --- SegmentObject ---

const SubPathData& SegmentObject::SubPath() const {
    const CurveData& data = curve_->Data();
    if (subPath_ < 0 || subPath_ >= static_cast<int>(data.subPaths.size()))
        throw HostError("The segment no longer exists");
    return data.subPaths[subPath_];
}

const SegmentData& SegmentObject::Data() const {
    const SubPathData& subPath = SubPath();
    // The sub-path has already been checked by SubPath, so this tests only the position within it.
    if (index_ < 0 || index_ >= subPath.SegmentCount()) throw HostError("The segment no longer exists");
    return subPath.segments[index_];
}

int SegmentObject::KindGet() {
    curve_->Enter("IVGSegment.KindGet");
    return Data().type == SegmentType::Cubic ? SegmentCurve : SegmentLine;
}

IVGNodePtr SegmentObject::HeadNodeGet() {
    curve_->Enter("IVGSegment.HeadNodeGet");
    Data();
    // Segment i starts at node i, so the index carries over unchanged.
    return std::make_shared<NodeObject>(curve_, subPath_, index_);
}

IVGNodePtr SegmentObject::TailNodeGet() {
    curve_->Enter("IVGSegment.TailNodeGet");
    Data();
    int nodes = static_cast<int>(SubPath().nodes.size());
    // The remainder matters for the closing segment: with four nodes, segment 3 ends at (3 + 1) %
    // 4 = 0, the first node. In an open sub-path of three nodes, segment 1 ends at node 2.
    return std::make_shared<NodeObject>(curve_, subPath_, (index_ + 1) % nodes);
}

double SegmentObject::Handle1XGet() {
    curve_->Enter("IVGSegment.Handle1XGet");
    const SegmentData& data = Data();
    // A line stores no handles of its own, so the first one is reported at its start and the
    // second at its end.
    return curve_->Doc().FromMm(data.type == SegmentType::Cubic ? data.control1.x : SubPath().SegmentStart(index_).x);
}

double SegmentObject::Handle1YGet() {
    curve_->Enter("IVGSegment.Handle1YGet");
    const SegmentData& data = Data();
    return curve_->Doc().FromMm(data.type == SegmentType::Cubic ? data.control1.y : SubPath().SegmentStart(index_).y);
}

double SegmentObject::Handle2XGet() {
    curve_->Enter("IVGSegment.Handle2XGet");
    const SegmentData& data = Data();
    return curve_->Doc().FromMm(data.type == SegmentType::Cubic ? data.control2.x : SubPath().SegmentEnd(index_).x);
}

double SegmentObject::Handle2YGet() {
    curve_->Enter("IVGSegment.Handle2YGet");
    const SegmentData& data = Data();
    return curve_->Doc().FromMm(data.type == SegmentType::Cubic ? data.control2.y : SubPath().SegmentEnd(index_).y);
}

IVGSegmentPtr SegmentObject::NeighbourGet(int offset) {
    curve_->Enter("IVGSegment.NeighbourGet");
    Data();
    const SubPathData& subPath = SubPath();
    int count = subPath.SegmentCount();
    int target = index_ + offset;
    if (subPath.closed) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: from segment 0 of four, offset -1 gives -1, then 3. The check by Data above
        // rules out a count of zero.
        target = ((target % count) + count) % count;
    } else if (target < 0 || target >= count) {
        // An open sub-path does not wrap; stepping past either end gives null, not an error.
        return nullptr;
    }
    return std::make_shared<SegmentObject>(curve_, subPath_, target);
}

// --- NodeObject ---

const NodeData& NodeObject::Data() const {
    const CurveData& data = curve_->Data();
    // The order counts: the sub-path index is proven before it is used to reach the nodes.
    if (subPath_ < 0 || subPath_ >= static_cast<int>(data.subPaths.size()) || index_ < 0 ||
        index_ >= static_cast<int>(data.subPaths[subPath_].nodes.size()))
        throw HostError("The node no longer exists");
    return data.subPaths[subPath_].nodes[index_];
}

double NodeObject::XGet() {
    curve_->Enter("IVGNode.XGet");
    return curve_->Doc().FromMm(Data().at.x);
}

double NodeObject::YGet() {
    curve_->Enter("IVGNode.YGet");
    return curve_->Doc().FromMm(Data().at.y);
}

std::uint8_t NodeObject::FlagByteGet() {
    curve_->Enter("IVGNode.FlagByteGet");
    return Data().flags;
}

HostBool NodeObject::IsPickedGet() {
    curve_->Enter("IVGNode.IsPickedGet");
    return ToHostBool(Data().picked);
}

int NodeObject::NodeKindGet() {
    curve_->Enter("IVGNode.NodeKindGet");
    return Data().kind;
}

// --- lists ---

int SubPathListObject::CountGet() {
    curve_->Enter("HostSubPathList.CountGet");
    return static_cast<int>(curve_->Data().subPaths.size());
}

IVGSubPathPtr SubPathListObject::ItemAt(int index) {
    curve_->Enter("HostSubPathList.ItemAt");
    CheckItem(index, curve_->Data().subPaths.size());
    // The list position becomes the handle's index: item 1 is sub-path 0.
    return std::make_shared<SubPathObject>(curve_, index - 1);
}

int SegmentListObject::CountGet() {
    curve_->Enter("IVGSegments.CountGet");
    // A temporary handle borrows the lookup and error of SubPathObject. Data records no call of
    // its own, so the diagnostics show only CountGet.
    return SubPathObject(curve_, subPath_).Data().SegmentCount();
}

IVGSegmentPtr SegmentListObject::ItemAt(int index) {
    curve_->Enter("IVGSegments.ItemAt");
    CheckItem(index, SubPathObject(curve_, subPath_).Data().segments.size());
    return std::make_shared<SegmentObject>(curve_, subPath_, index - 1);
}

int NodeListObject::CountGet() {
    curve_->Enter("HostNodeList.CountGet");
    return static_cast<int>(SubPathObject(curve_, subPath_).Data().nodes.size());
}

IVGNodePtr NodeListObject::ItemAt(int index) {
    curve_->Enter("HostNodeList.ItemAt");
    CheckItem(index, SubPathObject(curve_, subPath_).Data().nodes.size());
    return std::make_shared<NodeObject>(curve_, subPath_, index - 1);
}

double CrossPointObject::PositionXGet() {
    // A crossing holds its own position and needs the document only for units and recording; it
    // does not look at the curves again.
    Document& document = *LockDocument(document_);
    document.Enter("IVGCrossPoint.PositionXGet");
    return document.FromMm(at_.x);
}

double CrossPointObject::PositionYGet() {
    Document& document = *LockDocument(document_);
    document.Enter("IVGCrossPoint.PositionYGet");
    return document.FromMm(at_.y);
}

int CrossPointListObject::CountGet() {
    // There is no curve to enter through, so the document is addressed directly and no shape is
    // checked.
    LockDocument(document_)->Enter("HostCrossPointList.CountGet");
    return static_cast<int>(points_.size());
}

IVGCrossPointPtr CrossPointListObject::ItemAt(int index) {
    LockDocument(document_)->Enter("HostCrossPointList.ItemAt");
    CheckItem(index, points_.size());
    return std::make_shared<CrossPointObject>(document_, points_[index - 1]);
}

}  // namespace glimra::drawhost
