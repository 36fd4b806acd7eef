/*
 * Checks the application and haptics services a default World carries, which keep a record of
 * calls for a test to read, and the seeding and creation event of worlds.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Services, HeadlessDefaultsRecordWhatTheGameAsked) {
  World world;
  // A reference cast throws std::bad_cast on a mismatch, so a different default service fails the
  // test here.
  auto& application = dynamic_cast<HeadlessApplication&>(world.application());
  auto& haptics = dynamic_cast<HeadlessHaptics&>(world.haptics());

  haptics.LightImpact();
  haptics.SetEnabled(false);  // the settings' vibration switch
  haptics.LightImpact();
  // Two impacts, one pulse: the one asked for while disabled isn't counted.
  EXPECT_EQ(haptics.pulses(), 1);

  EXPECT_FALSE(application.quitRequested());
  application.OpenURL("market://details?id=" + application.identifier());
  application.Quit();
  EXPECT_TRUE(application.quitRequested());
  ASSERT_EQ(application.openedAddresses().size(), 1u);
  EXPECT_EQ(application.openedAddresses()[0], "market://details?id=com.binwright.idlefactory");
}

TEST(Services, EachWorldStartsFromItsOwnSeedAndAnnouncesItself) {
  int created = 0;
  const auto id = World::Created().Subscribe([&](World&) { ++created; });
  WorldOptions a;
  a.seed = 9;
  WorldOptions b;
  b.seed = 9;
  World first(std::move(a));
  World second(std::move(b));
  // The handler refers to the local `created`, and the event isn't tied to either world, so it has
  // to be removed before this test returns.
  World::Created().Unsubscribe(id);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(first.random().NextU32(), second.random().NextU32());
}

}  // namespace
}  // namespace engine
