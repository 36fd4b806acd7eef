#include "game/player/player_bag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/rotation.h"
#include "game/core/components_manager.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/progression/tutorial_manager.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/scripted_animation_player.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/player/recording_worker.h"
#include "tests/support/tutorial_at.h"

namespace game {
namespace {

// The garbage hand-over pulls pieces toward this point. BuildMachine puts the intake object here,
// so the pull test can compute the expected path from the same value.
constexpr glm::vec3 kIntake{10.0f, 1.0f, 0.0f};

// Receivers that put each box handed to them on their own object and record it.
struct CraftingStandIn : CraftingReceiver {
  void AddItemInMachine(engine::Transform& item) override {
    item.SetParent(&transform());
    item.SetLocalPosition({0.0f, 0.0f, 0.0f});
    taken.push_back(item.gameObject().GetComponent<RecycleItem>());
  }
  std::vector<RecycleItem*> taken;
};

struct LoadingStackStandIn : LoadingStackReceiver {
  void AddItem(int id, engine::Transform& item, bool instantSave) override {
    item.SetParent(&transform());
    item.SetLocalPosition({0.0f, 0.0f, 0.0f});
    ids.push_back(id);
    // One call without an instant save turns this false for good, so the final check covers each
    // item received.
    savedAtOnce = savedAtOnce && instantSave;
  }
  std::vector<int> ids;
  bool savedAtOnce = true;
};

// An order for `wanted` units: counts down to 0, then refuses with -1.
struct VehicleStandIn : VehicleReceiver {
  // With 3 wanted the calls return 2, 1, 0 and then -1. A refused offer is counted too, so
  // `offered` can end one above the number of boxes taken.
  int AddItem() override { return wanted - ++offered; }
  engine::Transform& GetLoadPoint() override { return loadPoint->transform(); }
  int wanted = 0;
  int offered = 0;
  engine::Ref<engine::GameObject> loadPoint;
  /// The trigger volume tagged for loading, a child of the vehicle.
  engine::Ref<engine::GameObject> loadingVolume;
};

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
    // The objects carry the names of their roles so that Point() can find them again, and a test
    // can compare them with the compass target.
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
    // Carrying() reads this parameter back, which makes it the visible sign of whether the bag
    // thinks it holds anything.
    controller->parameters.push_back({.name = "carrying"});
    controller->states.emplace_back().name = "Idle";
    animator = &carrier->AddComponent<engine::Animator>();
    animator->SetController(controller);
    carrier->AddComponent<CharacterAnimator>()._animator = animator;
    anchor = &scene.CreateObject("Anchor", &carrier->transform());
    anchor->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    marker = &scene.CreateObject("Full", &carrier->transform());
    // The marker starts hidden, so finding it active later means the bag has shown it.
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
    // This is 5 units from the carrier, so that running frames does not make physics report the
    // piece and the test decides by Touch when it is picked up.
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
    // The visible part is a separate child because a hand-over moves the box to its receiver at
    // once, while the wrapper still flies there from the stack.
    box.boxWrapper = &world.scene().CreateObject("Wrapper", &object.transform());
    box.scriptedAnimationPlayer = &object.AddComponent<ScriptedAnimationPlayer>();
    return box;
  }
  // Receivers away from the carrier, entered only through Touch.
  engine::GameObject& Receiver(const char* name, glm::vec3 position) {
    engine::GameObject& object = world.scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<engine::BoxCollider>().SetTrigger(true);
    return object;
  }
  CraftingStandIn& Crafting(int wants) {
    CraftingStandIn& crafting =
        Receiver("Crafting", {0.0f, 0.0f, 30.0f}).AddComponent<CraftingStandIn>();
    crafting.NecessaryResource = wants;
    return crafting;
  }
  LoadingStackStandIn& LoadingStack() {
    return Receiver("LoadingStack", {0.0f, 0.0f, -30.0f}).AddComponent<LoadingStackStandIn>();
  }
  VehicleStandIn& Vehicle(int productId, int wanted) {
    // The component sits on the body, but the tag and the collider sit on a child volume. Touching
    // that volume therefore makes the bag look for the vehicle above it in the hierarchy.
    engine::GameObject& body = world.scene().CreateObject("Vehicle");
    body.transform().SetPosition({30.0f, 0.0f, 0.0f});
    VehicleStandIn& vehicle = body.AddComponent<VehicleStandIn>();
    vehicle.ProductID = productId;
    vehicle.wanted = wanted;
    vehicle.loadPoint = &world.scene().CreateObject("LoadPoint", &body.transform());
    vehicle.loadPoint->transform().SetLocalPosition({0.0f, 1.5f, -2.0f});
    engine::GameObject& volume = world.scene().CreateObject("LoadingVolume", &body.transform());
    volume.SetTag("VehicleTask");
    volume.AddComponent<engine::BoxCollider>().SetTrigger(true);
    vehicle.loadingVolume = &volume;
    return vehicle;
  }
  // Runs `frames` frames of `seconds` each and returns those (from 0) in which `handed()` grew.
  template <class Count>
  std::vector<int> FramesHandingOver(int frames, float seconds, Count handed) {
    std::vector<int> stepped;
    for (int frame = 0; frame < frames; ++frame) {
      const std::size_t before = handed();
      world.Frame(seconds);
      if (handed() > before) stepped.push_back(frame);
    }
    return stepped;
  }
  std::vector<int> CarriedIds() const {
    std::vector<int> ids;
    // The order is from the bottom of the stack to the top. The references are used unchecked, so
    // call this only while the carried boxes still exist.
    for (const engine::Ref<CarriedBox>& box : bag->recycleItem) ids.push_back(box->ID);
    return ids;
  }
  // The carrier entering `object`'s trigger volume.
  void Touch(engine::GameObject& object) {
    // This reaches the fixture's own bag without a physics step, so its effects are there when the
    // call returns. The object needs a collider, since the result is used unchecked; tests with a
    // worker's bag call OnTriggerEnter on that bag instead.
    bag->OnTriggerEnter(*object.GetComponent<engine::Collider>());
  }
  void Touch(engine::Component& component) { Touch(component.gameObject()); }
  // The count is the number of pieces offered, and a full stack may refuse some of them. The
  // references turn empty once a piece is destroyed, which is what Remaining() counts on.
  std::vector<engine::Ref<GarbageItem>> CarryGarbage(int count) {
    std::vector<engine::Ref<GarbageItem>> pieces;
    for (int i = 0; i < count; ++i) {
      GarbageItem& piece = Garbage();
      Touch(piece);
      pieces.emplace_back(&piece);
    }
    return pieces;
  }
  // Boxes go straight into the bag, without a trigger. The plain pointers returned do not notice a
  // box being destroyed, so a test that outlives its boxes wraps them in engine::Ref first.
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
    // Pieces have to leave from the top, so nothing may exist above the first missing one. If
    // pieces 0 and 2 were left but not 1, the count would be 1 and the check at index 2 would
    // fail.
    for (std::size_t i = alive; i < pieces.size(); ++i) {
      EXPECT_FALSE(pieces[i]) << "piece " << i << " left before one above it";
    }
    return alive;
  }
  bool Carrying() const { return animator->GetBool("carrying"); }
  // The cast holds only because the test world runs with the headless haptics, which count pulses
  // instead of vibrating a device.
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

