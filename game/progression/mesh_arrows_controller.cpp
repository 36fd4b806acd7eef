/*
 * Redraws the guide arrows on each update from the player to the current target, bending the route
 * through the door when it stands between them along z. SetDestination starts the work; once the
 * target is destroyed, Update drops it and then pauses itself until the next destination.
 */
#include "game/progression/mesh_arrows_controller.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/production/missing_references.h"

namespace game {

void MeshArrowsController::Register(engine::TypeRegistry& registry) {
  registry.Add<MeshArrowsController>("MeshArrowsController")
      .Field("doorArrow", &MeshArrowsController::doorArrow)
      .Field("mainArrow", &MeshArrowsController::mainArrow)
      .Field("doorTransform", &MeshArrowsController::doorTransform)
      .Field("playerTransform", &MeshArrowsController::playerTransform)
      .Method("SetDestination", &MeshArrowsController::SetDestinationAt);
}

void MeshArrowsController::SetDestination(engine::Ref<engine::GameObject> target) {
  _destination = std::move(target);
  _setUp = true;
  // An idle Update has paused itself, so setting _setUp alone would not bring it back.
  ResumeUpdate();
}

bool MeshArrowsController::SetDestinationAt(const std::string& path) {
  engine::GameObject* target = world().scene().Find(path);
  if (target) SetDestination(target);
  return target != nullptr;
}

void MeshArrowsController::Update() {
  if (!_setUp) {
    // Idle until the next destination: off the per-frame pass meanwhile.
    PauseUpdate();
    return;
  }
  const engine::GameObject* target = _destination.get();
  if (!target) {
    // The arrows stay as they were last drawn.
    _setUp = false;
    return;
  }
  // _setUp stays true when a part is missing, so the next update tries again.
  if (!HasItsParts()) return;
  const glm::vec3 player = playerTransform->transform().position();
  const glm::vec3 door = doorTransform->transform().position();
  const glm::vec3 destination = target->transform().position();
  glm::vec3 start = player;
  // A player exactly at the door's z is on the near side.
  if ((door.z < player.z) == (door.z < destination.z)) {
    doorArrow->SetVisibility(false);
  } else {
    doorArrow->SetVisibility(true);
    doorArrow->SetPoints(player, door);
    start = door;
  }
  mainArrow->SetPoints(start, destination);
  mainArrow->SetVisibility(true);
}

bool MeshArrowsController::HasItsParts() {
  MissingReferences missing;
  missing.Need(static_cast<bool>(doorArrow), "doorArrow");
  missing.Need(static_cast<bool>(mainArrow), "mainArrow");
  missing.Need(static_cast<bool>(doorTransform), "doorTransform");
  missing.Need(static_cast<bool>(playerTransform), "playerTransform");
  if (missing.empty()) return true;
  // Update asks on each pass while a target is followed, so the flag keeps the log to one line.
  if (!warnedMissing_) {
    warnedMissing_ = true;
    world().log().Error("guide arrows \"" + gameObject().path() + "\": the scene gives no " +
                        missing.list() + "; the arrows are not drawn");
  }
  return false;
}

}  // namespace game
