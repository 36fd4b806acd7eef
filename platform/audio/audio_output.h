#pragma once

#include <memory>

namespace engine {
class Log;
class World;
}  // namespace engine

namespace platform {

/// The game's sound on this machine: the world's audio sources played through the default OpenAL
/// device, each clip synthesised the first time it plays.
class AudioOutput {
 public:
  /// Opens the default device; with none, logs one line and stays silent (never fails). `log`
  /// must outlive this.
  explicit AudioOutput(engine::Log& log);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Synthesises every clip the world's library defines, once its scene has loaded.
  void Prepare(const engine::World& world);
  /// Called after each frame: starts, stops and adjusts sounds to match every audio source.
  void Follow(engine::World& world);
  /// True when no device could be opened.
  bool silent() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
