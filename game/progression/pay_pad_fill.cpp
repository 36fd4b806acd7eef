#include "game/progression/pay_pad_fill.h"

#include <algorithm>

#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/progression/ui_button_interactable.h"

namespace game {

void PayPadFill::Register(engine::TypeRegistry& registry) {
  registry.Add<PayPadFill>("PayPadFill")
      .Field("pad", &PayPadFill::pad)
      .Field("fill", &PayPadFill::fill);
}

float PayPadFill::PaidShare(const UI_Button_Interactable& pad) {
  // The step is a sixtieth of the price last set, so sixty steps are that whole price.
  const float priced = pad._tempUseMoney * UI_Button_Interactable::kStepsPerPrice;
  if (!(priced > 0.0f)) return 0.0f;
  return std::clamp(1.0f - pad._price / priced, 0.0f, 1.0f);
}

void PayPadFill::Update() {
  const UI_Button_Interactable* owner = pad.get();
  engine::GameObject* disc = fill.get();
  if (!owner || !disc) return;
  const float share = PaidShare(*owner);
  if (share == shown_) return;
  shown_ = share;
  disc->transform().SetLocalScale({share, 1.0f, share});
}

}  // namespace game
