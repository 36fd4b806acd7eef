#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/progression/i_management.h"
#include "game/progression/interactive_object_type.h"

namespace engine {
class Collider;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A pay pad: while the player stands on it, each physics step moves a sixtieth of its price out
/// of the wallet, shows what is still owed and reports it to the manager that owns its type;
/// once 1 or less is owed, the next step completes the purchase.
class UI_Button_Interactable : public engine::Component {
 public:
  /// Steps that pay a whole price.
  static constexpr float kStepsPerPrice = 60.0f;

  static void Register(engine::TypeRegistry& registry);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// Prices the pad for item `id`: `value` owed, a sixtieth of it per step.
  void SetPrice(int value, int id);
  /// One payment step; the player's interaction calls it once per physics step while on the pad.
  void Use();

  /// What the pad pays for, and so which manager it reports to.
  InteractiveObjectType _objectType = InteractiveObjectType::Machine;
  /// Shows the price still owed.
  engine::Ref<engine::TextLabel> priceDisplayText;
  /// The price still owed.
  float _price = 0.0f;
  /// The player is on the pad and it may take money.
  bool _isActive = false;
  /// The item's id, passed back to the manager.
  int _id = 0;
  /// Money one step takes: a sixtieth of the price last given to `SetPrice`.
  float _tempUseMoney = 0.0f;

 private:
  void RefreshLabel();
  /// The manager that owns this pad's type, found once; null, logged once, when there is none.
  IManagement* Owner();

  engine::Ref<IManagement> owner_;
  bool warnedNoOwner_ = false;
};

}  // namespace game
