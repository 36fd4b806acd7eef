/*
 * Drives coroutines owned by components through World::Frame and checks when they resume, in what
 * order and how they end. A routine runs inside StartRoutine up to its first co_await Wait and is
 * resumed by a later frame once enough game time has passed. The tests follow progress through
 * values the routines write and through routines().count(), which falls to zero when they finish,
 * throw or lose their object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

using binwright::testing::QuietWorld;

/// Owns routines that note the game time at each step.
class Waiter : public Component {
 public:
  std::vector<double> woke;

  // Three waits leave four entries in `woke`: one from before the first wait and one after each.
  Routine WaitThrice(float seconds) {
    woke.push_back(world().time().time());
    for (int i = 0; i < 3; ++i) {
      co_await Wait(seconds);
      woke.push_back(world().time().time());
    }
  }
  // `counter` belongs to the caller, so a test can still read it after the component is freed.
  Routine Once(float seconds, int* counter) {
    co_await Wait(seconds);
    ++*counter;
  }
  Routine Throws() {
    // Waiting first makes the exception surface while a frame resumes the routine, not inside
    // StartRoutine.
    co_await Wait(0.0f);
    throw std::runtime_error("boom");
  }
};

// A world with one Waiter in its scene. The scene owns the component, so `waiter` dangles once its
// object is destroyed and a frame has run.
struct Fixture {
  World world{QuietWorld()};
  Waiter* waiter = nullptr;
  Fixture() {
    world.scene().Load(
        [&](Scene& scene) { waiter = &scene.CreateObject("Waiter").AddComponent<Waiter>(); });
  }
};

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenWakesOnGameTime) {
  Fixture f;
  f.world.Frame(0.05f);
  f.waiter->StartRoutine(f.waiter->WaitThrice(0.1f));
  EXPECT_THAT(f.waiter->woke, ElementsAre(DoubleNear(0.05, 1e-6)))
      << "the body ran before StartRoutine returned";
  // Eight frames take the clock from 0.05 to 0.45, past the last wake at 0.35.
  for (int i = 0; i < 8; ++i) f.world.Frame(0.05f);
  // Asked at 0.05; each wait ends in the first frame at least 0.1 s after the last.
  ASSERT_EQ(f.waiter->woke.size(), 4u);
  EXPECT_NEAR(f.waiter->woke[1], 0.15, 1e-6);
  EXPECT_NEAR(f.waiter->woke[2], 0.25, 1e-6);
  EXPECT_NEAR(f.waiter->woke[3], 0.35, 1e-6);
  EXPECT_EQ(f.world.routines().count(), 0u) << "a finished routine is freed";
}

TEST(Routine, ShortFloatFramesStillCountAsTheWaitTheyAddUpTo) {
  // Six frames of 1/60 s are 0.1 s, five of 0.02 s too, though the floats sum a hair apart.
  for (float frame : {1.0f / 60.0f, 0.02f}) {
    Fixture f;
    int done = 0;
    f.waiter->StartRoutine(f.waiter->Once(0.1f, &done));
    int frames = 0;
    // The cap of 100 frames turns a wait that never ends into a failure instead of a hang.
    while (done == 0 && frames < 100) {
      f.world.Frame(frame);
      ++frames;
    }
    // The quotients are 6 and 5 only up to float error; a plain cast could cut one to the number
    // below, so it is rounded.
    EXPECT_EQ(frames, static_cast<int>(std::lround(0.1f / frame))) << "frame " << frame;
  }
}

TEST(Routine, ManyRoutinesWakeInTheOrderOfTheirWaits) {
  Fixture f;
  std::vector<int> order;
  struct Noter : Component {
    Routine Note(float seconds, int id, std::vector<int>* out) {
      co_await Wait(seconds);
      out->push_back(id);
    }
  };
  Noter& noter = f.waiter->gameObject().AddComponent<Noter>();
  for (int i = 0; i < 1000; ++i) {
    // 7919 shares no factor with 1000, so the ids run through 0 to 999 once each: 0, 919, 838 and
    // so on.
    const int id = (i * 7919) % 1000;  // a shuffled set of distinct waits
    noter.StartRoutine(noter.Note(id * 0.01f, id, &order));
  }
  EXPECT_EQ(f.world.routines().count(), 1000u);
  // The longest wait is 9.99 s, and 700 frames of 1/60 s make about 11.7 s.
  for (int i = 0; i < 700; ++i) f.world.Frame(1.0f / 60.0f);
  ASSERT_EQ(order.size(), 1000u);
  // An id is its wait in hundredths of a second, so sorted ids mean sorted wakes. A frame is
  // longer than 0.01 s, so this also covers two waits that fall due in the same frame.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(Routine, ARoutineOfADestroyedObjectNeverResumes) {
  Fixture f;
  int done = 0;
  f.waiter->StartRoutine(f.waiter->Once(0.5f, &done));
  // The 60 s wait would not fall due within the 2.2 s this test runs, so the count reaches zero
  // only if destroying the object ends the routine.
  f.waiter->StartRoutine(f.waiter->Once(60.0f, &done));
  f.world.Frame(0.1f);
  f.world.scene().Destroy(f.waiter->gameObject());
  f.world.Frame(0.1f);
  EXPECT_EQ(f.world.routines().count(), 0u) << "ended with the object, not left waiting";
  for (int i = 0; i < 20; ++i) f.world.Frame(0.1f);
  EXPECT_EQ(done, 0);
}

TEST(Routine, AWaitMadeWhileRoutinesResumeWaitsForTheNextFrame) {
  Fixture f;
  struct Looper : Component {
    int steps = 0;
    Routine Loop() {
      for (;;) {
        // A wait of zero is due at once. If it were taken up again in the same pass, this loop
        // would keep Frame from returning.
        co_await Wait(0.0f);
        ++steps;
      }
    }
  };
  Looper& looper = f.waiter->gameObject().AddComponent<Looper>();
  looper.StartRoutine(looper.Loop());
  for (int i = 0; i < 5; ++i) f.world.Frame(0.1f);
  EXPECT_EQ(looper.steps, 5) << "one step a frame, never a busy loop";
}

TEST(Routine, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  world.log().SetCapture(true);
  Waiter* waiter = nullptr;
  world.scene().Load(
      [&](Scene& scene) { waiter = &scene.CreateObject("Waiter").AddComponent<Waiter>(); });
  int done = 0;
  waiter->StartRoutine(waiter->Throws());
  // Started after the throwing routine and still waiting when that one fails, so it shows that the
  // others carry on.
  waiter->StartRoutine(waiter->Once(0.1f, &done));
  for (int i = 0; i < 10; ++i) world.Frame(0.05f);
  EXPECT_TRUE(world.log().Contains("boom"));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
}  // namespace engine
