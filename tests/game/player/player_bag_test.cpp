#include "game/player/player_bag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "tests/game/player/player_fixture.h"

namespace game {
namespace {

constexpr glm::vec3 kIntake{10.0f, 1.0f, 0.0f};

// A player carrier with its anchor, arrow, hidden full-stack marker and carrying animation, the
// compass points, the sounds, a recycle machine and the garbage supply.
struct PlayerBagTest : ::testing::Test, PlayerWorld {
  PlayerBagTest() {
    world.audio().Add({"coin", 0.25f, false});
    world.audio().Add({"pickup", 0.3f, false});
    world.audio().Add({"handover", 0.3f, false});
    world.scene().Load([&](engine::Scene& scene) {
      BuildPoints(scene);
      BuildAudio(scene);
      BuildCarrier(scene);
      BuildMachine(scene);
      scene.CreateObject("Supply").AddComponent<GarbageManager>();
    });
  }

  void BuildPoints(engine::Scene& scene) {
    CompassManager& points = scene.CreateObject("Points").AddComponent<CompassManager>();
    points.GarbagePoint = &scene.CreateObject("GarbagePoint");
    points.MainRecyclePoint = &scene.CreateObject("MainRecyclePoint");
    points.RecycleMachinePoint = {&scene.CreateObject("RecycleMachinePoint")};
    points.MachineReceivingPoint = {&scene.CreateObject("MachineReceivingPoint")};
    points.MachineFinishedPoint = {&scene.CreateObject("MachineFinishedPoint")};
    points.VehiclePoint = {&scene.CreateObject("VehiclePoint")};
  }

  void BuildAudio(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Audio");
    sound = &object.AddComponent<engine::AudioSource>();
    AudioManager& audio = object.AddComponent<AudioManager>();
    audio.playerSfxAudioSource = sound;
    audio._audioClips = {engine::ClipRef("coin"), engine::ClipRef("pickup"),
                         engine::ClipRef("handover")};
  }

  void BuildCarrier(engine::Scene& scene) {
    carrier = &scene.CreateObject("Player");
    carrier->SetTag("Player");
    carrier->AddComponent<engine::SphereCollider>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({.name = "carrying"});
    controller->states.emplace_back().name = "Idle";
    animator = &carrier->AddComponent<engine::Animator>();
    animator->SetController(controller);
    carrier->AddComponent<CharacterAnimator>()._animator = animator;
    anchor = &scene.CreateObject("Anchor", &carrier->transform());
    anchor->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    marker = &scene.CreateObject("Full", &carrier->transform());
    marker->SetActive(false);
    compass = &scene.CreateObject("Arrow", &carrier->transform()).AddComponent<CompassController>();
    bag = &carrier->AddComponent<PlayerBag>();
    bag->parentTransformForGarbageItems = anchor;
    bag->compassController = compass;
    bag->maxCapacityObject = marker;
  }

  void BuildMachine(engine::Scene& scene) {
    machine = &scene.CreateObject("Recycle");
    machine->transform().SetPosition({10.0f, 0.0f, 0.0f});
    machine->AddComponent<engine::BoxCollider>().SetTrigger(true);
    engine::GameObject& intake = scene.CreateObject("Intake");
    intake.transform().SetPosition(kIntake);
    machine->AddComponent<RecycleMachine>().ReceptionPoint = &intake;
  }

