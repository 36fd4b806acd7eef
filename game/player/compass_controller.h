#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class MeshRenderer;
class TypeRegistry;
}

namespace game {

/// The arrow a carrier wears: it turns toward the next place to go.
class CompassController : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Start() override;
  void Update() override;

  void SetTarget(engine::Ref<engine::GameObject> target);

  /// The point the arrow turns around; the arrow itself when unset.
  engine::Ref<engine::GameObject> parentTransform;
  engine::Ref<engine::GameObject> _targetTransform;
  /// What the arrow shows, active only while there is a target to point at; unset on carriers
  /// whose arrow is always drawn as the scene set it.
  engine::Ref<engine::GameObject> arrow;
  /// Other arrows on the floor that show the way (the tutorial's guide): while one is drawn, this
  /// arrow hides, as both would start at the carrier's feet and lie over each other.
  std::vector<engine::Ref<engine::MeshRenderer>> yieldTo;

 private:
  void ShowArrow(bool on);
  bool AnotherArrowShows() const;

  // The direction last turned to, and the arrow's world rotation right after.
  glm::vec3 lastToward_{0.0f};
  glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
