#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

/// Marks a vehicle place's pay pad. The pad itself is a UI_Button_Interactable of type Vehicle;
/// this has no behaviour of its own.
class UI_Button_Vehicle : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry) {
    registry.Add<UI_Button_Vehicle>("UI_Button_Vehicle");
  }
};

}  // namespace game
