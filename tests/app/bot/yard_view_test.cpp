// The bot's eyes on the shipped yard: what it reads again each look follows the yard.

#include "app/bot/yard_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "engine/scene/scene.h"

namespace app {
namespace {

using Counts = std::vector<std::pair<std::string, int>>;

// Gives -1 for a name that is not listed, which keeps it apart from a listed name with a count of
// 0, as "machine 3" has before it is bought.
int CountNamed(const Counts& counts, const std::string& what) {
  for (const auto& [name, count] : counts) {
    if (name == what) return count;
  }
  return -1;
}

// ReadProgress fills a list the caller passes in, which may still hold an earlier reading.
// Whatever was in it, the result has to equal a reading into an empty list.
TEST(YardView, ProgressReadOverAnEarlierListIsTheSameAsAFreshRead) {
  std::unique_ptr<Session> yard = StartSeededYard("yard view", SeedWorkingYard);
  ASSERT_TRUE(yard);
  const YardView view(yard->world());
  Counts fresh;
  view.ReadProgress(fresh);
  ASSERT_GT(fresh.size(), 4u);
  ASSERT_EQ(CountNamed(fresh, "machine 1"), 1);

  // Each earlier list is wrong in its own way: `shifted` has every name one place late, `longer`
  // has five entries to drop, and `numbersOff` has the right length and counts but names that
  // differ only in their last character.
  Counts shifted = fresh;
  shifted.insert(shifted.begin(), {"machine 9", 7});
  Counts longer = fresh;
  longer.resize(fresh.size() + 5, {"area 99", 1});
  Counts numbersOff = fresh;
  for (auto& [name, count] : numbersOff) name += "0";  // "machine 1" reads "machine 10"
  const std::vector<std::pair<const char*, Counts>> earlier = {
      {"nothing", {}},
      {"the same list", fresh},
      {"one entry more in front", shifted},
      {"entries past the end", longer},
      {"names with another number", numbersOff},
      {"half the list", Counts(fresh.begin(), fresh.begin() + fresh.size() / 2)},
  };
  for (const auto& [what, before] : earlier) {
    // Reads over a copy, since the table's lists are const.
    Counts counts = before;
    view.ReadProgress(counts);
    EXPECT_EQ(counts, fresh) << "over " << what;
  }

  // A purchase shows in a list read over the one before it.
  Counts counts = fresh;
  // The pad's machine is listed with 0 before the purchase, so the reading below has to change a
  // count in place.
  ASSERT_EQ(CountNamed(counts, "machine 3"), 0);
  std::ostringstream answer;
  yard->Answer("call Yard/Production MachinesManager Buy 3", answer);
  ASSERT_EQ(answer.str(), "ok\n");
  view.ReadProgress(counts);
  EXPECT_EQ(CountNamed(counts, "machine 3"), 1);
  Counts after;
  view.ReadProgress(after);
  EXPECT_EQ(counts, after);
}

// Stops are circles on the floor: the point's x and z are compared with the centre's x and y, and
// its height is ignored. With centre (3, 4) and radius 1, the point (3, 9, 4.5) is 0.5 away and
// covered; one exactly 1 away is not.
bool StopsCover(const std::vector<engine::AvoidArea>& stops, glm::vec3 point) {
  return std::any_of(stops.begin(), stops.end(), [point](const engine::AvoidArea& stop) {
    return glm::distance(stop.centre, glm::vec2(point.x, point.z)) < stop.radius;
  });
}

TEST(YardView, FloorStopsFollowAPadThatIsShownOrHidden) {
  std::unique_ptr<Session> yard = StartSeededYard("yard view", SeedWorkingYard);
  ASSERT_TRUE(yard);
  const YardView view(yard->world());
  const std::vector<Offer> offers = view.offers();
  const auto pad = std::find_if(offers.begin(), offers.end(),
                                [](const Offer& offer) { return offer.what == "machine 3"; });
  ASSERT_NE(pad, offers.end());
  ASSERT_TRUE(StopsCover(view.floorStops(), pad->where));

  // The pads are found once; whether each is shown is looked at every time.
  engine::GameObject* object = nullptr;
  // The callback cannot end the walk, so the `!object` test keeps the first match. Positions are
  // compared exactly, not within a tolerance.
  yard->world().scene().ForEachObject([&](engine::GameObject& candidate) {
    if (!object && candidate.activeInHierarchy() &&
        candidate.transform().position() == pad->where) {
      object = &candidate;
    }
  });
  ASSERT_NE(object, nullptr);
  // The same view is asked again after each change, and `pad` still points into the `offers` list
  // read before it, so its position stays at hand while the object is hidden.
  object->SetActive(false);
  EXPECT_FALSE(StopsCover(view.floorStops(), pad->where));
  object->SetActive(true);
  EXPECT_TRUE(StopsCover(view.floorStops(), pad->where));
}

}  // namespace
}  // namespace app
