// What happens when the host loads the plug-in library: the catalog is
// loaded and the window scale factor read. On unload the globals' own
// destructors release the host interface; the catalog and the preview list
// are kept for the library's life.
//
// This runs before the dynamic initializers of the library's other files,
// so what it reaches is constant-initialized or made on first use.
#include "catalog/CatalogUnit.h"
#include "platform/ui/FormSettings.h"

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

}  // namespace
