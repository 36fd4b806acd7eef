/*
 * Checks how a loading stack takes in pieces, sorts them by product, saves their counts and hands
 * them to vehicles that overlap its trigger. LoadingStackWorld builds the scene, and Load has to
 * run before Put, PutAll or DriveIn, because `stack` is null until then; counts to be restored go
 * into the prefs before Load. A filed piece is recorded twice, in the product list that orders are
 * served from and in one of six standing stacks that fix its place, so the tests compare both with
 * the saved counts. VehicleStandIn plays the ordering side and records what it answered.
 */
#include "game/delivery/vehicle_warehouse.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "game/core/products_database.h"
#include "game/core/saved_keys.h"
#include "game/delivery/delivery_console.h"
#include "game/recycling/box_factory.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

// An order for `wanted` units: counts down to 0, then refuses with -1. Keeps every answer.
struct VehicleStandIn : VehicleReceiver {
  int AddItem() override {
    // The size is read before the push, so an order for 3 answers 2, 1, 0 on successive calls, and
    // an order for 0 answers -1 on the first.
    answers.push_back(wanted - static_cast<int>(answers.size()) - 1);
    return answers.back();
  }
  // Dereferences `loadPoint`, so it has to be set before the stack serves this vehicle; Vehicle()
  // does that.
  engine::Transform& GetLoadPoint() override { return loadPoint->transform(); }
  int wanted = 0;
  std::vector<int> answers;
  engine::Ref<engine::GameObject> loadPoint;
};

