/*
 * Joins the sound device to the follower that drives it, and hides both behind State. The follower
 * exists only if the device opened, so its pointer is the test that turns Prepare and Follow into
 * no-ops on a silent machine.
 */
#include "platform/audio/audio_output.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/audio/audio_follower.h"
#include "platform/audio/openal_device.h"

namespace platform {

struct AudioOutput::State {
  std::unique_ptr<OpenAlDevice> device;
  std::unique_ptr<AudioFollower> follower;  // after the device: stops its voices first
};

AudioOutput::AudioOutput(engine::Log& log) : state_(std::make_unique<State>()) {
  std::string reason;
  state_->device = OpenAlDevice::Open(log, reason);
  if (!state_->device) {
    log.Warning("sound: no audio device (" + reason + "); playing silently");
    return;
  }
  state_->follower = std::make_unique<AudioFollower>(*state_->device);
}

// Defaulted here, not in the header, because unique_ptr needs the complete State to delete it.
AudioOutput::~AudioOutput() = default;

void AudioOutput::Prepare(const engine::World& world) {
  if (state_->follower) state_->follower->Prepare(world.audio());
}

void AudioOutput::Follow(engine::World& world) {
  if (state_->follower) state_->follower->Follow(world);
}

bool AudioOutput::silent() const { return !state_->device; }

}  // namespace platform
