#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Eases the camera after the player, and for a while toward another spot. It only moves, never
/// turns.
class CameraScript : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void FixedUpdate() override;

  /// Looks at `target` from `delay` seconds after this call until `timer` seconds after it,
  /// then follows the player again. Replaces a temporary view still running.
  void SetTemporaryTarget(engine::Ref<engine::GameObject> target, float timer, float delay);

  /// Follow stiffness, per second.
  float damping = 1.5f;
  /// Camera position relative to the followed point.
  glm::vec3 offset{0.0f};
  engine::Ref<engine::GameObject> player;
  float _lastX = 0.0f;
  /// Seconds of the temporary view as asked for; 0 once it has ended.
  float _temporaryTimer = 0.0f;
  /// Seconds before the temporary view starts, as asked for.
  float _temporaryDelay = 0.0f;
  engine::Ref<engine::GameObject> _temporaryTarget;

 private:
  engine::Routine TemporaryView(std::uint32_t view, float timer, float delay);

  // Routines are never cancelled, so each view carries a number and a replaced one stands down.
  std::uint32_t view_ = 0;
  bool aiming_ = false;
};

}  // namespace game
