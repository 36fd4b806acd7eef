/*
 * Hooks audio into the type registry: the reader of the "audio" section and the AudioSource
 * component.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.AddSection("audio", &ReadAudioSection);
  AudioSource::Register(registry);
}

}  // namespace engine
