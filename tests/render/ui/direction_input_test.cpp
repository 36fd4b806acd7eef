/*
 * Exercises ResolveDirection, which reduces touch, keyboard and gamepad state to one direction
 * with y pointing up and a length of at most 1. The sources are tried in a fixed order: an active
 * touch ends the search even at zero, while keys that cancel out let the stick through. One table
 * of inputs and expected vectors covers the order, the dead zone and bad values.
 */
#include "render/ui/direction_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace render {
namespace {

TEST(DirectionInput, TouchWinsThenKeysThenTheGamepadStick) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float diagonal = std::sqrt(0.5f);
  const auto keys = [](bool up, bool down, bool left, bool right) {
    DirectionInput input;
    input.up = up;
    input.down = down;
    input.left = left;
    input.right = right;
    return input;
  };
  const auto stick = [](glm::vec2 axes) {
    DirectionInput input;
    input.gamepadConnected = true;
    input.gamepadStick = axes;
    return input;
  };
  // Touch passes through as it is: it is neither normalised to length 1 nor flipped in y, unlike
  // the stick.
  DirectionInput touchOverKeys = keys(true, false, false, false);
  touchOverKeys.touchActive = true;
  touchOverKeys.touch = {0.3f, -0.4f};
  DirectionInput touchInItsDeadZone = stick({1, 0});
  touchInItsDeadZone.touchActive = true;
  DirectionInput wasd;
  wasd.w = wasd.d = true;
  // The stick alone would give (0, -1) here, so a result of (-1, 0) shows that the key replaced it
  // and was not added to it.
  DirectionInput keysOverStick = stick({0, 1});
  keysOverStick.left = true;
  // A and the right arrow are opposite directions from different key sets, so they cancel only if
  // both sets are merged first.
  DirectionInput cancelledKeys = stick({0, -1});
  cancelledKeys.a = cancelledKeys.right = true;
  DirectionInput unplugged = stick({1, 0});
  unplugged.gamepadConnected = false;

  // The stick's dead zone is 0.2 of its travel and the rest is stretched to 0..1: 0.6 gives (0.6 -
  // 0.2) / 0.8 = 0.5, and 0.21 gives 0.0125, so there is no jump at the edge. One NaN axis
  // discards the other axis as well.
  const struct {
    const char* what;
    DirectionInput input;
    glm::vec2 direction;
  } rows[] = {
      {"nothing held", {}, {0, 0}},
      {"touch over keys", touchOverKeys, {0.3f, -0.4f}},
      {"an active touch in its dead zone still wins", touchInItsDeadZone, {0, 0}},
      {"up", keys(true, false, false, false), {0, 1}},
      {"down", keys(false, true, false, false), {0, -1}},
      {"left", keys(false, false, true, false), {-1, 0}},
      {"up and right", keys(true, false, false, true), {diagonal, diagonal}},
      {"up and down cancel", keys(true, true, false, false), {0, 0}},
      {"W and D", wasd, {diagonal, diagonal}},
      {"keys over the stick", keysOverStick, {-1, 0}},
      {"cancelled keys leave it to the stick", cancelledKeys, {0, 1}},
      {"stick pushed up (its y is down)", stick({0, -1}), {0, 1}},
      {"stick inside the dead zone", stick({0.15f, 0.1f}), {0, 0}},
      {"stick just outside the dead zone", stick({0.21f, 0}), {0.0125f, 0}},
      {"stick half way", stick({0.6f, 0}), {0.5f, 0}},
      {"stick past its rim", stick({1, 1}), {diagonal, -diagonal}},
      {"stick not a number", stick({nan, 0.5f}), {0, 0}},
      {"stick unplugged", unplugged, {0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const glm::vec2 direction = ResolveDirection(row.input);
    EXPECT_NEAR(direction.x, row.direction.x, 1e-5f);
    EXPECT_NEAR(direction.y, row.direction.y, 1e-5f);
  }
}

}  // namespace
}  // namespace render
