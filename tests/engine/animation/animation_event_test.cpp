/*
 * Checks when animators call the methods named by a clip's events, and what happens when such a
 * call changes the animator or its object. Each test reads JSON, makes objects carrying an event
 * log and an animator, advances time and compares the shared journal calls_, whose order is the
 * order of the calls. Frames last a sixteenth of a second, so the event times are placed on or
 * between frame ends on purpose. The later tests cover bad data, very short loops, and events that
 * destroy, stop or wake objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AnimationEvents = testing::AnimationTest;

/// A controller "Play" with one state playing `clip`, given as a clip's JSON.
std::string PlayingOne(const std::string& clip) {
  // The text is pasted in as the value of "Clip", so it has to be a complete JSON object. Every
  // test using this shares the names "Clip", "On" and "Play".
  return R"({"clips": {"Clip": )" + clip + R"(},
             "controllers": {"Play": {"states": {"On": {"clip": "Clip"}}, "default": "On"}}})";
}

TEST_F(AnimationEvents, EventFiresOnceWhenItsTimeIsPassedWithItsArgument) {
  // The later event is listed first, so the calls follow event times and not the order in the
  // data.
  ASSERT_EQ(Read(PlayingOne(R"({"length": 3, "events": [
                                  {"time": 2.5, "method": "SetGarbage", "argument": 4},
                                  {"time": 0, "method": "Ping"}]})")),
            "");
  Animated("Truck", "Play");
  Run(kFrame);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()")) << "an event at 0 fires as the state starts";
  // 38 frames after the first one end at 0.0625 + 2.375 = 2.4375 s, one frame short of the event.
  // The next frame ends exactly on 2.5, which counts as passed.
  Run(2.375);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()")) << "2.4375 s";
  Run(kFrame);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.SetGarbage(4)")) << "2.5 s";
  Run(2.0);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.SetGarbage(4)"))
      << "a clip that holds its end fires nothing more";
}

TEST_F(AnimationEvents, LongStepFiresEveryEventItPassesInOrderAndEachLoopOnce) {
  ASSERT_EQ(Read(R"({
    "clips": {"Drop": {"length": 1, "events": [{"time": 0.7, "method": "SetGarbage", "argument": 2},
                                               {"time": 0.2, "method": "Ping"}]},
              "Blink": {"length": 0.25, "loop": true, "events": [{"time": 0.1, "method": "Ping"}]}},
    "controllers": {"Drop": {"states": {"On": {"clip": "Drop"}}, "default": "On"},
                    "Blink": {"states": {"On": {"clip": "Blink"}}, "default": "On"}}})"),
            "");
  Animated("Truck", "Drop");
  Animated("Lamp", "Blink");
  // Calling Update directly makes this a single step of 2 s, where Run would cut it into frames.
  // The truck's events all come before the lamp's, so one animator finishes its step before the
  // next begins.
  world_.animation().Update(2.0f);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.SetGarbage(2)",  //
                                  "Lamp.Ping()", "Lamp.Ping()", "Lamp.Ping()", "Lamp.Ping()",
                                  "Lamp.Ping()", "Lamp.Ping()", "Lamp.Ping()", "Lamp.Ping()"))
      << "2 s of a 0.25 s loop: eight loops";
  // The lamp's eight calls fell at 0.1, 0.35 and so on up to 1.85 s, which makes 2.1 s the next
  // one due.
  calls_.clear();
  world_.animation().Update(0.0625f);
  EXPECT_THAT(calls_, IsEmpty()) << "2.0625 s: not yet at 2.1 s";
  world_.animation().Update(0.0625f);
  EXPECT_THAT(calls_, ElementsAre("Lamp.Ping()")) << "2.125 s: past 2.1 s";
}

TEST_F(AnimationEvents, ALoopTooShortToCountFiresABoundedNumberOfTimesEachStep) {
  // A millionth of a second loops 62500 times a frame; 1e-30 s loops more often than a double
  // can count, and the step used to spin for ever on it.
  for (const char* length : {"1e-6", "1e-30"}) {
    SCOPED_TRACE(length);
    calls_.clear();
    ASSERT_EQ(Read(PlayingOne(std::string(R"({"loop": true, "length": )") + length +
                              R"(, "events": [{"time": 0, "method": "Ping"}]})")),
              "");
    GameObject& lamp = Animated("Lamp", "Play");
    Run(4 * kFrame);
    EXPECT_GE(calls_.size(), 4u);
    // For four frames the bound is 1 + 4 * 65 = 261 calls, far below the 62500 loops that a single
    // frame holds at the longer of the two lengths.
    EXPECT_LE(calls_.size(), 1u + 4u * 65u)
        << "the start, then at most 64 loops a step and the one it is in";
    world_.scene().Destroy(lamp);
    // A destroyed object goes at the end of a frame, so one more is run. A lamp left over would
    // add its calls to the next length's count.
    Run(kFrame);
  }
}

TEST_F(AnimationEvents, AClipMadeInCodeThatLoopsWithoutALengthPlaysOnceAndSaysSo) {
  ASSERT_EQ(Read(PlayingOne(R"({"length": 0, "events": [{"time": 0, "method": "Ping"}]})")), "");
  AnimationLibrary& library = world_.animation().library();
  // The clip is read without looping, and the flag is set on a copy in code. The controller's
  // state holds a pointer to its clip, so the controller is copied too and its state pointed at
  // the new clip before any animator is made.
  auto looping = std::make_shared<AnimationClip>(*library.FindClip("Clip"));
  looping->loop = true;
  auto controller = std::make_shared<AnimatorController>(*library.FindController("Play"));
  controller->states[0].clip = looping;
  library.controllers["Play"] = controller;
  Animated("Lamp", "Play");
  Animated("Lamp2", "Play");
  Run(1.0);
  EXPECT_THAT(calls_, ElementsAre("Lamp.Ping()", "Lamp2.Ping()"));
  // Two animators play the clip, yet the warning appears once.
  EXPECT_EQ(LogLines("clip \"Clip\" loops but has no length above 0; it plays once"), 1);
}

TEST_F(AnimationEvents, EventNamingNoMethodIsLoggedOnceAndTheOthersStillFire) {
  ASSERT_EQ(Read(PlayingOne(R"({"length": 0.5, "loop": true, "events": [
                                  {"time": 0.1, "method": "Honk"},
                                  {"time": 0.2, "method": "SetGarbage", "argument": "lots"},
                                  {"time": 0.3, "method": "Ping"}]})")),
            "");
  Animated("Truck", "Play");
  // Three loops of 0.5 s pass each event three times: three pings, but one log line for each of
  // the two bad events.
  Run(1.5);
  EXPECT_THAT(calls_, ElementsAre("Truck.Ping()", "Truck.Ping()", "Truck.Ping()"));
  EXPECT_EQ(LogLines("calls \"Honk\" at 0.1 s, which no component of the object has"), 1);
  EXPECT_EQ(LogLines("SetGarbage at 0.2 s: expected a whole number"), 1);
}

TEST_F(AnimationEvents, EventThatDestroysItsOwnObjectFinishesTheFrameAndTheObjectGoes) {
  ASSERT_EQ(Read(PlayingOne(R"({"length": 1, "events": [{"time": 0.3, "method": "Leave"},
                                                        {"time": 0.3, "method": "Ping"},
                                                        {"time": 0.6, "method": "Ping"}]})")),
            "");
  GameObject& truck = Animated("Truck", "Play");
  world_.scene().CreateObject("Body", &truck.transform());
  // The plain reference to the truck must not be used after it is destroyed; a Ref can still be
  // asked and then tests false.
  Ref<GameObject> handle = &truck;
  Ref<Animator> animator = &AnimatorOf(truck);
  Run(1.0);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(animator);
  EXPECT_EQ(world_.animation().animatorCount(), 0u);
  // The ping at 0.3 shares its frame with the destruction and still fires, while the one at 0.6
  // belongs to a later frame and does not.
  EXPECT_THAT(calls_, ElementsAre("Truck.Leave()", "Truck.Ping()"))
      << "the object lives to the end of the frame in which it was destroyed";
}

TEST_F(AnimationEvents, EventThatStopsItsAnimatorEndsItsStep) {
  ASSERT_EQ(Read(R"({
    "clips": {"Stop": {"length": 1, "events": [{"time": 0.25, "method": "StopAnimator"},
                                               {"time": 0.25, "method": "Ping"}]},
              "Hide": {"length": 1, "events": [{"time": 0.25, "method": "HideSelf"},
                                               {"time": 0.25, "method": "Ping"}]}},
    "controllers": {"Stop": {"states": {"On": {"clip": "Stop"}}, "default": "On"},
                    "Hide": {"states": {"On": {"clip": "Hide"}}, "default": "On"}}})"),
            "");
  GameObject& stopped = Animated("Stopped", "Stop");
  GameObject& hidden = Animated("Hidden", "Hide");
  Run(1.0);
  EXPECT_THAT(calls_, ElementsAre("Stopped.StopAnimator()", "Hidden.HideSelf()"))
      << "the events after the one that stopped the animator wait for it to play again";
  // Both objects still exist, so the count covers animators that are playing and not all that were
  // made.
  EXPECT_EQ(world_.animation().animatorCount(), 0u);

  calls_.clear();
  AnimatorOf(stopped).SetEnabled(true);
  hidden.SetActive(true);
  Run(0.125);
  // Carrying on from the stop at 0.25 s would give 0.375 here.
  EXPECT_NEAR(AnimatorOf(stopped).stateTime(), 0.125, 1e-9) << "played again from the start";
  EXPECT_NEAR(AnimatorOf(hidden).stateTime(), 0.125, 1e-9);
  // Now 0.375 s into the new run, both have passed 0.25 again, and the first event again cuts off
  // the ping at the same time.
  Run(0.25);
  EXPECT_THAT(calls_, ElementsAre("Stopped.StopAnimator()", "Hidden.HideSelf()"));
}

TEST_F(AnimationEvents, AnimatorSwitchedOnByAnEventFirstPlaysAtTheNextFrame) {
  ASSERT_EQ(Read(PlayingOne(R"({"length": 1, "events": [{"time": 0, "method": "WakeTwin"},
                                                        {"time": 0, "method": "Ping"}]})")),
            "");
  GameObject& twin = Animated("Twin", "Play");
  // Switched off before any frame has run, so the twin's events at 0 are still to come.
  twin.SetActive(false);
  Animated("Truck", "Play");
  Run(kFrame);
  EXPECT_THAT(calls_, ElementsAre("Truck.WakeTwin()", "Truck.Ping()"));
  // The truck's events at 0 are behind it, so this frame adds the twin's alone. Its own WakeTwin
  // finds it already active and changes nothing.
  Run(kFrame);
  EXPECT_THAT(calls_,
              ElementsAre("Truck.WakeTwin()", "Truck.Ping()", "Twin.WakeTwin()", "Twin.Ping()"));
}

}  // namespace
}  // namespace engine
