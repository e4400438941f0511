#pragma once
// Fixed Windows paths ("C:\Vorta\Glimra3\ini\Q3Conf.ini") stay in the code as
// Windows spells them; every file access maps them here to a native path.
// The drive "C:" (either case) is a folder chosen by the environment variable
// GLIMRA_DRIVE_C, by default $XDG_DATA_HOME/glimra/drive_c (or
// ~/.local/share/glimra/drive_c). Existing components are matched without
// regard to case, as the Windows file system does; a tail that does not exist
// yet is kept as written.
#include <filesystem>
#include <string_view>

namespace glimra::platform {

// Maps a Windows path (UTF-8) to a native path. "\" and "/" both separate;
// doubled separators collapse; "." and ".." are resolved by name. A path
// without a drive letter is kept as given (relative or native absolute),
// only its backslashes turned into "/". Other drive letters map to folders
// beside the C: folder ("drive_d", ...).
std::filesystem::path MapPath(std::string_view windowsPath);

// The folder that stands for "C:\".
std::filesystem::path DriveCRoot();
// Points "C:\" at another folder (tests); an empty path goes back to the
// environment's choice.
void SetDriveCRoot(const std::filesystem::path& root);

// Tests on mapped Windows paths.
bool FileExists(std::string_view windowsPath);       // an existing regular file
bool DirectoryExists(std::string_view windowsPath);  // an existing folder

// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(std::string_view windowsPath);

// Compares two UTF-8 names the way Windows compares file and resource names
// (ASCII and Latin-1 letters without regard to case).
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace glimra::platform
