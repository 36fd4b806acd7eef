/*
 * Loads small JSON scenes into a world and checks what comes out, either the objects, fields and
 * references that were built or the text of the error. The fixture holds the world and the error
 * string. GoogleTest makes a new fixture object per test, but loads within one test go into the
 * same world, so a root name taken by an earlier successful load is still taken. References are
 * checked by comparing pointers with objects looked up by path, and templates by instantiating
 * them and following the fields of the copy. Method calls by name go through the type registry on
 * a loaded component.
 */
#include "engine/scene/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/rotation.h"
#include "tests/engine/scene/loader_fixture.h"

namespace engine::testing_loader {
namespace {

using ::testing::HasSubstr;

// One scene uses nearly all the forms a field can take, so a break in reading any of them shows up
// against a scene that is otherwise valid.
TEST_F(LoaderTest, ReadsObjectsComponentsFieldsAndReferences) {
  // Truck's `peer` names Yard/Van, which stands later in the text, so a reference cannot be
  // resolved at the moment its field is read; the objects must exist first.
  ASSERT_TRUE(Load(R"({
    "templates": [{"name": "Box", "tag": "Box", "components": [{"type": "Label", "text": "box"}]}],
    "objects": [
      {"name": "Yard", "children": [
        {"name": "Gate", "position": [1, 0, 2], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        {"name": "Truck", "tag": "Truck", "layer": 3, "components": [
          {"type": "Mover", "speed": 2.5, "count": 7, "loop": true, "label": "truck",
           "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": "#ff8000", "mood": "Busy",
           "target": {"ref": "Yard/Gate"}, "peer": {"ref": "Yard/Van", "component": "Mover"},
           "waypoints": [{"ref": "Yard/Gate"}, null, {"ref": "Yard"}],
           "slots": [{"id": 4, "anchor": {"ref": "Yard/Gate"}}],
           "box": {"template": "Box"}}]},
        {"name": "Van", "active": false, "components": [{"type": "Mover", "enabled": false}]}
      ]}
    ]
  })"))
      << error;
  GameObject* truck = world.scene().Find("Yard/Truck");
  GameObject* gate = world.scene().Find("Yard/Gate");
  // Van is loaded with `active` false, so this lookup also holds Find to returning inactive
  // objects.
  GameObject* van = world.scene().Find("Yard/Van");
  // A null here would be dereferenced below, hence an assertion that ends the test and not an
  // expectation that lets it go on.
  ASSERT_TRUE(truck && gate && van);
  auto* mover = truck->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_TRUE(mover->awoken) << "hooks run once the file is in";
  EXPECT_EQ(truck->tag(), "Truck");
  EXPECT_EQ(truck->layer(), 3);
  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->count, 7);
  EXPECT_TRUE(mover->loop);
  EXPECT_EQ(mover->label, "truck");
  EXPECT_EQ(mover->offset, glm::vec3(1, 2, 3));
  // Two unit quaternions for the same rotation, with the same sign, have a dot product of 1. The
  // tolerance takes up the rounding of the trigonometry.
  EXPECT_NEAR(glm::dot(mover->turn, Euler({0, 90, 0})), 1.0f, 1e-5f);
  // Two hex digits make a channel: ff is 255/255 = 1, 80 is 128/255 and 00 is 0. With six digits
  // there is no alpha in the text, and it comes out as 1.
  EXPECT_EQ(mover->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(mover->mood, Mood::kBusy);
  EXPECT_EQ(mover->target.get(), gate);
  EXPECT_EQ(mover->peer.get(), van->GetComponent<Mover>());
  ASSERT_EQ(mover->waypoints.size(), 3u);
  EXPECT_EQ(mover->waypoints[0].get(), gate);
  // A null in the array keeps its place as an empty reference. Dropping it would make the size 2
  // and shift Yard from index 2 to index 1.
  EXPECT_FALSE(mover->waypoints[1]);
  ASSERT_EQ(mover->slots.size(), 1u);
  EXPECT_EQ(mover->slots[0].id, 4);
  EXPECT_EQ(mover->slots[0].anchor.get(), gate);
  // The field points at the template itself, not at a copy made from it.
  EXPECT_EQ(mover->box.get(), world.scene().FindTemplate("Box"));
  EXPECT_FALSE(van->activeSelf());
  EXPECT_FALSE(van->GetComponent<Mover>()->enabled());
  EXPECT_EQ(gate->transform().localScale(), glm::vec3(2, 2, 2));
  // Yard, Gate, Truck and Van make four; the Box template is not counted among the scene's
  // objects.
  EXPECT_EQ(world.scene().objectCount(), 4u);
}

// The index counts from 0 over components of the named type alone. B holds Mover, Label, Mover, so
// index 1 is the Mover with count 2, although it is third in the list.
TEST_F(LoaderTest, AnIndexPicksOneOfSeveralComponentsOfATypeAndIsWrittenBack) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Mover", "peer": {"ref": "B", "component": "Mover",
                                                             "index": 1}}]},
    {"name": "B", "components": [{"type": "Mover", "count": 1}, {"type": "Label"},
                                 {"type": "Mover", "count": 2}]}]})"))
      << error;
  const auto* mover = world.scene().Find("A")->GetComponent<Mover>();
  ASSERT_TRUE(mover->peer);
  EXPECT_EQ(mover->peer->count, 2) << "the second Mover, past the Label between them";
  EXPECT_EQ(Codec<Ref<Mover>>::Write(mover->peer),
            nlohmann::json::parse(R"({"ref": "B", "component": "Mover", "index": 1})"));
  const auto* first = world.scene().Find("B")->GetComponent<Mover>();
  // Ref<Mover> is built here from a non-const pointer, while `first` is const; the cast only
  // bridges that, as writing the reference out does not change the component.
  EXPECT_EQ(Codec<Ref<Mover>>::Write(Ref<Mover>(const_cast<Mover*>(first))),
            nlohmann::json::parse(R"({"ref": "B", "component": "Mover"})"))
      << "the first of its type needs no index";
}

