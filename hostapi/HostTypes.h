#pragma once
// The call conventions shared by every host interface: counted references,
// 16-bit booleans, wide strings and 1-based item indices.
#include <cstdint>
#include <memory>
#include <string>

namespace glimra::hostapi {

// Booleans cross the interface as 16 bits: -1 true, 0 false.
using HostBool = std::int16_t;
inline constexpr HostBool HostTrue = -1;
inline constexpr HostBool HostFalse = 0;
inline constexpr HostBool ToHostBool(bool value) { return value ? HostTrue : HostFalse; }
inline constexpr bool FromHostBool(HostBool value) { return value != HostFalse; }

// Shape names and other texts are wide strings.
using HostString = std::wstring;

// Items of shape collections and ranges are taken by a variant holding a
// 1-based index.
struct HostVariant {
    HostVariant(int index) : Index(index) {}  // NOLINT: implicit on purpose, as the host's variant
    int Index;
};

// Every interface derives from this, so that any of them can be handed to
// the "...FromObject" operations and tested for its real interface.
class HostObject {
public:
    virtual ~HostObject() = default;
};
using HostObjectPtr = std::shared_ptr<HostObject>;

class IVGApplication;
class IVGDocument;
class IVGLayer;
class IVGShapes;
class IVGShape;
class IVGShapeRange;
class IVGCurve;
class IVGSubPath;
class IVGSegments;
class IVGSegment;
class IVGNode;
class IVGCrossPoint;
class IVGColor;
class IVGFill;
class IVGOutline;
class IVGPowerClip;
class IVGWindow;
class HostView;
class HostSubPathList;
class HostNodeList;
class HostCrossPointList;
class HostEffect;
class HostExportSettings;
class HostExportJob;
class HostImportSettings;
class HostDocumentState;

using IVGApplicationPtr = std::shared_ptr<IVGApplication>;
using IVGDocumentPtr = std::shared_ptr<IVGDocument>;
using IVGLayerPtr = std::shared_ptr<IVGLayer>;
using IVGShapesPtr = std::shared_ptr<IVGShapes>;
using IVGShapePtr = std::shared_ptr<IVGShape>;
using IVGShapeRangePtr = std::shared_ptr<IVGShapeRange>;
using IVGCurvePtr = std::shared_ptr<IVGCurve>;
using IVGSubPathPtr = std::shared_ptr<IVGSubPath>;
using IVGSegmentsPtr = std::shared_ptr<IVGSegments>;
using IVGSegmentPtr = std::shared_ptr<IVGSegment>;
using IVGNodePtr = std::shared_ptr<IVGNode>;
using IVGCrossPointPtr = std::shared_ptr<IVGCrossPoint>;
using IVGColorPtr = std::shared_ptr<IVGColor>;
using IVGFillPtr = std::shared_ptr<IVGFill>;
using IVGOutlinePtr = std::shared_ptr<IVGOutline>;
using IVGPowerClipPtr = std::shared_ptr<IVGPowerClip>;
using IVGWindowPtr = std::shared_ptr<IVGWindow>;
using HostViewPtr = std::shared_ptr<HostView>;
using HostSubPathListPtr = std::shared_ptr<HostSubPathList>;
using HostNodeListPtr = std::shared_ptr<HostNodeList>;
using HostCrossPointListPtr = std::shared_ptr<HostCrossPointList>;
using HostEffectPtr = std::shared_ptr<HostEffect>;
using HostExportSettingsPtr = std::shared_ptr<HostExportSettings>;
using HostExportJobPtr = std::shared_ptr<HostExportJob>;
using HostImportSettingsPtr = std::shared_ptr<HostImportSettings>;
using HostDocumentStatePtr = std::shared_ptr<HostDocumentState>;

}  // namespace glimra::hostapi
