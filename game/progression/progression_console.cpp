#include "game/progression/progression_console.h"

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/progression/interactive_object_type.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/upgrade_manager.h"

namespace game {
namespace {

nlohmann::ordered_json PadState(const engine::GameObject& object,
                                const UI_Button_Interactable& pad) {
  const glm::vec3 at = object.transform().position();
  return {{"path", object.path()},
          {"type", engine::Codec<InteractiveObjectType>::Write(pad._objectType)},
          {"id", pad._id},
          {"price", engine::ShortestDecimal(pad._price)},
          {"x", engine::ShortestDecimal(at.x)},
          {"z", engine::ShortestDecimal(at.z)},
          {"active", pad._isActive}};
}

}  // namespace

void AddProgressionConsole(engine::Console& console) {
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    bool any = false;
    nlohmann::ordered_json pads = nlohmann::ordered_json::array();
    world.scene().ForEachObject([&any, &pads](const engine::GameObject& object) {
      const auto* pad = object.GetComponent<UI_Button_Interactable>();
      if (!pad) return;
      any = true;
      if (object.activeInHierarchy() && pad->enabled()) pads.push_back(PadState(object, *pad));
    });
    if (any) state["pads"] = std::move(pads);
    if (const auto* upgrades = world.scene().FindObjectOfType<UpgradeManager>()) {
      state["upgrades"] = {upgrades->GetLevel(UpgradeManager::kCapacity),
                           upgrades->GetLevel(UpgradeManager::kSpeed)};
    }
  });
}

}  // namespace game
