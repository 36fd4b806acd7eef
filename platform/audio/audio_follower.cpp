#include "platform/audio/audio_follower.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace platform {

AudioFollower::~AudioFollower() {
  for (const auto& [source, track] : tracks_) device_.Stop(track.voice);
}

void AudioFollower::Prepare(const engine::AudioLibrary& library) {
  for (const auto& [name, clip] : library.clips()) clips_.BufferFor(*clip);
}

void AudioFollower::Follow(engine::World& world) {
  ++pass_;
  // Destroyed sources first: a source made since may already live at a destroyed one's address.
  std::erase_if(tracks_, [&](const auto& entry) {
    if (entry.second.source) return false;
    device_.Stop(entry.second.voice);
    return true;
  });
  world.scene().ForEachObject([this](const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      auto* source = dynamic_cast<engine::AudioSource*>(component.get());
      if (source && source->isActiveAndEnabled()) FollowSource(*source);
    }
  });
  // Sources not met above were disabled or their objects deactivated.
  std::erase_if(tracks_, [&](const auto& entry) {
    if (entry.second.pass == pass_) return false;
    device_.Stop(entry.second.voice);
    return true;
  });
}

void AudioFollower::FollowSource(engine::AudioSource& source) {
  auto found = tracks_.find(&source);
  if (!source.isPlaying()) {
    if (found == tracks_.end()) return;
    device_.Stop(found->second.voice);
    tracks_.erase(found);
    return;
  }
  if (found == tracks_.end()) {
    Start(source, tracks_.emplace(&source, Track{.source = &source}).first->second);
    return;
  }
  Track& track = found->second;
  track.pass = pass_;
  // A looping voice the device lost (or never had a free voice for) is started again.
  if (source.playCount() != track.plays || (track.loop && !device_.IsPlaying(track.voice))) {
    Start(source, track);
    return;
  }
  if (source.volume() != track.volume) {
    track.volume = source.volume();
    device_.SetVolume(track.voice, track.volume);
  }
  if (source.looping() != track.loop) {
    track.loop = source.looping();
    device_.SetLooping(track.voice, track.loop);
  }
}

void AudioFollower::Start(const engine::AudioSource& source, Track& track) {
  device_.Stop(track.voice);
  track.plays = source.playCount();
  track.volume = source.volume();
  track.loop = source.looping();
  track.pass = pass_;
  // A playing source always holds its resolved clip.
  const BufferId buffer = clips_.BufferFor(*source.clip().clip);
  track.voice = buffer ? device_.Play(buffer, track.loop, track.volume, source.time()) : 0;
}

}  // namespace platform
