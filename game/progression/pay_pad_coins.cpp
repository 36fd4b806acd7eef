/*
 * Animates a pay pad's coins by watching the share paid rise from frame to frame, with no call
 * from the pad itself. Each update turns that share into a paying or idle state, shows or hides
 * the coins, and places them along a looping flight.
 */
#include "game/progression/pay_pad_coins.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/progression/pay_pad_fill.h"
#include "game/progression/ui_button_interactable.h"

namespace game {

void PayPadCoins::Register(engine::TypeRegistry& registry) {
  registry.Add<PayPadCoins>("PayPadCoins")
      .Field("pad", &PayPadCoins::pad)
      .Field("coins", &PayPadCoins::coins);
}

glm::vec3 PayPadCoins::FlightPoint(float share, int index, int count) {
  const float angle =
      glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(count > 0 ? count : 1);
  // Out and back in along a half sine, falling all the way.
  const float out = kArcWidth * std::sin(glm::pi<float>() * share);
  // Squaring `share` makes the fall start slowly and speed up: halfway, the height is 1.8 - 1.7 *
  // 0.25 = 1.375.
  return {out * std::cos(angle), kStartHeight + (kEndHeight - kStartHeight) * share * share,
          out * std::sin(angle)};
}

void PayPadCoins::Update() {
  const UI_Button_Interactable* owner = pad.get();
  if (!owner) return;
  const float deltaTime = world().time().deltaTime();
  const float share = PayPadFill::PaidShare(*owner);
  // Only a rise counts as a payment; a new price that lowers the share lets the timer run on.
  sincePaid_ = share > shownShare_ ? 0.0f : sincePaid_ + deltaTime;
  shownShare_ = share;
  const bool paying = sincePaid_ < kPayingSeconds;
  ShowCoins(paying);
  if (!paying) {
    flight_ = 0.0f;
    return;
  }
  flight_ += deltaTime;
  const int count = static_cast<int>(coins.size());
  for (int i = 0; i < count; ++i) {
    engine::GameObject* coin = coins[static_cast<std::size_t>(i)].get();
    if (!coin) continue;
    // Evenly spaced in time, so one lands as the next leaves.
    const float phase =
        flight_ / kFlightSeconds + static_cast<float>(i) / static_cast<float>(count);
    // Dropping the whole part loops the flight: at 0.5 s, coin 1 of 4 has phase 1.25 + 0.25 = 1.5,
    // so it is halfway.
    coin->transform().SetLocalPosition(FlightPoint(phase - std::floor(phase), i, count));
  }
}

void PayPadCoins::ShowCoins(bool on) {
  for (const engine::Ref<engine::GameObject>& ref : coins) {
    if (engine::GameObject* coin = ref.get()) coin->SetActive(on);
  }
}

}  // namespace game