TEST_F(PlayerBagTest, ThePlayersWalkAlongTheChainLeadsTheTutorialOnStepByStep) {
  TutorialManager& tutorial = binwright::testing::LoadTutorialAt(world, 0);
  bag->_tutorialWrapper = &tutorial;
  const auto expectStep = [&tutorial](int step, const char* after) {
    EXPECT_EQ(tutorial.GetStepID(), step) << after;
  };
  Touch(Garbage());
  expectStep(1, "the first garbage picked up");
  Touch(*machine);
  expectStep(2, "the garbage handed to the recycle machine");
  // The one piece has to leave the stack first, because boxes are refused while garbage is
  // carried.
  StepFor(0.2f);
  CarryBoxes({0});
  expectStep(3, "a material box taken");
  Touch(Crafting(0));
  expectStep(4, "the crafting machine fed");
  StepFor(0.1f);
  // Two products are needed: the vehicle's order takes one, and the other has to be left for the
  // loading stack.
  CarryBoxes({100, 100});
  expectStep(5, "a product taken");
  Touch(*Vehicle(100, 1).loadingVolume);
  expectStep(6, "the vehicle entered");
  StepFor(0.3f);
  Touch(LoadingStack());
  StepFor(1.0f);  // the product handed over, then the stack found empty
  expectStep(7, "a product on the loading stack");
  Touch(Garbage());
  expectStep(7, "only the first pickup counts");

  tutorial.NextStep(13, 1);
  Touch(Garbage());
  EXPECT_TRUE(tutorial.Finished()) << "a pickup after the hire ends the tutorial";
}

