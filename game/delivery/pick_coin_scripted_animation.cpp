/*
 * Flies a bundle's coins outwards, around and in to the player while a money label pulses, then
 * destroys the bundle. Setup supplies the player and the label's text, and Play records the start
 * positions and draws random far points. From then on Update advances a clock from 0 to 1,
 * computes a frame and applies it. Setup belongs before Play: without a player the coins swirl
 * around the bundle's own position.
 */
#include "game/delivery/pick_coin_scripted_animation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/bounded.h"
#include "engine/core/world.h"
#include "engine/graphics/particle_system.h"
#include "engine/scene/rotation.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/format_moneys.h"

namespace game {
namespace {

constexpr float kDefaultAnimationSpeed = 0.5f;
constexpr float kDefaultRadius = 1.0f;
/// How much the label grows at its first pulse (first half of the flight) and its second.
constexpr float kFirstPulse = 0.25f;
constexpr float kSecondPulse = 0.1f;
/// How much higher the label rises at mid-flight, as a share of its offset.
constexpr float kLift = 0.2f;

/// 0 at the ends of [0, 1], 1 in its middle.
float Bulge(float x) { return 1.0f - (2.0f * x - 1.0f) * (2.0f * x - 1.0f); }

}  // namespace

void PickCoinScriptedAnimation::Register(engine::TypeRegistry& registry) {
  registry.Add<PickCoinScriptedAnimation>("PickCoinScriptedAnimation")
      .Field("animationSpeed", &PickCoinScriptedAnimation::animationSpeed)
      .Field("swirlAngle", &PickCoinScriptedAnimation::swirlAngle)
      .Field("rotationAngle", &PickCoinScriptedAnimation::rotationAngle)
      .Field("radius", &PickCoinScriptedAnimation::radius)
      .Field("coins", &PickCoinScriptedAnimation::coins)
      .Field("animatorComponent", &PickCoinScriptedAnimation::animatorComponent)
      .Field("moneyText", &PickCoinScriptedAnimation::moneyText)
      .Field("pickEffect", &PickCoinScriptedAnimation::pickEffect)
      .Method("Play", &PickCoinScriptedAnimation::Play)
      .Method("Stop", &PickCoinScriptedAnimation::Stop);
}

void PickCoinScriptedAnimation::Setup(engine::Transform& playerTransform, std::int64_t money) {
  // ComputeFrame tests this reference every frame and falls back to the bundle's position when it
  // is null.
  _playerTransform = &playerTransform.gameObject();
  engine::TextLabel* label = moneyText.get();
  if (!label) return;
  label->transform().SetRotation(engine::Euler(kMoneyTextEuler));
  label->text = "+" + FormatMoneys::FormatMoney(static_cast<double>(money));
  label->SetEnabled(true);
  // The pulses multiply this base scale. Calling Setup in mid-flight would take an already pulsed
  // scale as the base.
  _initialTextScale = label->transform().localScale();
  _textScale = _initialTextScale;
}

void PickCoinScriptedAnimation::Play() {
  // Stopping first hides the effect, so showing it below is a real change from off to on.
  if (_isPlaying) Stop();
  SetEffectShown(true);
  Prepare();
  _t = 0.0f;
  _isPlaying = true;
  // Update pauses itself while idle, so without this call the flight would not advance.
  ResumeUpdate();
}

void PickCoinScriptedAnimation::Stop() {
  SetEffectShown(false);
  // Stopping does not destroy the bundle, which lets Play restart it; only a flight that reaches
  // its end destroys it, in Update.
  _isPlaying = false;
}

void PickCoinScriptedAnimation::SetEffectShown(bool shown) {
  if (engine::ParticleSystem* effect = pickEffect.get()) effect->gameObject().SetActive(shown);
}

void PickCoinScriptedAnimation::Prepare() {
  // Written as a negated test so that NaN fails too. Infinity is refused because, multiplied by a
  // zero frame time, it would make the clock NaN, which never reaches 1.
  if (!(animationSpeed > 0.0f) || !std::isfinite(animationSpeed)) {
    // A flight that never ends would leave the bundle lying forever.
    world().log().Warning("coin bundle \"" + gameObject().path() +
                          "\": animationSpeed must be above 0; using 0.5");
    animationSpeed = kDefaultAnimationSpeed;
  }
  // Coins flung that far would leave the yard, or overflow to an infinite position.
  radius = engine::Bounded(world().log(), "coin bundle \"" + gameObject().path() + "\": radius",
                           radius, -kMaxRadius, kMaxRadius, kDefaultRadius);
  const std::size_t count = coins.size();
  _positions.assign(count, glm::vec3(0.0f));
  _startPositions.assign(count, glm::vec3(0.0f));
  _farPositions.assign(count, glm::vec3(0.0f));
  _rotations.assign(count, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  _endRotations.assign(count, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The flight's origin is fixed here, so moving the bundle later does not shift the path.
  _rootPosition = transform().position();
  _moneyOffsetMultiplier = 1.0f;
  _moneyPositionOffset = kMoneyPositionOffset;
  if (engine::Animator* idle = animatorComponent.get()) idle->SetEnabled(false);
  engine::Random& random = world().random();
  for (std::size_t i = 0; i < count; ++i) {
    if (const engine::GameObject* coin = coins[i].get()) {
      // Local, because ComputeFrame adds it to the moving centre as an offset. A missing coin
      // keeps a zero offset but still takes its three draws, leaving the other coins' flights
      // unchanged.
      _startPositions[i] = coin->transform().localPosition();
    }
    // Drawn in this order for every coin, so a seed gives the same flight.
    const float a = random.Range(0.0f, kMaxSpreadAngle);
    const float r1 = random.Range(kMinSpread, 1.0f);
    const float r2 = random.Range(kMinSpread, 1.0f);
    // A point on a circle around the centre, with a height that the radius does not scale: radius
    // 2, a = 0, r1 = 0.5 and r2 = 0.8 give (1, 0.8, 0).
    _farPositions[i] = {r1 * std::cos(a) * radius, r2, r1 * std::sin(a) * radius};
    // Reuses the same draws, so coins flung farther also turn further.
    _endRotations[i] = engine::Euler({r1 * rotationAngle, r2 * rotationAngle, 90.0f});
  }
}

void PickCoinScriptedAnimation::Update() {
  // A bundle waiting to be picked, as many do while workers fill orders: off the frame's pass.
  if (!_isPlaying) {
    PauseUpdate();
    return;
  }
  // At speed 0.5 the flight lasts two seconds. The cap makes the last frame land exactly on 1,
  // however long the frame was.
  _t = std::min(_t + world().time().deltaTime() * animationSpeed, 1.0f);
  ComputeFrame(_t);
  ApplyFrame();
  if (_t >= 1.0f) {
    Stop();
    world().scene().Destroy(gameObject());
  }
}

void PickCoinScriptedAnimation::ComputeFrame(float t) {
  const engine::GameObject* player = _playerTransform.get();
  // Read every frame, so the coins follow a player who keeps walking.
  const glm::vec3 target = player ? player->transform().position() : _rootPosition;
  const glm::vec3 centre = _rootPosition + (target - _rootPosition) * std::clamp(t, 0.0f, 1.0f);
  const glm::quat swirl = engine::Euler({0.0f, swirlAngle * t, 0.0f});
  const float k = Bulge(t);
  for (std::size_t i = 0; i < _positions.size(); ++i) {
    // The centre moves steadily to the player while the offset goes out and back. At t = 0.25, k
    // is 0.75, so the offset is three quarters far point; at 0.5 it is the far point itself, and
    // at 1 the start offset again, turned by the full swirl.
    _positions[i] = centre + swirl * ((1.0f - k) * _startPositions[i] + k * _farPositions[i]);
    _rotations[i] = engine::LerpRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), _endRotations[i], t);
  }
  float amplitude = kSecondPulse;
  // The lift is updated in the first half only, so the label keeps its last height, close to 1.2
  // times the offset, for the rest.
  if (t < 0.5f) {
    _moneyOffsetMultiplier = 1.0f + kLift * k;
    amplitude = kFirstPulse;
  }
  // Two pulses, one per half of the flight.
  const float x = 2.0f * t - std::floor(2.0f * t);
  _textScale = _initialTextScale * (1.0f + amplitude * Bulge(x));
}

void PickCoinScriptedAnimation::ApplyFrame() {
  // Checks both lengths, because coins is a public list that may have changed since Prepare sized
  // the arrays.
  for (std::size_t i = 0; i < coins.size() && i < _positions.size(); ++i) {
    engine::GameObject* coin = coins[i].get();
    if (!coin) continue;
    coin->transform().SetPosition(_positions[i]);
    coin->transform().SetRotation(_rotations[i]);
  }
  if (engine::TextLabel* label = moneyText.get()) {
    label->transform().SetLocalPosition(_moneyOffsetMultiplier * _moneyPositionOffset);
    label->transform().SetLocalScale(_textScale);
  }
}

}  // namespace game
