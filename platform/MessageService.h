#pragma once
// Every message box, question and file dialog of the system goes through one
// service, so that tests answer them by script and see what was shown.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace glimra::platform {

enum class MessageIcon { None, Information, Warning, Error };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// Which kind of box: the topmost modal box captioned "Glimra", the class
// library's plain message dialog, or its standard message dialog.
enum class MessageStyle { GlimraBox, PlainDialog, StandardDialog };

struct MessageRequest {
    MessageStyle style = MessageStyle::GlimraBox;
    std::string text;  // UTF-8
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string caption = "Glimra";
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;      // "Description|*.ext|..." as the class library writes it
    std::string defaultExt;  // without the dot
    std::string initialDir;
    std::string fileName;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageResult Show(const MessageRequest& request) = 0;
    // The chosen file name (native path), or nothing when the user cancelled.
    virtual std::optional<std::string> AskFileName(const FileDialogRequest& request) = 0;
};

// The service in force. Until one is installed, a recording service that
// answers Ok / No / cancel is used, so headless code never blocks.
MessageService& Messages();
// Installs a service (not owned); nullptr goes back to the default.
void SetMessageService(MessageService* service);

// Shorthands for the three kinds of box.
MessageResult GlimraMessage(const std::string& text, MessageIcon icon = MessageIcon::Warning,
                            MessageButtons buttons = MessageButtons::Ok);
void PlainMessage(const std::string& text);
void StandardMessage(const std::string& text, MessageIcon icon);

// Records every request and answers from queues; an empty queue answers the
// default (Ok for Ok boxes, No for questions, cancel for file dialogs).
class ScriptedMessageService : public MessageService {
public:
    MessageResult Show(const MessageRequest& request) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;

    void QueueAnswer(MessageResult answer) { answers_.push_back(answer); }
    void QueueFileName(std::optional<std::string> name) { fileNames_.push_back(std::move(name)); }

    const std::vector<MessageRequest>& Shown() const { return shown_; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }
    void Clear() { shown_.clear(); fileDialogs_.clear(); answers_.clear(); fileNames_.clear(); }

private:
    std::vector<MessageRequest> shown_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::deque<MessageResult> answers_;
    std::deque<std::optional<std::string>> fileNames_;
};

// Installs a service for the lifetime of the object (tests).
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService& service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

}  // namespace glimra::platform