TEST_F(PlayerBagTest, AWorkersGarbageNeverLeadsTheTutorial) {
  TutorialManager& tutorial = binwright::testing::LoadTutorialAt(world, 0);
  engine::GameObject& worker = world.scene().CreateObject("Worker");
  // The worker component has to be there before the first frame, in which the bag settles whether
  // it belongs to a player or a worker.
  worker.AddComponent<RecordingWorker>();
  PlayerBag& workerBag = worker.AddComponent<PlayerBag>();
  StepFor(0.02f);
  workerBag.OnTriggerEnter(*Garbage().GetComponent<engine::Collider>());
  EXPECT_EQ(tutorial.GetStepID(), 0);
  tutorial.NextStep(13, 1);
  workerBag.OnTriggerEnter(*Garbage().GetComponent<engine::Collider>());
  EXPECT_FALSE(tutorial.Finished());
}

TEST(PlayerBagInterval, ShortensWithTheCapacitySetting) {
  struct Row {
    int maxCapacity;
    float seconds;
  };
  // From 2 upward each unit of capacity takes 0.0075 s off the 0.25 s: at 5 that is 3 * 0.0075 =
  // 0.0225, leaving 0.2275. At 22 the interval reaches 0.1 s and stays there, as the row for 40
  // shows.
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
  // The capacity is the level plus 2, so level 20 gives 22, the first setting with the shortest
  // interval.
  EXPECT_EQ(bag->MaxCapacity(), 22);
  EXPECT_FLOAT_EQ(bag->_giveAwayTimer, 0.1f);
}

TEST_F(PlayerBagTest, AnUpgradeLevelAtTheIntLimitsHoldsThereInsteadOfWrapping) {
  // Adding 2 to the largest int would overflow, so the sum is held at the limit. At the other end
  // the addition fits, and the result is simply the lowest int plus 2.
  bag->UpdateCapacity(std::numeric_limits<int>::max());
  EXPECT_EQ(bag->MaxCapacity(), std::numeric_limits<int>::max()) << "not a negative capacity";
  EXPECT_FLOAT_EQ(bag->_giveAwayTimer, 0.1f);
  bag->UpdateCapacity(std::numeric_limits<int>::min());
  EXPECT_EQ(bag->MaxCapacity(), std::numeric_limits<int>::min() + 2);
  EXPECT_TRUE(std::isfinite(bag->_giveAwayTimer));
  EXPECT_GE(bag->_giveAwayTimer, 0.25f) << "the lowest setting hands over slowest";
}

