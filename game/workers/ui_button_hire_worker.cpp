/*
 * Turns a player standing on the button into one opening of the hire window. The trigger callbacks
 * keep the presence flag and restart the timer, and Update passes both to StandToOpenDue with the
 * frame time, going on only when that returns true. Init has to supply the id and price first,
 * because they are what the window receives.
 */
#include "game/workers/ui_button_hire_worker.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/format_moneys.h"
#include "game/core/tags.h"
#include "game/progression/stand_to_open.h"
#include "game/workers/hire_worker.h"

namespace game {

void UIButton_HireWorker::Register(engine::TypeRegistry& registry) {
  registry.Add<UIButton_HireWorker>("UIButton_HireWorker")
      .Field("priceDisplayText", &UIButton_HireWorker::priceDisplayText)
      .Method("Init", &UIButton_HireWorker::Init);
}

void UIButton_HireWorker::Init(int id, int price) {
  _id = id;
  _price = price;
  if (engine::TextLabel* label = priceDisplayText.get()) {
    label->SetText(FormatMoneys::FormatMoney(price));
  }
}

void UIButton_HireWorker::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  // Restarted on entry because leaving does not clear it: time from a visit broken off at 0.6 s
  // must not count towards the next.
  _timerToOpen = 0.0f;
  _isPlayer = true;
}

void UIButton_HireWorker::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) _isPlayer = false;
}

void UIButton_HireWorker::Update() {
  if (!StandToOpenDue(_isPlayer, _timerToOpen, world().time().deltaTime())) return;
  if (HireWorker* window = ComponentsManager::HireWorker()) {
    window->ShowWindow(_id, _price);
  } else if (!warnedNoWindow_) {
    // Kept for the component's lifetime, so repeated visits log the missing window once.
    warnedNoWindow_ = true;
    world().log().Warning("hire button \"" + gameObject().path() +
                          "\": the scene has no HireWorker window; it opens nothing");
  }
}

}  // namespace game
