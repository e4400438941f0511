/*
 * Gives callers handles through which they read and edit curves. A CurveObject stands for one
 * curve; the sub-path, segment, node and list objects hold a shared pointer to it plus positions,
 * and no geometry of their own, so many handles can refer to the same data. Crossings work
 * differently: they carry finished points in millimetres and a weak link to the document, with no
 * tie to the curves they came from.
 */
#pragma once
// The curve interfaces of the stand-in host: a curve (a shape's geometry
// or a free curve), its sub-paths, segments and nodes, and crossings.
// Sub-path, segment and node objects are positions (1-based on the
// interface, 0-based here) in their curve's data.
#include <memory>
#include <vector>

#include "drawhost/Shape.h"
#include "hostapi/HostCrossPointList.h"
#include "hostapi/HostNodeList.h"
#include "hostapi/HostSubPathList.h"
#include "hostapi/IVGCrossPoint.h"
#include "hostapi/IVGCurve.h"
#include "hostapi/IVGNode.h"
#include "hostapi/IVGSegment.h"
#include "hostapi/IVGSegments.h"
#include "hostapi/IVGSubPath.h"

namespace glimra::drawhost {

class CurveObject : public hostapi::IVGCurve, public std::enable_shared_from_this<CurveObject> {
public:
    // The live geometry of a shape: changes are journaled for undo.
    static std::shared_ptr<CurveObject> ForShape(const ShapePtr& shape);
    // A curve of its own, not in the document.
    static std::shared_ptr<CurveObject> Free(std::weak_ptr<Document> document, CurveData data = {});

    Document& Doc() const;
    ShapePtr OwnerShape() const { return shape_; }
    // Both accessors return references rather than copies, so take the data afresh after an edit
    // instead of keeping a reference across it.
    const CurveData& Data() const;
    CurveData& MutableData();
    void Enter(const char* operation) const;

    hostapi::HostSubPathListPtr SubPathListGet() override;
    hostapi::IVGSubPathPtr NewSubPathAt(double x, double y) override;
    hostapi::IVGCurvePtr CopyGet() override;
    // The parameter is a non-const reference, so the call can hand back a position on the segment
    // beside the segment itself.
    hostapi::IVGSegmentPtr SegmentAtPoint(double x, double y, double& parameter) override;
    hostapi::IVGSegmentPtr SegmentNearPoint(double x, double y, double tolerance, double& parameter) override;

private:
    // Private, so that curves come from ForShape or Free and are owned by a shared_ptr from the
    // start; shared_from_this would throw on a curve that no shared_ptr owns.
    CurveObject() = default;
    // Weak, so a curve that a caller still holds does not keep a closed document in memory.
    std::weak_ptr<Document> document_;
    // A strong reference: the shape object outlives its removal from the document for as long as a
    // curve still refers to it.
    ShapePtr shape_;
    CurveData free_;
};
using CurveObjectPtr = std::shared_ptr<CurveObject>;

// Data and MutableData belong to CurveObject, so code that was handed an interface pointer needs
// the concrete type to reach the geometry.
CurveObjectPtr AsModelCurve(const hostapi::IVGCurvePtr& curve);

class SubPathObject : public hostapi::IVGSubPath, public std::enable_shared_from_this<SubPathObject> {
public:
    // The index is stored unchecked and counts from 0: the sub-path that the interface calls 1 is
    // passed here as 0.
    SubPathObject(CurveObjectPtr curve, int index) : curve_(std::move(curve)), index_(index) {}
    const CurveObjectPtr& Curve() const { return curve_; }
    int Index() const { return index_; }
    const SubPathData& Data() const;
    SubPathData& MutableData();

    hostapi::HostBool IsClosedGet() override;
    void IsClosedSet(hostapi::HostBool closed) override;
    double LengthGet() override;
    hostapi::IVGSegmentsPtr SegmentListGet() override;
    hostapi::HostNodeListPtr NodeListGet() override;
    hostapi::IVGNodePtr HeadNodeGet() override;
    hostapi::IVGNodePtr TailNodeGet() override;
    double BoxXGet() override;
    double BoxYGet() override;
    double BoxWidthGet() override;
    double BoxHeightGet() override;
    hostapi::IVGSegmentPtr LineTo(double x, double y, int nodeKind) override;
    hostapi::IVGSegmentPtr BezierTo(double x, double y, double startControlX, double startControlY,
                                    double endControlX, double endControlY, int nodeKind) override;
    hostapi::HostCrossPointListPtr CrossingsWith(const hostapi::IVGSubPathPtr& other, int mode) override;

private:
    CurveObjectPtr curve_;
    // A plain number, not a link to the sub-path. If an earlier sub-path is removed, the same
    // number denotes a different one, so fetch handles again after such an edit.
    int index_;
};

class SegmentObject : public hostapi::IVGSegment {
public:
    // Both positions count from 0: (curve, 0, 2) is the third segment of the first sub-path.
    // Neither is checked here.
    SegmentObject(CurveObjectPtr curve, int subPath, int index)
        : curve_(std::move(curve)), subPath_(subPath), index_(index) {}
    const CurveObjectPtr& Curve() const { return curve_; }
    int SubPathIndex() const { return subPath_; }
    int Index() const { return index_; }
    const SubPathData& SubPath() const;
    const SegmentData& Data() const;

