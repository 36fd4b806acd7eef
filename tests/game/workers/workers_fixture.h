#pragma once

#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/physics/collider.h"
#include "game/core/machines_level.h"
#include "game/player/character_animator.h"
#include "game/player/compass_manager.h"
#include "game/recycling/recycle_manager.h"
#include "game/workers/ai_character.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {

/// The machines manager's level, set by the test.
struct MachinesLevelStandIn : engine::Component, MachinesLevel {
  int GetLevel() const override { return level; }
  int level = 0;
};

/// A flat yard for one worker of `role`: nine places on a circle of radius 6 around the origin
/// (place k has id k; none holds boxes), a machine point outside each, the loading stack, the
/// garbage and recycle points, and the worker standing at the origin, not hired yet.
struct WorkerYard : RecyclingWorld {
  static constexpr int kPlaces = 9;

  explicit WorkerYard(int role, int machinesLevel = 0,
                      engine::PreferenceMap saved = engine::PreferenceMap{})
      : RecyclingWorld(std::move(saved)) {
    engine::NavigationSettings settings;
    settings.min = {-20.0f, -20.0f};
    settings.max = {20.0f, 20.0f};
    world.navigation().SetSettings(settings);
    world.scene().Load([&](engine::Scene& scene) {
      BuildSupport(scene);
      scene.CreateObject("RecycleManager").AddComponent<RecycleManager>();
      levels = &scene.CreateObject("Levels").AddComponent<MachinesLevelStandIn>();
      levels->level = machinesLevel;
      BuildPoints(scene);
      for (int k = 0; k < kPlaces; ++k) {
        places.push_back(&MakePlace(scene, k, 2, 3, OnCircle(k, 6.0f)));
        engine::GameObject& machine = scene.CreateObject("Machine" + std::to_string(k));
        machine.transform().SetPosition(OnCircle(k, 10.0f));
        machinePoints.push_back(&machine);
      }
      loadingStack = &scene.CreateObject("LoadingStack");
      loadingStack->transform().SetPosition({0.0f, 0.0f, -15.0f});
      BuildWorker(scene, role);
    });
  }

  static glm::vec3 OnCircle(int k, float radius) {
    const float angle = static_cast<float>(k) * 6.2831853f / static_cast<float>(kPlaces);
    return {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
  }

  void BuildPoints(engine::Scene& scene) {
    engine::GameObject& points = scene.CreateObject("Points");
    auto& compass = points.AddComponent<CompassManager>();
    garbagePoint = &scene.CreateObject("Garbage", &points.transform());
    garbagePoint->transform().SetPosition({0.0f, 0.0f, 15.0f});
    recyclePoint = &scene.CreateObject("RecyclePoint", &points.transform());
    recyclePoint->transform().SetPosition({15.0f, 0.0f, 0.0f});
    compass.GarbagePoint = garbagePoint;
    compass.MainRecyclePoint = recyclePoint;
  }

  void BuildWorker(engine::Scene& scene, int role) {
    npc = &scene.CreateObject("Worker");
    engine::GameObject& anchor = scene.CreateObject("Stack", &npc->transform());
    auto& trigger = npc->AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    trigger.SetRadius(0.45f);
    npc->AddComponent<CharacterAnimator>().normalSpeed = 3.5f;
    agent = &npc->AddComponent<engine::NavMeshAgent>();
    bag = &npc->AddComponent<PlayerBag>();
    bag->parentTransformForGarbageItems = &anchor;
    worker = &npc->AddComponent<AICharacter>();
    worker->ID = role;
    for (WarehousePlace* place : places) worker->_warehousePlaces.emplace_back(place);
    for (engine::GameObject* machine : machinePoints) worker->machines.emplace_back(machine);
    worker->vehicleWarehouse = loadingStack;
    npc->SetActive(false);
  }

  /// Hires the worker: it starts in the next frame.
  void Hire() {
    npc->SetActive(true);
    world.Frame(world.time().fixedDeltaTime());
  }

  /// Hires the worker but keeps it where it stands, so a test reports what it meets itself.
  void HireStanding() {
    Hire();
    agent->SetStopped(true);
  }

  /// Where the agent was last sent.
  glm::vec3 Destination() const { return agent->destination(); }
  /// The place the agent was last sent to, or -1.
  int DestinationPlace() const {
    for (int k = 0; k < kPlaces; ++k) {
      if (SameSpot(Destination(), places[static_cast<std::size_t>(k)]->transform().position())) {
        return k;
      }
    }
    return -1;
  }
  static bool SameSpot(glm::vec3 a, glm::vec3 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.z - b.z) < 0.01f;
  }

  MachinesLevelStandIn* levels = nullptr;
  std::vector<WarehousePlace*> places;
  std::vector<engine::GameObject*> machinePoints;
  engine::GameObject* loadingStack = nullptr;
  engine::GameObject* garbagePoint = nullptr;
  engine::GameObject* recyclePoint = nullptr;
  engine::GameObject* npc = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  PlayerBag* bag = nullptr;
  AICharacter* worker = nullptr;
};

}  // namespace game
