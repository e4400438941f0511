#pragma once
// One shape of the stand-in host's document. The object is the shape
// itself: it keeps its identity across undo, so references stay valid;
// undo puts its state and place back.
#include <memory>
#include <string>
#include <vector>

#include "drawhost/ModelGeometry.h"
#include "drawhost/SiblingList.h"
#include "hostapi/HostConstants.h"
#include "hostapi/IVGShape.h"

namespace glimra::drawhost {

class Document;
class Layer;
struct SourceLink;

struct ShapeStyle {
    bool filled = false;
    Rgb fill;
    bool outlined = true;
    Rgb outline;
    double outlineWidth = 0.2;  // millimetres
    // Even-odd decides holes by crossings; nonzero (the default) by winding.
    bool evenOdd = false;
    double opacity = 1.0;  // of the whole shape
    double fillOpacity = 1.0;
    double outlineOpacity = 1.0;
    std::vector<double> dashes;  // millimetres, dash and gap in turn
    friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

struct TextContent {
    hostapi::HostString text;
    hostapi::HostString font;
    double size = 12.0;  // points
    int alignment = 0;  // HostTextAlignment: where Origin is on the line
    bool bold = false;
    bool italic = false;
    Point origin;
    // A text of several lines holds them apart with "\n". Where each line's
    // baseline starts, from Origin in ems of Size (Y up, in the text's own
    // frame); a line without an entry starts one line height below the last.
    std::vector<Point> lineStarts;
};

// How far below the one before a line without a start of its own begins, in ems.
inline constexpr double DefaultLineHeightEms = 1.2;

struct TextLine {
    hostapi::HostString text;
    Point start;  // baseline start, in the millimetres of Origin
};
// The lines of a text, each where it starts.
std::vector<TextLine> TextLines(const TextContent& content);

struct BitmapContent {
    std::string fileName;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Everything about a shape that undo restores in one piece, apart from its
// place in the document. Large parts are shared between undo steps.
struct ShapeState {
    int kind = hostapi::ShapeCurve;  // HostShapeKind
    hostapi::HostString label;
    // The drawn outline for every kind but groups; for a rectangle its four
    // sides, for a bitmap or text its box.
    std::shared_ptr<const CurveData> outline = std::make_shared<CurveData>();
    ShapeStyle style;
    double angle = 0.0;  // degrees, accumulated by rotations
    bool hasPivot = false;
    Point pivot;  // the rotation centre when set; else the centre of the bounds
    std::shared_ptr<const TextContent> text;
    std::shared_ptr<const BitmapContent> bitmap;
    // Areas of the drawing the shape shows through (clip paths of a file
    // read), in millimetres; all of them at once.
    std::vector<std::shared_ptr<const CurveData>> clips;
};

// Where a shape lies: at the top of a layer, among a group's members, or in
// a container's clip contents.
struct ShapeParent {
    Layer* layer = nullptr;
    std::weak_ptr<Shape> shape;
    bool clipContents = false;
};

class Shape : public hostapi::IVGShape, public std::enable_shared_from_this<Shape> {
public:
    Shape(std::weak_ptr<Document> document, ShapeState state);

    // --- the model ---
    // Raises when the document is closed.
    Document& Doc() const;
    std::shared_ptr<Document> DocPtr() const;
    const ShapeState& State() const { return state_; }
    // The state for changing: the old one is kept for undo first.
    ShapeState& MutableState();
    // A curve of this shape's outline that may be changed in place.
    CurveData& MutableOutline();
    void SetOutline(CurveData outline);

    // False once erased (or inside an erased shape), until undo brings it back.
    bool Alive() const;
    // Raises the host error for a deleted shape.
    void CheckAlive() const;
    // Raises the injected failure for Operation and checks the shape is usable.
    void Enter(const char* operation) const;
    bool IsGroupLike() const;
    const ShapeList& Members() const { return members_.View(); }
    const ShapeList& ClipContents() const { return clipContents_.View(); }
    const ShapeParent& Parent() const { return parent_; }
    ShapePtr ParentShape() const { return parent_.shape.lock(); }
    Layer* TopLayer() const;
    bool Selected() const { return selected_; }

