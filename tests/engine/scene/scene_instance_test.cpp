// Instances: copies of a template made as a scene file is read, with fields set over it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/mesh_renderer.h"
#include "tests/engine/scene/loader_fixture.h"

namespace engine::testing_loader {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A place: its own references point into it, one points outside.
constexpr const char* kPlace = R"(
    {"name": "Place", "tag": "Place", "scale": [2, 2, 2],
     "components": [{"type": "Mover", "speed": 1, "target": {"ref": "./Anchor"},
                     "peer": {"ref": ".", "component": "Mover"}, "box": {"ref": "Depot"},
                     "waypoints": [{"ref": "./Anchor"}, {"ref": "./Pad"}],
                     "slot": {"id": 7, "anchor": {"ref": "./Anchor"}}}],
     "children": [
       {"name": "Pad", "components": [
         {"type": "Label", "text": "pad"},
         {"type": "MeshRenderer", "material": {"color": "#ff0000", "texture": "disc"}}]},
       {"name": "Anchor", "position": [0, 1, 0]}]})";

// Makes a whole scene text with kPlace as its one template. `rest` is the inside of the top object
// without its braces, such as `"objects": [...]`, and must hold at least one member, because a
// comma is written before it.
std::string WithPlace(const std::string& rest) {
  return std::string(R"({"templates": [)") + kPlace + "], " + rest + "}";
}

