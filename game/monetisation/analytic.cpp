/*
 * Cuts play time into numbered levels and reports them, along with unlocks and upgrades. Start
 * must load the number before it opens the first level, since LevelId reads it; after that, Update
 * closes one level and opens the next.
 */
#include "game/monetisation/analytic.h"

#include <climits>

#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ga_events.h"
#include "game/monetisation/pondrel_integration.h"

namespace game {

void Analytic::Register(engine::TypeRegistry& registry) { registry.Add<Analytic>("Analytic"); }

void Analytic::Start() {
  // The saved number goes through Bounded with the limits 0 and INT_MAX before any report uses it.
  _indexGame = engine::Bounded(world().log(), SavedLabel(SavedKeys::IndexGame.name),
                               Load(world().prefs(), SavedKeys::IndexGame), 0, INT_MAX);
  LevelStart();
}

void Analytic::Update() {
  // One level at most per frame, and the frame time is clamped: a long pause is no burst.
  if (_timer >= kLevelSeconds) {
    // Time beyond 60 seconds is dropped, not carried over. If level 7 is open, LevelEnd reports
    // "7" and saves 8, and LevelStart then reports "8"; swapping the calls would start 7 twice.
    _timer = 0.0f;
    LevelEnd();
    LevelStart();
  } else {
    _timer += world().time().deltaTime();
  }
}

void Analytic::UnlockEvent(const std::string& content_id, ChangeCondition unlockCondition) {
  PondrelIntegration::RaiseUnlockEvent(content_id, unlockCondition);
  // Content "Machines_id3" is sent as "UNLOCK_Machines_id3" with the value 1; upgrades send their
  // level as the value instead.
  GAEvents::Event("UNLOCK_" + content_id, 1);
}

void Analytic::UpgradeEvent(const std::string& content_id, int level,
                            ChangeCondition upgradeCondition) {
  PondrelIntegration::RaiseUpgradeEvent(content_id, level, upgradeCondition);
  GAEvents::Event("UPGRADE_" + content_id, level);
}

void Analytic::LevelStart() {
  PondrelIntegration::RaiseLevelStartEvent(LevelId(), measureFPS, skin, gameType);
}

void Analytic::LevelEnd() {
  PondrelIntegration::RaiseLevelFinishedEvent(LevelId(), finishedResult, reason, enemy, gameType);
  _indexGame = engine::SaturatingAdd(_indexGame, 1);  // never wraps to a negative level
  Save(world().prefs(), SavedKeys::IndexGame, _indexGame);
}

}  // namespace game
