/*
 * Plays the truck's run and turns its drop moment into a load. UseVehicle only sets an animation
 * trigger; the load comes later, when SetGarbage is called and passes control to the garbage
 * manager and then to the worker. The manager in turn calls UseVehicle for later runs, which
 * closes the supply loop.
 */
#include "game/recycling/garbage_vehicle.h"

#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/recycling/garbage_manager.h"

namespace game {

void GarbageVehicle::Register(engine::TypeRegistry& registry) {
  registry.Add<GarbageVehicle>("GarbageVehicle")
      .Field("_aiCharacter", &GarbageVehicle::_aiCharacter)
      .Method("UseVehicle", &GarbageVehicle::UseVehicle)
      .Method("SetGarbage", &GarbageVehicle::SetGarbage);
}

void GarbageVehicle::Start() {
  _trashVehicleAnimator = GetComponent<engine::Animator>();
  if (!_trashVehicleAnimator) {
    world().log().Warning("GarbageVehicle: the truck has no Animator; it never brings garbage");
  }
  // Has to follow the animator lookup, since UseVehicle does nothing while that reference is
  // empty.
  UseVehicle();
}

void GarbageVehicle::UseVehicle() {
  if (_trashVehicleAnimator) _trashVehicleAnimator->SetTrigger(kInTrigger);
}

void GarbageVehicle::SetGarbage() {
  // The load is made before the worker is told to look for a target, so the new pieces are already
  // in the scene when it searches.
  if (GarbageManager* manager = ComponentsManager::GarbageManager()) {
    manager->GenerateGarbage();
  } else {
    world().log().Warning("GarbageVehicle: the scene has no GarbageManager; the load is lost");
  }
  // A worker not hired yet is inactive and hears nothing.
  if (CarrierWorker* worker = _aiCharacter.get(); worker && worker->isActiveAndEnabled()) {
    worker->FindGarbageTarget();
  }
}

}  // namespace game
