#include "drawhost/SvgWriter.h"

#include <2geom/transforms.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "drawhost/Document.h"
#include "drawhost/SvgSource.h"
#include "drawhost/SvgStyle.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Values are written with their length, not measured again.
void SetValue(pugi::xml_attribute attribute, const std::string& value) { attribute.set_value(value.data(), value.size()); }

bool Finite(const Geom::Affine& affine) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(affine[i])) return false;
    return true;
}

// What the writer reads of the shapes of a list, asked for a few shapes
// ahead: the shapes lie all over memory, and each would otherwise wait for
// its parts one after another. Each step reads only what an earlier step
// asked for.
void PrefetchShapeParts(const Shape& shape) {
    const ShapeState& state = shape.State();
    __builtin_prefetch(state.label.data());
    __builtin_prefetch(state.outline.get());
}

void PrefetchShapePoints(const Shape& shape) {
    if (const CurveData* outline = shape.State().outline.get()) __builtin_prefetch(outline->subPaths.data());
}

void PrefetchShapeSegments(const Shape& shape) {
    const CurveData* outline = shape.State().outline.get();
    if (!outline || outline->subPaths.empty()) return;
    __builtin_prefetch(outline->subPaths.front().nodes.data());
    __builtin_prefetch(outline->subPaths.front().segments.data());
}

template <class Write>
void ForEachShape(const ShapeList& shapes, Write write) {
    const std::size_t count = shapes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 16 < count) __builtin_prefetch(&shapes[i + 16]->State());
        if (i + 12 < count) PrefetchShapeParts(*shapes[i + 12]);
        if (i + 8 < count) PrefetchShapePoints(*shapes[i + 8]);
        if (i + 4 < count) PrefetchShapeSegments(*shapes[i + 4]);
        write(*shapes[i]);
    }
}

class SvgWriter {
public:
    explicit SvgWriter(const Document& document)
        : document_(document), toSvg_(1, 0, 0, -1, 0, document.PageHeight()) {}

    void Write(pugi::xml_document& xml) {
        pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = xml.append_child("svg");
        root.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
        root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
        root.append_attribute("xmlns:inkscape") = "http://www.inkscape.org/namespaces/inkscape";
        root.append_attribute("xmlns:drawhost") = "urn:glimra:drawhost";
        std::string width = svg::FormatNumber(document_.PageWidth());
        std::string height = svg::FormatNumber(document_.PageHeight());
        root.append_attribute("width") = (width + "mm").c_str();
        root.append_attribute("height") = (height + "mm").c_str();
        // One user unit is one millimetre.
        root.append_attribute("viewBox") = ("0 0 " + width + " " + height).c_str();
        defs_ = root.append_child("defs");
        for (const auto& layer : document_.Layers()) {
            pugi::xml_node group = root.append_child("g");
            group.append_attribute("inkscape:groupmode") = "layer";
            group.append_attribute("inkscape:label") = svg::ToUtf8(layer->Name()).c_str();
            ForEachShape(layer->Shapes(), [&](const Shape& shape) { WriteShape(group, shape); });
        }
        if (!defs_.first_child()) root.remove_child(defs_);
    }

    // The file as it was read, with what the model changed written again:
    // elements of shapes that nothing changed stay as they are, changed
    // shapes are written in their element's place, new shapes where they
    // lie among the others, and elements of deleted shapes are removed.
    void Patch(pugi::xml_document& xml, const SvgSource& source) {
        xml.reset(source.xml);
        MapCopies(source.xml, xml);
        pugi::xml_node root = xml.document_element();
        root_ = root;
        for (const char* name : {"xmlns:xlink", "xmlns:inkscape", "xmlns:drawhost"})
            if (!root.attribute(name)) root.append_attribute(name) = NamespaceOf(name);
        scratch_ = root.append_child("scratch");
        for (const auto& layer : document_.Layers()) {
            const LayerSourceLink* link = layer->Source().get();
            if (link && link->source.get() == &source) {
                claimed_.push_back(link->element.internal_object());
                Claim(layer->Shapes(), source);
            }
        }
        std::sort(claimed_.begin(), claimed_.end(), std::less<>());
        RemoveUnclaimed(source);
        for (const auto& layer : document_.Layers()) {
            const LayerSourceLink* link = layer->Source().get();
            pugi::xml_node element;
            Geom::Affine inner = source.rootInner;
            if (link && link->source.get() == &source) {
                element = Copy(link->element);
                inner = link->inner;
            } else {
                element = root.append_child("g");
                element.append_attribute("inkscape:groupmode") = "layer";
                element.append_attribute("inkscape:label") = svg::ToUtf8(layer->Name()).c_str();
            }
            PatchChildren(layer->Shapes(), element, inner, source);
        }
        root.remove_child(scratch_);
        if (defs_ && !defs_.first_child()) root.remove_child(defs_);
    }

private:
    static const char* NamespaceOf(const std::string& name) {
        if (name == "xmlns:xlink") return "http://www.w3.org/1999/xlink";
        if (name == "xmlns:inkscape") return "http://www.inkscape.org/namespaces/inkscape";
        return "urn:glimra:drawhost";
    }

