// Every host operation the plug-in calls exists under its name: this file
// does not compile when one is missing.
#include <gtest/gtest.h>

#include "hostapi/HostApi.h"

namespace glimra::hostapi {
namespace {

// Takes pointers to members of any class and signature, since each argument's type is deduced on
// its own, and returns how many there are: three pointers give 3. The values are never used.
// Deduction needs one clear type for each argument, so a name that is overloaded in its interface
// does not compile here, even though it exists. Giving a listed operation a second overload
// therefore means casting its entry to the signature meant.
template <typename... Members>
constexpr int CountOperations(Members...) { return sizeof...(Members); }

// The work is done by the compiler. Taking an operation's address calls nothing and needs no
// application, document or shape, so this test can be built and run without any host, simulated or
// real. When it fails, it does so as a build error that names the operation, before a test program
// exists.
TEST(HostOperationChecklist, EveryOperationIsDeclared) {
    // Only names are checked, not signatures: an operation whose parameters or result change still
    // compiles here, and the callers have to show the difference. The list is kept by hand,
    // grouped by interface, so an operation the plug-in begins to call is covered once its name is
    // added. An operation inherited from a base interface can also be listed under the derived
    // one.
    constexpr int count = CountOperations(
        &IVGApplication::CurrentDocumentGet, &IVGApplication::CurrentLayerGet, &IVGApplication::CurrentShapeGet,
        &IVGApplication::CurrentWindowGet, &IVGApplication::NewColourForPicker, &IVGApplication::NewCurveObject,
        &IVGApplication::NewExportSettings, &IVGApplication::NewImportSettings, &IVGApplication::NewRGBColour,
        &IVGApplication::NewShapeRange, &IVGApplication::SelectionAsRangeGet, &IVGApplication::SelectionAsShapeGet,
        &IVGApplication::SuspendRedrawGet, &IVGApplication::SuspendRedrawSet,
        &IVGDocument::AnchorModeGet, &IVGDocument::AnchorModeSet, &IVGDocument::BitmapFileExport,
        &IVGDocument::ClickWait, &IVGDocument::CurrentLayerGet, &IVGDocument::DeselectAll,
        &IVGDocument::MeasureUnitGet, &IVGDocument::MeasureUnitSet, &IVGDocument::NewCurveObject,
        &IVGDocument::RangeFromObject, &IVGDocument::SearchShapesGet, &IVGDocument::ShapeFromObject,
        &IVGDocument::StateObjectGet, &IVGDocument::StepsBack, &IVGDocument::UndoGroupClose,
        &IVGDocument::UndoGroupOpen,
        &IVGLayer::FileImport, &IVGLayer::NewCircleShape, &IVGLayer::NewCurveShape, &IVGLayer::NewLineShape,
        &IVGLayer::NewRectangle, &IVGLayer::NewSpiralShape, &IVGLayer::NewText,
        &IVGShapes::AsRangeGet, &IVGShapes::CountGet, &IVGShapes::ItemAt, &IVGShapes::SearchAll,
        &IVGShape::AngleGet, &IVGShape::ApplyCommand, &IVGShape::BoundsBottomGet, &IVGShape::BoundsLeftGet,
        &IVGShape::BoundsRightGet, &IVGShape::BoundsTopGet, &IVGShape::ChildShapesGet, &IVGShape::ClipContainerGet,
        &IVGShape::ClipShapeMake, &IVGShape::ContainerShapeGet, &IVGShape::CopyWithOffset, &IVGShape::Erase,
        &IVGShape::FillObjectGet, &IVGShape::GeometryGet, &IVGShape::HeightGet, &IVGShape::HitTest,
        &IVGShape::KindGet, &IVGShape::LabelGet, &IVGShape::LabelSet, &IVGShape::MoveBy, &IVGShape::NewBlendTo,
        &IVGShape::NewContour, &IVGShape::OrderCompare, &IVGShape::OutlineObjectGet, &IVGShape::PiecesRangeGet,
        &IVGShape::PivotXGet, &IVGShape::PivotYGet, &IVGShape::PlaceInsideContainer, &IVGShape::PosSet,
        &IVGShape::ResizeTo, &IVGShape::SelectionAdd, &IVGShape::SelectionRemove, &IVGShape::SplitIntoPieces,
        &IVGShape::TurnIntoCurve, &IVGShape::WidthGet, &IVGShape::XPosGet, &IVGShape::XPosSet,
        &IVGShape::YPosGet, &IVGShape::YPosSet,
        &IVGShapeRange::AppendRange, &IVGShapeRange::Append, &IVGShapeRange::CopyWithOffset,
        &IVGShapeRange::CountGet, &IVGShapeRange::EraseAll, &IVGShapeRange::MakeSelection,
        &IVGShapeRange::MemberShapesGet, &IVGShapeRange::MergeToOne, &IVGShapeRange::Mirror,
        &IVGShapeRange::PivotXGet, &IVGShapeRange::PivotXSet, &IVGShapeRange::PivotYGet,
        &IVGShapeRange::PivotYSet, &IVGShapeRange::PlaceAt, &IVGShapeRange::SubRangeGet, &IVGShapeRange::TurnBy,
        &IVGShapeRange::ValueAGet, &IVGShapeRange::ValueBGet, &IVGShapeRange::ItemAt,
        &IVGCurve::CopyGet, &IVGCurve::NewSubPathAt, &IVGCurve::SegmentAtPoint, &IVGCurve::SegmentNearPoint,
        &IVGCurve::SubPathListGet,
        &IVGSubPath::BezierTo, &IVGSubPath::BoxHeightGet, &IVGSubPath::BoxWidthGet, &IVGSubPath::BoxXGet,
        &IVGSubPath::BoxYGet, &IVGSubPath::CrossingsWith, &IVGSubPath::HeadNodeGet, &IVGSubPath::IsClosedGet,
        &IVGSubPath::LengthGet, &IVGSubPath::LineTo, &IVGSubPath::NodeListGet, &IVGSubPath::SegmentListGet,
        &IVGSubPath::TailNodeGet,
        &IVGSegments::CountGet, &IVGSegments::ItemAt,
        &IVGSegment::CrossingsWith, &IVGSegment::HeadNodeGet, &IVGSegment::KindGet, &IVGSegment::KindSet,
        &IVGSegment::NeighbourGet, &IVGSegment::SplitAtParam, &IVGSegment::TailNodeGet,
        &IVGSegment::TangentDirectionSet, &IVGSegment::Handle1XGet, &IVGSegment::Handle1YGet,
        &IVGSegment::Handle2XGet, &IVGSegment::Handle2YGet,
        &IVGNode::FlagByteGet, &IVGNode::IsPickedGet, &IVGNode::NodeKindSet, &IVGNode::OpenPathHere,
        &IVGNode::XGet, &IVGNode::YGet,
        &IVGCrossPoint::PositionXGet, &IVGCrossPoint::PositionYGet,
        &IVGColor::CopyFrom, &IVGColor::PickByUser, &IVGColor::RGBStore, &IVGColor::ToRGBModel,
        &IVGColor::RedGet, &IVGColor::GreenGet, &IVGColor::BlueGet,
        &IVGFill::PaintColourGet, &IVGFill::SolidPaint,
        &IVGOutline::LineColourGet, &IVGOutline::LineWidthSet, &IVGOutline::NoLine,
        &IVGPowerClip::ContentsGet, &IVGPowerClip::ContentsTakeOut,
        &IVGWindow::Redraw, &IVGWindow::ViewGet,
        &HostView::VisibleRect, &HostSubPathList::CountGet, &HostSubPathList::ItemAt, &HostNodeList::ItemAt,
        &HostCrossPointList::ItemAt, &HostEffect::BlendObjectGet, &HostEffect::ContourObjectGet,
        &HostEffect::SplitToShapes, &HostExportSettings::OptionASet, &HostExportSettings::OptionBSet,
        &HostExportSettings::OptionCSet, &HostExportJob::Complete, &HostImportSettings::OptionSet,
        &HostDocumentState::ValueGet);
    // A floor, not an exact number: new entries need no change here, while a list cut to 150 or
    // fewer stops the build. The count has to be constexpr for this to be decided at compile time.
    static_assert(count > 150);
    SUCCEED();
}

#if GLIMRA_OLD_TYPELIB
// Built only when the macro is set to a nonzero value; an undefined macro counts as 0 in #if. The
// older names must be aliases of the same types: is_same_v refuses a derived or merely similar
// class. Code written with either name then shares the same pointers and overrides without
// conversion.
TEST(HostOperationChecklist, OlderTypeLibraryNamesTheSameInterfaces) {
    static_assert(std::is_same_v<IDrawApplication, IVGApplication>);
    static_assert(std::is_same_v<IDrawDocument, IVGDocument>);
    static_assert(std::is_same_v<IDrawShape, IVGShape>);
    SUCCEED();
}
#endif

}  // namespace
}  // namespace glimra::hostapi
