#pragma once
// The system clipboard (text and pictures).
#include <QImage>
#include <string>

namespace glimra::platform {

void SetClipboardText(const std::string& text);  // UTF-8
std::string ClipboardText();
void SetClipboardImage(const QImage& image);
QImage ClipboardImage();
bool ClipboardHasText();

}  // namespace glimra::platform
