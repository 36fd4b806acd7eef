#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "game/monetisation/simulated_ad_provider.h"

namespace game {

/// What the last report reached on both channels: the design event and the SDK's call, which
/// only the simulated SDK records.
struct Reported {
  std::string designEvent;
  double value = 0.0;
  std::optional<std::string> sdkCall;

  bool operator==(const Reported&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Reported& reported) {
    return out << reported.designEvent << " = " << reported.value << ", "
               << reported.sdkCall.value_or("(no simulated SDK)");
  }
};

/// The last design event sent in `world` beside the simulated SDK's last call; none before any
/// event.
inline std::optional<Reported> LastReport(const engine::World& world) {
  const auto events = world.analytics().recent();
  if (events.empty()) return std::nullopt;
  Reported reported{events.back().name, events.back().value, std::nullopt};
  const SimulatedAdProvider* sdk = SimulatedAdProvider::Installed();
  if (sdk && !sdk->calls().empty()) reported.sdkCall = sdk->calls().back();
  return reported;
}

}  // namespace game
