// The plug-in's one export: the host calls Glimra3() to open the main window.
// The main window is not built yet, so the call does nothing for now.
extern "C" __attribute__((visibility("default"))) void Glimra3() {
}