// Vehicles wait far off and drive into the bay, where their volume overlaps the stack's trigger
// but not a carrier standing at the stack's other side.
constexpr glm::vec3 kVehicleAway{30.0f, 0.0f, 0.0f};
// The bay and the carrier's place lie on opposite sides of the origin, 2.2 apart, and both centres
// are inside the stack's trigger radius of 1.5.
constexpr glm::vec3 kBay{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kCarrierAway{-30.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAtStack{-1.2f, 0.0f, 0.0f};
// Must equal the length the stack gives its moves, since InFlight compares the two exactly.
constexpr float kFlightSeconds = 0.4f;

struct StackSetup {
  int id = 1;
  /// The catalogue (products 100, 200 and 300), the materials and the box template.
  bool support = true;
  // One list per product slot, 0 to 8, for the ids 100 to 900. A smaller number leaves the stack
  // short of lists when it starts.
  std::size_t productLists = 9;
  /// `positionPoints` and the stack's own trigger in `_triggerColliders`.
  bool complete = true;
};

// A loading stack turned a quarter round at the origin, with a trigger of radius 1.5 and its
// pieces' parent a little off its centre.
struct LoadingStackWorld : RecyclingWorld {
  /// Loads the stack as `setup` says, and whatever `extra` adds.
  void Load(StackSetup setup = {}, const std::function<void(engine::Scene&)>& extra = {}) {
    // Kept so that Key() builds the same pref keys as the stack under test.
    stackId = setup.id;
    world.scene().Load([&](engine::Scene& scene) {
      // Runs before the stack is created, so a carrier added here is already in the scene when the
      // stack appears.
      if (extra) extra(scene);
      if (setup.support) {
        BuildSupport(scene);
        AddProduct300(scene);
      }
      engine::GameObject& object = scene.CreateObject("LoadingStack");
      object.transform().SetRotation(engine::Euler({0.0f, 90.0f, 0.0f}));
      auto& trigger = object.AddComponent<engine::SphereCollider>();
      trigger.SetTrigger(true);
      trigger.SetRadius(1.5f);
      stack = &object.AddComponent<VehicleWarehouse>();
      stack->ID = setup.id;
      stack->_WarehouseItems.resize(setup.productLists);
      // An incomplete stack leaves here with `positionPoints` and `_triggerColliders` unset, the
      // state in which it has to fall back on itself as parent.
      if (!setup.complete) return;
      engine::GameObject& points = scene.CreateObject("Points", &object.transform());
      // The offset, together with the quarter turn above, makes local and world positions differ,
      // so a piece placed in the wrong space fails the position checks.
      points.transform().SetLocalPosition({-0.5f, 0.1f, -0.35f});
      stack->positionPoints = &points;
      stack->_triggerColliders = {&trigger};
    });
  }
  static void AddProduct300(engine::Scene& scene) {
    engine::GameObject& look = scene.CreateTemplate("Product300");
    look.AddComponent<engine::MeshRenderer>();
    // Finds the catalogue by name and dereferences it at once, so BuildSupport has to run first.
    scene.Find("Catalogue")
        ->GetComponent<ProductsDatabase>()
        ->productItems.push_back({300, &look, 15});
  }

  /// A box of `id`, made as every stack and place makes them, handed to the stack.
  RecycleItem* Put(int boxId, bool instantSave = true) {
    // With `instantSave` false the piece is filed but no count is written; the next saving call
    // writes it along with the rest.
    RecycleItem* box = MakeBox(world, boxId, "test");
    stack->AddItem(boxId, box->transform(), instantSave);
    return box;
  }
  // Returns Refs, not raw pointers, because a loaded piece is destroyed when its flight ends and
  // the tests then check that its Ref has become false.
  std::vector<engine::Ref<RecycleItem>> PutAll(const std::vector<int>& ids) {
    std::vector<engine::Ref<RecycleItem>> pieces;
    for (const int boxId : ids) pieces.emplace_back(Put(boxId));
    return pieces;
  }
  // Creates the vehicle out of the trigger's reach, so nothing is served until DriveIn. The tag
  // and the trigger sit on a child volume while the receiver sits on the body, so the stack has to
  // get from the volume to its vehicle.
  VehicleStandIn& Vehicle(int productId, int wanted) {
    engine::GameObject& body = world.scene().CreateObject("Vehicle");
    body.transform().SetPosition(kVehicleAway);
    VehicleStandIn& vehicle = body.AddComponent<VehicleStandIn>();
    vehicle.ProductID = productId;
    vehicle.wanted = wanted;
    vehicle.loadPoint = &world.scene().CreateObject("LoadPoint", &body.transform());
    vehicle.loadPoint->transform().SetLocalPosition({0.0f, 1.5f, 2.0f});
    engine::GameObject& volume = world.scene().CreateObject("Volume", &body.transform());
    volume.SetTag("VehicleTask");
    volume.AddComponent<engine::BoxCollider>().SetTrigger(true);
    return vehicle;
  }
  /// Into the bay; the physics step of one frame reports the volumes meeting.
  void DriveIn(VehicleStandIn& vehicle) {
    vehicle.transform().SetPosition(kBay);
    // Short against the 0.4 s flight, so pieces loaded in this step are still in the air when the
    // test looks at them.
    StepFor(0.02f);
  }
  std::string Key(int slot) const { return SavedKeys::VehicleWarehouseAmount(stackId, slot); }
  // Reads the prefs, not the stack. Where a missing key has to be told apart from a stored 0, the
  // tests use IsSaved instead.
  int Saved(int slot) { return world.prefs().GetInt(Key(slot)); }
  bool IsSaved(int slot) { return world.prefs().HasKey(Key(slot)); }
  static bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; }
  /// Playing a move of 0.4 s, a flight or a drop, that ends with `destroyOnEnd`.
  static bool InFlight(const RecycleItem& box, bool destroyOnEnd) {
    const ScriptedAnimationPlayer& player = *box.scriptedAnimationPlayer;
    // `_t` above 0 shows that the move has really begun. `destroyOnEnd` tells the two moves apart:
    // true for a flight into a vehicle, false for a drop within a stack.
    return player.enabled() && player._t > 0.0f && player._animationLength == kFlightSeconds &&
           player._destroyOnEnd == destroyOnEnd;
  }
  const std::vector<engine::Ref<engine::GameObject>>& Items(int slot) const {
    return stack->_WarehouseItems[slot].Items;
  }

  int stackId = 1;
  VehicleWarehouse* stack = nullptr;
};

struct VehicleWarehouseTest : ::testing::Test, LoadingStackWorld {};

// The expected places form a grid of three columns 0.5 apart in x and two rows 0.7 apart in z,
// with levels 0.36 high. Piece 6 is the first to find all six stacks occupied, so it stands on
// stack 0 at height 0.36.
TEST_F(VehicleWarehouseTest, SevenPiecesFillTheSixStacksThenStartTheFirstAgain) {
  Load();
  const glm::vec3 expected[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.7f}, {0.5f, 0.0f, 0.7f}, {1.0f, 0.0f, 0.7f},
                                {0.0f, 0.36f, 0.0f}};
  std::vector<RecycleItem*> pieces;
  for (int i = 0; i < 7; ++i) {
    // The ids cycle 100, 200, 300, so product 100 gets pieces 0, 3 and 6, and the other two
    // products get two pieces each.
    RecycleItem* box = MakeBox(world, 100 * (i % 3 + 1), "test");
    // A tilt that filing has to remove: the local rotation is expected to be the identity
    // afterwards.
    box->transform().SetRotation(engine::Euler({0.0f, 30.0f, 0.0f}));
    stack->AddItem(box->ID, box->transform(), true);
    pieces.push_back(box);
  }
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const engine::Transform& piece = pieces[i]->transform();
    EXPECT_EQ(piece.parent(), &stack->positionPoints->transform());
    EXPECT_TRUE(Near(piece.localPosition(), expected[i]));
    EXPECT_EQ(piece.localRotation(), glm::quat(1, 0, 0, 0));
  }
  EXPECT_EQ(stack->_warehouseStacks[0].size(), 2u);
  for (std::size_t s = 1; s < 6; ++s) EXPECT_EQ(stack->_warehouseStacks[s].size(), 1u);
  // The product lists keep arrival order, apart from the stacks they stand in.
  ASSERT_EQ(Items(0).size(), 3u);
  EXPECT_EQ(Items(0)[0], &pieces[0]->gameObject());
  EXPECT_EQ(Items(0)[1], &pieces[3]->gameObject());
  EXPECT_EQ(Items(0)[2], &pieces[6]->gameObject());
  EXPECT_EQ(Saved(0), 3);
  EXPECT_EQ(Saved(1), 2);
  EXPECT_EQ(Saved(2), 2);
}

