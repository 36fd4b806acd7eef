/*
 * Drives crafting machines through whole frames and checks the path of a box: handed over, stacked
 * on the pile, sent to the conveyor every two seconds, given the product's look on the way and
 * delivered to the output place. Each test first builds a scene through the fixture, then hands
 * boxes over directly or by a carrier, and steps the world one fixed step at a time so that
 * departures and distances can be counted exactly. The pile's count is also kept in the world's
 * prefs, which the tests read after changes and write before a build to imitate an earlier
 * session.
 */
#include "game/production/machine_crafting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <glm/geometric.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "engine/scene/transform.h"
#include "game/core/machines_event_manager.h"
#include "game/core/saved_keys.h"
#include "game/monetisation/ads_manager.h"
#include "game/player/player_bag.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/warehouse_place.h"
#include "tests/game/production/production_fixture.h"

namespace game {
namespace {

// Resources and products share one int id space: machines, boxes and the product trigger all
// compare plain ints, so the enum values are cast once here.
constexpr int kPaper = static_cast<int>(ResourceList::PaperBox);
constexpr int kPlastic = static_cast<int>(ResourceList::PlasticBox);

// Adds machine helpers to the recycling world. The helpers that look up scene objects or take a
// machine need Build to have run first.
struct MachineCraftingTest : ::testing::Test, RecyclingWorld {
  /// The support objects, the recycle manager and whatever `build` adds.
  void Build(const std::function<void(engine::Scene&)>& build) {
    // Everything is created inside the one load, so a test that wants to change a machine before
    // it starts must do so within `build`.
    world.scene().Load([&](engine::Scene& scene) {
      BuildSupport(scene);
      scene.CreateObject("Sorting").AddComponent<RecycleManager>();
      build(scene);
    });
  }
  MachineCrafting& OneMachine(int resource = kPaper, int id = 0) {
    MachineCrafting* machine = nullptr;
    Build([&](engine::Scene& scene) { machine = &MakeMachine(scene, id, resource, {}); });
    return *machine;
  }
  /// A box `id` made from the recycle machine's template, lying away from everything, its
  /// trigger off as a carried box's is.
  engine::Transform& Box(int id) {
    // The template is borrowed from the scene's Recycle object, so this works only after Build.
    const RecycleMachine& recycle = *world.scene().Find("Recycle")->GetComponent<RecycleMachine>();
    engine::GameObject& box = world.scene().Instantiate(*recycle.boxPrefab, {20.0f, 0.0f, 20.0f},
                                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    box.GetComponent<RecycleItem>()->ID = id;
    box.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    return box.transform();
  }
  // Calls the machine directly, with no carrier or trigger involved, and gives each box the
  // resource the machine needs. No frame passes between boxes, so none can leave before the last
  // is piled.
  void Hand(MachineCrafting& machine, int boxes) {
    for (int i = 0; i < boxes; ++i) machine.AddItemInMachine(Box(machine.NecessaryResource));
  }
  int SavedPile(int id = 0) { return world.prefs().GetInt(SavedKeys::MachinesSavedValues.Of(id)); }
  float Step() const { return world.time().fixedDeltaTime(); }
  /// Runs frames of one fixed step for `seconds`: for each machine, the seconds from now at
  /// which a box left its pile, and its pile's saved count after each.
  struct Departures {
    std::vector<float> times;
    std::vector<int> saved;
  };
  // A departure is seen as a drop in PileCount across one frame, so no box may be added during the
  // run: an arrival in the same frame would hide it. Results are in the order of `machines`, while
  // the saved count is read by the machine's own ID.
  std::vector<Departures> Run(const std::vector<MachineCrafting*>& machines, float seconds) {
    std::vector<Departures> seen(machines.size());
    // Rounded, not truncated: 11 s divided by a step of 0.02 may come out just under 550 in
    // floats, and a cast alone would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / Step()));
    for (int frame = 1; frame <= frames; ++frame) {
      std::vector<int> before;
      before.reserve(machines.size());
      for (const MachineCrafting* machine : machines) before.push_back(machine->PileCount());
      world.Frame(Step());
      for (std::size_t i = 0; i < machines.size(); ++i) {
        if (machines[i]->PileCount() >= before[i]) continue;
        // Frames count from 1, so a box that leaves in the very first frame is recorded at one
        // step, not at 0.
        seen[i].times.push_back(static_cast<float>(frame) * Step());
        seen[i].saved.push_back(SavedPile(machines[i]->ID));
      }
    }
    return seen;
  }
  static float Distance(const engine::GameObject& box, const engine::GameObject& point) {
    return glm::distance(box.transform().position(), point.transform().position());
  }
  static glm::vec3 Local(const engine::Ref<engine::GameObject>& box) {
    return box->transform().localPosition();
  }
};

// A countdown of 2 s run down by frames leaves in the first frame after it reaches 0, which float
// rounding may put one frame late.
void ExpectTwoSecondsApart(const std::vector<float>& times, float frame) {
  // Compares neighbours only, so an empty or single-entry list passes; callers assert the number
  // of departures first. With a step of 0.02 the upper bound is 2.05 s, which admits a gap of 101
  // or 102 frames but not 103.
  for (std::size_t i = 1; i < times.size(); ++i) {
    const float gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 2.0f) << "departure " << i;
    EXPECT_LE(gap, 2.0f + 2.5f * frame) << "departure " << i;
  }
}

TEST_F(MachineCraftingTest, BoxesLeaveThePileEveryTwoSecondsTheFirstAtOnceOnlyInAFreshMachine) {
  MachineCrafting* fresh = nullptr;
  MachineCrafting* used = nullptr;
  Build([&](engine::Scene& scene) {
    fresh = &MakeMachine(scene, 0, kPaper, {});
    used = &MakeMachine(scene, 1, kPaper, {10.0f, 0.0f, 0.0f});
  });
  Hand(*used, 1);
  // These 5 s pass for the fresh machine as well, which shows that waiting alone does not use up
  // its immediate first departure.
  StepFor(5.0f);  // its one box left at once and was delivered; its pile is empty since
  ASSERT_EQ(used->PileCount() + used->ConveyorCount(), 0);

  std::vector<int> arrivals;
  for (MachineCrafting* machine : {fresh, used}) {
    for (int i = 0; i < 5; ++i) {
      machine->AddItemInMachine(Box(kPaper));
      if (machine == fresh) arrivals.push_back(SavedPile(0));
    }
  }
  EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 3, 4, 5})) << "saved at each arrival";

  // Five waits of at most 2.04 s take 10.2 s, so 11 s is enough for the used machine to send all
  // its boxes too.
  const std::vector<Departures> seen = Run({fresh, used}, 11.0f);
  ASSERT_EQ(seen[0].times.size(), 5u);
  EXPECT_LE(seen[0].times[0], Step()) << "a fresh machine sends its first box in the first frame";
  ExpectTwoSecondsApart(seen[0].times, Step());
  EXPECT_EQ(seen[0].saved, (std::vector<int>{4, 3, 2, 1, 0})) << "saved at each departure";

  ASSERT_EQ(seen[1].times.size(), 5u);
  // The countdown must stand still while the pile is empty. Had it run during the idle seconds
  // above, this box would have left in the first frame.
  EXPECT_GE(seen[1].times[0], 2.0f) << "the timer set by its last departure waited for it";
  EXPECT_LE(seen[1].times[0], 2.0f + 2.5f * Step());
  ExpectTwoSecondsApart(seen[1].times, Step());
}

