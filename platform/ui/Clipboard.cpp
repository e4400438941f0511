/*
 * Passes text and pictures to and from Qt's application-wide clipboard, converting between UTF-8
 * std::string and QString, so a QGuiApplication must exist before a call.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace glimra::platform {

void SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetClipboardImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // mimeData() can return null, which counts as no text.
    return data && data->hasText();
}

}  // namespace glimra::platform
