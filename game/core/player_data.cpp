/*
 * Keeps the player level in step between memory, the save, the label and listeners: enabling reads
 * it, starting shows it, and a gain is saved before it is shown and announced.
 */
#include "game/core/player_data.h"

#include <climits>
#include <string>

#include "engine/core/bounded.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "game/core/saved_keys.h"

namespace game {

void PlayerData::Register(engine::TypeRegistry& registry) {
  registry.Add<PlayerData>("PlayerData")
      .Field("levelDisplayText", &PlayerData::levelDisplayText)
      .Method("AddLevel", &PlayerData::AddLevel)
      .Method("UpdateText", &PlayerData::UpdateText)
      .Method("GetLevel", &PlayerData::GetLevel);
}

void PlayerData::OnEnable() {
  // The level only rises from 0: a negative one is damage.
  _playerLevel = engine::Bounded(world().log(), SavedLabel(SavedKeys::PlayerLevel.name),
                                 Load(world().prefs(), SavedKeys::PlayerLevel), 0, INT_MAX);
}

void PlayerData::Start() { UpdateText(); }

void PlayerData::AddLevel() {
  // Saturates, so a level of INT_MAX stays put instead of wrapping to a negative, outside the
  // range OnEnable allows.
  _playerLevel = engine::SaturatingAdd(_playerLevel, 1);
  Save(world().prefs(), SavedKeys::PlayerLevel, _playerLevel);
  UpdateText();
}

void PlayerData::UpdateText() {
  if (levelDisplayText) {
    // Widened before the 1 is added: level 0 shows "Level 1", and INT_MAX shows 2147483648 without
    // overflow.
    levelDisplayText->SetText("Level " + std::to_string(static_cast<long long>(_playerLevel) + 1));
  }
  // Outside the label test, so listeners hear the level even when no label is set.
  PlayerLevelEvent.Invoke(_playerLevel);
}

}  // namespace game
