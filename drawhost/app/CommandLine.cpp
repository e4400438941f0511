/*
 * Sorts the command line in one pass, putting drawings and the plug-in library into HostOptions
 * and moving the remaining dash words down inside argv, so Qt must be given argc and argv only
 * afterwards.
 */
#include "drawhost/app/CommandLine.h"

#include <cstring>

namespace glimra::drawhost::app {

namespace {

// Also matches the double-dash spelling by comparing from the second dash, so --style counts as
// -style.
bool TakesValue(const char* option) {
    static const char* const withValue[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                            "-qmljsdebugger", "-style", "-stylesheet", "-session", "-display",
                                            "-geometry", "-title", "-name", "-qwindowgeometry", "-qwindowtitle",
                                            "-qwindowicon", "-screen"};
    for (const char* name : withValue)
        if (std::strcmp(option, name) == 0 || (option[1] == '-' && std::strcmp(option + 1, name) == 0)) return true;
    return false;
}

}  // namespace

const char* HostUsage() { return "drawhost [drawing.svg ...] [--plugin-library FILE]"; }

HostOptions TakeHostOptions(int& argc, char** argv) {
    HostOptions options;
    // Slot 0 keeps the program name. kept never passes i, so moving words down overwrites only
    // those already read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool library = std::strcmp(arg, "--plugin-library") == 0 || std::strcmp(arg, "--plugin") == 0;
        if (library) {
            if (i + 1 < argc) options.pluginLibrary = argv[++i];
            else options.problem = std::string(arg) + " needs a file name";
        } else if (std::strncmp(arg, "--plugin-library=", 17) == 0) {
            options.pluginLibrary = arg + 17;
        } else if (std::strcmp(arg, "--") == 0) {
            for (++i; i < argc; ++i) options.drawings.push_back(argv[i]);
        } else if (arg[0] != '-') {
            options.drawings.push_back(arg);
        } else {
            argv[kept++] = argv[i];  // Qt's own (-platform, -style ...), with its value
            // Without its value moved along, the "fusion" of "-style fusion" would be taken for a
            // drawing.
            if (TakesValue(arg) && i + 1 < argc) argv[kept++] = argv[++i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

}  // namespace glimra::drawhost::app
