#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/game_object.h"
#include "game/delivery/quest_manager.h"
#include "game/player/carrier_contract.h"

namespace engine {
class Animator;
class Image;
class TextLabel;
class Transform;
class TypeRegistry;
}  // namespace engine

namespace game {

class CoinReward;

class UITaskItem;
class UI_Button_Interactable;

/// A vehicle place and its delivery vehicle. Locked until bought on its pay pad (place 0 is
/// open from the start); once open, the vehicle drives in with an order, counts the product
/// boxes carriers and the loading stack hand it, and when the order is full pays a coin bundle,
/// drives out and comes back with a new order. While the tutorial gate is on it starts no order
/// on its own: the tutorial starts them.
class VehicleTask : public VehicleReceiver {
 public:
  /// Right after the order generator, which must have loaded its counter before the first draw.
  static constexpr int kExecutionOrder = QuestManager::kExecutionOrder + 1;
  /// The place open without paying or a saved key.
  static constexpr int kFreePlaceID = 0;
  /// The animator bool that drives the vehicle into the bay (true) and out (false).
  static constexpr const char* kInParameter = "in";
  /// Seconds from the last piece to the coin bundle, and from the bundle to the next order.
  static constexpr float kPaySeconds = 0.7f;
  static constexpr float kNextOrderSeconds = 4.0f;
  /// The bundle lands up to this far from the coin point along x and z, units.
  static constexpr float kCoinSpreadX = 0.5f;
  static constexpr float kCoinSpreadZ = 0.3f;

  enum class State {
    Locked,
    /// Open, no order: during the tutorial, until the tutorial starts one.
    OpenWithoutOrder,
    Ordering,
    /// The order is full; the end routine pays, drives out and waits for the next order.
    Finishing,
  };

  static void Register(engine::TypeRegistry& registry);

  /// Takes the vehicle's animator; during the tutorial the next order asks for one piece.
  void OnEnable() override;
  /// Opens a bought place and prices the pad.
  void Start() override;

  /// Opens the place and, outside the tutorial, starts an order unless one is in progress.
  void Buy();
  /// Draws a new order and drives in with it.
  void TaskStart();
  /// Counts one piece: the pieces still wanted after it, negative when it is refused.
  int AddItem() override;
  engine::Transform& GetLoadPoint() override;

  /// The pieces still wanted; 0 or below once the order is full or when there is none.
  int RemainingValue() const { return productValue; }
  State GetState() const;

  /// The place's id in its saved keys and its pad.
  std::int32_t ID = 0;
  /// What is still owed for the place: the scene's price, or the saved remainder.
  std::int32_t priceToUnlock = 0;
  /// Shown while the place is locked; the pad belongs under it.
  engine::Ref<engine::GameObject> unlockUIObject;
  /// The vehicle body, shown once the place is open.
  engine::Ref<engine::GameObject> carInnerObject;
  /// The vehicle's looks; one is shown per order.
  std::vector<engine::Ref<engine::GameObject>> carsMesh;
  /// The sign's product icon and remaining amount.
  engine::Ref<engine::Image> productIconImage;
  engine::Ref<engine::TextLabel> productValueDisplayText;
  /// Where the coin bundle lands.
  engine::Ref<engine::GameObject> coinPoint;
  /// Where loaded pieces are put and thrown to.
  engine::Ref<engine::GameObject> loadPoint;
  engine::Ref<UI_Button_Interactable> _uiButtonInteractable;
  /// The current order's entry in the order list.
  engine::Ref<UITaskItem> _uiTaskItem;
  /// Pieces still wanted; below 0 after refusals.
  std::int32_t productValue = 0;
  /// Coins the current order pays.
  std::int32_t _rewardCoins = 0;
  /// The current order.
  Order _values;
  /// The current order's end routine has started.
  bool _isTaskEndChecker = false;
  /// The current order entry's object.
  engine::Ref<engine::GameObject> _uiTransform;
  /// Pieces the current order asked for.
  std::int32_t ProductValue = 0;
  /// The machine whose product the current order wants.
  std::int32_t MachineId = 0;
  /// The next order asks for one piece only: the tutorial's first delivery.
  bool _isFirstTask = false;
  engine::Ref<engine::Animator> _carInnerAnimator;
  /// The last bundle this place dropped, while it may still be lying unpicked.
  engine::Ref<CoinReward> _lyingBundle;

 private:
  engine::Routine NewTask();
  void TaskEnd();
  void UpdateText();
  /// Shows one of the looks at random.
  void ChooseLook();
  void ShowOrderEntry();
  void DropCoins();
  void SetIn(bool in);
  /// While on, no vehicle starts an order on its own.
  bool TutorialGateOn() const;
  void WarnMissingReferences() const;

  bool open_ = false;
  /// From `TaskStart` until the end routine has finished.
  bool ordering_ = false;
  bool warnedNoQuest_ = false;
};

}  // namespace game
