#pragma once
// Loads the plug-in library and calls its export as the real host does:
// the host's application object is registered for the build's class
// identifier first, and the library stays loaded for the program's life.
#include <filesystem>
#include <memory>
#include <string>

#include "drawhost/Application.h"

namespace glimra::drawhost::app {

class PluginLoader {
public:
    explicit PluginLoader(std::shared_ptr<Application> application);
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // The plug-in in the mapped "C:\Vorta\Glimra3\DLL\" folder.
    static std::filesystem::path DefaultLibrary();

    // Loads the library (once per path) and calls "Glimra3"; returns an
    // empty text on success, else why it failed.
    std::string Run(const std::filesystem::path& library);
    bool Loaded() const { return handle_ != nullptr; }
    int Calls() const { return calls_; }

private:
    std::shared_ptr<Application> application_;
    std::unique_ptr<hostapi::ScopedHostRegistration> registration_;
    std::filesystem::path loadedPath_;
    void* handle_ = nullptr;
    void (*export_)() = nullptr;
    int calls_ = 0;
};

}  // namespace glimra::drawhost::app