TEST_F(MachineCraftingTest, PiledBoxesStackTwoAcrossThenUpAndTheTopLeavesFirst) {
  MachineCrafting& machine = OneMachine();
  std::vector<engine::Transform*> boxes;
  for (int i = 0; i < 5; ++i) {
    boxes.push_back(&Box(kPaper));
    // Turned on purpose, so that the identity rotation checked below proves that piling resets it.
    boxes.back()->SetRotation(engine::Euler({0.0f, 70.0f, 0.0f}));
    machine.AddItemInMachine(*boxes.back());
  }
  // Slot i lies at x = 0.5 * (i % 2) and y = 0.36 * (i / 2) in whole numbers: box 3 gets (0.5,
  // 0.36), and box 4 starts the third layer at (0, 0.72).
  const glm::vec3 slots[] = {{0.0f, 0.0f, 0.0f},
                             {0.5f, 0.0f, 0.0f},
                             {0.0f, 0.36f, 0.0f},
                             {0.5f, 0.36f, 0.0f},
                             {0.0f, 0.72f, 0.0f}};
  const engine::Transform& pile = machine.positionPoints[MachineCrafting::kPileParent]->transform();
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i]->parent(), &pile);
    EXPECT_LT(glm::distance(boxes[i]->localPosition(), slots[i]), 1e-5f);
    EXPECT_EQ(boxes[i]->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(boxes[i]->gameObject().GetComponent<engine::SphereCollider>()->enabled())
        << "on again, so that it meets the product trigger";
  }

  world.Frame(Step());
  ASSERT_EQ(machine.PileCount(), 4);
  ASSERT_EQ(machine._itemsTransform.size(), 1u);
  EXPECT_EQ(&machine._itemsTransform[0]->transform(), boxes[4]) << "the top one left";
  // Four boxes remain, so the newcomer is number 4 counted from zero and gets the same slot as the
  // one that left.
  machine.AddItemInMachine(Box(kPaper));
  EXPECT_LT(glm::distance(Local(machine._items.back()), slots[4]), 1e-5f)
      << "the next box takes the slot the top one freed";
}

