#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/progression/i_management.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class VehicleTask;

/// Owns the vehicle places: it saves what is still owed on a place at every payment step and
/// opens the place once it is paid, tells the order generator which products vehicles wait for,
/// and holds the coin bundle that finished orders leave.
class VehicleManager : public engine::Component, public IManagement {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Restores the remainders before any vehicle prices its pad.
  void Awake() override;

  /// Every place with a saved remainder owes that remainder.
  void Init() override;
  /// A payment step on place `id`'s pad: `price` is still owed.
  void BuyingProcess(int id, int price) override;
  /// Place `id` is paid: it opens, is saved as bought and reported.
  void Buy(int id) override;
  /// The vehicle places' pads report here.
  bool Owns(InteractiveObjectType type) const override;

  /// The machine index of every vehicle still missing pieces, in list order; a machine waited
  /// for by two vehicles is listed twice.
  std::vector<int> GetAwaitingTasks() const;

  /// The coin bundle a finished order leaves; carries a CoinReward.
  engine::Ref<engine::GameObject> CoinsObjectPrefab;
  /// Every vehicle place; the first is the one the tutorial drives.
  std::vector<engine::Ref<VehicleTask>> vehicles;

 private:
  void WarnBadScene() const;
};

}  // namespace game
