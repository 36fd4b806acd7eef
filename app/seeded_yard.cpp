#include "app/seeded_yard.h"

#include "engine/core/application.h"
#include "engine/core/world.h"

namespace app {

std::unique_ptr<Session> StartSeededYard(std::string_view how, const SaveSeed& seed) {
  RunOptions options;
  options.memory = true;
  const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
  return Session::Start(options, how, std::make_unique<engine::HeadlessApplication>(), quiet,
                        [&seed](engine::World& world, engine::Console& console) {
                          if (seed) seed(world.prefs());
                          return LoadGame(world, console);
                        });
}

}  // namespace app
