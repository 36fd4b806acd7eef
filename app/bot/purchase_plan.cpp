#include "app/bot/purchase_plan.h"

#include <string>

#include "app/bot/yard_view.h"

namespace app {
namespace {

/// Of the upgrades, only those this small against the next purchase are bought first.
constexpr float kUpgradeShare = 0.02f;
/// Simulated seconds without a purchase after which an upgrade may cost more...
constexpr double kPatienceSeconds = 8.0 * 60.0;
/// ...up to this share of the next purchase.
constexpr float kLongWaitShare = 0.1f;

/// Upgrades make what there is faster; they wait for what adds to the yard.
bool IsUpgrade(const Offer& offer) { return offer.what.find("upgrade") != std::string::npos; }

/// A pad pays out only while the wallet stays above zero: the price must be beaten, not met.
bool Affords(const YardView& view, float price) { return view.money() > price + 0.5f; }

}  // namespace

std::optional<Errand> ChoosePurchase(const YardView& view, double sinceLastPurchase) {
  const std::vector<Offer> offers = view.offers();
  float price = 0.0f;
  std::optional<Errand> next = NextPurchase(view, offers, &price);
  if (next && Affords(view, price)) return next;
  // Upgrades wait for what adds to the yard, unless they cost little beside it, or nothing has
  // been bought for a while: something new every few minutes keeps a game going.
  const bool longWait = sinceLastPurchase > kPatienceSeconds;
  const float budget = next ? (longWait ? kLongWaitShare : kUpgradeShare) * price : view.money();
  std::optional<Offer> cheapest;
  for (const Offer& offer : offers) {
    if (IsUpgrade(offer) && offer.price <= budget && Affords(view, offer.price) &&
        (!cheapest || offer.price < cheapest->price)) {
      cheapest = offer;
    }
  }
  if (!cheapest) return std::nullopt;
  return Errand{cheapest->where, cheapest->what, true};
}

std::optional<Errand> NextPurchase(const YardView& view, const std::vector<Offer>& offers,
                                   float* price) {
  std::optional<Offer> main;
  std::optional<Offer> upgrade;
  for (const Offer& offer : offers) {
    std::optional<Offer>& slot = IsUpgrade(offer) ? upgrade : main;
    if ((!slot || offer.price < slot->price) && view.Reachable(offer.where)) slot = offer;
  }
  const std::optional<Offer>& next = main ? main : upgrade;
  if (!next) return std::nullopt;
  if (price) *price = next->price;
  return Errand{next->where, next->what, true};
}

}  // namespace app
