#include "game/core/player_data.h"

#include <climits>
#include <string>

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

void PlayerData::OnEnable() { _playerLevel = Load(world().prefs(), SavedKeys::PlayerLevel); }

void PlayerData::Start() { UpdateText(); }

void PlayerData::AddLevel() {
  if (_playerLevel == INT_MAX) return;  // the level only rises; never wrap it round
  _playerLevel += 1;
  Save(world().prefs(), SavedKeys::PlayerLevel, _playerLevel);
  UpdateText();
}

void PlayerData::UpdateText() {
  if (levelDisplayText) {
    levelDisplayText->SetText("Level " + std::to_string(static_cast<long long>(_playerLevel) + 1));
  }
  PlayerLevelEvent.Invoke(_playerLevel);
}

}  // namespace game
