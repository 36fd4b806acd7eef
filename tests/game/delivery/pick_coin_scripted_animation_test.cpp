/*
 * Flies picked coin bundles in a small scene and checks their poses at chosen frames. Each test
 * starts from one bundle worth 80 that has already lived through a frame; a pickup is then Setup
 * with the player and the amount, followed by Play. From there only world frames move the flight:
 * t climbs from 0 to 1 in 32 frames, and the bundle destroys itself in the last one. Coins and
 * label therefore have to be read before that frame, or recorded as they go.
 */
#include "game/delivery/pick_coin_scripted_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/rotation.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace game {
namespace {

constexpr float kFrame = 0.0625f;  // with the default speed, t grows by 1/32 a frame: exactly

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Quaternions q and -q describe the same rotation, so the absolute dot product is compared with 1
// rather than the components one by one.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

/// Writes down where its coin stood when the bundle was destroyed.
struct LastPose : engine::Component {
  // The vector is borrowed from the test. Recording here works because a coin is disabled on its
  // way to destruction, while its transform can still be read.
  void OnDisable() override { out->push_back(transform().position()); }
  std::vector<glm::vec3>* out = nullptr;
};

struct CoinFlightTest : ::testing::Test, CoinWorld {
  CoinFlightTest() {
    bundle = &Bundle(80);
    flight = bundle->GetComponent<PickCoinScriptedAnimation>();
    world.Frame(kFrame);
  }
  // Setup has to come first: it hands over the player to follow and the amount for the label,
  // which Play then uses.
  void Pick() {
    flight->Setup(player->transform(), 80);
    flight->Play();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  engine::Transform& Coin(std::size_t i) const { return flight->coins[i]->transform(); }
  engine::Transform& Label() const { return flight->moneyText->transform(); }

  // World position of the bundle's root, from which the expected flight paths are measured.
  const glm::vec3 kRoot{4.0f, 0.0f, 2.0f};
  engine::GameObject* bundle = nullptr;
  PickCoinScriptedAnimation* flight = nullptr;
};

TEST_F(CoinFlightTest, SetupShowsThePlusAmountTurnedToTheCamera) {
  flight->Setup(player->transform(), 1500);
  EXPECT_EQ(flight->moneyText->text, "+1.5K");
  EXPECT_TRUE(flight->moneyText->enabled());
  ExpectSameRotation(Label().rotation(), engine::Euler({48.0f, 26.0f, 0.0f}));
  ExpectNear(flight->_initialTextScale, {2.0f, 2.0f, 2.0f});
  ExpectNear(flight->_textScale, {2.0f, 2.0f, 2.0f});
}

// A second generator with seed 7 repeats the scene's draws, so the order angle, r1, r2 per coin is
// part of the contract, and one extra draw before or between them would shift what follows. For a
// = 0, r1 = 0.5 and r2 = 1 the far offset is (0.5, 1, 0) and the end rotation is Euler(180, 360,
// 90).
TEST_F(CoinFlightTest, PlayDrawsAnAngleAndTwoSpreadsPerCoinInOrderAndStopsTheIdleAnimation) {
  Pick();
  engine::Random same(7);
  ASSERT_EQ(flight->_farPositions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float a = same.Range(0.0f, 6.28f);
    const float r1 = same.Range(0.5f, 1.0f);
    const float r2 = same.Range(0.5f, 1.0f);
    ExpectNear(flight->_startPositions[i], CoinWorld::kCoinOffsets[i]);
    ExpectNear(flight->_farPositions[i], {r1 * std::cos(a), r2, r1 * std::sin(a)});
    ExpectSameRotation(flight->_endRotations[i], engine::Euler({r1 * 360.0f, r2 * 360.0f, 90.0f}));
  }
  ExpectNear(flight->_rootPosition, kRoot);
  EXPECT_TRUE(flight->_isPlaying);
  EXPECT_EQ(flight->_t, 0.0f);
  EXPECT_FALSE(flight->animatorComponent->enabled());
  EXPECT_TRUE(flight->pickEffect->gameObject().activeSelf());
}

// The player walks after a quarter of the flight, yet the centre is computed from where the player
// is now: halfway from (4, 0, 2) to (-2, 0, 6) is (1, 0, 4). The swirl has reached 60 of its 120
// degrees.
TEST_F(CoinFlightTest, AtMidFlightTheCoinsAreAtTheirOutermostOffsetsAroundAFollowedPlayer) {
  Pick();
  Frames(8);
  const glm::vec3 walkedTo{-2.0f, 0.0f, 6.0f};
  player->transform().SetPosition(walkedTo);
  Frames(8);
  // Exact equality holds because sums of 1/32 have no rounding error in binary floating point.
  ASSERT_EQ(flight->_t, 0.5f);
  const glm::vec3 centre = kRoot + (walkedTo - kRoot) * 0.5f;
  const glm::quat swirl = engine::Euler({0.0f, 60.0f, 0.0f});
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(Coin(i).position(), centre + swirl * flight->_farPositions[i]);
    ExpectSameRotation(Coin(i).rotation(),
                       engine::LerpRotation(glm::quat(1, 0, 0, 0), flight->_endRotations[i], 0.5f));
  }
}

TEST_F(CoinFlightTest, AtTheEndTheCoinsSitAtThePlayerPlusTheirSwirledStartsAndTheBundleGoes) {
  std::vector<glm::vec3> last;
  for (const auto& coin : flight->coins) coin->AddComponent<LastPose>().out = &last;
  const glm::vec3 playerAt{1.0f, 0.0f, -3.0f};
  player->transform().SetPosition(playerAt);
  Pick();
  // The Ref turns false once the object is destroyed, whereas the fixture's raw pointer would
  // dangle.
  const engine::Ref<engine::GameObject> alive = bundle;
  Frames(31);
  ASSERT_TRUE(alive) << "still flying at t = 31/32";
  EXPECT_TRUE(last.empty());
  Frames(1);
  EXPECT_FALSE(alive) << "destroyed in the frame that reached t = 1";
  const glm::quat swirl = engine::Euler({0.0f, 120.0f, 0.0f});
  ASSERT_EQ(last.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(last[i], playerAt + swirl * CoinWorld::kCoinOffsets[i]);
  }
}

TEST_F(CoinFlightTest, ABundleWaitingToBePickedCostsTheFramesNothingAndStillFliesWhenPicked) {
  // Workers fill orders while nobody picks the bundles: a lying one must not be visited.
  Frames(1);
  // componentsVisited is a running total, so the cost of one frame is the difference across it. If
  // two more lying bundles leave that difference unchanged, a lying bundle costs nothing.
  const std::uint64_t before = world.scene().componentsVisited();
  Frames(1);
  const std::uint64_t idleFrame = world.scene().componentsVisited() - before;
  Bundle(10);
  Bundle(20);
  Frames(2);  // they start, then leave the pass
  const std::uint64_t later = world.scene().componentsVisited();
  Frames(1);
  EXPECT_EQ(world.scene().componentsVisited() - later, idleFrame);

  const engine::Ref<engine::GameObject> alive = bundle;
  Pick();
  Frames(32);
  EXPECT_FALSE(alive) << "a picked bundle is back on the pass and ends its flight";
}

TEST_F(CoinFlightTest, TheLabelRisesInTheFirstHalfAndPulsesTwice) {
  // The last frame before mid-flight, t = 15/32, leaves the lift at 1 + 0.2 × (1 - 1/16²).
  const float held = 3.0f * (1.0f + 0.2f * (1.0f - 1.0f / 256.0f));
  struct Row {
    int frames;
    float scale;
    float height;
  };
  const Row rows[] = {
      {8, 1.25f, 3.0f * 1.15f},  // t = 0.25: the big pulse, k = 0.75
      {16, 1.0f, held},          // t = 0.5: between pulses
      {24, 1.1f, held},          // t = 0.75: the small pulse
  };
  Pick();
  int played = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frames);
    // Row frames count from the start of the flight, so only the difference to the previous row is
    // played.
    Frames(row.frames - played);
    played = row.frames;
    ExpectNear(Label().localScale(), glm::vec3(2.0f * row.scale));
    ExpectNear(Label().localPosition(), {0.0f, row.height, 0.0f});
  }
}

