/*
 * Keeps the open documents, one of them active, and answers the host interface from them. The
 * application and its documents share one session, which carries the diagnostics, the current
 * shape and the redraw state. Each interface call records its name in the diagnostics before doing
 * its work. Calls that cannot do without a document go through RequireDocument and raise HostError
 * when none is open.
 */
#include "drawhost/Application.h"

#include <algorithm>

#include "drawhost/CurveObjects.h"
#include "drawhost/HostResults.h"
#include "drawhost/SelectionShape.h"
#include "drawhost/ShapeCollections.h"
#include "drawhost/StyleObjects.h"
#include "drawhost/SvgReader.h"
#include "hostapi/HostError.h"

namespace glimra::drawhost {

using namespace hostapi;

// The constructor is private, so make_shared cannot reach it. Shared ownership is required,
// because RegisterAs relies on weak_from_this.
std::shared_ptr<Application> Application::Create() { return std::shared_ptr<Application>(new Application()); }

Application::Application() : session_(std::make_shared<HostSession>()) {}

std::shared_ptr<Document> Application::NewDocument() {
    auto document = Document::Create(session_);
    documents_.push_back(document);
    active_ = document;
    return document;
}

std::shared_ptr<Document> Application::OpenSvg(const std::string& fileName) {
    auto document = Document::Create(session_);
    // Read before the document is listed: if reading raises, the list and the active document stay
    // as they were.
    ReadSvgFile(fileName, *document);
    document->SetFileName(fileName);
    documents_.push_back(document);
    active_ = document;
    return document;
}

void Application::CloseDocument(const std::shared_ptr<Document>& document) {
    std::erase(documents_, document);
    // The last document in the list takes over, not the one used before: closing an active B among
    // A, B, C activates C. Closing an inactive document leaves the active one alone.
    if (active_ == document) active_ = documents_.empty() ? nullptr : documents_.back();
}

void Application::BeginUserCommand() {
    for (const auto& document : documents_) document->BeginUserCommand();
}

std::unique_ptr<ScopedHostRegistration> Application::RegisterAs(const std::string& classId) {
    // Held weakly so that a registration does not keep the application alive; creating through it
    // after the application has ended raises HostError.
    std::weak_ptr<Application> self = weak_from_this();
    return std::make_unique<ScopedHostRegistration>(classId, [self]() -> IVGApplicationPtr {
        auto application = self.lock();
        if (!application) throw HostError("The host application has ended");
        return application;
    });
}

std::shared_ptr<Document> Application::RequireDocument(const char* operation) const {
    // Recorded before the check, so a call that fails for want of a document is listed too.
    session_->diagnostics.Enter(operation);
    if (!active_) throw HostError("No document is open");
    return active_;
}

IVGDocumentPtr Application::CurrentDocumentGet() {
    session_->diagnostics.Enter("IVGApplication.CurrentDocumentGet");
    // Null when no document is open, where CurrentLayerGet raises an error instead.
    return active_;
}

IVGLayerPtr Application::CurrentLayerGet() { return RequireDocument("IVGApplication.CurrentLayerGet")->ActiveLayer(); }

IVGShapePtr Application::CurrentShapeGet() {
    session_->diagnostics.Enter("IVGApplication.CurrentShapeGet");
    ShapePtr shape = session_->currentShape.lock();
    // The pointer alone is not enough: someone may still hold a shape that is no longer alive, and
    // that counts as no current shape.
    return shape && shape->Alive() ? shape : nullptr;
}

IVGWindowPtr Application::CurrentWindowGet() {
    return std::make_shared<WindowObject>(RequireDocument("IVGApplication.CurrentWindowGet"));
}

IVGShapePtr Application::SelectionAsShapeGet() {
    return std::make_shared<SelectionShape>(RequireDocument("IVGApplication.SelectionAsShapeGet"));
}

IVGShapeRangePtr Application::SelectionAsRangeGet() {
    auto document = RequireDocument("IVGApplication.SelectionAsRangeGet");
    return std::make_shared<ShapeRange>(document, document->Selection());
}

IVGColorPtr Application::NewRGBColour(int red, int green, int blue) {
    session_->diagnostics.Enter("IVGApplication.NewRGBColour");
    CheckColourComponents(red, green, blue);
    return std::make_shared<ColorObject>(session_, Rgb{red, green, blue});
}

IVGColorPtr Application::NewColourForPicker(int) {
    session_->diagnostics.Enter("IVGApplication.NewColourForPicker");
    return std::make_shared<ColorObject>(session_, Rgb{});
}

IVGShapeRangePtr Application::NewShapeRange() {
    session_->diagnostics.Enter("IVGApplication.NewShapeRange");
    // Works without an open document; the range is then given a null one.
    return std::make_shared<ShapeRange>(active_);
}

IVGCurvePtr Application::NewCurveObject(const IVGDocumentPtr& document) {
    session_->diagnostics.Enter("IVGApplication.NewCurveObject");
    // The cast gives null for a missing document as well as for one of another implementation, so
    // both end in the same error.
    auto model = std::dynamic_pointer_cast<Document>(document);
    if (!model) throw HostError("No document of this host was given");
    return CurveObject::Free(model);
}

HostExportSettingsPtr Application::NewExportSettings() {
    session_->diagnostics.Enter("IVGApplication.NewExportSettings");
    return std::make_shared<ExportSettingsObject>();
}

HostImportSettingsPtr Application::NewImportSettings() {
    session_->diagnostics.Enter("IVGApplication.NewImportSettings");
    return std::make_shared<ImportSettingsObject>();
}

HostBool Application::SuspendRedrawGet() {
    session_->diagnostics.Enter("IVGApplication.SuspendRedrawGet");
    return ToHostBool(session_->redrawSuspended);
}

void Application::SuspendRedrawSet(HostBool suspend) {
    session_->diagnostics.Enter("IVGApplication.SuspendRedrawSet");
    session_->redrawSuspended = FromHostBool(suspend);
    // Every call is listed, even one that repeats the current state, and every call that turns
    // suspension off reports a view change.
    session_->diagnostics.redrawSuspensions.push_back(session_->redrawSuspended);
    if (!session_->redrawSuspended) session_->ViewChanged();
}

}  // namespace glimra::drawhost
