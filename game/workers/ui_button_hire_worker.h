#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The floor button in a worker's place until it is hired: it shows the price, and opens the
/// hire window for this worker once the player has stood on it for a second, once per visit.
class UIButton_HireWorker : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// The worker's hire id and price; the label shows the price.
  void Init(int id, int price);

  int _id = 0;
  int _price = 0;
  /// The price above the button, in the world.
  engine::Ref<engine::TextLabel> priceDisplayText;
  /// Seconds stood since the player stepped on.
  float _timerToOpen = 0.0f;
  /// The player stands on the button and the window has not opened since they stepped on.
  bool _isPlayer = false;

 private:
  bool warnedNoWindow_ = false;
};

}  // namespace game
