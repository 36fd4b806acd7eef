#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct VectorKey {
  float time;  // seconds into the clip
  glm::vec3 value;
};
struct RotationKey {
  float time;
  glm::quat value;  // written as Euler degrees in scene files
};
struct FlagKey {
  float time;
  bool value;
};

/// The keyframes a clip gives one object: the animated object itself or one below it. Each list
/// is sorted by time and may be empty (that property is left alone). Two keys at the same time
/// make a jump.
struct AnimationTrack {
  /// From the animated object: "" for itself, "Body/Door" for a descendant.
  std::string path;
  std::vector<VectorKey> position;  // local
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
  std::vector<FlagKey> active;  // a step: each key holds until the next
};

/// A call made when playing passes `time`: `method`, as the scene type registry knows it, of
/// every component of the animated object whose type has it (disabled ones too).
struct AnimationEvent {
  float time;
  std::string method;
  std::vector<nlohmann::json> arguments;  // none or one
};

/// Keyframed local pose and active flags of an object and its children, and timed calls.
struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  /// A looping clip starts again at its end; otherwise it holds its last pose.
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time
};

/// Whether `clip` plays again from its start at its end: it must say so and have a length above
/// 0. One that says so with none (a clip made in code: scene files refuse it) plays once.
bool Loops(const AnimationClip& clip);

/// Linear between keys; before the first and after the last, that key's value. No keys: zero.
glm::vec3 Sample(const std::vector<VectorKey>& keys, float time);
/// Along the shorter arc between keys, at even angular speed.
glm::quat Sample(const std::vector<RotationKey>& keys, float time);
/// The last key at or before `time`; before the first key, the first. No keys: false.
bool Sample(const std::vector<FlagKey>& keys, float time);

/// The point of `clip` reached after playing `seconds` of it from the start: wrapped into
/// [0, length) for a looping clip, held at `length` otherwise.
float ClipTime(const AnimationClip& clip, double seconds);

}  // namespace engine
