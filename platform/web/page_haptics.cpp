#include <emscripten/emscripten.h>

#include "platform/page.h"

// clang-format off
EM_JS(int, binwright_can_vibrate, (), {
  return typeof navigator.vibrate === 'function' ? 1 : 0;
});
EM_JS(void, binwright_vibrate, (int milliseconds), {
  navigator.vibrate(milliseconds);
});
// clang-format on

namespace platform {

namespace {

/// A light impact, as short a buzz as a phone's motor makes felt.
constexpr int kLightImpactMs = 15;

class VibratingHaptics final : public engine::Haptics {
 protected:
  void Pulse() override { binwright_vibrate(kLightImpactMs); }
};

}  // namespace

std::unique_ptr<engine::Haptics> PageHaptics() {
  if (!binwright_can_vibrate()) return nullptr;
  return std::make_unique<VibratingHaptics>();
}

}  // namespace platform