  // A piece lying a little away from the carrier, with its pickup trigger.
  GarbageItem& Garbage(GarbageType type = GarbageType::Paper) {
    engine::GameObject& piece = world.scene().CreateObject("Piece");
    piece.SetTag("Garbage");
    piece.transform().SetPosition({-3.0f, 0.0f, 4.0f});
    piece.AddComponent<engine::SphereCollider>().SetTrigger(true);
    GarbageItem& garbage = piece.AddComponent<GarbageItem>();
    garbage.SetGarbageType(static_cast<int>(type));
    return garbage;
  }
  RecycleItem& Box(int id) {
    engine::GameObject& object = world.scene().CreateObject("Box");
    object.transform().SetPosition({3.0f, 0.0f, -4.0f});
    object.AddComponent<engine::SphereCollider>().SetTrigger(true);
    RecycleItem& box = object.AddComponent<RecycleItem>();
    box.ID = id;
    return box;
  }
  // The carrier entering `object`'s trigger volume.
  void Touch(engine::GameObject& object) {
    bag->OnTriggerEnter(*object.GetComponent<engine::Collider>());
  }
  void Touch(engine::Component& component) { Touch(component.gameObject()); }
  std::vector<engine::Ref<GarbageItem>> CarryGarbage(int count) {
    std::vector<engine::Ref<GarbageItem>> pieces;
    for (int i = 0; i < count; ++i) {
      GarbageItem& piece = Garbage();
      Touch(piece);
      pieces.emplace_back(&piece);
    }
    return pieces;
  }
  std::vector<RecycleItem*> CarryBoxes(const std::vector<int>& ids) {
    std::vector<RecycleItem*> boxes;
    for (const int id : ids) {
      boxes.push_back(&Box(id));
      bag->AddRecycleItem(*boxes.back());
    }
    return boxes;
  }
  // How many of `pieces`, counted from the first, still exist.
  static std::size_t Remaining(const std::vector<engine::Ref<GarbageItem>>& pieces) {
    std::size_t alive = 0;
    while (alive < pieces.size() && pieces[alive]) ++alive;
    for (std::size_t i = alive; i < pieces.size(); ++i) {
      EXPECT_FALSE(pieces[i]) << "piece " << i << " left before one above it";
    }
    return alive;
  }
  bool Carrying() const { return animator->GetBool("carrying"); }
  int Pulses() { return static_cast<engine::HeadlessHaptics&>(world.haptics()).pulses(); }
  engine::GameObject* Target() const { return compass->_targetTransform.get(); }
  engine::GameObject* Point(const char* name) { return world.scene().Find(name); }

  engine::GameObject* carrier = nullptr;
  engine::GameObject* anchor = nullptr;
  engine::GameObject* marker = nullptr;
  engine::GameObject* machine = nullptr;
  engine::Animator* animator = nullptr;
  engine::AudioSource* sound = nullptr;
  CompassController* compass = nullptr;
  PlayerBag* bag = nullptr;
};

TEST(PlayerBagInterval, ShortensWithTheCapacitySetting) {
  struct Row {
    int maxCapacity;
    float seconds;
  };
  for (const Row row :
       {Row{2, 0.25f}, Row{5, 0.2275f}, Row{12, 0.175f}, Row{22, 0.1f}, Row{40, 0.1f}}) {
    EXPECT_FLOAT_EQ(PlayerBag::HandOverInterval(row.maxCapacity), row.seconds)
        << "capacity setting " << row.maxCapacity;
  }
}

TEST_F(PlayerBagTest, TheUpgradeLevelSetsCapacityAndInterval) {
  StepFor(0.02f);
  EXPECT_EQ(bag->MaxCapacity(), 2);
  EXPECT_FLOAT_EQ(bag->_giveAwayTimer, 0.25f);
  bag->UpdateCapacity(20);
  EXPECT_EQ(bag->MaxCapacity(), 22);
  EXPECT_FLOAT_EQ(bag->_giveAwayTimer, 0.1f);
}

TEST_F(PlayerBagTest, AtLevelZeroTheThirdPieceFillsTheStackAndTheFourthIsRefused) {
  StepFor(0.02f);
  CarryGarbage(2);
  EXPECT_FALSE(marker->activeSelf());
  CarryGarbage(1);
  EXPECT_EQ(bag->ItemCounter(), 3);
  EXPECT_TRUE(marker->activeSelf());

  GarbageItem& fourth = Garbage();
  Touch(fourth);
  EXPECT_EQ(bag->ItemCounter(), 3);
  EXPECT_EQ(bag->garbageItems.size(), 3u);
  EXPECT_EQ(fourth.transform().parent(), nullptr);
  EXPECT_TRUE(fourth.GetComponent<engine::SphereCollider>()->enabled());
}

TEST_F(PlayerBagTest, AFullStackIgnoresTheRestOfThatVolume) {
  StepFor(0.02f);
  CarryGarbage(3);
  // Garbage lying in the machine's volume: the full stack stops before the hand-over check.
  machine->AddComponent<GarbageItem>();
  Touch(*machine);
  EXPECT_TRUE(bag->_isGarbage);
  EXPECT_FALSE(bag->_receptionPoint);
}

TEST_F(PlayerBagTest, EachItemSitsOneHeightAboveTheLastTurnedSideways) {
  StepFor(0.02f);
  bag->UpdateCapacity(2);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(3);
  bag->ThrowEverythingOut();
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 100, 3});
  const glm::quat sideways = engine::Euler({0.0f, 90.0f, 0.0f});
  for (std::size_t n = 0; n < 3; ++n) {
    for (engine::Transform* item : {&pieces[n]->transform(), &boxes[n]->transform()}) {
      EXPECT_EQ(item->parent(), &anchor->transform());
      const glm::vec3 local = item->localPosition();
      EXPECT_FLOAT_EQ(local.x, 0.0f);
      EXPECT_FLOAT_EQ(local.y, static_cast<float>(n) * 0.26f) << "item " << n;
      EXPECT_FLOAT_EQ(local.z, 0.0f);
      EXPECT_NEAR(std::abs(glm::dot(item->localRotation(), sideways)), 1.0f, 1e-5f);
      EXPECT_FALSE(item->gameObject().GetComponent<engine::SphereCollider>()->enabled());
    }
  }
}

