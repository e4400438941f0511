#pragma once
// Fixed paths of the catalog and the start-up of the catalog when the
// plug-in library loads. Paths are in Windows form; every file access maps
// them with platform::MapPath.
#include <string>

namespace glimra::catalog {

inline constexpr const char* CatalogFolder = "C:\\Vorta\\Glimra3\\ini\\";
inline constexpr const char* SeriesCatFileName = "C:\\Vorta\\Glimra3\\ini\\Series.cat";
inline constexpr const char* SizesCatFileName = "C:\\Vorta\\Glimra3\\ini\\Sizes.cat";
inline constexpr const char* ColorsCatFileName = "C:\\Vorta\\Glimra3\\ini\\Colors.cat";
inline constexpr const char* StonesCatFileName = "C:\\Vorta\\Glimra3\\ini\\Stones.cat";
inline constexpr const char* ConfIniFileName = "C:\\Vorta\\Glimra3\\ini\\Q3Conf.ini";
inline constexpr const char* FavoriteCatFileName = "C:\\Vorta\\Glimra3\\ini\\Favorite.cat";
inline constexpr const char* ImageFolder = "C:\\Vorta\\Glimra3\\img\\";

// The factory resource library every subsystem reads (Windows path). Empty
// until InitializeCatalogUnit sets it to FactoryResourceLibraryPath().
extern std::string ResourceLibraryPath;

// The plug-in library's own file, "C:\Vorta\Glimra3\DLL\" + plug-in name +
// ".so" (the shared library's suffix on this platform). Set by
// InitializeCatalogUnit.
extern std::string PluginLibraryPath;

// The factory resource library for this build, "C:\Vorta\Glimra3\DLL\" +
// "QXx64.dll" or "QX.dll".
std::string FactoryResourceLibraryPath();
// The plug-in library path for this build.
std::string BuildPluginLibraryPath();

// Runs once when the plug-in library loads: sets ResourceLibraryPath and
// PluginLibraryPath, deletes a leftover PluginLibraryPath + "_", creates
// GlimraLib, loads and sorts it.
void InitializeCatalogUnit();
// Runs when the library unloads: clears PluginLibraryPath; GlimraLib stays.
void FinalizeCatalogUnit();

}  // namespace glimra::catalog
