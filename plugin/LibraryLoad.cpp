// What happens when the host loads and unloads the plug-in library: the
// catalog is loaded, the window scale factor read; on unload the host
// interface is released. The catalog and the preview list live on.
#include "catalog/CatalogUnit.h"
#include "platform/ui/FormSettings.h"
#include "shapes/HostConnection.h"

namespace {

__attribute__((constructor)) void GlimraLibraryLoad() {
    // Nothing may escape into the host's loader.
    try {
        glimra::catalog::InitializeCatalogUnit();
    } catch (...) {
    }
    try {
        glimra::platform::LoadFormScaleFactor();
    } catch (...) {
    }
}

__attribute__((destructor)) void GlimraLibraryUnload() {
    try {
        glimra::shapes::ReleaseHostConnection();
        glimra::catalog::FinalizeCatalogUnit();
    } catch (...) {
    }
}

}  // namespace