TEST_F(PlayerBagTest, GarbageAndBoxesAreNeverCarriedTogether) {
  StepFor(0.02f);
  CarryBoxes({1});
  GarbageItem& piece = Garbage();
  Touch(piece);
  EXPECT_TRUE(bag->garbageItems.empty());
  EXPECT_EQ(piece.transform().parent(), nullptr);

  bag->ThrowEverythingOut();
  CarryGarbage(1);
  RecycleItem& box = Box(0);
  bag->AddRecycleItem(box);
  EXPECT_TRUE(bag->recycleItem.empty());
  EXPECT_EQ(box.transform().parent(), nullptr);
  EXPECT_EQ(bag->ItemCounter(), 1);
}

TEST_F(PlayerBagTest, PickupsPlayTheirSoundPulseAndPointTheCompassOn) {
  StepFor(0.02f);
  CarryGarbage(1);
  EXPECT_EQ(sound->clip().name, "pickup");
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(Target(), Point("MainRecyclePoint"));
  EXPECT_TRUE(Carrying());
  bag->ThrowEverythingOut();

  struct Row {
    int id;
    const char* point;
  };
  bag->UpdateCapacity(4);
  for (const Row row : {Row{0, "MachineReceivingPoint"}, Row{98, "MachineReceivingPoint"},
                        Row{99, "VehiclePoint"}, Row{400, "VehiclePoint"}}) {
    const int before = Pulses();
    CarryBoxes({row.id});
    EXPECT_EQ(Pulses() - before, 2) << "a box pickup pulses twice in one frame";
    EXPECT_EQ(Target(), Point(row.point)) << "box " << row.id;
  }
}

TEST_F(PlayerBagTest, TheTrashCanDestroysEverythingCarriedAndStopsCarrying) {
  engine::GameObject& trashCan = world.scene().CreateObject("TrashCan");
  trashCan.SetTag("trashcan");
  trashCan.AddComponent<engine::BoxCollider>().SetTrigger(true);
  StepFor(0.02f);
  bag->UpdateCapacity(2);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(5);
  ASSERT_TRUE(marker->activeSelf());
  Touch(trashCan);
  StepFor(0.02f);
  EXPECT_EQ(Remaining(pieces), 0u);
  EXPECT_TRUE(bag->garbageItems.empty());
  EXPECT_EQ(bag->_garbageItemsCounter, 0);
  EXPECT_EQ(bag->ItemCounter(), 0);
  EXPECT_FALSE(bag->_isGarbage);
  EXPECT_FALSE(Carrying());
  EXPECT_FALSE(marker->activeSelf());

  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 200});
  const engine::Ref<RecycleItem> top(boxes.back());
  Touch(trashCan);
  StepFor(0.02f);
  EXPECT_FALSE(top);
  EXPECT_TRUE(bag->recycleItem.empty());
  EXPECT_FALSE(bag->_isResource);
}

TEST_F(PlayerBagTest, FivePiecesLeaveTheMachineTopFirstInHalfASecondEvenAfterWalkingOff) {
  StepFor(0.02f);
  bag->UpdateCapacity(2);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(5);
  carrier->transform().SetPosition(machine->transform().position());
  StepFor(0.02f);  // the physics step reports the machine's volume
  EXPECT_EQ(Target(), Point("RecycleMachinePoint"));
  EXPECT_FALSE(bag->_isGarbage);
  carrier->transform().SetPosition({-20.0f, 0.0f, 0.0f});
  StepFor(0.06f);
  for (std::size_t handed = 1; handed <= 5; ++handed) {
    StepFor(0.1f);  // halfway between two hand-overs
    EXPECT_EQ(Remaining(pieces), 5 - handed) << "at " << handed << " tenths of a second";
  }
  EXPECT_EQ(sound->clip().name, "handover");
  EXPECT_FALSE(Carrying());
  EXPECT_FALSE(bag->_receptionPoint);
  EXPECT_EQ(bag->_garbageItemsCounter, 0);
}

