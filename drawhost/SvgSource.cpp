/*
 * Decides whether a shape still matches what was read from its SVG file, so that saving can tell
 * changed shapes from untouched ones. ChangedSinceRead compares a shape's place, state and child
 * lists with the snapshot in its SourceLink; SubtreeChangedSinceRead repeats that test down the
 * tree. The helpers compare by value, so an edit that was undone counts as no change.
 */
#include "drawhost/SvgSource.h"

namespace glimra::drawhost {

namespace {

// Node picking is not a change of the drawing.
bool SameCurve(const CurveData& a, const CurveData& b) {
    if (a.subPaths.size() != b.subPaths.size()) return false;
    for (std::size_t i = 0; i < a.subPaths.size(); ++i) {
        const SubPathData& p = a.subPaths[i];
        const SubPathData& q = b.subPaths[i];
        // Equal counts are settled here because the loops below index both subpaths with one
        // counter.
        if (p.closed != q.closed || p.nodes.size() != q.nodes.size() || p.segments.size() != q.segments.size())
            return false;
        for (std::size_t n = 0; n < p.nodes.size(); ++n)
            if (!(p.nodes[n].at == q.nodes[n].at) || p.nodes[n].flags != q.nodes[n].flags || p.nodes[n].kind != q.nodes[n].kind)
                return false;
        for (std::size_t s = 0; s < p.segments.size(); ++s) {
            const SegmentData& u = p.segments[s];
            const SegmentData& v = q.segments[s];
            if (u.type != v.type) return false;
            // Control points are compared for cubics only; on other segments a difference in them
            // does not count.
            if (u.type == SegmentType::Cubic && (!(u.control1 == v.control1) || !(u.control2 == v.control2))) return false;
        }
    }
    return true;
}

bool SameText(const TextContent& a, const TextContent& b) {
    return a.text == b.text && a.font == b.font && a.size == b.size && a.alignment == b.alignment && a.bold == b.bold &&
           a.italic == b.italic && a.origin == b.origin && a.lineStarts == b.lineStarts;
}

template <typename T, typename Same>
bool SameShared(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b, Same same) {
    // The same object, or null on both sides, needs no deeper comparison.
    if (a == b) return true;
    if (!a || !b) return false;
    return same(*a, *b);
}

bool SameState(const ShapeState& a, const ShapeState& b) {
    if (a.kind != b.kind || a.label != b.label || !(a.style == b.style) || a.angle != b.angle || a.hasPivot != b.hasPivot)
        return false;
    if (a.hasPivot && !(a.pivot == b.pivot)) return false;
    return SameShared(a.outline, b.outline, SameCurve) && SameShared(a.text, b.text, SameText) &&
           SameShared(a.bitmap, b.bitmap,
                      [](const BitmapContent& p, const BitmapContent& q) { return p.fileName == q.fileName; });
}

bool SameList(const std::vector<std::weak_ptr<Shape>>& read, const ShapeList& now) {
    if (read.size() != now.size()) return false;
    // Order counts: members read as A, B and now standing as B, A are a change. A shape that has
    // since been destroyed locks to null and so differs from a live one.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (read[i].lock() != now[i]) return false;
    return true;
}

}  // namespace

bool ChangedSinceRead(const Shape& shape) {
    const SourceLink* link = shape.Source().get();
    // Without a link there is no snapshot to compare with, so the shape counts as changed.
    if (!link) return true;
    const ShapeParent& parent = shape.Parent();
    if (parent.layer != link->readLayer || parent.clipContents != link->readClip ||
        parent.shape.lock() != link->readParent.lock())
        return true;
    return !SameState(shape.State(), link->read) || !SameList(link->readClipContents, shape.ClipContents()) ||
           (shape.IsGroupLike() && !SameList(link->readMembers, shape.Members()));
}

bool SubtreeChangedSinceRead(const Shape& shape) {
    // The shape's own test already notices members that joined or left, so the recursion only has
    // to find edits further down.
    if (ChangedSinceRead(shape)) return true;
    for (const ShapePtr& member : shape.Members())
        if (SubtreeChangedSinceRead(*member)) return true;
    for (const ShapePtr& content : shape.ClipContents())
        if (SubtreeChangedSinceRead(*content)) return true;
    return false;
}

}  // namespace glimra::drawhost
