#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/scene/field_codec.h"

namespace game {

/// A garbage piece's material. The number is also the index into the garbage meshes and
/// materials, the id of the material box made from the piece, and the index of the warehouse
/// place that receives that box.
enum class GarbageType { Paper = 0, Plastic = 1, Resina = 2, Fabric = 3, Metal = 4 };

}  // namespace game

template <>
struct engine::EnumNames<game::GarbageType> {
  static constexpr std::array<std::pair<std::string_view, game::GarbageType>, 5> kNames{{
      {"Paper", game::GarbageType::Paper},
      {"Plastic", game::GarbageType::Plastic},
      {"Resina", game::GarbageType::Resina},
      {"Fabric", game::GarbageType::Fabric},
      {"Metal", game::GarbageType::Metal},
  }};
};

namespace game {

/// The garbage types a load can hold; per-type tables need one entry each.
inline constexpr std::size_t kGarbageTypeCount = engine::EnumNames<GarbageType>::kNames.size();

}  // namespace game
