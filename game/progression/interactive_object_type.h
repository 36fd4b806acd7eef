#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/scene/field_codec.h"

namespace game {

/// What a pay pad pays for, and so which manager owns it.
enum class InteractiveObjectType { Machine = 0, Vehicle = 1, Recycle = 2, MachineUpgrade = 3 };

}  // namespace game

template <>
struct engine::EnumNames<game::InteractiveObjectType> {
  static constexpr std::array<std::pair<std::string_view, game::InteractiveObjectType>, 4> kNames{{
      {"Machine", game::InteractiveObjectType::Machine},
      {"Vehicle", game::InteractiveObjectType::Vehicle},
      {"Recycle", game::InteractiveObjectType::Recycle},
      {"MachineUpgrade", game::InteractiveObjectType::MachineUpgrade},
  }};
};
