/*
 * Plays the boosts, the free money and the interstitials through whole frames of a small world,
 * then checks what the player would see and what the provider was asked for. A test builds an
 * AdsWorld, requests a reward with `Reward`, which also settles it in the headless provider, and
 * lets time pass with `Play` or `Frame`. Results are read from the multipliers, the timers, the
 * wallet, the popups and the provider's recorded calls. The free amount depends on the machines'
 * level, so tests that need a real offer set that level before they open a popup.
 */
#include "game/monetisation/ads_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/products_database.h"
#include "game/core/saved_keys.h"
#include "game/core/tags.h"
#include "game/core/wallet.h"
#include "game/monetisation/ads_view.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/production/machines_manager.h"
#include "tests/game/monetisation/sdk_fixture.h"
#include "tests/support/window_controller.h"

namespace game {
namespace {

/// The advertisement manager with the speed boost's display and button, the money boost's two,
/// three popups, a wallet and the product prices the free money is worked out from.
struct AdsWorld : SdkWorld {
  AdsWorld() {
    world.scene().Load([this](engine::Scene& scene) {
      engine::GameObject& core = scene.CreateObject("Ads");
      wallet = &core.AddComponent<Wallet>();
      machines = &core.AddComponent<MachinesManager>();
      // With one product at price 5, an offer at level 1 lies between 10 x 5 = 50 and 24 x 5 =
      // 120, while level 0 finds no product and offers 0.
      core.AddComponent<ProductsDatabase>().productItems = {
          {.ID = 100, .ObjectPrefab = {}, .Price = 5}};
      ads = &core.AddComponent<ADSManager>();
      view = &core.AddComponent<ADSView>();
      // Popup, timer and button share the number i, and the button's id repeats it because a
      // button opens the popup of its id. No button is given a position, so the three stay where
      // they were created, and a test looks at the popup with its own button's number.
      for (int i = 0; i < 3; ++i) {
        engine::GameObject& popup = scene.CreateObject("Popup" + std::to_string(i));
        view->adsPopupsWrapper.push_back(&popup.AddComponent<engine::Animator>());
        view->adsPopupsWrapper.back()->SetController(binwright::testing::WindowController());
        engine::GameObject& display = scene.CreateObject("Timer" + std::to_string(i));
        // The displays start hidden, so one found active later was shown by a boost.
        display.SetActive(false);
        ads->timerWrapper.push_back(&display);
        ads->timerDisplayText.push_back(&display.AddComponent<engine::TextLabel>());
        engine::GameObject& button = scene.CreateObject("Button" + std::to_string(i));
        button.AddComponent<engine::BoxCollider>().SetTrigger(true);
        ads->buttonAds.push_back(&button.AddComponent<UIButton_Ads>());
        ads->buttonAds.back()->id = i;
      }
      engine::GameObject& speedBar = scene.CreateObject("SpeedBar");
      speedBar.SetActive(false);
      ads->speedMultipleDisplayProgress = &speedBar.AddComponent<engine::Image>();
      player = &scene.CreateObject("Player");
      player->SetTag(kPlayerTag);
      // Ten units away from the buttons, so a visit begins when a test moves the player onto one.
      player->transform().SetPosition({10.0f, 0.0f, 0.0f});
      player->AddComponent<engine::SphereCollider>();
    });
    // The components start in this frame. The first banner request comes from it, before a test
    // does anything.
    Frame();
  }

