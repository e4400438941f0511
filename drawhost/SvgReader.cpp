#include "drawhost/SvgReader.h"

#include <2geom/elliptical-arc.h>
#include <2geom/exception.h>
#include <2geom/path.h>
#include <2geom/svg-path-parser.h>
#include <2geom/transforms.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "drawhost/Document.h"
#include "drawhost/SvgSource.h"
#include "drawhost/SvgStyle.h"
#include "drawhost/SvgStyleSheet.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// What an element takes over from its ancestors.
struct Inherited {
    Geom::Affine toDocument = Geom::identity();  // user units to document millimetres
    svg::Paint fill = svg::Paint::Solid(Rgb{});
    svg::Paint stroke = svg::Paint::None();
    double strokeWidth = 1.0;  // user units
    bool visible = true;
    Rgb colour;  // the color property, for currentColor
    bool evenOdd = false;
    double fillOpacity = 1.0, strokeOpacity = 1.0;
    double opacity = 1.0;  // the product of the element's and its groups'
    std::vector<double> dashes;  // user units
    double fontSize = 16.0;      // user units
    std::string fontFamily = "sans-serif";
    bool bold = false, italic = false;
    double anchor = 0.0;  // how much of a line's width lies before its position
    std::vector<std::shared_ptr<const CurveData>> clips;  // document millimetres
    // The viewport's size in user units, what percentages count from.
    double viewportWidth = 0, viewportHeight = 0;
};

// The numbers of a list, up to the first that is not one; a number out of
// range counts as none and ends the list too.
std::vector<double> Numbers(const char* text) {
    std::vector<double> values;
    const char* cursor = text ? text : "";
    while (true) {
        while (*cursor == ' ' || *cursor == ',' || *cursor == '\t' || *cursor == '\r' || *cursor == '\n') ++cursor;
        char* end = nullptr;
        const double value = std::strtod(cursor, &end);
        if (end == cursor || !std::isfinite(value)) break;
        values.push_back(value);
        cursor = end;
    }
    return values;
}

bool Finite(const Geom::Affine& affine) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(affine[i])) return false;
    return true;
}

