#pragma once
// The SVG file a document was read from, and each shape's and layer's tie to
// the element that made it. Saving starts from the file as read and writes
// only what the model changed, so everything the host does not model
// (definitions, style sheets, filters, ids, other programs' attributes)
// comes back as it came in.
#include <2geom/affine.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "drawhost/Shape.h"

namespace glimra::drawhost {

struct SvgSource {
    pugi::xml_document xml;
    // User units of the outermost element's children to document millimetres.
    Geom::Affine rootInner = Geom::identity();
    // Every element that made a shape or a layer: what no shape claims at
    // saving is gone from the drawing.
    std::vector<pugi::xml_node> linkedElements;
};

// Where a shape came from. Element is empty for the shapes inside a clone:
// those are written back together with the clone.
struct SourceLink {
    std::shared_ptr<const SvgSource> source;
    pugi::xml_node element;
    pugi::xml_node parentElement;
    // User units around the element, and of its children, to document millimetres.
    Geom::Affine outer = Geom::identity();
    Geom::Affine inner = Geom::identity();
    // A clone, or a clip container of this host: any change inside writes
    // the whole element again.
    bool whole = false;
    ShapeState read;
    Layer* readLayer = nullptr;
    std::weak_ptr<Shape> readParent;
    bool readClip = false;
    std::vector<std::weak_ptr<Shape>> readMembers, readClipContents;
};

struct LayerSourceLink {
    std::shared_ptr<const SvgSource> source;
    pugi::xml_node element;
    Geom::Affine inner = Geom::identity();
};

// Whether the shape's own state, place or its own list of members differs from what was read.
bool ChangedSinceRead(const Shape& shape);
// Whether anything in the shape or below it differs from what was read, or
// shapes joined or left.
bool SubtreeChangedSinceRead(const Shape& shape);

}  // namespace glimra::drawhost
