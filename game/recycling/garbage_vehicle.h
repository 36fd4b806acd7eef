#pragma once

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/player/carrier_contract.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The garbage truck: its animation drives it in on the trigger "in" and calls `SetGarbage` at
/// the moment the load drops, and the truck tells the garbage worker. It brings the first load of
/// every game start by itself.
class GarbageVehicle : public engine::Component {
 public:
  static constexpr const char* kInTrigger = "in";

  static void Register(engine::TypeRegistry& registry);

  /// Takes the animator of the truck's own object and starts the first run.
  void Start() override;

  /// Starts a run: sets the trigger "in". Without an animator nothing happens.
  void UseVehicle();
  /// Called by the truck's animation when the load drops: the garbage manager makes the load.
  void SetGarbage();

  /// The garbage worker, sent to each load as it lands; may be inactive (not hired).
  engine::Ref<CarrierWorker> _aiCharacter;
  engine::Ref<engine::Animator> _trashVehicleAnimator;
};

}  // namespace game
