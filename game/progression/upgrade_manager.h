#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

namespace game {

/// Stands in for the player-upgrade window until it is built: it opens and closes the window's
/// animator and records that it is open; it sells nothing and tells the tutorial nothing yet.
class UpgradeManager : public engine::Component {
 public:
  /// The window animator's bool parameter.
  static constexpr const char* kShow = kWindowShow;

  static void Register(engine::TypeRegistry& registry);

  /// Opens the window; the stand-to-open button calls it.
  void ShowWindow();
  /// Closes it; the window's close control calls it.
  void CloseWindow();
  /// One level of upgrade `id` (0 capacity, 1 walking speed) without payment: what a watched
  /// advertisement grants. Does nothing until the upgrades are sold.
  void AdsUpgrade(int id);

  /// The upgrade window, driven by its bool "show".
  engine::Ref<engine::Animator> windowWrapper;
  /// The window is shown.
  bool _isOpen = false;

 private:
  void SetOpen(bool open);
};

}  // namespace game
