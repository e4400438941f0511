#pragma once
// Host versions 13 to 16: the same interfaces under the older type
// library's names.
#include "glimra/build_config.h"
#include "hostapi/HostTypes.h"

#if GLIMRA_OLD_TYPELIB
namespace glimra::hostapi {

using IDrawApplication = IVGApplication;
using IDrawDocument = IVGDocument;
using IDrawLayer = IVGLayer;
using IDrawShapes = IVGShapes;
using IDrawShape = IVGShape;
using IDrawShapeRange = IVGShapeRange;
using IDrawCurve = IVGCurve;
using IDrawSubPath = IVGSubPath;
using IDrawSegments = IVGSegments;
using IDrawSegment = IVGSegment;
using IDrawNode = IVGNode;
using IDrawCrossPoint = IVGCrossPoint;
using IDrawColor = IVGColor;
using IDrawFill = IVGFill;
using IDrawOutline = IVGOutline;
using IDrawPowerClip = IVGPowerClip;
using IDrawWindow = IVGWindow;

}  // namespace glimra::hostapi
#endif