// Rows share one world, so a row that left an object behind would also fail the count of those
// after it. Several rows put a good object or template before the bad one, which means that
// refusing the bad entry alone is not enough: the good one must not appear either.
TEST_F(LoaderTest, ABadFileSaysWhereAndWhatAndLoadsNothing) {
  const struct {
    const char* name;
    const char* text;
    // Matched as a substring, so a row can leave out the file name in front or the parser's own
    // wording after "syntax: ".
    const char* error;
  } rows[] = {
      {"syntax", R"({"objects": [)", "yard.json: syntax: "},
      {"number beyond a double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       "yard.json: syntax: "},
      {"top level", R"([1, 2])", "yard.json: (top): expected an object"},
      {"unknown section", R"({"weather": {}})", "yard.json: weather: unknown section"},
      {"nameless object", R"({"objects": [{"tag": "A"}]})",
       "yard.json: objects[0]: expected an object with a \"name\" string"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "yard.json: objects[0].colour: unknown object key"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "yard.json: objects[0].components[0].type: unknown component type \"Nope\""},
      {"unknown field",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "sped": 1}]}]})",
       "yard.json: objects[0].components[0].sped: unknown field of Mover"},
      {"wrong value type",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "fast"}]}]})",
       "yard.json: objects[0].components[0].speed: expected a number"},
      {"int out of range",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "count": 3000000000}]}]})",
       "objects[0].components[0].count: expected a whole number within 32 bits"},
      {"fraction for an int",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "count": 1.5}]}]})",
       "objects[0].components[0].count: expected a whole number"},
      {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "objects[0].position: expected [x, y, z]"},
      {"bad colour",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "tint": "#ff80zz"}]}]})",
       "objects[0].components[0].tint: expected a colour"},
      {"bad enum",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "mood": "Angry"}]}]})",
       "objects[0].components[0].mood: expected one of \"Calm\" \"Busy\""},
      {"missing reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": {"ref": "B"}}]}]})",
       "yard.json: objects[0].components[0].target: no object at \"B\""},
      {"reference inside an array",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "waypoints": [{"ref": "A"}, {"ref": "Gone"}]}]}]})",
       "objects[0].components[0].waypoints[1]: no object at \"Gone\""},
      {"reference to the wrong component type",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "peer": {"ref": "B", "component": "Label"}}]},
          {"name": "B", "components": [{"type": "Label"}]}]})",
       "objects[0].components[0].peer: a Label does not fit this field"},
      {"reference to a missing component",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "peer": {"ref": "B", "component": "Mover"}}]}, {"name": "B"}]})",
       "objects[0].components[0].peer: \"B\" has no Mover"},
      {"component index past the last of its type",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "peer": {"ref": "B", "component": "Mover", "index": 2}}]},
          {"name": "B", "components": [{"type": "Mover"}, {"type": "Label"}, {"type": "Mover"}]}]})",
       "objects[0].components[0].peer: \"B\" has 2 Mover, no index 2"},
      {"component index that is no whole number",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "peer": {"ref": "A", "component": "Mover", "index": -1}}]}]})",
       "objects[0].components[0].peer: expected a reference"},
      {"component index without a component type",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover",
           "peer": {"ref": "A", "index": 0}}]}]})",
       "objects[0].components[0].peer: expected a reference"},
      {"missing template",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "box": {"template": "Crate"}}]}]})",
       "objects[0].components[0].box: no template is named \"Crate\""},
      {"malformed reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "A"}]}]})",
       "objects[0].components[0].target: expected a reference"},
      {"record field",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "slots": [{"idd": 1}]}]}]})",
       "objects[0].components[0].slots[0].idd: unknown field"},
      {"two roots with one name", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
       "objects[1].name: another root object is named \"A\""},
      {"two children with one name",
       R"({"objects": [{"name": "Yard", "children": [{"name": "Gate"}, {"name": "Gate"}]}]})",
       "yard.json: objects[0].children[1].name: another child of \"Yard\" is named \"Gate\""},
      {"two children of a template with one name",
       R"({"templates": [{"name": "Box", "children": [{"name": "Lid"}, {"name": "Lid"}]}]})",
       "templates[0].children[1].name: another child of \"Box\" is named \"Lid\""},
      {"two templates with one name", R"({"templates": [{"name": "Box"}, {"name": "Box"}]})",
       "yard.json: templates[1].name: another template is named \"Box\""},
      {"a relative reference to nothing",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
           {"type": "Mover", "target": {"ref": "../C"}}]}]}]})",
       "objects[0].children[0].components[0].target: no object at \"../C\" from \"A/B\""},
      {"a relative reference above the root",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": {"ref": "../A"}}]}]})",
       "objects[0].components[0].target: no object at \"../A\" from \"A\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, text left from the row before could satisfy the match when the current load
    // fails without writing an error.
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
    EXPECT_EQ(world.scene().objectCount(), 0u) << "a bad file loads nothing";
    // Some rows declare a Box whose first entry is well formed, and it must not stay behind as a
    // template when a later entry is refused.
    EXPECT_EQ(world.scene().FindTemplate("Box"), nullptr);
  }
}

