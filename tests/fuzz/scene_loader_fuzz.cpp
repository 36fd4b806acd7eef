// Feeds arbitrary bytes to the scene loader: it must reject or load them, never crash, leak or
// leave a half-loaded scene behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  engine::World world(std::move(options));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (engine::LoadScene(world, "fuzz.json", text, error)) {
    // A loaded scene must also run and copy its templates.
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  } else if (error.empty() || world.scene().objectCount() != 0) {
    std::abort();  // a failure must say why and load nothing
  }
  return 0;
}
