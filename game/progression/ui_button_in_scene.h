#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

/// Marks an in-scene button. The player's interaction lights it up by its tag
/// "UiButtonInScene" (tags.h), not by this component; it has no behaviour of its own.
class UIButton_InScene : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) {
    registry.Add<UIButton_InScene>("UIButton_InScene");
  }
};

}  // namespace game
