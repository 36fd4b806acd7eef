/*
 * Adds the game's part of the console's state: open windows, money and level. The provider looks
 * up the scene and its managers on each call, and leaves out the keys of whatever is absent.
 */
#include "game/core/core_console.h"

#include "engine/animation/animator.h"
#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/game_ui.h"
#include "game/core/player_data.h"
#include "game/core/wallet.h"
#include "game/core/window_show.h"

namespace game {
namespace {

/// The animator of `object` when it drives a window or popup: its controller has "show".
const engine::Animator* WindowAnimator(const engine::GameObject& object) {
  const auto* animator = object.GetComponent<engine::Animator>();
  const engine::AnimatorController* controller = animator ? animator->controller() : nullptr;
  return controller && controller->FindParameter(kWindowShow) >= 0 ? animator : nullptr;
}

/// The paths of the open windows in scene order, into `state` when the scene has any window.
void AddOpenWindows(engine::Scene& scene, nlohmann::ordered_json& state) {
  // Kept apart from the list so that a scene whose windows are all closed reports an empty array,
  // while one without windows has no "windows" key.
  bool any = false;
  nlohmann::ordered_json windows = nlohmann::ordered_json::array();
  scene.ForEachObject([&any, &windows](const engine::GameObject& object) {
    const engine::Animator* animator = WindowAnimator(object);
    if (!animator) return;
    any = true;
    // Both tests are needed: a window can keep its "show" flag set while a parent object is
    // inactive.
    if (object.activeInHierarchy() && animator->GetBool(kWindowShow)) {
      windows.push_back(object.path());
    }
  });
  if (any) state["windows"] = std::move(windows);
}

}  // namespace

void AddCoreConsole(engine::Console& console) {
  engine::World& world = console.world();
  // The provider holds a reference to the world, which must therefore outlive its use.
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    AddOpenWindows(world.scene(), state);
    if (Wallet* wallet = ComponentsManager::PlayerWallet()) {
      state["money"] = engine::ShortestDecimal(wallet->GetMoney());
      state["lifetime"] = engine::ShortestDecimal(wallet->GetForLevelMoney());
    }
    // Takes the label's own text rather than formatting the balance again, so a label that was not
    // updated shows up beside "money".
    if (GameUI* ui = ComponentsManager::GameUI(); ui && ui->_moneyDisplayText) {
      state["moneyText"] = ui->_moneyDisplayText->text;
    }
    if (PlayerData* data = ComponentsManager::PlayerData()) {
      state["level"] = data->GetLevel();
      if (data->levelDisplayText) state["levelText"] = data->levelDisplayText->text;
    }
  });
}

}  // namespace game
