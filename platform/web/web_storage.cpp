#include <string>

#include "engine/core/log.h"
#include "platform/storage.h"

namespace platform {

// No threads and no file of our own here: a save in browser storage is still to come.
std::unique_ptr<engine::PreferenceBackend> OpenSave(const std::filesystem::path& file,
                                                    engine::Log& log) {
  log.Warning("this build keeps nothing between runs: the save '" + file.string() +
              "' is neither read nor written, and the game plays from memory");
  return nullptr;
}

// No file here either: design events stay in the world's memory, for the console.
std::unique_ptr<engine::AnalyticsClient> OpenAnalytics(const std::filesystem::path&) {
  return nullptr;
}

}  // namespace platform