// Two instances of one template stand side by side, so a reference that leaked into the template
// or into the other copy would show as a wrong pointer. Paper sets little beyond its name and
// position and shows what the template gives; Plastic puts a new value over a number, a string, a
// list and two records.
TEST_F(LoaderTest, AnInstanceIsACopyOfItsTemplateWithItsOwnKeysAndFields) {
  ASSERT_TRUE(Load(WithPlace(R"("objects": [
    {"name": "Depot"},
    {"name": "Yard", "children": [
      {"instance": "Place", "name": "Paper", "position": [1, 0, 0]},
      {"instance": "Place", "name": "Plastic", "active": false, "tag": "Spare",
       "set": {"Mover.speed": 2, "Pad:Label.text": "blue",
               "Pad:MeshRenderer.material": {"color": "#0000ff"},
               "Mover.waypoints": [{"ref": "../Paper"}, null, {"ref": "./Pad"}],
               "Mover.slot": {"id": 8}}}]}
  ])")))
      << error;
  // Paths come depth first in file order, with the template's children in the template's own
  // order. The template itself is not listed, since it is no object of the scene.
  EXPECT_THAT(Paths(),
              ElementsAre("Depot", "Yard", "Yard/Paper", "Yard/Paper/Pad", "Yard/Paper/Anchor",
                          "Yard/Plastic", "Yard/Plastic/Pad", "Yard/Plastic/Anchor"));
  // Neither instance sets these fields outright, so both copies must pass the same checks. Plastic
  // does set `slot`, but gives just its `id`, so the anchor still comes from the template.
  for (const char* name : {"Yard/Paper", "Yard/Plastic"}) {
    SCOPED_TRACE(name);
    GameObject& place = Find(name);
    GameObject& anchor = place.transform().Find("Anchor")->gameObject();
    auto* mover = place.GetComponent<Mover>();
    EXPECT_EQ(mover->target.get(), &anchor) << "references inside point into the copy";
    // `"."` is the object that holds the field, so a Mover whose peer is `"."` with component
    // Mover refers to itself. In a copy that must be the copy's Mover, not the template's.
    EXPECT_EQ(mover->peer.get(), mover);
    EXPECT_EQ(mover->slot.anchor.get(), &anchor);
    // Depot is written after the template that refers to it, so the reference has to be resolved
    // once the objects are read, not while the template is.
    EXPECT_EQ(mover->box.get(), &Find("Depot")) << "references outside stay";
    // No instance has a `scale` key, so the template's `[2, 2, 2]` must come through. A key such
    // as `position` on an instance changes that key alone.
    EXPECT_EQ(place.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(anchor.transform().localPosition(), glm::vec3(0, 1, 0));
  }
  GameObject& paper = Find("Yard/Paper");
  GameObject& plastic = Find("Yard/Plastic");
  EXPECT_EQ(paper.tag(), "Place");
  EXPECT_EQ(paper.transform().localPosition(), glm::vec3(1, 0, 0));
  EXPECT_TRUE(paper.activeSelf());
  EXPECT_FLOAT_EQ(paper.GetComponent<Mover>()->speed, 1.0f);
  ASSERT_EQ(paper.GetComponent<Mover>()->waypoints.size(), 2u);
  // `waypoints` came from the template as `./Anchor`, `./Pad`. The entry at 1 must be Paper's own
  // Pad, which shows that references inside a list are redirected like single ones.
  EXPECT_EQ(paper.GetComponent<Mover>()->waypoints[1].get(), &Find("Yard/Paper/Pad"));

  EXPECT_EQ(plastic.tag(), "Spare");
  EXPECT_FALSE(plastic.activeSelf());
  auto* changed = plastic.GetComponent<Mover>();
  EXPECT_FLOAT_EQ(changed->speed, 2.0f);
  // Longer than the template's list, so that its storage moves: the template's references must
  // not resolve into the old one.
  ASSERT_EQ(changed->waypoints.size(), 3u) << "a list is replaced whole";
  // `../Paper` is followed from Yard/Plastic: up to Yard, then down to Paper. It reaches a sibling
  // instance, which a path read from inside the template could not name.
  EXPECT_EQ(changed->waypoints[0].get(), &paper) << "a set reference starts at its own object";
  // A null entry stays in the list as an empty reference. If it were dropped, Pad would move from
  // place 2 to place 1.
  EXPECT_FALSE(changed->waypoints[1]);
  EXPECT_EQ(changed->waypoints[2].get(), &Find("Yard/Plastic/Pad"));
  // The template's slot is `id` 7 with an anchor, and the set gives `{"id": 8}`. Records are
  // merged field by field, so the id becomes 8 and the anchor stays, while a list is replaced as a
  // whole.
  EXPECT_EQ(changed->slot.id, 8);
  EXPECT_EQ(changed->slot.anchor.get(), &Find("Yard/Plastic/Anchor"))
      << "a record keeps the fields the override leaves out";
  GameObject& pad = Find("Yard/Plastic/Pad");
  EXPECT_EQ(pad.GetComponent<Label>()->text, "blue");
  // Six hex digits leave out the alpha, which is then 1, so `#0000ff` becomes 0, 0, 1, 1. The
  // texture named by the template must survive, as the set gives a colour alone.
  EXPECT_EQ(pad.GetComponent<MeshRenderer>()->material.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(pad.GetComponent<MeshRenderer>()->material.texture, "disc");

  // Plastic's set changed this same label to "blue" in its copy. Finding "pad" here shows that the
  // set was written to the copy and not through to the template.
  const GameObject& original = *world.scene().FindTemplate("Place");
  EXPECT_EQ(original.transform().Find("Pad")->gameObject().GetComponent<Label>()->text, "pad")
      << "the template is left as it was";
}

// Values pass through three layers here: Crate, then BigCrate as an instance of it, then an object
// made from BigCrate. The later layer wins where two set the same field.
TEST_F(LoaderTest, ATemplateMayBeAnInstanceOfAnEarlierOneAndInstancesAddChildren) {
  ASSERT_TRUE(Load(R"({
    "templates": [
      {"name": "Crate", "components": [{"type": "Mover", "speed": 1, "target": {"ref": "./Lid"}}],
       "children": [{"name": "Lid", "components": [{"type": "Label", "text": "plain"}]}]},
      {"instance": "Crate", "name": "BigCrate", "scale": [3, 3, 3],
       "set": {"Mover.speed": 3, "Lid:Label.text": "big"}}
    ],
    "objects": [
      {"instance": "BigCrate", "set": {"Lid:Label.text": "mine", "Sign:Label.text": "fragile",
                                       "Mover.target": {"ref": "./Sign"}},
       "children": [{"name": "Sign", "components": [{"type": "Label"}]}]},
      {"instance": "Crate", "name": "Small"}
    ]
  })"))
      << error;
  EXPECT_THAT(Paths(),
              ElementsAre("BigCrate", "BigCrate/Lid", "BigCrate/Sign", "Small", "Small/Lid"))
      << "an instance is named after its template unless named; added children come last";
  GameObject& big = Find("BigCrate");
  EXPECT_EQ(big.transform().localScale(), glm::vec3(3, 3, 3));
  // The speed is 1 in Crate and 3 in BigCrate's set. The object sets no speed, so 3 has to be
  // carried on from the middle layer.
  EXPECT_FLOAT_EQ(big.GetComponent<Mover>()->speed, 3.0f);
  EXPECT_EQ(Find("BigCrate/Lid").GetComponent<Label>()->text, "mine")
      << "the instance's fields go over the template's";
  // Sign is not in the template but is added by this instance, and the set still finds it. Added
  // children must therefore be in place before the set is applied, even though `set` stands before
  // `children` in the text.
  EXPECT_EQ(Find("BigCrate/Sign").GetComponent<Label>()->text, "fragile");
  EXPECT_EQ(big.GetComponent<Mover>()->target.get(), &Find("BigCrate/Sign"));
  EXPECT_EQ(Find("Small/Lid").GetComponent<Label>()->text, "plain");
  // Small is made from Crate after BigCrate was. Its label is still "plain" and its target its own
  // Lid, so the sets made on the way to BigCrate did not reach Crate.
  EXPECT_EQ(Find("Small").GetComponent<Mover>()->target.get(), &Find("Small/Lid"));

  // The object in the file turned its own target to Sign, but the BigCrate template still refers
  // to `./Lid`. The copy is searched through its own transform because a root named BigCrate
  // already exists, and a path could lead to that one.
  GameObject& copy = world.scene().Instantiate(*world.scene().FindTemplate("BigCrate"));
  EXPECT_EQ(copy.GetComponent<Mover>()->target.get(), &copy.transform().Find("Lid")->gameObject())
      << "a template made as an instance copies at run time like any other";
}

TEST_F(LoaderTest, ABadInstanceSaysWhereAndLoadsNothing) {
  const struct {
    const char* name;
    // Must be a JSON array with at least one entry: the loop writes a comma and another object
    // just before its last character.
    const char* objects;
    // A part that the message must contain. Rows that begin with `yard.json: ` also check that the
    // file is named in front of the place.
    const char* error;
  } rows[] = {
      {"unknown template", R"([{"instance": "Shelf"}])",
       "yard.json: objects[0].instance: no template named \"Shelf\" is read above this instance"},
      {"template name not a string", R"([{"instance": 3}])",
       "objects[0].instance: expected the name of a template"},
      {"object missing", R"([{"instance": "Place", "set": {"Rug:Label.text": "x"}}])",
       "objects[0].set.Rug:Label.text: the instance has no object at \"Rug\""},
      {"component missing", R"([{"instance": "Place", "set": {"Anchor:Label.text": "x"}}])",
       "objects[0].set.Anchor:Label.text: \"Place/Anchor\" has no Label"},
      {"unknown component type", R"([{"instance": "Place", "set": {"Pad:Sign.text": "x"}}])",
       "objects[0].set.Pad:Sign.text: unknown component type \"Sign\""},
      {"unknown field", R"([{"instance": "Place", "set": {"Pad:Label.txt": "x"}}])",
       "objects[0].set.Pad:Label.txt: unknown field of Label"},
      {"malformed key", R"([{"instance": "Place", "set": {"Pad:Label": "x"}}])",
       "objects[0].set.Pad:Label: expected \"Child/Path:Component.field\""},
      {"empty path", R"([{"instance": "Place", "set": {":Mover.speed": 2}}])",
       "objects[0].set.:Mover.speed: expected \"Child/Path:Component.field\""},
      {"wrong value type", R"([{"instance": "Place", "set": {"Mover.speed": "fast"}}])",
       "yard.json: objects[0].set.Mover.speed: expected a number"},
      {"set reference to nothing",
       R"([{"instance": "Place", "set": {"Mover.target": {"ref": "./Rug"}}}])",
       "objects[0].set.Mover.target: no object at \"./Rug\" from \"Place\""},
      {"set not an object", R"([{"instance": "Place", "set": ["speed"]}])",
       "objects[0].set: expected an object of"},
      {"components on an instance", R"([{"instance": "Place", "components": []}])",
       "objects[0].components: an instance has its template's components"},
      {"unknown instance key", R"([{"instance": "Place", "colour": 1}])",
       "objects[0].colour: unknown instance key"},
      {"two instances with one name",
       R"([{"instance": "Place", "name": "A"}, {"instance": "Place", "name": "A"}])",
       "objects[1].name: another root object is named \"A\""},
      {"an instance named as its sibling", R"([{"name": "Place"}, {"instance": "Place"}])",
       "yard.json: objects[1]: another root object is named \"Place\""},
      {"an added child named as the template's",
       R"([{"instance": "Place", "children": [{"name": "Pad"}]}])",
       "objects[0].children[0].name: another child of \"Place\" is named \"Pad\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture's `error` outlives a load. Without clearing it, a load that failed silently
    // could pass on the text left by the row before.
    error.clear();
    std::string objects = row.objects;
    // Turns `[{"instance": 3}]` into `[{"instance": 3}, {"name": "Depot"}]`. Place refers to
    // Depot, and without it a row could fail for that missing object instead of its own mistake.
    // Depot goes last so that the indexes in the expected messages stay as written.
    objects.insert(objects.size() - 1, R"(, {"name": "Depot"})");
    EXPECT_FALSE(Load(WithPlace("\"objects\": " + objects)));
    EXPECT_THAT(error, HasSubstr(row.error));
    EXPECT_EQ(world.scene().objectCount(), 0u);
    // Place is well formed and is read before the bad instance, so it has to be taken back along
    // with the objects.
    EXPECT_EQ(world.scene().FindTemplate("Place"), nullptr);
  }
}

TEST_F(LoaderTest, AnInstanceComesAfterItsTemplate) {
  // Rack is still being read when its child asks for it, so it does not count as read yet. The
  // same rule that puts a template above its instances thus also rules out endless nesting.
  EXPECT_FALSE(Load(R"({"templates": [
      {"name": "Rack", "children": [{"instance": "Rack", "name": "Inner"}]}]})"));
  EXPECT_THAT(error, HasSubstr("templates[0].children[0].instance: no template named \"Rack\""))
      << "a template cannot hold itself";
  // Shelf is in the file, but after the template that uses it, and templates are not looked up
  // ahead. The expected text differs from the earlier message in its path, so a stale `error`
  // could not match it.
  EXPECT_FALSE(
      Load(R"({"templates": [{"instance": "Shelf", "name": "Rack"}, {"name": "Shelf"}]})"));
  EXPECT_THAT(error, HasSubstr("templates[0].instance: no template named \"Shelf\""));
}

TEST_F(LoaderTest, InstancesOfInstancesStopAtTheObjectBound) {
  // Each template holds eight of the one before: 8^6 objects, far beyond the bound.
  std::string templates = R"({"name": "T0"})";
  // A level holds itself plus eight copies of the one before: 1, 9, 73, 585, 4681, 37449 and then
  // 299593 objects. A short text thus passes 50000 at the last level, with no deep nesting to fail
  // on first.
  for (int level = 1; level <= 6; ++level) {
    std::string children;
    for (int i = 0; i < 8; ++i) {
      // The children are named c0 to c7 because siblings must not share a name; instances left to
      // take the template's name would fail for that instead of for the bound.
      children += std::string(i ? ", " : "") + R"({"instance": "T)" + std::to_string(level - 1) +
                  R"(", "name": "c)" + std::to_string(i) + "\"}";
    }
    // The leading comma is right at every level, because T0 is already in the list.
    templates +=
        R"(, {"name": "T)" + std::to_string(level) + R"(", "children": [)" + children + "]}";
  }
  EXPECT_FALSE(Load(R"({"templates": [)" + templates + "]}"));
  EXPECT_THAT(error, HasSubstr("the scene makes more than 50000 objects"));
  // T1 has just nine objects and was complete long before the bound was met, yet it must not stay
  // behind.
  EXPECT_EQ(world.scene().FindTemplate("T1"), nullptr);
}

}  // namespace
}  // namespace engine::testing_loader