// Id 300 files under slot 300 / 100 - 1 = 2, and the bare slot number 2 ends in the same list. The
// rows come in such pairs, so each amount is compared with the one just before, not with a fixed
// number.
TEST_F(VehicleWarehouseTest, AProductIdAndItsSlotFileAPieceUnderTheSameList) {
  Load();
  struct Row {
    int id;
    int slot;
  };
  for (const Row row : {Row{300, 2}, Row{2, 2}, Row{100, 0}, Row{0, 0}, Row{900, 8}, Row{8, 8}}) {
    SCOPED_TRACE(row.id);
    const int before = stack->Amount(row.slot);
    RecycleItem* piece = Put(row.id);
    EXPECT_EQ(stack->Amount(row.slot), before + 1);
    EXPECT_EQ(Items(row.slot).back(), &piece->gameObject());
  }
}

// Product 300 is pieces 0, 2, 3, 5 and 6. Serving from the end of its list takes 6, 5 and 3, and
// leaves 0 and 2 in their old order.
TEST_F(VehicleWarehouseTest, AVehicleOrderingThreeTakesTheThreeNewestPiecesOfItsProduct) {
  Load();
  // Five of product 300 among two of product 100.
  const std::vector<engine::Ref<RecycleItem>> pieces = PutAll({300, 100, 300, 300, 100, 300, 300});
  VehicleStandIn& vehicle = Vehicle(300, 3);
  DriveIn(vehicle);

  EXPECT_EQ(vehicle.answers, (std::vector<int>{2, 1, 0})) << "a complete order is not asked again";
  for (const std::size_t loaded : {3u, 5u, 6u}) {
    SCOPED_TRACE(loaded);
    ASSERT_TRUE(pieces[loaded]);
    const engine::Transform& piece = pieces[loaded]->transform();
    EXPECT_EQ(piece.parent(), &vehicle.GetLoadPoint());
    // The piece itself is at the load point at once, although its product is still on the way
    // there.
    EXPECT_TRUE(Near(piece.localPosition(), glm::vec3(0.0f)));
    EXPECT_EQ(piece.localRotation(), glm::quat(1, 0, 0, 0));
    // Only the product flies, from where the piece stood on the stack.
    EXPECT_TRUE(InFlight(*pieces[loaded], true));
  }
  ASSERT_EQ(Items(2).size(), 2u);
  EXPECT_EQ(Items(2)[0], &pieces[0]->gameObject());
  EXPECT_EQ(Items(2)[1], &pieces[2]->gameObject());
  EXPECT_EQ(stack->Amount(0), 2);
  EXPECT_EQ(Saved(2), 2);
  EXPECT_EQ(Saved(0), 2);

  // Added to the step already made in DriveIn, this goes past the end of the flight, where the
  // loaded pieces are destroyed.
  StepFor(kFlightSeconds);
  for (const std::size_t loaded : {3u, 5u, 6u}) EXPECT_FALSE(pieces[loaded]) << loaded;
  for (const std::size_t kept : {0u, 1u, 2u, 4u}) EXPECT_TRUE(pieces[kept]) << kept;
}