    // In millimetres: the outline, the members of a group; a container's
    // clip contents do not reach past it.
    Box Bounds() const;
    // The exact bounds of the outline alone, kept until the state changes.
    Box OutlineBounds() const;
    // All of this shape's shapes at every depth, itself first.
    void CollectDeep(ShapeList& into, bool includeSelf) const;
    // A detached deep copy (members and clip contents too).
    ShapePtr CloneDeep() const;
    // The element of the file this shape was read from; empty for shapes
    // made since (copies included).
    const std::shared_ptr<const SourceLink>& Source() const { return source_; }
    void SetSource(std::shared_ptr<const SourceLink> source) { source_ = std::move(source); }
    void TranslateMm(double dx, double dy);

    // --- IVGShape ---
    int KindGet() override;
    hostapi::HostString LabelGet() override;
    void LabelSet(const hostapi::HostString& label) override;
    double XPosGet() override;
    double YPosGet() override;
    void XPosSet(double x) override;
    void YPosSet(double y) override;
    void PosSet(double x, double y) override;
    double WidthGet() override;
    double HeightGet() override;
    double BoundsLeftGet() override;
    double BoundsTopGet() override;
    double BoundsRightGet() override;
    double BoundsBottomGet() override;
    double AngleGet() override;
    double PivotXGet() override;
    double PivotYGet() override;
    void MoveBy(double dx, double dy) override;
    void ResizeTo(double width, double height) override;
    hostapi::IVGShapesPtr ChildShapesGet() override;
    hostapi::IVGShapePtr ContainerShapeGet() override;
    hostapi::IVGPowerClipPtr ClipContainerGet() override;
    void PlaceInsideContainer(const hostapi::IVGShapePtr& container, hostapi::HostBool keepPosition) override;
    hostapi::HostBool OrderCompare(const hostapi::IVGShapePtr& other) override;
    hostapi::IVGShapePtr CopyWithOffset(double dx, double dy) override;
    void Erase() override;
    void SelectionAdd() override;
    void SelectionRemove() override;
    void ApplyCommand() override;
    hostapi::IVGCurvePtr GeometryGet() override;
    hostapi::IVGFillPtr FillObjectGet() override;
    hostapi::IVGOutlinePtr OutlineObjectGet() override;
    void TurnIntoCurve() override;
    hostapi::IVGShapeRangePtr SplitIntoPieces() override;
    hostapi::IVGShapeRangePtr PiecesRangeGet() override;
    int HitTest(double x, double y, double tolerance) override;
    hostapi::HostEffectPtr NewContour(int direction, double offset, int steps, int colourBlend,
                                      const hostapi::IVGColorPtr& outlineColour,
                                      const hostapi::IVGColorPtr& fillColour,
                                      const hostapi::IVGColorPtr& fillEndColour, int spacingAcceleration,
                                      int colourAcceleration, int endShape, int cornerShape,
                                      double miterLimit) override;
    hostapi::HostEffectPtr NewBlendTo(const hostapi::IVGShapePtr& target, int steps, int colourBlend, int mode,
                                      double spacing, double angle, int loop, const hostapi::IVGShapePtr& path,
                                      int rotateAlongPath, int fuseStart, int fuseEnd, int flags) override;
    hostapi::IVGShapePtr ClipShapeMake(const hostapi::IVGShapePtr& other, hostapi::HostBool keepThis,
                                       hostapi::HostBool keepOther) override;

private:
    friend class Document;
    friend class SiblingList;
    // Moves a shape that is not in the document (a fresh copy) without
    // journaling; shared outlines are copied first.
    void TranslateMmDetached(double dx, double dy);

    std::weak_ptr<Document> document_;
    ShapeState state_;
    SiblingList members_;
    SiblingList clipContents_;
    ShapeParent parent_;
    bool alive_ = false;  // in the document
    bool selected_ = false;
    // The block of the sibling list that holds this shape.
    SiblingBlock* siblingBlock_ = nullptr;
    std::uint64_t journalStamp_ = 0;
    std::shared_ptr<const SourceLink> source_;
    // Counts the times the state was handed out for change or restored.
    std::uint64_t stateVersion_ = 0;
    mutable std::uint64_t boundsVersion_ = ~std::uint64_t{0};
    mutable const CurveData* boundsOutline_ = nullptr;
    mutable Box bounds_;
};

// The Shape behind an interface pointer of this host; raises for anything else.
ShapePtr AsModelShape(const hostapi::IVGShapePtr& shape);

}  // namespace glimra::drawhost
