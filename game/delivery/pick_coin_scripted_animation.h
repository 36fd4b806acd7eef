#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
class ParticleSystem;
class TextLabel;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

/// A picked coin bundle's flight: its coins swirl out and in on their way to the player, who may
/// keep walking, while a "+amount" label rises and pulses above them; the bundle is destroyed
/// when the flight ends. The money was credited at pickup, so the flight only shows it.
class PickCoinScriptedAnimation : public engine::Component {
 public:
  /// The label's world rotation during the flight: it faces the yard's camera.
  static constexpr glm::vec3 kMoneyTextEuler{48.0f, 26.0f, 0.0f};
  /// The label's offset above the bundle at the start of the flight.
  static constexpr glm::vec3 kMoneyPositionOffset{0.0f, 3.0f, 0.0f};
  /// Radians drawn for a coin's outward direction; as the game always drew them, a little short
  /// of a full turn.
  static constexpr float kMaxSpreadAngle = 6.28f;
  /// A coin's outward distance and height factors are drawn in [kMinSpread, 1].
  static constexpr float kMinSpread = 0.5f;
  /// The farthest a coin flies out, units: the scene's `radius` is held within this either way.
  static constexpr float kMaxRadius = 100.0f;

  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// Shows "+" and `money` on the label, turned to the camera; the flight heads for
  /// `playerTransform`.
  void Setup(engine::Transform& playerTransform, std::int64_t money);
  /// Starts the flight, restarting one that runs.
  void Play();
  void Stop();

  /// The flight is running.
  bool _isPlaying = false;
  /// Flight progress, 0 to 1.
  float _t = 0.0f;
  /// Progress per second, > 0: the flight lasts 1 / animationSpeed seconds.
  float animationSpeed = 0.5f;
  /// Degrees the formation turns about the vertical over the flight.
  float swirlAngle = 120.0f;
  /// A coin's largest spin, degrees.
  float rotationAngle = 360.0f;
  /// The coins' spread at mid-flight, units.
  float radius = 1.0f;
  /// The bundle's coin models.
  std::vector<engine::Ref<engine::GameObject>> coins;
  /// The bundle's idle animation, switched off for the flight.
  engine::Ref<engine::Animator> animatorComponent;
  /// The amount label, hidden until pickup.
  engine::Ref<engine::TextLabel> moneyText;
  /// Shown during the flight.
  engine::Ref<engine::ParticleSystem> pickEffect;
  /// Per coin: its world position and rotation in the current frame, its start offset, its
  /// outermost offset and its final spin.
  std::vector<glm::vec3> _positions;
  std::vector<glm::vec3> _startPositions;
  std::vector<glm::vec3> _farPositions;
  std::vector<glm::quat> _rotations;
  std::vector<glm::quat> _endRotations;
  /// Where the bundle stood when the flight began.
  glm::vec3 _rootPosition{0.0f};
  glm::vec3 _moneyPositionOffset = kMoneyPositionOffset;
  /// The label's local scale at pickup, and in the current frame.
  glm::vec3 _initialTextScale{1.0f};
  glm::vec3 _textScale{1.0f};
  /// Lifts the label during the first half of the flight.
  float _moneyOffsetMultiplier = 1.0f;
  /// The character that picked the bundle.
  engine::Ref<engine::GameObject> _playerTransform;

 private:
  /// Draws each coin's outermost offset and final spin, and readies the arrays for a flight.
  void Prepare();
  /// The coins' and the label's pose for progress `t`.
  void ComputeFrame(float t);
  void ApplyFrame();
  void SetEffectShown(bool shown);
};

}  // namespace game
