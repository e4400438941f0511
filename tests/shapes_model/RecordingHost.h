/*
 * The application wrapper hands out wrapped documents and windows, and all of them append to one
 * shared log, so calls on different objects keep their true order. An entry is written before the
 * call is forwarded, so it is there even if the real host throws. The scoped connection at the end
 * makes the wrapper the plug-in's host application, and its Take splits the log into one piece per
 * operation.
 */
#pragma once
// Wraps the host application, its current document and window so that a
// test sees, in order, the calls that change the frame of an operation:
// command groups, undo, unit, anchor mode, redraw suspension and redraws.
// Everything else passes straight through.
#include <memory>
#include <string>
#include <vector>

#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"

namespace glimra::test {

using CallLog = std::vector<std::string>;

// Shares ownership of the log, so a window that is still held elsewhere can go on logging after
// the application wrapper is gone.
class RecordingWindow : public hostapi::IVGWindow {
public:
    RecordingWindow(hostapi::IVGWindowPtr real, std::shared_ptr<CallLog> log)
        : real_(std::move(real)), log_(std::move(log)) {}
    void Redraw() override {
        log_->push_back("Redraw");
        real_->Redraw();
    }
    hostapi::HostViewPtr ViewGet() override { return real_->ViewGet(); }

private:
    hostapi::IVGWindowPtr real_;
    std::shared_ptr<CallLog> log_;
};

// Stands in for one real document. Shapes, layers and ranges are returned as the real host's own
// objects, so calls made on those are not recorded.
class RecordingDocument : public hostapi::IVGDocument {
public:
    RecordingDocument(hostapi::IVGDocumentPtr real, std::shared_ptr<CallLog> log,
                      std::shared_ptr<const bool> ignoreStepsBack = nullptr)
        : real_(std::move(real)), log_(std::move(log)), ignoreStepsBack_(std::move(ignoreStepsBack)) {}
    // Gives the wrapped document, which the application needs to recognise a change of document
    // and to unwrap one passed back to it.
    const hostapi::IVGDocumentPtr& Real() const { return real_; }

    void UndoGroupOpen(const hostapi::HostString& name) override {
        // Copies the name character by character into a narrow string, which suits plain ASCII
        // names such as "Glimra3".
        log_->push_back("UndoGroupOpen " + std::string(name.begin(), name.end()));
        real_->UndoGroupOpen(name);
    }
    void UndoGroupClose() override {
        log_->push_back("UndoGroupClose");
        real_->UndoGroupClose();
    }
    void StepsBack(int count) override {
        // Logged even when the step is then ignored, so the log alone does not tell whether
        // anything was undone. Without a flag the call is always forwarded.
        log_->push_back("StepsBack " + std::to_string(count));
        if (ignoreStepsBack_ && *ignoreStepsBack_) return;  // a host that reports success and undoes nothing
        real_->StepsBack(count);
    }
    // Reads are not logged; a test's expected list holds just the calls that change something.
    int MeasureUnitGet() override { return real_->MeasureUnitGet(); }
    void MeasureUnitSet(int unit) override {
        log_->push_back("MeasureUnitSet " + std::to_string(unit));
        real_->MeasureUnitSet(unit);
    }
    int AnchorModeGet() override { return real_->AnchorModeGet(); }
    void AnchorModeSet(int mode) override {
        log_->push_back("AnchorModeSet " + std::to_string(mode));
        real_->AnchorModeSet(mode);
    }
    hostapi::IVGCurvePtr NewCurveObject() override { return real_->NewCurveObject(); }
    hostapi::HostExportJobPtr BitmapFileExport(const hostapi::HostString& fileName, int filter, int range,
                                               int imageType, int widthPixels, int heightPixels, int resolutionX,
                                               int resolutionY, int antiAliasing, hostapi::HostBool dithered,
                                               hostapi::HostBool transparent, hostapi::HostBool useColourProfile,
                                               hostapi::HostBool maintainLayers, int compression,
                                               const hostapi::HostExportSettingsPtr& settings,
                                               const hostapi::HostObjectPtr& extra) override {
        return real_->BitmapFileExport(fileName, filter, range, imageType, widthPixels, heightPixels, resolutionX,
                                       resolutionY, antiAliasing, dithered, transparent, useColourProfile,
                                       maintainLayers, compression, settings, extra);
    }
    hostapi::IVGLayerPtr CurrentLayerGet() override { return real_->CurrentLayerGet(); }
    void DeselectAll() override { real_->DeselectAll(); }
    hostapi::IVGShapesPtr SearchShapesGet() override { return real_->SearchShapesGet(); }
    hostapi::IVGShapePtr ShapeFromObject(const hostapi::HostObjectPtr& object) override {
        return real_->ShapeFromObject(object);
    }
    hostapi::IVGShapeRangePtr RangeFromObject(const hostapi::HostObjectPtr& object) override {
        return real_->RangeFromObject(object);
    }
    int ClickWait(double& x, double& y, int& shiftState, int timeoutSeconds, hostapi::HostBool snap,
                  int cursor) override {
        return real_->ClickWait(x, y, shiftState, timeoutSeconds, snap, cursor);
    }
    hostapi::HostDocumentStatePtr StateObjectGet() override { return real_->StateObjectGet(); }

private:
    hostapi::IVGDocumentPtr real_;
    std::shared_ptr<CallLog> log_;
    // Points to the application's flag rather than holding a copy, so switching it also affects
    // documents already handed out. Const, because the document only reads it.
    std::shared_ptr<const bool> ignoreStepsBack_;
};

// Entry point of the recording: the plug-in gets its document and window from here, already
// wrapped. Layers, shapes and ranges come straight from the real host.
class RecordingApplication : public hostapi::IVGApplication {
public:
    explicit RecordingApplication(hostapi::IVGApplicationPtr real)
        : real_(std::move(real)), log_(std::make_shared<CallLog>()) {}

