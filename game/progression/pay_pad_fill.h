#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class UI_Button_Interactable;

/// Shows how much of a pay pad's price is paid: `fill`, a disc on the pad, grows from nothing to
/// the pad's full size as the price still owed falls to 0.
class PayPadFill : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// The share of the pad's price paid, 0 to 1; 0 for a pad not priced yet.
  static float PaidShare(const UI_Button_Interactable& pad);

  engine::Ref<UI_Button_Interactable> pad;
  engine::Ref<engine::GameObject> fill;

 private:
  float shown_ = -1.0f;
};

}  // namespace game
