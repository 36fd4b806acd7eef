#include "game/progression/progression_console.h"

#include <optional>
#include <utility>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "game/progression/interactive_object_type.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/tutorial_manager.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/unlock_area_manager.h"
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

nlohmann::ordered_json AreasState(const UnlockAreaManager& areas) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const UnlockAreaItem& item : areas.unlockItems) {
    list.push_back({{"needLevel", item.NeedLevel}, {"open", areas.IsOpen(item)}});
  }
  return list;
}

// The running tutorial's step and text; once it has removed itself, the step it finished at.
std::optional<nlohmann::ordered_json> TutorialState(engine::World& world) {
  if (const auto* tutorial = world.scene().FindObjectOfType<TutorialManager>()) {
    return nlohmann::ordered_json{{"step", tutorial->GetStepID()},
                                  {"text", tutorial->CurrentText()},
                                  {"finished", tutorial->Finished()}};
  }
  if (!Has(world.prefs(), SavedKeys::Tutorial)) return std::nullopt;
  return nlohmann::ordered_json{
      {"step", world.prefs().GetInt(SavedKeys::TutorialStepID.name)}, {"text", ""}, {"finished", true}};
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
    if (const auto* areas = world.scene().FindObjectOfType<UnlockAreaManager>()) {
      state["areas"] = AreasState(*areas);
    }
    if (const auto* rateUs = world.scene().FindObjectOfType<RateUsManager>()) {
      state["rateUsReady"] = rateUs->IsReady;
    }
    if (std::optional<nlohmann::ordered_json> tutorial = TutorialState(world)) {
      state["tutorial"] = std::move(*tutorial);
    }
    if (const auto* upgrades = world.scene().FindObjectOfType<UpgradeManager>()) {
      state["upgrades"] = {upgrades->GetLevel(UpgradeManager::kCapacity),
                           upgrades->GetLevel(UpgradeManager::kSpeed)};
    }
  });
}

}  // namespace game
