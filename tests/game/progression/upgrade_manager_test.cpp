/*
 * Checks the two player upgrades, carry capacity (id 0) and walking speed (id 1), from their saved
 * level to what the player sees and gets. Each test builds its own yard, because the saved data,
 * money and tutorial step differ; a second yard made from the first one's save acts as a restart.
 * A level can be bought with Upgrade or granted with AdsUpgrade, and both lead to the same effects
 * on the bag, the animator, the labels and the analytics. They differ in that only a purchase
 * takes money and moves the tutorial on.
 */
#include "game/progression/upgrade_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_backend.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "game/core/saved_keys.h"
#include "game/core/wallet.h"
#include "game/game_types.h"
#include "game/monetisation/analytic.h"
#include "game/player/audio_manager.h"
#include "game/player/character_animator.h"
#include "game/player/player_bag.h"
#include "game/progression/tutorial_manager.h"
#include "tests/support/tutorial_at.h"
#include "tests/game/monetisation/analytics_reports.h"
#include "tests/support/window_controller.h"

namespace game {
namespace {

/// The upgrade manager made on `saved` (a store's data, as the next start finds it), holding
/// `money`: its window (bool "show"), two price and level labels, two bars and two ad buttons;
/// the player's carried stack and animator, the wallet, analytics, the sounds, and the tutorial
/// at `tutorialStep` when given.
struct UpgradeYard {
  explicit UpgradeYard(engine::PreferenceMap saved = {}, float money = 0.0f,
                       std::optional<int> tutorialStep = {})
      : world(Options(std::move(saved))) {
    // The steps below keep an order: capture must be on before the manager reads its saved levels,
    // since damaged ones are logged then, and the services must exist before the manager is linked
    // to them.
    RegisterGameTypes(engine::TypeRegistry::Global());
    world.log().SetCapture(true);
    // This replaces any money held in `saved`, so a restarted yard has 0 unless an amount is
    // passed.
    Save(world.prefs(), SavedKeys::PlayerMoney, money);
    world.audio().Add({"upgrade", 0.25f, false});
    if (tutorialStep) tutorial = &binwright::testing::LoadTutorialAt(world, *tutorialStep);
    world.scene().Load([&](engine::Scene& scene) {
      BuildServices(scene);
      BuildManager(scene);
    });
    world.Frame(world.time().fixedDeltaTime());  // starts
  }

  // Static because it runs in the initializer list, before the yard has any usable member. The
  // empty sink keeps the test output quiet, while captured lines can still be searched.
  static engine::WorldOptions Options(engine::PreferenceMap saved) {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }

  void BuildServices(engine::Scene& scene) {
    wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
    analytic = &scene.CreateObject("Analytics").AddComponent<Analytic>();
    engine::GameObject& audioObject = scene.CreateObject("Audio");
    sounds = &audioObject.AddComponent<engine::AudioSource>();
    auto& audio = audioObject.AddComponent<AudioManager>();
    audio.playerSfxAudioSource = sounds;
    // The order matters: the purchase test expects the clip at index 4 to be the one that plays.
    for (const char* clip : {"coin", "pickup", "handover", "unused", "upgrade"}) {
      audio._audioClips.emplace_back(clip);
    }
    engine::GameObject& player = scene.CreateObject("Player");
    bag = &player.AddComponent<PlayerBag>();
    animator = &player.AddComponent<CharacterAnimator>();
  }

  // Relies on `bag` and `animator`, which BuildServices has already set.
  void BuildManager(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Upgrades");
    window = &object.AddComponent<engine::Animator>();
    window->SetController(binwright::testing::WindowController());
    manager = &object.AddComponent<UpgradeManager>();
    manager->windowWrapper = window;
    manager->_playerBag = bag;
    manager->_characterAnimator = animator;
    // The lists are filled in id order, so an upgrade's id is also its index in each of them.
    for (int id = 0; id < 2; ++id) {
      const std::string n = std::to_string(id);
      manager->levelDisplayText.emplace_back(
          &scene.CreateObject("Level" + n).AddComponent<engine::TextLabel>());
      manager->priceDisplayText.emplace_back(
          &scene.CreateObject("Price" + n).AddComponent<engine::TextLabel>());
      manager->sliders.emplace_back(&scene.CreateObject("Bar" + n).AddComponent<engine::Slider>());
      manager->adsButtonGameObject.emplace_back(&scene.CreateObject("Ad" + n));
    }
  }

