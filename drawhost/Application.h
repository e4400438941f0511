#pragma once
// The stand-in host's application object: its documents (one active),
// redraw suspension and the factories of colours, ranges and curves.
#include <memory>
#include <string>
#include <vector>

#include "drawhost/Document.h"
#include "hostapi/HostRegistry.h"
#include "hostapi/IVGApplication.h"

namespace glimra::drawhost {

class Application : public hostapi::IVGApplication, public std::enable_shared_from_this<Application> {
public:
    static std::shared_ptr<Application> Create();

    // --- the model ---
    // A new empty document with one layer; it becomes the active one.
    std::shared_ptr<Document> NewDocument();
    // Opens an SVG file as a new active document; raises HostError naming
    // the file and the reason when it cannot be read.
    std::shared_ptr<Document> OpenSvg(const std::string& fileName);
    void SetActiveDocument(const std::shared_ptr<Document>& document) { active_ = document; }
    void CloseDocument(const std::shared_ptr<Document>& document);
    std::shared_ptr<Document> ActiveDocument() const { return active_; }
    const std::vector<std::shared_ptr<Document>>& Documents() const { return documents_; }
    HostDiagnostics& Diagnostics() const { return session_->diagnostics; }
    HostSession& Session() const { return *session_; }
    // Control comes back from the user: see Document::BeginUserCommand.
    void BeginUserCommand();
    // Makes CreateHostApplication(ClassId) give this object while the
    // registration lives.
    std::unique_ptr<hostapi::ScopedHostRegistration> RegisterAs(const std::string& classId);

    // --- IVGApplication ---
    hostapi::IVGDocumentPtr CurrentDocumentGet() override;
    hostapi::IVGLayerPtr CurrentLayerGet() override;
    hostapi::IVGShapePtr CurrentShapeGet() override;
    hostapi::IVGWindowPtr CurrentWindowGet() override;
    hostapi::IVGShapePtr SelectionAsShapeGet() override;
    hostapi::IVGShapeRangePtr SelectionAsRangeGet() override;
    hostapi::IVGColorPtr NewRGBColour(int red, int green, int blue) override;
    hostapi::IVGColorPtr NewColourForPicker(int colourModel) override;
    hostapi::IVGShapeRangePtr NewShapeRange() override;
    hostapi::IVGCurvePtr NewCurveObject(const hostapi::IVGDocumentPtr& document) override;
    hostapi::HostExportSettingsPtr NewExportSettings() override;
    hostapi::HostImportSettingsPtr NewImportSettings() override;
    hostapi::HostBool SuspendRedrawGet() override;
    void SuspendRedrawSet(hostapi::HostBool suspend) override;

private:
    Application();
    std::shared_ptr<Document> RequireDocument(const char* operation) const;

    std::shared_ptr<HostSession> session_;
    std::vector<std::shared_ptr<Document>> documents_;
    std::shared_ptr<Document> active_;
};

}  // namespace glimra::drawhost