  /// Asks for reward `id` and settles the advertisement with `outcome`.
  void Reward(int id, SimulatedAdProvider::Outcome outcome = SimulatedAdProvider::Outcome::kWatch) {
    // The request comes first, so `Ask` settles this one and leaves no outcome behind for a later
    // request. The provider raises the event at the next frame, so without `Frame` the reward
    // would not yet be granted on return.
    ads->ShowReward(id);
    provider().Ask(outcome);
    Frame();
  }
  int Calls(const std::string& call) {
    // One local vector supplies both iterators. The count covers what the provider still keeps,
    // its fifty latest calls.
    const std::vector<std::string> calls = provider().calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  bool PopupOpen(int id) { return view->adsPopupsWrapper[id]->GetBool("show"); }
  std::string SpeedText() { return ads->timerDisplayText[0]->text; }

  Wallet* wallet = nullptr;
  MachinesManager* machines = nullptr;
  ADSManager* ads = nullptr;
  ADSView* view = nullptr;
  engine::GameObject* player = nullptr;
};

TEST(AdsCountdownText, ShowsMinutesAndRoundedSeconds) {
  // Minutes are cut down and the remaining seconds rounded without a carry: 299.98 is 4 minutes
  // and 59.98 seconds, which gives 4:60 and not 5:00. A time just below zero reads 0:00, so a last
  // frame that overshoots shows no minus sign.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{125.2f, "2:05"}, {299.98f, "4:60"}, {299.4f, "4:59"}, {60.0f, "1:00"},
               {59.6f, "0:60"},  {0.3f, "0:00"},    {-0.01f, "0:00"}, {0.0f, "0:00"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ADSManager::CountdownText(c.seconds), c.text) << c.seconds;
  }
}

TEST(AdsManager, TheSpeedBoostCountsDownFromFourSixtyAndEndsAfterFiveMinutes) {
  AdsWorld ads;
  ads.Reward(ADSManager::kRewardSpeedBoost);
  EXPECT_EQ(ADSManager::SpeedMultiple, 2);
  EXPECT_EQ(ADSManager::MoneyMultiple, 1);
  EXPECT_TRUE(ads.ads->buttonAds[0]->IsDisable);
  EXPECT_FALSE(ads.ads->buttonAds[1]->IsDisable);
  EXPECT_TRUE(ads.ads->timerWrapper[0]->activeSelf());
  EXPECT_FALSE(ads.ads->timerWrapper[1]->activeSelf());
  EXPECT_TRUE(ads.ads->speedMultipleDisplayProgress->gameObject().activeSelf());
  // A counted frame leaves slightly less than 300 seconds, which is why the first text is 4:60.
  ads.Frame();
  EXPECT_EQ(ads.SpeedText(), "4:60");
  ads.Play(1.0f);
  EXPECT_EQ(ads.SpeedText(), "4:59");
  // The bar shows the share of the 300 seconds left. The tolerance of 0.001 is 0.3 seconds, enough
  // for the few single frames run besides the full second.
  EXPECT_NEAR(ads.ads->speedMultipleDisplayProgress->fillAmount(), 299.0f / 300.0f, 0.001f);

  // 1 + 298.5 seconds have now been played, and the next second carries the total past 300.
  ads.Play(298.5f);
  EXPECT_EQ(ADSManager::SpeedMultiple, 2) << "still running half a second before its end";
  ads.Play(1.0f);
  EXPECT_EQ(ADSManager::SpeedMultiple, 1);
  EXPECT_EQ(ads.ads->SpeedBoostSecondsLeft(), 0.0f);
  EXPECT_FALSE(ads.ads->buttonAds[0]->IsDisable);
  EXPECT_FALSE(ads.ads->timerWrapper[0]->activeSelf());
  EXPECT_FALSE(ads.ads->speedMultipleDisplayProgress->gameObject().activeSelf());
}

TEST(AdsManager, TheMoneyBoostShowsBothDisplaysAndARestartRunsAFreshFiveMinutes) {
  AdsWorld ads;
  ads.Reward(ADSManager::kRewardMoneyBoost);
  EXPECT_EQ(ADSManager::MoneyMultiple, 2);
  EXPECT_EQ(ADSManager::SpeedMultiple, 1);
  EXPECT_TRUE(ads.ads->timerWrapper[1]->activeSelf());
  EXPECT_TRUE(ads.ads->timerWrapper[2]->activeSelf());
  EXPECT_TRUE(ads.ads->buttonAds[2]->IsDisable);
  // With 100 seconds left, adding a second boost would give about 400, so the 300 expected below
  // tells a restart from an extension.
  ads.Play(200.0f);
  ads.Reward(ADSManager::kRewardMoneyBoost);
  EXPECT_NEAR(ads.ads->MoneyBoostSecondsLeft(), 300.0f, 0.1f) << "restarted, not added up";
  // 450 seconds after the first request the boost still has about 50 left, which it can owe only
  // to the restart. The 51 seconds played below then end it.
  ads.Play(250.0f);
  EXPECT_EQ(ADSManager::MoneyMultiple, 2);
  EXPECT_EQ(ads.ads->timerDisplayText[2]->text, ads.ads->timerDisplayText[1]->text);
  ads.Play(51.0f);
  EXPECT_EQ(ADSManager::MoneyMultiple, 1);
}

TEST(AdsManager, AWatchedRewardIsGrantedOnceAndAFailedOneNotAtAll) {
  AdsWorld ads;
  // Level 1 makes the offer more than zero; at level 0 the wallet would stay the same whether or
  // not the reward was granted.
  ads.machines->_level = 1;
  ads.view->ShowWindow(UIButton_Ads::kFreeMoneyPopup);
  const float offered = ads.view->_rewardFreeMoney;
  const float before = ads.wallet->GetMoney();
  ads.Reward(ADSManager::kRewardFreeMoney, SimulatedAdProvider::Outcome::kFail);
  EXPECT_EQ(ads.wallet->GetMoney(), before);
  EXPECT_TRUE(ads.PopupOpen(2)) << "a failed advertisement leaves the offer open";

  ads.Reward(ADSManager::kRewardFreeMoney);
  // The extra second gives a repeated grant time to show in the wallet before the exact
  // comparison.
  ads.Play(1.0f);
  EXPECT_EQ(ads.wallet->GetMoney(), before + offered);
  EXPECT_EQ(ads.ads->_rewardID, -1);
  EXPECT_FALSE(ads.PopupOpen(2));
  // Calls the handler directly, with the reward id already back at -1, so there is no reward left
  // for it to grant.
  ads.ads->AdReceivedReward();
  EXPECT_EQ(ads.wallet->GetMoney(), before + offered) << "a second event grants nothing";
}

TEST(AdsManager, ARewardOutsideTheTableSendsThePreviousTypeAndGrantsNothing) {
  AdsWorld ads;
  // The failed request grants nothing but leaves its type behind. Id 7 has no type of its own, so
  // the provider sees machines_speed_x2 twice, and although the second is watched, the id picks no
  // reward.
  ads.Reward(ADSManager::kRewardSpeedBoost, SimulatedAdProvider::Outcome::kFail);
  const float before = ads.wallet->GetMoney();
  ads.Reward(7);
  EXPECT_EQ(ads.Calls("ShowRewarded(machines_speed_x2)"), 2);
  EXPECT_EQ(ADSManager::SpeedMultiple, 1);
  EXPECT_EQ(ADSManager::MoneyMultiple, 1);
  EXPECT_EQ(ads.wallet->GetMoney(), before);
  EXPECT_EQ(ads.ads->_rewardID, -1);
}

TEST(AdsManager, TheSixthBundleEnablesInterstitialsSeventySecondsLaterAndAWatchedRewardWaitsAgain) {
  AdsWorld ads;
  EXPECT_EQ(ads.Calls("ShowBanner()"), 1);
  ads.ads->CheckInterstitialAvailable(5);
  ads.Play(100.0f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 0);
  // The wait counts from this call and not from the start of the game: 69.5 seconds are too few,
  // 70.5 are enough.
  ads.ads->CheckInterstitialAvailable(6);
  ads.Play(69.5f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 0);
  ads.Play(1.0f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 1);
  ads.Play(60.0f);
  // Id 7 grants nothing, so the wait is what this reward changes. Without the restart the next
  // interstitial would come 10 seconds later, well inside the 69 played below.
  ads.Reward(7);
  ads.Play(69.0f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 1) << "the watched reward restarted the wait";
  ads.Play(1.5f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 2);
}

TEST(AdsManager, CreativeModeShowsNoBannerNorInterstitialAndHoldsTheBoosts) {
  AdsWorld ads;
  ads.ads->IsCreative = true;
  // The constructor's frame has already started the manager once, so it is started again by hand
  // with the flag set.
  ads.ads->Start();
  EXPECT_EQ(ads.Calls("ShowBanner()"), 1) << "only the first start's";
  ads.Reward(ADSManager::kRewardSpeedBoost);
  ads.Play(10.0f);
  EXPECT_NEAR(ads.ads->SpeedBoostSecondsLeft(), 290.0f, 0.1f);
  // Up to here the boost has counted down as usual, 300 - 10 = 290. After the sixth bundle it
  // stands still, and 100 more seconds take nothing from it.
  ads.ads->CheckInterstitialAvailable(6);
  ads.Play(100.0f);
  EXPECT_EQ(ads.Calls("ShowInterstitial(game)"), 0);
  EXPECT_NEAR(ads.ads->SpeedBoostSecondsLeft(), 290.0f, 0.1f);
}

TEST(AdsView, FreeMoneyIsTenToTwentyFourPricesOfTheMachinesLevelsProduct) {
  AdsWorld ads;
  ads.view->ShowWindow(0);
  EXPECT_EQ(ads.view->_rewardFreeMoney, 0.0f) << "level 0: no product 0";
  EXPECT_EQ(ads.ads->_rewardFreeMoney, 0.0f);
  ads.machines->_level = 1;
  // The multiplier is drawn anew at each opening, so 40 offers are checked against the limits. The
  // manager must hold the same amount as the view, because it is the one that grants it.
  for (int i = 0; i < 40; ++i) {
    ads.view->ShowWindow(0);
    const float amount = ads.view->_rewardFreeMoney;
    EXPECT_EQ(ads.ads->_rewardFreeMoney, amount);
    EXPECT_GE(amount, 50.0f);
    EXPECT_LE(amount, 120.0f);
    EXPECT_EQ(static_cast<int>(amount) % 5, 0);
  }
  EXPECT_TRUE(ads.PopupOpen(0));
  ads.view->CloseWindow();
  EXPECT_FALSE(ads.PopupOpen(0));
  EXPECT_FALSE(ads.view->_isOpen);
}

TEST(UIButtonAds, OpensItsPopupAfterASecondOfStandingAndNotWhileItsBoostRuns) {
  AdsWorld ads;
  engine::GameObject& button = ads.ads->buttonAds[0]->gameObject();
  ads.player->transform().SetPosition(button.transform().position());
  // 0.9 and then 1.1 seconds of standing lie on either side of the one second the button waits.
  ads.Play(0.9f);
  EXPECT_FALSE(ads.PopupOpen(0));
  ads.Play(0.2f);
  EXPECT_TRUE(ads.PopupOpen(0));
  ads.view->CloseWindow();
  ads.Play(2.0f);
  EXPECT_FALSE(ads.PopupOpen(0)) << "once per visit";

  // Leaving for a frame ends the visit. Otherwise the popup could stay shut merely because this
  // visit had already opened it, and the check on the running boost would prove nothing.
  ads.player->transform().SetPosition({10.0f, 0.0f, 0.0f});
  ads.Frame();
  ads.Reward(ADSManager::kRewardSpeedBoost);
  ads.player->transform().SetPosition(button.transform().position());
  ads.Play(3.0f);
  EXPECT_FALSE(ads.PopupOpen(0)) << "its boost runs";
}

TEST(UIButtonAds, AFreeMoneyPickupOpensItsOfferAtOnceAndGoesWhenTheMoneyIsGranted) {
  AdsWorld ads;
  UIButton_Ads* pickup = ads.ads->buttonAds[2].get();
  ads.player->transform().SetPosition(pickup->transform().position());
  // Two frames are far shorter than the second a boost's button waits.
  ads.Frame();
  ads.Frame();
  EXPECT_TRUE(ads.PopupOpen(2));
  EXPECT_EQ(ads.ads->CoinTempWrapper.get(), &pickup->gameObject());
  ads.Reward(ADSManager::kRewardFreeMoney);
  ads.Frame();
  // Looked up by name, since `pickup` must not be used once its object is gone.
  EXPECT_EQ(ads.world.scene().Find("Button2"), nullptr);
  EXPECT_FALSE(ads.PopupOpen(2));
}

TEST(AdsView, FreeMoneyPickupsAppearEveryThreeMinutesOnceTheTutorialIsOverAndLastThirtySeconds) {
  AdsWorld ads;
  engine::GameObject& pickup = ads.world.scene().CreateTemplate("Pickup");
  pickup.AddComponent<UIButton_Ads>().id = UIButton_Ads::kFreeMoneyPopup;
  ads.view->freeMoneyPrefab = &pickup;
  ads.Play(200.0f);
  const auto count = [&ads] {
    // `rfind` from position 0 matches a name that begins with "Pickup", so a copy with something
    // added to its name counts too. The template itself is not among the scene's objects, as the
    // first count of 0 shows.
    int n = 0;
    for (const engine::GameObject* object : ads.world.scene().objects()) {
      if (object->name().rfind("Pickup", 0) == 0) ++n;
    }
    return n;
  };
  EXPECT_EQ(count(), 0) << "not during the tutorial";
  ads.view->EnableAfterTutorial();
  // Seconds since the tutorial ended: none at 179, one at 181, gone at 211, the next at 361. The
  // three minutes therefore run from one appearance to the next, not from the moment a pickup
  // goes.
  ads.Play(179.0f);
  EXPECT_EQ(count(), 0);
  ads.Play(2.0f);
  EXPECT_EQ(count(), 1);
  ads.Play(30.0f);
  EXPECT_EQ(count(), 0);
  ads.Play(150.0f);
  EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace game
