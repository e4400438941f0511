#pragma once
// The frame of the edit operations: command group "Glimra3", millimetres,
// redraw suspended, the window redrawn and the user's unit (and anchor
// mode) put back after the group has closed.
#include "hostapi/HostTypes.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

shapes::HostFrameOptions EditFrame(bool AnchorCentre);

// ConnectHost, with a failing host read as "nothing connected".
shapes::THostStatus ConnectHostStatus();

// The host's current document; raises when there is none.
hostapi::IVGDocumentPtr EditDocument();

// Runs Step and discards a failure: one item of a loop that goes on.
template <typename Step>
void Skipping(Step&& step) {
    try {
        step();
    } catch (...) {
        // This item stays as it was; the others are still handled.
    }
}

}  // namespace glimra::editing
