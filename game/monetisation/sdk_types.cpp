#include "game/monetisation/sdk_types.h"

#include <array>
#include <string_view>

namespace game {

std::string ToString(AdRewardType type) {
  static constexpr std::array<std::string_view, 30> kNames = {"revive",
                                                              "multiply",
                                                              "skin",
                                                              "skin_1",
                                                              "skin_2",
                                                              "skin_3",
                                                              "coins_1",
                                                              "coins_2",
                                                              "coins_3",
                                                              "bonus_level",
                                                              "upgrade_attack",
                                                              "upgrade_def",
                                                              "upgrade_speed",
                                                              "upgrade_spawn",
                                                              "upgrade_hp",
                                                              "upgrade_income",
                                                              "other",
                                                              "win_screen_coinsx2",
                                                              "lab_upgrade",
                                                              "win_screen_getSkin",
                                                              "daily_claimx3",
                                                              "daily_restore",
                                                              "daily",
                                                              "milestone",
                                                              "upgrade_capacity",
                                                              "order_x2_money",
                                                              "machines_speed_x2",
                                                              "free_money",
                                                              "hire_worker",
                                                              "upgrade_recycle"};
  const auto index = static_cast<std::int32_t>(type);
  if (index >= 0 && index < static_cast<std::int32_t>(kNames.size())) {
    return std::string(kNames[static_cast<std::size_t>(index)]);
  }
  return std::to_string(index);
}

}  // namespace game
