#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/scene/field_codec.h"
#include "engine/scene/type_registry.h"

namespace engine {

/// A sound as scene data: its name and how long it lasts. There are no samples here; a front end
/// that makes real sound finds them by the name.
struct AudioClip {
  std::string name;
  /// Seconds; 0 or more.
  float length = 0.0f;
  /// Made to loop (music): every source that plays it loops.
  bool loop = false;

  static void Describe(FieldSet<AudioClip>& fields) {
    fields.Field("length", &AudioClip::length).Field("loop", &AudioClip::loop);
  }
};

/// A field that names a clip of the world's audio library. Scene files write the name (or null);
/// the load checks that the clip exists. Set from code with only a name, it is looked up when
/// played.
struct ClipRef {
  ClipRef() = default;
  explicit ClipRef(std::string clipName) : name(std::move(clipName)) {}
  explicit ClipRef(std::shared_ptr<const AudioClip> resolved)
      : name(resolved ? resolved->name : std::string()), clip(std::move(resolved)) {}

  std::string name;
  /// Shared with the library, so a clip replaced there by a later file stays whole here.
  std::shared_ptr<const AudioClip> clip;

  bool empty() const { return name.empty() && !clip; }
};

template <>
struct Codec<ClipRef> {
  static bool Read(const nlohmann::json& json, ClipRef& value, ReadContext& context);
  static nlohmann::json Write(const ClipRef& value);
};

}  // namespace engine
