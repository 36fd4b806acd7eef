// The shipped yard's player upgrades: their floor button, their window and what they set.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"

namespace app {
namespace {

// Ends in a slash, so the callers append a path below the card directly.
constexpr const char* kUpgradeCard = "Canvas/UpgradeWindow/Panel/Card/";

// The answer keeps its closing newline, which is why the expected texts below end in one.
std::string AskUpgradeYard(Session& session, const std::string& line) {
  std::ostringstream answer;
  session.Answer(line, answer);
  return answer.str();
}

// Reads the first object of the answer. An answer that is not JSON makes the parser throw, which
// fails the test.
bool UpgradeObjectShown(Session& session, const std::string& path) {
  return nlohmann::json::parse(AskUpgradeYard(session, "objects " + path))[0]["active"];
}

std::string UpgradeCardText(Session& session, const std::string& path) {
  return AskUpgradeYard(session, "get " + std::string(kUpgradeCard) + path + " TextLabel text");
}

TEST(UpgradesYard, TheFloorButtonOpensTheWindowWhoseButtonsBuyAndAskForAdvertisements) {
  std::unique_ptr<Session> yard = StartSeededYard("upgrades", [](engine::PreferenceStore& prefs) {
    SeedFinishedTutorial(prefs);
    // Written after the tutorial's keys, so these 10 coins stand whatever that seed stored.
    game::Save(prefs, game::SavedKeys::PlayerMoney, 10.0f);
  });
  ASSERT_TRUE(yard);
  EXPECT_EQ(nlohmann::json::parse(AskUpgradeYard(*yard, "state"))["upgrades"].dump(), "[0,0]");
  EXPECT_FALSE(UpgradeObjectShown(*yard, "Canvas/UpgradeWindow/Panel"));

  AskUpgradeYard(*yard, "teleport -4.5 7");
  // The button needs about a second of standing, so 1.2 seconds is just enough.
  AskUpgradeYard(*yard, "wait 1.2");
  EXPECT_TRUE(UpgradeObjectShown(*yard, "Canvas/UpgradeWindow/Panel")) << "a second stood";
  EXPECT_EQ(UpgradeCardText(*yard, "Capacity/Level"), "\"3<#b3bedb>/23\"\n");
  EXPECT_EQ(UpgradeCardText(*yard, "Speed/Buy/Price"), "\"5\"\n");
  // With 10 coins the capacity upgrade can be paid for, so its advertisement button stays hidden.
  EXPECT_FALSE(UpgradeObjectShown(*yard, std::string(kUpgradeCard) + "Capacity/Ad"));

  // The purchase takes 7 of the 10 coins. The 3 left cover neither the next capacity price of 10
  // nor the speed price of 5, so both advertisement buttons appear.
  AskUpgradeYard(*yard, std::string("press ") + kUpgradeCard + "Capacity/Buy");
  EXPECT_EQ(UpgradeCardText(*yard, "Capacity/Level"), "\"4<#b3bedb>/23\"\n");
  EXPECT_EQ(UpgradeCardText(*yard, "Capacity/Buy/Price"), "\"10\"\n");
  EXPECT_TRUE(UpgradeObjectShown(*yard, std::string(kUpgradeCard) + "Capacity/Ad")) << "3 < 10";
  EXPECT_TRUE(UpgradeObjectShown(*yard, std::string(kUpgradeCard) + "Speed/Ad")) << "3 < 5";

  // Pressing it only asks for the advertisement. None has been watched, so the speed level stays 0
  // and the money stays 3, and the request is the last entry in the SDK's record.
  AskUpgradeYard(*yard, std::string("press ") + kUpgradeCard + "Speed/Ad");
  const nlohmann::json state = nlohmann::json::parse(AskUpgradeYard(*yard, "state"));
  EXPECT_EQ(state["upgrades"].dump(), "[1,0]");
  EXPECT_EQ(state["money"], 3);
  EXPECT_EQ(state["sdk"].back(), "ShowRewarded(upgrade_speed)");

  AskUpgradeYard(*yard, std::string("press ") + kUpgradeCard + "Close");
  // Closing takes a moment, so the panel is looked at only after a short wait.
  AskUpgradeYard(*yard, "wait 0.2");
  EXPECT_FALSE(UpgradeObjectShown(*yard, "Canvas/UpgradeWindow/Panel"));
}

}  // namespace
}  // namespace app