TEST_F(MachineCraftingTest, AConveyorBoxAdvancesItsLevelsStepTimesTheSpeedBoostEachFixedStep) {
  struct Case {
    int level;
    int speedMultiple;
    float step;
  };
  // The boost applies to the base step of 0.007 only, and level 3 adds 0.003 unboosted: 2 * 0.007
  // + 0.003 = 0.017, not 0.020. The mixed case is what tells the two formulas apart.
  const Case cases[] = {{0, 1, 0.007f}, {3, 2, 0.017f}, {3, 1, 0.010f}, {0, 2, 0.014f}};
  int id = 0;
  std::vector<MachineCrafting*> machines;
  Build([&](engine::Scene& scene) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      machines.push_back(
          &MakeMachine(scene, id++, kPaper, {10.0f * static_cast<float>(i), 0.0f, 0.0f}));
    }
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    MachineCrafting& machine = *machines[i];
    // SpeedMultiple is static and shared by all machines. Boxes from earlier cases may still be
    // riding under the new value, but each machine is measured only within its own turn.
    ADSManager::SpeedMultiple = cases[i].speedMultiple;
    machine.SetLevel(cases[i].level);
    Hand(machine, 1);
    world.Frame(Step());  // leaves the pile for the conveyor's start
    const engine::GameObject& box = *machine._itemsTransform.at(0);
    const engine::GameObject& start = *machine.positionPoints[MachineCrafting::kConveyorStart];
    // A box does not advance in the frame in which it leaves the pile, so the first step is
    // measured from exactly the start.
    ASSERT_LT(Distance(box, start), 1e-6f);
    world.Frame(Step());
    EXPECT_NEAR(Distance(box, start), cases[i].step, 1e-6f);
    world.Frame(Step());
    EXPECT_NEAR(Distance(box, start), 2.0f * cases[i].step, 1e-6f) << "per step, not per second";
  }
}

