/*
 * Checks how a worker chooses where to walk next, both as a bare rule and in a running scene.
 * NextStep is tested on plain numbers first; the scene tests then report to the worker through
 * AITriggered what it has touched and how many boxes are there, let the move delay pass and read
 * its destination. The step of the cycle and the destination are separate state: the step can
 * change at once while the destination follows only after the delay. The garbage worker has its
 * own fixture, where the busy flag decides between looking for garbage and going to the recycle
 * point.
 */
#include "game/workers/ai_character.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/scene.h"
#include "game/production/machine_crafting.h"
#include "game/recycling/garbage_item.h"
#include "tests/game/workers/workers_fixture.h"

namespace game {
namespace {

// Short names keep the tables below readable. Roles 1 and 4 carry materials to machines, in the
// first and second area; roles 2 and 3 carry products to the loading stack.
constexpr int kRole1 = AICharacter::kMaterialRole;
constexpr int kRole2 = AICharacter::kProductRole;
constexpr int kRole3 = AICharacter::kSecondAreaProductRole;
constexpr int kRole4 = AICharacter::kSecondAreaMaterialRole;

/// The places visited from the start when every place visited turns out empty.
std::vector<int> VisitsOfEmptyPlaces(int role, int machinesLevel, int visits) {
  WorkerYard yard(role, machinesLevel);
  yard.HireStanding();
  // The place the worker is sent to on hiring counts as the first visit, so the result has at
  // least one entry even if `visits` is 0.
  std::vector<int> seen{yard.DestinationPlace()};
  while (static_cast<int>(seen.size()) < visits) {
    // The last place seen is the current destination, and a count of 0 there is what makes the
    // worker move on. The place number is used as an index, so it has to be a valid one.
    yard.worker->AITriggered(yard.places[static_cast<std::size_t>(seen.back())]->gameObject(), 0);
    // The small margin makes sure the delayed move has happened before the destination is read.
    yard.StepFor(AICharacter::kMoveDelaySeconds + 0.05f);
    seen.push_back(yard.DestinationPlace());
  }
  return seen;
}

// For role 1 both limits count: from step 0 with 3 machines and 1 extra module the next step is 1,
// but from step 1 it wraps to 0 because no second extra module is there. With 1 machine it stays
// at 0 however many modules there are.
TEST(AICharacter, EachRoleWrapsItsCycleAtWhatIsBought) {
  struct Row {
    int role;
    int step;
    int machines;
    int recycle;
    int next;
  };
  // Role 4 counts machines from number 5: a level of 6 gives only place 0, and a level of 7 adds
  // place 1. Role 3 wraps to 5 instead of 0, so a level of 6 leaves it only place 5.
  const Row rows[] = {
      // Materials of the first area: as far as both the machine and its material are there.
      {kRole1, 0, 3, 1, 1},
      {kRole1, 1, 3, 1, 0},
      {kRole1, 0, 3, 0, 0},
      {kRole1, 0, 1, 4, 0},
      {kRole1, 3, 9, 4, 4},
      {kRole1, 4, 9, 4, 0},
      {kRole1, 0, 0, 0, 0},
      // Products of the first area: at most places 0 to 4.
      {kRole2, 3, 9, 0, 4},
      {kRole2, 4, 9, 0, 0},
      {kRole2, 1, 2, 0, 0},
      {kRole2, 0, 0, 0, 0},
      // Products of the second area: places 5 to 8, back to 5.
      {kRole3, 5, 9, 0, 6},
      {kRole3, 8, 9, 0, 5},
      {kRole3, 5, 6, 0, 5},
      {kRole3, 5, 3, 0, 5},
      // Materials of the second area: machines 5 and up take places from 0.
      {kRole4, 0, 5, 0, 0},
      {kRole4, 0, 6, 0, 0},
      {kRole4, 0, 7, 0, 1},
      {kRole4, 3, 9, 0, 0},
      {kRole4, 2, 9, 0, 3},
      // Levels and steps at the int limits wrap as the rule says, without overflowing.
      {kRole1, 0, INT_MIN, 0, 0},
      {kRole4, 0, INT_MIN, 0, 0},
      {kRole1, INT_MAX, INT_MAX, INT_MAX, 0},
      {kRole3, INT_MAX, INT_MAX, 0, 5},
  };
  for (const Row& row : rows) {
    // NextStep needs no worker or scene, only these four numbers. In the rows with INT_MAX a plain
    // step + 1 would overflow a signed int, which is undefined behaviour.
    EXPECT_EQ(AICharacter::NextStep(row.role, row.step, row.machines, row.recycle), row.next)
        << "role " << row.role << " at " << row.step << " with " << row.machines << " machines and "
        << row.recycle << " extra modules";
  }
}

// The lists run past the end of each cycle to show the wrap: role 2 has five places, so its sixth
// visit is place 0 again. Role 4 at level 5 has a single place and is sent back to it each time.
TEST(AICharacter, EmptyPlacesSendEachRoleRoundItsOwnCycle) {
  EXPECT_EQ(VisitsOfEmptyPlaces(kRole2, 9, 7), (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(VisitsOfEmptyPlaces(kRole3, 9, 6), (std::vector<int>{5, 6, 7, 8, 5, 6}));
  EXPECT_EQ(VisitsOfEmptyPlaces(kRole4, 5, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(VisitsOfEmptyPlaces(kRole4, 7, 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(VisitsOfEmptyPlaces(kRole1, 3, 3), (std::vector<int>{0, 0, 0}))
      << "no sorting module beyond the first: only Paper";
}

// The test sets no step itself, so the 5 comes from the hiring.
TEST(AICharacter, TheSecondAreasProductWorkerStartsAtPlaceFive) {
  WorkerYard yard(kRole3, 9);
  yard.Hire();
  EXPECT_EQ(yard.worker->_stepCycle, 5);
  EXPECT_EQ(yard.DestinationPlace(), 5);
}

TEST(AICharacter, AStartBelowStepZeroStartsAtZero) {
  WorkerYard yard(kRole2, 9);
  // The step is set before hiring, because the correction is made when the worker starts. A
  // negative step could not be used as an index into the places.
  yard.worker->_stepCycle = -3;
  yard.HireStanding();
  EXPECT_EQ(yard.worker->_stepCycle, 0);
  EXPECT_EQ(yard.DestinationPlace(), 0);
  EXPECT_TRUE(yard.world.log().Contains("starts at step -3, below 0"));
}

// The worker is bound for place 0 but touches place 2. An empty place on the way says nothing
// about the one it is heading for, so neither step nor destination may change, even after the
// delay.
TEST(AICharacter, AnEmptyPlaceThatIsNotTheCurrentOneKeepsTheDestination) {
  for (const int role : {kRole1, kRole2, kRole4}) {
    WorkerYard yard(role, 9);
    yard.HireStanding();
    yard.worker->AITriggered(yard.places[2]->gameObject(), 0);
    yard.StepFor(AICharacter::kMoveDelaySeconds + 0.1f);
    EXPECT_EQ(yard.DestinationPlace(), 0) << "role " << role;
    EXPECT_EQ(yard.worker->_stepCycle, 0) << "role " << role;
  }
}

// Material roles go on to a machine point and product roles to the loading stack. The two checks
// lie 0.1 s before and 0.1 s after the end of the delay.
TEST(AICharacter, APlaceWithBoxesSendsTheWorkerOnTwoSecondsLater) {
  struct Row {
    int role;
    int step;
  };
  for (const Row row : {Row{kRole1, 2}, Row{kRole4, 2}, Row{kRole2, 2}, Row{kRole3, 6}}) {
    WorkerYard yard(row.role, 9);
    yard.HireStanding();
    // The step is changed after hiring, so the destination still belongs to the starting step.
    // `before` records that one for the check that nothing moves early.
    yard.worker->_stepCycle = row.step;
    const glm::vec3 before = yard.Destination();
    // Any place with boxes sends it on, not only its current one.
    yard.worker->AITriggered(yard.places[8]->gameObject(), 2);
    yard.StepFor(AICharacter::kMoveDelaySeconds - 0.1f);
    EXPECT_TRUE(WorkerYard::SameSpot(yard.Destination(), before)) << "role " << row.role;
    yard.StepFor(0.2f);
    const bool toMachine = row.role == kRole1 || row.role == kRole4;
    // Both material roles index their machine points by the step itself, so role 4 at step 2 uses
    // point 2 here.
    const glm::vec3 expected =
        toMachine ? yard.machinePoints[static_cast<std::size_t>(row.step)]->transform().position()
                  : yard.loadingStack->transform().position();
    EXPECT_TRUE(WorkerYard::SameSpot(yard.Destination(), expected)) << "role " << row.role;
  }
}

// Role 4 adds 5 to its step to find its machine: at step 1 it reacts to machine 6 and goes on to
// step 2, while machine 1 leaves it where it is.
TEST(AICharacter, OnlyTheMachineOfTheCurrentStepMovesAMaterialWorkerOn) {
  struct Row {
    int role;
    int machineId;
    int step;
  };
  // With no sorting module beyond the first, role 1's advance from 1 wraps to 0.
  const Row rows[] = {{kRole1, 1, 0}, {kRole1, 0, 1}, {kRole4, 6, 2}, {kRole4, 1, 1}};
  for (const Row& row : rows) {
    WorkerYard yard(row.role, 9);
    yard.Hire();
    yard.worker->_stepCycle = 1;
    // The agent is stopped so that walking cannot bring the worker into other triggers and change
    // the step.
    yard.agent->SetStopped(true);
    engine::GameObject& machine = yard.world.scene().CreateObject("Crafting");
    machine.AddComponent<MachineCrafting>().ID = row.machineId;
    yard.worker->AITriggered(machine, 3);
    // No frames are run before this check: the step changes inside AITriggered itself.
    EXPECT_EQ(yard.worker->_stepCycle, row.step)
        << "role " << row.role << " entering machine " << row.machineId;
  }
}

// The first reaction is due at 2 s and the second at 3 s. Neither cancels the other, so the worker
// is sent to the loading stack at 2 s and to place 1 a second later, which is where it ends up.
TEST(AICharacter, TheLaterOfTwoPendingReactionsDecides) {
  WorkerYard yard(kRole2, 9);
  yard.HireStanding();
  yard.worker->AITriggered(yard.places[0]->gameObject(), 3);  // boxes: on to the loading stack
  yard.StepFor(1.0f);
  yard.worker->AITriggered(yard.places[0]->gameObject(), 0);  // emptied: on to place 1
  yard.StepFor(1.05f);
  EXPECT_TRUE(WorkerYard::SameSpot(yard.Destination(), yard.loadingStack->transform().position()));
  yard.StepFor(1.0f);
  EXPECT_EQ(yard.DestinationPlace(), 1);
}

// Takes nothing in. It only makes the object it is added to count as a loading stack for the
// worker.
struct LoadingStackStandIn : LoadingStackReceiver {
  void AddItem(int /*id*/, engine::Transform& /*item*/, bool /*instantSave*/) override {}
};

TEST(AICharacter, APlaceMissingFromTheSceneLeavesTheWorkerWaitingWithOneLogLine) {
  WorkerYard yard(kRole2, 9);
  // Only places 0 and 1 remain, although a machine level of 9 lets the cycle run on to 4.
  yard.worker->_warehousePlaces.resize(2);
  yard.HireStanding();
  yard.worker->AITriggered(yard.places[0]->gameObject(), 0);
  yard.StepFor(AICharacter::kMoveDelaySeconds + 0.05f);
  ASSERT_EQ(yard.DestinationPlace(), 1);
  yard.worker->AITriggered(yard.places[1]->gameObject(), 0);  // on to 2, which the array lacks
  yard.StepFor(AICharacter::kMoveDelaySeconds + 0.05f);
  engine::GameObject& loadingStack = yard.world.scene().CreateObject("Stack");
  loadingStack.AddComponent<LoadingStackStandIn>();
  // Reaching the loading stack advances the cycle even though the last place was not found, so the
  // worker does not get stuck on step 2.
  yard.worker->AITriggered(loadingStack, 0);  // on to 3, missing too
  yard.StepFor(AICharacter::kMoveDelaySeconds + 0.05f);
  EXPECT_EQ(yard.worker->_stepCycle, 3);
  EXPECT_EQ(yard.DestinationPlace(), 1) << "it stays sent to where it was";
  int lines = 0;
  for (const engine::Log::Line& line : yard.world.log().lines()) {
    if (line.text.find("_warehousePlaces has no entry") != std::string::npos) ++lines;
  }
  // Steps 2 and 3 both miss their place, but the message is written only once, which keeps a
  // worker in this state from filling the log.
  EXPECT_EQ(lines, 1);
}

struct GarbageWorkerTest : ::testing::Test {
  // The yard is a member with its own initialiser, so it is complete before this body hires the
  // worker.
  GarbageWorkerTest() { yard.Hire(); }

  engine::GameObject& Piece(glm::vec3 position) {
    engine::GameObject& piece = yard.world.scene().CreateObject("Piece");
    piece.SetTag(CarriedGarbage::kTag);
    piece.transform().SetPosition(position);
    // The collider matters for the search: a piece whose collider is disabled counts as carried
    // and is not a target.
    piece.AddComponent<engine::SphereCollider>().SetTrigger(true);
    piece.AddComponent<GarbageItem>();
    return piece;
  }
  bool SentTo(const engine::GameObject& target) const {
    return WorkerYard::SameSpot(yard.Destination(), target.transform().position());
  }
  /// The worker has handed its garbage over at the recycle machine.
  void AtTheRecycleMachine() {
    // The worker has to be busy during the trigger, as it still holds garbage when it reaches the
    // machine. Clearing the flag afterwards lets the following looks search for new pieces.
    yard.worker->SetBusyStatus(true);
    yard.worker->AITriggered(*yard.world.scene().Find("Recycle"), 0);
    yard.worker->SetBusyStatus(false);
  }

  WorkerYard yard{AICharacter::kGarbageRole};
};

TEST_F(GarbageWorkerTest, StartsForTheGarbagePoint) { EXPECT_TRUE(SentTo(*yard.garbagePoint)); }

// The looks follow the hand-over at whole seconds. The piece appears at 2.5 s, is still unnoticed
// at 2.9 s and is found by 3.1 s.
TEST_F(GarbageWorkerTest, WithNoGarbageItWaitsAtTheRecyclePointAndLooksEverySecond) {
  AtTheRecycleMachine();
  EXPECT_TRUE(SentTo(*yard.recyclePoint)) << "the first look still finds it busy";
  yard.StepFor(2.5f);
  EXPECT_TRUE(SentTo(*yard.recyclePoint));
  const engine::GameObject& piece = Piece({3.0f, 0.0f, 3.0f});
  yard.StepFor(0.4f);
  EXPECT_TRUE(SentTo(*yard.recyclePoint)) << "no look between two seconds";
  yard.StepFor(0.2f);
  EXPECT_TRUE(SentTo(piece)) << "the look at 3 s finds it";
  EXPECT_EQ(yard.worker->_targetObject.get(), &piece);
}

TEST_F(GarbageWorkerTest, APickupHeadsForTheRecyclePointTwoSecondsLater) {
  engine::GameObject& piece = Piece({1.0f, 0.0f, 1.0f});
  // The touch starts the two-second wait, and the worker becomes busy afterwards. The checks at
  // 1.9 s and 2.05 s enclose its end.
  yard.worker->AITriggered(piece, 0);
  yard.worker->SetBusyStatus(true);
  yard.StepFor(1.9f);
  EXPECT_TRUE(SentTo(*yard.garbagePoint));
  yard.StepFor(0.15f);
  EXPECT_TRUE(SentTo(*yard.recyclePoint));
}

// The wait begun by the pickup outlasts the hand-over at 0.5 s. When it ends at 2 s the worker
// carries nothing any more, so it must not be sent to the recycle point.
TEST_F(GarbageWorkerTest, APickupsWaitEndingAfterTheHandOverSendsItToGarbageNotBack) {
  yard.agent->SetStopped(true);  // so that it picks nothing more up on its way
  engine::GameObject& carried = Piece({1.0f, 0.0f, 1.0f});
  yard.worker->AITriggered(carried, 0);  // its wait ends at 2 s
  yard.worker->SetBusyStatus(true);
  yard.StepFor(0.5f);
  AtTheRecycleMachine();
  // Its collider is still enabled here, so if it stayed in the scene it could be chosen as the
  // next target.
  yard.world.scene().Destroy(carried);  // handed over
  const engine::GameObject& lying = Piece({3.0f, 0.0f, 3.0f});
  // This brings the time to 2.1 s, just past the end of the pickup's wait.
  yard.StepFor(1.6f);
  EXPECT_TRUE(SentTo(lying)) << "the recycle point would hold it there with nothing to hand over";
}

TEST_F(GarbageWorkerTest, ABusyWorkerIsSentBackToTheRecyclePointNotToNewGarbage) {
  Piece({3.0f, 0.0f, 3.0f});
  yard.worker->SetBusyStatus(true);
  // The search also gives orders: for a busy worker it returns null and sends it to the recycle
  // point.
  EXPECT_EQ(yard.worker->FindGarbageTarget(), nullptr);
  EXPECT_TRUE(SentTo(*yard.recyclePoint));
}

TEST_F(GarbageWorkerTest, GarbageInACarriedStackIsNoTarget) {
  engine::GameObject& carried = Piece({3.0f, 0.0f, 3.0f});
  // The second half of the test adds a piece with an enabled collider, which shows that the search
  // itself works and only skips the carried one.
  carried.GetComponent<engine::SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(yard.worker->FindGarbageTarget(), nullptr);
  const engine::GameObject& lying = Piece({-3.0f, 0.0f, 3.0f});
  EXPECT_EQ(yard.worker->FindGarbageTarget(), &lying);
  EXPECT_TRUE(SentTo(lying));
}

TEST_F(GarbageWorkerTest, WalksToGarbageAndRunsWhileItWalks) {
  engine::Animator& animator = yard.npc->AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  // The test reads "run" through GetBool, so the controller has to declare a parameter of that
  // name.
  controller->parameters.push_back({.name = "run"});
  controller->states.emplace_back().name = "Idle";
  animator.SetController(controller);
  yard.npc->GetComponent<CharacterAnimator>()->_animator = &animator;
  const engine::GameObject& piece = Piece({2.0f, 0.0f, -2.0f});
  yard.worker->FindGarbageTarget();
  yard.StepFor(0.2f);
  EXPECT_TRUE(animator.GetBool("run"));
  yard.StepFor(1.0f);
  EXPECT_FALSE(animator.GetBool("run")) << "arrived";
  EXPECT_EQ(yard.bag->garbageItems.size(), 1u) << "its stack picked the piece up";
  EXPECT_TRUE(yard.worker->_isBusy);
  EXPECT_FALSE(piece.GetComponent<engine::SphereCollider>()->enabled());
  // The pickup on arrival starts the usual two-second wait, after which the worker runs again.
  yard.StepFor(2.0f);
  EXPECT_TRUE(animator.GetBool("run")) << "on its way to the recycle point";
  EXPECT_TRUE(SentTo(*yard.recyclePoint));
}

// The agent's speed drops while the worker carries something and goes back to its former 3.5 once
// the stack is empty.
TEST(AICharacter, CarryingSlowsTheWorkerDown) {
  WorkerYard yard(kRole1, 9);
  yard.Hire();
  CharacterAnimator& animator = *yard.npc->GetComponent<CharacterAnimator>();
  animator.PlayerCarryingStatus(true);
  EXPECT_FLOAT_EQ(yard.agent->speed(), CharacterAnimator::kWorkerCarryingSpeed);
  animator.PlayerCarryingStatus(false);
  EXPECT_FLOAT_EQ(yard.agent->speed(), 3.5f);
}

}  // namespace
}  // namespace game
