/*
 * Checks which boxes a line of sight counts as standing in its way. A sight is built from two end
 * points and a width, then asked about one model matrix after another. The cases vary position,
 * size and rotation, and end with a sight too short for its width.
 */
#include "render/scene/sight_line.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <limits>
#include <string>

namespace render {
namespace {

// The scale acts first and the move after it, so the position is not scaled.
glm::mat4 Placed(glm::vec3 position, glm::vec3 scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

TEST(SightLine, OnlyWhatStandsInTheWayWithinItsWidthBlocksIt) {
  // From high above and in front down to a character's chest at the origin, half a unit wide.
  const SightLine sight{{0.0f, 10.0f, -10.0f}, {0.0f, 1.0f, 0.0f}, 0.5f};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::mat4 model;
    bool blocks;
  };
  // The sight's height at depth z is 1 - 0.9z: 5.5 at z = -5, where the rail lies, and 1.45 at z =
  // -0.5, under the machine's top at 1.6. The wall's near face is 0.45 past the chest, less than
  // the width, and still must not block.
  const Case cases[] = {
      {"a machine in front of it", Placed({0.0f, 0.8f, -1.5f}, {2.2f, 1.6f, 2.0f}), true},
      {"a low crate in front, under the way", Placed({0.0f, 0.25f, -1.5f}, {0.5f, 0.5f, 0.5f}),
       false},
      {"a pillar beside the way", Placed({2.0f, 3.0f, -3.0f}, {0.5f, 6.0f, 0.5f}), false},
      {"a pillar touching the way's width", Placed({0.7f, 3.0f, -3.0f}, {0.5f, 6.0f, 0.5f}), true},
      {"a wall just behind it", Placed({0.0f, 1.5f, 0.55f}, {4.0f, 3.0f, 0.2f}), false},
      {"a long floor under it", Placed({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}), false},
      {"a thin rail across the way", Placed({0.0f, 5.5f, -5.0f}, {8.0f, 0.1f, 0.1f}), true},
      {"something behind the camera", Placed({0.0f, 12.0f, -12.0f}, {1.0f, 1.0f, 1.0f}), false},
      {"a shape scaled flat", Placed({0.0f, 5.5f, -5.0f}, {1.0f, 0.0f, 1.0f}), false},
      {"a broken transform", Placed({nan, 5.5f, -5.0f}, {1.0f, 1.0f, 1.0f}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sight.IsBlockedBy(c.model), c.blocks) << c.what;
  }
  // Turned a quarter about y, a long box lies across the way instead of along its side.
  const glm::mat4 along = Placed({1.5f, 3.0f, -3.0f}, {0.4f, 0.4f, 0.4f});
  // Four units long in z before the turn, this box then spans x from -0.5 to 3.5 and crosses the
  // sight at x = 0.
  const glm::mat4 across = glm::rotate(glm::translate(glm::mat4(1.0f), {1.5f, 3.0f, -3.0f}),
                                       glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::scale(glm::mat4(1.0f), {0.4f, 0.4f, 4.0f});
  EXPECT_FALSE(sight.IsBlockedBy(along));
  EXPECT_TRUE(sight.IsBlockedBy(across));
}

TEST(SightLine, ASightShorterThanItsWidthBlocksNothing) {
  // The ends are 0.2 apart, less than the width, and the cube below encloses both.
  const SightLine sight{{0.0f, 1.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.5f};
  EXPECT_FALSE(sight.IsBlockedBy(Placed({0.0f, 1.1f, 0.0f}, {1.0f, 1.0f, 1.0f})));
}

}  // namespace
}  // namespace render
