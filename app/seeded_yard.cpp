/*
 * Builds game loaders that write chosen saved keys into the world's preferences and then load the
 * usual yard. A seed runs inside the loader, which Session::Start calls once the save is open.
 * Seeds only set keys, so they can be combined, as the working yard does with the finished
 * tutorial.
 */
#include "app/seeded_yard.h"

#include <utility>

#include "app/application_identity.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace app {

void SeedFinishedTutorial(engine::PreferenceStore& prefs) {
  prefs.SetInt(game::SavedKeys::Tutorial.name, 1);
}

void SeedWorkingYard(engine::PreferenceStore& prefs) {
  using game::SavedKeys;
  constexpr int kMachines = 3;
  constexpr int kModules = 2;
  constexpr int kWorkers = 5;
  SeedFinishedTutorial(prefs);
  for (int machine = 0; machine < kMachines; ++machine) {
    prefs.SetInt(SavedKeys::Machines.Of(machine), 1);
  }
  prefs.SetInt(SavedKeys::MachineManagerLevel.name, kMachines);
  // Modules count from 1 and machines from 0, so this writes keys 1 and 2, while the loop above
  // writes 0, 1 and 2.
  for (int module = 1; module <= kModules; ++module) {
    prefs.SetInt(SavedKeys::RecycleMachines.Of(module), 1);
  }
  prefs.SetInt(SavedKeys::RecycleManagerLevel.name, kModules);
  for (int id = 0; id < kWorkers; ++id) prefs.SetInt(SavedKeys::WorkerIsActive.Of(id), 1);
}

std::unique_ptr<Session> StartSeededYard(std::string_view how, const SaveSeed& seed) {
  RunOptions options;
  options.memory = true;
  const engine::Log::Sink quiet = [](engine::Log::Level, std::string_view) {};
  return Session::Start(options, how, {MakeApplication(), nullptr}, quiet, LoadSeededGame(seed));
}

GameLoader LoadSeededGame(SaveSeed seed) {
  return [seed = std::move(seed)](engine::World& world, engine::Console& console) {
    // The default seed is empty, and calling an empty std::function throws.
    if (seed) seed(world.prefs());
    return LoadGame(world, console);
  };
}

}  // namespace app
