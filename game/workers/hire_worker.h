#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class TextLabel;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The hire window: it offers one worker for its price, or for watching an advertisement.
class HireWorker : public engine::Component {
 public:
  /// The window animator's bool parameter.
  static constexpr const char* kShow = kWindowShow;

  static void Register(engine::TypeRegistry& registry);

  /// Opens the window on worker `id` for `price`, and tells the publisher a free worker is on
  /// offer.
  void ShowWindow(int id, int price);
  void CloseWindow();
  /// Pays and hires, only with more money than the price; else the window stays as it is.
  void Buy();
  /// Hires the worker on offer without payment (a watched advertisement), and closes.
  void AdsBuy();

  engine::Ref<engine::Animator> windowWrapper;
  engine::Ref<engine::TextLabel> priceDisplayText;
  bool _isOpen = false;
  /// Hire id of the worker on offer.
  int _id = 0;
  int _price = 0;

 private:
  void SetOpen(bool open);
};

}  // namespace game
