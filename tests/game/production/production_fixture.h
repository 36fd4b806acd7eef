#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_label.h"
#include "game/core/resource_list.h"
#include "game/production/machine_crafting.h"
#include "game/production/machine_trigger_id.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {

/// An animation controller with one state and the trigger `trigger`, which no transition takes:
/// once set it reads true until reset.
inline std::shared_ptr<engine::AnimatorController> TriggerController(const std::string& trigger) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters.push_back({.name = trigger, .kind = engine::ParameterKind::kTrigger});
  controller->states.emplace_back().name = "Idle";
  return controller;
}

/// Crafting machine `id` at `at`, consuming `resource`: a trigger volume of size 1 for carriers;
/// the pile 2 units to its left; a conveyor 1 unit long from (0, 0.5, 2) to (1, 0.5, 2), with the
/// product trigger (product (id + 1) x 100) across its middle; the output place 2 units past its
/// end; the belt, the level label and the hidden no-material sign.
inline MachineCrafting& MakeMachine(engine::Scene& scene, int id, int resource, glm::vec3 at) {
  engine::GameObject& object = scene.CreateObject("Machine" + std::to_string(id));
  object.transform().SetPosition(at);
  object.AddComponent<engine::BoxCollider>().SetTrigger(true);
  const auto child = [&](const char* name, glm::vec3 local) -> engine::GameObject& {
    engine::GameObject& made = scene.CreateObject(name, &object.transform());
    made.transform().SetLocalPosition(local);
    return made;
  };
  engine::GameObject& start = child("Start", {0.0f, 0.5f, 2.0f});
  engine::GameObject& end = child("End", {1.0f, 0.5f, 2.0f});
  engine::GameObject& pile = child("Pile", {-2.0f, 0.0f, 0.0f});
  engine::GameObject& productTrigger = child("ProductTrigger", {0.5f, 0.5f, 2.0f});
  auto& volume = productTrigger.AddComponent<engine::BoxCollider>();
  volume.SetTrigger(true);
  volume.SetSize({0.2f, 1.0f, 1.0f});
  auto& trigger = productTrigger.AddComponent<MachineTriggerID>();
  trigger.ID = ProductIdOf(id);
  engine::GameObject& sign = child("Sign", {0.0f, 2.0f, 0.0f});
  sign.SetActive(false);

  auto& machine = object.AddComponent<MachineCrafting>();
  machine.ID = id;
  machine.NecessaryResource = resource;
  machine.positionPoints = {&start, &end, &pile};
  machine._warehousePlace =
      &RecyclingWorld::MakePlace(scene, ProductIdOf(id), 2, 2, at + glm::vec3(3.0f, 0.0f, 2.0f));
  machine.conveyorMoveMesh =
      &child("Belt", {0.5f, 0.0f, 2.0f}).AddComponent<engine::MeshRenderer>();
  machine._machineTriggerID = &trigger;
  machine.levelDisplayText = &child("Label", {0.0f, 3.0f, 0.0f}).AddComponent<engine::TextLabel>();
  machine.noMaterialSign = &sign;
  return machine;
}

}  // namespace game