TEST_F(PlayerBagTest, AtLevelZeroTheThirdPieceFillsTheStackAndTheFourthIsRefused) {
  StepFor(0.02f);
  // A pickup is refused only once the count is above the capacity. With a capacity of 2, a count
  // of 2 still lets the third piece in, and the count of 3 then shows the marker and blocks the
  // fourth.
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

TEST_F(PlayerBagTest, AWorkersStackHoldsSixPiecesWithoutTheMarkerOrPulses) {
  engine::GameObject& worker = world.scene().CreateObject("Worker");
  worker.AddComponent<engine::SphereCollider>();
  worker.AddComponent<RecordingWorker>();
  engine::GameObject& workerMarker = world.scene().CreateObject("Full", &worker.transform());
  workerMarker.SetActive(false);
  PlayerBag& workerBag = worker.AddComponent<PlayerBag>();
  workerBag.maxCapacityObject = &workerMarker;
  StepFor(0.02f);
  EXPECT_TRUE(bag->IsPlayer());
  EXPECT_FALSE(workerBag.IsPlayer());
  // A worker starts at 5 instead of the player's 2. By the same rule as for the player it holds
  // one piece more than the setting, which makes six.
  EXPECT_EQ(workerBag.MaxCapacity(), 5);
  EXPECT_FLOAT_EQ(workerBag._giveAwayTimer, 0.2275f);

  const int pulses = Pulses();
  for (int i = 0; i < 7; ++i) workerBag.OnTriggerEnter(*Garbage().GetComponent<engine::Collider>());
  EXPECT_EQ(workerBag.garbageItems.size(), 6u) << "the seventh is refused";
  EXPECT_FALSE(workerMarker.activeSelf());
  EXPECT_EQ(Pulses(), pulses);
}

TEST_F(PlayerBagTest, AWorkersStackTellsItsWorkerWhatItMeets) {
  engine::GameObject& object = world.scene().CreateObject("Worker");
  object.AddComponent<engine::SphereCollider>();
  RecordingWorker& worker = object.AddComponent<RecordingWorker>();
  PlayerBag& workerBag = object.AddComponent<PlayerBag>();
  StepFor(0.02f);
  ASSERT_FALSE(workerBag.IsPlayer());
  const auto touch = [&](engine::GameObject& volume) {
    workerBag.OnTriggerEnter(*volume.GetComponent<engine::Collider>());
  };
  touch(Garbage().gameObject());
  touch(*machine);
  // No frame has run since the two touches, so the worker is told within OnTriggerEnter itself and
  // not at a later step of the hand-over.
  EXPECT_EQ(worker.calls,
            (std::vector<std::string>{"AITriggered Piece 0", "SetBusyStatus true",
                                      "AITriggered Recycle 0", "SetBusyStatus false"}));
  touch(*machine);
  EXPECT_EQ(worker.calls.size(), 4u) << "the machine again, with no garbage: nothing to tell";

  // The worker's boxes would be refused while its garbage is still on the stack.
  StepFor(0.5f);  // the piece has gone in
  worker.calls.clear();
  workerBag.AddRecycleItem(Box(0));
  workerBag.AddRecycleItem(Box(100));
  touch(Crafting(3).gameObject());
  touch(LoadingStack().gameObject());
  struct PlaceStandIn : BoxSource {
    int ItemInWarehouse() const override { return 4; }
  };
  engine::GameObject& place = Receiver("Place", {-30.0f, 0.0f, 0.0f});
  place.AddComponent<PlaceStandIn>();
  touch(place);
  // The crafting machine and the loading stack are reported with 2, matching the two boxes
  // carried, while the place is reported with the 4 from its own ItemInWarehouse().
  EXPECT_EQ(worker.calls,
            (std::vector<std::string>{"AITriggered Crafting 2", "AITriggered LoadingStack 2",
                                      "AITriggered Place 4"}))
      << "a machine that wants nothing carried is reported all the same";
}

TEST_F(PlayerBagTest, AWorkersBoxesNeitherPulseNorShowTheMarker) {
  engine::GameObject& object = world.scene().CreateObject("Worker");
  object.AddComponent<engine::SphereCollider>();
  object.AddComponent<RecordingWorker>();
  engine::GameObject& workerMarker = world.scene().CreateObject("Full", &object.transform());
  workerMarker.SetActive(false);
  PlayerBag& workerBag = object.AddComponent<PlayerBag>();
  workerBag.maxCapacityObject = &workerMarker;
  StepFor(0.02f);
  const int pulses = Pulses();
  // Six boxes are one above the worker's setting of 5, which is where a player's stack would show
  // its marker.
  for (int i = 0; i < 6; ++i) workerBag.AddRecycleItem(Box(0));
  EXPECT_EQ(workerBag.recycleItem.size(), 6u);
  EXPECT_EQ(Pulses(), pulses);
  EXPECT_FALSE(workerMarker.activeSelf());
}

TEST_F(PlayerBagTest, ThePlayersStackTellsNoWorker) {
  StepFor(0.02f);
  // Adding it before the first frame would make this bag a worker's. The choice made in that frame
  // has to stand.
  RecordingWorker& late = carrier->AddComponent<RecordingWorker>();  // after the stack decided
  Touch(Garbage());
  Touch(*machine);
  EXPECT_TRUE(late.calls.empty());
}

TEST_F(PlayerBagTest, AFullStackIgnoresTheRestOfThatVolume) {
  StepFor(0.02f);
  CarryGarbage(3);
  // Garbage lying in the machine's volume: the full stack stops before the hand-over check.
  machine->AddComponent<GarbageItem>();
  Touch(*machine);
  // Starting a garbage hand-over clears _isGarbage and sets the reception point, so these two
  // values together show that none was started.
  EXPECT_TRUE(bag->_isGarbage);
  EXPECT_FALSE(bag->_receptionPoint);
}

TEST_F(PlayerBagTest, EachItemSitsOneHeightAboveTheLastTurnedSideways) {
  StepFor(0.02f);
  bag->UpdateCapacity(2);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(3);
  // No frame may run between this call and the checks below. The loop still reads the pieces
  // thrown out here, and they are gone once a frame has passed.
  bag->ThrowEverythingOut();
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 100, 3});
  const glm::quat sideways = engine::Euler({0.0f, 90.0f, 0.0f});
  for (std::size_t n = 0; n < 3; ++n) {
    for (engine::Transform* item : {&pieces[n]->transform(), &boxes[n]->transform()}) {
      EXPECT_EQ(item->parent(), &anchor->transform());
      const glm::vec3 local = item->localPosition();
      EXPECT_FLOAT_EQ(local.x, 0.0f);
      // The first item lies on the anchor itself, and the next ones at 0.26 and 0.52.
      EXPECT_FLOAT_EQ(local.y, static_cast<float>(n) * 0.26f) << "item " << n;
      EXPECT_FLOAT_EQ(local.z, 0.0f);
      // A quaternion and its negative describe the same rotation, so the sign of the dot product
      // is dropped.
      EXPECT_NEAR(std::abs(glm::dot(item->localRotation(), sideways)), 1.0f, 1e-5f);
      // Carried items have their collider off, unlike a refused piece, which keeps it on and can
      // be picked up later.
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

  // The stack has to be emptied before the opposite order can be tried, with garbage first and a
  // box second.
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
  // The compass splits the ids between 98 and 99: up to 98 a box counts as material for a machine,
  // and from 99 on it is sent to the vehicle. Box selection draws that line differently and does
  // not treat 99 as a product.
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
  // Level 2 gives a capacity of 4, so the five pieces below are exactly what fills the stack.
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
  // The reference is taken while the box exists, because the plain pointer could not tell
  // afterwards that it was destroyed.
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
  // This time the volume is entered by moving the carrier, so the trigger path through physics is
  // covered as well as the direct one through Touch.
  carrier->transform().SetPosition(machine->transform().position());
  StepFor(0.02f);  // the physics step reports the machine's volume
  EXPECT_EQ(Target(), Point("RecycleMachinePoint"));
  EXPECT_FALSE(bag->_isGarbage);
  carrier->transform().SetPosition({-20.0f, 0.0f, 0.0f});
  // Pieces leave every tenth of a second from the start of the hand-over. These 0.06 s shift the
  // checks to 0.16, 0.26 and so on, away from the moments when a piece goes.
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
  // The count and the list part ways here: two pieces are still in the list, but the count is
  // already back to 0 so that new pickups stack from the bottom.
  EXPECT_EQ(bag->ItemCounter(), 0) << "the count restarts from the first piece on";

  const engine::Ref<GarbageItem> late(&Garbage());
  Touch(*late);
  // Its height follows the count of 0, so it lies at the anchor. In the list it comes last,
  // however, and the next hand-over takes the last entry.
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
  // The count is taken after the touch, so it already contains the routine that hands the garbage
  // over.
  const std::size_t handOver = world.routines().count();
  // The truck is called once two or fewer pieces remain, the one just handed included: after
  // the fourth piece and again after the fifth, each call waiting on its own.
  StepFor(0.45f);
  EXPECT_EQ(bag->garbageItems.size(), 1u);
  // The fourth piece leaves with two in the list, itself included, which is the first time the
  // limit of two is met. That adds one waiting call to the hand-over still running.
  EXPECT_EQ(world.routines().count(), handOver + 1);
  StepFor(0.1f);
  EXPECT_TRUE(bag->garbageItems.empty());
  // The hand-over has ended, which takes one routine away, and the calls after the fourth and
  // fifth pieces are both still waiting.
  EXPECT_EQ(world.routines().count(), handOver - 1 + 2);
}

TEST_F(PlayerBagTest, ThePullMovesTheTopPieceATwentiethOfTheWayEachFrame) {
  StepFor(0.02f);
  const std::vector<engine::Ref<GarbageItem>> pieces = CarryGarbage(2);
  const glm::vec3 bottom = pieces[0]->transform().position();
  Touch(*machine);
  glm::vec3 expected = pieces[1]->transform().position();
  for (int frame = 0; frame < 3; ++frame) {
    // The step depends on the distance left and not on the frame time. In x the piece goes from 0
    // to 0.5, then 0.975, then about 1.426. Three frames take 0.06 s, so it is still on its way
    // when the test ends.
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
  // Lowest means the place in the stack, not the id: the 200 at index 5 is chosen over the 100
  // above it. The two boxes with id 2 at indexes 1 and 3 show the same for a match by id.
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 2, 1, 2, 99, 200, 100});
  EXPECT_EQ(bag->GetRecycleItem(2, false), boxes[1]);
  EXPECT_EQ(bag->GetRecycleItem(0, false), boxes[0]);
  EXPECT_EQ(bag->GetRecycleItem(3, false), nullptr);
  EXPECT_EQ(bag->GetRecycleItem(2, true), boxes[5])
      << "the id is ignored, and 99 is no product here";

  // The bag is not told about this, so its list keeps an entry whose reference has become empty,
  // and the search has to pass over it.
  world.scene().Destroy(boxes[1]->gameObject());
  StepFor(0.02f);
  EXPECT_EQ(bag->GetRecycleItem(2, false), boxes[3]) << "a destroyed box is skipped";
}