TEST_F(MachineCraftingTest, ABoxWithinATenthOfTheEndIsDeliveredInThatStepAsTheTriggersProduct) {
  MachineCrafting& machine = OneMachine();
  WarehousePlace& output = *machine._warehousePlace;
  // Later counts are compared with this one, so the test doesn't depend on how many boxes the
  // place starts with.
  const int starters = output.ItemInWarehouse();  // the first machine's place starts with two
  Hand(machine, 2);
  world.Frame(Step());
  // A copy of the reference, not a reference into the list: delivery removes the entry, and the
  // copy then tests false once the box is destroyed.
  const engine::Ref<engine::GameObject> box = machine._itemsTransform.at(0);
  const engine::GameObject& start = *machine.positionPoints[MachineCrafting::kConveyorStart];
  const engine::GameObject& end = *machine.positionPoints[MachineCrafting::kConveyorEnd];
  // 1 unit at 0.007 a step: 0.104 from the end after 128 steps, 0.097 after 129.
  for (int step = 1; step <= 128; ++step) world.Frame(Step());
  ASSERT_TRUE(box);
  EXPECT_NEAR(Distance(*box, end), 0.104f, 1e-4f);
  EXPECT_TRUE(box->GetComponent<RecycleItem>()->_innerBoxSet) << "it passed the product trigger";
  EXPECT_EQ(output.ItemInWarehouse(), starters);
  ASSERT_EQ(machine.ConveyorCount(), 2) << "the second box left the pile 2 s after the first";
  // Taken while it is still at index 1, since the delivery moves it to the front. It is there to
  // show that removing the box ahead doesn't make the loop skip the next one.
  const engine::Ref<engine::GameObject> next = machine._itemsTransform[1];
  const float nextBefore = Distance(*next, start);

  // The riding box took its look at the trigger long before this, so an id of 200 on the delivered
  // box can come only from the trigger at the moment of delivery.
  machine.SetTaskProductID(200);  // an order asks for another product meanwhile
  world.Frame(Step());
  EXPECT_FALSE(box) << "destroyed in that step";
  EXPECT_EQ(machine.ConveyorCount(), 1);
  EXPECT_NEAR(Distance(*next, start) - nextBefore, 0.007f, 1e-5f)
      << "the box behind advances in the same step";
  ASSERT_EQ(output.ItemInWarehouse(), starters + 1);
  const RecycleItem& product = *output._recycleItems.back();
  EXPECT_EQ(product.ID, 200) << "the trigger's id, whatever the riding box showed";
  EXPECT_EQ(product._innerBox->name(), "Product200");
}

TEST_F(MachineCraftingTest, ABoxPassingTheProductTriggerShowsTheProduct) {
  MachineCrafting& machine = OneMachine();
  Hand(machine, 1);
  world.Frame(Step());
  // Holding a plain reference is fine here: the box rides for about 30 steps, and delivery takes
  // 129.
  const RecycleItem& box = *machine._itemsTransform.at(0)->GetComponent<RecycleItem>();
  EXPECT_FALSE(box._innerBoxSet);
  // The box's trigger (radius 0.2) meets the product trigger (0.4 to 0.6) once 0.2 along.
  StepFor(0.5f);  // 25 steps: 0.175 along
  EXPECT_FALSE(box._innerBoxSet);
  StepFor(0.1f);  // 0.21 along
  ASSERT_TRUE(box._innerBoxSet);
  EXPECT_EQ(box._innerBox->name(), "Product100");
  EXPECT_EQ(box.ID, kPaper) << "only its look changes; the place gets a fresh box";
}

TEST_F(MachineCraftingTest, TheBeltScrollsWhileBoxesRideAndStandsStillOtherwise) {
  MachineCrafting& machine = OneMachine();
  const engine::Material& belt = machine.conveyorMoveMesh->material;
  StepFor(0.5f);
  EXPECT_EQ(belt.textureOffset, glm::vec2(0.0f)) << "an empty conveyor";
  Hand(machine, 1);
  StepFor(1.0f);
  const double now = world.time().time();
  // The offset follows from the world's clock and is not summed up per frame: at 1.5 s it is
  // -0.45, and it wraps before reaching -1.
  EXPECT_NEAR(belt.textureOffset.y, -std::fmod(0.3 * now, 1.0), 1e-4);
  EXPECT_EQ(belt.textureOffset.x, 0.0f);
  StepFor(3.0f);  // delivered
  ASSERT_EQ(machine.ConveyorCount(), 0);
  // A belt still moving would shift by 0.3 in the next second, so an equal offset means that it
  // froze where it was and was not reset.
  const glm::vec2 stopped = belt.textureOffset;
  StepFor(1.0f);
  EXPECT_EQ(belt.textureOffset, stopped);
}

