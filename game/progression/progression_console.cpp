/*
 * Registers one state provider that builds a JSON picture of the player's progression each time it
 * runs. The provider walks the scene for pay pads, then looks up the areas, the rating prompt, the
 * tutorial, the arrows and the upgrades, and hands what it finds to a helper or reads it directly.
 * It reads the scene and the saved preferences and changes neither. A part whose component is
 * absent leaves its key out, except the tutorial, which can still be reported from the save.
 */
#include "game/progression/progression_console.h"

#include <optional>
#include <utility>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "game/core/saved_keys.h"
#include "game/progression/interactive_object_type.h"
#include "game/progression/mesh_arrows_controller.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/tutorial_manager.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/unlock_area_manager.h"
#include "game/progression/upgrade_manager.h"

namespace game {
namespace {

// The ordered JSON type keeps the keys in the order written here. The height is left out, so the
// position reads as a point on the floor plane.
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
  // Starting from an explicit array makes an empty list come out as [] and not as null.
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
  // TutorialManager::Finish saves this key. Without it and without a tutorial in the scene there
  // is nothing to report, and the caller leaves "tutorial" out.
  if (!Has(world.prefs(), SavedKeys::Tutorial)) return std::nullopt;
  return nlohmann::ordered_json{
      {"step", world.prefs().GetInt(SavedKeys::TutorialStepID.name)}, {"text", ""}, {"finished", true}};
}

nlohmann::ordered_json Point(glm::vec3 at) {
  return {engine::ShortestDecimal(at.x), engine::ShortestDecimal(at.z)};
}

/// The guide arrows shown, door leg first: each from its tail to its head.
nlohmann::ordered_json ArrowsState(const MeshArrowsController& arrows) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // The order of this array is the order of the output: the door leg comes before the main one.
  const std::pair<const char*, const MeshArrowGenerator*> legs[] = {
      {"door", arrows.doorArrow.get()}, {"main", arrows.mainArrow.get()}};
  for (const auto& [leg, arrow] : legs) {
    // A leg is listed only if its object is active along with its parents and its renderer, tested
    // next, is switched on; either one can hide an arrow.
    if (!arrow || !arrow->gameObject().activeInHierarchy()) continue;
    const engine::MeshRenderer* renderer = arrow->_meshRenderer.get();
    if (!renderer || !renderer->enabled()) continue;
    const engine::Transform& placed = arrow->transform();
    // The quad runs along local z from 0 to 1; the scale stretches it to the leg's length.
    list.push_back({{"leg", leg},
                    {"from", Point(placed.position())},
                    {"to", Point(placed.TransformPoint({0.0f, 0.0f, 1.0f}))}});
  }
  return list;
}

}  // namespace

void AddProgressionConsole(engine::Console& console) {
  engine::World& world = console.world();
  // The lambda holds the world by reference, so the world has to outlive the provider. Components
  // are looked up afresh on each call, so no pointer to one is kept after it may have been
  // destroyed.
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    bool any = false;
    nlohmann::ordered_json pads = nlohmann::ordered_json::array();
    world.scene().ForEachObject([&any, &pads](const engine::GameObject& object) {
      const auto* pad = object.GetComponent<UI_Button_Interactable>();
      if (!pad) return;
      // Set before the visibility test, so a scene whose pads are all hidden still gets an empty
      // list, while a scene without pads gets no key.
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

    if (const auto* arrows = world.scene().FindObjectOfType<MeshArrowsController>()) {
      state["arrows"] = ArrowsState(*arrows);
    }
    if (const auto* upgrades = world.scene().FindObjectOfType<UpgradeManager>()) {
      // Two plain values become a JSON array, so readers tell them apart by place: capacity first,
      // then speed.
      state["upgrades"] = {upgrades->GetLevel(UpgradeManager::kCapacity),
                           upgrades->GetLevel(UpgradeManager::kSpeed)};
    }
  });
}

}  // namespace game