// Eighteen pieces fill six stacks three high, so stack 0 holds pieces 0, 6 and 12. Loading level 0
// lowers 6 and 12 by one level, loading level 1 lowers only 12, and loading level 2 lowers none.
TEST(VehicleWarehouseShift, ThePiecesAboveALoadedOneDropOneLevelAndTheStackRefillsThere) {
  // Stack 0 holds three pieces; the one of product 300 is loaded from each level in turn.
  for (const int loadedLevel : {0, 1, 2}) {
    SCOPED_TRACE(loadedLevel);
    LoadingStackWorld yard;
    yard.Load();
    std::vector<int> ids(18, 100);
    ids[static_cast<std::size_t>(loadedLevel) * 6] = 300;
    const std::vector<engine::Ref<RecycleItem>> pieces = yard.PutAll(ids);
    // World positions taken before the vehicle comes, to compare with where each product is seen
    // once its box has moved.
    std::vector<glm::vec3> seenAt;
    for (const auto& piece : pieces) seenAt.push_back(piece->transform().position());
    yard.DriveIn(yard.Vehicle(300, 1));

    EXPECT_EQ(yard.stack->_warehouseStacks[0].size(), 2u);
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE(level);
      const std::size_t index = static_cast<std::size_t>(level) * 6;
      if (level == loadedLevel) continue;
      const RecycleItem& piece = *pieces[index];
      const bool drops = level > loadedLevel;
      const float height = static_cast<float>(drops ? level - 1 : level) * 0.36f;
      EXPECT_TRUE(LoadingStackWorld::Near(piece.transform().localPosition(), {0.0f, height, 0.0f}));
      EXPECT_EQ(LoadingStackWorld::InFlight(piece, false), drops);
      // The box is in its new slot; its product is still seen where it stood.
      EXPECT_TRUE(LoadingStackWorld::Near(piece._innerBox->transform().position(), seenAt[index]));
    }
    for (std::size_t s = 1; s < 6; ++s) EXPECT_EQ(yard.stack->_warehouseStacks[s].size(), 3u);
    EXPECT_EQ(yard.Saved(2), 0);
    EXPECT_EQ(yard.Saved(0), 17);

    // The drops end where the boxes stand, and the next piece fills the top slot of stack 0.
    yard.StepFor(kFlightSeconds);
    // The piece now on top of stack 0: number 12, unless that was the one loaded, in which case
    // number 6.
    const std::size_t top = loadedLevel == 2 ? 6 : 12;
    EXPECT_TRUE(LoadingStackWorld::Near(pieces[top]->_innerBox->transform().position(),
                                        pieces[top]->transform().position()));
    // Stack 0 has two pieces against three in the others, so the new one lands there at 2 * 0.36 =
    // 0.72.
    EXPECT_TRUE(
        LoadingStackWorld::Near(yard.Put(100)->transform().localPosition(), {0.0f, 0.72f, 0.0f}));
  }
}

