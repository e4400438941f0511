#pragma once
// The host application object: documents, the selection, new colours,
// ranges, curves and option objects, and redraw suspension.
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGApplication : public HostObject {
public:
    // Empty when the host has no document.
    virtual IVGDocumentPtr CurrentDocumentGet() = 0;
    virtual IVGLayerPtr CurrentLayerGet() = 0;
    // The shape made or imported last.
    virtual IVGShapePtr CurrentShapeGet() = 0;
    virtual IVGWindowPtr CurrentWindowGet() = 0;

    // A pseudo-shape whose children are the selected shapes, in selection
    // order; its size, position and transforms act on the whole selection.
    virtual IVGShapePtr SelectionAsShapeGet() = 0;
    virtual IVGShapeRangePtr SelectionAsRangeGet() = 0;

    virtual IVGColorPtr NewRGBColour(int red, int green, int blue) = 0;
    // A colour object meant to be offered to the user's colour picker.
    virtual IVGColorPtr NewColourForPicker(int colourModel) = 0;
    virtual IVGShapeRangePtr NewShapeRange() = 0;
    // An empty curve in the coordinates and unit of Document.
    virtual IVGCurvePtr NewCurveObject(const IVGDocumentPtr& document) = 0;
    virtual HostExportSettingsPtr NewExportSettings() = 0;
    virtual HostImportSettingsPtr NewImportSettings() = 0;

    virtual HostBool SuspendRedrawGet() = 0;
    virtual void SuspendRedrawSet(HostBool suspend) = 0;
};

}  // namespace glimra::hostapi
