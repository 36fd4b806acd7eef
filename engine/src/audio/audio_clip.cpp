#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_library.h"
#include "engine/scene/read_context.h"

namespace engine {

bool Codec<ClipRef>::Read(const nlohmann::json& json, ClipRef& value, ReadContext& context) {
  value = ClipRef();
  if (json.is_null()) return true;
  if (!json.is_string()) return context.Expected("the name of an audio clip, or null");
  value.name = json.get<std::string>();
  // Checked once the whole file is read: the "audio" section may come after the objects.
  context.Defer([&value](ReadContext& later) {
    value.clip = FindClip(later, value.name);
    if (!value.clip) return later.Fail("no audio clip is named \"" + value.name + "\"");
    return true;
  });
  return true;
}

nlohmann::json Codec<ClipRef>::Write(const ClipRef& value) {
  if (value.empty()) return nullptr;
  return value.name;
}

}  // namespace engine
