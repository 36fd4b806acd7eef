/*
 * Drives animators with controllers written as JSON text and checks their current state, state
 * time, parameter values and the clip events that fire. Most tests read the text first, then make
 * an object that names one of its controllers, set parameters and let time run; a parameter takes
 * effect on the state at the next step, not when it is set. Event calls gather in calls_, so the
 * number of entries there tells how many runs of a clip got past the event's time.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/animation/animation_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Animator = engine::Animator;
using AnimatorStates = testing::AnimationTest;

// A window: the bool "show" drives a panel between a hidden and a shown state.
constexpr const char* kWindow = R"({
  "clips": {
    "Show": {"length": 0.25, "curves": {".": {"scale": [[0, [0, 0, 0]], [0.25, [1, 1, 1]]]}}},
    "Hide": {"length": 0.25, "curves": {".": {"scale": [[0, [1, 1, 1]], [0.25, [0, 0, 0]]]}}}
  },
  "controllers": {"Window": {
    "parameters": {"show": false},
    "states": {"Hidden": {"clip": "Hide"}, "Shown": {"clip": "Show"}},
    "default": "Hidden",
    "transitions": [{"from": "Hidden", "to": "Shown", "when": ["show"]},
                    {"from": "Shown", "to": "Hidden", "when": ["!show"]}]
  }}})";

TEST_F(AnimatorStates, WindowShowsAndHidesOnTheBoolShow) {
  ASSERT_EQ(Read(kWindow), "");
  GameObject& panel = Animated("Panel", "Window");
  Animator& animator = AnimatorOf(panel);
  EXPECT_EQ(animator.currentStateName(), "Hidden") << "the default state, before any step";
  // Twice the 0.25 s of Hide, so the scale has come to rest on the clip's last key, which is 0.
  Run(0.5);
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.0f));

  animator.SetBool("show", true);
  // This single step takes the transition and samples Show at 0 s, where the scale key is still 0.
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Shown");
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.0f)) << "a new state starts at 0 s";
  Run(0.125);
  // 0.125 s is half of the 0.25 s clip, so the scale lies midway between its keys 0 and 1.
  EXPECT_NEAR(panel.transform().localScale().x, 0.5f, 1e-5f);
  Run(1.0);
  EXPECT_EQ(animator.currentStateName(), "Shown") << "a bool stays as set";
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(1.0f));

  animator.SetBool("show", false);
  // The extra frame is spent on entering Hidden; the 0.25 s after it plays Hide through to its
  // last key.
  Run(0.25 + kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hidden");
  EXPECT_EQ(panel.transform().localScale(), glm::vec3(0.0f));
}

// A gate with nothing to play in either state: each rests at once, and its time runs at the
// speed of the state it rests in.
constexpr const char* kGate = R"({
  "controllers": {"Gate": {
    "parameters": {"open": false},
    "states": {"Shut": {"speed": 2}, "Open": {"speed": 0.5}},
    "default": "Shut",
    "transitions": [{"from": "Shut", "to": "Open", "when": ["open"]},
                    {"from": "Open", "to": "Shut", "when": ["!open"]}]
  }}})";

TEST_F(AnimatorStates, ARestingStateCountsTimeAtItsOwnSpeedAfterEveryChangeOfState) {
  ASSERT_EQ(Read(kGate), "");
  Animator& animator = AnimatorOf(Animated("Gate", "Gate"));
  struct Leg {
    bool open;
    const char* state;
    double speed;
  };
  // The third leg goes back to Shut, so a speed carried over from Open would show as 0.5 instead
  // of 2. The first leg sets the value the parameter already has and so changes no state.
  const Leg legs[] = {{false, "Shut", 2.0}, {true, "Open", 0.5}, {false, "Shut", 2.0}};
  for (const Leg& leg : legs) {
    animator.SetBool("open", leg.open);
    Run(kFrame);  // the step that enters the state, which starts at 0 s
    // Measuring from here lets the first leg, which was in Shut already, be checked in the same
    // way as the legs that have just entered their state.
    const double entered = animator.stateTime();
    Run(1.0);
    EXPECT_EQ(animator.currentStateName(), leg.state);
    // One second of running adds 2 s to the time of Shut and 0.5 s to that of Open.
    EXPECT_NEAR(animator.stateTime() - entered, leg.speed, 1e-9) << leg.state;
  }
}

// A truck: the trigger "in" plays one run of its clip, which returns to Idle at its end.
constexpr const char* kTruck = R"({
  "clips": {"TruckIn": {"length": 1, "events": [{"time": 0.5, "method": "Ping"}]}},
  "controllers": {"Truck": {
    "parameters": {"in": "trigger"},
    "states": {"Idle": {}, "In": {"clip": "TruckIn"}},
    "default": "Idle",
    "transitions": [{"from": "Idle", "to": "In", "when": ["in"]},
                    {"from": "In", "to": "Idle", "exitTime": true}]
  }}})";

TEST_F(AnimatorStates, TriggerPlaysOneRunThatEndsAtTheClipsEnd) {
  ASSERT_EQ(Read(kTruck), "");
  GameObject& truck = Animated("Truck", "Truck");
  Animator& animator = AnimatorOf(truck);
  // With the trigger unset, Idle has no transition to take, however long it runs.
  Run(0.25);
  EXPECT_EQ(animator.currentStateName(), "Idle");

  animator.SetTrigger("in");
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "In");
  EXPECT_FALSE(animator.GetBool("in")) << "the transition consumed the trigger";
  // The clip starts at 0 s in the step above, so this brings it to 0.9375 s: past the event at 0.5
  // s but one frame short of the exit at 1 s.
  Run(0.9375);
  EXPECT_EQ(animator.currentStateName(), "In") << "0.9375 s into a 1 s clip";
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Idle") << "left at the clip's end";
  // Three more seconds leave room for further runs of the 1 s clip, so a trigger that was still
  // set would show as a second Ping.
  Run(3.0);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()")) << "one trigger, one run";
}

TEST_F(AnimatorStates, TriggerSetDuringARunWaitsAndPlaysOneMoreRun) {
  ASSERT_EQ(Read(kTruck), "");
  GameObject& truck = Animated("Truck", "Truck");
  Animator& animator = AnimatorOf(truck);
  animator.SetTrigger("in");
  // Entering In uses up the first trigger, so the ones set below can only be for a later run.
  Run(0.25);
  ASSERT_EQ(animator.currentStateName(), "In");

  animator.SetTrigger("in");
  animator.SetTrigger("in");  // a trigger is set or not: twice is once
  // At most 0.75 s of the 1 s clip has played by now, so the exit at its end cannot have come yet.
  Run(0.5);
  EXPECT_EQ(animator.currentStateName(), "In");
  EXPECT_TRUE(animator.GetBool("in")) << "no transition from In takes it, so it stays set";

  // Long enough for the first run to end, for Idle to take the waiting trigger and for a second 1
  // s run to end as well. A third Ping would mean that the two sets had been counted separately.
  Run(5.0);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_FALSE(animator.GetBool("in"));
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.Ping()"));
}

TEST_F(AnimatorStates, ResetTriggerTakesBackATriggerNotYetUsed) {
  ASSERT_EQ(Read(kTruck), "");
  Animator& animator = AnimatorOf(Animated("Truck", "Truck"));
  animator.SetTrigger("in");
  // No step runs between the set and the reset, so no transition gets to see the trigger.
  animator.ResetTrigger("in");
  // Had a run started, 2 s would have carried it past the event at 0.5 s.
  Run(2.0);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_THAT(calls_, IsEmpty());
}

TEST_F(AnimatorStates, ExitTimeOfALoopingClipWaitsForTheEndOfTheLoop) {
  ASSERT_EQ(Read(R"({
    "clips": {"Spin": {"length": 0.5, "loop": true}},
    "controllers": {"Fan": {
      "parameters": {"stop": false},
      "states": {"Spinning": {"clip": "Spin"}, "Stopped": {}},
      "default": "Spinning",
      "transitions": [{"from": "Spinning", "to": "Stopped", "when": ["stop"], "exitTime": true}]
    }}})"),
            "");
  Animator& animator = AnimatorOf(Animated("Fan", "Fan"));
  // One loop lasts 0.5 s, so 0.625 s is 0.125 s into the second, which ends at 1 s.
  Run(0.625);  // into the second loop
  // The condition holds from here on, but with "exitTime" the transition also needs the end of a
  // loop, and the one at 0.5 s has already gone by.
  animator.SetBool("stop", true);
  Run(0.3125);
  EXPECT_EQ(animator.currentStateName(), "Spinning") << "0.9375 s: the loop is not over";
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Stopped") << "1 s: the second loop ended";
}

TEST_F(AnimatorStates, AnyStateTransitionLeavesEveryOtherStateButDoesNotRestartItsTarget) {
  ASSERT_EQ(Read(R"({
    "controllers": {"Worker": {
      "parameters": {"go": "trigger", "home": false},
      "states": {"Home": {}, "Away": {}},
      "default": "Home",
      "transitions": [{"from": "*", "to": "Home", "when": ["home"]},
                      {"from": "Home", "to": "Away", "when": ["go"]}]
    }}})"),
            "");
  Animator& animator = AnimatorOf(Animated("Worker", "Worker"));
  animator.SetTrigger("go");
  Run(kFrame);
  ASSERT_EQ(animator.currentStateName(), "Away");
  // A plain bool stays true, so the condition of the "*" transition holds on every later step,
  // also while in Home. Were Home entered again each time, its state time would keep going back to
  // 0 and not reach 0.5.
  animator.SetBool("home", true);
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Home");
  Run(0.5);
  EXPECT_NEAR(animator.stateTime(), 0.5, 1e-9) << "held in Home, not entered again each step";
}

// The player: "run" is held true by code that sets it every frame.
class Runner : public Component {
 public:
  void Update() override {
    // The pointer is used without a check, so a Runner needs an Animator on the same object. The
    // call comes before the animation step of the same frame, which is why the step finds the bool
    // set.
    if (running) GetComponent<Animator>()->SetBool("run", true);
  }
  bool running = false;
};

TEST_F(AnimatorStates, AutoResetBoolFallsBackAtTheFirstStepItWasNotSetBefore) {
  ASSERT_EQ(Read(R"({
    "controllers": {"Player": {
      "parameters": {"run": "auto-reset", "carrying": false},
      "states": {"Idle": {}, "Run": {}},
      "default": "Idle",
      "transitions": [{"from": "Idle", "to": "Run", "when": ["run"]},
                      {"from": "Run", "to": "Idle", "when": ["!run"]}]
    }}})"),
            "");
  GameObject& player = Animated("Player", "Player");
  Runner& runner = player.AddComponent<Runner>();
  Animator& animator = AnimatorOf(player);

  runner.running = true;
  Run(0.5);
  EXPECT_EQ(animator.currentStateName(), "Run") << "set again before every step";
  EXPECT_TRUE(animator.GetBool("run")) << "readable until the next step";

  // Set in the same frame in which "run" gets no set, to show that the drop touches the auto-reset
  // parameter alone.
  animator.SetBool("carrying", true);
  runner.running = false;
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Idle") << "one step without a set";
  EXPECT_FALSE(animator.GetBool("run"));
  EXPECT_TRUE(animator.GetBool("carrying")) << "a plain bool keeps its value";

  // The Runner is switched off, so this is the only set. The first step keeps the value and goes
  // from Idle to Run; the second finds no new set, drops it to false, and "!run" leads back to
  // Idle.
  animator.SetBool("run", true);  // set once, between frames
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Run") << "the next step sees it";
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Idle") << "and the one after has dropped it";
}

TEST_F(AnimatorStates, BadParameterNamesAndKindsAreLoggedOnceAndIgnored) {
  ASSERT_EQ(Read(kTruck), "");
  Animator& animator = AnimatorOf(Animated("Truck", "Truck"));
  Animator& other = AnimatorOf(Animated("Other", "Truck"));
  // Three rounds with three uses of "inn" each, spread over two animators of one controller, make
  // nine bad calls that must give a single log line.
  for (int i = 0; i < 3; ++i) {
    animator.SetBool("inn", true);
    other.SetTrigger("inn");
    EXPECT_FALSE(animator.GetBool("inn"));
    animator.SetBool("in", true);  // a trigger, not a bool
  }
  // If setting "in" as a bool had fired the trigger, 2 s would be enough for the Ping to be
  // called.
  Run(2.0);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_EQ(LogLines("no parameter \"inn\""), 1);
  EXPECT_EQ(LogLines("\"in\" of controller \"Truck\" is a trigger"), 1);
}

TEST_F(AnimatorStates, DisablingRewindsToTheDefaultStateAndValues) {
  ASSERT_EQ(Read(kWindow), "");
  GameObject& panel = Animated("Panel", "Window");
  Animator& animator = AnimatorOf(panel);
  animator.SetBool("show", true);
  Run(0.5);
  ASSERT_EQ(animator.currentStateName(), "Shown");
  // Deactivating the object takes its animator out of the animation system's count at once, with
  // no step in between.
  panel.SetActive(false);
  EXPECT_EQ(world_.animation().animatorCount(), 0u);
  // State and parameter are read before the next step, so the rewind cannot depend on one. The
  // frame after that shows that the earlier "show" does not come back and lead to Shown.
  panel.SetActive(true);
  EXPECT_EQ(animator.currentStateName(), "Hidden");
  EXPECT_FALSE(animator.GetBool("show"));
  Run(kFrame);
  EXPECT_EQ(animator.currentStateName(), "Hidden");
}

TEST_F(AnimatorStates, MissingControllerIsLoggedOnceAndTheAnimatorStaysStill) {
  GameObject& truck = Animated("Truck", "Nowhere");
  truck.transform().SetLocalPosition({1, 2, 3});
  // With no controller there is no parameter to set; the call must neither fail nor add a second
  // line about the missing controller.
  AnimatorOf(truck).SetTrigger("in");
  Run(1.0);
  EXPECT_EQ(AnimatorOf(truck).currentStateName(), "");
  EXPECT_EQ(truck.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(LogLines("no animation controller is named \"Nowhere\""), 1);
}

TEST_F(AnimatorStates, CopyOfAnAnimatedObjectPlaysItsControllerAfresh) {
  ASSERT_EQ(Read(kTruck), "");
  GameObject& truck = Animated("Truck", "Truck");
  AnimatorOf(truck).SetTrigger("in");
  Run(0.25);
  ASSERT_EQ(AnimatorOf(truck).currentStateName(), "In");

  // Copied in the middle of a run, before the event at 0.5 s: the original still has its Ping to
  // come, while the copy starts in Idle at 0 s with no trigger set.
  GameObject& copy = world_.scene().Instantiate(truck);
  EXPECT_EQ(AnimatorOf(copy).currentStateName(), "Idle");
  EXPECT_EQ(AnimatorOf(copy).stateTime(), 0.0);
  AnimatorOf(copy).SetTrigger("in");
  // One second takes both objects past 0.5 s. Both calls read "Truck.Ping()", so it is their
  // number that shows each object played its own run.
  Run(1.0);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.Ping()")) << "the copy's own run";
}

}  // namespace
}  // namespace engine
