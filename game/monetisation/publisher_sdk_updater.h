#pragma once

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Gives the installed publisher SDK its frame: there, on the main thread, it settles what the
/// game asked of it, never inside the call that asked. Placed once in the scene; without it a
/// rewarded advertisement never pays.
class PublisherSdkUpdater : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;
};

}  // namespace game
