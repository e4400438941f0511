#pragma once
// Between the document model's curves and the geometry kernels, and the
// checks every geometric host operation shares.
#include "drawhost/ModelGeometry.h"
#include "drawhost/Shape.h"
#include "drawhost/geometry/PathTypes.h"

#include <2geom/affine.h>
#include <2geom/transforms.h>

namespace glimra::drawhost {

geometry::Point ToKernel(Point p);
Point FromKernel(geometry::Point p);
geometry::Segment ToKernel(const SubPathData& sub, int segment);
geometry::SubPath ToKernel(const SubPathData& sub);
geometry::Paths ToKernel(const CurveData& curve);
// Node kinds and flags are not carried; nodes start as cusps.
CurveData FromKernel(const geometry::Paths& paths);
geometry::Box ToKernel(const Box& box);

// The outlines of a shape and of the members of its groups, in millimetres
// (not the contents of a clip container).
geometry::Paths DeepOutline(const Shape& shape);
// Applies the transform to the shape and everything inside it (journaled).
void TransformShapeDeep(Shape& shape, const Geom::Affine& transform);

// The box a text's lines take as made, upright at its origin, from the
// font's advance, ascent and descent. Empty when no line has characters.
geometry::Box UprightTextBox(const TextContent& text, bool bold = false, bool italic = false);

// The glyph outlines of a text shape where the shape now lies: its box,
// moved, sized, turned or mirrored since it was made, carries the glyphs
// along. Empty for shapes without text.
geometry::Paths PlacedTextGlyphs(const ShapeState& state);

// Raises the host error unless every value is a finite number.
void RequireFinite(std::initializer_list<double> values, const char* operation);

// A copy of a shape (of this or another document) with its members and clip
// contents, appended at place.
ShapePtr CopyShapeInto(Document& doc, const Shape& source, const ShapeParent& place);

}  // namespace glimra::drawhost
