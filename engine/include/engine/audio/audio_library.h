#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class ReadContext;

/// The clips scene files have defined, by name; the world owns one.
class AudioLibrary {
 public:
  /// Null when there is none by that name.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  /// Adds `clip`, replacing one of the same name (sources holding the old one keep it).
  void Add(AudioClip clip);
  /// Adds `other`'s clips, replacing those of the same name.
  void Merge(const AudioLibrary& other);

  const std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& clips() const {
    return clips_;
  }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

/// Reads a scene file's "audio" section:
///
///   "audio": {"clips": {"coin": {"length": 0.25}, "music": {"length": 12, "loop": true}}}
///
/// Every clip needs a "length" in seconds (0 or more); "loop" defaults to false. A mistake fails
/// the load with its JSON path; nothing of the section is kept. Clips join the world's library
/// once the whole file has loaded, replacing those of the same name; fields of the same file can
/// name them already.
bool ReadAudioSection(const nlohmann::json& section, ReadContext& context);

/// The clip called `name` among those `context`'s file is defining, else in the world's library.
std::shared_ptr<const AudioClip> FindClip(ReadContext& context, std::string_view name);

}  // namespace engine
