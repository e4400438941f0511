/*
 * Creates the host application on demand and reads the document and selection state afresh on each
 * call. ConnectHost fills HostApplication and HostConnected, and ReleaseHostConnection resets
 * both, so the next call creates the application again.
 */
#include "shapes/HostConnection.h"

#include <algorithm>
#include <exception>

#include "glimra/build_config.h"
#include "hostapi/HostRegistry.h"
#include "hostapi/IVGApplication.h"
#include "hostapi/IVGShape.h"
#include "hostapi/IVGShapes.h"
#include "shapes/GlimraShapes.h"

namespace glimra::shapes {

hostapi::IVGApplicationPtr HostApplication;
bool HostConnected = false;
// Kept for the library's life, never freed.
TGlimraShapesNew* PreviewShapes = new TGlimraShapesNew();

THostStatus ConnectHost() {
    THostStatus status;
    if (HostConnected) {
        status.Connected = true;
    } else {
        try {
            HostApplication = hostapi::CreateHostApplication(build::HostClassId);
            // Set only once creation has returned, so a failed attempt is repeated by the next
            // call.
            HostConnected = true;
            status.Connected = true;
        } catch (...) {
            // Whatever the creation raises; each caller decides what to tell the user.
        }
    }
    if (!status.Connected) return status;

    hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    status.HasDocument = document != nullptr;
    if (!status.HasDocument) return status;

    int count = HostApplication->SelectionAsShapeGet()->ChildShapesGet()->CountGet();
    status.HasSelection = count > 0;
    // Clamped before narrowing: 70000 gives 65535, where a bare cast would wrap to 4464.
    status.SelectedCount = static_cast<std::uint16_t>(std::clamp(count, 0, 65535));
    return status;
}

void ReleaseHostConnection() {
    HostApplication.reset();
    HostConnected = false;
}

}  // namespace glimra::shapes
