#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/player/carrier_contract.h"
#include "game/progression/ui_button_interactable.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// What the player's character does with what it walks into: it picks coin bundles (crediting
/// them at once and counting them for the interstitial rule), lights up in-scene buttons, and
/// pays on the pay pad it stands on, one step per physics step. Workers carry one too; on a
/// worker it does nothing.
class PlayerInteractive : public engine::Component {
 public:
  /// The in-scene button animator's bool, true while the player stands in it.
  static constexpr const char* PropertyIn = "in";
  /// Bundles counted in the save; beyond this the count is neither saved nor reported.
  static constexpr int kMaxSavedOrderCounter = 6;
  /// The bundle picked when the rate-us prompt is ready pays this many times its value.
  static constexpr int kRateUsMultiplier = 5;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// The in-scene button entered last.
  engine::Ref<engine::Animator> _viewInteractiveAnim;
  /// The pay pad entered last.
  engine::Ref<UI_Button_Interactable> uiButtonInteractable;
  /// The character stands on `uiButtonInteractable` and pays.
  bool _isActive = false;
  /// Bundles picked; saved up to `kMaxSavedOrderCounter`.
  std::int32_t _orderCounter = 0;
  /// The worker on this object, if it is a worker's; taken at start.
  engine::Ref<CarrierWorker> _aiCharacter;

 private:
  void PickCoins(engine::GameObject& bundle);
  /// Counts one more bundle picked.
  void CountOrder();
  void CheckInterstitials();
  void EnterInSceneButton(engine::GameObject& button);
};

}  // namespace game
