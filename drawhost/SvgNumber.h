#pragma once
// Numbers as the SVG writer writes them.
#include <string>

namespace glimra::drawhost::svg {

// A number as "%.12g" writes it, tiny values as 0.
std::string FormatNumber(double value);
void AppendNumber(std::string& text, double value);

}  // namespace glimra::drawhost::svg
