/*
 * Collects thumbnails for colour images, first from the factory resource library and then from the
 * image folder and its subfolders. Pictures and entries are appended in pairs, so the same index
 * in both lists belongs together. To keep that pairing, an image that cannot be decoded becomes a
 * plain picture instead of being left out. Loading a single image by name reports such a failure
 * as an empty result.
 */
#include "catalog/ColorImageLibrary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalog/CatalogUnit.h"
#include "catalog/FactoryResources.h"
#include "catalog/StretchPicture.h"
#include "platform/Ansi.h"
#include "platform/WinPath.h"

namespace glimra::catalog {

namespace {

namespace fs = std::filesystem;

// Includes the trailing backslash, so cutting this many characters leaves a path without a leading
// separator.
constexpr std::size_t ImageFolderLength = std::string_view(ImageFolder).size();

// Takes a callable rather than an image so that loading, decoding and stretching all run inside
// the try block.
std::optional<platform::JpegImage> DecodeOrNothing(auto decode, int width, int height) {
    try {
        return StretchPicture(decode(), width, height);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

platform::JpegImage DecodeOrBlank(auto decode, int width, int height) {
    if (auto picture = DecodeOrNothing(decode, width, height)) return std::move(*picture);
    return PlainPicture(width, height);
}

// The extension as Windows sees it: from the last dot on, so a file named
// only ".jpg" has one (std::filesystem would call it a stem).
bool HasJpgExtension(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return extension == ".JPG";
}

int CountCharacters(const std::string& utf8) {
    // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. The two bytes C3 A9 of an
    // accented e count as one character.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(),
                                          [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::string DoubleBackslashes(const std::string& text) {
    std::string doubled;
    doubled.reserve(text.size() * 2);
    for (char c : text) {
        doubled += c;
        if (c == '\\') doubled += '\\';
    }
    return doubled;
}

// Lists the whole folder, sorts it and only then loads pictures, because directory iteration has
// no defined order. The Windows path is carried along beside the native one, since entries are
// recorded in Windows form; it must end with a backslash because names are simply appended.
void ScanNativeFolder(const fs::path& nativeFolder, const std::string& windowsFolder,
                      TColorImageLibrary& library) {
    // The order a Windows file system lists names in: letters without regard
    // to case, exact bytes only to part names that differ in case alone.
    struct ListedEntry {
        std::string Folded;
        std::string Name;
        fs::directory_entry Entry;
    };
    std::error_code error;
    std::vector<ListedEntry> entries;
    // An error ends the listing, but the entries found up to then are still processed.
    for (fs::directory_iterator it(nativeFolder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::string folded = name;
        for (char& c : folded)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        entries.push_back({std::move(folded), std::move(name), *it});
    }
    std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
        return a.Folded != b.Folded ? a.Folded < b.Folded : a.Name < b.Name;
    });

    for (const ListedEntry& listed : entries) {
        const std::string& name = listed.Name;
        const fs::directory_entry& entry = listed.Entry;
        const std::string windowsPath = windowsFolder + name;
        std::error_code statusError;
        // A link to a folder may lead back up the tree; files behind links are fine.
        if (entry.is_symlink(statusError)) {
            // The directory test follows the link, so linked folders are skipped here. A broken
            // link is neither folder nor regular file and drops out further down.
            if (entry.is_directory(statusError)) continue;
        } else if (entry.is_directory(statusError)) {
            // The subfolder is scanned on the spot, so its pictures appear where the folder's name
            // sorts among its neighbours.
            ScanNativeFolder(entry.path(), windowsPath + "\\", library);
            continue;
        }
        if (!entry.is_regular_file(statusError) || !HasJpgExtension(entry.path())) continue;

        // Cuts by length without comparing, so the scanned folder is expected to lie in the image
        // folder.
        const std::string belowFolder =
            windowsPath.size() > ImageFolderLength ? windowsPath.substr(ImageFolderLength) : std::string();
        library.Pictures.push_back(DecodeOrBlank(
            [&] {
                return platform::JpegImage::LoadThumbnailFromFile(entry.path(), library.PictureWidth,
                                                                  library.PictureHeight);
            },
            library.PictureWidth, library.PictureHeight));
        // The last number is taken before the backslashes are doubled: "red\a.jpg" has 9
        // characters and gives 10. Factory entries carry their list index in this place, and the
        // flag before it tells the two kinds apart.
        library.Entries.push_back(
            {name, false, DoubleBackslashes(belowFolder), CountCharacters(belowFolder) + 1});
    }
}

}  // namespace

TColorImageLibrary LoadColorImageLibrary(int pictureWidth, int pictureHeight) {
    TColorImageLibrary library;
    // Negative sizes become 0, and every picture below is made with these stored values.
    library.PictureWidth = std::max(pictureWidth, 0);
    library.PictureHeight = std::max(pictureHeight, 0);

    if (platform::FileExists(ResourceLibraryPath)) {
        const FactoryResourcePass pass(ResourceLibraryPath);
        const int count = pass.ReadListCount(11000);
        for (int i = 0; i < count; ++i) {
            // Uses the same resource numbers as the factory colours in the catalog, so index i is
            // the same colour in both. The name stays ANSI for the resource lookup and is
            // converted only for the entry.
            const std::string name = pass.ReadStringResource(12001 + i);
            const std::string caption = pass.ReadStringResource(11001 + i);
            library.Pictures.push_back(DecodeOrBlank(
                [&] {
                    const auto bytes = pass.ReadRawData(name);
                    // Throwing sends a missing resource down the same path as an undecodable one,
                    // so it still gets a blank picture and keeps its entry.
                    if (!bytes) throw platform::ImageError("missing resource");
                    return platform::JpegImage::LoadThumbnail(*bytes, library.PictureWidth,
                                                              library.PictureHeight);
                },
                library.PictureWidth, library.PictureHeight));
            library.Entries.push_back(
                {platform::AnsiToUtf8(caption), true, platform::AnsiToUtf8(name), i});
        }
    }
    ScanImageFolder(ImageFolder, library);
    return library;
}

// Appends to the library it is given, whose picture size must already be set.
void ScanImageFolder(std::string_view folder, TColorImageLibrary& library) {
    std::string windowsFolder(folder);
    if (windowsFolder.empty() || windowsFolder.back() != '\\') windowsFolder += '\\';
    ScanNativeFolder(platform::MapPath(windowsFolder), windowsFolder, library);
}

std::optional<platform::JpegImage> LoadColorImage(std::string_view jpgName, int width, int height) {
    constexpr std::string_view ResourcePrefix = "JpgImage";
    // A name that starts with the prefix and goes on after it is a factory resource; the bare
    // prefix, or one in other letter case, is looked up as a file.
    if (jpgName.size() > ResourcePrefix.size() && jpgName.starts_with(ResourcePrefix)) {
        return DecodeOrNothing(
            [&] {
                // The library is opened for this one image and let go when the callable returns.
                const FactoryResourcePass pass(ResourceLibraryPath);
                const auto bytes = pass.ReadRawData(jpgName);
                if (!bytes) throw platform::ImageError("missing resource");
                return platform::JpegImage::LoadThumbnail(*bytes, width, height);
            },
            width, height);
    }
    // Catalog names are ANSI while the path is built in UTF-8, so accented file names are found
    // only after this conversion.
    const fs::path native = platform::MapPath(std::string(ImageFolder) + platform::AnsiToUtf8(jpgName));
    std::error_code missing;
    if (!fs::is_regular_file(native, missing)) return std::nullopt;
    return DecodeOrNothing([&] { return platform::JpegImage::LoadThumbnailFromFile(native, width, height); },
                           width, height);
}

}  // namespace glimra::catalog
