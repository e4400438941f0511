#pragma once
// The message service on Qt: the boxes and file dialogs a person sees.
#include <QMessageBox>
#include <QString>

#include "platform/MessageService.h"

namespace glimra::platform {

class QtMessageService : public MessageService {
public:
    MessageResult Show(const MessageRequest& request) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
};

// Builds the box for a request, not yet shown (the service runs it modally).
// A box captioned "Glimra" stays on top and is application modal.
QMessageBox* CreateMessageBox(const MessageRequest& request, QWidget* owner = nullptr);
MessageResult ResultOfButton(QMessageBox::StandardButton button);

// "Text files|*.txt|All|*.*" as Qt writes it: "Text files (*.txt);;All (*.*)".
QString QtFileFilter(const std::string& filter);

// Puts the window layer in force: the Qt message service and the pending
// message handler (QCoreApplication::processEvents).
void InstallWindowLayer();

}  // namespace glimra::platform
