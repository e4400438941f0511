#pragma once
// The paths of one curve. The curve owns its paths: adding or setting a path
// stores a copy, reading one returns the owned path.
#include <initializer_list>
#include <memory>
#include <vector>

#include "hostapi/HostTypes.h"
#include "shapes/PlaneGeometry.h"

namespace glimra::shapes {

class TOnePathNew;

// Which contours an operation builds from the selected shapes.
enum class TDirection : unsigned char {
    qxContourOutside = 0,
    qxContourInside = 1,
    qxContourDuplicateOriginal = 2,
    qxContourClip = 3,
};
using enum TDirection;

// A set of TDirection, bit n for the direction of value n.
class TDirections {
public:
    constexpr TDirections() = default;
    constexpr TDirections(std::initializer_list<TDirection> directions) {
        for (TDirection d : directions) Include(d);
    }
    constexpr bool Contains(TDirection d) const { return (FBits & Bit(d)) != 0; }
    constexpr void Include(TDirection d) { FBits = static_cast<unsigned char>(FBits | Bit(d)); }
    constexpr void Exclude(TDirection d) { FBits = static_cast<unsigned char>(FBits & ~Bit(d)); }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr unsigned char Bits() const { return FBits; }
    constexpr bool operator==(const TDirections&) const = default;

private:
    static constexpr unsigned char Bit(TDirection d) { return static_cast<unsigned char>(1u << static_cast<unsigned>(d)); }
    unsigned char FBits = 0;
};

class TOneCurveNew {
public:
    TOneCurveNew();
    TOneCurveNew(const TOneCurveNew& Other);
    TOneCurveNew& operator=(const TOneCurveNew& Other);
    TOneCurveNew(TOneCurveNew&&) noexcept;
    TOneCurveNew& operator=(TOneCurveNew&&) noexcept;
    virtual ~TOneCurveNew();

    // A deep copy with the box, owned by the caller.
    std::unique_ptr<TOneCurveNew> GetCopy() const;

    int PathCount() const { return static_cast<int>(FPath.size()); }
    bool HasPath() const { return !FPath.empty(); }
    // 0-based; the owned path. Throws std::out_of_range outside the list.
    TOnePathNew& GetPath(int Item);
    const TOnePathNew& GetPath(int Item) const;
    TOnePathNew& Path(int Item) { return GetPath(Item); }
    const TOnePathNew& Path(int Item) const { return GetPath(Item); }
    // Stores a copy in place of path Item (out of range: nothing).
    void SetPath(int Item, const TOnePathNew& Value);
    // Appends a copy.
    void AddPath(const TOnePathNew& Value);
    // Takes the path over without copying.
    void AdoptPath(std::unique_ptr<TOnePathNew> Value);
    // Frees every path; the box stays.
    void ClearPaths();

    // The host's box of the shape read, or the paths' union after ApproximateCurve.
    const TRectDbl& BoundBox() const { return FBoundBox; }
    void SetBoundBox(const TRectDbl& Value) { FBoundBox = Value; }

    // Stones placed on all paths.
    int StoneCount() const;

    // Approximates the paths not yet approximated, takes the union of their
    // boxes and classifies them: 0 open, 1 closed outer path, -1 a closed
    // path inside an odd number of others.
    void ApproximateCurve();
    // Even-odd over the paths; False without paths.
    bool IsPointInsideCurve(double X, double Y);
    // Smallest distance from any path; MaxDistance without paths.
    double DistanceToPoint(double X, double Y);
    // Removes stones that lie nearer to an earlier stone of this curve than
    // the two radii plus Gap. Stones naming a catalog stone get its diameter.
    void RemoveStonesOverlapping(double Gap);

    // Reading from the host, in the document's current unit.
    // Replaces the paths by those of every curve inside Shape (itself
    // included); no paths when the host fails.
    void CreateCurveFromShape(const hostapi::IVGShapePtr& Shape);
    // Appends the paths of Count contours of Shape (Count - 1 when
    // StartOffset is 0), tagged 1 outside and -1 inside. Failures are silent.
    void AppendCurveFromShapeWithContour(const hostapi::IVGShapePtr& Shape, TDirection Direction,
                                         double StartOffset, double Offset, int Count, int Corners);
    // Replaces the paths by an inside contour of Shape at Offset (Shape
    // itself at 0) clipped with ClipShape. Failures are silent.
    void MakeClipShape(const hostapi::IVGShapePtr& Shape, const hostapi::IVGShapePtr& ClipShape, double Offset);

    // Writing to the host: a new curve shape on the active layer from the
    // paths, or nullptr (no document, no paths, or a host failure).
    hostapi::IVGShapePtr CreateIDrawShape() const;

private:
    std::vector<std::unique_ptr<TOnePathNew>> FPath;
    TRectDbl FBoundBox = EmptyRectDbl;
};

}  // namespace glimra::shapes
