#pragma once
// A fresh application with one document, and quick ways to draw on it
// through the host interfaces.
#include <gtest/gtest.h>

#include <string>

#include "drawhost/Application.h"
#include "hostapi/HostApi.h"

namespace glimra::drawhost::test {

class ModelFixture : public ::testing::Test {
protected:
    std::shared_ptr<Application> app = Application::Create();
    std::shared_ptr<Document> doc = app->NewDocument();

    // A closed square curve with its lower-left corner at (X, Y), in the
    // document's current unit.
    hostapi::IVGShapePtr Square(double x, double y, double size, const std::wstring& name = L"") {
        hostapi::IVGCurvePtr curve = app->NewCurveObject(doc);
        hostapi::IVGSubPathPtr path = curve->NewSubPathAt(x, y);
        path->LineTo(x + size, y, 0);
        path->LineTo(x + size, y + size, 0);
        path->LineTo(x, y + size, 0);
        path->IsClosedSet(hostapi::HostTrue);
        hostapi::IVGShapePtr shape = doc->CurrentLayerGet()->NewCurveShape(curve);
        if (!name.empty()) shape->LabelSet(name);
        return shape;
    }

    int TopLevelCount() { return doc->SearchShapesGet()->CountGet(); }
    std::vector<std::wstring> TopLevelNames() {
        std::vector<std::wstring> names;
        auto shapes = doc->SearchShapesGet();
        for (int i = 1; i <= shapes->CountGet(); ++i) names.push_back(shapes->ItemAt(i)->LabelGet());
        return names;
    }
};

}  // namespace glimra::drawhost::test