// The copy's component must point at the copy's own coins and label. If it still held the
// template's, coin 0 of the original would have left its place by frame 16.
TEST_F(CoinFlightTest, ABundleMadeFromATemplateFliesItsOwnCoins) {
  engine::GameObject& copy =
      world.scene().Instantiate(*bundle, glm::vec3(-6.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
  auto* copied = copy.GetComponent<PickCoinScriptedAnimation>();
  copied->Setup(player->transform(), 10);
  copied->Play();
  Frames(16);
  EXPECT_TRUE(copied->coins[0]->transform().IsChildOf(copy.transform()));
  EXPECT_EQ(copied->moneyText->text, "+10");
  EXPECT_EQ(flight->moneyText->text, "") << "the original's label is untouched";
  ExpectNear(Coin(0).position(), kRoot + CoinWorld::kCoinOffsets[0]);
}

TEST_F(CoinFlightTest, ASpeedThatWouldNeverEndTheFlightIsLoggedAndReplaced) {
  flight->animationSpeed = 0.0f;
  Pick();
  EXPECT_TRUE(Logged("animationSpeed must be above 0; using 0.5"));
  const engine::Ref<engine::GameObject> alive = bundle;
  // With the replacement speed of 0.5 the flight takes the usual 32 frames.
  Frames(32);
  EXPECT_FALSE(alive);
}

TEST_F(CoinFlightTest, AnAbsurdRadiusIsLoggedAndHeldSoNoCoinReachesAnInfinitePosition) {
  flight->radius = 3.4e38f;
  flight->swirlAngle = 3.4e38f;
  Pick();
  EXPECT_EQ(flight->radius, PickCoinScriptedAnimation::kMaxRadius);
  EXPECT_TRUE(Logged("radius 3.4e+38 is outside -100..100; using 100"));
  // Thirty frames stop short of the 32nd, which destroys the coins this loop reads.
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    for (std::size_t i = 0; i < flight->coins.size(); ++i) {
      const glm::vec3 at = Coin(i).position();
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z))
          << "coin " << i << " at frame " << frame;
    }
  }
}

}  // namespace
}  // namespace game
