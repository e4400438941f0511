#include "editing/GuidePrintout.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "editing/EditProgress.h"
#include "editing/EditWindow.h"
#include "editing/ReadingStep.h"
#include "editing/StencilParams.h"
#include "hostapi/HostApi.h"
#include "hostapi/HostConstants.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

using hostapi::IVGShapePtr;

namespace {

constexpr int NumberLanguage = 2057;
constexpr double NumberShare = 0.6;  // the number's larger relative side
constexpr int DarkComponent = 180;
constexpr double GuideOutlineInches = 0.003;

hostapi::HostString Wide(const std::string& text) { return hostapi::HostString(text.begin(), text.end()); }

// A copy holding clip contents becomes a plain curve of its geometry, so the
// number is the only thing inside it.
IVGShapePtr WithoutClipContents(const IVGShapePtr& copy) {
    try {
        hostapi::IVGPowerClipPtr clip = copy->ClipContainerGet();
        if (!clip || clip->ContentsGet()->CountGet() <= 0) return copy;
        IVGShapePtr curve =
            shapes::HostApplication->CurrentLayerGet()->NewCurveShape(copy->GeometryGet()->CopyGet());
        curve->LabelSet(copy->LabelGet());
        copy->Erase();
        return curve;
    } catch (const std::exception&) {
        return copy;
    }
}

// White on a dark stone, black otherwise or when the stone's fill cannot be read.
void ColourNumber(const IVGShapePtr& copy, const IVGShapePtr& label) {
    bool dark = false;
    try {
        hostapi::IVGColorPtr colour = copy->FillObjectGet()->PaintColourGet();
        colour->ToRGBModel();
        dark = colour->RedGet() <= DarkComponent && colour->GreenGet() <= DarkComponent &&
               colour->BlueGet() <= DarkComponent;
    } catch (const std::exception&) {
        dark = false;
    }
    try {
        const int value = dark ? 255 : 0;
        label->FillObjectGet()->SolidPaint(shapes::HostApplication->NewRGBColour(value, value, value));
    } catch (const std::exception&) {
        // The number keeps the colour it was made with.
    }
}

// The factor that makes the number's larger relative side 60 % of the stone.
double NumberScale(const IVGShapePtr& copy, const IVGShapePtr& label) {
    try {
        const double f = std::max(label->WidthGet() / copy->WidthGet(), label->HeightGet() / copy->HeightGet());
        if (std::isfinite(f) && f > 0.0) return NumberShare / f;
    } catch (const std::exception&) {
    }
    return 1.0;
}

void ThinBlackOutline(hostapi::IVGDocument& document, const IVGShapePtr& copy) {
    try {
        hostapi::IVGOutlinePtr outline = copy->OutlineObjectGet();
        document.MeasureUnitSet(hostapi::UnitInch);
        outline->LineWidthSet(GuideOutlineInches);
        document.MeasureUnitSet(hostapi::UnitMillimetre);
        outline->LineColourGet()->RGBStore(0, 0, 0);
    } catch (const std::exception&) {
        // The copy keeps its outline; the work goes on in millimetres.
        try {
            document.MeasureUnitSet(hostapi::UnitMillimetre);
        } catch (const std::exception&) {
        }
    }
}

// One numbered copy of a stone, made beside it on the current layer.
IVGShapePtr NumberedCopy(hostapi::IVGDocument& document, const IVGShapePtr& stone, int number) {
    IVGShapePtr copy = stone->CopyWithOffset(0.0, 0.0);
    copy->TurnIntoCurve();
    copy = WithoutClipContents(copy);
    IVGShapePtr label = CreateNumberText(0.0, 0.0, std::to_string(number), 12.0f, "Arial");
    label->TurnIntoCurve();
    ColourNumber(copy, label);
    const double scale = NumberScale(copy, label);
    label->ResizeTo(label->WidthGet() * scale, label->HeightGet() * scale);
    label->PlaceInsideContainer(copy, hostapi::HostTrue);
    ThinBlackOutline(document, copy);
    return copy;
}

// Builds every group; a host failure ends the building, the groups made so
// far stay. Returns the merged group shapes.
std::vector<IVGShapePtr> BuildGuideGroups(hostapi::IVGDocument& document,
                                          std::vector<hostapi::IVGShapeRangePtr>& ranges) {
    std::vector<IVGShapePtr> groups;
    try {
        const double w = shapes::HostApplication->SelectionAsShapeGet()->WidthGet();
        std::size_t next = 0;
        for (std::size_t g = 0; g < StencilStoneTypes.size(); ++g) {
            const int number = static_cast<int>(g) + 1;
            hostapi::IVGShapeRangePtr range = shapes::HostApplication->NewShapeRange();
            ranges.push_back(range);
            const std::size_t end = next + static_cast<std::size_t>(StencilStoneTypes[g].Count);
            for (; next < end; ++next) {
                range->Append(NumberedCopy(document, StencilStones[next].OriginalPointer, number));
            }
            if (range->MemberShapesGet()->CountGet() <= 0) continue;
            groups.push_back(range->MergeToOne());
            const double x = range->PivotXGet();
            range->PlaceAt(x + GuideBaseGap + w + w + 3 * GuideBaseGap, w + 3 * GuideBaseGap);
        }
    } catch (const std::exception&) {
        // The printout ends here.
    }
    return groups;
}

// All groups become the selection at once.
void SelectGroups(hostapi::IVGDocument& document, const std::vector<hostapi::IVGShapeRangePtr>& ranges,
                  const std::vector<IVGShapePtr>& groups) {
    if (groups.empty()) return;
    try {
        DrawGuideLegend(groups.front(), ranges.front()->ValueAGet(), ranges.front()->ValueBGet() - GuideBaseGap);
        document.DeselectAll();
        hostapi::IVGShapeRangePtr all = shapes::HostApplication->NewShapeRange();
        for (const IVGShapePtr& group : groups) all->Append(group);
        all->MakeSelection();
    } catch (const std::exception&) {
        // The groups stay; only the selection is missing.
    }
}

}  // namespace