// Only counts are saved, so the pieces are rebuilt and placed afresh: four of product 100 take the
// ground level of stacks 0 to 3. The later order for two then takes the last ones restored, 3 and
// 2.
TEST_F(VehicleWarehouseTest, FourSavedPiecesComeBackAsBoxesInStacksZeroToThreeAndLoadLikeAny) {
  // Written before Load, because the stack reads its counts as the scene loads.
  world.prefs().SetInt(SavedKeys::VehicleWarehouseAmount(1, 0), 4);
  world.prefs().SetInt(SavedKeys::VehicleWarehouseAmount(0, 1), 3);  // another stack's
  Load({.id = 1});
  ASSERT_EQ(stack->Amount(0), 4);
  for (int slot = 1; slot < 9; ++slot) EXPECT_EQ(stack->Amount(slot), 0) << slot;
  std::vector<engine::Ref<RecycleItem>> pieces;
  for (std::size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(stack->_warehouseStacks[s].size(), 1u);
    RecycleItem* box = stack->_warehouseStacks[s][0]->GetComponent<RecycleItem>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ID, 100);
    ASSERT_TRUE(box->_innerBoxSet);
    EXPECT_EQ(box->_innerBox->name(), "Product100");
    EXPECT_TRUE(Near(box->transform().localPosition(),
                     VehicleWarehouse::SlotPosition(static_cast<int>(s), 0)));
    EXPECT_FALSE(box->GetComponent<engine::SphereCollider>()->enabled()) << "as if carried in";
    pieces.emplace_back(box);
  }
  EXPECT_TRUE(stack->_warehouseStacks[4].empty());
  EXPECT_FALSE(IsSaved(1)) << "restoring writes nothing";
  EXPECT_EQ(Saved(0), 4);

  VehicleStandIn& vehicle = Vehicle(100, 2);
  DriveIn(vehicle);
  EXPECT_EQ(vehicle.answers, (std::vector<int>{1, 0}));
  EXPECT_TRUE(InFlight(*pieces[3], true));
  EXPECT_TRUE(InFlight(*pieces[2], true));
  EXPECT_EQ(Saved(0), 2);
  // Slot 8 never held a piece, yet its key now exists: a save after loading writes all the product
  // slots, not just the one that changed.
  EXPECT_TRUE(IsSaved(8));
  StepFor(kFlightSeconds);
  EXPECT_FALSE(pieces[3]);
  EXPECT_FALSE(pieces[2]);
  EXPECT_TRUE(pieces[1]);
}

// The key has to survive a failed restore, so the saved count is not overwritten with the 0 pieces
// actually standing there.
TEST(VehicleWarehouseRestore, ADamagedCountOrAMissingBoxTemplateRestoresNothingAndKeepsTheKey) {
  struct Row {
    const char* name;
    int saved;
    bool support;
    const char* logged;
  };
  for (const Row row : {Row{"negative count", -3, true, "saved count -3 is outside"},
                        Row{"no box template", 4, false, "box template"}}) {
    SCOPED_TRACE(row.name);
    LoadingStackWorld yard;
    yard.world.prefs().SetInt(SavedKeys::VehicleWarehouseAmount(1, 2), row.saved);
    yard.Load({.support = row.support});
    EXPECT_EQ(yard.stack->Amount(2), 0);
    EXPECT_EQ(yard.Saved(2), row.saved);
    EXPECT_TRUE(yard.world.log().Contains(row.logged));
  }
}

