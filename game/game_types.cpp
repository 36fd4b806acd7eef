/*
 * Gathers the component classes from the game's folders behind one function, so that a caller
 * needs only a forward-declared registry and none of the headers included here. What gets recorded
 * about a class is up to its own static `Register`; this code decides only which classes take part
 * and in what order. It keeps no state of its own: the one registry passed in goes by reference
 * from call to call.
 */
#include "game/game_types.h"

#include "engine/scene/type_registry.h"
#include "game/core/game_ui.h"
#include "game/core/menu_ui.h"
#include "game/core/player_data.h"
#include "game/core/products_database.h"
#include "game/core/system_manager.h"
#include "game/core/user_data_ui.h"
#include "game/core/wallet.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/first_coin.h"
#include "game/delivery/pick_coin_scripted_animation.h"
#include "game/delivery/player_interactive.h"
#include "game/delivery/quest_manager.h"
#include "game/delivery/ui_button_vehicle.h"
#include "game/delivery/ui_task_item.h"
#include "game/delivery/vehicle_manager.h"
#include "game/delivery/vehicle_task.h"
#include "game/delivery/vehicle_trigger.h"
#include "game/delivery/vehicle_warehouse.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/ads_view.h"
#include "game/monetisation/analytic.h"
#include "game/monetisation/publisher_sdk_updater.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/player/audio_manager.h"
#include "game/player/camera_script.h"
#include "game/player/character_animator.h"
#include "game/player/character_mechanics.h"
#include "game/player/compass_controller.h"
#include "game/player/compass_manager.h"
#include "game/player/player_bag.h"
#include "game/player/stack_sway.h"
#include "game/player/target_marker.h"
#include "game/production/machine_crafting.h"
#include "game/production/machine_trigger_id.h"
#include "game/production/machines_manager.h"
#include "game/progression/mesh_arrow_generator.h"
#include "game/progression/mesh_arrows_controller.h"
#include "game/progression/pay_pad_coins.h"
#include "game/progression/pay_pad_fill.h"
#include "game/progression/rate_us_manager.h"
#include "game/progression/rate_us_ui.h"
#include "game/progression/settings_ui.h"
#include "game/progression/ui_button_in_scene.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/ui_button_open_wrapper.h"
#include "game/progression/unlock_area_manager.h"
#include "game/progression/tutorial_manager.h"
#include "game/progression/tutorial_trigger_player.h"
#include "game/progression/upgrade_manager.h"
#include "game/progression/world_map_ui.h"
#include "game/recycling/garbage_item.h"
#include "game/recycling/garbage_manager.h"
#include "game/recycling/garbage_vehicle.h"
#include "game/recycling/recycle_item.h"
#include "game/recycling/recycle_machine.h"
#include "game/recycling/recycle_manager.h"
#include "game/recycling/scripted_animation_player.h"
#include "game/recycling/station_label.h"
#include "game/recycling/ui_recycle.h"
#include "game/recycling/warehouse_place.h"
#include "game/workers/ai_character.h"
#include "game/workers/hire_worker.h"
#include "game/workers/ui_button_hire_worker.h"
#include "game/workers/workers_manager.h"

namespace game {

// Runs straight through with no guard against a second call, which would run each `Register` again
// on whatever registry it is given. Nothing is caught here either, so an exception from one
// `Register` ends the list and the classes below it are not reached.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  Wallet::Register(registry);
  MenuUI::Register(registry);
  PlayerData::Register(registry);
  GameUI::Register(registry);
  UserDataUI::Register(registry);
  ProductsDatabase::Register(registry);
  SystemManager::Register(registry);
  CharacterMechanics::Register(registry);
  CharacterAnimator::Register(registry);
  CameraScript::Register(registry);
  CompassController::Register(registry);
  CompassManager::Register(registry);
  TargetMarker::Register(registry);
  AudioManager::Register(registry);
  PlayerBag::Register(registry);
  StackSway::Register(registry);
  GarbageItem::Register(registry);
  GarbageManager::Register(registry);
  GarbageVehicle::Register(registry);
  RecycleMachine::Register(registry);
  RecycleItem::Register(registry);
  ScriptedAnimationPlayer::Register(registry);
  WarehousePlace::Register(registry);
  StationLabel::Register(registry);
  RecycleManager::Register(registry);
  UIRecycle::Register(registry);
  MachineCrafting::Register(registry);
  MachineTriggerID::Register(registry);
  MachinesManager::Register(registry);
  // The multipliers `MoneyMultiple` and `SpeedMultiple` are statics, shared by all instances and
  // set back to 1 by `ResetGameStatics` when a world is created. The boost timers, their flags and
  // `_rewardID` belong to each component instead.
  ADSManager::Register(registry);
  // `GAEvents` and `PondrelIntegration` hold only static members and have no `Register`, so they
  // get no line beside this one.
  Analytic::Register(registry);
  // Class names spell the prefix both ways, `UI_Button_` and `UIButton_`, so a search for one
  // misses part of the list.
  UI_Button_Interactable::Register(registry);
  PayPadFill::Register(registry);
  PayPadCoins::Register(registry);
  UIButton_OpenWrapper::Register(registry);
  UIButton_InScene::Register(registry);
  UpgradeManager::Register(registry);
  WorldMapUI::Register(registry);
  RateUsManager::Register(registry);
  RateUsUI::Register(registry);
  SettingsUI::Register(registry);
  UnlockAreaManager::Register(registry);
  TutorialManager::Register(registry);
  TutorialTriggerPlayer::Register(registry);
  MeshArrowGenerator::Register(registry);
  MeshArrowsController::Register(registry);
  PlayerInteractive::Register(registry);
  CoinReward::Register(registry);
  PickCoinScriptedAnimation::Register(registry);
  FirstCoin::Register(registry);
  QuestManager::Register(registry);
  UITaskItem::Register(registry);
  VehicleTask::Register(registry);
  VehicleTrigger::Register(registry);
  VehicleManager::Register(registry);
  UI_Button_Vehicle::Register(registry);
  ADSView::Register(registry);
  // `ADSManager::buttonAds` refers to this class, yet `ADSManager` comes much earlier: the list is
  // not sorted so that a class follows those its fields refer to.
  UIButton_Ads::Register(registry);
  // The SDK is no component: `PondrelIntegration` owns it in a static pointer. This component is
  // what brings it into a scene's frames, so a scene can hold one only if its type is known.
  PublisherSdkUpdater::Register(registry);
  // `WarehouseItems` is a plain struct that offers `Describe` for its fields and no `Register`, so
  // it has no line of its own here.
  VehicleWarehouse::Register(registry);
  AICharacter::Register(registry);
  WorkersManager::Register(registry);
  UIButton_HireWorker::Register(registry);
  // A new component class needs both its header among the includes and a call in this list; the
  // include alone registers nothing through this function.
  HireWorker::Register(registry);
}

}  // namespace game
