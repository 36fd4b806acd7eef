#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/resource_list.h"
#include "game/player/carrier_contract.h"
#include "game/recycling/warehouse.h"

namespace engine {
class MeshRenderer;
class TextLabel;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class MachineTriggerID;
class WarehousePlace;

/// A crafting machine: boxes of its `NecessaryResource` handed to it pile up; every 2 s the top
/// one rides the conveyor, turns into the product at the product trigger, and at the end becomes
/// a fresh product box on the output place. The pile's size is saved and restored.
class MachineCrafting : public CraftingReceiver {
 public:
  /// Seconds between two boxes leaving the pile; the speed boost does not shorten it.
  static constexpr float kWorkSeconds = 2.0f;
  /// Units a box rides per fixed step at level 0, times the speed multiplier.
  static constexpr float kConveyorStep = 0.007f;
  /// Units per fixed step each level adds.
  static constexpr float kLevelStep = 0.001f;
  /// A box this close to the conveyor's end is delivered.
  static constexpr float kDeliveryDistance = 0.1f;
  /// Texture widths the belt scrolls per second while boxes ride it.
  static constexpr float kBeltScroll = 0.3f;
  /// The pile is two boxes across and one along, layered upward.
  static constexpr int kPileWidth = 2;
  static constexpr int kPileLength = 1;
  /// Indexes into `positionPoints`.
  static constexpr std::size_t kConveyorStart = 0;
  static constexpr std::size_t kConveyorEnd = 1;
  static constexpr std::size_t kPileParent = 2;
  static constexpr std::size_t kPositionPointCount = 3;

  static void Register(engine::TypeRegistry& registry);

  /// Listens to the machines event.
  void OnEnable() override;
  void OnDisable() override;
  /// Shows the no-material sign while nothing supplies the resource, and restores the pile.
  void Start() override;
  /// Sends the top box of the pile down the conveyor, one per 2 s.
  void Update() override;
  /// Moves the boxes along the conveyor and scrolls the belt.
  void FixedUpdate() override;

  /// Puts `item` on top of the pile and saves the pile's size.
  void AddItemInMachine(engine::Transform& item) override;
  /// Shows "lvl " + (level + 1); the conveyor runs faster with each level. A level below 0 is
  /// taken as 0.
  void SetLevel(int level);
  /// The product that boxes turn into and the output place receives.
  void SetTaskProductID(int id);
  /// A sorting module was bought: hides the sign when it supplies this machine's resource.
  void OnBuildSortingModule(ResourceList resource);

  /// Units a box rides in one fixed step now.
  float ConveyorStep() const;
  /// Boxes in the input pile.
  int PileCount() const { return static_cast<int>(_items.size()); }
  /// Boxes on the conveyor.
  int ConveyorCount() const { return _itemTransformCounter; }

  /// 0..8; the suffix of the saved pile's key.
  int ID = 0;
  /// [0] the conveyor's start, [1] its end, [2] the parent of the input pile.
  std::vector<engine::Ref<engine::GameObject>> positionPoints;
  /// The output place.
  engine::Ref<WarehousePlace> _warehousePlace;
  /// The belt; its material's texture offset scrolls. A renderer owns its material here, so
  /// this one is the machine's own.
  engine::Ref<engine::MeshRenderer> conveyorMoveMesh;
  /// The product trigger on the conveyor.
  engine::Ref<MachineTriggerID> _machineTriggerID;
  engine::Ref<engine::TextLabel> levelDisplayText;
  /// The input pile; the last is the top.
  std::vector<engine::Ref<engine::GameObject>> _items;
  /// Shown while no sorting module supplies the resource.
  engine::Ref<engine::GameObject> noMaterialSign;
  /// Boxes on the conveyor, in the order they were put on it.
  std::vector<engine::Ref<engine::GameObject>> _itemsTransform;
  int _level = 0;
  /// The pile's size read at start.
  int _savedValue = 0;
  /// Seconds until the next box may leave the pile; 0 at creation, so the first leaves at once.
  float _tempWorkTimer = 0.0f;
  /// Boxes on the conveyor.
  int _itemTransformCounter = 0;

 private:
  /// `positionPoints[index]`, or the machine itself where the scene lacks it.
  engine::Transform& Point(std::size_t index) const;
  bool HasPoint(std::size_t index) const;
  /// One line naming every reference the scene left out.
  void WarnMissingReferences() const;
  void ShowSignUnlessSupplied();
  /// Rebuilds the saved pile (`InitSaveValues`).
  void InitSaveValues();
  /// One box of the resource from the recycle machine's template onto the pile; false, logged,
  /// when no box can be made.
  bool RestoreBox();
  void SendTopBoxDown();
  /// Moves `box` one step; true once it is delivered.
  bool Ride(engine::GameObject& box, glm::vec3 end, float step);
  void Deliver(engine::GameObject& box);
  void ScrollBelt();
  void SavePile();

  /// The pile's cursor, its width, length and height: the slot the next box takes.
  Warehouse pileCursor_;
  engine::Event<ResourceList>::Id sortingModuleHandler_ = 0;
};

}  // namespace game
