// The plug-in's one export: the host calls Glimra3() to open the main window.
#include "glimra/build_config.h"

extern "C" __attribute__((visibility("default"))) void Glimra3() {
}
