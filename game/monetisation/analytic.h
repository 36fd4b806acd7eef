#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/monetisation/change_condition.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Stands in for the analytics reports until the publisher SDK's calls exist: it sends nothing
/// and keeps only the last unlock or upgrade report, so that its callers can be checked.
class Analytic : public engine::Component {
 public:
  /// A report as its design event will name it: "UNLOCK_" + content id with value 1, or
  /// "UPGRADE_" + content id with the level passed.
  struct Report {
    std::string event;
    int value = 0;
    ChangeCondition condition = ChangeCondition::buy;
  };

  static void Register(engine::TypeRegistry& registry);

  /// Something was bought: a machine ("Machines_id" + id), a sorting module, a vehicle place.
  void UnlockEvent(const std::string& content_id, ChangeCondition unlockCondition);
  /// Something reached `level` (its new level + 1).
  void UpgradeEvent(const std::string& content_id, int level, ChangeCondition upgradeCondition);

  /// The last report made, if any.
  const std::optional<Report>& lastReport() const { return lastReport_; }

 private:
  std::optional<Report> lastReport_;
};

}  // namespace game
