#include "game/player/compass_controller.h"

#include <glm/geometric.hpp>
#include <utility>

#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/player/compass_manager.h"

namespace game {

void CompassController::Register(engine::TypeRegistry& registry) {
  registry.Add<CompassController>("CompassController")
      .Field("parentTransform", &CompassController::parentTransform)
      .Field("arrow", &CompassController::arrow)
      .Field("yieldTo", &CompassController::yieldTo);
}

void CompassController::Start() {
  // Every carrier starts at the beginning of the chain.
  if (CompassManager* points = ComponentsManager::CompassManager()) {
    _targetTransform = points->GarbagePoint;
  }
}

void CompassController::SetTarget(engine::Ref<engine::GameObject> target) {
  _targetTransform = std::move(target);
}

void CompassController::Update() {
  engine::GameObject* target = _targetTransform.get();
  // An arrow pointing at nothing would send the player the wrong way.
  ShowArrow(target != nullptr && !AnotherArrowShows());
  if (!target) return;
  const engine::GameObject* pivot = parentTransform.get();
  const glm::vec3 from = pivot ? pivot->transform().position() : transform().position();
  const glm::vec3 toward = target->transform().position() - from;
  // Standing on the target gives no direction; keep the last one rather than snap to +z.
  if (!(glm::length(toward) > 0.0f)) return;
  // Carriers stand still most of the time: the same direction from an arrow nobody turned would
  // give the same pose again.
  if (toward == lastToward_ && transform().rotation() == lastRotation_) return;
  transform().SetRotation(engine::LookRotation(toward));
  lastToward_ = toward;
  lastRotation_ = transform().rotation();
}

bool CompassController::AnotherArrowShows() const {
  for (const auto& other : yieldTo) {
    const engine::MeshRenderer* renderer = other.get();
    if (renderer && renderer->isActiveAndEnabled()) return true;
  }
  return false;
}

void CompassController::ShowArrow(bool on) {
  if (engine::GameObject* shown = arrow.get()) shown->SetActive(on);
}

}  // namespace game