    // Pairs every node of the file as read with its copy.
    void MapCopies(const pugi::xml_document& from, pugi::xml_document& to) {
        std::vector<std::pair<pugi::xml_node, pugi::xml_node>> pending{{from, to}};
        while (!pending.empty()) {
            auto [original, copy] = pending.back();
            pending.pop_back();
            copies_.emplace_back(original.internal_object(), copy);
            for (pugi::xml_node a = original.first_child(), b = copy.first_child(); a && b;
                 a = a.next_sibling(), b = b.next_sibling())
                pending.emplace_back(a, b);
        }
        std::sort(copies_.begin(), copies_.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    }

    pugi::xml_node Copy(const pugi::xml_node& original) const {
        const auto found = std::lower_bound(copies_.begin(), copies_.end(), original.internal_object(),
                                            [](const auto& entry, pugi::xml_node_struct* node) { return std::less<>()(entry.first, node); });
        return found == copies_.end() || found->first != original.internal_object() ? pugi::xml_node() : found->second;
    }

    // The link of a shape whose element can stay: read from this file and
    // still among the siblings it was read with.
    static const SourceLink* KeptLink(const Shape& shape, const SvgSource& source) {
        const SourceLink* link = shape.Source().get();
        if (!link || link->source.get() != &source || !link->element) return nullptr;
        const ShapeParent& parent = shape.Parent();
        if (parent.layer != link->readLayer || parent.clipContents != link->readClip ||
            parent.shape.lock() != link->readParent.lock())
            return nullptr;
        return link;
    }

    void ClaimDeep(const Shape& shape) {
        if (const SourceLink* link = shape.Source().get(); link && link->element)
            claimed_.push_back(link->element.internal_object());
        for (const ShapePtr& member : shape.Members()) ClaimDeep(*member);
        for (const ShapePtr& content : shape.ClipContents()) ClaimDeep(*content);
    }

    void Claim(const ShapeList& shapes, const SvgSource& source) {
        for (const ShapePtr& shape : shapes) {
            const SourceLink* link = KeptLink(*shape, source);
            if (!link) continue;
            if (link->whole) {
                ClaimDeep(*shape);
                continue;
            }
            claimed_.push_back(link->element.internal_object());
            if (shape->IsGroupLike()) Claim(shape->Members(), source);
        }
    }

    // Elements of shapes that are gone; the file's order puts a parent
    // before what it holds.
    void RemoveUnclaimed(const SvgSource& source) {
        std::unordered_set<pugi::xml_node_struct*> removed;
        for (const pugi::xml_node& element : source.linkedElements) {
            if (std::binary_search(claimed_.begin(), claimed_.end(), element.internal_object(), std::less<>())) continue;
            bool inside = false;
            for (pugi::xml_node up = element.parent(); up && !inside; up = up.parent())
                inside = removed.count(up.internal_object()) > 0;
            if (inside) continue;
            removed.insert(element.internal_object());
            pugi::xml_node copy = Copy(element);
            copy.parent().remove_child(copy);
        }
    }

    // Places Node after the last shape written into Container.
    void Place(pugi::xml_node node, pugi::xml_node container,
               std::unordered_map<pugi::xml_node_struct*, pugi::xml_node>& cursors) {
        pugi::xml_node& cursor = cursors[container.internal_object()];
        if (!cursor) {
            if (node.parent() != container) container.prepend_move(node);
        } else {
            pugi::xml_node after = cursor.next_sibling();
            while (after && after != node) after = after.next_sibling();
            if (!after) container.insert_move_after(node, cursor);
        }
        cursor = node;
    }

    void PatchChildren(const ShapeList& shapes, pugi::xml_node element, const Geom::Affine& inner,
                       const SvgSource& source) {
        std::unordered_map<pugi::xml_node_struct*, pugi::xml_node> cursors;
        for (const ShapePtr& shape : shapes) {
            const SourceLink* link = KeptLink(*shape, source);
            if (!link) {
                Place(Fresh(*shape, inner), element, cursors);
                continue;
            }
            pugi::xml_node node = Copy(link->element);
            const pugi::xml_node container = Copy(link->parentElement);
            if (link->whole) {
                if (SubtreeChangedSinceRead(*shape)) node = Replace(node, *shape, link->outer);
            } else if (shape->IsGroupLike()) {
                if (ChangedSinceRead(*shape)) Rename(node, *shape);
                PatchChildren(shape->Members(), node, link->inner, source);
            } else if (ChangedSinceRead(*shape)) {
                node = Replace(node, *shape, link->outer);
            }
            Place(node, container, cursors);
        }
    }

    // A shape written from the model in an element's place, in the user
    // units Outer maps to the document.
    pugi::xml_node Fresh(const Shape& shape, const Geom::Affine& outer) {
        if (!defs_) defs_ = root_.prepend_child("defs");
        WriteShape(scratch_, shape);
        pugi::xml_node node = scratch_.last_child();
        // Written in page millimetres, Y down.
        const Geom::Affine place = toSvg_ * outer.inverse();
        if (!place.isIdentity(1e-12)) {
            std::string matrix = "matrix(";
            for (int i = 0; i < 6; ++i) matrix += svg::FormatNumber(place[i]) + (i < 5 ? "," : ")");
            node.prepend_attribute("transform") = matrix.c_str();
        }
        return node;
    }

    // Attributes the model writes, or that describe what it replaced.
    static bool Modelled(const std::string& name) {
        static const std::unordered_set<std::string> modelled = {
            "d", "x", "y", "width", "height", "cx", "cy", "r", "rx", "ry", "x1", "y1", "x2", "y2", "points",
            "transform", "href", "xlink:href", "dx", "dy", "rotate", "textLength", "lengthAdjust", "pathLength",
            "viewBox", "preserveAspectRatio", "style", "inkscape:label", "xml:space"};
        return modelled.count(name) > 0 || svg::ModelledProperty(name) || name.rfind("drawhost:", 0) == 0 ||
               name.rfind("sodipodi:", 0) == 0;
    }

    // A shape the model writes as a path or a text, in the user units of the element
    // it replaces (Frame maps them to the document): what counts in those
    // units (clip paths, gradients, patterns) keeps its place, and so does
    // the element's own transform.
    pugi::xml_node FreshInUnits(const Shape& shape, const Geom::Affine& frame) {
        const Geom::Affine page = toSvg_;
        const double units = unitsPerMm_;
        toSvg_ = frame.inverse();
        unitsPerMm_ = std::sqrt(std::fabs(toSvg_.det()));
        WriteShape(scratch_, shape);
        toSvg_ = page;
        unitsPerMm_ = units;
        return scratch_.last_child();
    }

    // A shape written as one element of its own (a path or a text), which
    // can take the units of the element it replaces.
    static bool WrittenAlone(const Shape& shape) {
        return !shape.IsGroupLike() && shape.ClipContents().empty() && shape.State().kind != ShapeBitmap;
    }

    pugi::xml_node Replace(pugi::xml_node old, const Shape& shape, const Geom::Affine& outer) {
        const SourceLink* own = shape.Source().get();
        const bool ownUnits = own && !own->whole && WrittenAlone(shape) && !own->inner.isSingular(1e-12) &&
                              Finite(own->inner.inverse());
        pugi::xml_node node = ownUnits ? FreshInUnits(shape, own->inner) : Fresh(shape, outer);
        // What the model does not hold stays with the shape; so does its
        // paint (a gradient, a class's colours) while nothing changed it.
        const SourceLink* link = shape.Source().get();
        const bool paintKept = link && shape.State().style == link->read.style && !shape.IsGroupLike();
        // A text's font family likewise, which the file may leave to the
        // renderer's own choice.
        const bool familyKept = link && link->read.text && shape.State().text &&
                                link->read.text->font == shape.State().text->font;
        auto keptAsRead = [paintKept, familyKept](const std::string& name) {
            return (paintKept && svg::PaintProperty(name)) || (familyKept && name == "font-family");
        };
        auto keep = [&](const std::string& name) { return !svg::ModelledProperty(name) || keptAsRead(name); };
        std::string kept = svg::Declarations(old.attribute("style").value(), keep);
        if (paintKept || familyKept)
            if (pugi::xml_attribute style = node.attribute("style"))
                style = svg::Declarations(style.value(), [&](const std::string& name) { return !keptAsRead(name); }).c_str();
        for (pugi::xml_attribute attribute : old.attributes()) {
            const std::string name = attribute.name();
            // A clip path counts in the element's own units, which the
            // written element keeps only when it had no transform.
            if (ownUnits && name == "transform") {
                node.append_attribute("transform") = attribute.value();
                continue;
            }
            const bool misplaced = name == "clip-path" && old.attribute("transform") && !ownUnits;
            const bool modelled = misplaced || (Modelled(name) && !keptAsRead(name));
            if (!modelled && !node.attribute(attribute.name())) node.append_attribute(attribute.name()) = attribute.value();
        }
        if (!kept.empty()) {
            pugi::xml_attribute style = node.attribute("style");
            if (!style) style = node.append_attribute("style");
            style = (kept + (*style.value() ? ";" : "") + style.value()).c_str();
        }
        old.parent().insert_move_after(node, old);
        old.parent().remove_child(old);
        return node;
    }

    // A group's own state: its name and what this host keeps of it.
    void Rename(pugi::xml_node node, const Shape& shape) {
        for (const char* name : {"inkscape:label", "drawhost:angle", "drawhost:pivot", "drawhost:kind"})
            node.remove_attribute(name);
        Name(node, shape);
        if (shape.State().kind != ShapeGroup) node.append_attribute("drawhost:kind") = shape.State().kind;
    }

    void Name(pugi::xml_node& node, const Shape& shape) {
        // The name goes into the label only: an id would come back as the
        // name of a shape that had none.
        if (!shape.State().label.empty()) SetValue(node.append_attribute("inkscape:label"), svg::ToUtf8(shape.State().label));
        if (shape.State().angle != 0.0)
            node.append_attribute("drawhost:angle") = svg::FormatNumber(shape.State().angle).c_str();
        if (shape.State().hasPivot)
            node.append_attribute("drawhost:pivot") =
                (svg::FormatNumber(shape.State().pivot.x) + " " + svg::FormatNumber(shape.State().pivot.y)).c_str();
    }

    // Every segment as the model holds it, so that a piece of no length
    // (a line from a point to itself) comes back too.
    std::string PathData(const CurveData& curve) const {
        std::string data;
        std::size_t points = 0;
        for (const SubPathData& path : curve.subPaths) points += path.nodes.size() + 2 * path.segments.size();
        data.reserve(points * 32);
        auto point = [&](const Point& at) {
            const Geom::Point p = Geom::Point(at.x, at.y) * toSvg_;
            if (!std::isfinite(p[Geom::X]) || !std::isfinite(p[Geom::Y]))
                throw HostError("A shape has a coordinate out of range and cannot be saved");
            svg::AppendNumber(data, p[Geom::X]);
            data += ',';
            svg::AppendNumber(data, p[Geom::Y]);
        };
        for (const SubPathData& path : curve.subPaths) {
            if (path.nodes.empty()) continue;
            if (!data.empty()) data += ' ';
            data += 'M';
            point(path.nodes.front().at);
            for (int i = 0; i < path.SegmentCount(); ++i) {
                const SegmentData& segment = path.segments[i];
                const bool closing = path.closed && i + 1 == path.SegmentCount();
                if (segment.type == SegmentType::Cubic) {
                    data += " C";
                    point(segment.control1);
                    data += ' ';
                    point(segment.control2);
                    data += ' ';
                    point(path.SegmentEnd(i));
                } else if (!closing) {
                    data += " L";
                    point(path.SegmentEnd(i));
                }
            }
            if (path.closed) data += " Z";
        }
        return data;
    }

    void WriteShape(pugi::xml_node& parent, const Shape& shape) {
        const ShapeState& state = shape.State();
        if (!shape.ClipContents().empty()) {
            pugi::xml_node container = parent.append_child("g");
            container.append_attribute("drawhost:role") = "container";
            WriteOwn(container, shape);
            std::string clipId = "clip" + std::to_string(++count_);
            pugi::xml_node clip = defs_.append_child("clipPath");
            clip.append_attribute("id") = clipId.c_str();
            clip.append_child("path").append_attribute("d") = PathData(*state.outline).c_str();
            pugi::xml_node contents = container.append_child("g");
            contents.append_attribute("clip-path") = ("url(#" + clipId + ")").c_str();
            ForEachShape(shape.ClipContents(), [&](const Shape& content) { WriteShape(contents, content); });
            return;
        }
        WriteOwn(parent, shape);
    }

    void WriteOwn(pugi::xml_node& parent, const Shape& shape) {
        const ShapeState& state = shape.State();
        if (shape.IsGroupLike()) {
            pugi::xml_node group = parent.append_child("g");
            Name(group, shape);
            if (state.kind != ShapeGroup) group.append_attribute("drawhost:kind") = state.kind;
            ForEachShape(shape.Members(), [&](const Shape& member) { WriteShape(group, member); });
            return;
        }
        if (state.kind == ShapeBitmap && state.bitmap) {
            Box box = CurveBounds(*state.outline);
            pugi::xml_node image = parent.append_child("image");
            Name(image, shape);
            image.append_attribute("x") = svg::FormatNumber(box.left).c_str();
            image.append_attribute("y") = svg::FormatNumber(document_.PageHeight() - box.top).c_str();
            image.append_attribute("width") = svg::FormatNumber(box.Width()).c_str();
            image.append_attribute("height") = svg::FormatNumber(box.Height()).c_str();
            image.append_attribute("xlink:href") = state.bitmap->fileName.c_str();
            image.append_attribute("drawhost:outline") = PathData(*state.outline).c_str();
            return;
        }
        if (state.kind == ShapeText && state.text) {
            const TextContent& content = *state.text;
            pugi::xml_node text = parent.append_child("text");
            Name(text, shape);
            // A line centred or ended at its position is written so, at that
            // position: the model holds where it starts, by the same
            // estimate of its width the reader takes off.
            const double anchor = content.alignment == 2 ? 0.5 : content.alignment == 3 ? 1.0 : 0.0;
            const double em = content.size * 25.4 / 72;
            // Where a line is written, in the units written.
            auto placed = [&](const TextLine& line) {
                const Geom::Point at =
                    Geom::Point(line.start.x + anchor * svg::EstimatedLineWidthEms(line.text.size()) * em, line.start.y) *
                    toSvg_;
                if (!std::isfinite(at[Geom::X]) || !std::isfinite(at[Geom::Y]))
                    throw HostError("A text has a position out of range and cannot be saved");
                return at;
            };
            const std::vector<TextLine> lines = TextLines(content);
            const Geom::Point first = placed(lines.front());
            text.append_attribute("x") = svg::FormatNumber(first[Geom::X]).c_str();
            text.append_attribute("y") = svg::FormatNumber(first[Geom::Y]).c_str();
            std::string css =
                "font-family:" + svg::ToUtf8(content.font) + ";font-size:" + svg::FormatNumber(em * unitsPerMm_);
            if (anchor != 0.0) css += anchor == 0.5 ? ";text-anchor:middle" : ";text-anchor:end";
            if (content.bold) css += ";font-weight:bold";
            if (content.italic) css += ";font-style:italic";
            css += ';';
            css += StyleCss(state.style, state.style.outlined);
            text.append_attribute("style") = css.c_str();
            text.append_attribute("drawhost:alignment") = content.alignment;
            // The drawn outline (glyphs or box) as this host made it.
            text.append_attribute("drawhost:outline") = PathData(*state.outline).c_str();
            for (const TextLine& line : lines) {
                // Readers fold spaces otherwise.
                if (line.text.find(L"  ") != std::wstring::npos || line.text.find(L'\t') != std::wstring::npos ||
                    (!line.text.empty() && (line.text.front() == L' ' || line.text.back() == L' '))) {
                    text.append_attribute("xml:space") = "preserve";
                    break;
                }
            }
            if (lines.size() == 1) {
                text.text().set(svg::ToUtf8(content.text).c_str());
                return;
            }
            // Each line at its own place, so other programs show them apart.
            for (const TextLine& line : lines) {
                pugi::xml_node span = text.append_child("tspan");
                const Geom::Point at = placed(line);
                span.append_attribute("x") = svg::FormatNumber(at[Geom::X]).c_str();
                span.append_attribute("y") = svg::FormatNumber(at[Geom::Y]).c_str();
                span.text().set(svg::ToUtf8(line.text).c_str());
            }
            return;
        }
        pugi::xml_node path = parent.append_child("path");
        Name(path, shape);
        if (state.kind != ShapeCurve) path.append_attribute("drawhost:kind") = state.kind;
        SetValue(path.append_attribute("d"), PathData(*state.outline));
        SetValue(path.append_attribute("style"), StyleCss(state.style, true));
    }

    // Fill and outline as CSS declarations, lengths in the units written.
    std::string StyleCss(const ShapeStyle& style, bool withStroke) const {
        std::string css;
        css.reserve(96);
        css += "fill:";
        css += style.filled ? svg::FormatColour(style.fill) : std::string("none");
        if (style.evenOdd) css += ";fill-rule:evenodd";
        if (style.fillOpacity != 1.0) {
            css += ";fill-opacity:";
            svg::AppendNumber(css, style.fillOpacity);
        }
        if (style.opacity != 1.0) {
            css += ";opacity:";
            svg::AppendNumber(css, style.opacity);
        }
        if (!withStroke) {
            css += ";stroke:none";
            return css;
        }
        css += ";stroke:";
        css += style.outlined ? svg::FormatColour(style.outline) : std::string("none");
        css += ";stroke-width:";
        svg::AppendNumber(css, style.outlineWidth * unitsPerMm_);
        if (style.outlineOpacity != 1.0) {
            css += ";stroke-opacity:";
            svg::AppendNumber(css, style.outlineOpacity);
        }
        if (!style.dashes.empty()) {
            css += ";stroke-dasharray:";
            for (std::size_t i = 0; i < style.dashes.size(); ++i) {
                if (i) css += ',';
                svg::AppendNumber(css, style.dashes[i] * unitsPerMm_);
            }
        }
        return css;
    }

    const Document& document_;
    Geom::Affine toSvg_;
    pugi::xml_node defs_;
    pugi::xml_node root_;
    pugi::xml_node scratch_;  // where new elements are made before they are placed
    double unitsPerMm_ = 1.0;  // of the units written
    // Sorted once filled, and searched: one block each, not a node per entry.
    std::vector<std::pair<pugi::xml_node_struct*, pugi::xml_node>> copies_;  // by the node as read
    std::vector<pugi::xml_node_struct*> claimed_;
    int count_ = 0;
};

void Build(const Document& document, pugi::xml_document& xml) {
    if (const std::shared_ptr<const SvgSource>& source = document.Source()) SvgWriter(document).Patch(xml, *source);
    else SvgWriter(document).Write(xml);
}

// A file as read keeps its own spacing: inside a text it is part of the text.
unsigned SaveFormat(const Document& document) {
    return document.Source() ? pugi::format_raw | pugi::format_no_declaration
                             : pugi::format_default | pugi::format_no_declaration;
}

// The saved text in blocks, each as large as all before it, joined once at
// the end: no buffer grown and copied again and again.
class BlockWriter : public pugi::xml_writer {
public:
    void write(const void* data, std::size_t size) override {
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size)
            blocks_.emplace_back().reserve(std::max({size, total_, std::size_t{1} << 16}));
        blocks_.back().append(static_cast<const char*>(data), size);
        total_ += size;
    }
    std::string Joined() {
        if (blocks_.size() == 1) return std::move(blocks_.front());
        std::string text;
        text.reserve(total_);
        for (const std::string& block : blocks_) text += block;
        return text;
    }

private:
    std::vector<std::string> blocks_;
    std::size_t total_ = 0;
};

}  // namespace

std::string WriteSvgText(const Document& document) {
    pugi::xml_document xml;
    Build(document, xml);
    BlockWriter out;
    xml.save(out, "  ", SaveFormat(document));
    return out.Joined();
}

// The file is written beside its target and put in its place only once it
// is complete: a save that fails half-way (a full disk) leaves the
// designer's file as it was.
void WriteSvgFile(const Document& document, const std::string& fileName) {
    const std::string text = WriteSvgText(document);
    namespace fs = std::filesystem;
    std::error_code error;
    // A link stays a link: the file it points to is the one replaced.
    fs::path target(fileName);
    if (fs::is_symlink(target, error)) {
        target = fs::weakly_canonical(target, error);
        if (error) throw HostError("Cannot write " + fileName + ": " + error.message());
    }
    fs::path partial = target;
    partial += ".saving";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            fs::remove(partial, error);
            throw HostError("Cannot write " + fileName);
        }
    }
    // A file replaced keeps who may read it.
    if (const fs::file_status status = fs::status(target, error); fs::exists(status))
        fs::permissions(partial, status.permissions(), error);
    fs::rename(partial, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw HostError("Cannot write " + fileName + ": " + error.message());
    }
}

}  // namespace glimra::drawhost
