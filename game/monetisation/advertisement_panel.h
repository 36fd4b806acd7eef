#pragma once

#include <memory>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text_label.h"

namespace engine {
class Scene;
}

namespace game {

/// The simulated advertisement as a player sees it: a screen of its own that covers the game, a
/// stand-in for the advertisement, a countdown to the reward and a close button. Its backdrop
/// is a button too, so that a touch anywhere on it reaches neither the joystick nor the game's
/// buttons under it. It only shows what it is told; the provider keeps the time.
class AdvertisementPanel {
 public:
  /// The panel's root object; its close button is "SimulatedAd/Close".
  static constexpr std::string_view kRootName = "SimulatedAd";
  /// Above every canvas the game has.
  static constexpr int kSortingOrder = 1000;

  /// Builds the panel at the root of `scene`, counting down from `seconds`.
  AdvertisementPanel(engine::Scene& scene, float seconds);
  /// Removes the panel from its scene, if it is still there.
  ~AdvertisementPanel();
  AdvertisementPanel(const AdvertisementPanel&) = delete;
  AdvertisementPanel& operator=(const AdvertisementPanel&) = delete;

  /// Shows `seconds` still to watch; at 0 or below, that the reward is earned.
  void ShowSecondsLeft(float seconds);
  /// The close button was pressed, or the panel was removed some other way.
  bool closed() const { return *closePressed_ || !root_; }

 private:
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::TextLabel> countdown_;
  engine::Ref<engine::TextLabel> hint_;
  // Shared with the close button's listener: the button lives on to the end of the frame in
  // which the panel goes.
  std::shared_ptr<bool> closePressed_ = std::make_shared<bool>(false);
};

}  // namespace game
