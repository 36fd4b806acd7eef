#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// The keys either side of `time` and how far it lies from the first to the second, in [0, 1].
/// Past either end both are the end key.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, const Key*& a, const Key*& b, float& t) {
  t = 0.0f;
  if (time < keys.front().time) {
    a = b = &keys.front();
    return;
  }
  if (time >= keys.back().time) {
    a = b = &keys.back();
    return;
  }
  // The first key after `time`: of two keys at one time, the later wins from that time on.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float at, const Key& key) { return at < key.time; });
  b = &*next;
  a = &*(next - 1);
  const float span = b->time - a->time;
  t = span > 0.0f ? (time - a->time) / span : 1.0f;
}
}  // namespace

glm::vec3 Sample(const std::vector<VectorKey>& keys, float time) {
  if (keys.empty()) return glm::vec3(0.0f);
  const VectorKey* a = nullptr;
  const VectorKey* b = nullptr;
  float t = 0.0f;
  Bracket(keys, time, a, b, t);
  return a->value + (b->value - a->value) * t;
}

glm::quat Sample(const std::vector<RotationKey>& keys, float time) {
  if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const RotationKey* a = nullptr;
  const RotationKey* b = nullptr;
  float t = 0.0f;
  Bracket(keys, time, a, b, t);
  return glm::normalize(glm::slerp(a->value, b->value, t));  // glm takes the shorter arc
}

bool Sample(const std::vector<FlagKey>& keys, float time) {
  if (keys.empty()) return false;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float at, const FlagKey& key) { return at < key.time; });
  return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

bool Loops(const AnimationClip& clip) { return clip.loop && clip.length > 0.0f; }

float ClipTime(const AnimationClip& clip, double seconds) {
  if (seconds <= 0.0) return 0.0f;
  if (Loops(clip)) {
    return static_cast<float>(std::fmod(seconds, static_cast<double>(clip.length)));
  }
  return static_cast<float>(std::min(seconds, static_cast<double>(clip.length)));
}

}  // namespace engine
