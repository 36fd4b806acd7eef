// Lists a component indexes at fixed places: a load refuses them shorter than declared.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/scene/loader_fixture.h"

namespace engine::testing_loader {
namespace {

using ::testing::HasSubstr;

/// A leg of a route: a record whose own list has a minimum.
struct Leg {
  std::vector<int> marks;
  // The minimum belongs to the record type, so it holds wherever a Leg is read, including inside a
  // component's list of legs.
  static void Describe(FieldSet<Leg>& fields) { fields.Field("marks", &Leg::marks).MinEntries(1); }
};

/// Reads `stops[0]` and `stops[1]`, and each leg's first mark.
class Convoy : public Component {
 public:
  // MinEntries applies to the field named just before it, here `stops`. `legs` may be empty, but
  // the legs it does hold must have a mark.
  static void Register(TypeRegistry& types) {
    types.Add<Convoy>("Convoy")
        .Field("stops", &Convoy::stops)
        .MinEntries(2)
        .Field("legs", &Convoy::legs)
        .Field("name", &Convoy::name);
  }
  std::vector<Ref<GameObject>> stops;
  std::vector<Leg> legs;
  std::string name;
};

// True when what Field returns for a type has a MinEntries call. It turns "this must not compile"
// into a value that can be asserted, so a minimum on a plain number is caught while building.
template <class Added>
concept TakesMinEntries = requires(Added added) {
  added.MinEntries(1);
};
// Only lists take a minimum.
static_assert(TakesMinEntries<ComponentField<Convoy, std::vector<int>>>);
static_assert(TakesMinEntries<RecordField<Leg, std::vector<Leg>>>);
// A string also has a size, so it is the likeliest type to be taken for a list by mistake.
static_assert(!TakesMinEntries<ComponentField<Convoy, std::string>>);
static_assert(!TakesMinEntries<ComponentField<Convoy, int>>);
static_assert(!TakesMinEntries<RecordField<Leg, float>>);

struct MinEntriesTest : LoaderTest {
  // The test framework makes a new fixture for each test but the registry is global, so within one
  // run Convoy may be registered again under the same name.
  MinEntriesTest() { Convoy::Register(TypeRegistry::Global()); }
  // The path must lead to an object that has a Convoy; the result is dereferenced without a check.
  Convoy& ConvoyOf(std::string_view path) { return *Find(path).GetComponent<Convoy>(); }
};

/// A template whose list is long enough, for instances to set.
constexpr const char* kRouteTemplate = R"(
  "templates": [{"name": "Route", "components": [{"type": "Convoy", "stops": [null, null]}],
                 "children": [{"name": "Spur", "components": [
                   {"type": "Convoy", "stops": [null, null]}]}]}])";

// The message tells two cases apart. For a list that was given, the path ends at the field; for
// one left out there is no such place in the text, so the path ends at the component and the
// field's name follows with "(left out)".
TEST_F(MinEntriesTest, AShortListFailsTheLoadSayingWhereAndHowShort) {
  const struct {
    const char* name;
    // A string rather than a plain pointer, because one row is put together at run time from
    // kRouteTemplate.
    std::string text;
    const char* error;
  } rows[] = {
      {"given too short", R"({"objects": [{"name": "A", "components": [
           {"type": "Convoy", "stops": [null]}]}]})",
       "yard.json: objects[0].components[0].stops: expected at least 2 entries, got 1"},
      {"left out", R"({"objects": [{"name": "A", "components": [{"type": "Convoy"}]}]})",
       "yard.json: objects[0].components[0]: stops: expected at least 2 entries, got 0 (left out)"},
      {"on a child, after other components", R"({"objects": [{"name": "A", "children": [
           {"name": "B", "components": [{"type": "Label"}, {"type": "Convoy", "stops": []}]}]}]})",
       "yard.json: objects[0].children[0].components[1].stops: expected at least 2 entries, got 0"},
      {"a record's list inside a list", R"({"objects": [{"name": "A", "components": [
           {"type": "Convoy", "stops": [null, null], "legs": [{"marks": [1]}, {}]}]}]})",
       "yard.json: objects[0].components[0].legs[1].marks: expected at least 1 entry, got 0"},
      // Run-time copies of a template are not checked again: a short one fails even when the
      // instances read with it mend the list.
      {"a template, though its instance sets enough",
       R"({"templates": [{"name": "Short", "components": [{"type": "Convoy", "stops": [null]}]}],
           "objects": [{"instance": "Short", "set": {"Convoy.stops": [null, null]}}]})",
       "yard.json: templates[0].components[0].stops: expected at least 2 entries, got 1"},
      {"an instance's set", std::string("{") + kRouteTemplate + R"(, "objects": [
           {"instance": "Route", "name": "Long"},
           {"instance": "Route", "name": "Cut", "set": {"Spur:Convoy.stops": [null]}}]})",
       "yard.json: objects[1].set.Spur:Convoy.stops: expected at least 2 entries, got 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
    // In the last row the instance Long is good and comes before the short one, so this also
    // checks that it does not stay.
    EXPECT_EQ(world.scene().objectCount(), 0u) << "a short list loads nothing";
  }
}

// The short list is in the included file, so that file and the place in it come first, and the
// place of the include follows. The whole message is compared, to pin the order of the two.
TEST_F(MinEntriesTest, AnIncludedFileIsNamedWithWhereItWasIncluded) {
  // The key is the path that the `include` below gives.
  files["yard/convoy.json"] = R"({"objects": [{"name": "C", "components": [
      {"type": "Convoy", "stops": [null]}]}]})";
  EXPECT_FALSE(Load(R"({"objects": [{"name": "Yard", "children": [
      {"include": "yard/convoy.json"}]}]})"));
  EXPECT_EQ(error,
            "yard/convoy.json: objects[0].components[0].stops: expected at least 2 entries, got 1 "
            "(included from yard.json: objects[0].children[0])");
}

// Null entries count towards the minimum: it is the length that is checked, not whether the
// references lead anywhere. The template's two nulls are enough, and so is Plain's one reference
// with one null.
TEST_F(MinEntriesTest, ListsLongEnoughLoadAsGivenAndAnInstanceIsJudgedByWhatItSets) {
  ASSERT_TRUE(Load(std::string("{") + kRouteTemplate + R"(, "objects": [
      {"name": "Depot"},
      {"name": "Plain", "components": [{"type": "Convoy", "stops": [{"ref": "Depot"}, null],
                                        "legs": [{"marks": [4, 5]}]}]},
      {"instance": "Route", "name": "Longer",
       "set": {"Convoy.stops": [null, {"ref": "Depot"}, null], "Spur:Convoy.name": "spur"}}]})"))
      << error;
  EXPECT_EQ(ConvoyOf("Plain").stops[0].get(), &Find("Depot"));
  EXPECT_EQ(ConvoyOf("Plain").legs.at(0).marks, (std::vector<int>{4, 5}));
  Convoy& longer = ConvoyOf("Longer");
  // The set gives three entries over the template's two, and the list takes the new length. The
  // ASSERT guards the index below.
  ASSERT_EQ(longer.stops.size(), 3u);
  EXPECT_EQ(longer.stops[1].get(), &Find("Depot"));
  // Spur's set gives just a name. The check must not take the unmentioned `stops` for a list left
  // out, since the two entries come from the template.
  EXPECT_EQ(ConvoyOf("Longer/Spur").stops.size(), 2u) << "a set of another field keeps the list";
}

}  // namespace
}  // namespace engine::testing_loader
