#include <string>

#include "engine/core/log.h"
#include "platform/storage.h"
#include "platform/web/browser_preference_backend.h"

namespace platform {

// The page keeps one save, in the browser's storage for its site; `file` only names it.
std::unique_ptr<engine::PreferenceBackend> OpenSave(const std::filesystem::path& file,
                                                    engine::Log& log) {
  if (BrowserPreferenceBackend::Available()) return std::make_unique<BrowserPreferenceBackend>();
  log.Warning("this build keeps nothing between runs: the save '" + file.string() +
              "' is neither read nor written, and the game plays from memory");
  return nullptr;
}

// No file here: design events stay in the world's memory, for the console.
std::unique_ptr<engine::AnalyticsClient> OpenAnalytics(const std::filesystem::path&) {
  return nullptr;
}

}  // namespace platform
