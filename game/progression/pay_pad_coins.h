#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class UI_Button_Interactable;

/// Coins dropping from the payer's hands into a pay pad while it is paid, one after the other
/// in a loop; gone as soon as the paying stops. Only looks: the money moves in the pad.
class PayPadCoins : public engine::Component {
 public:
  /// Seconds one coin takes from the hands to the pad.
  static constexpr float kFlightSeconds = 0.4f;
  /// Seconds after the last payment step that still count as paying: steps come once per
  /// physics step, which a frame may not hold.
  static constexpr float kPayingSeconds = 0.15f;
  /// Where a coin leaves, above the pad's centre, and how far out its arc swings.
  static constexpr float kStartHeight = 1.8f;
  static constexpr float kEndHeight = 0.1f;
  static constexpr float kArcWidth = 0.5f;

  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// Where a coin is `share` (0 to 1) into its flight, in the pad's space; the coin `index` of
  /// `count` leaves from its own side so the coins do not fly as one.
  static glm::vec3 FlightPoint(float share, int index, int count);

  engine::Ref<UI_Button_Interactable> pad;
  /// The coin models, children of the pad, hidden while nobody pays.
  std::vector<engine::Ref<engine::GameObject>> coins;

 private:
  void ShowCoins(bool on);

  float shownShare_ = 0.0f;
  /// Seconds since the last payment step seen; starts long past.
  float sincePaid_ = kPayingSeconds;
  /// Seconds the coins have flown since the paying began.
  float flight_ = 0.0f;
};

}  // namespace game
