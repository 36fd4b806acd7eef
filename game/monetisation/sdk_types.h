#pragma once

#include <cstdint>
#include <string>

#include "game/monetisation/change_condition.h"

namespace game {

// What crosses the publisher SDK's boundary besides plain text; the numbers are the SDK's own.

/// The reward a rewarded advertisement is asked for. The game sends 12 and 24 to 29.
enum class AdRewardType : std::int32_t {
  revive = 0,
  multiply = 1,
  skin = 2,
  skin_1 = 3,
  skin_2 = 4,
  skin_3 = 5,
  coins_1 = 6,
  coins_2 = 7,
  coins_3 = 8,
  bonus_level = 9,
  upgrade_attack = 10,
  upgrade_def = 11,
  upgrade_speed = 12,
  upgrade_spawn = 13,
  upgrade_hp = 14,
  upgrade_income = 15,
  other = 16,
  win_screen_coinsx2 = 17,
  lab_upgrade = 18,
  win_screen_getSkin = 19,
  daily_claimx3 = 20,
  daily_restore = 21,
  daily = 22,
  milestone = 23,
  upgrade_capacity = 24,
  order_x2_money = 25,
  machines_speed_x2 = 26,
  free_money = 27,
  hire_worker = 28,
  upgrade_recycle = 29,
};

/// Where an interstitial shows; the game sends `game`.
enum class InterstitialTypes : std::int32_t { game = 0, menu = 1 };

/// How an analytics level ended; the game sends `win`.
enum class LevelFinishedResult : std::int32_t { win = 0, lose = 1, manual_restart = 2 };

/// The SDK's name of a value ("upgrade_recycle", "game", "win", "buy"), or its number as text
/// when it has none.
std::string ToString(AdRewardType type);
std::string ToString(InterstitialTypes type);
std::string ToString(LevelFinishedResult result);
std::string ToString(ChangeCondition condition);

/// What the reward event passes along with the reward type. The game ignores all of it.
struct AdReward {
  std::string label;
  int amount = 0;
};
struct AdInfo {
  std::string network;
  std::string placement;
};

}  // namespace game
