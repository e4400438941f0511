/*
 * Sends message boxes and file dialogs to the installed service, or to a recording one created on
 * first use. The three shorthands fill in a MessageRequest and pass it to Messages(), which looks
 * the service up on every call. g_service does not own its target, so a service must stay alive
 * until another replaces it.
 */
#include "platform/MessageService.h"

namespace glimra::platform {
namespace {

ScriptedMessageService& DefaultService() {
    static ScriptedMessageService service;
    return service;
}

MessageService* g_service = nullptr;

}  // namespace

MessageService& Messages() { return g_service ? *g_service : DefaultService(); }

void SetMessageService(MessageService* service) { g_service = service; }

MessageResult GlimraMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    MessageRequest request;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    return Messages().Show(request);
}

void PlainMessage(const std::string& text) {
    MessageRequest request;
    request.style = MessageStyle::PlainDialog;
    request.text = text;
    Messages().Show(request);
}

void StandardMessage(const std::string& text, MessageIcon icon) {
    MessageRequest request;
    request.style = MessageStyle::StandardDialog;
    request.text = text;
    request.icon = icon;
    Messages().Show(request);
}

MessageResult ScriptedMessageService::Show(const MessageRequest& request) {
    shown_.push_back(request);
    if (!answers_.empty()) {
        // A queued answer goes back as it stands, even one that the requested buttons do not
        // offer.
        const MessageResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return request.buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No;
}

std::optional<std::string> ScriptedMessageService::AskFileName(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (!fileNames_.empty()) {
        // A queued nullopt is used up like a name and plays the user's cancel.
        auto name = fileNames_.front();
        fileNames_.pop_front();
        return name;
    }
    return std::nullopt;
}

// Keeps the displaced service, possibly none, so nested scopes must end in reverse order.
ScopedMessageService::ScopedMessageService(MessageService& service) : previous_(g_service) {
    g_service = &service;
}

ScopedMessageService::~ScopedMessageService() { g_service = previous_; }

}  // namespace glimra::platform
