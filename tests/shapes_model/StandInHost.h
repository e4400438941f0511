#pragma once
// A stand-in host with one document for tests of the host-facing shape
// model: scene builders, a snapshot of the whole document to compare before
// and after an operation, and the plug-in connected to it.
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/Layer.h"
#include "drawhost/Shape.h"
#include "glimra/build_config.h"
#include "hostapi/HostApi.h"
#include "platform/MessageService.h"
#include "shapes/HostConnection.h"

namespace glimra::test {

class StandInHost {
public:
    StandInHost()
        : app(drawhost::Application::Create()),
          registration(app->RegisterAs(build::HostClassId)),
          doc(app->NewDocument()),
          messageScope(messages) {
        shapes::ReleaseHostConnection();
    }
    ~StandInHost() { shapes::ReleaseHostConnection(); }

    drawhost::Layer& Layer() const { return *doc->ActiveLayer(); }

    static drawhost::ShapePtr Model(const hostapi::IVGShapePtr& shape) {
        return std::dynamic_pointer_cast<drawhost::Shape>(shape);
    }

    drawhost::ShapePtr Rectangle(double left, double bottom, double right, double top) const {
        return Model(Layer().NewRectangle(left, top, right, bottom, 0, 0, 0, 0));
    }
    drawhost::ShapePtr Circle(double x, double y, double radius) const {
        return Model(Layer().NewCircleShape(x, y, radius, 0, 0, 360, 0));
    }
    // A closed square curve of side Side with its lower-left corner at X, Y.
    drawhost::ShapePtr SquareCurve(double x, double y, double side) const {
        return Layer().AddCurve(drawhost::RectangleOutline(x, y, x + side, y + side));
    }
    drawhost::ShapePtr Curve(drawhost::CurveData curve) const { return Layer().AddCurve(std::move(curve)); }
    drawhost::ShapePtr Text(double x, double y, const std::wstring& text) const {
        return Model(Layer().NewText(x, y, text, 0, 0, L"Arial", 24, hostapi::HostFalse, hostapi::HostFalse, 0, 0));
    }
    drawhost::ShapePtr Bitmap(double left, double bottom, double right, double top) const {
        drawhost::ShapeState state;
        state.kind = hostapi::ShapeBitmap;
        state.outline = std::make_shared<drawhost::CurveData>(drawhost::RectangleOutline(left, bottom, right, top));
        auto bitmap = std::make_shared<drawhost::BitmapContent>();
        bitmap->pixelWidth = 10;
        bitmap->pixelHeight = 10;
        state.bitmap = bitmap;
        return Layer().AddShape(state);
    }
    // Moves the shapes into a new group at the top of the layer.
    drawhost::ShapePtr Group(const drawhost::ShapeList& members) const {
        drawhost::ShapeState state;
        state.kind = hostapi::ShapeGroup;
        state.outline = std::make_shared<drawhost::CurveData>();
        drawhost::ShapePtr group = Layer().AddShape(state);
        for (const drawhost::ShapePtr& member : members) {
            doc->Detach(member);
            drawhost::ShapeParent parent;
            parent.shape = group;
            doc->Append(member, parent);
        }
        return group;
    }
    void Select(const drawhost::ShapeList& shapes) const { doc->SetSelection(shapes); }

    // Every shape at every depth with its kind, name, bounds, style and
    // nodes, the selection, unit and anchor mode: equal snapshots mean the
    // document was left as it was.
    std::string Snapshot() const {
        std::ostringstream out;
        out << std::setprecision(12);
        for (const drawhost::ShapePtr& shape : doc->AllShapes()) {
            const drawhost::ShapeState& state = shape->State();
            const drawhost::Box box = shape->Bounds();
            out << "shape " << shape.get() << " kind " << state.kind << " label "
                << std::string(state.label.begin(), state.label.end()) << " parent " << shape->ParentShape().get()
                << " box " << box.left << ' ' << box.bottom << ' ' << box.right << ' ' << box.top << " angle "
                << state.angle << " fill " << state.style.filled << ' ' << state.style.fill.red << ' '
                << state.style.fill.green << ' ' << state.style.fill.blue << " outline " << state.style.outlined
                << '\n';
            for (const drawhost::SubPathData& subPath : state.outline->subPaths) {
                out << "  sub-path closed " << subPath.closed;
                for (const drawhost::NodeData& node : subPath.nodes) out << ' ' << node.at.x << ',' << node.at.y;
                out << '\n';
            }
        }
        out << "selection";
        for (const drawhost::ShapePtr& shape : doc->Selection()) out << ' ' << shape.get();
        out << "\nunit " << doc->Unit() << " anchor " << doc->Anchor() << " groups open " << doc->OpenGroupDepth()
            << " redraw suspended " << app->Session().redrawSuspended << '\n';
        return out.str();
    }

    std::shared_ptr<drawhost::Application> app;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration;
    std::shared_ptr<drawhost::Document> doc;
    platform::ScriptedMessageService messages;

private:
    platform::ScopedMessageService messageScope;
};

}  // namespace glimra::test
