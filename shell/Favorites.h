#pragma once
// The favourite stones file: one 32-bit little-endian stone ID per favourite,
// in catalog order, no header. The flag itself lives only in the catalog
// object while the plug-in runs.
#include <string_view>

#include "catalog/CatalogUnit.h"

namespace glimra::catalog {
class TGlimraLib;
}

namespace glimra::shell {

// Sets the favourite flag of every stone the file names; unknown IDs and a
// trailing piece shorter than an ID are skipped, flags of other stones stay.
void LoadFavoritesFile(catalog::TGlimraLib& lib, std::string_view fileName = catalog::FavoriteCatFileName);

// Writes the favourites through a temporary file that replaces the old one
// only when complete. False when it could not be written (the old file stays).
bool SaveFavoritesFile(const catalog::TGlimraLib& lib, std::string_view fileName = catalog::FavoriteCatFileName);

}  // namespace glimra::shell