TEST_F(PlayerBagTest, RestackingClosesTheGapAndUpdatesTheMarker) {
  StepFor(0.02f);
  // Level 1 gives a capacity of 3, so four boxes show the marker and three do not.
  bag->UpdateCapacity(1);
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 2, 1, 2});
  ASSERT_TRUE(marker->activeSelf());
  // What a hand-over step does with the box it gives away.
  bag->recycleItem.erase(bag->recycleItem.begin() + 1);
  // The bag counts its items separately from the list, so removing an entry does not lower the
  // count. Without this line the marker would still be judged by four boxes.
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
    // Four calls of 0.0625 s use up the 0.25 s exactly, and the call after them is the one that is
    // due. That makes five frames from one step to the next, and both numbers are exact in binary,
    // so no rounding shifts the result.
    if (bag->HandOverDue(0.0625f)) steps.push_back(frame);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 5, 10}));
}

TEST_F(PlayerBagTest, ACraftingMachineTakesItsLowestWantedBoxesThenStopsFeeding) {
  StepFor(0.02f);
  // Unlike garbage, boxes are not refused by a full stack: at level 0 a fourth piece would be
  // turned away, but the fourth box is carried.
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 2, 1, 2});
  const glm::vec3 carriedAt = boxes[1]->transform().position();
  CraftingStandIn& crafting = Crafting(2);
  Touch(crafting);
  EXPECT_TRUE(bag->_isGetItemActive);
  EXPECT_EQ(Target(), Point("MachineFinishedPoint"));

  world.Frame(0.02f);
  ASSERT_EQ(crafting.taken, (std::vector<RecycleItem*>{boxes[1]})) << "the lower 2 leaves at once";
  EXPECT_EQ(boxes[1]->transform().parent(), &crafting.transform());
  // One frame (0.02 s) into a 0.25 s flight over 30 units, the visual is still near the stack.
  EXPECT_LT(glm::length(boxes[1]->boxWrapper->transform().position() - carriedAt), 5.0f)
      << "its flight starts where it was carried";
  EXPECT_EQ(CarriedIds(), (std::vector<int>{0, 1, 2}));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(bag->recycleItem[i]->transform().localPosition().y,
                    static_cast<float>(i) * 0.26f);
  }
  EXPECT_EQ(bag->ItemCounter(), 3);
  EXPECT_EQ(sound->clip().name, "handover");

  // At 0.02 s a frame, 0.25 s needs 13 frames to run down, and the step comes in the 14th, after
  // 0.28 s.
  StepFor(0.28f);  // one interval and the frame of the step
  EXPECT_EQ(crafting.taken, (std::vector<RecycleItem*>{boxes[1], boxes[3]}));
  // This third step finds no box with id 2, and finding none is what ends the feeding.
  StepFor(0.28f);
  EXPECT_FALSE(bag->_isGetItemActive);
  EXPECT_EQ(crafting.taken.size(), 2u);
  EXPECT_EQ(CarriedIds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(bag->ItemCounter(), 2);
  EXPECT_TRUE(bag->_isResource) << "boxes remain";
  EXPECT_TRUE(Carrying());
}

