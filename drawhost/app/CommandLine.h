#pragma once
// The desktop program's own options, taken before Qt reads the rest (Qt
// claims -plugin and other single-dash words for itself).
#include <optional>
#include <string>
#include <vector>

namespace glimra::drawhost::app {

struct HostOptions {
    std::vector<std::string> drawings;
    std::optional<std::string> pluginLibrary;
    std::string problem;  // an option without its value, or one unknown
};

// Takes this program's options out of argv (argc shrinks) and leaves Qt's.
HostOptions TakeHostOptions(int& argc, char** argv);

// How to call the program.
const char* HostUsage();

}  // namespace glimra::drawhost::app
