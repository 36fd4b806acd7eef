// Feeds arbitrary bytes to the scene loader: it must reject or load them, never crash, leak or
// leave a half-loaded scene behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace {

/// A file the input may include: a template to instance, with references into itself.
constexpr std::string_view kPart = R"({
  "audio": {"clips": {"beep": {"length": 0.1}}},
  "templates": [{"name": "Part",
    "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "./Knob", "component": "AudioSource"}, "method": "Play"}]}],
    "children": [{"name": "Knob", "components": [{"type": "AudioSource", "clip": "beep"}]}]}],
  "objects": [{"instance": "Part", "name": "Placed", "set": {"Knob:AudioSource.volume": 0.5}}]
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  engine::World world(std::move(options));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Includes never reach the disk: "part.json" is the file above, any other name the input
  // itself, so that includes nest, repeat and loop.
  const engine::SceneFileReader fromMemory = [text](const std::string& path, std::string& read,
                                                    std::string&) {
    read = path == "part.json" ? kPart : text;
    return true;
  };
  std::string error;
  if (engine::LoadScene(world, "fuzz.json", text, error, engine::TypeRegistry::Global(),
                        fromMemory)) {
    // A loaded scene must also run and copy its templates.
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  } else if (error.empty() || world.scene().objectCount() != 0) {
    std::abort();  // a failure must say why and load nothing
  }
  return 0;
}