TEST_F(MachineCraftingTest, TheSignShowsUntilASortingModuleSuppliesTheResourceOnEveryMachine) {
  std::vector<MachineCrafting*> machines;
  Build([&](engine::Scene& scene) {
    const int resources[] = {kPlastic, kPlastic, kPaper, static_cast<int>(ResourceList::MetalBox)};
    for (int i = 0; i < 4; ++i) {
      machines.push_back(
          &MakeMachine(scene, i, resources[i], {10.0f * static_cast<float>(i), 0.0f, 0.0f}));
    }
  });
  // Reads the signs in machine order. No frame is run between an event and this reading, so the
  // machines must react within the raise itself.
  const auto signs = [&] {
    std::vector<bool> shown;
    shown.reserve(machines.size());
    for (const MachineCrafting* machine : machines) {
      shown.push_back(machine->noMaterialSign->activeSelf());
    }
    return shown;
  };
  EXPECT_EQ(signs(), (std::vector<bool>{true, true, false, true})) << "only Paper is supplied";

  MachinesEventManager::RaiseOnBuildSortingModule(ResourceList::FabricBox);
  EXPECT_EQ(signs(), (std::vector<bool>{true, true, false, true})) << "no machine needs Fabric";

  // Disabled while its sign is still shown, so the Metal event that follows would visibly hide the
  // sign if the machine were still subscribed.
  machines[3]->SetEnabled(false);
  MachinesEventManager::RaiseOnBuildSortingModule(ResourceList::PlasticBox);
  MachinesEventManager::RaiseOnBuildSortingModule(ResourceList::MetalBox);
  EXPECT_EQ(signs(), (std::vector<bool>{false, false, false, true}))
      << "both Plastic machines at once; a disabled machine no longer listens";
}

TEST_F(MachineCraftingTest, ARestoredPileShowsItsBoxesStackedAndSendsTheTopOneInTheFirstFrame) {
  // Written before Build because the piles are restored during the load: the counts below are
  // checked before any frame has run.
  world.prefs().SetInt(SavedKeys::MachinesSavedValues.Of(0), 3);
  world.prefs().SetInt(SavedKeys::MachinesSavedValues.Of(1), 2);
  MachineCrafting* material = nullptr;
  MachineCrafting* product = nullptr;
  Build([&](engine::Scene& scene) {
    material = &MakeMachine(scene, 0, kPlastic, {});
    // This machine consumes what machine 0 makes, so its restored boxes must carry Product100
    // inside and not just a resource colour.
    product = &MakeMachine(scene, 1, ProductIdOf(0), {10.0f, 0.0f, 0.0f});
  });
  ASSERT_EQ(material->PileCount(), 3);
  const glm::vec3 slots[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.36f, 0.0f}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::GameObject& box = *material->_items[i];
    EXPECT_LT(glm::distance(Local(material->_items[i]), slots[i]), 1e-5f);
    EXPECT_EQ(box.GetComponent<RecycleItem>()->ID, kPlastic);
    EXPECT_FLOAT_EQ(box.GetComponentInChildren<engine::MeshRenderer>()->material.color.r, 0.1f)
        << "coloured like Plastic";
  }
  ASSERT_EQ(product->PileCount(), 2);
  for (const auto& box : product->_items) {
    EXPECT_EQ(box->GetComponent<RecycleItem>()->_innerBox->name(), "Product100");
  }
  // Restoring must not count the boxes as new arrivals, which would turn the saved 3 into 6.
  EXPECT_EQ(SavedPile(0), 3);

  const engine::Ref<engine::GameObject> top = material->_items.back();
  world.Frame(Step());
  EXPECT_EQ(material->PileCount(), 2);
  ASSERT_EQ(material->ConveyorCount(), 1);
  EXPECT_EQ(material->_itemsTransform[0], top);
  EXPECT_EQ(SavedPile(0), 2);
}

TEST_F(MachineCraftingTest, BoxesHandedToAMachineShownThisFrameAreNotRestoredAgainAtItsStart) {
  MachineCrafting* machine = nullptr;
  Build([&](engine::Scene& scene) {
    machine = &MakeMachine(scene, 0, kPaper, {});
    // Hidden within the load, so the machine has not started when the boxes are handed over below.
    machine->gameObject().SetActive(false);
  });
  machine->gameObject().SetActive(true);  // bought; it starts in the next frame
  // This already saves a count of 2. A start that restored from it blindly would add two more
  // boxes and bring the total to 4.
  Hand(*machine, 2);
  world.Frame(Step());
  // The sum is checked because one of the two may already have left for the conveyor in this
  // frame; only the pile's share is saved.
  EXPECT_EQ(machine->PileCount() + machine->ConveyorCount(), 2);
  EXPECT_EQ(SavedPile(0), machine->PileCount());
}

