/*
 * Prepares host access for the edit commands: frame options, a connection attempt that does not
 * throw, and a document pointer that is never null.
 */
#include "editing/EditFrame.h"

#include "hostapi/HostApi.h"
#include "hostapi/HostError.h"
#include "shapes/HostConnection.h"

namespace glimra::editing {

shapes::HostFrameOptions EditFrame(bool AnchorCentre) {
    shapes::HostFrameOptions options;
    if (!AnchorCentre) options.anchorMode.reset();
    options.redraws = 1;
    options.restoreAfterGroup = true;
    return options;
}

shapes::THostStatus ConnectHostStatus() {
    try {
        return shapes::ConnectHost();
    } catch (...) {
        // A failed connection yields a default status, so callers test its fields instead of
        // catching.
        return shapes::THostStatus{};
    }
}

hostapi::IVGDocumentPtr EditDocument() {
    // A connection must have been made first; a null application or document becomes a HostError
    // here rather than a null pointer in the caller.
    if (!shapes::HostApplication) throw hostapi::HostError("Not connected to the host");
    hostapi::IVGDocumentPtr document = shapes::HostApplication->CurrentDocumentGet();
    if (!document) throw hostapi::HostError("No document is open");
    return document;
}

}  // namespace glimra::editing
