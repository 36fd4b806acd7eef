/*
 * Checks the joystick vector, the per-frame key state and the lookup between keys and their names.
 * The joystick and name tests call the code directly, while the key test presses a key between
 * frames and lets a component observe it from Update, because a press becomes visible through
 * World::Frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Input, JoystickIsShortenedToUnitLengthAndNaNReleasesIt) {
  Log log;
  log.SetSink([](Log::Level, std::string_view) {});
  log.SetCapture(true);
  Input input(log);
  // (0.3, -0.4) has length 0.5, inside the unit circle, and is kept; (3, 4) has length 5 and is
  // divided by it, giving (0.6, 0.8).
  input.SetJoystick({0.3f, -0.4f});
  EXPECT_FLOAT_EQ(input.joystick().y, -0.4f);
  input.SetJoystick({3.0f, 4.0f});
  EXPECT_FLOAT_EQ(input.joystick().x, 0.6f);
  EXPECT_FLOAT_EQ(input.joystick().y, 0.8f);
  // One NaN component zeroes both axes: the valid y of 1 is dropped too.
  input.SetJoystick({std::numeric_limits<float>::quiet_NaN(), 1.0f});
  EXPECT_EQ(input.joystick(), glm::vec2(0, 0));
  EXPECT_TRUE(log.Contains("not a number"));
}

/// Notes whether Escape was down in each of its updates.
class EscapeWatcher : public Component {
 public:
  void Update() override { seen.push_back(world().input().GetKeyDown(Key::kEscape)); }
  std::vector<bool> seen;
};

TEST(Input, AKeyIsDownForExactlyTheNextFrame) {
  World world;
  EscapeWatcher& watcher = world.scene().CreateObject("W").AddComponent<EscapeWatcher>();
  world.Frame(0.02f);
  world.input().PressKey(Key::kEscape);
  world.Frame(0.02f);
  world.Frame(0.02f);
  // The press falls between the first and second frames, and no release is sent: the key goes up
  // by itself in the third.
  EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false}));
}

TEST(Input, KeyNames) {
  const std::pair<const char*, std::optional<Key>> cases[] = {
      {"Escape", Key::kEscape}, {"escape", Key::kEscape}, {"W", Key::kW},
      {"w", Key::kW},           {"7", Key::k7},           {"Up", Key::kUp},
      {"Esc", std::nullopt},    {"", std::nullopt},       {"F13", std::nullopt},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
  EXPECT_EQ(KeyName(Key::kEscape), "Escape");
  EXPECT_EQ(KeyName(Key::kQ), "Q");
  EXPECT_EQ(KeyName(Key::k0), "0");
}

}  // namespace
}  // namespace engine
