#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/progression/mesh_arrow_generator.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The tutorial's guide arrows: from the player to the current target, in two legs
/// when the first area's door lies between them along world z.
class MeshArrowsController : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// Follows `target` from the next update on, until it is destroyed.
  void SetDestination(engine::Ref<engine::GameObject> target);
  /// `SetDestination` by the target's path in the scene, for the console and scene bindings
  /// (registered as "SetDestination"). A path that names nothing is refused: false, and the
  /// arrows keep what they follow.
  bool SetDestinationAt(const std::string& path);

  /// The leg from the player to the door.
  engine::Ref<MeshArrowGenerator> doorArrow;
  /// The leg to the destination.
  engine::Ref<MeshArrowGenerator> mainArrow;
  engine::Ref<engine::GameObject> doorTransform;
  engine::Ref<engine::GameObject> playerTransform;
  /// The current target; tests false once it is destroyed.
  engine::Ref<engine::GameObject> _destination;
  /// A destination was set and is being followed.
  bool _setUp = false;

 private:
  /// True when the scene gave every arrow and transform; else says once which it lacks.
  bool HasItsParts();

  bool warnedMissing_ = false;
};

}  // namespace game
