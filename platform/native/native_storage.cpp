#include "platform/native/file_analytics_client.h"
#include "platform/native/sqlite_preference_backend.h"
#include "platform/storage.h"

namespace platform {

std::unique_ptr<engine::PreferenceBackend> OpenSave(const std::filesystem::path& file,
                                                    engine::Log&) {
  // The backend reports on the world's log, which the store opens it with.
  return std::make_unique<SqlitePreferenceBackend>(file);
}

std::unique_ptr<engine::AnalyticsClient> OpenAnalytics(const std::filesystem::path& saveFile) {
  return std::make_unique<FileAnalyticsClient>(saveFile.parent_path() / "analytics.jsonl");
}

}  // namespace platform
