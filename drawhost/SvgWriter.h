#pragma once
// Saving a document of the stand-in host as SVG: sized in millimetres, one
// group per layer, every shape's name kept.
#include <string>

namespace glimra::drawhost {

class Document;

// Raises HostError naming the file when it cannot be written.
void WriteSvgFile(const Document& document, const std::string& fileName);
std::string WriteSvgText(const Document& document);

}  // namespace glimra::drawhost
