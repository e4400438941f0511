/*
 * Shows message boxes and file dialogs through Qt and turns the answers into the program's own
 * result types. Show builds a box, runs it modally, deletes it and maps the pressed button;
 * AskFileName runs a file dialog and returns nothing when it is dismissed. InstallWindowLayer
 * registers one service object and a handler that processes pending Qt events, so it has to run
 * before requests can arrive here.
 */
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/PendingMessages.h"
#include "platform/WinPath.h"

namespace glimra::platform {
namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The class library's standard dialog is captioned by its kind.
QString StandardCaption(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QStringLiteral("Information");
        case MessageIcon::Warning: return QStringLiteral("Warning");
        case MessageIcon::Error: return QStringLiteral("Error");
        case MessageIcon::None: break;
    }
    // A request without an icon is captioned as a question.
    return QStringLiteral("Confirm");
}

QMessageBox::StandardButtons QtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QString NativeDirectory(const std::string& windowsPath) {
    // An empty path is not mapped but passed on empty, which leaves the starting folder to the
    // file dialog.
    if (windowsPath.empty()) return {};
    return QString::fromStdString(MapPath(windowsPath).string());
}

}  // namespace

// Without an owner the caller must delete the box; Show deletes it in either case.
QMessageBox* CreateMessageBox(const MessageRequest& request, QWidget* owner) {
    auto* box = new QMessageBox(owner);
    box->setText(QString::fromStdString(request.text));
    // Keeps Qt from guessing the format: text with tags such as <b> appears as written.
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QtButtons(request.buttons));
    switch (request.style) {
        case MessageStyle::GlimraBox:
            box->setWindowTitle(QString::fromStdString(request.caption));
            box->setIcon(QtIcon(request.icon));
            break;
        case MessageStyle::PlainDialog:
            box->setWindowTitle(QString::fromStdString(request.caption));
            box->setIcon(QMessageBox::NoIcon);
            break;
        case MessageStyle::StandardDialog:
            box->setWindowTitle(StandardCaption(request.icon));
            box->setIcon(QtIcon(request.icon));
            break;
    }
    box->setWindowModality(Qt::ApplicationModal);
    // Changing a window flag hides a widget that is already visible, so this is done before the
    // box is shown.
    if (request.style == MessageStyle::GlimraBox) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box;
}

MessageResult ResultOfButton(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes: return MessageResult::Yes;
        case QMessageBox::No: return MessageResult::No;
        case QMessageBox::Cancel: return MessageResult::Cancel;
        default: return MessageResult::Ok;
    }
}

MessageResult QtMessageService::Show(const MessageRequest& request) {
    QMessageBox* box = CreateMessageBox(request, QApplication::activeWindow());
    // For standard buttons exec returns the button's own value, which is why the answer can be
    // cast below.
    const int answer = box->exec();
    delete box;
    // Closing the box with its title bar button answers Cancel, or No without one.
    if (answer == QMessageBox::Escape || answer == 0) {
        if (request.buttons == MessageButtons::YesNoCancel) return MessageResult::Cancel;
        if (request.buttons == MessageButtons::YesNo) return MessageResult::No;
        // A box with only an OK button has one answer, however it is closed.
        return MessageResult::Ok;
    }
    return ResultOfButton(static_cast<QMessageBox::StandardButton>(answer));
}

// Takes the parts in pairs of description and patterns: "Pictures|*.jpg;*.png" becomes "Pictures
// (*.jpg *.png)". A last description without patterns is dropped, because the loop needs both
// halves.
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<std::string> QtMessageService::AskFileName(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       NativeDirectory(request.initialDir));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists; saving also accepts a new name.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.filter.empty()) dialog.setNameFilter(QtFileFilter(request.filter));
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    // The option is a negative one: false keeps Qt's question before an existing file is replaced.
    if (request.save) dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// The service is static because its address is handed over and has to outlive this call. Calling
// again registers the same object, so each opening of the main window may do it.
void InstallWindowLayer() {
    static QtMessageService service;
    SetMessageService(&service);
    SetPendingMessagesHandler([] { QCoreApplication::processEvents(); });
}

}  // namespace glimra::platform