bool Finite(const CurveData& curve) {
    auto finite = [](const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (const SubPathData& path : curve.subPaths) {
        for (const NodeData& node : path.nodes)
            if (!finite(node.at)) return false;
        for (const SegmentData& segment : path.segments)
            if (segment.type == SegmentType::Cubic && (!finite(segment.control1) || !finite(segment.control2))) return false;
    }
    return true;
}

class SvgReader {
public:
    SvgReader(Document& document, std::string sourceName, std::shared_ptr<SvgSource> kept)
        : document_(document), source_(std::move(sourceName)), kept_(std::move(kept)) {}

    void Read() {
        pugi::xml_node root = kept_->xml.document_element();
        root_ = root;
        if (std::strcmp(LocalName(root), "svg") != 0) Fail("it is not an SVG file (the root element is <" + std::string(root.name()) + ">)");
        ReadStyleSheets(root);
        Inherited inherited = RootFrame(root);
        kept_->rootInner = inherited.toDocument;
        LinkLayer(*document_.ActiveLayer(), root, inherited);
        if (Undisplayed(root)) return;
        Document::ChangeScope scope(document_);
        bool firstLayer = true;
        for (pugi::xml_node child : root.children()) {
            if (child.type() != pugi::node_element) continue;
            if (IsLayer(child)) {
                if (Undisplayed(child)) continue;  // a hidden layer brings nothing, not even itself
                const HostString layerName = svg::FromUtf8(child.attribute("inkscape:label").value());
                if (!firstLayer || !document_.ActiveLayer()->Shapes().empty())
                    document_.SetActiveLayer(document_.AddLayer(layerName));
                if (firstLayer) document_.ActiveLayer()->SetName(layerName);
                firstLayer = false;
                Layer* layer = document_.ActiveLayer().get();
                Inherited inner = Descend(child, inherited);
                LinkLayer(*layer, child, inner);
                for (pugi::xml_node shape : child.children()) ReadElement(shape, inner, ShapeParent{layer, {}, false});
            } else {
                ReadElement(child, inherited, ShapeParent{document_.ActiveLayer().get(), {}, false});
            }
        }
        if (!document_.Layers().empty()) document_.SetActiveLayer(document_.Layers().front());
        FinishLinks();
    }

    void ReadStyleSheets(const pugi::xml_node& root) {
        std::vector<pugi::xml_node> pending{root};
        while (!pending.empty()) {
            pugi::xml_node element = pending.back();
            pending.pop_back();
            if (std::strcmp(LocalName(element), "style") == 0) {
                std::string css;
                for (pugi::xml_node text : element.children())
                    if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata) css += text.value();
                sheet_.Add(css);
                continue;
            }
            // Children in reverse, so that sheets are read in the file's order.
            std::vector<pugi::xml_node> children;
            for (pugi::xml_node child : element.children())
                if (child.type() == pugi::node_element) children.push_back(child);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }

    void LinkLayer(Layer& layer, const pugi::xml_node& element, const Inherited& inner) {
        auto link = std::make_shared<LayerSourceLink>();
        link->source = kept_;
        link->element = element;
        link->inner = inner.toDocument;
        layer.SetSource(std::move(link));
    }

    // Ties a shape to the element that made it, once everything is read.
    struct PendingLink {
        ShapePtr shape;
        SourceLink link;
    };

    void Link(const ShapePtr& shape, const pugi::xml_node& element, const Geom::Affine& inner, bool whole = false) {
        SourceLink link;
        link.source = kept_;
        link.element = element;
        link.parentElement = element.parent();
        link.outer = outers_.empty() ? kept_->rootInner : outers_.back();
        link.inner = inner;
        link.whole = whole;
        pending_.push_back(PendingLink{shape, std::move(link)});
    }

    void FinishLinks() {
        // A clone or a container is tied last to the element that holds it all.
        std::unordered_map<const Shape*, std::size_t> last;
        for (std::size_t i = 0; i < pending_.size(); ++i) last[pending_[i].shape.get()] = i;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            PendingLink& pending = pending_[i];
            const Shape& shape = *pending.shape;
            if (!shape.Alive() || last[&shape] != i) continue;
            SourceLink& link = pending.link;
            link.read = shape.State();
            link.readLayer = shape.Parent().layer;
            link.readParent = shape.Parent().shape;
            link.readClip = shape.Parent().clipContents;
            link.readMembers.assign(shape.Members().begin(), shape.Members().end());
            link.readClipContents.assign(shape.ClipContents().begin(), shape.ClipContents().end());
            if (link.element && !cloneDepthOf_.count(pending.shape.get())) kept_->linkedElements.push_back(link.element);
            else link.element = pugi::xml_node();
            pending.shape->SetSource(std::make_shared<const SourceLink>(std::move(link)));
        }
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const { throw HostError("Cannot read " + source_ + ": " + reason); }

    static const char* LocalName(const pugi::xml_node& node) {
        const char* name = node.name();
        const char* colon = std::strrchr(name, ':');
        return colon ? colon + 1 : name;
    }

    // A link's target: xlink:href, else the plain href of newer files.
    static std::string Href(const pugi::xml_node& node) {
        const char* href = node.attribute("xlink:href").value();
        return *href ? href : node.attribute("href").value();
    }

    // visibility: hidden and collapse hide, visible shows again; anything
    // else keeps what the parent said.
    void ApplyVisibility(const pugi::xml_node& node, bool& visible) const {
        if (auto visibility = Property(node, "visibility")) {
            if (*visibility == "hidden" || *visibility == "collapse") visible = false;
            else if (*visibility == "visible") visible = true;
        }
    }

    static bool IsLayer(const pugi::xml_node& node) {
        return std::strcmp(LocalName(node), "g") == 0 &&
               std::strcmp(node.attribute("inkscape:groupmode").value(), "layer") == 0;
    }

    Inherited RootFrame(const pugi::xml_node& root) {
        std::vector<double> viewBox = Numbers(root.attribute("viewBox").value());
        bool hasViewBox = viewBox.size() == 4 && viewBox[2] > 0 && viewBox[3] > 0;
        auto width = svg::LengthMm(root.attribute("width").value());
        auto height = svg::LengthMm(root.attribute("height").value());
        const double px = 25.4 / 96;
        double widthMm = width.value_or(hasViewBox ? viewBox[2] * px : 210.0);
        double heightMm = height.value_or(hasViewBox ? viewBox[3] * px : 297.0);
        if (!(widthMm > 0) || !(heightMm > 0)) Fail("the drawing has no size");
        // What the host writes back must open again: a page it cannot print
        // to twelve digits is refused.
        if (widthMm < MinPageMm || heightMm < MinPageMm || widthMm > MaxPageMm || heightMm > MaxPageMm)
            Fail("the page size is out of range (" + svg::FormatNumber(widthMm) + " by " + svg::FormatNumber(heightMm) +
                 " mm)");
        document_.SetPageSize(widthMm, heightMm);
        Inherited inherited;
        const Geom::Affine toPage = hasViewBox ? svg::ViewBoxTransform(viewBox[0], viewBox[1], viewBox[2], viewBox[3], widthMm,
                                                                       heightMm, root.attribute("preserveAspectRatio").value())
                                               : Geom::Affine(Geom::Scale(px));
        // SVG's Y grows downwards, the document's upwards.
        inherited.toDocument = toPage * Geom::Affine(1, 0, 0, -1, 0, heightMm);
        if (!Finite(inherited.toDocument)) Fail("the viewBox takes the drawing out of range");
        inherited.viewportWidth = hasViewBox ? viewBox[2] : widthMm / px;
        inherited.viewportHeight = hasViewBox ? viewBox[3] : heightMm / px;
        return Descend(root, inherited, false);
    }

    // The style sheet's !important rules, the style attribute, the sheet's
    // other rules, then the presentation attribute.
    std::optional<std::string> Property(const pugi::xml_node& node, const char* name) const {
        std::optional<svg::StyleSheet::Value> rule;
        if (!sheet_.Empty()) rule = sheet_.Property(node, name);
        if (rule && rule->important) return rule->text;
        if (auto value = svg::StyleProperty(node.attribute("style").value(), name)) return value;
        if (rule) return rule->text;
        pugi::xml_attribute attribute = node.attribute(name);
        if (attribute) return std::string(attribute.value());
        return std::nullopt;
    }

    Inherited Descend(const pugi::xml_node& node, Inherited inherited, bool withTransform = true) const {
        if (withTransform && node.attribute("transform")) {
            try {
                inherited.toDocument = svg::ParseTransform(node.attribute("transform").value()) * inherited.toDocument;
            } catch (const std::invalid_argument& error) {
                Fail(std::string(error.what()) + Where(node));
            }
            if (!Finite(inherited.toDocument)) Fail("the transform takes the drawing out of range" + Where(node));
        }
        if (auto colour = Property(node, "color"))
            if (auto paint = svg::ParseColour(*colour); paint && !paint->current) inherited.colour = paint->colour;
        if (auto fill = Property(node, "fill"))
            if (auto paint = svg::ParsePaint(*fill)) inherited.fill = Resolved(*paint, inherited);
        if (auto stroke = Property(node, "stroke"))
            if (auto paint = svg::ParsePaint(*stroke)) inherited.stroke = Resolved(*paint, inherited);
        if (auto width = Property(node, "stroke-width"))
            if (auto value = svg::UserLength(*width); value && std::isfinite(*value)) inherited.strokeWidth = *value;
        if (auto rule = Property(node, "fill-rule")) {
            if (*rule == "evenodd") inherited.evenOdd = true;
            else if (*rule == "nonzero") inherited.evenOdd = false;
        }
        if (auto value = Property(node, "fill-opacity")) inherited.fillOpacity = Fraction(*value, inherited.fillOpacity);
        if (auto value = Property(node, "stroke-opacity")) inherited.strokeOpacity = Fraction(*value, inherited.strokeOpacity);
        if (auto value = Property(node, "opacity")) inherited.opacity *= Fraction(*value, 1.0);
        if (auto value = Property(node, "stroke-dasharray")) inherited.dashes = Dashes(*value, inherited.dashes);
        ReadFont(node, inherited);
        ApplyVisibility(node, inherited.visible);
        if (auto clip = Property(node, "clip-path"); clip && clipDepth_ < 4) {
            ++clipDepth_;  // a clip path clipped by one of its own is not followed far
            if (auto area = ClipArea(*clip, inherited)) inherited.clips.push_back(std::move(area));
            --clipDepth_;
        }
        return inherited;
    }

    // An opacity: a number or a percentage, held to 0..1.
    static double Fraction(const std::string& text, double fallback) {
        auto value = svg::Number(text);
        if (!value) return fallback;
        if (text.find('%') != std::string::npos) *value /= 100;
        return std::clamp(*value, 0.0, 1.0);
    }

    // A dash list: "none", or lengths (an odd count repeats); a list that
    // cannot be drawn draws a solid line.
    static std::vector<double> Dashes(const std::string& text, const std::vector<double>& fallback) {
        if (text == "none") return {};
        std::vector<double> dashes;
        std::string piece;
        std::string spaced = text + ' ';
        double sum = 0;
        for (char c : spaced) {
            if (c != ',' && c != ' ' && c != '\t') {
                piece += c;
                continue;
            }
            if (piece.empty()) continue;
            auto value = svg::UserLength(piece);
            if (!value || *value < 0 || !std::isfinite(*value) || piece.find('%') != std::string::npos) return fallback;
            dashes.push_back(*value);
            sum += *value;
            piece.clear();
        }
        if (!(sum > 0)) return {};
        if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
        return dashes;
    }

    void ReadFont(const pugi::xml_node& node, Inherited& inherited) const {
        if (auto size = Property(node, "font-size")) {
            const std::string text = *size;
            auto value = svg::Number(text);
            const std::size_t unit = text.find_first_not_of("0123456789.+-eE ");
            const std::string suffix = unit == std::string::npos ? "" : text.substr(unit);
            // A size of none or below is not a size: the parent's stays, as
            // a renderer keeps it, and what is saved reads back the same.
            std::optional<double> user;
            if (value && suffix == "%") user = inherited.fontSize * *value / 100;
            else if (value && suffix == "em") user = inherited.fontSize * *value;
            else user = svg::UserLength(text);
            if (user && *user > 0 && std::isfinite(*user)) inherited.fontSize = *user;
        }
        if (auto family = Property(node, "font-family")) {
            std::string first = family->substr(0, family->find(','));
            std::erase(first, '\'');
            std::erase(first, '"');
            if (!first.empty()) inherited.fontFamily = first;
        }
        if (auto weight = Property(node, "font-weight")) {
            if (*weight == "bold" || *weight == "bolder") inherited.bold = true;
            else if (*weight == "normal" || *weight == "lighter") inherited.bold = false;
            else if (auto number = svg::Number(*weight)) inherited.bold = *number >= 600;
        }
        if (auto style = Property(node, "font-style")) inherited.italic = *style == "italic" || *style == "oblique";
        if (auto anchor = Property(node, "text-anchor")) {
            if (*anchor == "middle") inherited.anchor = 0.5;
            else if (*anchor == "end") inherited.anchor = 1.0;
            else if (*anchor == "start") inherited.anchor = 0.0;
        }
    }

    // Colours from the element's colour or from a paint server: a gradient
    // draws here in the mean of its stops.
    svg::Paint Resolved(svg::Paint paint, const Inherited& inherited) const {
        if (paint.current) {
            paint.current = false;
            paint.colour = inherited.colour;
        }
        if (!paint.server.empty()) {
            if (auto flat = FlatColour(paint.server)) {
                const std::string server = paint.server;
                paint = *flat;
                paint.server = server;
            } else if (!paint.hasFallback) {
                paint.none = true;  // a missing server draws nothing
            }
        }
        return paint;
    }

    std::optional<svg::Paint> FlatColour(const std::string& id) const {
        pugi::xml_node server = const_cast<SvgReader&>(*this).ElementById(id);
        // Stops may come from the gradient this one refers to.
        for (int hops = 0; server && hops < 16; ++hops) {
            const std::string kind = LocalName(server);
            if (kind == "pattern") return svg::Paint::Solid(Rgb{128, 128, 128});
            if (kind != "linearGradient" && kind != "radialGradient") return std::nullopt;
            double red = 0, green = 0, blue = 0, alpha = 0;
            int stops = 0;
            for (pugi::xml_node stop : server.children()) {
                if (stop.type() != pugi::node_element || std::strcmp(LocalName(stop), "stop") != 0) continue;
                svg::Paint colour = svg::Paint::Solid(Rgb{});
                if (auto text = Property(stop, "stop-color"))
                    if (auto parsed = svg::ParseColour(*text); parsed && !parsed->current) colour = *parsed;
                const double opacity = Fraction(Property(stop, "stop-opacity").value_or("1"), 1.0) * colour.alpha;
                red += colour.colour.red;
                green += colour.colour.green;
                blue += colour.colour.blue;
                alpha += opacity;
                ++stops;
            }
            if (stops > 0) {
                svg::Paint paint = svg::Paint::Solid(Rgb{static_cast<int>(std::lround(red / stops)),
                                                          static_cast<int>(std::lround(green / stops)),
                                                          static_cast<int>(std::lround(blue / stops))});
                paint.alpha = alpha / stops;
                return paint;
            }
            const std::string href = Href(server);
            if (href.size() < 2 || href[0] != '#') return svg::Paint::None();
            server = const_cast<SvgReader&>(*this).ElementById(href.substr(1));
        }
        return std::nullopt;
    }

    // display:none takes the element and all inside it out of the drawing.
    bool Undisplayed(const pugi::xml_node& node) const { return Property(node, "display") == "none"; }

    // A length of a viewport: a percentage counts from Reference.
    double ViewportLength(const pugi::xml_node& node, const char* name, double reference, double fallback) const {
        std::string text = node.attribute(name).value();
        if (!node.attribute(name)) return fallback;
        if (auto last = text.find_last_not_of(" \t\r\n"); last != std::string::npos && text[last] == '%') {
            auto value = svg::Number(text.substr(0, last));
            if (!value) Fail("the attribute " + std::string(name) + " is not a number" + Where(node));
            return *value / 100 * reference;
        }
        return Attribute(node, name, fallback);
    }

    // A nested <svg> places its contents in a viewport of its own, the
    // viewBox fitted into it as on the outermost element. Empty when the
    // viewport has no room (its contents are not drawn).
    std::optional<Inherited> NestedViewport(const pugi::xml_node& node, Inherited inherited) const {
        const double x = ViewportLength(node, "x", inherited.viewportWidth, 0);
        const double y = ViewportLength(node, "y", inherited.viewportHeight, 0);
        const double width = ViewportLength(node, "width", inherited.viewportWidth, inherited.viewportWidth);
        const double height = ViewportLength(node, "height", inherited.viewportHeight, inherited.viewportHeight);
        if (!(width > 0) || !(height > 0)) return std::nullopt;
        Geom::Affine place = Geom::Translate(x, y);
        std::vector<double> viewBox = Numbers(node.attribute("viewBox").value());
        if (viewBox.size() == 4 && viewBox[2] > 0 && viewBox[3] > 0) {
            place = svg::ViewBoxTransform(viewBox[0], viewBox[1], viewBox[2], viewBox[3], width, height,
                                          node.attribute("preserveAspectRatio").value()) *
                    place;
            inherited.viewportWidth = viewBox[2];
            inherited.viewportHeight = viewBox[3];
        } else {
            inherited.viewportWidth = width;
            inherited.viewportHeight = height;
        }
        inherited.toDocument = place * inherited.toDocument;
        return inherited;
    }

    std::string Where(const pugi::xml_node& node) const {
        std::string where = " in <" + std::string(node.name()) + ">";
        if (node.attribute("id")) where += " id \"" + std::string(node.attribute("id").value()) + "\"";
        return where;
    }

    enum class Axis { X, Y, Diagonal };
    // A length of a shape: a percentage counts from the viewport's width,
    // height or normalised diagonal.
    double Length(const pugi::xml_node& node, const char* name, const Inherited& inherited, Axis axis) const {
        const std::string text = node.attribute(name).value();
        const std::size_t last = text.find_last_not_of(" \t\r\n");
        if (last == std::string::npos || text[last] != '%') return Attribute(node, name);
        auto value = svg::Number(text.substr(0, last));
        if (!value) Fail("the attribute " + std::string(name) + " is not a number" + Where(node));
        const double w = inherited.viewportWidth, h = inherited.viewportHeight;
        const double reference = axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2);
        return *value / 100 * reference;
    }

    double Attribute(const pugi::xml_node& node, const char* name, double fallback = 0.0) const {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) return fallback;
        auto value = svg::UserLength(attribute.value());
        if (!value) Fail("the attribute " + std::string(name) + " is not a number" + Where(node));
        if (!std::isfinite(*value)) Fail("the attribute " + std::string(name) + " is out of range" + Where(node));
        return *value;
    }

    // The name (label, else id) and what this host saved of the rotation.
    static void ReadIdentity(const pugi::xml_node& node, ShapeState& state) {
        const char* label = node.attribute("inkscape:label").value();
        state.label = svg::FromUtf8(*label ? label : node.attribute("id").value());
        state.angle = node.attribute("drawhost:angle").as_double(0.0);
        if (!std::isfinite(state.angle)) state.angle = 0.0;
        std::vector<double> pivot = Numbers(node.attribute("drawhost:pivot").value());
        if (pivot.size() == 2) {
            // Saved in document millimetres.
            state.hasPivot = true;
            state.pivot = Point{pivot[0], pivot[1]};
        }
    }

    // The kind this host saved with an element, where it fits what the
    // element draws: a group stays a kind of group, a path one of the
    // outlines, and a text or a picture what it is. Anything else in the
    // file gives the element's own kind.
    static int StoredKind(const pugi::xml_node& node, int own) {
        pugi::xml_attribute stored = node.attribute("drawhost:kind");
        if (!stored) return own;
        const int kind = stored.as_int(own);
        auto groupLike = [](int k) { return k == ShapeGroup || k == ShapeContourGroup || k == ShapeBlendGroup; };
        auto outline = [](int k) { return k == ShapeRectangle || k == ShapeEllipse || k == ShapeCurve || k == ShapePolygon; };
        if (groupLike(own)) return groupLike(kind) ? kind : own;
        if (outline(own)) return outline(kind) ? kind : own;
        return own;
    }

    ShapeState StateFor(const pugi::xml_node& node, const Inherited& inherited, int kind, CurveData outline) const {
        ShapeState state;
        state.kind = kind;
        state.kind = StoredKind(node, kind);
        ReadIdentity(node, state);
        TransformCurve(outline, inherited.toDocument);
        if (!Finite(outline)) Fail("a coordinate is out of range" + Where(node));
        state.outline = std::make_shared<CurveData>(std::move(outline));
        state.style.filled = !inherited.fill.none;
        state.style.fill = inherited.fill.colour;
        state.style.outlined = !inherited.stroke.none && inherited.strokeWidth > 0;
        state.style.outline = inherited.stroke.colour;
        const double scale = std::sqrt(std::fabs(inherited.toDocument.det()));
        state.style.outlineWidth = inherited.strokeWidth * scale;
        state.style.evenOdd = inherited.evenOdd;
        state.style.fillOpacity = inherited.fillOpacity * inherited.fill.alpha;
        state.style.outlineOpacity = inherited.strokeOpacity * inherited.stroke.alpha;
        state.style.opacity = inherited.opacity;
        for (double dash : inherited.dashes) state.style.dashes.push_back(dash * scale);
        state.clips = inherited.clips;
        if (!std::isfinite(state.style.outlineWidth)) Fail("the stroke width is out of range" + Where(node));
        return state;
    }

    ShapePtr Insert(ShapeState state, const ShapeParent& parent) {
        if (cloneDepth_ > 0) CountCloned();
        auto shape = std::make_shared<Shape>(document_.weak_from_this(), std::move(state));
        document_.Append(shape, parent);
        if (cloneDepth_ > 0) cloneDepthOf_.insert(shape.get());
        return shape;
    }

    // Clones are counted on what they build: each clone drawn and each shape
    // it makes, clones of clones in full.
    void CountCloned() {
        if (++cloned_ > MaxCloned)
            Fail("it clones shapes more than " + std::to_string(MaxCloned) + " times (each clone and each shape it draws)");
    }

    static CurveData Polyline(const std::vector<double>& points, bool closed) {
        CurveData curve;
        SubPathData path;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            const Point at{points[i], points[i + 1]};
            // Pieces of no length draw nothing, as in path data.
            if (!path.nodes.empty() && path.nodes.back().at == at) continue;
            path.nodes.push_back(NodeData{at});
            if (path.nodes.size() > 1) path.segments.push_back(SegmentData{});
        }
        if (closed && path.nodes.size() > 2 && path.nodes.back().at == path.nodes.front().at) {
            path.nodes.pop_back();
            path.segments.pop_back();
        }
        if (path.nodes.size() < 2) return curve;
        if (closed) path.SetClosed(true);
        curve.subPaths.push_back(std::move(path));
        return curve;
    }

    // Counts the levels of elements being read, so that no file can nest
    // deeper than the reader's stack holds.
    class Nesting {
    public:
        Nesting(const SvgReader& reader, const pugi::xml_node& node) : reader_(reader) {
            if (++reader_.depth_ > MaxDepth)
                reader_.Fail("elements are nested more than " + std::to_string(MaxDepth) + " deep" + reader_.Where(node));
        }
        ~Nesting() { --reader_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        const SvgReader& reader_;
    };

    void ReadElement(const pugi::xml_node& node, const Inherited& outer, const ShapeParent& parent) {
        if (node.type() != pugi::node_element) return;
        Nesting nesting(*this, node);
        std::string name = LocalName(node);
        if (NotDrawn(name.c_str()) || Undisplayed(node)) return;
        Inherited inherited = Descend(node, outer);
        outers_.push_back(outer.toDocument);
        ReadDrawn(node, name, inherited, parent);
        outers_.pop_back();
    }

    void ReadDrawn(const pugi::xml_node& node, const std::string& name, const Inherited& inherited,
                   const ShapeParent& parent) {
        if (name == "svg") {
            if (std::optional<Inherited> inner = NestedViewport(node, inherited)) ReadGroup(node, *inner, parent);
            return;
        }
        if (name == "g" || name == "a" || name == "switch") {
            ReadGroup(node, inherited, parent);
            return;
        }
        if (name == "use") {
            ReadUse(node, inherited, parent);
            return;
        }
        if (!inherited.visible && name != "text") return;  // a text's lines may be visible on their own
        if (name == "text") {
            ReadText(node, inherited, parent);
            return;
        }
        CurveData outline;
        int kind = ShapeCurve;
        if (!BasicOutline(node, name, inherited, outline, kind)) return;
        if (kind == ShapeBitmap) outline = SavedOutline(node).value_or(std::move(outline));
        if (outline.Empty()) return;
        ShapeState state = StateFor(node, inherited, kind, std::move(outline));
        if (kind == ShapeBitmap) {
            auto bitmap = std::make_shared<BitmapContent>();
            bitmap->fileName = Href(node);
            state.bitmap = bitmap;
            state.style.filled = false;
            state.style.outlined = false;
        }
        Link(Insert(std::move(state), parent), node, inherited.toDocument);
    }

    // The outline of a basic shape, in its user units; false for elements
    // of other kinds. A shape of no size gives an empty outline.
    bool BasicOutline(const pugi::xml_node& node, const std::string& name, const Inherited& inherited, CurveData& outline,
                      int& kind) const {
        if (name == "path") {
            try {
                outline = FromPathVector(Geom::parse_svg_path(node.attribute("d").value()));
            } catch (const Geom::SVGPathParseError&) {
                Fail("bad path data" + Where(node));
            } catch (const Geom::Exception& error) {
                Fail(std::string(error.what()) + Where(node));
            }
        } else if (name == "rect") {
            double x = Length(node, "x", inherited, Axis::X), y = Length(node, "y", inherited, Axis::Y);
            double w = Length(node, "width", inherited, Axis::X), h = Length(node, "height", inherited, Axis::Y);
            if (!(w > 0) || !(h > 0)) return true;
            outline = RectangleOutline(x, y, x + w, y + h);
            kind = ShapeRectangle;
            RoundCorners(node, inherited, x, y, w, h, outline);
        } else if (name == "circle" || name == "ellipse") {
            double rx = name == "circle" ? Length(node, "r", inherited, Axis::Diagonal) : Length(node, "rx", inherited, Axis::X);
            double ry = name == "circle" ? rx : Length(node, "ry", inherited, Axis::Y);
            if (!(rx > 0) || !(ry > 0)) return true;
            outline = EllipseOutline(Point{Length(node, "cx", inherited, Axis::X), Length(node, "cy", inherited, Axis::Y)}, rx, ry);
            kind = ShapeEllipse;
        } else if (name == "line") {
            outline = Polyline({Length(node, "x1", inherited, Axis::X), Length(node, "y1", inherited, Axis::Y), Length(node, "x2", inherited, Axis::X), Length(node, "y2", inherited, Axis::Y)},
                               false);
        } else if (name == "polyline" || name == "polygon") {
            outline = Polyline(Numbers(node.attribute("points").value()), name == "polygon");
        } else if (name == "image") {
            double x = Length(node, "x", inherited, Axis::X), y = Length(node, "y", inherited, Axis::Y);
            double w = Length(node, "width", inherited, Axis::X), h = Length(node, "height", inherited, Axis::Y);
            if (!(w > 0) || !(h > 0)) return true;
            outline = RectangleOutline(x, y, x + w, y + h);
            kind = ShapeBitmap;
        } else {
            return false;  // not drawn by this host
        }
        return true;
    }

    // Rounded corners of a rectangle: rx and ry, one standing for the
    // other when it is missing, each at most half the side.
    void RoundCorners(const pugi::xml_node& node, const Inherited& inherited, double x, double y, double w, double h,
                      CurveData& outline) const {
        auto radius = [&](const char* name, Axis axis) {
            const pugi::xml_attribute attribute = node.attribute(name);
            if (!attribute || std::strcmp(attribute.value(), "auto") == 0) return -1.0;
            return std::max(0.0, Length(node, name, inherited, axis));
        };
        double rx = radius("rx", Axis::X), ry = radius("ry", Axis::Y);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        rx = std::min(rx, w / 2);
        ry = std::min(ry, h / 2);
        if (!(rx > 0) || !(ry > 0)) return;
        Geom::Path path(Geom::Point(x + rx, y));
        auto side = [&](double px, double py) {
            if (path.finalPoint() != Geom::Point(px, py)) path.appendNew<Geom::LineSegment>(Geom::Point(px, py));
        };
        auto corner = [&](double px, double py) {
            path.appendNew<Geom::EllipticalArc>(rx, ry, 0.0, false, true, Geom::Point(px, py));
        };
        side(x + w - rx, y);
        corner(x + w, y + ry);
        side(x + w, y + h - ry);
        corner(x + w - rx, y + h);
        side(x + rx, y + h);
        corner(x, y + h - ry);
        side(x, y + ry);
        corner(x + rx, y);
        path.close(true);
        outline = FromPathVector(Geom::PathVector(path));
    }

    // The area a clip-path reference leaves visible, in document
    // millimetres: the union of the clip path's shapes, placed in the user
    // units of the element that refers to it. Empty when there is none.
    std::shared_ptr<const CurveData> ClipArea(const std::string& reference, const Inherited& inherited) const {
        const std::optional<svg::Paint> target = svg::ParsePaint(reference);
        if (!target || target->server.empty()) return nullptr;
        pugi::xml_node clip = const_cast<SvgReader&>(*this).ElementById(target->server);
        if (!clip || std::strcmp(LocalName(clip), "clipPath") != 0) return nullptr;
        if (std::strcmp(clip.attribute("clipPathUnits").value(), "objectBoundingBox") == 0) return nullptr;
        Inherited frame = inherited;
        if (clip.attribute("transform")) frame = Descend(clip, frame);
        auto area = std::make_shared<CurveData>();
        for (pugi::xml_node child : clip.children()) {
            if (child.type() != pugi::node_element) continue;
            Inherited placed = Descend(child, frame);
            pugi::xml_node shape = child;
            if (std::strcmp(LocalName(child), "use") == 0) {
                const std::string href = Href(child);
                shape = href.size() > 1 && href[0] == '#' ? const_cast<SvgReader&>(*this).ElementById(href.substr(1))
                                                          : pugi::xml_node();
                if (!shape) continue;
                placed.toDocument = Geom::Translate(Attribute(child, "x"), Attribute(child, "y")) * placed.toDocument;
                placed = Descend(shape, placed);
            }
            CurveData outline;
            int kind = ShapeCurve;
            if (!BasicOutline(shape, LocalName(shape), placed, outline, kind)) continue;
            // Each element a clip path clips makes its shapes again.
            if (++clipShapes_ > MaxClipShapes)
                Fail("its clip paths draw more than " + std::to_string(MaxClipShapes) + " shapes");
            TransformCurve(outline, placed.toDocument);
            if (!Finite(outline)) continue;
            for (SubPathData& path : outline.subPaths) area->subPaths.push_back(std::move(path));
        }
        return area;
    }

    // The outline this host saved with a text or picture, in SVG coordinates
    // of the page.
    std::optional<CurveData> SavedOutline(const pugi::xml_node& node) const {
        pugi::xml_attribute saved = node.attribute("drawhost:outline");
        if (!saved) return std::nullopt;
        try {
            return FromPathVector(Geom::parse_svg_path(saved.value()));
        } catch (const std::exception&) {
            Fail("bad outline data" + Where(node));
        }
    }

    // One line of a text as SVG places it: a run of characters from one
    // absolute position (x or y) to the next, in user units.
    struct SvgTextLine {
        std::string text;
        double x = 0, y = 0;
    };

    // A text position attribute: the first of its numbers, ems counted in
    // the text's font size.
    std::optional<double> TextPosition(const pugi::xml_node& node, const char* name, double emUser) const {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) return std::nullopt;
        std::string first = attribute.value();
        for (char& c : first)
            if (c == ',') c = ' ';
        std::istringstream words(first);
        words >> first;
        auto value = svg::UserLength(first);
        if (!value) Fail("the attribute " + std::string(name) + " is not a number" + Where(node));
        char* end = nullptr;
        std::strtod(first.c_str(), &end);
        const std::string unit = end ? end : "";
        if (unit == "em") return *value * emUser;
        if (unit == "ex") return *value * emUser / 2;
        return *value;
    }

    // Starts a line where Node puts one (an x or a y of its own), and moves
    // the pen by its dx and dy.
    void PlaceLine(const pugi::xml_node& node, double emUser, std::vector<SvgTextLine>& lines, double& penY) const {
        std::optional<double> x = TextPosition(node, "x", emUser), y = TextPosition(node, "y", emUser);
        const double dx = TextPosition(node, "dx", emUser).value_or(0.0);
        const double dy = TextPosition(node, "dy", emUser).value_or(0.0);
        if (lines.empty() || x || y) {
            const double lineX = x.value_or(lines.empty() ? 0.0 : lines.back().x) + dx;
            penY = y.value_or(penY) + dy;
            lines.push_back(SvgTextLine{"", lineX, penY});
        } else {
            penY += dy;  // a shift within the line moves the lines after it
        }
    }

    void CollectLines(const pugi::xml_node& node, bool visible, double emUser, std::vector<SvgTextLine>& lines,
                      double& penY) const {
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                // A line break with indentation only lays out the file.
                const std::string value = child.value();
                if (child.type() == pugi::node_pcdata && value.find('\n') != std::string::npos &&
                    value.find_first_not_of(" \t\r\n") == std::string::npos)
                    continue;
                if (visible) lines.back().text += value;
                continue;
            }
            if (child.type() != pugi::node_element || std::strcmp(LocalName(child), "tspan") != 0) continue;
            if (Undisplayed(child)) continue;
            Nesting nesting(*this, child);
            bool childVisible = visible;
            ApplyVisibility(child, childVisible);
            PlaceLine(child, emUser, lines, penY);
            CollectLines(child, childVisible, emUser, lines, penY);
        }
    }

    // Line breaks and tabs in the file are spaces; unless space is kept,
    // runs of spaces are one and a line's ends are trimmed.
    static std::string Spaced(const std::string& text, bool preserve) {
        std::string out;
        for (char c : text) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            if (!preserve && c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        if (!preserve && !out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    void ReadText(const pugi::xml_node& node, const Inherited& inherited, const ShapeParent& parent) {
        // Font sizes count in user units (a pixel is one user unit).
        const double sizeUser = inherited.fontSize;
        const double scale = std::sqrt(std::fabs(inherited.toDocument.det()));
        const double sizeMm = sizeUser * scale;
        if (!std::isfinite(sizeMm)) Fail("the font size is out of range" + Where(node));

        std::vector<SvgTextLine> lines;
        double penY = 0;
        PlaceLine(node, sizeUser, lines, penY);
        CollectLines(node, inherited.visible, sizeUser, lines, penY);
        const bool preserve = std::strcmp(node.attribute("xml:space").value(), "preserve") == 0;
        for (SvgTextLine& line : lines) line.text = Spaced(line.text, preserve);
        // Spacing between the lines' own elements makes no line.
        std::erase_if(lines, [](const SvgTextLine& line) { return line.text.find_first_not_of(' ') == std::string::npos; });
        if (lines.empty()) return;
        // The model places lines by their start: a line anchored at its
        // middle or end starts before its position by that much of its width
        // (half an em per character, as its box).
        for (SvgTextLine& line : lines)
            line.x -= inherited.anchor * svg::EstimatedLineWidthEms(svg::FromUtf8(line.text).size()) * sizeUser;

        auto content = std::make_shared<TextContent>();
        for (const SvgTextLine& line : lines) {
            if (!content->text.empty()) content->text += L'\n';
            content->text += svg::FromUtf8(line.text);
        }
        content->font = svg::FromUtf8(inherited.fontFamily);
        content->size = sizeMm * 72 / 25.4;
        content->bold = inherited.bold;
        content->italic = inherited.italic;
        const Geom::Point start(lines.front().x, lines.front().y);
        Geom::Point origin = start * inherited.toDocument;
        content->origin = Point{origin[Geom::X], origin[Geom::Y]};
        if (lines.size() > 1 && sizeUser > 0) {
            // In ems, Y up as in the document.
            for (const SvgTextLine& line : lines)
                content->lineStarts.push_back(
                    Point{(line.x - lines.front().x) / sizeUser, (lines.front().y - line.y) / sizeUser});
        }
        content->alignment = node.attribute("drawhost:alignment").as_int(
            inherited.anchor == 0.5 ? 2 : inherited.anchor == 1.0 ? 3 : 0);
        Inherited frame = inherited;
        std::optional<CurveData> outline = SavedOutline(node);
        if (!outline) {
            // A box for each line: about half an em per character.
            Box box;
            for (const TextLine& line : TextLines(*content)) {
                const double width = svg::EstimatedLineWidthEms(line.text.size()) * sizeMm;
                box.Add(Box{line.start.x, line.start.y - 0.2 * sizeMm, line.start.x + width, line.start.y + 0.8 * sizeMm});
            }
            outline = RectangleOutline(box.left, box.bottom, box.right, box.top);
            // The box is upright around the origin; a text turned, slanted or
            // stretched by its transforms turns its box alike, and the glyphs
            // drawn into the box follow it.
            const Geom::Affine upright = Geom::Translate(-origin) * Geom::Scale(1 / scale, -1 / scale) *
                                         Geom::Translate(start) * inherited.toDocument;
            frame.toDocument = scale > 0 && Finite(upright) ? upright : Geom::identity();
        }
        ShapeState state = StateFor(node, frame, ShapeText, std::move(*outline));
        state.style.outlineWidth = inherited.strokeWidth * scale;
        state.style.dashes.clear();
        for (double dash : inherited.dashes) state.style.dashes.push_back(dash * scale);
        state.text = content;
        Link(Insert(std::move(state), parent), node, inherited.toDocument);
    }

    void ReadGroup(const pugi::xml_node& node, const Inherited& inherited, const ShapeParent& parent) {
        std::string role = node.attribute("drawhost:role").value();
        if (role == "container") {
            // The first shape is the container, the group after it its clip contents.
            ShapePtr container;
            bool first = true;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                if (first) {
                    // Only a shape this element made can hold the contents;
                    // without one they stay plain shapes.
                    first = false;
                    SiblingList& siblings = document_.ChildrenOf(parent);
                    const std::size_t before = siblings.size();
                    ReadElement(child, inherited, parent);
                    if (siblings.size() > before) container = siblings.back();
                    continue;
                }
                if (!container) {
                    ReadElement(child, inherited, parent);
                    continue;
                }
                Inherited inner = Descend(child, inherited);
                for (pugi::xml_node content : child.children())
                    ReadElement(content, inner, ShapeParent{nullptr, container, true});
            }
            // Written back as one piece: its clip path lies elsewhere.
            if (container) Link(container, node, inherited.toDocument, true);
            return;
        }
        ShapeState state;
        state.kind = ShapeGroup;
        state.kind = StoredKind(node, ShapeGroup);
        ReadIdentity(node, state);
        state.outline = std::make_shared<CurveData>();
        ShapePtr group = Insert(std::move(state), parent);
        Link(group, node, inherited.toDocument);
        for (pugi::xml_node child : node.children()) ReadElement(child, inherited, ShapeParent{nullptr, group, false});
        if (group->Members().empty()) document_.Detach(group);
    }

    // A clone: the element it refers to, drawn again where the clone is.
    void ReadUse(const pugi::xml_node& node, const Inherited& inherited, const ShapeParent& parent) {
        const std::string href = Href(node);
        if (href.size() < 2 || href[0] != '#') return;  // only references inside the file are drawn
        pugi::xml_node target = ElementById(href.substr(1));
        if (!target) return;
        for (const pugi::xml_node& expanding : expanding_)
            if (expanding == target) Fail("a <use> refers to itself" + Where(node));
        expanding_.push_back(target);
        CountCloned();
        ++cloneDepth_;
        Inherited placed = inherited;
        placed.toDocument = Geom::Translate(Attribute(node, "x"), Attribute(node, "y")) * inherited.toDocument;
        SiblingList& siblings = document_.ChildrenOf(parent);
        const std::size_t before = siblings.size();
        if (std::strcmp(LocalName(target), "symbol") == 0) {
            if (!Undisplayed(target)) ReadGroup(target, Descend(target, placed), parent);
        } else {
            ReadElement(target, placed, parent);
        }
        expanding_.pop_back();
        --cloneDepth_;
        if (siblings.size() == before) return;
        // A clone named in its own right keeps that name, else the original's.
        const char* label = node.attribute("inkscape:label").value();
        if (*label) siblings.back()->MutableState().label = svg::FromUtf8(label);
        if (cloneDepth_ == 0) cloneDepthOf_.erase(siblings.back().get());
        Link(siblings.back(), node, inherited.toDocument, true);
    }

    // Elements drawn only where something refers to them, or never.
    static bool NotDrawn(const char* name) {
        static const char* const skipped[] = {"defs", "metadata", "namedview", "title", "desc", "style",
                                              "clipPath", "mask", "symbol", "marker", "pattern",
                                              "linearGradient", "radialGradient"};
        for (const char* skip : skipped)
            if (std::strcmp(name, skip) == 0) return true;
        return false;
    }

    pugi::xml_node ElementById(const std::string& id) {
        if (!idsIndexed_) {
            idsIndexed_ = true;
            std::vector<pugi::xml_node> pending{root_};
            while (!pending.empty()) {
                pugi::xml_node element = pending.back();
                pending.pop_back();
                if (const char* own = element.attribute("id").value(); *own) ids_.emplace(own, element);
                for (pugi::xml_node child : element.children())
                    if (child.type() == pugi::node_element) pending.push_back(child);
            }
        }
        auto found = ids_.find(id);
        return found == ids_.end() ? pugi::xml_node() : found->second;
    }

    Document& document_;
    std::string source_;
    pugi::xml_node root_;
    std::unordered_map<std::string, pugi::xml_node> ids_;
    bool idsIndexed_ = false;
    std::vector<pugi::xml_node> expanding_;  // the clones being drawn, outermost first
    std::shared_ptr<SvgSource> kept_;
    svg::StyleSheet sheet_;
    std::vector<Geom::Affine> outers_;  // user units around each element being read
    std::vector<PendingLink> pending_;
    // Shapes made inside a clone: written back with the clone, never alone.
    std::unordered_set<const Shape*> cloneDepthOf_;
    int cloneDepth_ = 0;
    int cloned_ = 0;
    mutable int depth_ = 0;
    mutable int clipDepth_ = 0;
    mutable int clipShapes_ = 0;
    static constexpr int MaxClipShapes = 1000000;
    static constexpr int MaxCloned = 100000;
    static constexpr int MaxDepth = 256;
    static constexpr double MinPageMm = 1e-3;
    static constexpr double MaxPageMm = 1e8;
};

void Load(const std::shared_ptr<SvgSource>& kept, Document& document, const std::string& source) {
    SvgReader(document, source, kept).Read();
    document.SetSource(kept);
    document.ClearHistory();
    document.ClearSelection();
}

// Comments, the doctype and processing instructions are kept for saving.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_doctype | pugi::parse_pi |
                                  pugi::parse_declaration | pugi::parse_ws_pcdata;

constexpr std::size_t MaxExpandedBytes = std::size_t{64} << 20;

// Entities the file declares for itself (icon themes name their colours
// so) are put in place before parsing, once, not within each other; the
// declarations stay. Only entities whose text stands in the declaration:
// one naming an outside file (SYSTEM, PUBLIC) is never fetched and its
// references stay as they are. False when the text would grow too large.
bool ExpandInternalEntities(std::string& text) {
    const std::size_t doctype = text.find("<!DOCTYPE");
    if (doctype == std::string::npos) return true;
    const std::size_t open = text.find('[', doctype);
    const std::size_t firstTag = text.find('>', doctype);
    if (open == std::string::npos || open > firstTag) return true;
    const std::size_t close = text.find("]>", open);
    if (close == std::string::npos) return true;
    constexpr std::size_t MaxNameLength = 64;
    std::unordered_map<std::string, std::string> entities;
    for (std::size_t at = text.find("<!ENTITY", open); at != std::string::npos && at < close;
         at = text.find("<!ENTITY", at + 1)) {
        std::size_t name = text.find_first_not_of(" \t\r\n", at + 8);
        if (name == std::string::npos || text[name] == '%') continue;
        const std::size_t nameEnd = text.find_first_of(" \t\r\n", name);
        if (nameEnd == std::string::npos || nameEnd - name > MaxNameLength) continue;
        const std::size_t quote = text.find_first_not_of(" \t\r\n", nameEnd);
        if (quote == std::string::npos || quote > close || (text[quote] != '"' && text[quote] != '\'')) continue;
        const std::size_t end = text.find(text[quote], quote + 1);
        if (end == std::string::npos || end > close) continue;
        // The first declaration of a name holds, as in XML.
        entities.emplace(text.substr(name, nameEnd - name), text.substr(quote + 1, end - quote - 1));
    }
    if (entities.empty()) return true;
    std::string out = text.substr(0, close + 2);
    const std::string_view whole(text);
    std::size_t i = close + 2;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        out.append(whole.substr(i, amp == std::string::npos ? std::string::npos : amp - i));
        if (amp == std::string::npos) break;
        i = amp + 1;
        // Only a short name can follow: the search for its end never runs on.
        const std::size_t semicolon = whole.substr(i, MaxNameLength + 1).find(';');
        auto found = semicolon == std::string_view::npos ? entities.end()
                                                          : entities.find(std::string(whole.substr(i, semicolon)));
        if (found == entities.end()) {
            out += '&';
            continue;
        }
        out += found->second;
        if (out.size() > MaxExpandedBytes) return false;
        i += semicolon + 1;
    }
    text = std::move(out);
    return true;
}

std::string ParseProblem(const pugi::xml_parse_result& result) {
    return std::string(result.description()) + " at byte " + std::to_string(result.offset);
}

}  // namespace

void ReadSvgFile(const std::string& fileName, Document& document) {
    std::error_code error;
    if (!std::filesystem::exists(fileName, error)) throw HostError("Cannot read " + fileName + ": the file does not exist");
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) throw HostError("Cannot read " + fileName + ": the file cannot be opened");
    ReadSvgText(text.str(), document, fileName);
}

void ReadSvgText(const std::string& text, Document& document, const std::string& sourceName) {
    auto kept = std::make_shared<SvgSource>();
    std::string expanded = text;
    if (!ExpandInternalEntities(expanded))
        throw HostError("Cannot read " + sourceName + ": its entities grow past " + std::to_string(MaxExpandedBytes >> 20) +
                        " MB");
    pugi::xml_parse_result result = kept->xml.load_buffer(expanded.data(), expanded.size(), ParseOptions);
    if (!result) throw HostError("Cannot read " + sourceName + ": " + ParseProblem(result));
    Load(kept, document, sourceName);
}

}  // namespace glimra::drawhost
