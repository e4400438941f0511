// The stand-in host's desktop program: drawhost [drawing.svg] [--plugin-library library.so]
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "drawhost/Application.h"
#include "drawhost/app/CommandLine.h"
#include "drawhost/app/HostWindow.h"
#include "platform/ui/QtMessageService.h"

int main(int argc, char** argv) {
    using namespace glimra::drawhost::app;
    const HostOptions options = TakeHostOptions(argc, argv);
    if (!options.problem.empty()) {
        std::fprintf(stderr, "drawhost: %s\nUsage: %s\n", options.problem.c_str(), HostUsage());
        return 2;
    }
    QApplication qt(argc, argv);
    glimra::platform::InstallWindowLayer();
    auto application = glimra::drawhost::Application::Create();
    HostWindow window(application);
    if (options.pluginLibrary) window.SetPluginLibrary(*options.pluginLibrary);
    window.show();
    // Opened once the window has its size, so the first fit uses it.
    QTimer::singleShot(0, &window, [&window, &options] {
        for (const std::string& drawing : options.drawings) window.OpenFile(drawing);
    });
    return qt.exec();
}
