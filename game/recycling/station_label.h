#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/recycling/warehouse_place.h"

namespace engine {
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The sign over a warehouse place: what lies there and how many, "PAPER 3", so the player sees
/// from afar where boxes wait. The count is the place's own.
class StationLabel : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;

  /// The text for `count` boxes under `title`.
  static std::string Caption(const std::string& title, int count);

  engine::Ref<WarehousePlace> place;
  engine::Ref<engine::TextLabel> label;
  /// What the place holds, as the sign names it.
  std::string title;

 private:
  /// The count the label shows; none yet.
  int shown_ = -1;
};

}  // namespace game
