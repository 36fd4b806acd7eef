#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "game/core/window_show.h"

namespace engine {
class Animator;
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The rating popup: one to five stars and a submit that ends the prompt for good and, for a good
/// rating, opens the game's store page.
class RateUsUI : public engine::Component {
 public:
  /// Ratings above this open the store page.
  static constexpr int kStoreRatingAbove = 3;

  static void Register(engine::TypeRegistry& registry);

  void Start() override;

  /// Star `id` (0-based) was touched: rates `id` + 1 and lights the stars up to it. An id with no
  /// star is logged and ignored.
  void SetStar(int id);
  /// Closes the popup, saves that a rating was given, and opens the store page for a rating
  /// above `kStoreRatingAbove`.
  void SubmitRating();
  void TogglePopUp(bool on);

  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::Animator> animator;
  /// What a submit sends; 5 until a star is touched.
  int _rating = 5;
  /// 1 once a rating was submitted.
  int _rateUsShown = 0;

 private:
  void OpenStorePage();
};

}  // namespace game
