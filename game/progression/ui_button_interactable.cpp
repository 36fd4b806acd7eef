/*
 * Moves money from the player's wallet to a purchase in small steps while the player stands on the
 * pad. SetPrice fixes the debt and the size of one step, the trigger callbacks raise and lower
 * _isActive, and each Use call pays one step while that flag is up. Owner looks up the manager on
 * first need and keeps it for later steps. SetPrice has to come before Use, because a pad without
 * a price counts as paid.
 */
#include "game/progression/ui_button_interactable.h"

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"

namespace game {

void UI_Button_Interactable::Register(engine::TypeRegistry& registry) {
  registry.Add<UI_Button_Interactable>("UI_Button_Interactable")
      .Field("_objectType", &UI_Button_Interactable::_objectType)
      .Field("priceDisplayText", &UI_Button_Interactable::priceDisplayText)
      .Method("SetPrice", &UI_Button_Interactable::SetPrice)
      .Method("Use", &UI_Button_Interactable::Use);
}

void UI_Button_Interactable::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) _isActive = true;
}

void UI_Button_Interactable::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) _isActive = false;
}

void UI_Button_Interactable::SetPrice(int value, int id) {
  _id = id;
  _price = static_cast<float>(value);
  // A price of 300 gives 5 per step: step 60 brings the debt to 0 and step 61 completes the
  // purchase.
  _tempUseMoney = static_cast<float>(value) / kStepsPerPrice;
  RefreshLabel();
}

void UI_Button_Interactable::Use() {
  if (!_isActive) return;
  Wallet* wallet = ComponentsManager::PlayerWallet();
  IManagement* owner = Owner();
  if (!wallet || !owner) return;
  const float money = wallet->_playerMoney;
  // The negated test also treats a NaN balance as empty.
  if (!(money > 0.0f)) {
    // Empty: the pad waits for the player to step off and on again.
    _isActive = false;
    return;
  }
  const bool upgrade = _objectType == InteractiveObjectType::MachineUpgrade;
  if (!(_price > 1.0f)) {
    // The last unit is never charged.
    _price = 0.0f;
    // Cleared before the manager is called, so a new price set from inside that call is not
    // charged until the player enters again.
    _isActive = false;
    if (upgrade) {
      owner->Upgrade(_id);
    } else {
      owner->Buy(_id);
    }
    return;
  }
  // A wallet holding 3 against a step of 5 pays the 3.
  const float amount = money <= _tempUseMoney ? money : _tempUseMoney;
  _price -= amount;
  wallet->UseMoney(amount);
  // A price near the int limit is a float at 2^31, which a plain cast cannot take.
  const int remaining = engine::SaturatingTrunc(_price);
  if (upgrade) {
    owner->UpgradeProcess(_id, remaining);
  } else {
    owner->BuyingProcess(_id, remaining);
  }
  if (_price <= 0.0f) _price = 0.0f;
  RefreshLabel();
}

void UI_Button_Interactable::RefreshLabel() {
  if (engine::TextLabel* label = priceDisplayText.get()) {
    label->text = FormatMoneys::FormatMoney(_price);
  }
}

IManagement* UI_Button_Interactable::Owner() {
  if (owner_) return owner_.get();
  world().scene().ForEachObject([this](engine::GameObject& object) {
    // Returning ends only this visit, so once an owner is found the test on owner_ turns the
    // remaining visits into no-ops.
    if (owner_ || !object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      auto* manager = dynamic_cast<IManagement*>(component.get());
      if (manager && manager->Owns(_objectType)) {
        owner_ = engine::Ref<IManagement>(manager, component.get());
        return;
      }
    }
  });
  // A failed search is repeated on the next call, but the flag keeps it from logging at every
  // step.
  if (!owner_ && !warnedNoOwner_) {
    warnedNoOwner_ = true;
    world().log().Warning("pay pad \"" + gameObject().path() +
                          "\": no manager owns its kind of purchase; it takes no money");
  }
  return owner_.get();
}

}  // namespace game
