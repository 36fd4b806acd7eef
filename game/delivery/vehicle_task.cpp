/*
 * Runs one vehicle place from locked to a repeating round of orders. Start opens a free or bought
 * place through Buy, which begins an order unless the tutorial gate is on. TaskStart draws the
 * order and shows it; AddItem counts the pieces down and on the last one launches NewTask, which
 * pays, sends the vehicle out, waits and begins the next order. Two flags link these calls:
 * ordering_ keeps Buy from replacing an order, and _isTaskEndChecker keeps AddItem from ending one
 * twice.
 */
#include "game/delivery/vehicle_task.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/products_database.h"
#include "game/core/saved_keys.h"
#include "game/delivery/coin_reward.h"
#include "game/delivery/ui_task_item.h"
#include "game/delivery/vehicle_manager.h"
#include "game/monetisation/ads_view.h"
#include "game/production/missing_references.h"
#include "game/progression/ui_button_interactable.h"

namespace game {
namespace {

constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* found = object.get()) found->SetActive(shown);
}

}  // namespace

void VehicleTask::Register(engine::TypeRegistry& registry) {
  registry.Add<VehicleTask>("VehicleTask")
      .Field("ID", &VehicleTask::ID)
      .Field("priceToUnlock", &VehicleTask::priceToUnlock)
      .Field("unlockUIObject", &VehicleTask::unlockUIObject)
      .Field("carInnerObject", &VehicleTask::carInnerObject)
      .Field("carsMesh", &VehicleTask::carsMesh)
      .MinEntries(1)  // every order shows one of them
      .Field("productIconImage", &VehicleTask::productIconImage)
      .Field("productValueDisplayText", &VehicleTask::productValueDisplayText)
      .Field("coinPoint", &VehicleTask::coinPoint)
      .Field("loadPoint", &VehicleTask::loadPoint)
      .Field("_uiButtonInteractable", &VehicleTask::_uiButtonInteractable)
      .Method("Buy", &VehicleTask::Buy)
      .Method("TaskStart", &VehicleTask::TaskStart);
}

void VehicleTask::OnEnable() {
  _carInnerAnimator = GetComponent<engine::Animator>();
  // Makes the next order ask for a single piece. TaskEnd clears the flag, but enabling the object
  // again sets it again while the Tutorial key is not saved.
  if (!Has(world().prefs(), SavedKeys::Tutorial)) _isFirstTask = true;
}

void VehicleTask::Start() {
  WarnMissingReferences();
  // The free place needs no saved key; the others need the one VehicleManager::Buy writes.
  if (ID == kFreePlaceID || world().prefs().HasKey(SavedKeys::VehiclePlace.Of(ID))) Buy();
  // By now VehicleManager::Awake has put any saved remainder into priceToUnlock, so a part-paid
  // place shows what is still owed.
  if (UI_Button_Interactable* pad = _uiButtonInteractable.get()) pad->SetPrice(priceToUnlock, ID);
}

void VehicleTask::Buy() {
  SetShown(unlockUIObject, false);
  SetShown(carInnerObject, true);
  // Set even when the gate holds the order back; the state is then OpenWithoutOrder until Buy or
  // TaskStart is called again.
  open_ = true;
  // A repeated call (a door opening its area again) must not replace an order under way.
  if (!TutorialGateOn() && !ordering_) TaskStart();
}

void VehicleTask::TaskStart() {
  QuestManager* quest = ComponentsManager::QuestManager();
  if (!quest) {
    if (!warnedNoQuest_) {
      warnedNoQuest_ = true;
      world().log().Warning("vehicle place " + std::to_string(ID) +
                            ": the scene has no QuestManager; no order is drawn");
    }
    return;
  }
  // Left true from the last order, this would keep AddItem from ever ending the new one.
  _isTaskEndChecker = false;
  ChooseLook();
  _values = quest->GetTask();
  ProductID = _values.productId;
  productValue = _isFirstTask ? 1 : _values.amount;
  // Keeps the full amount, while AddItem counts productValue down.
  ProductValue = productValue;
  MachineId = _values.machineIndex;
  const std::string* sprite = quest->ProductSprite(MachineId);
  if (engine::Image* image = productIconImage.get(); image && sprite) image->sprite = *sprite;
  // The pay is fixed now, while productValue is still the full amount: a price of 15 and 4 pieces
  // give 60, a first task gives 15, and no catalogue gives 0.
  const ProductsDatabase* catalogue = ComponentsManager::ProductsDatabase();
  // A huge catalogue price holds the pay at the int limit.
  _rewardCoins =
      engine::SaturatingMul(catalogue ? catalogue->GetProductPrice(ProductID) : 0, productValue);
  ShowOrderEntry();
  UpdateText();
  SetIn(true);
  // From here on AddItem can end the order, and Buy no longer starts another.
  ordering_ = true;
}

// For an order of 2, the first call returns 1, the second returns 0 and launches NewTask, and a
// third returns -1 and launches nothing.
int VehicleTask::AddItem() {
  productValue = engine::SaturatingSub(productValue, 1);  // refusals keep counting down
  UpdateText();
  // Without an order under way nothing is delivered, so nothing may pay or drive out.
  if (productValue <= 0 && !_isTaskEndChecker && ordering_) {
    StartRoutine(NewTask());
    _isTaskEndChecker = true;
  }
  return productValue;
}

engine::Transform& VehicleTask::GetLoadPoint() {
  return loadPoint ? loadPoint->transform() : transform();
}

VehicleTask::State VehicleTask::GetState() const {
  // The order of the tests matters: when the gate stops the next order, _isTaskEndChecker is still
  // true from the last one, so ordering_ has to be looked at before it.
  if (!open_) return State::Locked;
  if (!ordering_) return State::OpenWithoutOrder;
  return _isTaskEndChecker ? State::Finishing : State::Ordering;
}

