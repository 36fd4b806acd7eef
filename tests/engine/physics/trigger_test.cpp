/*
 * Checks trigger reports end to end: colliders are placed in a yard, moved, resized, switched or
 * destroyed, a step is run, and the journal of reports is compared. A report reads receiver, then
 * + for an enter or - for an exit, then the other object, so a full meeting gives two of them, one
 * per side. Take hands over what has gathered since the last Take, so a test that skips it sees
 * older reports in its next check. Pair counts, visit counts and bounds queries cover what reports
 * cannot show.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/rotation.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PhysicsYard;
using ::testing::UnorderedElementsAre;

TEST(PhysicsTriggers, AWalkerCrossingARestingTriggerEntersOnceAndLeavesOnce) {
  PhysicsYard yard;
  yard.Sphere("Pad", {0, 0, 0}, 1.0f, true);
  SphereCollider& walker = yard.Sphere("Walker", {-3, 0, 0}, 0.5f, false);
  std::vector<std::pair<int, std::vector<std::string>>> byStep;
  for (int step = 0; step < 13; ++step) {
    // 0.5 a step from x = -3: touching (distance <= 1.5) from x = -1.5 (step 3) to 1.5 (step 9).
    walker.transform().SetPosition({-3.0f + 0.5f * static_cast<float>(step), 0, 0});
    yard.Step();
    // Only steps that reported something are kept, so a size of 2 also proves that the steps in
    // between were silent.
    if (auto taken = yard.Take(); !taken.empty()) byStep.emplace_back(step, taken);
  }
  ASSERT_EQ(byStep.size(), 2u);
  EXPECT_EQ(byStep[0].first, 3);
  EXPECT_THAT(byStep[0].second, UnorderedElementsAre("Pad+Walker", "Walker+Pad"));
  // Step 10 puts the walker at x = 2, the first position past 1.5. Step 9 is at exactly 1.5 and
  // still counts as touching.
  EXPECT_EQ(byStep[1].first, 10);
  EXPECT_THAT(byStep[1].second, UnorderedElementsAre("Pad-Walker", "Walker-Pad"));
}

TEST(PhysicsTriggers, PairsNeedATriggerOnOneSideAndTwoObjects) {
  struct Case {
    bool firstTrigger;
    bool secondTrigger;
    bool pair;
  };
  const Case cases[] = {
      {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    PhysicsYard yard;
    yard.Sphere("A", {0, 0, 0}, 1.0f, c.firstTrigger);
    yard.Sphere("B", {0.5f, 0, 0}, 1.0f, c.secondTrigger);
    yard.Step();
    EXPECT_EQ(yard.physics().pairCount(), c.pair ? 1u : 0u)
        << "triggers " << c.firstTrigger << " " << c.secondTrigger;
    // Two reports per pair even when both sides are triggers: each object hears of the meeting
    // once, not once per trigger.
    EXPECT_EQ(yard.Take().size(), c.pair ? 2u : 0u);
  }

  PhysicsYard yard;
  // One of the two colliders is a trigger and both sit on the same object, so the shared object is
  // what must keep them from pairing.
  GameObject& both = yard.Object("Both", {0, 0, 0});
  both.AddComponent<SphereCollider>().SetTrigger(true);
  both.AddComponent<BoxCollider>();
  yard.Step();
  EXPECT_EQ(yard.physics().pairCount(), 0u) << "an object's own colliders never meet";
}

/// Makes `what` at `where` in its first Update: after the step of that frame.
class SpawnOnce : public Component {
 public:
  SpawnOnce(testing::PhysicsYard& yard, glm::vec3 where) : yard_(yard), where_(where) {}
  void Update() override {
    if (done_) return;
    // Set before the sphere is made, so the later frames of the test add no second newcomer.
    done_ = true;
    yard_.Sphere("Newcomer", where_, 0.2f, false);
  }

 private:
  // Held by reference, so the yard must outlive this component.
  testing::PhysicsYard& yard_;
  glm::vec3 where_;
  bool done_ = false;
};

TEST(PhysicsTriggers, AnObjectMadeInsideATriggerEntersAtTheNextStep) {
  PhysicsYard yard;
  yard.Box("Place", {0, 0, 0}, {2, 2, 2}, true);
  yard.scene().CreateObject("Spawner").AddComponent<SpawnOnce>(yard, glm::vec3(0.5f, 0, 0));
  // The step runs before Update within a frame, so the newcomer appears too late for this one and
  // is first seen by the next.
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty()) << "made in Update, after this frame's step";
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Place+Newcomer", "Newcomer+Place"));
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty()) << "a resting pair is reported once";
}

TEST(PhysicsTriggers, MovingAParentMovesTheCollidersUnderIt) {
  PhysicsYard yard;
  yard.Sphere("Pad", {0, 0, 0}, 1.0f, true);
  GameObject& carrier = yard.scene().CreateObject("Carrier");
  carrier.transform().SetPosition({10, 0, 0});
  GameObject& load = yard.scene().CreateObject("Load", &carrier.transform());
  load.transform().SetLocalPosition({0, 0, 1});
  // The load is built by hand because it needs a parent, so it must be given its own journal to
  // report into the yard's list.
  load.AddComponent<testing::TriggerJournal>(yard.reports);
  // The load starts at world (10, 0, 1), far outside the pad's reach of 1 + 0.25.
  load.AddComponent<SphereCollider>().SetRadius(0.25f);
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty());

  carrier.transform().SetPosition({0, 0, -1});  // the load now stands at the pad's centre
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad+Load", "Load+Pad"));
  // Only the parent turns. The load's local (0, 0, 1) becomes (0, 0, -1) and adds to the carrier's
  // z of -1, so its distance of 2 exceeds 1.25.
  carrier.transform().SetEulerAngles({0, 180, 0});  // turning swings the load to z = -2
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad-Load", "Load-Pad"));
}

TEST(PhysicsTriggers, ASizeChangeIsSeenAtTheNextStep) {
  PhysicsYard yard;
  SphereCollider& pad = yard.Sphere("Pad", {0, 0, 0}, 0.5f, true);
  yard.Sphere("Box", {2, 0, 0}, 0.5f, false);
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty());
  // The centres are 2 apart. The radii summed to 0.5 + 0.5 = 1 before and now to 1.6 + 0.5 = 2.1,
  // so the pair forms without either object moving.
  pad.SetRadius(1.6f);
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad+Box", "Box+Pad"));
  // The shapes still overlap after this, so the exit comes from the lost trigger flag alone.
  pad.SetTrigger(false);
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad-Box", "Box-Pad")) << "two solids are no pair";
}

// --- Switching off and on ----------------------------------------------------------------------

/// A pad with a visitor standing in it, both reporting to the yard.
struct Occupied : PhysicsYard {
  // The base class is fully built before these members are initialised, which is why they can call
  // Sphere. Both references point at colliders in the scene and dangle once their object is
  // destroyed.
  SphereCollider& pad = Sphere("Pad", {0, 0, 0}, 1.0f, true);
  SphereCollider& visitor = Sphere("Visitor", {0.5f, 0, 0}, 0.3f, false);
  Occupied() {
    // This step forms the pair, and the Take after it throws away the two enter reports, so each
    // test starts with a standing pair and an empty journal.
    Step();
    Take();
  }
};

TEST(PhysicsTriggers, SwitchingATriggerOffAndOnReportsItsVisitorEnteringAgain) {
  // Disabling the collider and deactivating its whole object must look the same to the visitor, so
  // both go through the same checks.
  enum class Way { kComponent, kObject };
  for (Way way : {Way::kComponent, Way::kObject}) {
    Occupied yard;
    const char* how = way == Way::kComponent ? "component" : "object";
    auto set = [&](bool on) {
      if (way == Way::kComponent) {
        yard.pad.SetEnabled(on);
      } else {
        yard.pad.gameObject().SetActive(on);
      }
    };
    set(false);
    // No step has run since the switch, so the exit has to be sent from within the call that
    // switches off.
    EXPECT_THAT(yard.Take(), ElementsAre("Visitor-Pad"))
        << how << ": at once, to the other side only: the pad switched itself off";
    set(true);
    EXPECT_THAT(yard.Take(), IsEmpty()) << how << ": enters wait for the step";
    yard.Step();
    EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad+Visitor", "Visitor+Pad")) << how;
    // A further step shows that the renewed pair has settled and is not reported again.
    yard.Step();
    EXPECT_THAT(yard.Take(), IsEmpty()) << how;
  }
}

TEST(PhysicsTriggers, DestroyingAColliderTellsTheOtherSideAndNeverTheDestroyed) {
  Occupied yard;
  // The Ref tests false once the object is gone. The plain reference yard.visitor must not be used
  // after the step below, so the checks go through this and the counts.
  Ref<GameObject> visitor = &yard.visitor.gameObject();
  yard.scene().Destroy(*visitor);
  EXPECT_THAT(yard.Take(), IsEmpty()) << "destruction waits for the end of the frame";
  yard.Step();
  EXPECT_THAT(yard.Take(), ElementsAre("Pad-Visitor"));
  EXPECT_FALSE(visitor);
  EXPECT_EQ(yard.physics().colliderCount(), 1u);
  EXPECT_EQ(yard.physics().pairCount(), 0u);
  // One more step shows that no late exit follows for a pair that has already ended.
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty());
}

TEST(PhysicsTriggers, DestroyingTwoTouchingObjectsTogetherTellsNeither) {
  Occupied yard;
  // Both are marked before the frame ends, so when the pair breaks there is no surviving side left
  // to hear an exit.
  yard.scene().Destroy(yard.pad.gameObject());
  yard.scene().Destroy(yard.visitor.gameObject());
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty());
}

// --- Callbacks that change the world ---------------------------------------------------------

/// On its first enter, runs `act`.
class OnEnter : public Component {
 public:
  explicit OnEnter(std::function<void(Collider&)> act) : act_(std::move(act)) {}
  void OnTriggerEnter(Collider& other) override {
    // The exchange empties act_ before the call, so a second enter, even one raised from inside
    // act, finds nothing to run. The local copy also keeps the callable alive while it runs,
    // whatever it does to this component.
    if (auto act = std::exchange(act_, nullptr)) act(other);
  }

 private:
  std::function<void(Collider&)> act_;
};

TEST(PhysicsTriggers, ACallbackThatSwitchesOffAColliderStillQueuedDropsItsEnter) {
  PhysicsYard yard;
  SphereCollider& pad = yard.Sphere("Pad", {0, 0, 0}, 1.0f, true);
  // Both visitors lie inside the pad. They are solids, so they make no pair with each other and
  // only two pairs are queued.
  SphereCollider& first = yard.Sphere("First", {0.2f, 0, 0}, 0.2f, false);
  SphereCollider& second = yard.Sphere("Second", {-0.2f, 0, 0}, 0.2f, false);
  // Whichever visitor is reported first switches the other off.
  first.gameObject().AddComponent<OnEnter>([&](Collider&) { second.SetEnabled(false); });
  second.gameObject().AddComponent<OnEnter>([&](Collider&) { first.SetEnabled(false); });
  (void)pad;
  yard.Step();
  const std::vector<std::string> reports = yard.Take();
  // One visitor entered (both sides heard it); the other's enter was dropped unheard, so no
  // exit for it may follow.
  ASSERT_EQ(reports.size(), 2u) << ::testing::PrintToString(reports);
  // The test does not rely on which visitor is reported first. It reads the winner from the
  // journal and builds the expected names from it.
  const bool firstEntered = std::find(reports.begin(), reports.end(), "Pad+First") != reports.end();
  const std::string entered = firstEntered ? "First" : "Second";
  EXPECT_THAT(reports, UnorderedElementsAre("Pad+" + entered, entered + "+Pad"));
  // The dropped enter must leave no pair behind, or the next step could report an exit for a
  // meeting nobody heard of.
  EXPECT_EQ(yard.physics().pairCount(), 1u);
  yard.Step();
  EXPECT_THAT(yard.Take(), IsEmpty());
}

TEST(PhysicsTriggers, ACallbackThatDestroysTheVisitorEndsThePairAtTheEndOfTheFrame) {
  PhysicsYard yard;
  SphereCollider& bin = yard.Sphere("Bin", {0, 0, 0}, 1.0f, true);
  yard.Sphere("Piece", {0.5f, 0, 0}, 0.2f, false);
  // Destroy only marks the piece here. It stays valid for the rest of the reporting and goes at
  // the end of the same frame, so one Step yields both the enters and the exit.
  bin.gameObject().AddComponent<OnEnter>(
      [&](Collider& other) { yard.scene().Destroy(other.gameObject()); });
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Bin+Piece", "Piece+Bin", "Bin-Piece"))
      << "the piece hears its enter (it is still whole this frame), then only the bin its exit";
  EXPECT_EQ(yard.scene().Find("Piece"), nullptr);
}

TEST(PhysicsTriggers, ACallbackThatDeactivatesItsOwnObjectSilencesTheRestOfIt) {
  PhysicsYard yard;
  GameObject& pad = yard.scene().CreateObject("Pad");
  // Component order matters: this must be added before the journal so that it runs first and the
  // journal is already inactive when its turn comes. The pad is therefore built by hand.
  pad.AddComponent<OnEnter>([&](Collider&) { pad.SetActive(false); });
  pad.AddComponent<testing::TriggerJournal>(yard.reports);  // after the switch: never called
  pad.AddComponent<SphereCollider>().SetTrigger(true);
  yard.Sphere("Visitor", {0.2f, 0, 0}, 0.2f, false);
  yard.Step();
  // The order is checked too, since an exit that came before its enter would leave the visitor
  // believing it still stands in the pad.
  EXPECT_THAT(yard.Take(), ElementsAre("Visitor+Pad", "Visitor-Pad"))
      << "the pad's journal, switched off by the first callback, hears nothing; the visitor "
         "hears the enter that was under way and then the exit";
}

// --- Layers ------------------------------------------------------------------------------------

TEST(PhysicsLayers, TheMatrixDecidesWhichLayersMeet) {
  PhysicsYard yard;
  PhysicsWorld& physics = yard.physics();
  // A layer's index is its position in this list, so Items is 1 and Carriers is 2.
  physics.SetLayerNames({"Default", "Items", "Carriers"});
  EXPECT_EQ(physics.LayerIndex("Carriers"), 2);
  EXPECT_EQ(physics.LayerIndex("Nothing"), -1);
  EXPECT_EQ(physics.LayerName(1), "Items");
  EXPECT_TRUE(physics.SetLayersMeet("Items", "Items", false));
  // An unknown name makes the call return false and puts that name in the log.
  EXPECT_FALSE(physics.SetLayersMeet("Items", "Ghosts", false));
  EXPECT_TRUE(yard.world.log().Contains("Ghosts"));

  struct Case {
    int a, b;
    bool meet;
  };
  // Only the Items-Items entry was switched off. The other rows check that it did not spill over
  // to the rest of the row, the column or the diagonal.
  for (const Case& c : {Case{1, 1, false}, Case{1, 0, true}, Case{1, 2, true}, Case{0, 0, true},
                        Case{2, 2, true}}) {
    EXPECT_EQ(physics.LayersMeet(c.a, c.b), c.meet) << c.a << " " << c.b;
    EXPECT_EQ(physics.LayersMeet(c.b, c.a), c.meet) << "both ways";
  }
}

TEST(PhysicsLayers, RestingBoxesOnOneLayerNeverPairButMeetWhatWalksIn) {
  PhysicsYard yard;
  yard.physics().SetLayerNames({"Default", "Items"});
  yard.physics().SetLayersMeet("Items", "Items", false);
  // A stack of touching box triggers, as on a warehouse place.
  for (int i = 0; i < 6; ++i) {
    // Six boxes make two columns of three: i = 5 gives row 1 and layer 2, so x = 0.5 and y = 0.72.
    // Neighbours touch at their sides and overlap by 0.04 in height, so without the layer rule
    // they would pair.
    const int row = i % 2;
    const int layer = i / 2;
    BoxCollider& box =
        yard.Box("Box" + std::to_string(i),
                 {0.5f * static_cast<float>(row), 0.36f * static_cast<float>(layer), 0},
                 {0.5f, 0.4f, 0.5f}, true);
    box.gameObject().SetLayer(1);
  }
  yard.Step();
  EXPECT_EQ(yard.physics().pairCount(), 0u);
  // The lowest boxes end at y = 0.2, only 0.3 below the centre, and both columns reach x = 0.25,
  // so a radius of 0.5 touches all six. Each pair gives two reports, hence 12.
  yard.Sphere("Carrier", {0.25f, 0.5f, 0}, 0.5f, false);
  yard.Step();
  EXPECT_EQ(yard.Take().size(), 12u) << "the carrier meets all six boxes";

  // The carrier was left on layer 0, so this forbids all six of its pairs. Nothing moves, so the
  // step must look at the matrix again for resting colliders too.
  yard.physics().SetLayersMeet(0, 1, false);
  yard.Step();
  EXPECT_EQ(yard.physics().pairCount(), 0u) << "a matrix change ends the pairs it forbids";
  EXPECT_EQ(yard.Take().size(), 12u);
}

/// A column of `count` box triggers that never meet one another, as on a warehouse place.
void Pile(PhysicsYard& yard, int count) {
  yard.physics().SetLayerNames({"Default", "Items"});
  // Neighbours stand 0.36 apart with radii adding up to 0.6, so they overlap and only this rule
  // keeps the pile free of pairs.
  yard.physics().SetLayersMeet("Items", "Items", false);
  for (int i = 0; i < count; ++i) {
    SphereCollider& box = yard.Sphere("Box" + std::to_string(i),
                                      {0, 0.22f + 0.36f * static_cast<float>(i), 0}, 0.3f, true);
    box.gameObject().SetLayer(1);
  }
}

TEST(PhysicsTriggers, ATallPileCostsAMoverBesideItsFootWhatAShortOneDoes) {
  std::uint64_t visitsPerStep[2] = {};
  const int piles[2] = {20, 2000};
  for (int p = 0; p < 2; ++p) {
    PhysicsYard yard;
    Pile(yard, piles[p]);
    SphereCollider& mover = yard.Sphere("Mover", {0.7f, 0.5f, 0}, 0.5f, false);
    yard.Step();
    // The counter keeps growing, so it is read after the first step to leave out the cost of
    // taking in the whole pile.
    const std::uint64_t before = yard.physics().collidersVisited();
    for (int step = 0; step < 10; ++step) {
      mover.transform().SetPosition({0.7f, 0.5f + 0.01f * static_cast<float>(step), 0});
      yard.Step();
    }
    visitsPerStep[p] = (yard.physics().collidersVisited() - before) / 10;
    // At the last height, 0.59, the radii sum to 0.8 and the sideways gap is 0.7, which leaves
    // about 0.387 up or down. The centres at 0.22, 0.58 and 0.94 are within that. At the starting
    // height of 0.5 only the first two are.
    EXPECT_EQ(yard.physics().pairCount(), 3u) << "it touches the three boxes at its height";
  }
  // Equality, not a tolerance: a pile a hundred times taller must add no visits at all for a mover
  // at its foot.
  EXPECT_EQ(visitsPerStep[1], visitsPerStep[0]);

  // High up the pile, pairs form as they do at its foot.
  PhysicsYard yard;
  Pile(yard, 300);
  // The mover is level with Box250. With 0.5 sideways and radii summing to 0.6 it reaches about
  // 0.33 up or down, less than the 0.36 to the next box, so exactly one pair forms.
  yard.Sphere("Mover", {0.5f, 0.22f + 0.36f * 250, 0}, 0.3f, false);
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Box250+Mover", "Mover+Box250"));
}

TEST(PhysicsTriggers, AMoverCreepingIntoTheNextCellMeetsWhatRestsThere) {
  // Along each axis, both sides of 0: the pad fills one cell, and the walker creeps toward it
  // in steps far shorter than a cell, so most of its moves stay within its cells.
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      glm::vec3 along(0.0f);
      along[axis] = 1.0f;
      PhysicsYard yard;
      yard.Sphere("Pad", side * along, 0.9f, true);
      // The walker starts 2.03 from the pad on its lower side. The odd 0.03 keeps the steps off
      // the exact touching distance of 1.4, where rounding could decide: k = 12 gives 1.43 and k =
      // 13 gives 1.38.
      SphereCollider& walker = yard.Sphere("Walker", (side - 2.03f) * along, 0.5f, false);
      // Stays -1 if the pair never forms, which fails the check below instead of passing
      // unnoticed.
      int entered = -1;
      for (int step = 0; step < 20 && entered < 0; ++step) {
        walker.transform().SetPosition((side - 2.03f + 0.05f * static_cast<float>(step)) * along);
        yard.Step();
        if (!yard.Take().empty()) entered = step;
      }
      // Distance 2.03 - 0.05 k first reaches 1.4 at k = 13; the walker enters the pad's cell
      // at k = 11.
      EXPECT_EQ(entered, 13) << "axis " << axis << " side " << side;
    }
  }
}

TEST(PhysicsTriggers, TwoCollidersMovingInOneStepPairAndPartOnce) {
  struct Case {
    const char* what;
    float bigA;  // A's size: 0 for a small sphere, else a box over many cells
    bool aFirst;
  };
  const Case cases[] = {{"A moves first", 0.0f, true},
                        {"B moves first", 0.0f, false},
                        {"A is huge and moves first", 100.0f, true},
                        {"A is huge and moves second", 100.0f, false}};
  for (const Case& c : cases) {
    PhysicsYard yard;
    Collider* made = nullptr;
    if (c.bigA > 0.0f) {
      made = &yard.Box("A", {-60, 0, 0}, glm::vec3(c.bigA), true);
    } else {
      made = &yard.Sphere("A", {-10, 0, 0}, 0.5f, true);
    }
    Collider& a = *made;
    SphereCollider& b = yard.Sphere("B", {10, 0, 0}, 0.5f, true);
    auto move = [&](glm::vec3 toA, glm::vec3 toB) {
      // Both moves happen before the single step and only their order changes, so the pair must
      // form and end once whichever collider moved first.
      if (c.aFirst) a.transform().SetPosition(toA);
      b.transform().SetPosition(toB);
      if (!c.aFirst) a.transform().SetPosition(toA);
      yard.Step();
    };
    // The distance from A's centre to its edge on B's side. It lets one set of moves place that
    // edge at the same x for the small sphere and the huge box.
    const float reachA = c.bigA > 0.0f ? c.bigA / 2.0f : 0.5f;
    yard.Step();
    // A's edge lands on x = 0 and B covers -0.1 to 0.9, an overlap of 0.1.
    move({-reachA, 0, 0}, {0.4f, 0, 0});  // both move into touch
    EXPECT_THAT(yard.Take(), UnorderedElementsAre("A+B", "B+A")) << c.what;
    // Both shift by 3, so the gap is unchanged and the pair must survive although each collider
    // has moved.
    move({-reachA + 3, 0, 0}, {3.4f, 0, 0});  // together, still touching
    EXPECT_THAT(yard.Take(), IsEmpty()) << c.what;
    EXPECT_EQ(yard.physics().pairCount(), 1u) << c.what;
    // A's edge is now at -10 and B starts at 12.9.
    move({-reachA - 10, 0, 0}, {13.4f, 0, 0});  // both move apart
    EXPECT_THAT(yard.Take(), UnorderedElementsAre("A-B", "B-A")) << c.what;
    EXPECT_EQ(yard.physics().pairCount(), 0u) << c.what;
  }
}

TEST(PhysicsQueries, AnAreaAskedAboutAgainSeesWhatCameAndWentSince) {
  PhysicsYard yard;
  yard.Sphere("Here", {0.5f, 0.5f, 0.5f}, 0.2f, false);
  SphereCollider& away = yard.Sphere("Away", {40, 0, 0}, 0.2f, false);
  const Bounds area{{-3, -3, -3}, {3, 3, 3}};
  auto names = [&] {
    std::vector<Collider*> found;
    // No step runs anywhere in this test, so the query itself has to take account of colliders
    // made or moved since the last call.
    yard.physics().QueryBounds(area, found);
    std::vector<std::string> named;
    for (const Collider* collider : found) named.push_back(collider->gameObject().name());
    return named;
  };
  EXPECT_THAT(names(), ElementsAre("Here"));
  yard.Sphere("New", {-2.5f, 2.5f, -2.5f}, 0.2f, false);  // in a cell nothing stood in before
  EXPECT_THAT(names(), UnorderedElementsAre("Here", "New"));
  away.transform().SetPosition({1.5f, 0.5f, 0.5f});  // into a cell that was there already
  EXPECT_THAT(names(), UnorderedElementsAre("Here", "New", "Away"));
  away.transform().SetPosition({40, 0, 0});
  EXPECT_THAT(names(), UnorderedElementsAre("Here", "New"));
}

// --- Bad input ---------------------------------------------------------------------------------

TEST(PhysicsTriggers, APositionThatIsNotANumberTouchesNothingAndIsLoggedOnce) {
  Occupied yard;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  yard.visitor.transform().SetPosition({nan, 0, 0});
  for (int i = 0; i < 5; ++i) {
    // NaN is unequal even to itself, so a comparison with the old position would never find it
    // unchanged. Setting it each round checks that this brings neither new reports nor new log
    // lines.
    yard.visitor.transform().SetPosition({nan, 0, 0});
    yard.Step();
  }
  // The reports of all five steps are collected here, so the exit came once and not once per step.
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad-Visitor", "Visitor-Pad"));
  int lines = 0;
  for (const Log::Line& line : yard.world.log().lines()) {
    lines += line.text.find("not a number") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(lines, 1);
  // A valid position brings the collider back: it enters as if it had newly arrived.
  yard.visitor.transform().SetPosition({0.5f, 0, 0});
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Pad+Visitor", "Visitor+Pad"));
}

TEST(PhysicsTriggers, ZeroSizedCollidersArePoints) {
  PhysicsYard yard;
  yard.Box("Place", {0, 0, 0}, {2, 2, 2}, true);
  // The place reaches from -1 to 1, so points at 0.9 and -0.9 are inside and the one at 1.1 is
  // not.
  yard.Sphere("Point", {0.9f, 0, 0}, 0.0f, false);
  yard.Box("Flat", {-0.9f, 0, 0}, {0, 0, 0}, false);
  yard.Sphere("Outside", {1.1f, 0, 0}, 0.0f, false);
  SphereCollider& broken = yard.Sphere("Broken", {0, 0, 0.5f}, 1.0f, false);
  // A radius that is not a number still leaves the centre at z = 0.5, inside the place, so the
  // collider is expected to enter and to be named in the log.
  broken.SetRadius(std::numeric_limits<float>::quiet_NaN());
  yard.Step();
  // The journal is read only after both steps, so a pair reported twice would show up as extra
  // entries.
  yard.Step();
  EXPECT_THAT(yard.Take(), UnorderedElementsAre("Place+Point", "Point+Place", "Place+Flat",
                                                "Flat+Place", "Place+Broken", "Broken+Place"));
  EXPECT_TRUE(yard.world.log().Contains("Broken"));
}

}  // namespace
}  // namespace engine