    int KindGet() override;
    void KindSet(int kind) override;
    hostapi::IVGNodePtr HeadNodeGet() override;
    hostapi::IVGNodePtr TailNodeGet() override;
    double Handle1XGet() override;
    double Handle1YGet() override;
    double Handle2XGet() override;
    double Handle2YGet() override;
    hostapi::IVGSegmentPtr NeighbourGet(int offset) override;
    void TangentDirectionSet(double angle) override;
    hostapi::IVGNodePtr SplitAtParam(double t, int mode) override;
    hostapi::HostCrossPointListPtr CrossingsWith(const hostapi::IVGSegmentPtr& other, int mode) override;

private:
    CurveObjectPtr curve_;
    int subPath_;
    int index_;
};

class NodeObject : public hostapi::IVGNode {
public:
    NodeObject(CurveObjectPtr curve, int subPath, int index)
        : curve_(std::move(curve)), subPath_(subPath), index_(index) {}
    const CurveObjectPtr& Curve() const { return curve_; }
    int SubPathIndex() const { return subPath_; }
    int Index() const { return index_; }
    const NodeData& Data() const;

    double XGet() override;
    double YGet() override;
    std::uint8_t FlagByteGet() override;
    hostapi::HostBool IsPickedGet() override;
    int NodeKindGet() override;
    void NodeKindSet(int kind) override;
    void OpenPathHere() override;

private:
    // Shared ownership keeps the curve alive while only a node handle is left, for example after
    // the caller has dropped the curve and its sub-path.
    CurveObjectPtr curve_;
    int subPath_;
    int index_;
};

class SubPathListObject : public hostapi::HostSubPathList {
public:
    explicit SubPathListObject(CurveObjectPtr curve) : curve_(std::move(curve)) {}
    int CountGet() override;
    hostapi::IVGSubPathPtr ItemAt(int index) override;

private:
    // The list stores only the curve, neither a count nor copies of the items, so nothing about
    // its contents is fixed when it is created.
    CurveObjectPtr curve_;
};

class SegmentListObject : public hostapi::IVGSegments {
public:
    SegmentListObject(CurveObjectPtr curve, int subPath) : curve_(std::move(curve)), subPath_(subPath) {}
    int CountGet() override;
    hostapi::IVGSegmentPtr ItemAt(int index) override;

private:
    CurveObjectPtr curve_;
    // Picks the sub-path whose segments are listed, counted from 0; like other positions it does
    // not follow the sub-path when the order changes.
    int subPath_;
};

class NodeListObject : public hostapi::HostNodeList {
public:
    NodeListObject(CurveObjectPtr curve, int subPath) : curve_(std::move(curve)), subPath_(subPath) {}
    int CountGet() override;
    hostapi::IVGNodePtr ItemAt(int index) override;

private:
    CurveObjectPtr curve_;
    int subPath_;
};

class CrossPointObject : public hostapi::IVGCrossPoint {
public:
    CrossPointObject(std::weak_ptr<Document> document, Point atMm) : document_(std::move(document)), at_(atMm) {}
    double PositionXGet() override;
    double PositionYGet() override;

private:
    std::weak_ptr<Document> document_;
    // Kept in millimetres, whatever unit the document uses. Document::FromMm turns 25.4 into 1
    // while the unit is inches.
    Point at_;
};

class CrossPointListObject : public hostapi::HostCrossPointList {
public:
    // Takes the points over by value, so later edits to the curves leave an existing list of
    // crossings as it was.
    CrossPointListObject(std::weak_ptr<Document> document, std::vector<Point> pointsMm)
        : document_(std::move(document)), points_(std::move(pointsMm)) {}
    int CountGet() override;
    hostapi::IVGCrossPointPtr ItemAt(int index) override;

private:
    std::weak_ptr<Document> document_;
    std::vector<Point> points_;
};

}  // namespace glimra::drawhost