engine::Routine VehicleTask::NewTask() {
  co_await engine::Wait(kPaySeconds);
  TaskEnd();
  co_await engine::Wait(kNextOrderSeconds);
  // Held true through both waits, so that a Buy in between starts no order while the vehicle is
  // away.
  ordering_ = false;
  if (!TutorialGateOn()) TaskStart();
}

void VehicleTask::TaskEnd() {
  SetIn(false);
  DropCoins();
  // The next order makes its own entry, so this one would otherwise stay in the list.
  if (engine::GameObject* entry = _uiTransform.get()) world().scene().Destroy(*entry);
  _isFirstTask = false;
}

void VehicleTask::UpdateText() {
  if (engine::TextLabel* label = productValueDisplayText.get()) {
    // productValue goes below 0 on refused pieces, so the sign is held at 0; the list entry does
    // the same for itself.
    label->SetText(std::to_string(std::max(productValue, 0)));
  }
  if (UITaskItem* entry = _uiTaskItem.get()) entry->UpdateText(productValue);
}

void VehicleTask::ChooseLook() {
  // All looks are hidden first, or the last order's look would show together with the new one.
  for (const engine::Ref<engine::GameObject>& look : carsMesh) SetShown(look, false);
  // With no looks there is no valid index to draw. Otherwise the upper bound is exclusive, so
  // three looks give 0, 1 or 2.
  if (carsMesh.empty()) return;
  const int pick = world().random().Range(0, static_cast<int>(carsMesh.size()));
  SetShown(carsMesh[static_cast<std::size_t>(pick)], true);
}

void VehicleTask::ShowOrderEntry() {
  const QuestManager* quest = ComponentsManager::QuestManager();
  const engine::GameObject* prefab = quest ? quest->UITaskItemPrefab.get() : nullptr;
  if (!prefab) return;
  engine::GameObject* list = quest->UITaskItemParentTransform.get();
  engine::GameObject& entry = world().scene().Instantiate(*prefab, glm::vec3(0.0f), kNoRotation,
                                                          list ? &list->transform() : nullptr);
  // Gives the entry the list's own scale, whatever the template's scale was.
  entry.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  _uiTransform = &entry;
  _uiTaskItem = entry.GetComponent<UITaskItem>();
  if (UITaskItem* item = _uiTaskItem.get()) item->Init(MachineId, productValue);
}

void VehicleTask::DropCoins() {
  const VehicleManager* manager = ComponentsManager::VehicleManager();
  const engine::GameObject* prefab = manager ? manager->CoinsObjectPrefab.get() : nullptr;
  if (!prefab) {
    world().log().Warning("vehicle place " + std::to_string(ID) +
                          ": no coin bundle template on a VehicleManager; " +
                          std::to_string(_rewardCoins) + " coins not paid");
    return;
  }
  // Orders filled while nobody picks their coins add to the bundle still lying: a pile that
  // grew by one bundle per order would cost every frame more the longer the game was left.
  if (CoinReward* lying = _lyingBundle.get(); lying && !lying->Picked) {
    // A lying bundle of 60 and an order of 45 leave one bundle worth 105. A picked one is passed
    // over, because its value was credited at pickup and anything added later would not be paid.
    lying->RewardValue = engine::SaturatingAdd(lying->RewardValue, _rewardCoins);
    return;
  }
  engine::Random& random = world().random();
  const float x = random.Range(-kCoinSpreadX, kCoinSpreadX);
  const float z = random.Range(-kCoinSpreadZ, kCoinSpreadZ);
  // Without a coin point the bundle drops around the place itself; the spread moves it in x and z
  // and keeps the height.
  const glm::vec3 at = coinPoint ? coinPoint->transform().position() : transform().position();
  engine::GameObject& bundle =
      world().scene().Instantiate(*prefab, at + glm::vec3(x, 0.0f, z), kNoRotation);
  if (CoinReward* reward = bundle.GetComponent<CoinReward>()) {
    reward->RewardValue = _rewardCoins;
    // Remembered so that the next order can add to this bundle while it lies unpicked.
    _lyingBundle = reward;
  } else {
    world().log().Warning("vehicle place " + std::to_string(ID) +
                          ": the coin bundle template has no CoinReward; it pays nothing");
  }
}

void VehicleTask::SetIn(bool in) {
  if (engine::Animator* animator = _carInnerAnimator.get()) animator->SetBool(kInParameter, in);
}

bool VehicleTask::TutorialGateOn() const {
  const ADSView* view = ComponentsManager::ADSView();
  // A scene without an ADSView has no gate, so its orders start at once.
  return view && view->_isAdsActive;
}

void VehicleTask::WarnMissingReferences() const {
  MissingReferences missing;
  missing.Need(static_cast<bool>(unlockUIObject), "locked sign");
  missing.Need(static_cast<bool>(carInnerObject), "vehicle body");
  missing.Need(!carsMesh.empty(), "looks");
  missing.Need(static_cast<bool>(productIconImage), "sign icon");
  missing.Need(static_cast<bool>(productValueDisplayText), "sign label");
  missing.Need(static_cast<bool>(coinPoint), "coin point");
  missing.Need(static_cast<bool>(loadPoint), "load point");
  // The free place opens in Start without payment, so it may lack a pad.
  missing.Need(ID == kFreePlaceID || _uiButtonInteractable, "pay pad");
  // Looked up in OnEnable, so this check has to run after it.
  missing.Need(static_cast<bool>(_carInnerAnimator), "Animator on its object");
  if (missing.empty()) return;
  world().log().Warning("vehicle place " + std::to_string(ID) + " has no " + missing.list() +
                        "; it works without");
}

}  // namespace game