// Stack 4 is used so that the last check can show that nothing went to the keys of stack 1.
TEST_F(VehicleWarehouseTest, CountsOfEveryProductAreSavedAfterEachCarriedPieceAndEachLoadedOne) {
  Load({.id = 4});
  Put(100, false);
  for (int slot = 0; slot < 9; ++slot) EXPECT_FALSE(IsSaved(slot)) << "not yet: " << slot;
  Put(100, true);
  // Counts the earlier unsaved piece too, since a save writes the full amount of each list and not
  // the change.
  EXPECT_EQ(Saved(0), 2);
  for (int slot = 1; slot < 9; ++slot) EXPECT_TRUE(IsSaved(slot)) << slot;
  Put(300, true);
  EXPECT_EQ(Saved(2), 1);
  // The order is for two but only one piece waits, so the stack serves what it has and saves 0 for
  // that product.
  DriveIn(Vehicle(300, 2));
  EXPECT_EQ(Saved(2), 0);
  EXPECT_EQ(Saved(0), 2);
  EXPECT_FALSE(world.prefs().HasKey(SavedKeys::VehicleWarehouseAmount(1, 0)));
}

// Id 0 in the bag is a material and has to be left there. AddItem would file a 0 under slot 0, so
// the choice has to be made before a piece is handed over.
TEST_F(VehicleWarehouseTest, ACarrierWalkingInHandsOverItsProductsAndKeepsItsMaterialBox) {
  PlayerBag* bag = nullptr;
  Load({}, [&](engine::Scene& scene) { bag = &MakeCarrier(scene, "Player", kCarrierAway); });
  std::vector<RecycleItem*> carried;
  for (const int boxId : {100, 0, 300}) {
    carried.push_back(MakeBox(world, boxId, "test"));
    bag->AddRecycleItem(*carried.back());
  }
  StepFor(0.1f);
  bag->transform().SetPosition(kAtStack);
  StepFor(1.0f);

  ASSERT_EQ(bag->recycleItem.size(), 1u);
  EXPECT_EQ(bag->recycleItem[0]->ID, 0);
  EXPECT_EQ(Items(0), (std::vector<engine::Ref<engine::GameObject>>{&carried[0]->gameObject()}));
  EXPECT_EQ(Items(2), (std::vector<engine::Ref<engine::GameObject>>{&carried[2]->gameObject()}));
  // The product of id 300 is the second one filed, so it stands in stack 1; the material box uses
  // up no place.
  EXPECT_TRUE(Near(carried[2]->transform().localPosition(), VehicleWarehouse::SlotPosition(1, 0)));
  EXPECT_EQ(carried[2]->transform().parent(), &stack->positionPoints->transform());
  EXPECT_EQ(Saved(0), 1);
  EXPECT_EQ(Saved(2), 1);
}

// The vehicle enters while the stack is empty and never leaves the bay, so no fresh entry would
// come by itself. The arriving piece has to re-arm the trigger for the waiting vehicle to be
// noticed again.
TEST_F(VehicleWarehouseTest, APieceArrivingWhileItsVehicleWaitsInTheBayIsLoadedAfterTheRearm) {
  PlayerBag* bag = nullptr;
  Load({}, [&](engine::Scene& scene) { bag = &MakeCarrier(scene, "Player", kCarrierAway); });
  VehicleStandIn& vehicle = Vehicle(300, 2);
  DriveIn(vehicle);
  ASSERT_TRUE(vehicle.answers.empty()) << "nothing to load yet";
  RecycleItem* other = MakeBox(world, 100, "test");
  const engine::Ref<RecycleItem> ordered(MakeBox(world, 300, "test"));
  bag->AddRecycleItem(*other);
  bag->AddRecycleItem(*ordered);
  bag->transform().SetPosition(kAtStack);
  // Long enough for the handover, the new trigger report and the whole 0.4 s flight.
  StepFor(1.0f);

  // One answer of 1 means that one of the two ordered pieces was loaded and the order is still
  // open.
  EXPECT_EQ(vehicle.answers, (std::vector<int>{1})) << "the other product never asks the vehicle";
  EXPECT_FALSE(ordered) << "flown into the vehicle";
  EXPECT_TRUE(bag->recycleItem.empty());
  EXPECT_EQ(stack->Amount(0), 1);
  EXPECT_EQ(stack->Amount(2), 0);
  EXPECT_EQ(Saved(2), 0);
}

