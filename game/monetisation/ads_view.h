#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class GameObject;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The advertisement popups with the free-money amount they offer, and the free-money pickups
/// that appear in the yard every few minutes once the tutorial is over.
class ADSView : public engine::Component {
 public:
  /// Seconds between free-money pickups, and how long each lies.
  static constexpr float kFreeMoneySeconds = 180.0f;
  static constexpr float kFreeMoneyLifeSeconds = 30.0f;
  /// How far from the free-money point a pickup may lie, along x and along z.
  static constexpr float kFreeMoneySpread = 1.5f;
  /// The free money is this many (at least, below at most) product prices.
  static constexpr int kFreeMoneyMinPrices = 10;
  static constexpr int kFreeMoneyMaxPrices = 25;

  static void Register(engine::TypeRegistry& registry);

  /// Holds the vehicles for the tutorial while it is unfinished; else starts the pickups.
  void OnEnable() override;

  /// Opens popup `id`, with a new free-money amount worked out from the machines' level.
  void ShowWindow(int id);
  /// Closes every popup.
  void CloseWindow();
  /// The tutorial is over: vehicles order on their own and free-money pickups begin.
  void EnableAfterTutorial();

  /// One animator per popup, driven by its bool "show".
  std::vector<engine::Ref<engine::Animator>> adsPopupsWrapper;
  /// Shows the free-money amount.
  engine::Ref<engine::TextLabel> rewardFreeMoneyDisplayText;
  /// Where free-money pickups appear.
  engine::Ref<engine::GameObject> freeMoneyPoint;
  /// The free-money pickup's template, with a `UIButton_Ads` of id 2.
  engine::Ref<engine::GameObject> freeMoneyPrefab;
  /// A popup was opened and not closed since.
  bool _isOpen = false;
  /// The free-money amount of the latest popup opened.
  float _rewardFreeMoney = 0.0f;
  /// While true, no vehicle starts an order on its own: the tutorial starts them.
  bool _isAdsActive = false;

 private:
  float FreeMoneyAmount();
  engine::Routine SpawnFreeMoney();
  void SpawnMoney();
};

}  // namespace game
