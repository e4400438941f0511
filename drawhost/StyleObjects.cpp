/*
 * Gives callers colour, fill and outline objects that work on a shape's style. Fill and outline
 * objects hold only the shape: they read its State and write through MutableState inside a
 * Document::ChangeScope. A colour object either owns its value or, when made by OutlineOf, reads
 * and writes the shape's outline colour. Operations report their name through Enter before doing
 * anything else.
 */
#include "drawhost/StyleObjects.h"

#include "drawhost/Document.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

void CheckColourComponents(int red, int green, int blue) {
    auto inRange = [](int value) { return value >= 0 && value <= 255; };
    if (!inRange(red) || !inRange(green) || !inRange(blue)) throw HostError("Colour component out of range");
}

std::shared_ptr<ColorObject> ColorObject::OutlineOf(const ShapePtr& shape) {
    auto colour = std::make_shared<ColorObject>(shape->Doc().SessionPtr(), shape->State().style.outline);
    colour->outlineOf_ = shape;
    return colour;
}

Rgb ColorObject::Colour() const { return outlineOf_ ? outlineOf_->State().style.outline : colour_; }

// A colour with no shape reports to its session, and reports nothing once that session is gone.
void ColorObject::Enter(const char* operation) const {
    if (outlineOf_) {
        outlineOf_->Enter(operation);
    } else if (auto session = session_.lock()) {
        session->diagnostics.Enter(operation);
    }
}

// The range check comes before any write, so (0, 256, 0) raises and leaves the colour as it was.
// On a live outline colour, storing also turns the outline on.
void ColorObject::RGBStore(int red, int green, int blue) {
    Enter("IVGColor.RGBStore");
    CheckColourComponents(red, green, blue);
    colour_ = Rgb{red, green, blue};
    if (outlineOf_) {
        Document::ChangeScope scope(outlineOf_->Doc());
        ShapeStyle& style = outlineOf_->MutableState().style;
        style.outline = colour_;
        style.outlined = true;
    }
}

void ColorObject::ToRGBModel() { Enter("IVGColor.ToRGBModel"); }

int ColorObject::RedGet() {
    Enter("IVGColor.RedGet");
    return Colour().red;
}

int ColorObject::GreenGet() {
    Enter("IVGColor.GreenGet");
    return Colour().green;
}

int ColorObject::BlueGet() {
    Enter("IVGColor.BlueGet");
    return Colour().blue;
}

// Goes through RGBStore, so the copied components are range-checked and a live outline is updated
// too.
void ColorObject::CopyFrom(const IVGColorPtr& source) {
    Enter("IVGColor.CopyFrom");
    Rgb colour = ColourOf(source);
    RGBStore(colour.red, colour.green, colour.blue);
}

// This host's own colours are read directly, without the Enter calls that the getters make.
Rgb ColourOf(const IVGColorPtr& colour) {
    if (auto model = std::dynamic_pointer_cast<ColorObject>(colour)) return model->Colour();
    if (!colour) return Rgb{};
    return Rgb{colour->RedGet(), colour->GreenGet(), colour->BlueGet()};
}

// --- fill ---

HostBool FillObject::IsUniformGet() {
    shape_->Enter("IVGFill.IsUniformGet");
    return ToHostBool(shape_->State().style.filled);
}

// Returns a detached copy: changing it leaves the fill alone until it is passed to SolidPaint.
IVGColorPtr FillObject::PaintColourGet() {
    shape_->Enter("IVGFill.PaintColourGet");
    if (!shape_->State().style.filled) throw HostError("The shape has no uniform fill");
    return std::make_shared<ColorObject>(shape_->Doc().SessionPtr(), shape_->State().style.fill);
}

void FillObject::SolidPaint(const IVGColorPtr& colour) {
    shape_->Enter("IVGFill.SolidPaint");
    Rgb rgb = ColourOf(colour);
    Document::ChangeScope scope(shape_->Doc());
    ShapeStyle& style = shape_->MutableState().style;
    style.filled = true;
    style.fill = rgb;
}

// Only the flag is cleared; the fill colour stays in the style.
void FillObject::NoFill() {
    shape_->Enter("IVGFill.NoFill");
    Document::ChangeScope scope(shape_->Doc());
    shape_->MutableState().style.filled = false;
}

// --- outline ---

HostBool OutlineObject::HasLineGet() {
    shape_->Enter("IVGOutline.HasLineGet");
    return ToHostBool(shape_->State().style.outlined);
}

void OutlineObject::NoLine() {
    shape_->Enter("IVGOutline.NoLine");
    Document::ChangeScope scope(shape_->Doc());
    shape_->MutableState().style.outlined = false;
}

// Unlike PaintColourGet, this returns a live colour and does not raise when there is no line.
IVGColorPtr OutlineObject::LineColourGet() {
    shape_->Enter("IVGOutline.LineColourGet");
    return ColorObject::OutlineOf(shape_);
}

double OutlineObject::LineWidthGet() {
    shape_->Enter("IVGOutline.LineWidthGet");
    return shape_->Doc().FromMm(shape_->State().style.outlineWidth);
}

// Takes document units and stores millimetres. A width of 0 turns the outline off, a positive one
// turns it on, and a negative one raises before anything changes.
void OutlineObject::LineWidthSet(double width) {
    shape_->Enter("IVGOutline.LineWidthSet");
    Document& document = shape_->Doc();
    if (width < 0) throw HostError("The outline width cannot be negative");
    Document::ChangeScope scope(document);
    ShapeStyle& style = shape_->MutableState().style;
    style.outlineWidth = document.ToMm(width);
    style.outlined = width > 0;
}

}  // namespace glimra::drawhost
