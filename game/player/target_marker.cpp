/*
 * Each frame, moves the marker to the x and z of its compass's target, keeps its own height, and
 * writes the position only when it differs.
 */
#include "game/player/target_marker.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace game {

void TargetMarker::Register(engine::TypeRegistry& registry) {
  registry.Add<TargetMarker>("TargetMarker")
      .Field("compass", &TargetMarker::compass)
      .Field("visual", &TargetMarker::visual);
}

void TargetMarker::Update() {
  const CompassController* pointer = compass.get();
  const engine::GameObject* target = pointer ? pointer->_targetTransform.get() : nullptr;
  // Set before the early return, so that losing the target or the compass hides the mark.
  if (engine::GameObject* mark = visual.get()) mark->SetActive(target != nullptr);
  if (!target) return;
  glm::vec3 at = target->transform().position();
  at.y = transform().position().y;
  if (at != transform().position()) transform().SetPosition(at);
}

}  // namespace game
