#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

/// A 20 by 20 yard around the origin, cells of 0.25, walkers of radius 0.4.
struct Yard {
  World world{Options()};

  static WorldOptions Options() {
    WorldOptions options;
    options.logSink = [](Log::Level, std::string_view) {};
    return options;
  }
  Yard() {
    world.log().SetCapture(true);
    NavigationSettings settings;
    settings.cellSize = 0.25f;
    settings.agentRadius = 0.4f;
    settings.min = {-10, -10};
    settings.max = {10, 10};
    grid().SetSettings(settings);
  }
  NavigationGrid& grid() { return world.navigation(); }

  BoxCollider& Wall(glm::vec3 center, glm::vec3 size, const std::string& name = "Wall") {
    GameObject& object = world.scene().CreateObject(name);
    object.transform().SetPosition(center);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  int LogLines(std::string_view part) {
    int count = 0;
    for (const Log::Line& line : world.log().lines()) {
      count += line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
  }
};

float Length(const std::vector<glm::vec3>& corners) {
  float total = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i)
    total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

/// The least distance on the floor from the path to `obstacle`, sampled every 0.05 units.
float Clearance(const std::vector<glm::vec3>& corners, const Collider& obstacle) {
  const ColliderShape shape = obstacle.worldShape();
  float least = std::numeric_limits<float>::infinity();
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const float length = glm::distance(corners[i - 1], corners[i]);
    const int samples = std::max(1, static_cast<int>(length / 0.05f));
    for (int s = 0; s <= samples; ++s) {
      const glm::vec3 p =
          glm::mix(corners[i - 1], corners[i], static_cast<float>(s) / static_cast<float>(samples));
      least = std::min(least, FloorDistance(shape, {p.x, p.z}));
    }
  }
  return least;
}

// The wall from z = -4 to 4 at x = 0 stands between the two points.
constexpr glm::vec3 kWest{-5, 0, 0};
constexpr glm::vec3 kEast{5, 0, 0};

TEST(NavigationGrid, APathGoesAroundAnObstacleAndIsPulledStraight) {
  Yard yard;
  BoxCollider& wall = yard.Wall({0, 1, 0}, {1, 2, 8});
  const NavPath path = yard.grid().FindPath(kWest, kEast);
  ASSERT_EQ(path.status, PathStatus::kComplete);
  EXPECT_EQ(path.corners.front(), kWest);
  EXPECT_EQ(path.corners.back(), kEast);
  EXPECT_GE(Clearance(path.corners, wall), 0.4f - 0.2f)
      << "kept about an agent radius off the wall (cell centres, so within a cell)";
  // Over the wall's end: the wall with the radius around it is a rounded slab reaching z = 4.4;
  // the shortest way over it, tangents and arcs, is 13.65. A staircase of cells is far longer.
  EXPECT_GT(Length(path.corners), 13.04f) << "no shorter than hugging the bare wall";
  EXPECT_LT(Length(path.corners), 13.65f * 1.05f);
  EXPECT_LE(path.corners.size(), 6u) << "straight legs, not a staircase of cells";
  for (const glm::vec3& corner : path.corners) EXPECT_EQ(corner.y, 0.0f);
}

/// The least distance on the floor from the path's legs to `centre`, sampled every 0.05 units.
float Distance(const std::vector<glm::vec3>& corners, glm::vec2 centre) {
  float least = std::numeric_limits<float>::infinity();
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const glm::vec3 a = corners[i - 1];
    const glm::vec3 b = corners[i];
    const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
    for (int k = 0; k <= steps; ++k) {
      const glm::vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
      least = std::min(least, glm::distance(glm::vec2(p.x, p.z), centre));
    }
  }
  return least;
}

TEST(NavigationGrid, AvoidedAreasAreWalkedRoundUnlessThereIsNoOtherWayOrTheWalkEndsThere) {
  Yard yard;
  const AvoidArea pad{{0, 0}, 1.0f};
  const AvoidArea pads[] = {pad};

  // Open floor: round the pad, a little longer than straight through it.
  const NavPath round = yard.grid().FindPath(kWest, kEast, pads);
  ASSERT_EQ(round.status, PathStatus::kComplete);
  EXPECT_GE(Distance(round.corners, pad.centre), pad.radius - 0.05f);
  EXPECT_LT(Length(round.corners), 16.0f * 1.1f);
  EXPECT_LT(Distance(yard.grid().FindPath(kWest, kEast).corners, pad.centre), 0.3f)
      << "without the area, straight through";

  // A walk that ends or starts on the pad goes onto it.
  EXPECT_EQ(yard.grid().FindPath(kWest, {0, 0, 0}, pads).corners.back(), glm::vec3(0, 0, 0));
  EXPECT_EQ(yard.grid().FindPath({0, 0, 0}, kEast, pads).corners.back(), kEast);

  // In a corridor the pad fills, the only way is across it.
  yard.Wall({0, 1, 2.2f}, {6, 2, 2});
  yard.Wall({0, 1, -2.2f}, {6, 2, 2});
  const NavPath across = yard.grid().FindPath(kWest, kEast, pads);
  EXPECT_EQ(across.status, PathStatus::kComplete);
  EXPECT_EQ(across.corners.back(), kEast);
}

