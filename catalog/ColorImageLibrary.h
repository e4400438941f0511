#pragma once
// The pictures a colour can show: the JPEG images of the factory resource
// library, then the ".jpg" files below the image folder, each with a small
// picture of a size the window chooses. Free of any window system: pictures
// are plain RGB images.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JpegImage.h"

namespace glimra::catalog {

// One entry. Texts are UTF-8; a colour's JPGName is the ANSI form of
// ColorFileName.
struct TColorImage {
    std::string ColorCaption;   // string-table text, or the file name without folder
    bool ColorFromDLL = false;  // a resource image, not a file
    // Resource name; for a file its path below the image folder with every
    // backslash written twice ("sub\\x.Jpg"), as colours store it.
    std::string ColorFileName;
    // Position among the resource images; for a file the length of its
    // path below the image folder plus one.
    int ColorID = 0;
};

struct TColorImageLibrary {
    std::vector<TColorImage> Entries;
    // Pictures[i] shows Entries[i], PictureWidth x PictureHeight each.
    std::vector<platform::JpegImage> Pictures;
    int PictureWidth = 0;
    int PictureHeight = 0;
};

// A fresh library: the resource images in string-table order, then
// ScanImageFolder(ImageFolder). A picture that cannot be read or decoded is
// blank; its entry stays and the loading goes on.
TColorImageLibrary LoadColorImageLibrary(int pictureWidth, int pictureHeight);

// Appends the ".jpg" files (extension in any case; ".jpeg" is not taken)
// below folder, a Windows path inside the image folder, depth first, names
// in order without regard to case within each folder. Links to folders are not followed.
void ScanImageFolder(std::string_view folder, TColorImageLibrary& library);

// The picture of a colour's JPGName (ANSI) stretched to width x height: a
// resource image when the name begins "JpgImage" and is longer, else the
// file below the image folder. Nothing when it is missing or undecodable.
std::optional<platform::JpegImage> LoadColorImage(std::string_view jpgName, int width, int height);

}  // namespace glimra::catalog
