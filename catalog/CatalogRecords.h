#pragma once
// The records of the stone catalog. Short texts (names, image and resource
// names, memos) hold at most 255 bytes of Windows-1252 text, exactly as the
// catalog files store them; convert with platform/Ansi.h to show them.
#include <string>
#include <vector>

namespace glimra::catalog {

inline constexpr std::size_t ShortTextMaxLength = 255;

// Cuts an ANSI text to what a short text can hold.
inline std::string ToShortText(std::string text) {
    if (text.size() > ShortTextMaxLength) text.resize(ShortTextMaxLength);
    return text;
}

// Stone shape of a series.
enum : int { SeriesCircle = 0, SeriesStar = 1, SeriesSquare = 2, SeriesUserShape = 3 };

struct TOneSeries {
    int ID = -1;
    std::string Name;  // short text (ANSI)
    int Type_ = SeriesCircle;
};

struct TOneSize {
    int ID = -1;
    int SeriesID = -1;
    std::string Name;  // short text (ANSI)
    double D = 0.0;    // diameter in millimetres
    int Index = -1;    // position in the size list, set by the order rebuild
    int NewIndex = -1; // ID in the target catalog during a series import
};

struct TOneColor {
    int ID = -1;
    int SeriesID = -1;
    std::string Name;     // short text (ANSI)
    int Color = 0;        // red in the low byte, then green, then blue
    std::string JPGName;  // short text (ANSI): resource name or path below the image folder
    bool UseToGetColor = false;
    int Index = -1;
    int NewIndex = -1;
};

// A stone of the catalog: one series in one size and colour.
struct TOneStone {
    int ID = -1;
    bool ShowInCatalog = true;
    bool ShowInFavorite = false;
    std::string Name;  // UTF-8 "colour, size, series", rebuilt and never stored
    int SeriesID = -1;
    int ColorsID = -1;
    int SizesID = -1;
    std::string Memo;  // short text (ANSI)
    double Price = 0.0;
    int Index = -1;
};

struct TOneTexture {
    int ID = -1;
    std::string Name;     // short text (ANSI)
    std::string PNGName;  // short text (ANSI), a resource name
};

struct TOneModel {
    int ID = -1;
    std::string Name;     // short text (ANSI)
    std::string PNGName;  // short text (ANSI), a resource name
    std::string AIName;   // short text (ANSI), a resource name
};

using TOneSeriesArr = std::vector<TOneSeries>;
using TOneSizeArr = std::vector<TOneSize>;
using TOneColorArr = std::vector<TOneColor>;
using TOneStoneArr = std::vector<TOneStone>;
using TOneTextureArr = std::vector<TOneTexture>;
using TOneModelArr = std::vector<TOneModel>;

}  // namespace glimra::catalog
