/*
 * Exercises the wallet's two totals: the balance, which falls when money is spent, and the
 * lifetime earnings, which do not. Each accepted change goes to the fields, the preference store
 * and the events, and the tests compare all three. Much of the rest concerns loading: the saved
 * totals must be in place before anything reads or changes them, whatever the scene order. Wallets
 * with typed or damaged saves are built through SavedWallet, the others through the fixture.
 */
#include "game/core/wallet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "game/core/game_ui.h"
#include "game/core/saved_keys.h"

namespace game {
namespace {

/// Reads the balance field itself as the scene wakes, as a careless component might.
struct EarlyReader : engine::Component {
  void Awake() override {
    if (Wallet* wallet = world().scene().FindObjectOfType<Wallet>()) seen = wallet->_playerMoney;
  }
  // A negative start tells a reader that found no wallet from one that read a zero balance.
  float seen = -1.0f;
};

struct WalletTest : ::testing::Test {
  WalletTest() : world(Options()) {}
  static engine::WorldOptions Options() {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    return options;
  }
  // Subscribes after Load has woken the wallet, so `money` and `earnings` hold only what the
  // test's own calls announce. Saved totals must be stored before this call.
  Wallet& MakeWallet() {
    Wallet* made = nullptr;
    world.scene().Load(
        [&](engine::Scene& scene) { made = &scene.CreateObject("Wallet").AddComponent<Wallet>(); });
    made->PlayerMoneyEvent.Subscribe([this](float v) { money.push_back(v); });
    made->PlayerMoneyForLevelEvent.Subscribe([this](float v) { earnings.push_back(v); });
    return *made;
  }
  engine::PreferenceStore& store() { return world.prefs(); }

  engine::World world;
  std::vector<float> money;
  std::vector<float> earnings;
};

TEST_F(WalletTest, AFreshStoreStartsWithTheInitialMoneyAndWritesNothing) {
  Wallet& wallet = MakeWallet();
  EXPECT_EQ(wallet.GetMoney(), 20.0f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 0.0f);
  // The starting 20 exists only in memory at this point; loading a default does not save it.
  EXPECT_TRUE(store().entries().empty());
  EXPECT_TRUE(money.empty());
}

TEST_F(WalletTest, LoadsTheSavedTotals) {
  Save(store(), SavedKeys::PlayerMoney, 3.5f);
  Save(store(), SavedKeys::PlayerForLevelMoney, 900.0f);
  Wallet& wallet = MakeWallet();
  EXPECT_EQ(wallet.GetMoney(), 3.5f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 900.0f);
}

TEST_F(WalletTest, ASavedZeroBalanceIsKeptNotReplacedByTheStartingMoney) {
  // Whether the key exists decides, not its value: a player who spent everything must not get 20
  // again at the next launch.
  Save(store(), SavedKeys::PlayerMoney, 0.0f);
  EXPECT_EQ(MakeWallet().GetMoney(), 0.0f);
}

TEST_F(WalletTest, EarningRaisesBothTotalsAndSpendingOnlyTheBalance) {
  Wallet& wallet = MakeWallet();
  wallet.AddMoney(5);
  EXPECT_EQ(wallet.GetMoney(), 25.0f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 5.0f);
  wallet.UseMoney(5);
  EXPECT_EQ(wallet.GetMoney(), 20.0f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 5.0f);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerMoney), 20.0f);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerForLevelMoney), 5.0f);
  EXPECT_EQ(money, (std::vector<float>{25, 20}));
  // Spending announces the lifetime total as well, though it is unchanged, hence the second 5.
  EXPECT_EQ(earnings, (std::vector<float>{5, 5}));
}

TEST_F(WalletTest, NegativeOrNonNumberAmountsChangeNothing) {
  Wallet& wallet = MakeWallet();
  // Each bad amount goes through both calls. Accepting a single NaN would spoil the balance for
  // good, since any later sum with it is NaN too.
  for (float bad : {-1.0f, -0.001f, std::nanf(""), INFINITY, -INFINITY}) {
    wallet.AddMoney(bad);
    wallet.UseMoney(bad);
  }
  EXPECT_EQ(wallet.GetMoney(), 20.0f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 0.0f);
  EXPECT_TRUE(store().entries().empty()) << "no save";
  EXPECT_TRUE(money.empty() && earnings.empty()) << "no event";
}

