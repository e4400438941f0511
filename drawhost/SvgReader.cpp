#include "drawhost/SvgReader.h"

#include <2geom/exception.h>
#include <2geom/svg-path-parser.h>
#include <2geom/transforms.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "drawhost/Document.h"
#include "drawhost/SvgStyle.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// What an element takes over from its ancestors.
struct Inherited {
    Geom::Affine toDocument = Geom::identity();  // user units to document millimetres
    svg::Paint fill{false, Rgb{}};
    svg::Paint stroke{true, Rgb{}};
    double strokeWidth = 1.0;  // user units
    bool visible = true;
    // The viewport's size in user units, what percentages count from.
    double viewportWidth = 0, viewportHeight = 0;
};

std::vector<double> Numbers(const char* text) {
    std::string copy = text ? text : "";
    for (char& c : copy)
        if (c == ',') c = ' ';
    std::vector<double> values;
    std::istringstream stream(copy);
    double value;
    while (stream >> value) values.push_back(value);
    return values;
}

class SvgReader {
public:
    SvgReader(Document& document, std::string sourceName) : document_(document), source_(std::move(sourceName)) {}

    void Read(const pugi::xml_document& xml) {
        pugi::xml_node root = xml.document_element();
        root_ = root;
        if (std::strcmp(LocalName(root), "svg") != 0) Fail("it is not an SVG file (the root element is <" + std::string(root.name()) + ">)");
        Inherited inherited = RootFrame(root);
        if (Undisplayed(root)) return;
        if (ClonesUnder(root) > MaxClones)
            Fail("it clones shapes more than " + std::to_string(static_cast<int>(MaxClones)) + " times");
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
                for (pugi::xml_node shape : child.children()) ReadElement(shape, inner, ShapeParent{layer, {}, false});
            } else {
                ReadElement(child, inherited, ShapeParent{document_.ActiveLayer().get(), {}, false});
            }
        }
        if (!document_.Layers().empty()) document_.SetActiveLayer(document_.Layers().front());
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
        document_.SetPageSize(widthMm, heightMm);
        Inherited inherited;
        const Geom::Affine toPage = hasViewBox ? svg::ViewBoxTransform(viewBox[0], viewBox[1], viewBox[2], viewBox[3], widthMm,
                                                                       heightMm, root.attribute("preserveAspectRatio").value())
                                               : Geom::Affine(Geom::Scale(px));
        // SVG's Y grows downwards, the document's upwards.
        inherited.toDocument = toPage * Geom::Affine(1, 0, 0, -1, 0, heightMm);
        inherited.viewportWidth = hasViewBox ? viewBox[2] : widthMm / px;
        inherited.viewportHeight = hasViewBox ? viewBox[3] : heightMm / px;
        return Descend(root, inherited, false);
    }

    std::optional<std::string> Property(const pugi::xml_node& node, const char* name) const {
        if (auto value = svg::StyleProperty(node.attribute("style").value(), name)) return value;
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
        }
        if (auto fill = Property(node, "fill"))
            if (auto paint = svg::ParsePaint(*fill)) inherited.fill = *paint;
        if (auto stroke = Property(node, "stroke"))
            if (auto paint = svg::ParsePaint(*stroke)) inherited.stroke = *paint;
        if (auto width = Property(node, "stroke-width"))
            if (auto value = svg::UserLength(*width)) inherited.strokeWidth = *value;
        ApplyVisibility(node, inherited.visible);
        return inherited;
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

    double Attribute(const pugi::xml_node& node, const char* name, double fallback = 0.0) const {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute) return fallback;
        auto value = svg::UserLength(attribute.value());
        if (!value) Fail("the attribute " + std::string(name) + " is not a number" + Where(node));
        return *value;
    }

    // The name (label, else id) and what this host saved of the rotation.
    static void ReadIdentity(const pugi::xml_node& node, ShapeState& state) {
        const char* label = node.attribute("inkscape:label").value();
        state.label = svg::FromUtf8(*label ? label : node.attribute("id").value());
        state.angle = node.attribute("drawhost:angle").as_double(0.0);
        std::vector<double> pivot = Numbers(node.attribute("drawhost:pivot").value());
        if (pivot.size() == 2) {
            // Saved in document millimetres.
            state.hasPivot = true;
            state.pivot = Point{pivot[0], pivot[1]};
        }
    }

    ShapeState StateFor(const pugi::xml_node& node, const Inherited& inherited, int kind, CurveData outline) const {
        ShapeState state;
        state.kind = kind;
        if (pugi::xml_attribute stored = node.attribute("drawhost:kind")) state.kind = stored.as_int(kind);
        ReadIdentity(node, state);
        TransformCurve(outline, inherited.toDocument);
        state.outline = std::make_shared<CurveData>(std::move(outline));
        state.style.filled = !inherited.fill.none;
        state.style.fill = inherited.fill.colour;
        state.style.outlined = !inherited.stroke.none;
        state.style.outline = inherited.stroke.colour;
        state.style.outlineWidth = inherited.strokeWidth * std::sqrt(std::fabs(inherited.toDocument.det()));
        return state;
    }

    ShapePtr Insert(ShapeState state, const ShapeParent& parent) {
        auto shape = std::make_shared<Shape>(document_.weak_from_this(), std::move(state));
        document_.Append(shape, parent);
        return shape;
    }

    static CurveData Polyline(const std::vector<double>& points, bool closed) {
        CurveData curve;
        SubPathData path;
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            path.nodes.push_back(NodeData{Point{points[i], points[i + 1]}});
            if (path.nodes.size() > 1) path.segments.push_back(SegmentData{});
        }
        if (path.nodes.size() < 2) return curve;
        if (closed) path.SetClosed(true);
        curve.subPaths.push_back(std::move(path));
        return curve;
    }

    void ReadElement(const pugi::xml_node& node, const Inherited& outer, const ShapeParent& parent) {
        if (node.type() != pugi::node_element) return;
        std::string name = LocalName(node);
        if (NotDrawn(name.c_str()) || Undisplayed(node)) return;
        Inherited inherited = Descend(node, outer);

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
        CurveData outline;
        int kind = ShapeCurve;
        if (name == "path") {
            try {
                outline = FromPathVector(Geom::parse_svg_path(node.attribute("d").value()));
            } catch (const Geom::SVGPathParseError&) {
                Fail("bad path data" + Where(node));
            } catch (const Geom::Exception& error) {
                Fail(std::string(error.what()) + Where(node));
            }
        } else if (name == "rect") {
            double x = Attribute(node, "x"), y = Attribute(node, "y");
            double w = Attribute(node, "width"), h = Attribute(node, "height");
            if (!(w > 0) || !(h > 0)) return;
            outline = RectangleOutline(x, y, x + w, y + h);
            kind = ShapeRectangle;
        } else if (name == "circle" || name == "ellipse") {
            double rx = name == "circle" ? Attribute(node, "r") : Attribute(node, "rx");
            double ry = name == "circle" ? rx : Attribute(node, "ry");
            if (!(rx > 0) || !(ry > 0)) return;
            outline = EllipseOutline(Point{Attribute(node, "cx"), Attribute(node, "cy")}, rx, ry);
            kind = ShapeEllipse;
        } else if (name == "line") {
            outline = Polyline({Attribute(node, "x1"), Attribute(node, "y1"), Attribute(node, "x2"), Attribute(node, "y2")},
                               false);
        } else if (name == "polyline" || name == "polygon") {
            outline = Polyline(Numbers(node.attribute("points").value()), name == "polygon");
        } else if (name == "image") {
            double x = Attribute(node, "x"), y = Attribute(node, "y");
            double w = Attribute(node, "width"), h = Attribute(node, "height");
            if (!(w > 0) || !(h > 0)) return;
            outline = RectangleOutline(x, y, x + w, y + h);
            kind = ShapeBitmap;
        } else if (name == "text") {
            ReadText(node, inherited, parent);
            return;
        } else {
            return;  // not drawn by this host
        }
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
        Insert(std::move(state), parent);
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
                if (visible) lines.back().text += child.value();
                continue;
            }
            if (child.type() != pugi::node_element || std::strcmp(LocalName(child), "tspan") != 0) continue;
            if (Undisplayed(child)) continue;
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
        const double px = 25.4 / 96;
        double sizeUser = svg::LengthMm(Property(node, "font-size").value_or("16")).value_or(16 * px) / px;
        double sizeMm = sizeUser * std::sqrt(std::fabs(inherited.toDocument.det()));

        std::vector<SvgTextLine> lines;
        double penY = 0;
        PlaceLine(node, sizeUser, lines, penY);
        CollectLines(node, inherited.visible, sizeUser, lines, penY);
        const bool preserve = std::strcmp(node.attribute("xml:space").value(), "preserve") == 0;
        for (SvgTextLine& line : lines) line.text = Spaced(line.text, preserve);
        std::erase_if(lines, [](const SvgTextLine& line) { return line.text.empty(); });
        if (lines.empty()) return;

        auto content = std::make_shared<TextContent>();
        for (const SvgTextLine& line : lines) {
            if (!content->text.empty()) content->text += L'\n';
            content->text += svg::FromUtf8(line.text);
        }
        content->font = svg::FromUtf8(Property(node, "font-family").value_or("sans-serif"));
        content->size = sizeMm * 72 / 25.4;
        Geom::Point origin = Geom::Point(lines.front().x, lines.front().y) * inherited.toDocument;
        content->origin = Point{origin[Geom::X], origin[Geom::Y]};
        if (lines.size() > 1 && sizeUser > 0) {
            // In ems, Y up as in the document.
            for (const SvgTextLine& line : lines)
                content->lineStarts.push_back(
                    Point{(line.x - lines.front().x) / sizeUser, (lines.front().y - line.y) / sizeUser});
        }
        content->alignment = node.attribute("drawhost:alignment").as_int(0);
        Inherited frame = inherited;
        std::optional<CurveData> outline = SavedOutline(node);
        if (!outline) {
            // A box for each line: about half an em per character.
            Box box;
            for (const TextLine& line : TextLines(*content)) {
                const double width = 0.55 * sizeMm * static_cast<double>(line.text.size());
                box.Add(Box{line.start.x, line.start.y - 0.2 * sizeMm, line.start.x + width, line.start.y + 0.8 * sizeMm});
            }
            outline = RectangleOutline(box.left, box.bottom, box.right, box.top);
            frame.toDocument = Geom::identity();
        }
        ShapeState state = StateFor(node, frame, ShapeText, std::move(*outline));
        state.style.outlined = false;
        state.text = content;
        Insert(std::move(state), parent);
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
            return;
        }
        ShapeState state;
        state.kind = ShapeGroup;
        if (pugi::xml_attribute stored = node.attribute("drawhost:kind")) state.kind = stored.as_int(ShapeGroup);
        ReadIdentity(node, state);
        state.outline = std::make_shared<CurveData>();
        ShapePtr group = Insert(std::move(state), parent);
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
        // A clone named in its own right keeps that name, else the original's.
        const char* label = node.attribute("inkscape:label").value();
        if (*label && siblings.size() > before) siblings.back()->MutableState().label = svg::FromUtf8(label);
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

    // How many clones drawing Node makes, clones of clones counted in full,
    // so that a file that multiplies them is refused before anything is drawn.
    double ClonesUnder(const pugi::xml_node& node) {
        auto [known, fresh] = clonesUnder_.try_emplace(node.internal_object(), 0.0);
        if (!fresh) return known->second;  // counted, or being counted (a loop, refused later)
        double count = 0;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(LocalName(child), "use") == 0) {
                const std::string href = Href(child);
                pugi::xml_node target = href.size() > 1 && href[0] == '#' ? ElementById(href.substr(1)) : pugi::xml_node();
                if (target) count += 1 + ClonesUnder(target);
            } else if (!NotDrawn(LocalName(child))) {
                count += ClonesUnder(child);
            }
            if (count > MaxClones) break;
        }
        clonesUnder_[node.internal_object()] = count;
        return count;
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
    static constexpr double MaxClones = 100000;
    std::unordered_map<pugi::xml_node_struct*, double> clonesUnder_;
};

void Load(const pugi::xml_document& xml, Document& document, const std::string& source) {
    SvgReader(document, source).Read(xml);
    document.ClearHistory();
    document.ClearSelection();
}

std::string ParseProblem(const pugi::xml_parse_result& result) {
    return std::string(result.description()) + " at byte " + std::to_string(result.offset);
}

}  // namespace

void ReadSvgFile(const std::string& fileName, Document& document) {
    pugi::xml_document xml;
    pugi::xml_parse_result result = xml.load_file(fileName.c_str());
    if (result.status == pugi::status_file_not_found) throw HostError("Cannot read " + fileName + ": the file does not exist");
    if (result.status == pugi::status_io_error) throw HostError("Cannot read " + fileName + ": the file cannot be opened");
    if (!result) throw HostError("Cannot read " + fileName + ": " + ParseProblem(result));
    Load(xml, document, fileName);
}

void ReadSvgText(const std::string& text, Document& document, const std::string& sourceName) {
    pugi::xml_document xml;
    pugi::xml_parse_result result = xml.load_string(text.c_str());
    if (!result) throw HostError("Cannot read " + sourceName + ": " + ParseProblem(result));
    Load(xml, document, sourceName);
}

}  // namespace glimra::drawhost
