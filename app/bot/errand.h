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
  /// The place whose boxes it fetches, by id; -1 for other errands.
  int place = -1;
};

/// The errand of waiting on a place while it fills the stack.
extern const char* const kFillingUp;

/// The bot's plan, one look at a time: follow the tutorial while it runs; then pay for what moves
/// the game on when the money is there, and otherwise keep the chain fed, from garbage to the
/// recycle machine, boxes to the machines that take them, products to the loading stack, and
/// coins picked up. Nothing when there is nothing to do.
struct Allowed {
  /// Off while stepping off a pad just paid: it only feeds the chain.
  bool buying = true;
  /// Off once a place has stopped handing boxes: what is carried goes on its way.
  bool waitingForBoxes = true;
  /// Simulated seconds since the last purchase.
  double sinceLastPurchase = 0.0;
  /// Walk to the buttons that offer rewarded advertisements.
  bool advertisements = false;
};
/// `previous` is the errand chosen last time: a fetch goes on until the stack is full or the
/// place is empty, rather than turning back half way.
std::optional<Errand> ChooseErrand(const YardView& view, Allowed allowed,
                                   const std::optional<Errand>& previous);

}  // namespace app
