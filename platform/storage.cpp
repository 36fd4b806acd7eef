#include "platform/storage.h"

namespace platform {

std::filesystem::path AssetsFolder() { return InstalledAssets().value_or(BINWRIGHT_SOURCE_ASSETS); }

}  // namespace platform
