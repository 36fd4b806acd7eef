// The speed boost on the shipped yard: the in-scene button opens its popup, a watched
// advertisement doubles the machines' pace for five simulated minutes, then it ends.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"

namespace app {
namespace {

class BoostsYard : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so the tests dereference yard_
  // without checking it again.
  void SetUp() override { ASSERT_TRUE(yard_); }

  // A command that gives no answer reads as an empty string here; State would then throw, since an
  // empty string is not JSON.
  std::string Ask(const std::string& line) { return yard_->console().Execute(line).value_or(""); }
  nlohmann::json State() { return nlohmann::json::parse(Ask("state")); }

  std::unique_ptr<Session> yard_ = StartSeededYard("boosts", SeedFinishedTutorial);
};

TEST_F(BoostsYard, AWatchedSpeedAdvertisementDoublesTheMachinesPaceForFiveMinutes) {
  const nlohmann::json before = State();
  EXPECT_EQ(before["boosts"]["speed"], 0.0);
  // Both paces are read before the boost, so the checks below compare against this yard's own
  // values and not fixed numbers.
  const double step = before["machines"][0]["step"];
  const double cycle = before["recycleCycle"];

  ASSERT_EQ(Ask("teleport 9.6 1.0"), "ok");
  Ask("wait 1.5");
  ASSERT_EQ(Ask("objects Canvas/Ads/SpeedPopup/Panel").find("\"active\":false"), std::string::npos)
      << "a second of standing opens the popup";
  Ask("ad watch");
  ASSERT_EQ(Ask("press Canvas/Ads/SpeedPopup/Panel/Card/Watch"), "ok");
  Ask("wait 1");
  const nlohmann::json boosted = State();
  // One simulated second has passed since the press, so about 299 of the 300 seconds are left.
  EXPECT_GT(boosted["boosts"]["speed"], 298.0);
  EXPECT_LE(boosted["boosts"]["speed"], 300.0);
  EXPECT_EQ(boosted["boosts"]["money"], 0.0);
  // The cycle is a duration, so double pace halves it, while the machine's step grows by 0.007.
  EXPECT_DOUBLE_EQ(boosted["recycleCycle"], cycle / 2);
  EXPECT_NEAR(boosted["machines"][0]["step"].get<double>(), step + 0.007, 1e-6);
  EXPECT_NE(Ask("objects Canvas/Ads/SpeedPopup/Panel").find("\"active\":false"), std::string::npos)
      << "the grant closes it";
  // 299 seconds are 4 minutes and 59; the quotes belong to the console's answer.
  EXPECT_EQ(Ask("get Yard/Ads/SpeedBoostButton/Timer TextLabel text"), "\"4:59\"");

  // 1 + 298 seconds leaves about one second of boost; the next 1.5 take the total to 300.5, past
  // the end.
  Ask("wait 298");
  EXPECT_GT(State()["boosts"]["speed"], 0.0);
  Ask("wait 1.5");
  const nlohmann::json after = State();
  EXPECT_EQ(after["boosts"]["speed"], 0.0);
  EXPECT_DOUBLE_EQ(after["recycleCycle"], cycle);
  EXPECT_DOUBLE_EQ(after["machines"][0]["step"], step);
}

}  // namespace
}  // namespace app