TEST_F(PlayerBagTest, ReceiversThatNeedNothingCarriedStartNoHandOver) {
  StepFor(0.02f);
  CraftingStandIn& crafting = Crafting(3);
  LoadingStackStandIn& loadingStack = LoadingStack();
  Touch(crafting);
  Touch(loadingStack);
  EXPECT_FALSE(bag->_isGetItemActive) << "nothing carried";
  EXPECT_FALSE(bag->_isGetItemToVehicleWarehouseActive) << "nothing carried";
  CarryBoxes({0, 2, 100});
  Touch(crafting);
  EXPECT_FALSE(bag->_isGetItemActive) << "no box 3 carried";
  // The target still comes from picking up box 100. A machine that starts no hand-over must not
  // move the compass on to the finished goods.
  EXPECT_EQ(Target(), Point("VehiclePoint"));
}

TEST_F(PlayerBagTest, ALoadingStackTakesEveryProductAndLeavesTheMaterial) {
  StepFor(0.02f);
  const std::vector<RecycleItem*> boxes = CarryBoxes({0, 100, 200});
  LoadingStackStandIn& loadingStack = LoadingStack();
  Touch(loadingStack);
  ASSERT_TRUE(bag->_isGetItemToVehicleWarehouseActive);
  StepFor(0.02f);
  EXPECT_EQ(loadingStack.ids, (std::vector<int>{100}));
  StepFor(0.28f);
  EXPECT_EQ(loadingStack.ids, (std::vector<int>{100, 200}));
  EXPECT_TRUE(loadingStack.savedAtOnce);
  EXPECT_EQ(boxes[2]->transform().parent(), &loadingStack.transform());
  // The third step finds no product left and ends the hand-over. The material box has meanwhile
  // moved down from under nothing but itself, so it rests at height 0.
  StepFor(0.28f);
  EXPECT_FALSE(bag->_isGetItemToVehicleWarehouseActive);
  EXPECT_EQ(CarriedIds(), (std::vector<int>{0}));
  EXPECT_FLOAT_EQ(boxes[0]->transform().localPosition().y, 0.0f);
  EXPECT_TRUE(bag->_isResource);
  EXPECT_TRUE(Carrying());
}

