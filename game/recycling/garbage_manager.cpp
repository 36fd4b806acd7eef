/*
 * Turns progress levels into loads of garbage and into calls for the truck. Every decision starts
 * from ReadLevels, which takes the machines level and the recycle level at that moment, so nothing
 * is cached between purchases. The truck's arrival leads to GenerateGarbage, which fills the drop
 * point through SpawnPiece; each hand-over then leads to CheckGarbageAvailable, which starts the
 * next run once few pieces remain. The reference to the truck is filled in Start and tested before
 * each use.
 */
#include "game/recycling/garbage_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/rotation.h"
#include "engine/scene/type_registry.h"
#include "game/core/components_manager.h"
#include "game/core/machines_level.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_vehicle.h"
#include "game/recycling/recycle_manager.h"

namespace game {

// The smaller level wins: machines 3 and recycle 1 give min(3, 2) = 2, so types 0 and 1 are
// dropped. The saturating add keeps a recycle level at the top of the int range from wrapping to a
// negative cap.
int GarbageLevel(int machinesLevel, int recycleLevel) {
  return std::min(machinesLevel, engine::SaturatingAdd(recycleLevel, 1));
}

// With these levels the last purchase, of either kind, has just raised GarbageLevel. Machines 3
// and recycle 2 give 3 types, where (2, 2) and (3, 1) both gave 2. At machines 4 and recycle 2 the
// result is 3, the same as at (3, 2), so a further machine calls no truck.
bool CallsGarbageForNewMachine(int machinesLevel, int recycleLevel) {
  // The first test keeps the step off the lowest int.
  return recycleLevel < machinesLevel && machinesLevel - 1 == recycleLevel;
}

void GarbageManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GarbageManager>("GarbageManager")
      .Field("garbagePoint", &GarbageManager::garbagePoint)
      .Field("garbageTypesMesh", &GarbageManager::garbageTypesMesh)
      .MinEntries(kGarbageTypeCount)
      .Field("garbageTypesMaterials", &GarbageManager::garbageTypesMaterials)
      .MinEntries(kGarbageTypeCount)
      .Field("garbagePrefab", &GarbageManager::garbagePrefab)
      .Method("GenerateGarbage", &GarbageManager::GenerateGarbage)
      .Method("CheckGarbageAvailable", &GarbageManager::CheckGarbageAvailable)
      .Method("CheckNewMachineForCallGarbage", &GarbageManager::CheckNewMachineForCallGarbage);
}

void GarbageManager::Start() {
  _garbageVehicle = world().scene().FindObjectOfType<GarbageVehicle>();
}

GarbageManager::ProgressLevels GarbageManager::ReadLevels() const {
  // A scene without either manager reads 0 for it: Paper loads, and no purchase calls the truck.
  ProgressLevels levels;
  if (const MachinesLevel* machines = ComponentsManager::MachinesManager<MachinesLevel>()) {
    levels.machines = machines->GetLevel();
  }
  if (const RecycleManager* recycle = ComponentsManager::RecycleManager()) {
    levels.recycle = recycle->GetLevel();
  }
  return levels;
}

int GarbageManager::GetGarbageLevel() const {
  const ProgressLevels levels = ReadLevels();
  return GarbageLevel(levels.machines, levels.recycle);
}

void GarbageManager::GenerateGarbage() {
  // All checks run before the first piece is made, so a load is dropped whole or not at all.
  if (!garbagePrefab || !garbagePoint) {
    world().log().Warning("GarbageManager: no piece template or drop point; no garbage dropped");
    return;
  }
  // Without this test a full load of clones would appear that carry no garbage type.
  if (!garbagePrefab->GetComponent<GarbageItem>()) {
    world().log().Warning(
        "GarbageManager: the piece template has no GarbageItem; no garbage dropped");
    return;
  }
  // The floor of 1 turns level 0 into a load of 6 pieces of type 0; level 3 gives 3 * 6 = 18
  // pieces.
  const int types = std::max(GetGarbageLevel(), 1);
  for (int type = 0; type < types; ++type) {
    for (int piece = 0; piece < kPiecesPerType; ++piece) SpawnPiece(type);
  }
}

void GarbageManager::SpawnPiece(int type) {
  engine::Random& random = world().random();
  // Drawn one by one: the order of the draws is part of a seeded game's layout.
  const float dx = random.Range(-1.0f, 1.0f);
  const float dy = random.Range(-0.1f, 0.1f);
  const float dz = random.Range(-1.0f, 1.0f);
  const int tipped = random.Range(0, 2);
  const float yaw = random.Range(0.0f, 360.0f);
  // Pieces scatter up to 1 unit sideways and 0.1 up or down around the drop point, in world axes.
  const glm::vec3 position = garbagePoint->transform().position() + glm::vec3(dx, dy, dz);
  const glm::quat rotation = engine::Euler({static_cast<float>(tipped) * 90.0f, yaw, 0.0f});
  engine::GameObject& clone = world().scene().Instantiate(*garbagePrefab, position, rotation);
  if (GarbageItem* item = clone.GetComponent<GarbageItem>()) {
    // The type is set before Init, so that Init runs on a piece that already knows what it is.
    item->SetGarbageType(type);
    item->Init();
  }
}

void GarbageManager::CheckGarbageAvailable() {
  const std::size_t pieces = world().scene().FindGameObjectsWithTag(kGarbageTag).size();
  // A started routine can't be withdrawn: pieces that arrive during the wait don't cancel the
  // call.
  if (pieces <= static_cast<std::size_t>(kPiecesLeftToCall)) StartRoutine(UseVehicleDelay());
}

void GarbageManager::CheckNewMachineForCallGarbage() {
  const ProgressLevels levels = ReadLevels();
  if (CallsGarbageForNewMachine(levels.machines, levels.recycle) && _garbageVehicle) {
    _garbageVehicle->UseVehicle();
  }
}

engine::Routine GarbageManager::UseVehicleDelay() {
  co_await engine::Wait(kVehicleDelaySeconds);
  // Tested after the wait, so the decision rests on the reference as it is when the call is due.
  if (_garbageVehicle) _garbageVehicle->UseVehicle();
}

engine::Primitive GarbageManager::GetGarbageTypeMesh(GarbageType type) const {
  const auto index = static_cast<std::size_t>(type);
  // The sign is tested on the int because a negative number cast to size_t becomes a huge index.
  if (static_cast<int>(type) < 0 || index >= garbageTypesMesh.size()) {
    WarnMissingType(static_cast<int>(type));
    return engine::Primitive::kBox;
  }
  return garbageTypesMesh[index];
}

engine::Material GarbageManager::GetGarbageTypeMaterial(int type) const {
  if (type < 0 || static_cast<std::size_t>(type) >= garbageTypesMaterials.size()) {
    WarnMissingType(type);
    return engine::Material{};
  }
  return garbageTypesMaterials[static_cast<std::size_t>(type)];
}

void GarbageManager::WarnMissingType(int type) const {
  // One flag serves both meshes and materials, so only the first missing type is ever named in the
  // log. It is mutable because the lookups that set it are const.
  if (warnedMissingType_) return;
  warnedMissingType_ = true;
  world().log().Warning("GarbageManager: no mesh or material for garbage type " +
                        std::to_string(type) + "; using the default look");
}

}  // namespace game
