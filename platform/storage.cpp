/*
 * Looks up the assets folder in the environment on each call, else takes a compiled-in path.
 */
#include "platform/storage.h"

#include <cstdlib>

namespace platform {

std::optional<std::filesystem::path> InstalledAssets() {
  const char* assets = std::getenv("BINWRIGHT_ASSETS");
  // A variable set to nothing counts as unset.
  if (!assets || !*assets) return std::nullopt;
  return std::filesystem::path(assets);
}

std::filesystem::path AssetsFolder() { return InstalledAssets().value_or(BINWRIGHT_SOURCE_ASSETS); }

}  // namespace platform
