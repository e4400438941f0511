// The plug-in's one export: the host calls Glimra3() to open the main window.
#include "platform/ui/QtMessageService.h"
#include "shell/StartPlugin.h"

extern "C" __attribute__((visibility("default"))) void Glimra3() {
    // Nothing may escape into the host.
    try {
        glimra::platform::InstallWindowLayer();
        glimra::shell::StartPlugin();
    } catch (...) {
    }
}
