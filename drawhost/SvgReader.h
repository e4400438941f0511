#pragma once
// Reading an SVG file into a document of the stand-in host.
#include <string>

namespace glimra::drawhost {

class Document;

// Adds the file's shapes to the document's active layer, sized in
// millimetres. Raises HostError naming the file and the reason when the file
// cannot be read; what was read before the fault stays, so read into a
// fresh document.
void ReadSvgFile(const std::string& fileName, Document& document);
void ReadSvgText(const std::string& text, Document& document, const std::string& sourceName = "SVG text");

}  // namespace glimra::drawhost