  // These readers use the id as an unchecked index, so they accept 0 and 1 alone.
  std::string Level(int id) { return manager->levelDisplayText[id]->text; }
  std::string Price(int id) { return manager->priceDisplayText[id]->text; }
  float Bar(int id) { return manager->sliders[id]->value(); }
  bool AdShown(int id) { return manager->adsButtonGameObject[id]->activeSelf(); }
  /// The save as the next start finds it, once this frame's writes are committed.
  engine::PreferenceMap Saved() {
    world.Frame(world.time().fixedDeltaTime());
    return world.prefs().entries();
  }

  engine::World world;
  UpgradeManager* manager = nullptr;
  Wallet* wallet = nullptr;
  Analytic* analytic = nullptr;
  // Stays null unless a tutorial step was passed to the constructor.
  TutorialManager* tutorial = nullptr;
  engine::Animator* window = nullptr;
  engine::AudioSource* sounds = nullptr;
  PlayerBag* bag = nullptr;
  CharacterAnimator* animator = nullptr;
};

// Each upgrade keeps its level under its own key, made from the id.
engine::PreferenceMap SavedLevels(int capacity, int speed) {
  return {{SavedKeys::UserUpgradeLevel.Of(0), capacity},
          {SavedKeys::UserUpgradeLevel.Of(1), speed}};
}

TEST(UpgradeManager, ANewGameShowsBothUpgradesAtTheirFirstLevelAndPrice) {
  UpgradeYard yard;
  // The capacity label counts from 3, so it shows level + 3 and ends at 20 + 3 = 23. MaxCapacity
  // is level + 2, one below the label at the same level.
  EXPECT_EQ(yard.Level(0), "3<#b3bedb>/23") << "the items the stack holds";
  EXPECT_EQ(yard.Level(1), "0<#b3bedb>/20");
  EXPECT_EQ(yard.Price(0), "7");
  EXPECT_EQ(yard.Price(1), "5");
  EXPECT_FLOAT_EQ(yard.Bar(0), 0.0f);
  EXPECT_FLOAT_EQ(yard.Bar(1), 0.0f);
  EXPECT_EQ(yard.bag->MaxCapacity(), 2);
  EXPECT_FLOAT_EQ(yard.animator->normalSpeed, 4.0f);
}

TEST(UpgradeManager, PricesFollowTheBalanceRowsLevelByLevel) {
  // Both rows fit a first price that grows by half per level and is cut to a whole number: 7 * 1.5
  // * 1.5 = 15.75 gives 15, and 5 * 1.5 = 7.5 gives 7.
  const int capacity[] = {7, 10, 15, 23, 35};
  const int speed[] = {5, 7, 11, 16, 25};
  UpgradeYard yard;
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(yard.manager->GetPrice(0), capacity[level]) << level;
    EXPECT_EQ(yard.manager->GetPrice(1), speed[level]) << level;
    // Granted levels move the price on without any money, so the wallet can stay at 0.
    yard.manager->AdsUpgrade(0);
    yard.manager->AdsUpgrade(1);
  }
}

TEST(UpgradeManager, AnAdButtonShowsWhileItsUpgradeCostsMoreThanTheWallet) {
  UpgradeYard yard({}, 6.0f);
  EXPECT_TRUE(yard.AdShown(0)) << "6 < 7";
  EXPECT_FALSE(yard.AdShown(1)) << "6 >= 5";
  // The buttons are expected to follow the wallet at once, with no frame in between. Holding
  // exactly the price hides the button.
  yard.wallet->AddMoney(1.0f);
  EXPECT_FALSE(yard.AdShown(0)) << "7 pays for it";
  EXPECT_FALSE(yard.AdShown(1));
  // 7 - 3 = 4, which is below both prices.
  yard.wallet->UseMoney(3.0f);
  EXPECT_TRUE(yard.AdShown(0));
  EXPECT_TRUE(yard.AdShown(1));
}

TEST(UpgradeManager, BuyingSpeedWithItsExactPriceSavesTheLevelAndReportsIt) {
  UpgradeYard yard({}, 5.0f);
  yard.manager->Upgrade(1);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 0.0f);
  EXPECT_EQ(yard.manager->GetLevel(1), 1);
  // Each speed level adds 0.05 to the base of 4.0, so level 20 reaches 5.0. The bar is level / 20,
  // which is also 0.05 here.
  EXPECT_FLOAT_EQ(yard.animator->normalSpeed, 4.05f);
  EXPECT_EQ(yard.Level(1), "1<#b3bedb>/20");
  EXPECT_EQ(yard.Price(1), "7");
  EXPECT_FLOAT_EQ(yard.Bar(1), 0.05f);
  const std::optional<Reported> report = LastReport(yard.world);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->designEvent, "UPGRADE_UserUpgrade_type1");
  EXPECT_EQ(report->value, 2.0) << "the new level + 1";
  EXPECT_EQ(yard.sounds->clip().name, "upgrade");
  // Two changes meet here: the wallet fell to 0 and the speed price rose to 7, so both buttons
  // must show.
  EXPECT_TRUE(yard.AdShown(0)) << "the money event ran again at 0 money";
  EXPECT_TRUE(yard.AdShown(1));
  // Building a yard from the save proves that the level was stored and not just held in memory.
  EXPECT_EQ(UpgradeYard(yard.Saved()).manager->GetLevel(1), 1);
}

