/*
 * Loads a shared library with dlopen, looks up its Glimra3 entry point and calls it, reporting
 * failures as text. Handle, entry point and path are stored together once the lookup has
 * succeeded, so a failed load leaves the loader free to try another path; after a success a
 * different path is refused. The host registration is obtained before the plug-in runs and kept
 * for later runs.
 */
#include "drawhost/app/PluginLoader.h"

#include <dlfcn.h>

#include "glimra/build_config.h"
#include "hostapi/HostError.h"
#include "platform/WinPath.h"

namespace glimra::drawhost::app {

PluginLoader::PluginLoader(std::shared_ptr<Application> application) : application_(std::move(application)) {}

// The library is never unloaded: its windows and globals live as long as the host.
PluginLoader::~PluginLoader() = default;

std::filesystem::path PluginLoader::DefaultLibrary() {
    return platform::MapPath("C:\\Vorta\\Glimra3\\DLL\\") / (std::string(build::PluginName) + ".so");
}

std::string PluginLoader::Run(const std::filesystem::path& library) {
    if (handle_ && library != loadedPath_)
        return "Another plug-in library is already loaded: " + loadedPath_.string();
    if (!handle_) {
        if (!std::filesystem::exists(library)) return "Cannot find the plug-in library " + library.string();
        // RTLD_NOW binds the functions here, so an unresolved one fails with a dlerror text and
        // not in the middle of a command.
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return "Cannot load " + library.string() + ": " + (why ? why : "unknown reason");
        }
        auto entry = reinterpret_cast<void (*)()>(dlsym(handle, "Glimra3"));
        if (!entry) {
            dlclose(handle);
            return library.string() + " has no export Glimra3";
        }
        handle_ = handle;
        export_ = entry;
        loadedPath_ = library;
    }
    if (!registration_) registration_ = application_->RegisterAs(build::HostClassId);
    application_->BeginUserCommand();
    try {
        export_();
    } catch (const std::exception& error) {
        return std::string("The plug-in failed: ") + error.what();
    }
    // Reached when the export returned normally; a run that threw is not counted.
    ++calls_;
    return {};
}

}  // namespace glimra::drawhost::app
