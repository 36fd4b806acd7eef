#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

class CharacterAnimator;
class PlayerBag;
class TutorialManager;
class Wallet;

/// The player's two upgrades, carrying capacity (id 0) and walking speed (id 1), each from level
/// 0 to 20: their saved levels, prices, the upgrade window's labels, bars and advertisement
/// buttons, and their effects on the player's carried stack and speed.
class UpgradeManager : public engine::Component {
 public:
  static constexpr int kCapacity = 0;
  static constexpr int kSpeed = 1;
  static constexpr int kUpgradeCount = 2;
  /// The highest level: the upgrade is complete and its price reads "Max".
  static constexpr int kMaxLevel = 20;

  static void Register(engine::TypeRegistry& registry);

  /// Finds the wallet and the tutorial, loads both levels and applies them.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Raises the money event, so that the advertisement buttons match the loaded money.
  void Start() override;

  /// Opens the window; the stand-to-open button calls it.
  void ShowWindow();
  /// Closes it; the window's close control and the tutorial call it.
  void CloseWindow();
  /// Pays for the next level of upgrade `id` when the wallet holds its price.
  void Upgrade(int id);
  /// One level of upgrade `id` (0 capacity, 1 walking speed) without payment: what a paid upgrade
  /// and a watched advertisement grant. Any other id, and a complete upgrade, are left alone.
  void AdsUpgrade(int id);
  /// The price of upgrade `id`'s next level; 0 for an id that has none.
  int GetPrice(int id) const;
  /// Upgrade `id`'s level; 0 for an id that has none.
  int GetLevel(int id) const;

  /// The upgrade window, driven by its bool "show".
  engine::Ref<engine::Animator> windowWrapper;
  /// One of each per upgrade, by id.
  std::vector<engine::Ref<engine::TextLabel>> levelDisplayText;
  std::vector<engine::Ref<engine::TextLabel>> priceDisplayText;
  std::vector<engine::Ref<engine::GameObject>> adsButtonGameObject;
  std::vector<engine::Ref<engine::Slider>> sliders;
  /// The player's carried stack and speed, which the levels set.
  engine::Ref<PlayerBag> _playerBag;
  engine::Ref<CharacterAnimator> _characterAnimator;
  std::array<int, kUpgradeCount> upgradeLevel{};
  /// Absent once the tutorial is over, and from scenes without one.
  engine::Ref<TutorialManager> _tutorialManager;
  /// The window is shown.
  bool _isOpen = false;
  engine::Ref<Wallet> _wallet;

 private:
  void SetOpen(bool open);
  static bool Known(int id) { return id >= 0 && id < kUpgradeCount; }
  /// Shows an upgrade's advertisement button while its next level costs more than `money`.
  void CheckAdsButton(float money);
  /// The labels and bars of both upgrades, then their effects on the player.
  void UpdateText();
  void UpdateUpgradeText(int id);
  void Init();
  std::string LevelText(int id) const;

  engine::Event<float>::Id moneyId_ = 0;
};

}  // namespace game
