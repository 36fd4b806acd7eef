#pragma once

#include "engine/scene/component.h"
#include "game/core/resource_list.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Stands in for the recycle manager until sorting modules can be bought: every game has module
/// 0 and no other, so no module counts beyond the free one and only PaperBox is supplied.
class RecycleManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Sorting modules bought beyond the free one.
  int GetLevel() const { return 0; }
  /// Whether a built sorting module supplies `resource`.
  bool ResourceAvailable(ResourceList resource) const { return resource == ResourceList::PaperBox; }
};

}  // namespace game
