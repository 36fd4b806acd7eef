#pragma once

#include <optional>
#include <vector>

#include "app/bot/errand.h"
#include "app/bot/yard_view.h"

namespace app {

/// The purchase the bot saves for among `offers` (the view's): the cheapest machine, module,
/// vehicle place or worker on sale that it can walk to, else the cheapest upgrade (of a machine,
/// the recycle machine or the character). `price` gets what it asks.
std::optional<Errand> NextPurchase(const YardView& view, const std::vector<Offer>& offers,
                                   float* price);

/// What to pay for now, if anything: the next purchase once the money beats its price, else an
/// upgrade that costs little beside it, or a little more when `sinceLastPurchase` has run long.
std::optional<Errand> ChoosePurchase(const YardView& view, double sinceLastPurchase);

}  // namespace app