// A full order is still asked once and answers -1, so the stack must not remove a piece before it
// knows the answer. In the other rows the vehicle is not asked at all.
TEST(VehicleWarehouseServing, AVehicleWithoutAnOrderOfAWaitingProductOrWithAFullOneTakesNothing) {
  struct Row {
    const char* name;
    int productId;
    int wanted;
    std::vector<int> answers;
  };
  const Row rows[] = {{"no order yet", 0, 0, {}},
                      {"another product", 200, 2, {}},
                      {"product 1000, which no list holds", 1000, 2, {}},
                      {"a full order", 300, 0, {-1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoadingStackWorld yard;
    yard.Load();
    const std::vector<engine::Ref<RecycleItem>> pieces = yard.PutAll({300, 300});
    VehicleStandIn& vehicle = yard.Vehicle(row.productId, row.wanted);
    yard.DriveIn(vehicle);
    EXPECT_EQ(vehicle.answers, row.answers);
    EXPECT_EQ(yard.stack->Amount(2), 2);
    for (const auto& piece : pieces) {
      EXPECT_EQ(piece->transform().parent(), &yard.stack->positionPoints->transform());
    }
  }
}

// Id 1000 would give slot 9, one past the last list. The piece is destroyed rather than left
// standing uncounted, and no count is saved even though Put asks for it.
TEST_F(VehicleWarehouseTest, APieceWithoutAProductListIsRemovedWithALogLine) {
  Load();
  for (const int badId : {1000, -1}) {
    SCOPED_TRACE(badId);
    const engine::Ref<RecycleItem> piece(Put(badId));
    StepFor(0.02f);
    EXPECT_FALSE(piece);
  }
  for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(stack->Amount(slot), 0);
  EXPECT_FALSE(IsSaved(0));
  EXPECT_TRUE(world.log().Contains("no product list for id 1000"));
}

// Two lists would end at slot 1, but id 900 needs slot 8, so the stack has to add the missing
// lists itself. Without `positionPoints` the piece hangs on the stack's own transform.
TEST_F(VehicleWarehouseTest, AStackShortOfListsAnchorAndTriggersSaysSoAndStillTakesEveryProduct) {
  Load({.productLists = 2, .complete = false});
  RecycleItem* piece = Put(900);
  EXPECT_EQ(stack->Amount(8), 1);
  EXPECT_EQ(Saved(8), 1);
  EXPECT_EQ(piece->transform().parent(), &stack->transform());
  for (const char* logged : {"2 product lists", "no positionPoints", "trigger volumes"}) {
    EXPECT_TRUE(world.log().Contains(logged)) << logged;
  }
}

// The volume stays in the trigger and is reported again after each re-arm, so without a once-only
// rule every arriving piece would add another log line.
TEST_F(VehicleWarehouseTest, ATaggedVolumeWithoutAVehicleLoadsNothingAndIsLoggedOnce) {
  Load();
  Put(300);
  engine::GameObject& volume = world.scene().CreateObject("Stray");
  volume.SetTag("VehicleTask");
  volume.transform().SetPosition(kBay);
  volume.AddComponent<engine::BoxCollider>().SetTrigger(true);
  StepFor(0.02f);
  Put(300);  // re-arms: the stray volume enters again
  StepFor(0.02f);
  EXPECT_EQ(stack->Amount(2), 2);
  std::size_t lines = 0;
  for (const engine::Log::Line& line : world.log().lines()) {
    if (line.text.find("Stray") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 1u);
}

// Keys are product ids, not slots, and a product with no waiting piece is left out, so an empty
// stack gives an empty object while a hidden one gives no entry.
TEST_F(VehicleWarehouseTest, TheConsoleStateCountsThePiecesWaitingByProduct) {
  Load();
  engine::Console console(world);
  AddDeliveryConsole(console);
  EXPECT_EQ(console.State()["loadingStack"].dump(), "{}");
  PutAll({300, 100, 300});
  EXPECT_EQ(console.State()["loadingStack"].dump(), R"({"100":1,"300":2})");
  stack->gameObject().SetActive(false);
  EXPECT_FALSE(console.State().contains("loadingStack")) << "a hidden stack is no stack";
}

}  // namespace
}  // namespace game
