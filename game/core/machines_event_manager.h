#pragma once

#include "engine/core/event.h"
#include "game/core/resource_list.h"

namespace game {

/// The machines event: every sorting module bought reaches the crafting machines through it.
/// Crafting machines subscribe while enabled; the recycle manager raises it. It sits in core
/// because its raiser and its listeners live in subsystems that must not include each other.
class MachinesEventManager {
 public:
  MachinesEventManager() = delete;

  /// Handlers in subscription order; defined and cleared with every other static in
  /// game_statics.cpp.
  static engine::Event<ResourceList> OnBuildSortingModule;

  /// Calls every handler with `resource`; nothing when none is subscribed.
  static void RaiseOnBuildSortingModule(ResourceList resource) {
    OnBuildSortingModule.Invoke(resource);
  }
};

}  // namespace game