TEST(NavigationGrid, ADestinationInsideAnObstacleEndsAtTheNearestFreeCell) {
  Yard yard;
  BoxCollider& block = yard.Wall({3, 1, 0}, {2, 2, 2});
  const NavPath path = yard.grid().FindPath(kWest, {3.8f, 0, 0.2f});
  ASSERT_EQ(path.status, PathStatus::kComplete);
  const glm::vec3 end = path.corners.back();
  const float outside = FloorDistance(block.worldShape(), {end.x, end.z});
  EXPECT_GE(outside, 0.4f) << "clear of the block by the agent radius";
  EXPECT_LE(outside, 0.4f + 0.25f) << "but no further than a cell beyond";
  EXPECT_GT(end.x, 3.8f) << "past the face at x = 4, the nearest one";
  EXPECT_TRUE(yard.grid().IsWalkable(end));
}

TEST(NavigationGrid, AnUnreachableDestinationGoesAsNearAsItCan) {
  Yard yard;
  // A closed pen around (5, 0), 4 units on a side.
  yard.Wall({3, 1, 0}, {0.5f, 2, 4.5f});
  yard.Wall({7, 1, 0}, {0.5f, 2, 4.5f});
  yard.Wall({5, 1, 2}, {4.5f, 2, 0.5f});
  yard.Wall({5, 1, -2}, {4.5f, 2, 0.5f});
  const NavPath path = yard.grid().FindPath(kWest, {4, 0, 0});  // nearest the pen's west side
  ASSERT_EQ(path.status, PathStatus::kPartial);
  const glm::vec3 end = path.corners.back();
  EXPECT_LT(end.x, 3.0f) << "outside the pen, on the near side";
  EXPECT_GT(end.x, 2.0f);
  EXPECT_NEAR(end.z, 0.0f, 0.3f);
}

TEST(NavigationGrid, ASearchTakesTheShorterOfTwoWaysRoundAWall) {
  // A wall across the yard from x = -8 to 8, with gaps at both ends. The taut way through a gap
  // bends round the wall's ends with the radius added: corners near (+-8.4, +-0.65).
  struct Case {
    glm::vec3 from;
    glm::vec3 to;
    float shortest;  // through the nearer gap
  };
  const auto taut = [](std::initializer_list<glm::vec2> points) {
    float total = 0.0f;
    for (auto at = points.begin(); std::next(at) != points.end(); ++at) {
      total += glm::distance(*at, *std::next(at));
    }
    return total;
  };
  const Case cases[] = {
      {{-4, 0, -4}, {-4, 0, 4}, taut({{-4, -4}, {-8.4f, -0.65f}, {-8.4f, 0.65f}, {-4, 4}})},
      {{5, 0, -2}, {6, 0, 3}, taut({{5, -2}, {8.4f, -0.65f}, {8.4f, 0.65f}, {6, 3}})},
      {{2, 0, 6}, {-1, 0, -7}, taut({{2, 6}, {8.4f, 0.65f}, {8.4f, -0.65f}, {-1, -7}})},
  };
  Yard yard;
  yard.Wall({0, 1, 0}, {16, 2, 0.5f});
  for (const Case& c : cases) {
    const NavPath path = yard.grid().FindPath(c.from, c.to);
    ASSERT_EQ(path.status, PathStatus::kComplete) << c.from.x << ", " << c.from.z;
    EXPECT_LT(Length(path.corners), c.shortest + 0.5f)
        << "from (" << c.from.x << ", " << c.from.z << "): the nearer gap, taken tautly";
  }
}

TEST(NavigationGrid, PathsNeverCutACornerBetweenTwoObstacles) {
  Yard yard;
  NavigationSettings exact = yard.grid().settings();
  exact.cellSize = 1.0f;
  exact.agentRadius = 0.0f;  // so that only the corner rule can keep the path out of the gap
  yard.grid().SetSettings(exact);
  // Two blocks meeting corner to corner at the origin: the only gap is a point.
  yard.Wall({-1, 1, -1}, {2, 2, 2});
  yard.Wall({1, 1, 1}, {2, 2, 2});
  const NavPath path = yard.grid().FindPath({-1.5f, 0, 1.5f}, {1.5f, 0, -1.5f});
  ASSERT_EQ(path.status, PathStatus::kComplete);
  // Straight through the touching corners would be 4.24; going around either block is longer.
  EXPECT_GT(Length(path.corners), 6.0f);
}

