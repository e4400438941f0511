#pragma once
// The Tools page's textures and models: a catalog texture tiled into a
// picture and put into the selected curve as its clip contents, the clip
// contents removed again, and a catalog model drawing imported into view.
namespace glimra::editing {

inline constexpr const char* SelectOneCurveShapeText = "Select one curve-shape.";
inline constexpr const char* ConvertToCurveText = "Convert selected shape to curve, do not use groups.";
inline constexpr const char* TextureTooLargeText = "The texture picture is too large for this tiling.";

inline constexpr const char* TexturePictureFile = "C:\\Vorta\\temp\\temp.png";
inline constexpr const char* ModelDrawingFile = "c:\\Vorta\\temp\\temp.ai";
inline constexpr int BitmapImportFilter = 769;
inline constexpr int DrawingImportFilter = 1305;

// Item: index of the catalog texture; Tiling 0..4 ("x0.5" .. "x8"). Indexes
// outside the lists do nothing.
void SetTexture(int Item, int Tiling);
// Empties the clip contents of the one selected shape.
void RemoveTexture();
// Item: index of the catalog model.
void ImportModel(int Item);

}  // namespace glimra::editing