IVGShapePtr CreateNumberText(double X, double Y, const std::string& Text, float Size, const std::string& FontName) {
    IVGShapePtr text = shapes::HostApplication->CurrentLayerGet()->NewText(
        X, Y, Wide(Text), NumberLanguage, -1, Wide(FontName), Size, hostapi::HostFalse, hostapi::HostFalse, 0, 1);
    try {
        text->OutlineObjectGet()->NoLine();
        text->FillObjectGet()->SolidPaint(shapes::HostApplication->NewRGBColour(0, 0, 0));
    } catch (const std::exception&) {
        // The text keeps the host's style.
    }
    return text;
}

void DrawGuideLegend(const IVGShapePtr&, double, double) {}

void MakeGuidePrintout() {
    const shapes::THostStatus status = shapes::ConnectHost();
    StencilStones.clear();
    if (status.HasDocument && status.HasSelection) {
        SetEditProgressText(ProcessingSelectionText);
        StencilStones = ReadWithoutUndoStep(shapes::GetSelectedStones);
    }
    if (StencilStones.empty()) {
        StencilStoneTypes.clear();
        platform::GlimraMessage(SelectStonesInDocumentText, platform::MessageIcon::Information);
        return;
    }
    StencilStoneTypes = GroupStonesByID(StencilStones);

    shapes::HostFrameOptions options;
    options.groupName = L"Glimra3 Stencil";
    options.anchorMode = hostapi::AnchorBottomLeft;
    options.redraws = 1;
    options.restoreAfterGroup = true;
    shapes::HostOperationFrame frame(shapes::HostApplication, nullptr, options);
    std::vector<hostapi::IVGShapeRangePtr> ranges;
    const std::vector<IVGShapePtr> groups = BuildGuideGroups(*frame.Document(), ranges);
    SelectGroups(*frame.Document(), ranges, groups);
    frame.Close();
}

}  // namespace glimra::editing
