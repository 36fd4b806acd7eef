#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/garbage_type.h"

namespace engine {
class Transform;
}

namespace game {

// What a carrier (a PlayerBag, on the player or on a worker) needs of everything it meets: what
// it picks up, the machines, loading stack and vehicles it hands things to, the garbage supply it
// tells, and the worker that may drive it. The real components derive from these and depend on
// the carrier; the carrier includes none of them. Each class holds what every such component
// shares; its hooks are where the real components differ.

/// A garbage piece, picked up on touch. Its object carries `kTag` for as long as it exists.
class CarriedGarbage : public engine::Component {
 public:
  static constexpr const char* kTag = "Garbage";

  GarbageType GetGarbageType() const { return garbageType; }

  GarbageType garbageType = GarbageType::Paper;
};

/// A box, material or product (resource_list.h). Whoever moves it sets its final place first and
/// then calls a throw, so that only its visual flies in from where it was seen.
class CarriedBox : public engine::Component {
 public:
  /// The pick into a carried stack. `initialPosition` and `initialRotation` are the box's world
  /// pose before it was moved.
  virtual void ThrowToPlayer(glm::vec3 initialPosition, glm::quat initialRotation) = 0;
  /// The put onto a receiver; `destroyOnEnd` removes the box when it lands.
  virtual void ThrowToPlatform(glm::vec3 initialPosition, glm::quat initialRotation,
                               bool destroyOnEnd) = 0;

  /// Garbage type 0..4 for a material box, product id (100, 200, ... 900) for a product box.
  int ID = 0;
};

/// A machine that takes every garbage piece handed to it, one at a time: the recycle machine.
class IMachine : public engine::Component {
 public:
  /// One garbage piece of type `id` (a `GarbageType` number) has been handed over; always taken.
  virtual void AddItemInMachine(int id) = 0;

  /// Where a handed-over piece is pulled before it disappears.
  engine::Ref<engine::GameObject> ReceptionPoint;
};

/// A crafting machine: it takes every box of the one id it wants.
class CraftingReceiver : public engine::Component {
 public:
  /// Takes the box `item`, already out of the carrier's stack: the machine reparents and places
  /// it. Always accepts.
  virtual void AddItemInMachine(engine::Transform& item) = 0;

  /// The box id this machine takes: a `ResourceList` value (resource_list.h), a material box
  /// 0..4 or a product id. An int here so that carriers compare it with box ids directly.
  int NecessaryResource = 0;
};

/// The loading stack beside the vehicles: it takes product boxes of any product.
class LoadingStackReceiver : public engine::Component {
 public:
  /// Takes the product box `item` with product `id`, already out of the carrier's stack: the
  /// stack reparents, places and saves it, at once when `instantSave`. Always accepts.
  virtual void AddItem(int id, engine::Transform& item, bool instantSave) = 0;
};

/// A vehicle waiting for an order of one product. Carriers find it on a trigger volume tagged
/// `kLoadingTag` or on one of that volume's parents.
class VehicleReceiver : public engine::Component {
 public:
  static constexpr const char* kLoadingTag = "VehicleTask";

  /// Counts one more box of the order: the units the order still wants after this one, 0 once
  /// complete. Negative when the order wanted none: the carrier keeps the box.
  virtual int AddItem() = 0;
  /// Where loaded boxes go; the carrier reparents them to it.
  virtual engine::Transform& GetLoadPoint() = 0;

  /// The ordered product id (100..900); carriers load only boxes of it.
  int ProductID = 0;
};

/// The garbage supply: told after every piece handed over, so it can send more.
class GarbageSupply : public engine::Component {
 public:
  virtual void CheckGarbageAvailable() = 0;
};

/// A warehouse place: boxes lie on it until a carrier standing there takes them.
class BoxSource : public engine::Component {
 public:
  /// The number of boxes lying on it.
  virtual int ItemInWarehouse() const = 0;
};

/// The worker that drives a carrier. A carrier without one on its object is the player's; the
/// carrier decides which once, when it starts. The carrier reports what it meets, and the places
/// ask whether to serve it.
class CarrierWorker : public engine::Component {
 public:
  /// The carrier entered `other`: a garbage piece it picked up, the recycle machine it hands
  /// garbage to, a crafting machine, the loading stack (`itemInBagCount` the boxes it carries)
  /// or a warehouse place (`itemInBagCount` the boxes lying there).
  virtual void AITriggered(engine::GameObject& other, int itemInBagCount) = 0;
  /// True right after the carrier picks garbage up, false once it starts handing it over.
  virtual void SetBusyStatus(bool status) = 0;
  /// Whether `place` is where the worker is sent for boxes now; a place serves it only then.
  virtual bool IsCurrentSource(const BoxSource& place) const = 0;
  /// New garbage is down, or the worker looks again: sends it to a piece, or back to the
  /// recycle machine while it carries garbage. The piece chosen, else null.
  virtual engine::GameObject* FindGarbageTarget() = 0;
  /// The walking speed, units per second, that what the carrier holds allows.
  virtual void SetSpeed(float speed) = 0;
};

}  // namespace game