TEST_F(MachineCraftingTest, ADamagedSavedPileIsLoggedAndRestoredWithinBounds) {
  struct Case {
    int saved;
    int restored;
  };
  // A negative count becomes an empty pile and a huge one is cut to 10000, so a broken value can't
  // make the load create boxes without end.
  const Case cases[] = {{-4, 0}, {2'000'000'000, 10000}};
  Build([&](engine::Scene& scene) {
    for (int i = 0; i < 2; ++i) {
      world.prefs().SetInt(SavedKeys::MachinesSavedValues.Of(i), cases[i].saved);
      MakeMachine(scene, i, kPaper, {10.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
  });
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].saved);
    const auto& machine =
        *world.scene().Find("Machine" + std::to_string(i))->GetComponent<MachineCrafting>();
    EXPECT_EQ(machine.PileCount(), cases[i].restored);
    // The log must quote the value as it was saved, not the one it was cut to.
    EXPECT_TRUE(
        world.log().Contains("saved count " + std::to_string(cases[i].saved) + " is outside"));
  }
}

TEST_F(MachineCraftingTest, ACarrierHandsItsBoxesOfTheResourceOntoThePile) {
  MachineCrafting* machine = nullptr;
  PlayerBag* bag = nullptr;
  Build([&](engine::Scene& scene) {
    machine = &MakeMachine(scene, 0, kPlastic, {});
    bag = &MakeCarrier(scene, "Player", {0.0f, 0.0f, -5.0f});
  });
  StepFor(0.1f);
  // The Paper box sits between the two Plastic ones, so the handover must pass over a box that
  // doesn't match and carry on with the rest.
  for (const int id : {kPlastic, kPaper, kPlastic}) {
    RecycleItem& box = *Box(id).gameObject().GetComponent<RecycleItem>();
    bag->AddRecycleItem(box);
  }
  bag->transform().SetPosition({0.0f, 0.0f, 0.0f});  // into the machine's trigger
  StepFor(1.0f);
  // The first Plastic box to arrive may leave for the conveyor at once, so pile and conveyor are
  // counted together.
  EXPECT_EQ(machine->PileCount() + machine->ConveyorCount(), 2);
  ASSERT_EQ(bag->recycleItem.size(), 1u);
  EXPECT_EQ(bag->recycleItem[0]->ID, kPaper) << "a box of another resource stays carried";
  EXPECT_EQ(SavedPile(0), machine->PileCount());
}

TEST_F(MachineCraftingTest, MissingSceneReferencesAreLoggedOnceAndTheMachineStillRuns) {
  MachineCrafting* machine = nullptr;
  Build([&](engine::Scene& scene) {
    machine = &MakeMachine(scene, 0, kPaper, {});
    // Removes the conveyor's start and end and the pile's parent in one go. It happens inside the
    // load, so the machine finds them missing when it starts.
    machine->positionPoints.clear();
    machine->_warehousePlace = nullptr;
    machine->conveyorMoveMesh = nullptr;
  });
  EXPECT_TRUE(world.log().Contains(
      "MachineCrafting 0 has no conveyor start, conveyor end, pile parent, belt renderer, "
      "output place"));
  Hand(*machine, 2);
  EXPECT_EQ(machine->_items[0]->transform().parent(), &machine->transform())
      << "piled on the machine itself";
  StepFor(0.1f);
  // With start and end at the same spot the distance is 0, which is within the delivery range of
  // 0.1. The second box is still in the pile because its 2 s have not passed.
  EXPECT_EQ(machine->ConveyorCount(), 0) << "the end is the machine itself: delivered at once";
  EXPECT_EQ(machine->PileCount(), 1);
}

}  // namespace
}  // namespace game
