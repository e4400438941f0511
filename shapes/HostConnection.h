#pragma once
// The connection to the host application, made on first need and kept for
// the life of the library, and the preview list.
#include <cstdint>

#include "hostapi/HostTypes.h"

namespace glimra::shapes {

class TGlimraShapesNew;

struct THostStatus {
    bool Connected = false;
    bool HasDocument = false;
    bool HasSelection = false;      // from the full selection count
    std::uint16_t SelectedCount = 0;  // saturates at 65535
};

// Empty until the first successful ConnectHost.
extern hostapi::IVGApplicationPtr HostApplication;
extern bool HostConnected;
// The result shown by the preview window; created empty at load.
extern TGlimraShapesNew* PreviewShapes;

// Called first by every operation that uses the host. A host that cannot be
// created gives Connected false and no error; a failure of the document or
// selection reads reaches the caller.
THostStatus ConnectHost();

// Releases the host application (library unload; tests).
void ReleaseHostConnection();

}  // namespace glimra::shapes
