/*
 * Runs two money displays against a real Wallet: GameUI with its short text, map slider and splash
 * screen, and UserDataUI with whole coins. Values reach them from the saved preferences when the
 * scene loads, and afterwards through the wallet's changes. Tests that need saved money must
 * therefore store it before calling Build.
 */
#include "game/core/game_ui.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "game/core/user_data_ui.h"
#include "game/core/wallet.h"
#include "tests/support/quiet_world.h"

namespace game {
namespace {

using binwright::testing::QuietWorld;

struct GameUITest : ::testing::Test {
  // Sets the references inside the Load callback, so they are in place when the components wake.
  // The two displays get separate labels, which lets a test tell which of them reacted.
  void Build() {
    world.scene().Load([&](engine::Scene& scene) {
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
      splash = &scene.CreateObject("Splash");
      engine::GameObject& canvas = scene.CreateObject("Canvas");
      label = &scene.CreateObject("Money", &canvas.transform()).AddComponent<engine::TextLabel>();
      slider = &scene.CreateObject("Map", &canvas.transform()).AddComponent<engine::Slider>();
      ui = &canvas.AddComponent<GameUI>();
      ui->_moneyDisplayText = label;
      ui->mapMoneyProgressSlider = slider;
      ui->splashScreenLoading = splash;
      wholeLabel = &scene.CreateObject("Whole").AddComponent<engine::TextLabel>();
      whole = &wholeLabel->gameObject().AddComponent<UserDataUI>();
      whole->moneyDisplayText = wholeLabel;
    });
  }

  engine::World world{QuietWorld()};
  Wallet* wallet = nullptr;
  GameUI* ui = nullptr;
  UserDataUI* whole = nullptr;
  engine::TextLabel* label = nullptr;
  engine::TextLabel* wholeLabel = nullptr;
  engine::Slider* slider = nullptr;
  engine::GameObject* splash = nullptr;
};

TEST_F(GameUITest, AFreshGameShowsTheStartingMoneyAndAnEmptyMap) {
  Build();
  EXPECT_EQ(label->text, "20");
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(wholeLabel->text, "") << "the whole-coin label waits for the next change";
}

TEST_F(GameUITest, TheMapFillsWithLifetimeEarningsNotTheBalance) {
  // Lifetime earnings of 2,500,000 fill half the map. The balance differs, so a slider that
  // followed it would fail here.
  Save(world.prefs(), SavedKeys::PlayerForLevelMoney, 2500000.0f);
  Save(world.prefs(), SavedKeys::PlayerMoney, 1500.0f);
  Build();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(label->text, "1.5K");
  wallet->UseMoney(1000);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(label->text, "500");
}

TEST_F(GameUITest, TheWholeCoinLabelRoundsToTheNearestCoin) {
  Build();
  const struct {
    float value;
    const char* text;
  } rows[] = {{20.4f, "20"}, {20.5f, "21"}, {1500.0f, "1500"}, {-0.3f, "0"}, {-2.5f, "-3"}};
  for (const auto& row : rows) {
    // Halves round away from zero: 20.5 gives 21 and -2.5 gives -3. A value that rounds to zero
    // from below shows no minus sign.
    whole->UpdatePlayerMoney(row.value);
    EXPECT_EQ(wholeLabel->text, row.text) << row.value;
  }
  // The table left "-3" on the label, so "20" can only come from the wallet's own change, 20.25
  // rounded.
  wallet->AddMoney(0.25f);
  EXPECT_EQ(wholeLabel->text, "20");
}

TEST_F(GameUITest, TheSplashGoesAfterFourSecondsOfGameTime) {
  Build();
  // The Ref turns false once the object is destroyed, while the raw `splash` pointer would dangle.
  engine::Ref<engine::GameObject> handle(splash);
  // Checks at 3.8 s and 4.2 s, not at 4 s itself, because 0.1 is inexact in float and the summed
  // time may fall on either side.
  for (int i = 0; i < 38; ++i) world.Frame(0.1f);
  EXPECT_TRUE(handle) << "still there at 3.8 s";
  for (int i = 0; i < 4; ++i) world.Frame(0.1f);
  EXPECT_FALSE(handle) << "gone by 4.2 s";
}

TEST_F(GameUITest, DisabledLabelsStopListening) {
  Build();
  ui->SetEnabled(false);
  whole->SetEnabled(false);
  wallet->AddMoney(100);
  EXPECT_EQ(label->text, "20");
  EXPECT_EQ(wholeLabel->text, "");
  ui->SetEnabled(true);
  EXPECT_EQ(label->text, "120") << "enabling again refreshes from the wallet";
}

TEST_F(GameUITest, WithoutAWalletTheLabelsStayAndNothingIsSaved) {
  world.scene().Load([&](engine::Scene& scene) {
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    label = &canvas.AddComponent<engine::TextLabel>();
    ui = &canvas.AddComponent<GameUI>();
    ui->_moneyDisplayText = label;
    // This UserDataUI has no label assigned, so the frame also runs it with a null one.
    canvas.AddComponent<UserDataUI>();
  });
  world.Frame(0.1f);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(world.prefs().entries().empty());
}

}  // namespace
}  // namespace game
