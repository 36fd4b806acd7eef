/*
 * Checks how garbage reaches a yard: how high the garbage level goes, when the truck is called,
 * and how a load lies on the ground. The supply tests load a small scene from JSON text and
 * advance it in fixed frames, so the truck's animation event, the manager that makes the pieces
 * and the pieces themselves run together as in play. Hand-overs are imitated by destroying a piece
 * and asking the manager about its supply in the same frame. The level functions are tested as
 * plain arithmetic without a world, and the truck's call to its worker in a bare scene built in
 * code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/scene/rotation.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "game/game_types.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/garbage_vehicle.h"
#include "tests/game/player/recording_worker.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

// A mesh and a material for each garbage type, as a yard must give them.
constexpr const char* kTypeTables = R"(
      "garbageTypesMesh": ["cylinder", "sphere", "cone", "capsule", "disc"],
      "garbageTypesMaterials": [{"color": "#f0e6c8"}, {"color": "#3b7bd9"}, {"color": "#e0a030"},
                                {"color": "#c040a0"}, {"color": "#8a949e"}],)";

// A yard with the drop point, the garbage manager and a truck whose run drops its load 0.5 s
// after the trigger "in" and is back 1 s after it.
const std::string kYard = std::string(R"({
  "animation": {
    "clips": {
      "TruckIn": {"length": 1, "events": [{"time": 0.5, "method": "SetGarbage"}]}
    },
    "controllers": {
      "Truck": {
        "parameters": {"in": "trigger"},
        "states": {"Idle": {}, "In": {"clip": "TruckIn"}},
        "default": "Idle",
        "transitions": [{"from": "Idle", "to": "In", "when": ["in"]},
                        {"from": "In", "to": "Idle", "exitTime": true}]
      }
    }
  },
  "templates": [
    {"name": "GarbagePiece", "tag": "Garbage",
     "components": [{"type": "GarbageItem",
                     "garbageMesh": {"ref": "./Visual", "component": "MeshFilter"}}],
     "children": [{"name": "Visual", "components": [{"type": "MeshFilter"}]}]}
  ],
  "objects": [
    {"name": "Drop", "position": [4, 0, -2]},
    {"name": "Garbage", "components": [{"type": "GarbageManager",
      "garbagePoint": {"ref": "Drop"},)") +
                          kTypeTables + R"(
      "garbagePrefab": {"template": "GarbagePiece"}}]},
    {"name": "Truck", "components": [{"type": "Animator", "controller": "Truck"},
                                     {"type": "GarbageVehicle"}]}
  ]
})";

constexpr float kFrame = 1.0f / 60.0f;

// A loaded yard, stepped in frames of 1/60 s, its log captured.
class GarbageYard {
 public:
  explicit GarbageYard(const std::string& text = kYard) {
    // The types are registered before loading because the scene text names its components by type.
    RegisterGameTypes(engine::TypeRegistry::Global());
    // Capture starts before the load, so that messages logged while the scene is being built can
    // be checked as well.
    world_.log().SetCapture(true);
    std::string error;
    loaded_ = engine::LoadScene(world_, "yard.json", text, error);
    EXPECT_TRUE(loaded_) << error;
  }

  bool loaded() const { return loaded_; }
  engine::World& world() { return world_; }
  void StepFor(float seconds) {
    // Stopping half a frame early absorbs the rounding error of adding 1/60 again and again. For
    // 0.3 s the limit is about 0.2917, which gives the 18 frames that make up 0.3 s; a comparison
    // with 0.3 itself could let a 19th frame slip in.
    for (float t = 0.0f; t < seconds - kFrame * 0.5f; t += kFrame) world_.Frame(kFrame);
  }
  std::vector<engine::GameObject*> Pieces() {
    return world_.scene().FindGameObjectsWithTag(GarbageManager::kGarbageTag);
  }
  // Needs a scene with an object named Garbage that carries the manager, since both lookups are
  // dereferenced directly. Tests of yards without one must not call this.
  GarbageManager& Manager() {
    return *world_.scene().Find("Garbage")->GetComponent<GarbageManager>();
  }
  const std::string& TruckState() {
    return world_.scene().Find("Truck")->GetComponent<engine::Animator>()->currentStateName();
  }
  /// Destroys pieces until `count` are left, at the end of a frame.
  void KeepPieces(std::size_t count) {
    // The list is taken once, up front, and the pieces from index `count` on are destroyed. With
    // `count` at or above the number of pieces none goes, yet the frame still runs and moves the
    // yard's clock by 1/60 s.
    std::vector<engine::GameObject*> pieces = Pieces();
    for (std::size_t i = count; i < pieces.size(); ++i) world_.scene().Destroy(*pieces[i]);
    world_.Frame(kFrame);
  }
  // What a carried stack does when it hands a piece to the recycle machine: the piece goes at
  // the end of the frame, and the supply is asked straight away.
  void HandOverOnePiece() {
    // At least one piece must be there, since front() of an empty vector is undefined. With 3
    // pieces lying in the yard the manager counts 3 here, not 2.
    world_.scene().Destroy(*Pieces().front());
    Manager().CheckGarbageAvailable();
  }

 private:
  engine::World world_{binwright::testing::QuietWorld()};
  bool loaded_ = false;
};

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The expected level is the smaller of machines and recycle + 1. For 9 machines and 4 modules that
// is min(9, 5) = 5, and for 3 machines and 4 modules min(3, 5) = 3. The last row rules out a plain
// recycle + 1, which would overflow an int.
TEST(GarbageLevel, IsTheMachinesLevelCappedByTheSortingModulesPlusOne) {
  struct Row {
    int machines;
    int recycle;
    int level;
  };
  const Row rows[] = {
      {0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 1, 2},
      {5, 0, 1}, {3, 4, 3}, {9, 4, 5}, {kMax, kMax, kMax},  // levels at the int limit hold there
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GarbageLevel(row.machines, row.recycle), row.level)
        << row.machines << " machines, " << row.recycle << " extra modules";
  }
}

// The rule is machines - 1 == recycle: 5 machines with 4 modules call the truck, 3 with 1 do not,
// as 2 is not 1. The row {kMin, kMax} matters because a subtraction that wrapped would turn kMin -
// 1 into kMax and report a match.
TEST(GarbageLevel, APurchaseCallsTheTruckOnlyWhenMachinesAreOneAboveTheModules) {
  struct Row {
    int machines;
    int recycle;
    bool calls;
  };
  const Row rows[] = {
      {1, 0, true},   // the first crafting machine
      {2, 0, false},  // the second, with no extra sorting module
      {2, 1, true},   // then the first extra sorting module
      {0, 0, false},       {3, 1, false},       {5, 4, true}, {1, 1, false},
      {kMin, kMax, false}, {kMin, kMin, false},  // one below the lowest int is no level
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CallsGarbageForNewMachine(row.machines, row.recycle), row.calls)
        << row.machines << " machines, " << row.recycle << " extra modules";
  }
}

TEST(GarbageSupply, AFreshGameGetsOneLoadOfSixPaperPiecesFromTheTrucksFirstRun) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(0.3f);
  EXPECT_EQ(yard.TruckState(), "In") << "the truck sets off by itself";
  EXPECT_TRUE(yard.Pieces().empty()) << "nothing drops before the animation says so";

  yard.StepFor(0.5f);
  const std::vector<engine::GameObject*> pieces = yard.Pieces();
  ASSERT_EQ(pieces.size(), 6u);
  for (engine::GameObject* piece : pieces) {
    const GarbageItem* item = piece->GetComponent<GarbageItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetGarbageType(), GarbageType::Paper);
    EXPECT_EQ(item->garbageMesh->primitive(), engine::Primitive::kCylinder)
        << "each piece's own visual takes the Paper mesh";
    // The template refers to its mesh by the relative path ./Visual, and each copy must resolve
    // that to its own child. If copies shared one MeshFilter, a type set on one piece would change
    // the look of the others.
    EXPECT_EQ(&item->garbageMesh->transform().parent()->gameObject(), piece);
  }
  yard.StepFor(2.0f);
  EXPECT_EQ(yard.Pieces().size(), 6u) << "one run, one load";
}

TEST(GarbageSupply, PiecesLieAroundTheDropPointUprightOrTippedOver) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(1.0f);
  // More loads, so that both lying ways turn up whatever the seed.
  for (int load = 0; load < 4; ++load) yard.Manager().GenerateGarbage();

  const glm::vec3 drop(4.0f, 0.0f, -2.0f);
  int upright = 0;
  int tipped = 0;
  for (engine::GameObject* piece : yard.Pieces()) {
    const glm::vec3 offset = piece->transform().position() - drop;
    EXPECT_LE(std::abs(offset.x), 1.0f);
    EXPECT_LE(std::abs(offset.y), 0.1f);
    EXPECT_LE(std::abs(offset.z), 1.0f);
    // The turned up axis tells the lying way whatever the heading: a turn about the vertical
    // leaves up.y at 1 for an upright piece and at 0 for one tipped by 90 degrees.
    const glm::vec3 up = piece->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    if (std::abs(up.y - 1.0f) < 1e-4f) {
      ++upright;
    } else {
      EXPECT_NEAR(up.y, 0.0f, 1e-4f) << "tipped by exactly 90 degrees, so its up lies flat";
      ++tipped;
    }
  }
  // Five loads of six pieces: the truck's own and the four made above.
  EXPECT_EQ(upright + tipped, 30);
  EXPECT_GT(upright, 0);
  EXPECT_GT(tipped, 0);
}

TEST(GarbageSupply, APieceTakesItsPlaceFromDrawsOfXYZTippingAndHeadingInThatOrder) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(1.0f);
  // Clearing the yard makes sure that the first piece found later belongs to the new load.
  yard.KeepPieces(0);

  // The generator is copied, so drawing from `expected` leaves the world's own state alone. No
  // frame may run between the copy and GenerateGarbage, since a draw made there would shift the
  // sequence.
  engine::Random expected = yard.world().random();  // the same state: the same draws
  const float dx = expected.Range(-1.0f, 1.0f);
  const float dy = expected.Range(-0.1f, 0.1f);
  const float dz = expected.Range(-1.0f, 1.0f);
  const int tipped = expected.Range(0, 2);
  const float yaw = expected.Range(0.0f, 360.0f);

  yard.Manager().GenerateGarbage();
  const engine::GameObject& first = *yard.Pieces().front();
  const glm::vec3 position = first.transform().position();
  EXPECT_FLOAT_EQ(position.x, 4.0f + dx);
  EXPECT_FLOAT_EQ(position.y, dy);
  EXPECT_FLOAT_EQ(position.z, -2.0f + dz);
  // A draw of 0 leaves the piece upright and a draw of 1 tips it by 90 degrees about x, while yaw
  // gives the heading.
  const glm::quat rotation = engine::Euler({static_cast<float>(tipped) * 90.0f, yaw, 0.0f});
  // A quaternion and its negative describe the same turn, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(first.transform().rotation(), rotation)), 1.0f, 1e-5f);
}

// A count of 3 is too many to call the truck, a count of 2 calls it. From that second hand-over
// the run begins at 3 s and the load falls at 3.5 s, so the checks at 2.9, 3.1 and 3.7 s lie
// around both moments. The 1.5 s at the start lets the truck's first run end.
TEST(GarbageSupply, TheTruckComesThreeSecondsAfterAHandOverLeavesTwoPieces) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(1.5f);
  ASSERT_EQ(yard.Pieces().size(), 6u);
  yard.KeepPieces(3);

  yard.HandOverOnePiece();  // 3 counted, the handed one included
  yard.StepFor(5.0f);
  EXPECT_EQ(yard.TruckState(), "Idle");
  EXPECT_EQ(yard.Pieces().size(), 2u) << "no new load";

  yard.HandOverOnePiece();  // 2 counted
  yard.StepFor(2.9f);
  EXPECT_EQ(yard.TruckState(), "Idle") << "not before 3 s";
  yard.StepFor(0.2f);
  EXPECT_EQ(yard.TruckState(), "In");
  yard.StepFor(0.6f);
  EXPECT_EQ(yard.Pieces().size(), 7u) << "the one left and a fresh load of six";
}

// Measured from the first hand-over, the calls are made at 0 and 1.5 s and their runs begin at 3
// and 4.5 s. The checks fall at 3.1 s, inside the first run, at 4.2 s, after it ended at 4 s, and
// at 4.6 s, inside the second. A single shared timer, whether restarted or left alone by the
// second call, would miss one of the runs.
TEST(GarbageSupply, EveryQualifyingHandOverCallsTheTruckOnItsOwn) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(1.5f);
  yard.KeepPieces(2);

  yard.HandOverOnePiece();
  yard.StepFor(1.5f);
  yard.HandOverOnePiece();  // a second call, 1.5 s behind the first
  yard.StepFor(1.6f);
  EXPECT_EQ(yard.TruckState(), "In") << "the first call";
  yard.StepFor(1.1f);
  EXPECT_EQ(yard.TruckState(), "Idle");
  yard.StepFor(0.4f);
  EXPECT_EQ(yard.TruckState(), "In") << "the second call starts a second run";
}

TEST(GarbageSupply, APurchaseCallsNoTruckWhileNoMachineIsBuilt) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  // The first run must be over before the purchase check, or its In state could not be told from a
  // new call.
  yard.StepFor(1.5f);
  yard.Manager().CheckNewMachineForCallGarbage();
  yard.StepFor(0.1f);
  EXPECT_EQ(yard.TruckState(), "Idle") << "0 machines, 0 modules: 0 - 1 is not 0";
}

TEST(GarbageSupply, ItemsTakeTheMeshOfTheirTypeAndLookupsOutsideTheTablesFallBack) {
  GarbageYard yard;
  ASSERT_TRUE(yard.loaded());
  yard.StepFor(1.0f);
  GarbageItem& item = *yard.Pieces().front()->GetComponent<GarbageItem>();
  item.SetGarbageType(static_cast<int>(GarbageType::Plastic));
  item.Init();
  // Plastic is index 1 of the mesh table, so the piece, which was dropped as Paper with a
  // cylinder, has to show a sphere now.
  EXPECT_EQ(item.garbageMesh->primitive(), engine::Primitive::kSphere);
  EXPECT_EQ(yard.Manager().GetGarbageTypeMaterial(1).color,
            yard.Manager().garbageTypesMaterials[1].color);
  // Checked before the lookups out of range, because the captured log would hold their messages
  // afterwards.
  EXPECT_FALSE(yard.world().log().Contains("no mesh or material"));

  // An index below 0 or past the last entry yields a default material, or a box for the mesh,
  // instead of a read outside the tables.
  EXPECT_EQ(yard.Manager().GetGarbageTypeMaterial(5), engine::Material{}) << "the table stops at 4";
  EXPECT_EQ(yard.Manager().GetGarbageTypeMaterial(-1), engine::Material{});
  EXPECT_EQ(yard.Manager().GetGarbageTypeMesh(static_cast<GarbageType>(7)),
            engine::Primitive::kBox);
  EXPECT_TRUE(yard.world().log().Contains("no mesh or material for garbage type 5"));
}

// Each yard lacks one thing the delivery depends on. In a complete yard the first load falls soon
// after 0.5 s, so after 1 s there must still be no piece and the log must name the cause.
TEST(GarbageSupply, AYardMissingItsPiecesOrItsManagerLogsAndKeepsRunning) {
  struct Row {
    const char* what;
    std::string objects;
    const char* logged;
  };
  const Row rows[] = {
      {"no manager", R"([{"name": "Truck", "components": [
          {"type": "Animator", "controller": "Truck"}, {"type": "GarbageVehicle"}]}])",
       "no GarbageManager"},
      {"a truck without animator",
       R"([{"name": "Truck", "components": [{"type": "GarbageVehicle"}]}])", "has no Animator"},
      {"no drop point",
       std::string(R"([{"name": "Garbage", "components": [{"type": "GarbageManager",)") +
           kTypeTables + R"("garbagePrefab": {"template": "GarbagePiece"}}]},
        {"name": "Truck", "components": [
          {"type": "Animator", "controller": "Truck"}, {"type": "GarbageVehicle"}]}])",
       "no piece template or drop point"},
      {"a template without GarbageItem",
       R"([{"name": "Drop"},
        {"name": "Garbage", "components": [{"type": "GarbageManager",)" +
           std::string(kTypeTables) + R"(
          "garbagePoint": {"ref": "Drop"}, "garbagePrefab": {"template": "Plain"}}]},
        {"name": "Truck", "components": [
          {"type": "Animator", "controller": "Truck"}, {"type": "GarbageVehicle"}]}])",
       "has no GarbageItem"},
  };
  const std::string full = kYard;
  // The broken yards reuse the animation and template sections of the full yard and bring their
  // own object list, so the head ends just before the objects key.
  std::string head = full.substr(0, full.find("\"objects\""));
  // The text searched for is 14 characters long, so the insertion lands right behind the opening
  // bracket, and the trailing comma separates Plain from GarbagePiece. Plain has the Garbage tag,
  // so a piece made from it and left in the scene would be found by Pieces().
  head.insert(head.find("\"templates\": [") + 14, R"({"name": "Plain", "tag": "Garbage"}, )");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The added brace closes the outer JSON object that the head opened.
    GarbageYard yard(head + "\"objects\": " + row.objects + "}");
    ASSERT_TRUE(yard.loaded());
    yard.StepFor(1.0f);
    EXPECT_TRUE(yard.Pieces().empty());
    EXPECT_TRUE(yard.world().log().Contains(row.logged));
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An inactive worker object stands for one not yet hired. SetGarbage is called directly, as the
// animation event would do, and the active state counts at the moment of each call: the load
// dropped before the hire is not made up for, so the count ends at 1 and not 2.
TEST(GarbageVehicle, SendsItsWorkerToEachLoadOnlyOnceTheWorkerIsHired) {
  engine::World world(binwright::testing::QuietWorld());
  RecordingWorker* worker = nullptr;
  GarbageVehicle* truck = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    worker = &scene.CreateObject("Worker").AddComponent<RecordingWorker>();
    worker->gameObject().SetActive(false);
    truck = &scene.CreateObject("Truck").AddComponent<GarbageVehicle>();
    truck->_aiCharacter = worker;
  });
  truck->SetGarbage();
  EXPECT_EQ(worker->garbageSearches, 0);
  worker->gameObject().SetActive(true);
  truck->SetGarbage();
  EXPECT_EQ(worker->garbageSearches, 1);
}

}  // namespace
}  // namespace game
