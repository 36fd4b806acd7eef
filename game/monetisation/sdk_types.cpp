/*
 * Turns the SDK's enumerations into the names used in logs, console answers and recorded calls.
 * Each ToString overload keeps a constant table and passes it to NameOf, which uses the
 * enumerator's number as the index. The tables must therefore follow the numbers without gaps: two
 * swapped names still compile and simply give the wrong text.
 */
#include "game/monetisation/sdk_types.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

namespace {

/// `names[value]`, or the number as text for a value the enumeration does not name (a cast
/// from a bad number).
template <class Enum, std::size_t N>
std::string NameOf(Enum value, const std::array<std::string_view, N>& names) {
  // A wide signed type keeps a negative value negative, so the range test rejects it and the
  // fallback prints it as it is: -1 becomes "-1".
  const auto index = static_cast<long long>(value);
  // Both ends are tested before indexing, since operator[] does not check. With 30 names, 29 gives
  // the last name and 30 gives the text "30".
  if (index >= 0 && index < static_cast<long long>(N)) {
    return std::string(names[static_cast<std::size_t>(index)]);
  }
  return std::to_string(index);
}

}  // namespace

// An entry's position is its value: "hire_worker" stands at index 28, the number of
// AdRewardType::hire_worker. With the size fixed at 30, a surplus name fails to compile, but one
// too few leaves the last entry empty, so a new reward needs both its name and a larger size.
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
  return NameOf(type, kNames);
}

// The bound comes from the table's own size, so 0 and 1 have names and a value of 2 comes back as
// "2".
std::string ToString(InterstitialTypes type) {
  static constexpr std::array<std::string_view, 2> kNames = {"game", "menu"};
  return NameOf(type, kNames);
}

std::string ToString(LevelFinishedResult result) {
  static constexpr std::array<std::string_view, 3> kNames = {"win", "lose", "manual_restart"};
  return NameOf(result, kNames);
}

// ChangeCondition is declared in its own header, so a change to its numbers must be repeated in
// this table.
std::string ToString(ChangeCondition condition) {
  static constexpr std::array<std::string_view, 3> kNames = {"milestone", "buy", "ad_watch"};
  return NameOf(condition, kNames);
}

}  // namespace game
