#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// The world's colliders: trigger pairs kept from one physics step to the next.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world) : world_(world) {}
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step, after the fixed step's `FixedUpdate`s: reports trigger enters and exits.
  void Step();

  /// Names the layers, index by index ("Default" is 0 unless named otherwise).
  void SetLayerNames(std::vector<std::string> names) { layerNames_ = std::move(names); }
  /// The layer called `name`, or -1.
  int LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layerNames_.size(); ++i) {
      if (layerNames_[i] == name) return static_cast<int>(i);
    }
    return name == "Default" ? 0 : -1;
  }

 private:
  World& world_;
  std::vector<std::string> layerNames_;
};

}  // namespace engine