TEST_F(PlayerBagTest, CarryingStopsOneStepAfterTheLastProductReachesTheLoadingStack) {
  StepFor(0.02f);
  CarryBoxes({100});
  Touch(LoadingStack());
  StepFor(0.02f);
  EXPECT_TRUE(bag->recycleItem.empty());
  // The stack is already empty, but the bag looks at what is left only in the step that finds
  // nothing to give. Until that step, one interval later, it still counts as carrying.
  EXPECT_TRUE(Carrying());
  EXPECT_TRUE(bag->_isResource);
  StepFor(0.28f);
  EXPECT_FALSE(Carrying());
  EXPECT_FALSE(bag->_isResource);
  EXPECT_FALSE(bag->_isGetItemToVehicleWarehouseActive);
}

TEST_F(PlayerBagTest, AVehicleTakesWhatItsOrderWantsThenRefusesWithASound) {
  StepFor(0.02f);
  bag->UpdateCapacity(4);
  const std::vector<RecycleItem*> carried = CarryBoxes({100, 100, 100, 100, 100});
  // Loaded boxes are destroyed when they land, so the plain pointers would be left dangling.
  const std::vector<engine::Ref<RecycleItem>> boxes(carried.begin(), carried.end());
  VehicleStandIn& vehicle = Vehicle(100, 3);
  Touch(*vehicle.loadingVolume);
  EXPECT_TRUE(bag->_isTaskWork);
  EXPECT_EQ(bag->_id, 100);
  EXPECT_EQ(Target(), Point("GarbagePoint"));

  StepFor(0.02f);
  EXPECT_EQ(boxes[0]->transform().parent(), &vehicle.loadPoint->transform());
  EXPECT_NEAR(glm::length(boxes[0]->transform().localPosition()), 0.0f, 1e-6f);
  // In 28 frames of 0.02 s two more steps fall due, which fills the order of 3.
  StepFor(0.56f);
  EXPECT_EQ(vehicle.offered, 3);
  EXPECT_EQ(bag->recycleItem.size(), 2u);
  EXPECT_EQ(bag->ItemCounter(), 2);
  EXPECT_FALSE(boxes[0]) << "a loaded box is gone once it lands";

  // The hand-over clip is already the last one played, so another clip goes in between. Only then
  // does finding the hand-over clip again prove that the refusal played it.
  ComponentsManager::AudioManager()->AudioPlayerPlay(AudioManager::kCoinPickup);
  StepFor(0.28f);
  EXPECT_EQ(vehicle.offered, 4);
  EXPECT_FALSE(bag->_isTaskWork);
  EXPECT_EQ(sound->clip().name, "handover") << "the refusal sounds";
  EXPECT_EQ(bag->recycleItem.size(), 2u);
  EXPECT_EQ(boxes[3]->transform().parent(), &anchor->transform());
  EXPECT_FALSE(boxes[2]);
  EXPECT_TRUE(bag->_isResource);
  EXPECT_TRUE(Carrying());
}

TEST_F(PlayerBagTest, AVehicleEnteredWithGarbageStopsAtOnceAndStopsCarrying) {
  StepFor(0.02f);
  CarryGarbage(2);
  VehicleStandIn& vehicle = Vehicle(100, 3);
  Touch(*vehicle.loadingVolume);
  ASSERT_TRUE(bag->_isTaskWork);
  // The first step looks for a box with id 100 before it asks the vehicle. There is none, so
  // AddItem is not called and the order stays untouched.
  StepFor(0.02f);
  EXPECT_FALSE(bag->_isTaskWork);
  EXPECT_EQ(vehicle.offered, 0);
  EXPECT_FALSE(Carrying()) << "although garbage is still carried";
  EXPECT_EQ(bag->garbageItems.size(), 2u);
  EXPECT_EQ(sound->clip().name, "pickup") << "no hand-over sound";
}

