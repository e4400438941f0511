#pragma once
// The geometry of the preview drawing component, free of painting: the
// content bounds and the fit, the zoom limits, the conversion between
// document units and pixels, the zoom step about the mouse, the pixel
// polyline of a path with its drawing chunks, and the hit test.
//
// The picture's last pixel column and row are W and H; the content is
// centred in the picture inside a 6-pixel margin and then panned by Pan
// (document units). Document Y grows upwards, pixel y downwards.
#include <optional>
#include <vector>

#include "controls/VortaPreviewShapes.h"

namespace glimra::controls {

inline constexpr double MinPreviewZoom = 0.001;
inline constexpr double MaxPreviewZoom = 1000.0;
inline constexpr double PreviewZoomStep = 1.5;
// Pixel coordinates never leave +-2^30, far beyond any picture, so that no
// far-out point or extreme zoom converts an out-of-range double to int.
inline constexpr double PixelCoordinateLimit = 1073741824.0;
inline constexpr int PreviewMargin = 6;
// Long paths are drawn in pieces of at most this many points (500 Beziers).
inline constexpr int MaxBezierChunkPoints = 1501;

struct PreviewPixel {
    int x = 0;
    int y = 0;
    bool operator==(const PreviewPixel&) const = default;
};

// Within MinPreviewZoom .. MaxPreviewZoom; a NaN gives the smallest zoom.
double ClampPreviewZoom(double zoom);
// Truncated toward zero after clamping to +-PixelCoordinateLimit; NaN gives 0.
int SafePixel(double value);

// The box of every segment's nodes (control points of Beziers included)
// and of every circle widened by its whole diameter on each side; bitmaps
// and the Enabled flags do not count. Nothing when no item gives a point.
std::optional<TVortaPreviewDRect> ContentBounds(const TVortaPreviewShapes& Shapes);
// The clamped zoom that fits Bounds into a picture of last pixel W, H; a
// side below 1 document unit counts as 1.
double FitZoom(const TVortaPreviewDRect& Bounds, int W, int H);

struct PreviewView {
    int W = 0;
    int H = 0;
    TVortaPreviewDRect Bounds;
    double Zoom = 1.0;
    TVortaPreviewBezierNode Pan;
};

class PreviewTransform {
public:
    explicit PreviewTransform(const PreviewView& View);
    PreviewPixel ToPixel(double X, double Y) const;
    TVortaPreviewBezierNode ToDocument(double x, double y) const;
    double Zoom() const { return zoom_; }

private:
    PreviewView view_;
    double zoom_;
    double ox_;
    double oy_;
};

struct PreviewZoom {
    double Zoom = 1.0;
    TVortaPreviewBezierNode Pan;
};
// One zoom step (x1.5 in, /1.5 out, within the limits) that keeps the
// document point under the mouse pixel where it is; at a limit nothing moves.
PreviewZoom ZoomAbout(const PreviewView& View, bool ZoomOut, double MouseX, double MouseY);

// The Bezier polyline of a path in pixels: the first segment's start node,
// then each segment's two control points and end node (a straight segment
// uses its own end nodes as control points). Empty without segments.
std::vector<PreviewPixel> PathPixels(const PreviewTransform& Transform, const TVortaPreviewPath& Path);

struct PointChunk {
    int First = 0;
    int Count = 0;
    bool operator==(const PointChunk&) const = default;
};
// Pieces of a Bezier polyline of PointCount points (1 + 3n) of at most
// MaxBezierChunkPoints points, each beginning with the last point of the one
// before.
std::vector<PointChunk> BezierChunks(int PointCount);

// The position of the shape whose segments pass nearest Point, within
// Tolerance (document units); shapes with a negative Index are skipped, an
// equal distance keeps the earlier shape; -1 when none is near enough.
int NearestShape(const TVortaPreviewShapes& Shapes, TVortaPreviewBezierNode Point, double Tolerance);

}  // namespace glimra::controls
