#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/session.h"
#include "engine/prefs/preference_store.h"

namespace app {

/// Writes saved keys before the game loads, so that it starts at a known point of a game.
using SaveSeed = std::function<void(engine::PreferenceStore& prefs)>;

/// A game past its first-game tutorial: the yard opens whole and the save is kept, so the keys
/// seeded beside this one survive the start.
void SeedFinishedTutorial(engine::PreferenceStore& prefs);

/// A game some way in: the tutorial finished, crafting machines 0 to 2 and sorting modules 1 and
/// 2 built, and every worker hired, so that the chain runs without the player.
void SeedWorkingYard(engine::PreferenceStore& prefs);

/// Loads the game after writing `seed`'s keys, for a session or the headless runner to start.
GameLoader LoadSeededGame(SaveSeed seed);

/// The shipped yard on a save in memory, its log silent, with `seed`'s keys written before it
/// loads: for the benchmarks and guards that start from a given point of a game. `how` names the
/// run in its first log line. Null when the game cannot load.
std::unique_ptr<Session> StartSeededYard(std::string_view how, const SaveSeed& seed = {});

}  // namespace app