TEST(NavigationGrid, RebuildsWhenTheStaticObstaclesChangeAndOnlyThen) {
  Yard yard;
  BoxCollider& door = yard.Wall({0, 1, 0}, {1, 2, 20}, "Door");  // across the whole yard
  GameObject& player = yard.world.scene().CreateObject("Player");
  player.AddComponent<CharacterController>();
  GameObject& worker = yard.world.scene().CreateObject("Worker");
  worker.AddComponent<NavMeshAgent>();
  worker.AddComponent<CapsuleCollider>();

  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).status, PathStatus::kPartial);
  const std::uint64_t built = yard.grid().version();
  player.transform().SetPosition({-3, 0, 1});
  worker.transform().SetPosition({-3, 0, -1});
  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).status, PathStatus::kPartial);
  EXPECT_EQ(yard.grid().version(), built) << "walkers moving are no reason to rebuild";
  door.transform().SetPosition({0, 1, 0});
  yard.grid().Refresh();
  EXPECT_EQ(yard.grid().version(), built) << "a pose set again, unchanged, is no move";

  door.transform().SetPosition({0, 1, 15});  // slides open, leaving z < 5 free
  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).status, PathStatus::kComplete);
  door.gameObject().SetActive(false);
  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).corners.size(), 2u) << "gone: a straight line";
  door.gameObject().SetActive(true);
  door.transform().SetPosition({0, 1, 0});
  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).status, PathStatus::kPartial);
}

TEST(NavigationGrid, ARebuildThatBlocksTheSameCellsKeepsItsVersionSoWalkersKeepTheirPaths) {
  Yard yard;
  BoxCollider& machine = yard.Wall({0, 1, 0}, {1, 2, 8}, "Machine");
  const NavPath before = yard.grid().FindPath(kWest, kEast);
  const std::uint64_t built = yard.grid().version();

  machine.SetSize({1.02f, 2, 8});  // swells a little, as a machine does when it is upgraded
  const NavPath swollen = yard.grid().FindPath(kWest, kEast);
  EXPECT_EQ(yard.grid().version(), built) << "the same cells are blocked";
  EXPECT_EQ(swollen.corners, before.corners);

  machine.SetSize({1, 2, 16});  // now it reaches further along the wall: other cells
  const NavPath longer = yard.grid().FindPath(kWest, kEast);
  EXPECT_GT(yard.grid().version(), built);
  EXPECT_GT(Length(longer.corners), Length(before.corners)) << "not a path remembered from before";
}

TEST(NavigationGrid, ObstaclesOverheadOrUnderfootDoNotBlock) {
  Yard yard;
  yard.Wall({0, 3, 0}, {1, 1, 20});         // a sign above a walker's head
  yard.Wall({0, 0.05f, 0}, {1, 0.1f, 20});  // a pad on the floor
  EXPECT_EQ(yard.grid().FindPath(kWest, kEast).corners.size(), 2u);
}

// --- Agents ------------------------------------------------------------------------------------

struct Walkers : Yard {
  GameObject& body = world.scene().CreateObject("Worker");
  NavMeshAgent& agent = body.AddComponent<NavMeshAgent>();
  Walkers() {
    body.transform().SetPosition({-5, 0.5f, 0});
    agent.SetSpeed(2.0f);
  }
  void Step() { world.Frame(world.time().fixedDeltaTime()); }
};

