#pragma once

#include <type_traits>
#include <variant>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/progression/tutorial_manager.h"

namespace binwright::testing {

/// A first game's tutorial standing at `step`, loaded ahead of the rest of a test's scene. Its
/// start wipes the save, as every start of a first game does; the keys the store held are written
/// back, so that what loads next finds the save the test gave it.
inline game::TutorialManager& LoadTutorialAt(engine::World& world, int step) {
  const engine::PreferenceMap saved = world.prefs().entries();
  game::TutorialManager* tutorial = nullptr;
  world.scene().Load([&tutorial](engine::Scene& scene) {
    tutorial = &scene.CreateObject("Tutorial").AddComponent<game::TutorialManager>();
  });
  for (const auto& [key, value] : saved) {
    std::visit(
        [&world, &key](auto stored) {
          if constexpr (std::is_same_v<decltype(stored), float>) {
            world.prefs().SetFloat(key, stored);
          } else {
            world.prefs().SetInt(key, stored);
          }
        },
        value);
  }
  tutorial->_stepID = step;
  return *tutorial;
}

}  // namespace binwright::testing