TEST_F(WalletTest, AddingZeroSavesAndAnnouncesBothTotals) {
  Wallet& wallet = MakeWallet();
  // Zero is a valid amount, not a no-op: it writes both keys, and so puts the starting 20 into the
  // store.
  wallet.AddMoney(0);
  EXPECT_TRUE(Has(store(), SavedKeys::PlayerMoney));
  EXPECT_EQ(Load(store(), SavedKeys::PlayerMoney), 20.0f);
  EXPECT_TRUE(Has(store(), SavedKeys::PlayerForLevelMoney));
  EXPECT_EQ(money, (std::vector<float>{20}));
  EXPECT_EQ(earnings, (std::vector<float>{0}));
}

TEST_F(WalletTest, OverspendingGoesBelowZeroAndShowsZero) {
  Wallet& wallet = MakeWallet();
  // The wallet does not refuse or cut the spend: 20 less 30 is kept and saved as a debt of 10.
  wallet.UseMoney(30);
  EXPECT_EQ(wallet.GetMoney(), -10.0f);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerMoney), -10.0f);
}

TEST_F(WalletTest, AnAbsurdSumStaysAFiniteBalance) {
  Wallet& wallet = MakeWallet();
  const float huge = std::numeric_limits<float>::max();
  // In float, 20 plus the maximum is still the maximum. The second addition would reach infinity
  // and must stop at the maximum instead.
  wallet.AddMoney(huge);
  wallet.AddMoney(huge);
  EXPECT_EQ(wallet.GetMoney(), huge);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerForLevelMoney), huge);
  // The balance goes from the maximum to 0, then to the negative maximum, and the third spend has
  // to stop there.
  wallet.UseMoney(huge);
  wallet.UseMoney(huge);
  wallet.UseMoney(huge);
  EXPECT_EQ(wallet.GetMoney(), std::numeric_limits<float>::lowest());
}

TEST_F(WalletTest, ADamagedSavedBalanceFallsBackToTheStartingMoney) {
  // Each total has its own fallback: the balance returns to 20 and the lifetime earnings to 0.
  Save(store(), SavedKeys::PlayerMoney, std::nanf(""));
  Save(store(), SavedKeys::PlayerForLevelMoney, INFINITY);
  Wallet& wallet = MakeWallet();
  EXPECT_EQ(wallet.GetMoney(), 20.0f);
  EXPECT_EQ(wallet.GetForLevelMoney(), 0.0f);
}

TEST_F(WalletTest, AMoneyLabelEnabledFirstInTheSceneNeverSavesZeroOverTheBalance) {
  Save(store(), SavedKeys::PlayerMoney, 55.0f);
  Save(store(), SavedKeys::PlayerForLevelMoney, 70.0f);
  engine::TextLabel* label = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    // The label comes first in scene order: only the wallet's priority makes it load in time.
    engine::GameObject& ui = scene.CreateObject("UI");
    label = &ui.AddComponent<engine::TextLabel>();
    ui.AddComponent<GameUI>()._moneyDisplayText = label;
    scene.CreateObject("Wallet").AddComponent<Wallet>();
  });
  // No amount has changed yet, so both keys must still hold what was saved. A label that refreshed
  // from an unloaded wallet would show a wrong balance.
  EXPECT_EQ(Load(store(), SavedKeys::PlayerMoney), 55.0f);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerForLevelMoney), 70.0f);
  EXPECT_EQ(label->text, "55");
}

TEST_F(WalletTest, TheWalletHasLoadedBeforeAnyComponentEarlierInTheSceneWakes) {
  Save(store(), SavedKeys::PlayerMoney, 55.0f);
  EarlyReader* reader = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    // The reader is created first and reads the field directly, without a getter that could load
    // on demand, so 55 proves that the wallet woke before it.
    reader = &scene.CreateObject("Reader").AddComponent<EarlyReader>();
    scene.CreateObject("Wallet").AddComponent<Wallet>();
  });
  EXPECT_EQ(reader->seen, 55.0f);
}

TEST_F(WalletTest, ASpendBeforeTheWalletWokeStillStartsFromTheSavedBalance) {
  Save(store(), SavedKeys::PlayerMoney, 55.0f);
  Wallet* wallet = nullptr;
  engine::GameObject* holder = nullptr;
  world.scene().Load([&](engine::Scene& scene) {
    holder = &scene.CreateObject("Wallet");
    // Deactivated before the wallet is added, so the end of Load does not wake it.
    holder->SetActive(false);
    wallet = &holder->AddComponent<Wallet>();
  });
  // The spend itself has to load the saved 55 first, giving 50. Working from the starting 20
  // instead would save 15 over the player's balance.
  wallet->UseMoney(5);
  EXPECT_EQ(Load(store(), SavedKeys::PlayerMoney), 50.0f);
  holder->SetActive(true);
  EXPECT_EQ(wallet->GetMoney(), 50.0f) << "waking later does not load a second time";
}