TEST_F(PlayerBagTest, APiecePickedUpDuringTheHandOverGoesAtTheBottomAndLeavesWithTheRest) {
  StepFor(0.02f);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(3);
  Touch(*machine);
  StepFor(0.15f);
  EXPECT_EQ(Remaining(pieces), 2u);
  EXPECT_EQ(bag->ItemCounter(), 0) << "the count restarts from the first piece on";

  const engine::Ref<GarbageItem> late(&Garbage());
  Touch(*late);
  EXPECT_FLOAT_EQ(late->transform().localPosition().y, 0.0f);
  EXPECT_EQ(bag->ItemCounter(), 1);
  StepFor(0.1f);
  EXPECT_FALSE(late) << "the newest piece is the top one";
  StepFor(0.25f);
  EXPECT_EQ(Remaining(pieces), 0u);
  EXPECT_TRUE(bag->garbageItems.empty());
}

TEST_F(PlayerBagTest, TheSupplyIsAskedAfterEveryPieceHandedOver) {
  StepFor(0.02f);
  bag->UpdateCapacity(2);
  CarryGarbage(5);
  Touch(*machine);
  const std::size_t handOver = world.routines().count();
  // The truck is called once two or fewer pieces remain, the one just handed included: after
  // the fourth piece and again after the fifth, each call waiting on its own.
  StepFor(0.45f);
  EXPECT_EQ(bag->garbageItems.size(), 1u);
  EXPECT_EQ(world.routines().count(), handOver + 1);
  StepFor(0.1f);
  EXPECT_TRUE(bag->garbageItems.empty());
  EXPECT_EQ(world.routines().count(), handOver - 1 + 2);
}

TEST_F(PlayerBagTest, ThePullMovesTheTopPieceATwentiethOfTheWayEachFrame) {
  StepFor(0.02f);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(2);
  const glm::vec3 bottom = pieces[0]->transform().position();
  Touch(*machine);
  glm::vec3 expected = pieces[1]->transform().position();
  for (int frame = 0; frame < 3; ++frame) {
    expected += (kIntake - expected) * 0.05f;
    StepFor(0.02f);
    const glm::vec3 top = pieces[1]->transform().position();
    EXPECT_NEAR(glm::length(top - expected), 0.0f, 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(glm::length(pieces[0]->transform().position() - bottom), 0.0f, 1e-5f);
}

TEST_F(PlayerBagTest, SelectionTakesTheLowestMatchOrTheLowestProduct) {
  StepFor(0.02f);
  bag->UpdateCapacity(10);
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 2, 1, 2, 99, 200, 100});
  EXPECT_EQ(bag->GetRecycleItem(2, false), boxes[1]);
  EXPECT_EQ(bag->GetRecycleItem(0, false), boxes[0]);
  EXPECT_EQ(bag->GetRecycleItem(3, false), nullptr);
  EXPECT_EQ(bag->GetRecycleItem(2, true), boxes[5])
      << "the id is ignored, and 99 is no product here";

  world.scene().Destroy(boxes[1]->gameObject());
  StepFor(0.02f);
  EXPECT_EQ(bag->GetRecycleItem(2, false), boxes[3]) << "a destroyed box is skipped";
}

TEST_F(PlayerBagTest, RestackingClosesTheGapAndUpdatesTheMarker) {
  StepFor(0.02f);
  bag->UpdateCapacity(1);
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 2, 1, 2});
  ASSERT_TRUE(marker->activeSelf());
  // What a hand-over step does with the box it gives away.
  bag->recycleItem.erase(bag->recycleItem.begin() + 1);
  --bag->_itemCounter;
  bag->RepositionItem();
  const RecycleItem* remaining[] = {boxes[0], boxes[2], boxes[3]};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(remaining[i]->transform().localPosition().y, static_cast<float>(i) * 0.26f);
  }
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerBagTest, TheSharedCountdownStepsAtOnceThenAfterEachIntervalAndOneFrame) {
  bag->_giveAwayTimer = 0.25f;
  std::vector<int> steps;
  for (int frame = 0; frame < 11; ++frame) {
    if (bag->HandOverDue(0.0625f)) steps.push_back(frame);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 5, 10}));
}

}  // namespace
}  // namespace game
