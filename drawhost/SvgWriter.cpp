#include "drawhost/SvgWriter.h"

#include <2geom/svg-path-writer.h>
#include <2geom/transforms.h>
#include <pugixml.hpp>

#include <cmath>
#include <sstream>

#include "drawhost/Document.h"
#include "drawhost/SvgStyle.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

namespace {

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
            for (const ShapePtr& shape : layer->Shapes()) WriteShape(group, *shape);
        }
        if (!defs_.first_child()) root.remove_child(defs_);
    }

private:
    void Name(pugi::xml_node& node, const Shape& shape) {
        // The name goes into the label only: an id would come back as the
        // name of a shape that had none.
        if (!shape.State().label.empty())
            node.append_attribute("inkscape:label") = svg::ToUtf8(shape.State().label).c_str();
        if (shape.State().angle != 0.0)
            node.append_attribute("drawhost:angle") = svg::FormatNumber(shape.State().angle).c_str();
        if (shape.State().hasPivot)
            node.append_attribute("drawhost:pivot") =
                (svg::FormatNumber(shape.State().pivot.x) + " " + svg::FormatNumber(shape.State().pivot.y)).c_str();
    }

    std::string PathData(const CurveData& curve) const {
        CurveData flipped = curve;
        TransformCurve(flipped, toSvg_);
        return Geom::write_svg_path(ToPathVector(flipped), 12);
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
            for (const ShapePtr& content : shape.ClipContents()) WriteShape(contents, *content);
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
            for (const ShapePtr& member : shape.Members()) WriteShape(group, *member);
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
            text.append_attribute("x") = svg::FormatNumber(content.origin.x).c_str();
            text.append_attribute("y") = svg::FormatNumber(document_.PageHeight() - content.origin.y).c_str();
            std::string css = "font-family:" + svg::ToUtf8(content.font) +
                              ";font-size:" + svg::FormatNumber(content.size * 25.4 / 72) +
                              ";fill:" + (state.style.filled ? svg::FormatColour(state.style.fill) : std::string("none"));
            text.append_attribute("style") = css.c_str();
            text.append_attribute("drawhost:alignment") = content.alignment;
            // The drawn outline (glyphs or box) as this host made it.
            text.append_attribute("drawhost:outline") = PathData(*state.outline).c_str();
            const std::vector<TextLine> lines = TextLines(content);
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
                span.append_attribute("x") = svg::FormatNumber(line.start.x).c_str();
                span.append_attribute("y") = svg::FormatNumber(document_.PageHeight() - line.start.y).c_str();
                span.text().set(svg::ToUtf8(line.text).c_str());
            }
            return;
        }
        pugi::xml_node path = parent.append_child("path");
        Name(path, shape);
        if (state.kind != ShapeCurve) path.append_attribute("drawhost:kind") = state.kind;
        path.append_attribute("d") = PathData(*state.outline).c_str();
        const ShapeStyle& style = state.style;
        std::string css = "fill:" + (style.filled ? svg::FormatColour(style.fill) : std::string("none"));
        css += ";stroke:" + (style.outlined ? svg::FormatColour(style.outline) : std::string("none"));
        css += ";stroke-width:" + svg::FormatNumber(style.outlineWidth);
        path.append_attribute("style") = css.c_str();
    }

    const Document& document_;
    Geom::Affine toSvg_;
    pugi::xml_node defs_;
    int count_ = 0;
};

}  // namespace

std::string WriteSvgText(const Document& document) {
    pugi::xml_document xml;
    SvgWriter(document).Write(xml);
    std::ostringstream out;
    xml.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

void WriteSvgFile(const Document& document, const std::string& fileName) {
    pugi::xml_document xml;
    SvgWriter(document).Write(xml);
    if (!xml.save_file(fileName.c_str(), "  ", pugi::format_default | pugi::format_no_declaration))
        throw HostError("Cannot write " + fileName);
}

}  // namespace glimra::drawhost
