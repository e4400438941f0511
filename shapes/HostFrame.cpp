/*
 * Changes host settings for the length of one operation and puts them back in a fixed order. The
 * constructor flags each change once the host has accepted it, and the restoring methods act on
 * flagged settings only, clearing a flag when the old value is back. Restore runs at most once,
 * from Close or else from the destructor.
 */
#include "shapes/HostFrame.h"

#include "hostapi/HostError.h"
#include "hostapi/IVGApplication.h"
#include "hostapi/IVGDocument.h"
#include "hostapi/IVGWindow.h"

namespace glimra::shapes {

namespace {

// Runs one restoring step; keeps the first failure and goes on.
template <typename Step>
void Attempt(std::exception_ptr& first, Step&& step) {
    try {
        step();
    } catch (...) {
        if (!first) first = std::current_exception();
    }
}

}  // namespace

HostOperationFrame::HostOperationFrame(const hostapi::IVGApplicationPtr& application,
                                       hostapi::IVGDocumentPtr document, HostFrameOptions options)
    : application_(application), document_(std::move(document)), options_(std::move(options)) {
    // Both checks come before the first change to the host, so throwing here leaves nothing to
    // undo.
    if (!application_) throw hostapi::HostError("Not connected to the host");
    if (!document_) document_ = application_->CurrentDocumentGet();
    if (!document_) throw hostapi::HostError("No document is open");
    try {
        if (!options_.groupName.empty()) {
            document_->UndoGroupOpen(options_.groupName);
            groupOpen_ = true;
        }
        // Read even when the options change neither, since SavedUnit and SavedAnchorMode report
        // them. In a nested frame they are the outer frame's values.
        savedUnit_ = document_->MeasureUnitGet();
        savedAnchorMode_ = document_->AnchorModeGet();
        if (options_.anchorMode) {
            document_->AnchorModeSet(*options_.anchorMode);
            anchorChanged_ = true;
        }
        if (options_.unit) {
            document_->MeasureUnitSet(*options_.unit);
            unitChanged_ = true;
        }
        // A frame inside another leaves the outer frame's suspension alone.
        if (options_.suspendRedraw && !hostapi::FromHostBool(application_->SuspendRedrawGet())) {
            application_->SuspendRedrawSet(hostapi::HostTrue);
            redrawSuspended_ = true;
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the undoing has
        // to happen here.
        closed_ = true;
        std::exception_ptr ignored;
        RestoreUnitAndAnchor(ignored);
        EndRedrawSuspension(ignored);
        if (groupOpen_) Attempt(ignored, [&] { document_->UndoGroupClose(); });
        // A second try for what the host refused while the group was open; settings already back
        // are no longer flagged and are skipped.
        RestoreUnitAndAnchor(ignored);
        EndRedrawSuspension(ignored);
        throw;
    }
}

HostOperationFrame::~HostOperationFrame() {
    if (!closed_) Restore(false);
}

void HostOperationFrame::Close() {
    if (closed_) return;
    Restore(true);
}

// A setting the host refused to put back stays marked, so that the last
// step of the frame tries it once more.
void HostOperationFrame::RestoreUnitAndAnchor(std::exception_ptr& first) {
    if (anchorChanged_) Attempt(first, [&] {
        document_->AnchorModeSet(savedAnchorMode_);
        anchorChanged_ = false;
    });
    if (unitChanged_) Attempt(first, [&] {
        document_->MeasureUnitSet(savedUnit_);
        unitChanged_ = false;
    });
}

void HostOperationFrame::EndRedrawSuspension(std::exception_ptr& first) {
    if (redrawSuspended_) Attempt(first, [&] {
        application_->SuspendRedrawSet(hostapi::HostFalse);
        redrawSuspended_ = false;
    });
}

void HostOperationFrame::Redraw(std::exception_ptr& first) {
    Attempt(first, [&] {
        if (auto window = application_->CurrentWindowGet()) window->Redraw();
    });
}

void HostOperationFrame::Restore(bool raise) {
    // Marked first, so that when the rethrow below leaves Close, the destructor does not restore
    // again.
    closed_ = true;
    std::exception_ptr first;
    if (!options_.restoreAfterGroup) RestoreUnitAndAnchor(first);
    EndRedrawSuspension(first);
    if (options_.redraws > 0) Redraw(first);
    if (groupOpen_) {
        // Not tried twice: a second close could end the caller's own group.
        Attempt(first, [&] { document_->UndoGroupClose(); });
        groupOpen_ = false;
    }
    // With redraws at 1 only the call before the group closes runs; 2 adds this one, and higher
    // values add no more.
    if (options_.redraws > 1) Redraw(first);
    RestoreUnitAndAnchor(first);
    EndRedrawSuspension(first);
    if (raise && first) std::rethrow_exception(first);
}

// Starts from the full defaults and strips what was not asked for. With only unit set, the result
// has an empty group name, millimetres, no anchor mode, no suspension and no redraws.
HostFrameOptions PartialFrame(FrameSteps steps) {
    HostFrameOptions options;
    if (!steps.group) options.groupName.clear();
    if (!steps.unit) options.unit.reset();
    if (!steps.anchorMode) options.anchorMode.reset();
    options.suspendRedraw = steps.suspendRedraw;
    options.redraws = 0;
    return options;
}

}  // namespace glimra::shapes