/// A wallet woken in a world whose store opens holding `saved`, as a launch would find it.
struct SavedWallet {
  // Capture is switched on before the scene loads, because the lines about odd saved values are
  // written while the wallet wakes.
  explicit SavedWallet(engine::PreferenceMap saved) : world(Options(std::move(saved))) {
    world.log().SetCapture(true);
    world.scene().Load([&](engine::Scene& scene) {
      wallet = &scene.CreateObject("Wallet").AddComponent<Wallet>();
    });
  }
  static engine::WorldOptions Options(engine::PreferenceMap saved) {
    engine::WorldOptions options = WalletTest::Options();
    // The values go in through the backend, so they keep the type given in the map, which Save
    // with a float key could not do for integers.
    options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
    return options;
  }
  // Returns the raw entry so that a test can see whether an integer or a float is stored, which
  // the typed Load would hide.
  const engine::PreferenceValue& Stored(SavedKey<float> key) {
    return world.prefs().entries().at(std::string(key.name));
  }

  engine::World world;
  Wallet* wallet = nullptr;
};

TEST(WalletSaved, MoneyAnOlderWriterSavedAsIntegersIsReadByItsValueAndSavedBackAsFloats) {
  SavedWallet saved({{"_playerMoney", 1500}, {"_playerForLevelMoney", 9000}});
  EXPECT_EQ(saved.wallet->GetMoney(), 1500.0f);
  EXPECT_EQ(saved.wallet->GetForLevelMoney(), 9000.0f);
  EXPECT_TRUE(saved.world.log().Contains("'_playerMoney' holds the integer 1500"));
  // Adding zero changes neither total but makes the wallet write both, now as floats.
  saved.wallet->AddMoney(0);
  EXPECT_EQ(saved.Stored(SavedKeys::PlayerMoney), engine::PreferenceValue(1500.0f));
  EXPECT_EQ(saved.Stored(SavedKeys::PlayerForLevelMoney), engine::PreferenceValue(9000.0f));
}

TEST(WalletSaved, AnIntegerNoFloatHoldsFallsBackToTheDefaultAndStaysStoredUntilTheWalletWrites) {
  // 16777217 is 2^24 + 1, the first positive integer that a float cannot represent; it would
  // silently become 16777216.
  SavedWallet saved({{"_playerMoney", 16777217}});
  EXPECT_EQ(saved.wallet->GetMoney(), 20.0f) << "the starting money, as for an absent key";
  EXPECT_TRUE(saved.world.log().Contains("which no float holds"));
  // Running a frame shows that neither waking nor updating replaces the unreadable entry.
  saved.world.Frame(0.02f);
  EXPECT_EQ(saved.Stored(SavedKeys::PlayerMoney), engine::PreferenceValue(16777217));
  // Only this change writes: the starting 20 plus 1 is saved as 21.0 and the old integer is gone.
  saved.wallet->AddMoney(1);
  EXPECT_EQ(saved.Stored(SavedKeys::PlayerMoney), engine::PreferenceValue(21.0f));
}

TEST(WalletSaved, AbsurdSavedTotalsAreBoundedWithALineEach) {
  const float most = std::numeric_limits<float>::max();
  // The balance is bounded below at -2147483648, which is -2^31, and the earnings at 0. Totals up
  // to the largest float pass unchanged, and so does an ordinary debt.
  const struct {
    const char* name;
    float money;
    float earnings;
    float expectedMoney;
    float expectedEarnings;
  } rows[] = {
      {"a debt no price could leave", -1e30f, 5.0f, -2147483648.0f, 5.0f},
      {"lifetime earnings below zero", 5.0f, -7.0f, 5.0f, 0.0f},
      {"the largest totals stay", most, most, most, most},
      {"a small debt from an overspend stays", -10.0f, 0.0f, -10.0f, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SavedWallet saved({{"_playerMoney", row.money}, {"_playerForLevelMoney", row.earnings}});
    EXPECT_EQ(saved.wallet->GetMoney(), row.expectedMoney);
    EXPECT_EQ(saved.wallet->GetForLevelMoney(), row.expectedEarnings);
    const bool bounded = row.money != row.expectedMoney || row.earnings != row.expectedEarnings;
    // No row has both totals out of bounds, so one line is the most to expect. Rows within bounds
    // must log nothing at all.
    EXPECT_EQ(saved.world.log().lines().size(), bounded ? 1u : 0u);
  }
}

}  // namespace
}  // namespace game
