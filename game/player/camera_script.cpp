#include "game/player/camera_script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/world.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace game {
namespace {

// Seconds from a caller: a non-number or negative value counts as none.
float Seconds(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

void CameraScript::Register(engine::TypeRegistry& registry) {
  registry.Add<CameraScript>("CameraScript")
      .Field("damping", &CameraScript::damping)
      .Field("offset", &CameraScript::offset)
      .Field("player", &CameraScript::player);
}

void CameraScript::SetTemporaryTarget(engine::Ref<engine::GameObject> target, float timer,
                                      float delay) {
  ++view_;
  aiming_ = false;
  _temporaryTarget = std::move(target);
  _temporaryTimer = Seconds(timer);
  _temporaryDelay = Seconds(delay);
  if (_temporaryTimer <= 0.0f) {
    _temporaryTarget = nullptr;
    return;
  }
  StartRoutine(TemporaryView(view_, _temporaryTimer, _temporaryDelay));
}

engine::Routine CameraScript::TemporaryView(std::uint32_t view, float timer, float delay) {
  // The timer runs from the call, the delay included: a delay as long as the timer shows nothing.
  if (delay < timer) {
    co_await engine::Wait(delay);
    if (view != view_) co_return;
    aiming_ = true;
    timer -= delay;
  }
  co_await engine::Wait(timer);
  if (view != view_) co_return;
  aiming_ = false;
  _temporaryTarget = nullptr;
  _temporaryTimer = 0.0f;
}

void CameraScript::FixedUpdate() {
  engine::GameObject* aimed = aiming_ ? _temporaryTarget.get() : nullptr;
  engine::GameObject* followed = aimed ? aimed : player.get();
  if (!followed) return;
  const glm::vec3 goal = followed->transform().position();
  const float dt = world().time().deltaTime();
  const float stiffness = damping * dt;
  // A non-number damping holds the camera still rather than sending it to nowhere.
  const float k = std::isnan(stiffness) ? 0.0f : std::clamp(stiffness, 0.0f, 1.0f);
  engine::Transform& self = transform();
  const glm::vec3 position = self.position();
  self.SetPosition(position + (goal + offset - position) * k);
}

}  // namespace game