TEST(NavMeshAgent, WalksAtItsSpeedAroundObstaclesAndStopsDead) {
  Walkers yard;
  BoxCollider& wall = yard.Wall({0, 1, 0}, {1, 2, 8});
  ASSERT_TRUE(yard.agent.SetDestination({5, 0, 0}));
  EXPECT_TRUE(yard.agent.hasPath());
  const float planned = yard.agent.remainingDistance();
  EXPECT_GT(planned, 10.0f);

  std::vector<glm::vec3> walked{yard.body.transform().position()};
  const std::size_t turns = yard.agent.remainingCorners().size() - 1;
  int steps = 0;
  std::size_t cornersCut = 0;
  while (yard.agent.hasPath() && steps < 1000) {
    yard.Step();
    ++steps;
    walked.push_back(yard.body.transform().position());
    if (yard.agent.hasPath()) {
      // The full speed along the path; only a step that turns a corner cuts it.
      const float speed = glm::length(yard.agent.velocity());
      EXPECT_LE(speed, 2.0f + 1e-3f) << "step " << steps;
      cornersCut += speed < 2.0f - 1e-3f ? 1 : 0;
      EXPECT_EQ(walked.back().y, 0.5f) << "keeps its height";
    }
  }
  EXPECT_LE(cornersCut, turns);
  EXPECT_NEAR(glm::distance(walked.back(), glm::vec3(5, 0.5f, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(static_cast<float>(steps) * 2.0f * 0.02f, planned, 0.04f + 1e-3f)
      << "speed x fixed step per step, along the path it planned";
  EXPECT_GE(Clearance(walked, wall), 0.2f);
  EXPECT_EQ(yard.agent.remainingDistance(), 0.0f);
  yard.Step();
  EXPECT_EQ(yard.agent.velocity(), glm::vec3(0.0f)) << "exactly zero once arrived";
  const glm::vec3 lastLeg = glm::normalize(walked.back() - walked[walked.size() - 2]);
  EXPECT_GT(glm::dot(yard.body.transform().forward(), lastLeg), 0.99f) << "faces the way it walked";
}

TEST(NavMeshAgent, TurnsFromWhereverItWasTurnedToByOthers) {
  Walkers yard;
  yard.agent.SetDestination(kEast);
  for (int i = 0; i < 60; ++i) yard.Step();
  Transform& body = yard.body.transform();
  EXPECT_GT(body.forward().x, 0.999f) << "faces east, where it walks";

  body.SetEulerAngles({0, 270, 0});  // turned west by something else
  yard.Step();
  const float turned = glm::degrees(std::acos(std::clamp(-body.forward().x, -1.0f, 1.0f)));
  EXPECT_NEAR(turned, 360.0f * 0.02f, 0.01f) << "one step's turn away from west";
  for (int i = 0; i < 40; ++i) yard.Step();
  EXPECT_GT(body.forward().x, 0.999f) << "and back to east";
}

TEST(NavMeshAgent, KeepsTheDestinationItWasGivenAndCanBeStopped) {
  Walkers yard;
  GameObject& target = yard.world.scene().CreateObject("Target");
  target.transform().SetPosition({0, 0, 0});
  yard.agent.SetDestination(target.transform().position());
  target.transform().SetPosition({0, 0, 8});  // not followed
  yard.agent.SetStopped(true);
  for (int i = 0; i < 10; ++i) yard.Step();
  EXPECT_EQ(yard.body.transform().position(), glm::vec3(-5, 0.5f, 0));
  EXPECT_EQ(yard.agent.velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(yard.agent.hasPath());
  yard.agent.SetStopped(false);
  for (int i = 0; i < 200; ++i) yard.Step();
  EXPECT_NEAR(glm::distance(yard.body.transform().position(), glm::vec3(0, 0.5f, 0)), 0.0f, 1e-4f);
}

TEST(NavMeshAgent, FindsANewWayWhenADoorOpens) {
  struct Case {
    const char* what;
    int stepsBeforeOpening;
  };
  // Waiting at the closed door at the end of a path that fell short, or still on its way there.
  for (const Case& c : {Case{"waiting", 200}, Case{"walking", 5}}) {
    Walkers yard;
    BoxCollider& door = yard.Wall({0, 1, 0}, {1, 2, 20}, "Door");
    yard.agent.SetDestination({5, 0, 0});
    EXPECT_EQ(yard.agent.pathStatus(), PathStatus::kPartial);
    for (int i = 0; i < c.stepsBeforeOpening; ++i) yard.Step();
    EXPECT_LT(yard.body.transform().position().x, -0.8f) << c.what << ": held by the door";
    door.gameObject().SetActive(false);
    for (int i = 0; i < 400; ++i) yard.Step();
    EXPECT_NEAR(glm::distance(yard.body.transform().position(), glm::vec3(5, 0.5f, 0)), 0.0f, 1e-4f)
        << c.what;
    EXPECT_EQ(yard.agent.pathStatus(), PathStatus::kComplete) << c.what;
  }
}

TEST(NavMeshAgent, BadDestinationsAreLoggedOnceAndNeverCrash) {
  Walkers yard;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(yard.agent.SetDestination({nan, 0, 0}));
  EXPECT_FALSE(yard.agent.SetDestination({0, 0, nan}));
  EXPECT_FALSE(yard.agent.hasPath());
  EXPECT_EQ(yard.LogLines("not a number"), 1);

  EXPECT_TRUE(yard.agent.SetDestination({50, 0, 0}));
  EXPECT_TRUE(yard.agent.SetDestination({60, 0, 0}));
  EXPECT_EQ(yard.LogLines("outside"), 1);
  for (int i = 0; i < 400 && yard.agent.hasPath(); ++i) yard.Step();
  EXPECT_NEAR(yard.body.transform().position().x, 10.0f, 0.25f) << "at the yard's edge";
}

}  // namespace
}  // namespace engine
