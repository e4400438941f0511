#pragma once
// One host document: undo command groups, unit and anchor mode, the
// selection, searches, and the conversions of objects into shapes.
#include "glimra/build_config.h"
#include "hostapi/HostTypes.h"

namespace glimra::hostapi {

class IVGDocument : public HostObject {
public:
    // Command groups nest; only the outermost close adds one undo step.
    virtual void UndoGroupOpen(const HostString& name) = 0;
    virtual void UndoGroupClose() = 0;
    // Inside an open group: undoes that group's last Count closed sub-groups.
    // Outside: undoes and drops the last Count steps of the history.
    virtual void StepsBack(int count) = 0;

    virtual int MeasureUnitGet() = 0;
    virtual void MeasureUnitSet(int unit) = 0;
#if GLIMRA_OLD_TYPELIB
    // The older type library has these two slots two places earlier.
    virtual IVGCurvePtr NewCurveObject() = 0;
    virtual HostExportJobPtr BitmapFileExport(const HostString& fileName, int filter, int range, int imageType,
                                              int widthPixels, int heightPixels, int resolutionX, int resolutionY,
                                              int antiAliasing, HostBool dithered, HostBool transparent,
                                              HostBool useColourProfile, HostBool maintainLayers, int compression,
                                              const HostExportSettingsPtr& settings,
                                              const HostObjectPtr& extra) = 0;
#endif
    virtual int AnchorModeGet() = 0;
    virtual void AnchorModeSet(int mode) = 0;

#if !GLIMRA_OLD_TYPELIB
    virtual IVGCurvePtr NewCurveObject() = 0;
    virtual HostExportJobPtr BitmapFileExport(const HostString& fileName, int filter, int range, int imageType,
                                              int widthPixels, int heightPixels, int resolutionX, int resolutionY,
                                              int antiAliasing, HostBool dithered, HostBool transparent,
                                              HostBool useColourProfile, HostBool maintainLayers, int compression,
                                              const HostExportSettingsPtr& settings,
                                              const HostObjectPtr& extra) = 0;
#endif

    virtual IVGLayerPtr CurrentLayerGet() = 0;
    virtual void DeselectAll() = 0;
    // Every shape of the document's layers, top level; search them at every
    // depth with IVGShapes::SearchAll.
    virtual IVGShapesPtr SearchShapesGet() = 0;
    // The shape or range an object of this document stands for; raises for
    // any other object.
    virtual IVGShapePtr ShapeFromObject(const HostObjectPtr& object) = 0;
    virtual IVGShapeRangePtr RangeFromObject(const HostObjectPtr& object) = 0;

    // Waits for a click in the document. Returns 0 (clicked) with the point
    // in the document's unit, 1 cancelled, 2 timed out.
    virtual int ClickWait(double& x, double& y, int& shiftState, int timeoutSeconds, HostBool snap,
                          int cursor) = 0;
    virtual HostDocumentStatePtr StateObjectGet() = 0;
};

}  // namespace glimra::hostapi