// The fault, a null speed, sits in the last object, after a valid template T and a valid object
// More. Both must be gone afterwards, while Yard from the earlier load stays.
TEST_F(LoaderTest, AFailedLoadLeavesWhatWasThereAndRunsNoHook) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Yard"}]})")) << error;
  EXPECT_FALSE(Load(R"({"templates": [{"name": "T", "components": [{"type": "Mover"}]}],
    "objects": [{"name": "More", "components": [{"type": "Mover"}]},
                {"name": "Bad", "components": [{"type": "Mover", "speed": null}]}]})"));
  EXPECT_EQ(world.scene().objectCount(), 1u);
  EXPECT_NE(world.scene().Find("Yard"), nullptr);
  EXPECT_EQ(world.scene().Find("More"), nullptr);
  EXPECT_EQ(world.scene().FindTemplate("T"), nullptr);
  // Nothing is expected of the frame except that it completes with only Yard in the scene.
  world.Frame(0.02f);
}

// In the template, `target` means the template's own Wheel and `peer` its own Mover. Instantiate
// has to move both to the matching parts of the copy, but leave `box` alone, since Depot lies
// outside the copied tree.
TEST_F(LoaderTest, ACopyOfATemplatePointsAtItsOwnChildren) {
  ASSERT_TRUE(Load(R"({"templates": [{"name": "Cart", "components": [
      {"type": "Mover", "target": {"ref": "./Wheel"}, "peer": {"ref": ".", "component": "Mover"},
       "box": {"ref": "Depot"}}],
      "children": [{"name": "Wheel"}]}],
    "objects": [{"name": "Depot"}]})"))
      << error;
  const GameObject* cart = world.scene().FindTemplate("Cart");
  GameObject& copy = world.scene().Instantiate(*cart);
  auto* mover = copy.GetComponent<Mover>();
  EXPECT_EQ(mover->target.get(), &copy.transform().Find("Wheel")->gameObject());
  EXPECT_EQ(mover->peer.get(), mover);
  EXPECT_EQ(mover->box.get(), world.scene().Find("Depot")) << "references outside stay";
}

// The field's holder is Yard/Machine/Arm. A path starting with "." or ".." is walked from there:
// "../../Pad" goes up to Machine, up to Yard, then down to Pad. A path without that start, such as
// "Yard/Pad", is looked up from the scene's roots.
TEST_F(LoaderTest, RelativeReferencesStartAtTheObjectThatHoldsTheField) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Yard", "children": [
      {"name": "Pad"},
      {"name": "Machine", "children": [
        {"name": "Intake"},
        {"name": "Arm", "children": [{"name": "Grip", "children": [{"name": "Tip"}]}],
         "components": [{"type": "Mover", "waypoints": [
           {"ref": "."}, {"ref": "./Grip"}, {"ref": "./Grip/Tip"}, {"ref": ".."},
           {"ref": "../Intake"}, {"ref": "../.."}, {"ref": "../../Pad"}, {"ref": "Yard/Pad"}]}]}]}
    ]}
  ]})"))
      << error;
  // Same order as the waypoints in the text. The last two are equal because the relative and the
  // full path lead to one Pad.
  const char* expected[] = {"Yard/Machine/Arm",
                            "Yard/Machine/Arm/Grip",
                            "Yard/Machine/Arm/Grip/Tip",
                            "Yard/Machine",
                            "Yard/Machine/Intake",
                            "Yard",
                            "Yard/Pad",
                            "Yard/Pad"};
  const auto& waypoints = Find("Yard/Machine/Arm").GetComponent<Mover>()->waypoints;
  // The loop below indexes `expected` by waypoint, so a longer list would read past the end of the
  // array.
  ASSERT_EQ(waypoints.size(), std::size(expected));
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(waypoints[i]);
    EXPECT_EQ(waypoints[i]->path(), expected[i]);
  }
}

