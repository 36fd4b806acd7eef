#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/monetisation/change_condition.h"
#include "game/monetisation/sdk_types.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The game's progress reports. Unlocks and upgrades go both to the publisher SDK and, as design
/// events, to the analytics service; play time is cut into analytics levels of 60 seconds, each
/// reported to the SDK when it starts and when it is finished. The level number keeps growing
/// across runs; a level still open when the game stops starts again at the next run.
class Analytic : public engine::Component {
 public:
  /// Seconds of play in one analytics level.
  static constexpr float kLevelSeconds = 60.0f;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;
  void Update() override;

  /// Something was bought: a machine ("Machines_id" + id), a sorting module, a vehicle place.
  void UnlockEvent(const std::string& content_id, ChangeCondition unlockCondition);
  /// Something reached `level` (its new level + 1).
  void UpgradeEvent(const std::string& content_id, int level, ChangeCondition upgradeCondition);

  /// The number of the analytics level being played.
  std::int32_t indexGame() const { return _indexGame; }

 private:
  void LevelStart();
  /// Reports the level finished, then moves on to the next number and saves it.
  void LevelEnd();
  std::string LevelId() const { return std::to_string(_indexGame); }

  bool measureFPS = true;
  std::string skin;
  std::string gameType = "arcade";
  LevelFinishedResult finishedResult = LevelFinishedResult::win;
  std::string reason;
  std::string enemy;
  std::int32_t _indexGame = 0;
  float _timer = 0.0f;
};

}  // namespace game
