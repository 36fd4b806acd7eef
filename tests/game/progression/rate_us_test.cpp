/*
 * Follows the rating prompt from its timer to the store page. One part drives the popup directly:
 * stars set the rating, a submit saves that it was done, and a high rating opens an address that a
 * headless application records. Another checks which identifiers may become an address at all. The
 * last plays minutes of game time in short frames to see when the prompt becomes ready, what the
 * next bundle pays and when the popup follows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "game/core/saved_keys.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/rate_us_ui.h"
#include "game/progression/store_page.h"
#include "tests/game/delivery/delivery_fixture.h"
#include "tests/support/quiet_world.h"
#include "tests/support/window_controller.h"

namespace game {
namespace {

/// The rating popup with five stars, in a world whose application records the addresses it
/// opens and carries `identifier`.
struct RateUsPopup {
  explicit RateUsPopup(std::string identifier = "com.binwright.idlefactory") {
    auto recording = std::make_unique<engine::HeadlessApplication>(std::move(identifier));
    // Taken before the ownership moves into the world's options. The pointer stays good for as
    // long as the world lives.
    application = recording.get();
    engine::WorldOptions options = binwright::testing::QuietWorld();
    options.application = std::move(recording);
    world = std::make_unique<engine::World>(std::move(options));
    world->log().SetCapture(true);
    world->scene().Load([this](engine::Scene& scene) {
      engine::GameObject& object = scene.CreateObject("RateUs");
      popup = &object.AddComponent<engine::Animator>();
      popup->SetController(binwright::testing::WindowController());
      ui = &object.AddComponent<RateUsUI>();
      ui->animator = popup;
      for (int i = 0; i < 5; ++i) {
        stars.push_back(&scene.CreateObject("Star" + std::to_string(i)));
        ui->stars.emplace_back(stars.back());
      }
    });
    // Opened here, so a later check that `show` is false proves that the popup was closed.
    ui->TogglePopUp(true);
  }

  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (const engine::GameObject* star : stars) lit.push_back(star->activeSelf());
    return lit;
  }

  engine::HeadlessApplication* application = nullptr;
  std::unique_ptr<engine::World> world;
  engine::Animator* popup = nullptr;
  RateUsUI* ui = nullptr;
  std::vector<engine::GameObject*> stars;
};

// The popup is a plain struct of its own, so a test can use the inherited one or build more of
// them.
struct RateUsPopupTest : ::testing::Test, RateUsPopup {};

TEST_F(RateUsPopupTest, ASubmitSavesTheRatingAndOnlyFourOrFiveStarsOpenTheStorePage) {
  struct Row {
    int star;  // -1: none touched
    int rating;
    std::vector<bool> lit;
    bool store;
  };
  const Row rows[] = {
      {-1, 5, {true, true, true, true, true}, true},
      {0, 1, {true, false, false, false, false}, false},
      {2, 3, {true, true, true, false, false}, false},
      {3, 4, {true, true, true, true, false}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.star);
    // A submit leaves a saved flag and perhaps an opened address behind, so each row gets a world
    // of its own.
    RateUsPopup popupTest;
    // Stars count from 0 and the rating is star + 1: star 2 gives rating 3 and lights stars 0 to
    // 2. Untouched, the popup stands at 5 with all of them lit.
    if (row.star >= 0) popupTest.ui->SetStar(row.star);
    EXPECT_EQ(popupTest.ui->_rating, row.rating);
    EXPECT_EQ(popupTest.Lit(), row.lit);
    popupTest.ui->SubmitRating();
    EXPECT_FALSE(popupTest.popup->GetBool("show"));
    EXPECT_EQ(popupTest.ui->_rateUsShown, 1);
    EXPECT_EQ(Load(popupTest.world->prefs(), SavedKeys::RateUsShown), 1);
    // Ratings 4 and 5 lead here. Lower ones are saved in the same way but open nothing.
    const std::vector<std::string> store = {"market://details?id=com.binwright.idlefactory"};
    EXPECT_EQ(popupTest.application->openedAddresses(),
              row.store ? store : std::vector<std::string>{});
  }
}

TEST_F(RateUsPopupTest, AStarThatIsNotThereChangesNothing) {
  ui->SetStar(1);
  // -1 and 5 lie just outside the valid 0 to 4. The rating must stay at the 2 that star 1 gave.
  for (const int id : {-1, 5, 1000}) ui->SetStar(id);
  EXPECT_EQ(ui->_rating, 2);
  EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(world->log().Contains("no star 5"));
}

TEST_F(RateUsPopupTest, ClosingWithoutASubmitSavesNothing) {
  ui->TogglePopUp(false);
  EXPECT_FALSE(popup->GetBool("show"));
  EXPECT_FALSE(Has(world->prefs(), SavedKeys::RateUsShown));
}

// The slashes and query signs in this name would change the meaning of the address it is put into.
struct BadIdentifierTest : ::testing::Test, RateUsPopup {
  BadIdentifierTest() : RateUsPopup("com.evil/../x?id=1") {}
};

TEST_F(BadIdentifierTest, IsRefusedWithALogLineAndTheRatingStillSaved) {
  // The untouched rating of 5 would open the store page, so the empty list below comes from the
  // identifier alone.
  ui->SubmitRating();
  EXPECT_TRUE(application->openedAddresses().empty());
  EXPECT_TRUE(world->log().Contains("not a plain reverse-domain name"));
  EXPECT_EQ(Load(world->prefs(), SavedKeys::RateUsShown), 1);
}

TEST(StorePage, OnlyAPlainReverseDomainNameMakesAnAddress) {
  struct Row {
    std::string identifier;
    bool valid;
  };
  // A valid name has at least two parts joined by dots, each starting with a letter and going on
  // with ASCII letters, digits or underscores. So `idle_factory2` passes and `2binwright` does
  // not. The length is limited too: 204 characters are refused. The explicit 14 keeps the zero
  // byte inside its string, which would otherwise end at `com.bin`.
  const Row rows[] = {
      {"com.binwright.idlefactory", true},
      {"com.binwright.idle_factory2", true},
      {"Com.Example", true},
      {"binwright", false},
      {"", false},
      {".com.binwright", false},
      {"com.binwright.", false},
      {"com..binwright", false},
      {"com.2binwright", false},
      {"com.binwright&x=1", false},
      {"com.binwright idle", false},
      {"com.binwright/../store", false},
      {"com.bin\xc3\xa9wright", false},
      {std::string("com.bin\0wright", 14), false},
      {"com." + std::string(200, 'a'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.identifier);
    EXPECT_EQ(IsStoreIdentifier(row.identifier), row.valid);
    // The address must exist exactly when the identifier is valid, so a caller can rely on the
    // optional alone.
    const auto address = StorePageAddress(row.identifier);
    EXPECT_EQ(address.has_value(), row.valid);
    if (address) {
      EXPECT_EQ(*address, "market://details?id=" + row.identifier);
    }
  }
}

/// The prompt's timing on a coin world, with the rating popup behind the manager.
struct RateUsTimingTest : ::testing::Test, CoinWorld {
  RateUsTimingTest() {
    engine::GameObject& object = world.scene().CreateObject("RateUsPopup");
    popup = &object.AddComponent<engine::Animator>();
    popup->SetController(binwright::testing::WindowController());
    auto& ui = object.AddComponent<RateUsUI>();
    ui.animator = popup;
    // The coin world brings the manager, and the popup is connected to it by hand.
    rateUs->_rateUsUI = &ui;
  }
  void Play(float seconds) {
    // The slack keeps a sum of 0.1 steps that lands a hair short from adding a frame: 1.5 seconds
    // run 15 frames, not 16.
    for (float played = 0.0f; played < seconds - 1e-4f; played += 0.1f) world.Frame(0.1f);
  }
  float Pick(std::int32_t value) {
    // Returns the gain and not the balance, so the result does not depend on what was picked up
    // before.
    const float before = wallet->GetMoney();
    Touch(Bundle(value));
    return wallet->GetMoney() - before;
  }
  engine::Animator* popup = nullptr;
};

TEST_F(RateUsTimingTest, TenMinutesInTheNextBundlePaysFiveTimesAndThePopupFollows) {
  Play(599.0f);
  EXPECT_FALSE(rateUs->IsReady);
  EXPECT_FLOAT_EQ(Pick(10), 10.0f) << "at 599 s a bundle pays its value";
  // 599 + 1.5 passes the 600 seconds at which the prompt becomes ready.
  Play(1.5f);
  EXPECT_TRUE(rateUs->IsReady);
  // Five times the value of 10. The same pickup uses the flag up and starts the wait for the
  // popup.
  EXPECT_FLOAT_EQ(Pick(10), 50.0f);
  EXPECT_FALSE(rateUs->IsReady);
  Play(2.8f);
  EXPECT_FALSE(popup->GetBool("show")) << "three seconds after the pickup";
  // 2.8 + 0.4 seconds passes the three-second delay.
  Play(0.4f);
  EXPECT_TRUE(popup->GetBool("show"));
  EXPECT_FLOAT_EQ(Pick(10), 10.0f) << "once per run";
  // Longer than the first wait of ten minutes, so a timer that had started again would show.
  Play(700.0f);
  EXPECT_FALSE(rateUs->IsReady);
}

TEST(RateUsManager, AfterARatingWasSubmittedARunNeverBecomesReady) {
  engine::World world(binwright::testing::QuietWorld());
  // Saved before the scene loads, so the manager starts as it would after an earlier run.
  Save(world.prefs(), SavedKeys::RateUsShown, 1);
  RateUsManager* rateUs = nullptr;
  world.scene().Load([&rateUs](engine::Scene& scene) {
    rateUs = &scene.CreateObject("RateUs").AddComponent<RateUsManager>();
  });
  // 7000 frames of 0.1 s make 700 seconds, well past the ten-minute mark.
  for (int frame = 0; frame < 7000; ++frame) world.Frame(0.1f);
  EXPECT_FALSE(rateUs->IsReady);
}

}  // namespace
}  // namespace game
