#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/garbage_type.h"
#include "game/player/carrier_contract.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class GarbageVehicle;

/// How many garbage types a load holds: the machines level (crafting machines bought, 0 before
/// any), capped by the sorting modules bought beyond the free one plus one. 0 means none built;
/// a load then still holds Paper.
int GarbageLevel(int machinesLevel, int recycleLevel);
/// Whether a purchase that left these levels calls the truck at once: it does when the machines
/// level is exactly one above the recycle level, so the new mix arrives straight away.
bool CallsGarbageForNewMachine(int machinesLevel, int recycleLevel);

/// The garbage supply: makes the truck's loads at the drop point, decides when the truck comes
/// again, and holds the per-type meshes and materials that garbage and material boxes use.
class GarbageManager : public GarbageSupply {
 public:
  /// Pieces of each type in one load.
  static constexpr int kPiecesPerType = 6;
  /// Pieces left (the one just handed over included) at or below which the truck is called.
  static constexpr int kPiecesLeftToCall = 2;
  /// Seconds between the hand-over that empties the drop point and the truck's call.
  static constexpr float kVehicleDelaySeconds = 3.0f;
  static constexpr const char* kGarbageTag = CarriedGarbage::kTag;

  static void Register(engine::TypeRegistry& registry);

  /// Finds the truck (the first `GarbageVehicle` in the scene).
  void Start() override;

  /// Drops one load at `garbagePoint`: 6 pieces of each type 0 to n - 1, n the garbage level
  /// (at least 1).
  void GenerateGarbage();
  /// After a piece was handed over: with 2 or fewer pieces tagged "Garbage" left (that piece
  /// still counts) the truck is called 3 s later. Every such call waits on its own.
  void CheckGarbageAvailable() override;
  /// After a crafting machine or sorting module was bought: calls the truck at once when the
  /// new levels bring a new mix of garbage.
  void CheckNewMachineForCallGarbage();

  /// The mesh of `type`; a type the table lacks gets a box (logged once).
  engine::Primitive GetGarbageTypeMesh(GarbageType type) const;
  /// The material of garbage type `type`; a type the table lacks gets the default material
  /// (logged once).
  engine::Material GetGarbageTypeMaterial(int type) const;

  engine::Ref<engine::GameObject> garbagePoint;
  std::vector<engine::Primitive> garbageTypesMesh;
  std::vector<engine::Material> garbageTypesMaterials;
  /// The template of one piece, with a `GarbageItem` and the tag "Garbage".
  engine::Ref<engine::GameObject> garbagePrefab;

 private:
  struct ProgressLevels {
    int machines = 0;
    int recycle = 0;
  };

  int GetGarbageLevel() const;
  ProgressLevels ReadLevels() const;
  void SpawnPiece(int type);
  engine::Routine UseVehicleDelay();
  void WarnMissingType(int type) const;

  engine::Ref<GarbageVehicle> _garbageVehicle;
  mutable bool warnedMissingType_ = false;
};

}  // namespace game
