#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace app {

class YardView;

/// Where the bot goes next and why: the why names a purchase ("machine 3") when it goes to pay.
struct Errand {
  glm::vec3 where{0.0f};
  std::string why;
  /// Paying on a pad: standing there is the point.
  bool purchase = false;
};

/// The bot's plan, one look at a time: follow the tutorial while it runs; then pay for what moves
/// the game on when the money is there, and otherwise keep the chain fed, from garbage to the
/// recycle machine, boxes to the machines that take them, products to the loading stack, and
/// coins picked up. Without `mayBuy` it only feeds the chain. Nothing when there is nothing to do.
std::optional<Errand> ChooseErrand(const YardView& view, bool mayBuy);

/// The purchase the plan saves for: the cheapest machine, module, vehicle place or worker on
/// sale, else the cheapest machine upgrade.
std::optional<Errand> NextPurchase(const YardView& view, float* price);

}  // namespace app
