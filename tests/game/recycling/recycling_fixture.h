#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/world.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "game/core/products_database.h"
#include "game/game_types.h"
#include "game/player/player_bag.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/scripted_animation_player.h"
#include "game/recycling/warehouse_place.h"

namespace game {

/// A quiet world with what boxes need: the product catalogue (products 100 and 200), the garbage
/// materials (type k has red k / 10) and a recycle machine holding the box template. Boxes are
/// Box > Wrapper > Visual (the mesh renderer); the animation player starts disabled.
struct RecyclingWorld {
  /// A quiet world whose store opens holding `saved`.
  static engine::WorldOptions Options(engine::PreferenceMap saved = {}) {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }

  RecyclingWorld() : RecyclingWorld(engine::PreferenceMap{}) {}
  explicit RecyclingWorld(engine::PreferenceMap saved) : world(Options(std::move(saved))) {
    // Instantiate re-points a copy's references through the registered fields.
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
  }

  /// Frames of one fixed step each, `seconds` in all.
  void StepFor(float seconds) {
    const float step = world.time().fixedDeltaTime();
    for (float t = 0.0f; t < seconds - step * 0.5f; t += step) world.Frame(step);
  }

  /// Call inside `Scene::Load`.
  void BuildSupport(engine::Scene& scene) {
    auto& catalogue = scene.CreateObject("Catalogue").AddComponent<ProductsDatabase>();
    for (int product : {100, 200}) {
      engine::GameObject& look = scene.CreateTemplate("Product" + std::to_string(product));
      look.AddComponent<engine::MeshRenderer>();
      catalogue.productItems.push_back({product, &look, product / 20});
    }
    auto& garbage = scene.CreateObject("Garbage").AddComponent<GarbageManager>();
    for (int type = 0; type < 5; ++type) {
      engine::Material material;
      material.color = {static_cast<float>(type) / 10.0f, 0.5f, 0.5f, 1.0f};
      garbage.garbageTypesMaterials.push_back(material);
    }
    scene.CreateObject("Recycle").AddComponent<RecycleMachine>().boxPrefab =
        &MakeBoxTemplate(scene);
  }

  static engine::GameObject& MakeBoxTemplate(engine::Scene& scene) {
    engine::GameObject& box = scene.CreateTemplate("Box");
    engine::GameObject& wrapper = scene.CreateObject("Wrapper", &box.transform());
    engine::GameObject& visual = scene.CreateObject("Visual", &wrapper.transform());
    visual.AddComponent<engine::MeshRenderer>();
    auto& player = box.AddComponent<ScriptedAnimationPlayer>();
    player.SetEnabled(false);
    auto& trigger = box.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.2f);
    auto& item = box.AddComponent<RecycleItem>();
    item.boxWrapper = &wrapper;
    item.innerObject = &visual;
    item.scriptedAnimationPlayer = &player;
    return box;
  }

  /// A place at `position` with a trigger of radius 1 and its grid anchor on it.
  static WarehousePlace& MakePlace(engine::Scene& scene, int id, int maxWidth, int maxLength,
                                   glm::vec3 position = {0.0f, 0.0f, 0.0f}) {
    engine::GameObject& object = scene.CreateObject("Place" + std::to_string(id));
    object.transform().SetPosition(position);
    engine::GameObject& anchor = scene.CreateObject("Anchor", &object.transform());
    anchor.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    auto& trigger = object.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(1.0f);
    auto& place = object.AddComponent<WarehousePlace>();
    place.id = id;
    place.maxWidth = maxWidth;
    place.maxLength = maxLength;
    place.resourceWarehousePoints = &anchor;
    return place;
  }

  /// A carrier with a solid body of radius 0.3, standing at `position`.
  static PlayerBag& MakeCarrier(engine::Scene& scene, std::string name, glm::vec3 position) {
    engine::GameObject& object = scene.CreateObject(std::move(name));
    object.transform().SetPosition(position);
    engine::GameObject& anchor = scene.CreateObject("Stack", &object.transform());
    object.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    auto& bag = object.AddComponent<PlayerBag>();
    bag.parentTransformForGarbageItems = &anchor;
    return bag;
  }

  engine::World world;
};

}  // namespace game