TEST(UpgradeManager, WithoutItsPriceNothingIsBought) {
  // Just under the price of 7, so an amount rounded up before the comparison would wrongly pass.
  UpgradeYard yard({}, 6.99f);
  yard.manager->Upgrade(0);
  EXPECT_EQ(yard.manager->GetLevel(0), 0);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 6.99f);
  EXPECT_EQ(yard.Price(0), "7");
  EXPECT_FALSE(LastReport(yard.world));
}

TEST(UpgradeManager, CapacityLevelsRaiseTheCarriedStackAndCarryOverARestart) {
  UpgradeYard yard({}, 100.0f);
  yard.manager->Upgrade(0);
  yard.manager->Upgrade(0);
  EXPECT_EQ(yard.bag->MaxCapacity(), 4);
  EXPECT_EQ(yard.Level(0), "5<#b3bedb>/23");
  // The second purchase costs 10 and not 7, because the price is taken from the level reached by
  // the first.
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 100.0f - 7.0f - 10.0f);

  UpgradeYard next(yard.Saved());
  EXPECT_EQ(next.manager->GetLevel(0), 2);
  EXPECT_EQ(next.bag->MaxCapacity(), 4);
  EXPECT_EQ(next.Level(0), "5<#b3bedb>/23");
  EXPECT_EQ(next.Price(0), "15");
}

TEST(UpgradeManager, AtLevelTwentyTheUpgradeIsCompleteWhateverTheMoney) {
  // The wallet is empty, which would show the ad buttons at a lower level; at the last level they
  // stay hidden because nothing is left to grant.
  UpgradeYard yard(SavedLevels(20, 20), 0.0f);
  for (int id = 0; id < 2; ++id) {
    EXPECT_EQ(yard.Price(id), "Max") << id;
    EXPECT_FLOAT_EQ(yard.Bar(id), 1.0f) << id;
    EXPECT_FALSE(yard.AdShown(id)) << id;
  }
  EXPECT_EQ(yard.Level(0), "23<#b3bedb>/23");
  EXPECT_EQ(yard.Level(1), "20<#b3bedb>/20");
  EXPECT_EQ(yard.bag->MaxCapacity(), 22);
  EXPECT_FLOAT_EQ(yard.animator->normalSpeed, 5.0f);

  // With ample money, a refusal can come from the level limit alone. Upgrade and AdsUpgrade must
  // both respect it, taking no money and sending no report.
  yard.wallet->AddMoney(1.0e9f);
  for (int id = 0; id < 2; ++id) {
    yard.manager->Upgrade(id);
    yard.manager->AdsUpgrade(id);
    EXPECT_EQ(yard.manager->GetLevel(id), 20);
  }
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 1.0e9f);
  EXPECT_FALSE(LastReport(yard.world));
}

