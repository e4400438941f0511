#pragma once
// The smaller result objects of the stand-in host: window and view, clip
// contents, effects, export and import settings, the export job and the
// document state.
#include <memory>
#include <string>

#include "drawhost/Shape.h"
#include "hostapi/HostDocumentState.h"
#include "hostapi/HostEffect.h"
#include "hostapi/HostExportJob.h"
#include "hostapi/HostExportSettings.h"
#include "hostapi/HostImportSettings.h"
#include "hostapi/HostView.h"
#include "hostapi/IVGPowerClip.h"
#include "hostapi/IVGWindow.h"

namespace glimra::drawhost {

struct HostSession;

// The window of a document; redraws are counted in the diagnostics.
class WindowObject : public hostapi::IVGWindow {
public:
    explicit WindowObject(std::weak_ptr<Document> document) : document_(std::move(document)) {}
    void Redraw() override;
    hostapi::HostViewPtr ViewGet() override;

private:
    std::weak_ptr<Document> document_;
};

class ViewObject : public hostapi::HostView {
public:
    explicit ViewObject(std::weak_ptr<Document> document) : document_(std::move(document)) {}
    void VisibleRect(double& x, double& y, double& width, double& height) override;

private:
    std::weak_ptr<Document> document_;
};

// The clip contents of a container shape.
class PowerClipObject : public hostapi::IVGPowerClip {
public:
    explicit PowerClipObject(ShapePtr container) : container_(std::move(container)) {}
    const ShapePtr& Container() const { return container_; }
    hostapi::IVGShapesPtr ContentsGet() override;
    hostapi::IVGShapeRangePtr ContentsTakeOut() override;

private:
    ShapePtr container_;
};

// A contour or blend made from Source: its shapes are the members of Group
// (a contour or blend group in the document) until split.
class EffectObject : public hostapi::HostEffect, public std::enable_shared_from_this<EffectObject> {
public:
    enum class Kind { Contour, Blend };
    EffectObject(Kind kind, ShapePtr source, ShapePtr group)
        : kind_(kind), source_(std::move(source)), group_(std::move(group)) {}
    Kind EffectKind() const { return kind_; }
    const ShapePtr& Source() const { return source_; }
    const ShapePtr& Group() const { return group_; }

    hostapi::HostObjectPtr ContourObjectGet() override;
    hostapi::HostObjectPtr BlendObjectGet() override;
    hostapi::IVGShapeRangePtr SplitToShapes() override;

private:
    Kind kind_;
    ShapePtr source_;
    ShapePtr group_;
};

class ExportSettingsObject : public hostapi::HostExportSettings {
public:
    void OptionASet(int value) override { optionA = value; }
    void OptionBSet(int value) override { optionB = value; }
    void OptionCSet(int value) override { optionC = value; }
    int optionA = 0, optionB = 0, optionC = 0;
};

class ImportSettingsObject : public hostapi::HostImportSettings {
public:
    void OptionSet(int value) override { option = value; }
    int option = 0;
};

// What BitmapFileExport asked for; Complete writes the file.
class ExportJobObject : public hostapi::HostExportJob {
public:
    std::weak_ptr<Document> document;
    std::string fileName;
    int filter = 0;
    int widthPixels = 0;
    int heightPixels = 0;
    void Complete() override;
};

class DocumentStateObject : public hostapi::HostDocumentState {
public:
    explicit DocumentStateObject(std::weak_ptr<Document> document) : document_(std::move(document)) {}
    int ValueGet() override;

private:
    std::weak_ptr<Document> document_;
};

}  // namespace glimra::drawhost
