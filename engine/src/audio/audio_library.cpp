/*
 * Keeps audio clips by name and fills that store from a file's "audio" section. ReadAudioSection
 * collects the clips in a library staged in the ReadContext and merges it into the world's library
 * in a commit callback, registered after the last clip has parsed, so a section that fails adds
 * nothing to the world. FindClip asks the staged library before the world's.
 */
#include "engine/audio/audio_library.h"

#include "engine/core/world.h"
#include "engine/scene/read_context.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

void AudioLibrary::Add(AudioClip clip) {
  // Copied before the clip is moved: both arguments below are evaluated in no fixed order, so
  // reading clip.name there could find it emptied.
  std::string name = clip.name;
  clips_.insert_or_assign(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
}

// On a shared name the clip of `other` wins; the two libraries then share one clip object.
void AudioLibrary::Merge(const AudioLibrary& other) {
  for (const auto& [name, clip] : other.clips_) clips_.insert_or_assign(name, clip);
}

bool ReadAudioSection(const nlohmann::json& section, ReadContext& context) {
  if (!section.is_object()) return context.Expected("an object with \"clips\"");
  AudioLibrary& staged = context.Staged<AudioLibrary>();
  for (const auto& [key, value] : section.items()) {
    auto scope = context.At(key);
    if (key != "clips") return context.Fail("unknown key (expected clips)");
    if (!value.is_object()) return context.Expected("an object of clips by name");
    for (const auto& [name, data] : value.items()) {
      auto clipScope = context.At(name);
      if (!data.is_object() || !data.contains("length")) {
        return context.Expected("a clip: {\"length\": SECONDS, \"loop\": false}");
      }
      AudioClip clip;
      if (!Codec<AudioClip>::Read(data, clip, context)) return false;
      if (clip.length < 0.0f) {
        auto lengthScope = context.At("length");
        return context.Expected("a length of 0 seconds or more");
      }
      clip.name = name;
      staged.Add(std::move(clip));
    }
  }
  World& world = context.world();
  context.OnCommit([&world, &staged] { world.audio().Merge(staged); });
  return true;
}

std::shared_ptr<const AudioClip> FindClip(ReadContext& context, std::string_view name) {
  if (auto clip = context.Staged<AudioLibrary>().Find(name)) return clip;
  return context.world().audio().Find(name);
}

}  // namespace engine
