#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sound_device.h"

namespace engine {
struct AudioClip;
}  // namespace engine

namespace platform {

/// Device buffers of the clips played so far, each synthesised the first time it is asked for.
/// Clips are known by name and length: a later scene file that redefines a clip gets a new buffer.
class ClipBank {
 public:
  explicit ClipBank(SoundDevice& device) : device_(device) {}

  /// The buffer holding `clip`'s sound; 0 when it has none (no length, or the device refused it;
  /// either is not asked again).
  BufferId BufferFor(const engine::AudioClip& clip);

 private:
  SoundDevice& device_;
  // Few lengths per name, so a short list beats a compound key; std::less<> finds by string_view.
  std::map<std::string, std::vector<std::pair<float, BufferId>>, std::less<>> buffers_;
};

}  // namespace platform
