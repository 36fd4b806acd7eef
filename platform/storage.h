#pragma once

// What the game reads and keeps on the machine it runs on: its own files and its save. Each
// build links one implementation, chosen by CMake: native/ (the desktop) or web/.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/analytics_client.h"
#include "engine/prefs/preference_backend.h"

namespace engine {
class Log;
}

namespace platform {

/// The assets folder of an installed game, `$BINWRIGHT_ASSETS`; nothing for a game run from its
/// build (and for the web build's runner under node). The page sets it to its packed files.
std::optional<std::filesystem::path> InstalledAssets();

/// The folder the game's scenes are read from: the installed assets, else the source tree's.
std::filesystem::path AssetsFolder();

/// The save kept in `file` between runs; null, with one line on `log`, where this build keeps
/// nothing. A save that cannot be read or written says so on the log it is opened with and
/// plays on from memory.
std::unique_ptr<engine::PreferenceBackend> OpenSave(const std::filesystem::path& file,
                                                    engine::Log& log);

/// Where the design events of a game saved in `saveFile` go beyond memory: `analytics.jsonl`
/// beside it. Null where this build keeps them in memory only (the web).
std::unique_ptr<engine::AnalyticsClient> OpenAnalytics(const std::filesystem::path& saveFile);

}  // namespace platform
