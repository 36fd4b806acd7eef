#include "app/bot/errand.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "app/bot/purchase_plan.h"
#include "app/bot/yard_view.h"
#include "game/core/resource_list.h"

namespace app {

const char* const kFillingUp = "filling the stack";

namespace {

std::optional<Errand> Nearest(glm::vec3 from, const std::vector<glm::vec3>& points,
                              const char* why) {
  const auto nearest = std::min_element(points.begin(), points.end(), [from](auto a, auto b) {
    return glm::distance(a, from) < glm::distance(b, from);
  });
  if (nearest == points.end()) return std::nullopt;
  return Errand{*nearest, why};
}

std::optional<Errand> DeliverBoxes(const YardView& view, const std::vector<int>& boxes) {
  if (boxes.empty()) return std::nullopt;
  if (game::IsProductId(boxes.back())) {
    // A waiting vehicle that wants what is carried pays at once; the loading stack holds the rest.
    for (const SeenDock& dock : view.docks()) {
      if (dock.product == boxes.back()) return Errand{dock.where, "products to a vehicle"};
    }
    if (const std::optional<glm::vec3> stack = view.loadingStack()) {
      return Errand{*stack, "products to the loading stack"};
    }
    return std::nullopt;
  }
  // Of the machines that take the material, one whose product a vehicle waits for, else the
  // idlest: two machines share each material and only one of them may have an order.
  const std::vector<SeenDock> docks = view.docks();
  const auto wanted = [&docks](const SeenMachine& machine) {
    return std::any_of(docks.begin(), docks.end(), [&machine](const SeenDock& dock) {
      return dock.product == game::ProductIdOf(machine.id);
    });
  };
  std::optional<SeenMachine> best;
  for (const SeenMachine& machine : view.builtMachines()) {
    if (machine.material != boxes.back()) continue;
    const bool better = !best || (wanted(machine) && !wanted(*best)) ||
                        (wanted(machine) == wanted(*best) && machine.pile < best->pile);
    if (better) best = machine;
  }
  if (!best) return std::nullopt;
  return Errand{best->intake, "boxes to a machine"};
}

/// A player this near a place's middle is on it, world units.
constexpr float kOnPlace = 1.0f;

/// A machine's pile this high keeps it busy until the next round: more boxes can wait.
constexpr int kFullPile = 6;

std::optional<SeenPlace> PlaceWith(const std::vector<SeenPlace>& places, int id) {
  for (const SeenPlace& place : places) {
    if (place.id == id && place.boxes > 0) return place;
  }
  return std::nullopt;
}

/// Boxes that move an order on: the products a waiting vehicle lacks, else the material of the
/// machine that makes them.
std::optional<SeenPlace> ForOrders(const YardView& view, const std::vector<SeenPlace>& places,
                                   const std::vector<SeenMachine>& machines) {
  std::vector<SeenDock> shortOf;
  for (const SeenDock& dock : view.docks()) {
    if (view.Stocked(dock.product) < dock.remaining) shortOf.push_back(dock);
  }
  // Products ready for any of them first: they pay at once.
  for (const SeenDock& dock : shortOf) {
    if (std::optional<SeenPlace> products = PlaceWith(places, dock.product)) return products;
  }
  for (const SeenDock& dock : shortOf) {
    for (const SeenMachine& machine : machines) {
      if (game::ProductIdOf(machine.id) != dock.product || machine.pile >= kFullPile) continue;
      if (std::optional<SeenPlace> material = PlaceWith(places, machine.material)) return material;
    }
  }
  return std::nullopt;
}

/// Else the material of the idlest machine, else the fullest output place, for orders to come.
std::optional<SeenPlace> ForStock(const std::vector<SeenPlace>& places,
                                  std::vector<SeenMachine> machines) {
  std::sort(machines.begin(), machines.end(),
            [](const SeenMachine& a, const SeenMachine& b) { return a.pile < b.pile; });
  for (const SeenMachine& machine : machines) {
    if (machine.pile >= kFullPile) break;
    if (std::optional<SeenPlace> material = PlaceWith(places, machine.material)) return material;
  }
  std::optional<SeenPlace> fullest;
  for (const SeenPlace& place : places) {
    if (game::IsProductId(place.id) && place.boxes > 0 &&
        (!fullest || place.boxes > fullest->boxes)) {
      fullest = place;
    }
  }
  return fullest;
}

std::optional<Errand> FetchBoxes(const YardView& view) {
  const std::vector<SeenPlace> places = view.places();
  const std::vector<SeenMachine> machines = view.builtMachines();
  std::optional<SeenPlace> place = ForOrders(view, places, machines);
  if (!place) place = ForStock(places, machines);
  if (!place) return std::nullopt;
  return Errand{place->where, "boxes from a place", false, place->id};
}

/// The place `id` while it has boxes.
std::optional<SeenPlace> PlaceWithBoxes(const YardView& view, int id) {
  if (id < 0) return std::nullopt;
  return PlaceWith(view.places(), id);
}

/// On (or on the way to) a place that still has boxes of the kind carried, with room in the
/// stack: a full stack is worth the wait, as each trip takes longer than the hand-overs.
std::optional<Errand> FillUp(const YardView& view, glm::vec3 player, const std::vector<int>& boxes,
                             const std::optional<Errand>& previous) {
  if (boxes.empty() || static_cast<int>(boxes.size()) >= view.capacity()) return std::nullopt;
  const std::optional<SeenPlace> place = PlaceWithBoxes(view, boxes.back());
  if (!place) return std::nullopt;
  const bool fetchingThere = previous && previous->place == place->id;
  if (!fetchingThere && glm::distance(place->where, player) > kOnPlace) return std::nullopt;
  return Errand{place->where, kFillingUp, false, place->id};
}

std::optional<Errand> Chain(const YardView& view, glm::vec3 player, bool waitForBoxes,
                            const std::optional<Errand>& previous) {
  const std::vector<int> boxes = view.carriedBoxes();
  if (waitForBoxes) {
    if (std::optional<Errand> fill = FillUp(view, player, boxes, previous)) return fill;
  }
  if (std::optional<Errand> deliver = DeliverBoxes(view, boxes)) return deliver;
  const int garbage = view.carriedGarbage();
  const std::vector<glm::vec3> lying = view.lyingGarbage();
  if (garbage > 0 && (garbage >= view.capacity() || lying.empty())) {
    if (const std::optional<glm::vec3> intake = view.recycleIntake()) {
      return Errand{*intake, "garbage to the recycle machine"};
    }
  }
  if (std::optional<Errand> coins = Nearest(player, view.coins(), "coins")) return coins;
  if (garbage == 0 && boxes.empty()) {
    // A fetch under way goes on while its place has boxes.
    if (previous && PlaceWithBoxes(view, previous->place)) return previous;
    if (std::optional<Errand> fetch = FetchBoxes(view)) return fetch;
  }
  return Nearest(player, lying, "garbage");
}

/// A target this near the loading stack is the loading stack.
constexpr float kSameSpot = 1.0f;

/// The tutorial's pointer leads, but it points at receivers, not at what they take: products go
/// to the vehicle's loading volume, and the loading stack needs a product picked up first.
std::optional<Errand> FollowTutorial(const YardView& view) {
  const std::vector<int> boxes = view.carriedBoxes();
  const bool products = !boxes.empty() && game::IsProductId(boxes.back());
  if (products) {
    if (std::optional<Errand> deliver = DeliverBoxes(view, boxes)) return deliver;
  }
  const std::optional<glm::vec3> target = view.tutorialTarget();
  if (!target) return std::nullopt;
  const std::optional<glm::vec3> stack = view.loadingStack();
  if (!products && stack && glm::distance(*stack, *target) < kSameSpot) {
    for (const SeenPlace& place : view.places()) {
      if (game::IsProductId(place.id) && place.boxes > 0) {
        return Errand{place.where, "a product for the loading stack"};
      }
    }
  }
  return Errand{*target, "tutorial"};
}

}  // namespace

std::optional<Errand> ChooseErrand(const YardView& view, Allowed allowed,
                                   const std::optional<Errand>& previous) {
  const std::optional<glm::vec3> player = view.player();
  if (!player) return std::nullopt;
  if (view.tutorialStep()) return FollowTutorial(view);
  // Boxes in hand go where they belong before money is spent: the stack blocks other pickups.
  if (allowed.buying && view.carriedBoxes().empty() && view.carriedGarbage() == 0) {
    if (std::optional<Errand> purchase = ChoosePurchase(view, allowed.sinceLastPurchase)) {
      return purchase;
    }
  }
  if (allowed.advertisements && view.carriedBoxes().empty()) {
    if (std::optional<Errand> ad = Nearest(*player, view.advertisementButtons(), "advertisement")) {
      return ad;
    }
  }
  return Chain(view, *player, allowed.waitingForBoxes, previous);
}

}  // namespace app
