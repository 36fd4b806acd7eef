#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/player/carrier_contract.h"

namespace engine {
class MeshFilter;
class TypeRegistry;
}  // namespace engine

namespace game {

class IScriptedAnimation;
class ScriptedAnimationPlayer;

/// A box: a material box (ID 0..4, the garbage type) or a product box (ID 100..900) that shows
/// its product's object instead of its own visual. Whoever moves a box re-parents it and sets
/// its final local pose first, then calls a throw so that only the visual flies in from where
/// the box was seen before.
class RecycleItem : public CarriedBox {
 public:
  /// Seconds of a pick into a stack and of a put onto a platform.
  static constexpr float kThrowSeconds = 0.25f;
  /// Seconds of a move onto a vehicle and of a shift down a stack.
  static constexpr float kVehicleSeconds = 0.4f;

  static void Register(engine::TypeRegistry& registry);

  /// Shows product `id` inside the box, replacing a product shown before; material ids are
  /// ignored. An id the catalogue lacks leaves the box as it is, with a log line.
  void SetInnerObject(int id);

  /// The pick into a carried stack, 0.25 s; only a product box flies, a material box snaps.
  /// `initialPosition` and `initialRotation` are the box's world pose before it was moved.
  void ThrowToPlayer(glm::vec3 initialPosition, glm::quat initialRotation) override;
  /// The put onto a platform, 0.25 s; `destroyOnEnd` removes the box when it lands.
  void ThrowToPlatform(glm::vec3 initialPosition, glm::quat initialRotation,
                       bool destroyOnEnd) override;
  /// The put onto a vehicle, 0.4 s.
  void ThrowToVehicle(glm::vec3 initialPosition, glm::quat initialRotation, bool destroyOnEnd);
  /// The slide down one slot of a stack, 0.4 s; the rotation is kept.
  void ShiftDown(glm::vec3 initialPosition, bool destroyOnEnd);

  /// The box's own visual; hidden once a product is shown.
  engine::Ref<engine::GameObject> innerObject;
  /// On the box's own object.
  engine::Ref<ScriptedAnimationPlayer> scriptedAnimationPlayer;
  /// The visual that flies when no product is shown.
  engine::Ref<engine::GameObject> boxWrapper;
  /// The mark on a material box that takes its material's shape, so that boxes of one colour
  /// still tell their material apart; a box may have none.
  engine::Ref<engine::MeshFilter> symbolMesh;
  /// The product object, a child of the box, once set.
  engine::Ref<engine::GameObject> _innerBox;
  bool _innerBoxSet = false;

 private:
  /// What a throw moves: the product object if one is set, else the wrapper; null with a log
  /// line when the box lacks it.
  engine::GameObject* AnimatedPart();
  /// Plays `animation` on the box's player, enabling it first.
  void PlayOnBox(std::unique_ptr<IScriptedAnimation> animation, float length, bool destroyOnEnd);
  /// `initialPosition` in the box's frame and `initialRotation` relative to the box.
  glm::vec3 StartOffset(glm::vec3 initialPosition) const;
  glm::quat StartRotation(glm::quat initialRotation) const;
  void Throw(glm::vec3 initialPosition, glm::quat initialRotation, float length, bool destroyOnEnd);
};

}  // namespace game
