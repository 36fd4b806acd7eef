/*
 * Fills one order entry: Init looks up the machine's icon through the quest manager and shows the
 * first amount, and UpdateText rewrites the number as pieces come in.
 */
#include "game/delivery/ui_task_item.h"

#include <algorithm>
#include <string>

#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/delivery/quest_manager.h"

namespace game {

void UITaskItem::Register(engine::TypeRegistry& registry) {
  registry.Add<UITaskItem>("UITaskItem")
      .Field("icon", &UITaskItem::icon)
      .Field("amountDisplayText", &UITaskItem::amountDisplayText)
      .Method("Init", &UITaskItem::Init)
      .Method("UpdateText", &UITaskItem::UpdateText);
}

void UITaskItem::Init(int machineID, int amount) {
  const QuestManager* quest = ComponentsManager::QuestManager();
  const std::string* sprite = quest ? quest->ProductSprite(machineID) : nullptr;
  // Without a quest manager, a product icon or an image, the icon is left as it was and the amount
  // is still shown.
  if (engine::Image* image = icon.get(); image && sprite) image->sprite = *sprite;
  UpdateText(amount);
}

void UITaskItem::UpdateText(int amount) {
  if (engine::TextLabel* label = amountDisplayText.get()) {
    label->SetText(std::to_string(std::max(amount, 0)));
  }
}

}  // namespace game
