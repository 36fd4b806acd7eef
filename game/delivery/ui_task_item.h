#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// One entry of the on-screen order list: the ordered product's icon and how many pieces are
/// still missing. The vehicle that owns the order creates it and destroys it.
class UITaskItem : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Shows machine `machineID`'s product icon and `amount`.
  void Init(int machineID, int amount);
  /// Shows `amount` as a plain number, 0 when negative (a full order refusing more).
  void UpdateText(int amount);

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::TextLabel> amountDisplayText;
};

}  // namespace game
