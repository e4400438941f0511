/*
 * Translates Windows paths into native ones and builds a few file checks on top. MapPath picks the
 * folder that stands for the drive, then walks the path part by part, matching each against the
 * disk without regard to case. The file and directory functions all go through it. A result
 * depends on the drive root and on what exists at the time of the call, so the same path may map
 * differently later.
 */
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace glimra::platform {
namespace {

std::optional<std::filesystem::path>& DriveCOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDriveLetter(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ".." above the drive's root stays at the root, as on Windows.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // The extra round at i == path.size() flushes the last part. Empty parts from leading or
        // doubled separators are dropped, so "\a\\b\..\c" gives a and c.
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) {
                std::string part(path.substr(start, i - start));
                if (part == "..") {
                    if (!parts.empty()) parts.pop_back();
                } else if (part != ".") {
                    parts.push_back(std::move(part));
                }
            }
            start = i + 1;
        }
    }
    return parts;
}

// Upper-cases ASCII and the Latin-1 letters (two-byte UTF-8) for comparing.
std::string FoldName(std::string_view name) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            // U+00E0..U+00FE except U+00F7 (division sign).
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

// The entry of folder whose name matches name without regard to case; the
// exact spelling wins, then the first in name order, so the result is stable.
std::optional<std::string> FindEntryIgnoringCase(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    // Saves scanning the folder when the spelling is exact. symlink_status does not follow links,
    // so a link whose target is gone still counts as an entry.
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, ec))) return name;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    const std::string wanted = FoldName(name);
    std::optional<std::string> best;
    std::filesystem::directory_iterator it(folder, ec), end;
    // An error ends the scan without throwing, and the best match found so far is kept.
    for (; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (FoldName(candidate) == wanted && (!best || candidate < *best)) best = std::move(candidate);
    }
    return best;
}

}  // namespace

std::filesystem::path DriveCRoot() {
    // Order of choice: the override, GLIMRA_DRIVE_C, then a folder below XDG_DATA_HOME, HOME or
    // the temporary directory. It is worked out on each call, so a changed environment takes
    // effect at once.
    if (const auto& root = DriveCOverride(); root) return *root;
    if (std::string drive = EnvironmentValue("GLIMRA_DRIVE_C"); !drive.empty()) return drive;
    std::filesystem::path data;
    // A relative XDG_DATA_HOME is passed over, as the XDG base directory specification asks.
    if (std::string xdg = EnvironmentValue("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        data = xdg;
    } else if (std::string home = EnvironmentValue("HOME"); !home.empty()) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        std::error_code ec;
        data = std::filesystem::temp_directory_path(ec);
    }
    return data / "glimra" / "drive_c";
}

void SetDriveCRoot(const std::filesystem::path& root) {
    // An empty path removes the override, so the environment decides again.
    if (root.empty()) DriveCOverride().reset();
    else DriveCOverride() = root;
}

std::filesystem::path MapPath(std::string_view windowsPath) {
    if (!HasDriveLetter(windowsPath)) {
        // Native paths (from file dialogs, tests) are exact already.
        std::string native(windowsPath);
        std::replace(native.begin(), native.end(), '\\', '/');
        return native;
    }
    // Setting bit 0x20 lower-cases an ASCII letter ('D' 0x44 becomes 'd' 0x64); HasDriveLetter has
    // made sure it is one.
    const char letter = static_cast<char>(windowsPath[0] | 0x20);
    const std::filesystem::path driveC = DriveCRoot();
    // Other drives are siblings of drive C: with C at /data/drive_c, "D:\x" maps to
    // /data/drive_d/x.
    std::filesystem::path result = letter == 'c' ? driveC : driveC.parent_path() / (std::string("drive_") + letter);
    const std::string_view rest = windowsPath.substr(2);

    // Parts found on disk take the spelling there, and the first one missing and all after it keep
    // the caller's. If only Docs exists, "C:\DOCS\New.txt" ends in Docs/New.txt, so a new file
    // lands in the existing folder.
    bool resolving = true;
    for (const std::string& part : SplitComponents(rest)) {
        if (resolving) {
            if (auto found = FindEntryIgnoringCase(result, part)) {
                result /= *found;
                continue;
            }
            // Below a missing component nothing can exist.
            resolving = false;
        }
        result /= part;
    }
    return result;
}

bool FileExists(std::string_view windowsPath) {
    std::error_code ec;
    // The error_code overload turns a failed query into false instead of an exception.
    return std::filesystem::is_regular_file(MapPath(windowsPath), ec);
}

bool DirectoryExists(std::string_view windowsPath) {
    std::error_code ec;
    return std::filesystem::is_directory(MapPath(windowsPath), ec);
}

bool ForceDirectories(std::string_view windowsPath) {
    const std::filesystem::path path = MapPath(windowsPath);
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false when the folder was already there, so success is judged by
    // what exists afterwards.
    return std::filesystem::is_directory(path, ec);
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    // Folding keeps the byte length, so comparing sizes first rejects no equal names.
    return a.size() == b.size() && FoldName(a) == FoldName(b);
}

}  // namespace glimra::platform
