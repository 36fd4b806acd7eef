/*
 * Gives the console its `ad` and `analytics` commands and adds the simulated SDK's calls and the
 * running boosts to the console's state. `ad` only stores an outcome in the installed provider;
 * the reward is raised later, when the provider gets its next frame. The provider and the ads
 * manager are looked up again on each use, so replacing them needs no new registration. The world
 * is captured by reference instead, so it must outlive the callbacks registered here.
 */
#include "game/monetisation/monetisation_console.h"

#include <optional>
#include <string>

#include "engine/console/console.h"
#include "engine/core/quote.h"
#include "engine/core/world.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/advertisement_panel.h"
#include "game/monetisation/publisher_sdk_updater.h"
#include "game/monetisation/simulated_ad_provider.h"

namespace game {

namespace {

// The match is exact and case-sensitive: "watch" and "fail" give an outcome, while "Watch" or an
// empty text gives nullopt, which Ask turns into an error.
std::optional<SimulatedAdProvider::Outcome> OutcomeNamed(const std::string& name) {
  if (name == "watch") return SimulatedAdProvider::Outcome::kWatch;
  if (name == "fail") return SimulatedAdProvider::Outcome::kFail;
  return std::nullopt;
}

std::string Ask(const std::string& name) {
  const std::optional<SimulatedAdProvider::Outcome> outcome = OutcomeNamed(name);
  if (!outcome) {
    return engine::Console::Error("ad: OUTCOME is watch or fail, not " + engine::Quote(name));
  }
  SimulatedAdProvider* provider = SimulatedAdProvider::Installed();
  if (!provider) return engine::Console::Error("ad: no simulated advertisements here");
  // In panel mode the provider settles a request from its panel and does not read a stored
  // outcome, so Ask refuses here instead of storing one without effect.
  if (provider->mode() == SimulatedAdProvider::Mode::kPanel) {
    return engine::Console::Error(
        "ad: the window's panel plays the advertisement; wait out its countdown and press " +
        std::string(AdvertisementPanel::kRootName) + "/Close");
  }
  provider->Ask(*outcome);
  // Still the request just decided: the provider's Ask only stores the outcome, and the request is
  // cleared in a later Update.
  const std::optional<AdRewardType> pending = provider->pending();
  return engine::Console::Dump(
      {{"outcome", name}, {"request", pending ? ToString(*pending) : "next"}});
}

/// The design events kept, most recent last: [{"name":...,"value":...,"time":...}, ...].
std::string RecentAnalyticsEvents(const engine::World& world) {
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const engine::AnalyticsEvent& event : world.analytics().recent()) {
    events.push_back({{"name", event.name}, {"value", event.value}, {"time", event.time}});
  }
  return engine::Console::Dump(events);
}

}  // namespace

void AddMonetisationConsole(engine::Console& console) {
  console.Register("ad", {{"OUTCOME", engine::Console::kWord}},
                   "decides the rewarded advertisement waiting, else the next: OUTCOME watch "
                   "earns its reward at the next frame, fail gives none",
                   [](const engine::Console::Arguments& args) { return Ask(args.text(0)); });
  engine::World& world = console.world();
  console.Register(
      "analytics", {},
      "the design events sent, most recent last (JSON; at most the last " +
          std::to_string(engine::AnalyticsClient::kRecentEvents) + ")",
      [&world](const engine::Console::Arguments&) { return RecentAnalyticsEvents(world); });
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    const SimulatedAdProvider* provider = SimulatedAdProvider::Installed();
    if (provider && world.scene().FindObjectOfType<PublisherSdkUpdater>()) {
      state["sdk"] = provider->calls();
    }
    // A scene without an ADSManager gets no "boosts" key at all, rather than zeros.
    if (const ADSManager* ads = world.scene().FindObjectOfType<ADSManager>()) {
      state["boosts"] = {{"money", ads->MoneyBoostSecondsLeft()},
                         {"speed", ads->SpeedBoostSecondsLeft()}};
    }
  });
}

}  // namespace game
