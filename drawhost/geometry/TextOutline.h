#pragma once
// Glyph outlines of a text line from Qt's font engine (needs a
// QGuiApplication).
#include "drawhost/geometry/PathTypes.h"

#include <string>

namespace glimra::drawhost::geometry {

struct TextExtent {
    double advance = 0;  // width of the line, mm
    double ascent = 0;   // above the baseline, mm
    double descent = 0;  // below the baseline, mm (positive)
};

// `sizePoints` is the font size in points (1/72 inch); the baseline starts
// at `origin`.
Paths TextOutline(const std::wstring& text, const std::wstring& fontFamily, double sizePoints, Point origin,
                  bool bold = false, bool italic = false);
TextExtent MeasureText(const std::wstring& text, const std::wstring& fontFamily, double sizePoints, bool bold = false,
                       bool italic = false);

}  // namespace glimra::drawhost::geometry
