#pragma once

namespace game {

/// The ids that boxes carry. A material box has the id of its garbage type (0 to 4); crafting
/// machine k makes product (k + 1) x 100, 100 to 900. Every rule that tells ids apart is below.
enum class ResourceList {
  PaperBox = 0,
  PlasticBox = 1,
  ResinaBox = 2,
  FabricBox = 3,
  MetalBox = 4,
  Paper = 100,
  Plastic = 200,
  Resina = 300,
  Fabric = 400,
  Metal = 500,
};

/// Ids up to this are material boxes.
constexpr int kLastMaterialId = 98;
/// Ids from this up are product boxes. No box has 99: code that only asks "is it a material?"
/// (a box's look, the compass) treats it as a product, the hand-over of products does not.
constexpr int kFirstProductId = 100;
/// The crafting machines, and so the products: machine k makes product (k + 1) x 100.
constexpr int kProductCount = 9;

constexpr bool IsMaterialId(int id) { return id <= kLastMaterialId; }
constexpr bool IsProductId(int id) { return id >= kFirstProductId; }
/// The product that crafting machine `machineIndex` (0 to 8) makes.
constexpr int ProductIdOf(int machineIndex) { return (machineIndex + 1) * 100; }
/// A product's slot: its machine's index, and its index in every per-product list.
constexpr int ProductSlotOf(int productId) { return productId / 100 - 1; }

}  // namespace game