TEST_F(PlayerBagTest, AVolumeTaggedForLoadingWithoutAVehicleStartsNothing) {
  StepFor(0.02f);
  CarryBoxes({100});
  engine::GameObject& volume = Receiver("StrayVolume", {0.0f, 0.0f, 50.0f});
  volume.SetTag("VehicleTask");
  Touch(volume);
  StepFor(0.1f);
  EXPECT_FALSE(bag->_isTaskWork);
  EXPECT_EQ(bag->recycleItem.size(), 1u);
}

TEST_F(PlayerBagTest, TwoHandOversShareTheCountdownAndTakeTurns) {
  StepFor(0.02f);
  bag->UpdateCapacity(3);  // interval 0.2275 s, a worker's
  CarryBoxes({2, 100, 2, 100});
  CraftingStandIn& crafting = Crafting(2);
  LoadingStackStandIn& loadingStack = LoadingStack();
  Touch(crafting);
  Touch(loadingStack);
  std::vector<char> order;
  // An interval of 0.2275 s takes 12 countdowns of 0.02 s, and the 13th call is due. With two
  // calls a frame the steps fall on calls 0, 13, 26 and 39, in frames 0, 6, 13 and 19. As 13 is
  // odd, the turn changes each time.
  for (int frame = 0; frame < 26; ++frame) {
    const std::size_t crafted = crafting.taken.size();
    const std::size_t loaded = loadingStack.ids.size();
    world.Frame(0.02f);
    if (crafting.taken.size() > crafted) order.push_back('c');
    if (loadingStack.ids.size() > loaded) order.push_back('l');
  }
  // Both count the one countdown down each frame, so together they step twice as often.
  EXPECT_EQ(std::string(order.begin(), order.end()), "clcl");
  EXPECT_EQ(bag->recycleItem.size(), 0u);
}

struct PaceRow {
  int capacityLevel;
  float frameSeconds;
  // This is the interval divided by the frame time, rounded up, plus the one frame in which the
  // step itself happens.
  int framesPerBox;
};

struct PlayerBagPaceTest : PlayerBagTest, ::testing::WithParamInterface<PaceRow> {};

TEST_P(PlayerBagPaceTest, OneBoxPerIntervalAndAFrameTheFirstAtOnceAndAfterAPauseAFullInterval) {
  const PaceRow row = GetParam();
  StepFor(0.02f);
  bag->UpdateCapacity(row.capacityLevel);
  CarryBoxes({2, 2, 2});
  CraftingStandIn& crafting = Crafting(2);
  Touch(crafting);
  const auto handed = [&] { return crafting.taken.size(); };
  const int period = row.framesPerBox;
  // The one extra frame covers the step at 3 * period, which hands nothing over and so does not
  // show up in the list, but ends the feeding.
  EXPECT_EQ(FramesHandingOver(3 * period + 1, row.frameSeconds, handed),
            (std::vector<int>{0, period, 2 * period}));
  EXPECT_FALSE(bag->_isGetItemActive) << "the step finding none ends the feeding";

  // The last, empty step started a new interval, and no hand-over is active during the pause to
  // run it down.
  StepFor(1.0f);  // nothing counts the countdown down meanwhile
  CarryBoxes({2});
  Touch(crafting);
  // The full interval is still to be waited for, but no step comes before it, so the box goes in
  // frame period - 1. For a period of 14 that is 13 countdown frames, 0 to 12, and the step in
  // frame 13.
  EXPECT_EQ(FramesHandingOver(period, row.frameSeconds, handed), (std::vector<int>{period - 1}));
}

// The intervals are 0.25, 0.2275 and 0.1 s. Divided by their frame times they give 12.5, 13.65 and
// 3.33, rounded up to 13, 14 and 4, and with the frame of the step 14, 15 and 5.
INSTANTIATE_TEST_SUITE_P(Intervals, PlayerBagPaceTest,
                         ::testing::Values(PaceRow{0, 0.02f, 14}, PaceRow{3, 1.0f / 60.0f, 15},
                                           PaceRow{20, 0.03f, 5}));

}  // namespace
}  // namespace game