TEST(UpgradeManager, DamagedSavedLevelsAreHeldToTheirRangeWithALogLine) {
  // Values one past the top and at the ends of the int range are included. The level has to be
  // limited before it is used in sums, as INT32_MAX + 2 would overflow.
  const std::pair<int, int> rows[] = {{-5, 0}, {21, 20}, {INT32_MAX, 20}, {INT32_MIN, 0}};
  for (const auto& [saved, used] : rows) {
    UpgradeYard yard(SavedLevels(saved, saved));
    EXPECT_EQ(yard.manager->GetLevel(0), used) << saved;
    EXPECT_EQ(yard.manager->GetLevel(1), used) << saved;
    EXPECT_TRUE(yard.world.log().Contains("UserUpgradeLevel0")) << saved;
    EXPECT_TRUE(yard.world.log().Contains("UserUpgradeLevel1")) << saved;
    // The bag must receive the limited level: a saved 21 gives 20 + 2 = 22.
    EXPECT_EQ(yard.bag->MaxCapacity(), used + 2) << saved;
  }
}

TEST(UpgradeManager, AnAdvertisementGrantsALevelOfEitherUpgradeForNothing) {
  UpgradeYard yard({}, 6.0f);
  yard.manager->AdsUpgrade(0);
  EXPECT_EQ(yard.manager->GetLevel(0), 1);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 6.0f);
  EXPECT_EQ(yard.bag->MaxCapacity(), 3);
  // The granted level raised the price from 7 to 10, so the button has to be judged again although
  // the wallet did not change.
  EXPECT_TRUE(yard.AdShown(0)) << "6 < 10, re-read with the new price";
  ASSERT_TRUE(LastReport(yard.world));
  EXPECT_EQ(LastReport(yard.world)->designEvent, "UPGRADE_UserUpgrade_type0");

  yard.manager->AdsUpgrade(1);
  EXPECT_EQ(yard.manager->GetLevel(1), 1);
  // This button was hidden at first, since 6 covers the price of 5; the grant raises the price to
  // 7 and brings it up.
  EXPECT_TRUE(yard.AdShown(1)) << "6 < 7 now";
  EXPECT_FLOAT_EQ(yard.animator->normalSpeed, 4.05f);
}

TEST(UpgradeManager, AnUnknownIdChangesNothing) {
  UpgradeYard yard({}, 100.0f);
  // -1 and 2 lie just outside the valid ids. GetPrice answers 0 for these ids, an amount that 100
  // in the wallet would cover, so Upgrade has to refuse the id itself.
  for (const int id : {-1, 2, INT32_MAX, INT32_MIN}) {
    yard.manager->AdsUpgrade(id);
    yard.manager->Upgrade(id);
    EXPECT_EQ(yard.manager->GetPrice(id), 0) << id;
  }
  EXPECT_EQ(yard.manager->GetLevel(0), 0);
  EXPECT_EQ(yard.manager->GetLevel(1), 0);
  EXPECT_FLOAT_EQ(yard.wallet->GetMoney(), 100.0f);
  EXPECT_FALSE(LastReport(yard.world));
}

TEST(UpgradeManager, TheWindowAndABoughtUpgradeLeadTheTutorialOn) {
  // Step 8 waits for the window to open and step 9 for a purchase. The 10 in the wallet covers the
  // speed price of 5.
  UpgradeYard yard({}, 10.0f, 8);
  yard.manager->ShowWindow();
  EXPECT_TRUE(yard.manager->_isOpen);
  EXPECT_TRUE(yard.window->GetBool("show"));
  EXPECT_EQ(yard.tutorial->GetStepID(), 9);
  yard.manager->Upgrade(1);
  EXPECT_EQ(yard.tutorial->GetStepID(), 10);
  yard.manager->CloseWindow();
  EXPECT_FALSE(yard.manager->_isOpen);
  EXPECT_FALSE(yard.window->GetBool("show"));
}

TEST(UpgradeManager, AnAdvertisedLevelIsNoTutorialStep) {
  // Starts on the step that a purchase would complete, so an unchanged step shows that the grant
  // is not counted as one.
  UpgradeYard yard({}, 0.0f, 9);
  yard.manager->AdsUpgrade(0);
  EXPECT_EQ(yard.tutorial->GetStepID(), 9);
}

}  // namespace
}  // namespace game