// Two objects are named Wheel, one under Cart and one under Axle. If Axle's "./Wheel" started at
// the template root it would find Cart's Wheel, and the pointer comparison would tell them apart.
// "../Wheel" from Axle is the one that should reach Cart's.
TEST_F(LoaderTest, AChildOfATemplateRefersFromItselfNotFromTheTemplateRoot) {
  ASSERT_TRUE(Load(R"({"templates": [{"name": "Cart",
    "components": [{"type": "Mover", "target": {"ref": "./Wheel"}}],
    "children": [
      {"name": "Wheel"},
      {"name": "Axle", "children": [{"name": "Wheel"}],
       "components": [{"type": "Mover", "target": {"ref": "./Wheel"}, "box": {"ref": "../Wheel"}}]}
    ]}]})"))
      << error;
  GameObject& copy = world.scene().Instantiate(*world.scene().FindTemplate("Cart"));
  GameObject& axle = copy.transform().Find("Axle")->gameObject();
  EXPECT_EQ(copy.GetComponent<Mover>()->target.get(),
            &copy.transform().Find("Wheel")->gameObject());
  EXPECT_EQ(axle.GetComponent<Mover>()->target.get(),
            &axle.transform().Find("Wheel")->gameObject());
  EXPECT_EQ(axle.GetComponent<Mover>()->box.get(), &copy.transform().Find("Wheel")->gameObject());
}

// The root counts as a level: 63 objects below it make 64, which loads, and 64 below make 65,
// which does not. At 65 objects the JSON itself nests 131 deep, under the parser's own bound of
// 256, so the object limit is what answers.
TEST_F(LoaderTest, ObjectsNestAtMost64Deep) {
  const auto nested = [](const std::string& root, int below) {
    std::string text = R"({"name": "Leaf"})";
    // Starts at 1 because Leaf is already one level; `below` of 1 leaves Leaf directly under the
    // root.
    for (int i = 1; i < below; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
    return R"({"objects": [{"name": ")" + root + R"(", "children": [)" + text + "]}]}";
  };
  // Shallow stays in the world after this load, so the next one needs another root name, or it
  // could be refused for the duplicate instead of the depth.
  EXPECT_TRUE(Load(nested("Shallow", 63))) << error;
  EXPECT_FALSE(Load(nested("Deep", 64)));
  EXPECT_THAT(error, HasSubstr("objects nest more than 64 deep"));
}

TEST_F(LoaderTest, MethodsAreCalledByNameWithCheckedArguments) {
  ASSERT_TRUE(
      Load(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": 3}]}]})"));
  auto* mover = world.scene().Find("A")->GetComponent<Mover>();
  const ComponentTypeInfo* type = TypeRegistry::Global().Find(*mover);
  ASSERT_NE(type, nullptr);
  std::string callError;
  // A call that succeeds gives a value even when there is nothing to return, here null JSON; a
  // refused call further down tests as false.
  EXPECT_EQ(type->FindMethod("Add")->invoke(*mover, {4}, callError), nlohmann::json());
  EXPECT_EQ(mover->count, 4);
  EXPECT_EQ(type->FindMethod("Speed")->invoke(*mover, {}, callError), nlohmann::json(3.0f));
  type->FindMethod("Rename")->invoke(*mover, {"van"}, callError);
  EXPECT_EQ(mover->label, "van");
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {"four"}, callError));
  EXPECT_EQ(callError, "expected a whole number");
  // 5000000000 is a whole number but exceeds 2147483647, the largest 32-bit int, so it is refused
  // and not cut down to fit.
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {5000000000LL}, callError));
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {}, callError));
  // Reads the message of the call just above, made without arguments; a failed call replaces the
  // text an earlier one left.
  EXPECT_THAT(callError, HasSubstr("takes 1 argument"));
  EXPECT_EQ(type->FindField("speed")->Write(*mover), nlohmann::json(3.0f));
  // The scene sets no tint, so this is the field's default. Writing gives eight digits with alpha
  // included, though reading also takes six.
  EXPECT_EQ(type->FindField("tint")->Write(*mover), nlohmann::json("#ffffffff"));
}

}  // namespace
}  // namespace engine::testing_loader
