#include "game/monetisation/analytic.h"

#include "engine/scene/type_registry.h"

namespace game {

void Analytic::Register(engine::TypeRegistry& registry) { registry.Add<Analytic>("Analytic"); }

void Analytic::UnlockEvent(const std::string& content_id, ChangeCondition unlockCondition) {
  lastReport_ = Report{"UNLOCK_" + content_id, 1, unlockCondition};
}

void Analytic::UpgradeEvent(const std::string& content_id, int level,
                            ChangeCondition upgradeCondition) {
  lastReport_ = Report{"UPGRADE_" + content_id, level, upgradeCondition};
}

}  // namespace game
