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
  const bool marked = target != nullptr;
  engine::GameObject* mark = visual.get();
  if (mark && mark->activeSelf() != marked) mark->SetActive(marked);
  if (!target) return;
  glm::vec3 at = target->transform().position();
  at.y = transform().position().y;
  if (at != transform().position()) transform().SetPosition(at);
}

}  // namespace game
