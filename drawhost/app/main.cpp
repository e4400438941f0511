// The stand-in host's desktop program: drawhost [drawing.svg] [--plugin library.so]
#include <QApplication>
#include <QStringList>

#include "drawhost/Application.h"
#include "drawhost/app/HostWindow.h"
#include "platform/ui/QtMessageService.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    glimra::platform::InstallWindowLayer();
    auto application = glimra::drawhost::Application::Create();
    glimra::drawhost::app::HostWindow window(application);
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--plugin" && i + 1 < args.size()) {
            window.SetPluginLibrary(args[++i].toStdString());
        } else {
            window.OpenFile(args[i].toStdString());
        }
    }
    window.show();
    return qt.exec();
}