    CallLog& Log() { return *log_; }
    void IgnoreStepsBack(bool ignore) { *ignoreStepsBack_ = ignore; }

    hostapi::IVGDocumentPtr CurrentDocumentGet() override {
        hostapi::IVGDocumentPtr document = real_->CurrentDocumentGet();
        if (!document) return nullptr;
        // Keeps one wrapper for as long as the real document stays the same, so repeated calls
        // return the same pointer and comparisons of documents still work. Another current
        // document gets a new wrapper with the same log and flag.
        if (!document_ || document_->Real() != document)
            document_ = std::make_shared<RecordingDocument>(document, log_, ignoreStepsBack_);
        return document_;
    }
    hostapi::IVGLayerPtr CurrentLayerGet() override { return real_->CurrentLayerGet(); }
    hostapi::IVGShapePtr CurrentShapeGet() override { return real_->CurrentShapeGet(); }
    hostapi::IVGWindowPtr CurrentWindowGet() override {
        hostapi::IVGWindowPtr window = real_->CurrentWindowGet();
        // Wraps anew on each call, so two window pointers differ even for the same window. No
        // window stays null.
        return window ? std::make_shared<RecordingWindow>(window, log_) : nullptr;
    }
    hostapi::IVGShapePtr SelectionAsShapeGet() override { return real_->SelectionAsShapeGet(); }
    hostapi::IVGShapeRangePtr SelectionAsRangeGet() override { return real_->SelectionAsRangeGet(); }
    hostapi::IVGColorPtr NewRGBColour(int red, int green, int blue) override {
        return real_->NewRGBColour(red, green, blue);
    }
    hostapi::IVGColorPtr NewColourForPicker(int colourModel) override { return real_->NewColourForPicker(colourModel); }
    hostapi::IVGShapeRangePtr NewShapeRange() override { return real_->NewShapeRange(); }
    hostapi::IVGCurvePtr NewCurveObject(const hostapi::IVGDocumentPtr& document) override {
        // The plug-in passes back the wrapper it was given, but the real host must receive its own
        // document. A null pointer or a document that is not wrapped fails the cast and is passed
        // on as it is.
        auto recording = std::dynamic_pointer_cast<RecordingDocument>(document);
        return real_->NewCurveObject(recording ? recording->Real() : document);
    }
    hostapi::HostExportSettingsPtr NewExportSettings() override { return real_->NewExportSettings(); }
    hostapi::HostImportSettingsPtr NewImportSettings() override { return real_->NewImportSettings(); }
    hostapi::HostBool SuspendRedrawGet() override { return real_->SuspendRedrawGet(); }
    void SuspendRedrawSet(hostapi::HostBool suspend) override {
        // Written as just "-1" or "0" for the log, while the host receives the value exactly as
        // passed.
        log_->push_back(std::string("SuspendRedrawSet ") + (hostapi::FromHostBool(suspend) ? "-1" : "0"));
        real_->SuspendRedrawSet(suspend);
    }

private:
    hostapi::IVGApplicationPtr real_;
    std::shared_ptr<CallLog> log_;
    // Starts as false, so undo works normally until a test asks otherwise.
    std::shared_ptr<bool> ignoreStepsBack_ = std::make_shared<bool>(false);
    std::shared_ptr<RecordingDocument> document_;
};

// Connects the plug-in to a recording wrapper of Real for its lifetime.
class ScopedRecordingConnection {
public:
    explicit ScopedRecordingConnection(const hostapi::IVGApplicationPtr& real)
        : app_(std::make_shared<RecordingApplication>(real)) {
        // Any earlier connection is dropped before the new one is set. In the opposite order the
        // release would take away the wrapper just installed.
        shapes::ReleaseHostConnection();
        shapes::HostApplication = app_;
        shapes::HostConnected = true;
    }
    // Releases the connection but does not bring back the one that was there before.
    ~ScopedRecordingConnection() { shapes::ReleaseHostConnection(); }
    // A copy would release the shared connection when it ends, while the original is still
    // recording.
    ScopedRecordingConnection(const ScopedRecordingConnection&) = delete;
    ScopedRecordingConnection& operator=(const ScopedRecordingConnection&) = delete;

    void IgnoreStepsBack(bool ignore) { app_->IgnoreStepsBack(ignore); }

    // The calls logged since the last Take.
    CallLog Take() {
        CallLog log = std::move(app_->Log());
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly before the next calls are logged.
        app_->Log().clear();
        return log;
    }

private:
    // Owned jointly with the plug-in's HostApplication, so the log can still be read if the
    // plug-in lets go of its connection during a test.
    std::shared_ptr<RecordingApplication> app_;
};

}  // namespace glimra::test
