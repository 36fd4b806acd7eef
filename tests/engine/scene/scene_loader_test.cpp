#include "engine/scene/scene_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/rotation.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

enum class Mood { kCalm, kBusy };

}  // namespace

template <>
struct EnumNames<Mood> {
  static constexpr std::array<std::pair<std::string_view, Mood>, 2> kNames{
      {{"Calm", Mood::kCalm}, {"Busy", Mood::kBusy}}};
};

namespace {

/// A plain record inside a component, as the game's tables are.
struct Slot {
  int id = 0;
  Ref<GameObject> anchor;
  static void Describe(FieldSet<Slot>& fields) {
    fields.Field("id", &Slot::id).Field("anchor", &Slot::anchor);
  }
};

class Label : public Component {
 public:
  std::string text;
};

class Mover : public Component {
 public:
  static void Register(TypeRegistry& types) {
    types.Add<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("loop", &Mover::loop)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("turn", &Mover::turn)
        .Field("tint", &Mover::tint)
        .Field("mood", &Mover::mood)
        .Field("target", &Mover::target)
        .Field("peer", &Mover::peer)
        .Field("waypoints", &Mover::waypoints)
        .Field("slots", &Mover::slots)
        .Field("box", &Mover::box)
        .Method("Add", &Mover::Add)
        .Method("Speed", &Mover::Speed)
        .Method("Rename", &Mover::Rename);
    types.Add<Label>("Label").Field("text", &Label::text);
  }
  void Awake() override { awoken = true; }

  void Add(int amount) { count += amount; }
  float Speed() const { return speed; }
  void Rename(const std::string& name) { label = name; }

  float speed = 1.0f;
  int count = 0;
  bool loop = false;
  std::string label;
  glm::vec3 offset{0.0f};
  glm::quat turn{1, 0, 0, 0};
  Color tint;
  Mood mood = Mood::kCalm;
  Ref<GameObject> target;
  Ref<Mover> peer;
  std::vector<Ref<GameObject>> waypoints;
  std::vector<Slot> slots;
  Ref<GameObject> box;
  bool awoken = false;
};

struct LoaderTest : ::testing::Test {
  LoaderTest() {
    Mover::Register(TypeRegistry::Global());
    world.log().SetSink([](Log::Level, std::string_view) {});
  }
  bool Load(const std::string& text) { return LoadScene(world, "yard.json", text, error); }

  World world;
  std::string error;
};

TEST_F(LoaderTest, ReadsObjectsComponentsFieldsAndReferences) {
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
  GameObject* van = world.scene().Find("Yard/Van");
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
  EXPECT_NEAR(glm::dot(mover->turn, Euler({0, 90, 0})), 1.0f, 1e-5f);
  EXPECT_EQ(mover->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(mover->mood, Mood::kBusy);
  EXPECT_EQ(mover->target.get(), gate);
  EXPECT_EQ(mover->peer.get(), van->GetComponent<Mover>());
  ASSERT_EQ(mover->waypoints.size(), 3u);
  EXPECT_EQ(mover->waypoints[0].get(), gate);
  EXPECT_FALSE(mover->waypoints[1]);
  ASSERT_EQ(mover->slots.size(), 1u);
  EXPECT_EQ(mover->slots[0].id, 4);
  EXPECT_EQ(mover->slots[0].anchor.get(), gate);
  EXPECT_EQ(mover->box.get(), world.scene().FindTemplate("Box"));
  EXPECT_FALSE(van->activeSelf());
  EXPECT_FALSE(van->GetComponent<Mover>()->enabled());
  EXPECT_EQ(gate->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(world.scene().objectCount(), 4u);
}

TEST_F(LoaderTest, ABadFileSaysWhereAndWhatAndLoadsNothing) {
  const struct {
    const char* name;
    const char* text;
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
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
    EXPECT_EQ(world.scene().objectCount(), 0u) << "a bad file loads nothing";
    EXPECT_EQ(world.scene().FindTemplate("Box"), nullptr);
  }
}

TEST_F(LoaderTest, AFailedLoadLeavesWhatWasThereAndRunsNoHook) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Yard"}]})")) << error;
  EXPECT_FALSE(Load(R"({"templates": [{"name": "T", "components": [{"type": "Mover"}]}],
    "objects": [{"name": "More", "components": [{"type": "Mover"}]},
                {"name": "Bad", "components": [{"type": "Mover", "speed": null}]}]})"));
  EXPECT_EQ(world.scene().objectCount(), 1u);
  EXPECT_NE(world.scene().Find("Yard"), nullptr);
  EXPECT_EQ(world.scene().Find("More"), nullptr);
  EXPECT_EQ(world.scene().FindTemplate("T"), nullptr);
  world.Frame(0.02f);
}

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

TEST_F(LoaderTest, MethodsAreCalledByNameWithCheckedArguments) {
  ASSERT_TRUE(
      Load(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": 3}]}]})"));
  auto* mover = world.scene().Find("A")->GetComponent<Mover>();
  const ComponentTypeInfo* type = TypeRegistry::Global().Find(*mover);
  ASSERT_NE(type, nullptr);
  std::string callError;
  EXPECT_EQ(type->FindMethod("Add")->invoke(*mover, {4}, callError), nlohmann::json());
  EXPECT_EQ(mover->count, 4);
  EXPECT_EQ(type->FindMethod("Speed")->invoke(*mover, {}, callError), nlohmann::json(3.0f));
  type->FindMethod("Rename")->invoke(*mover, {"van"}, callError);
  EXPECT_EQ(mover->label, "van");
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {"four"}, callError));
  EXPECT_EQ(callError, "expected a whole number");
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {5000000000LL}, callError));
  EXPECT_FALSE(type->FindMethod("Add")->invoke(*mover, {}, callError));
  EXPECT_THAT(callError, HasSubstr("takes 1 argument"));
  EXPECT_EQ(type->FindField("speed")->write(*mover), nlohmann::json(3.0f));
  EXPECT_EQ(type->FindField("tint")->write(*mover), nlohmann::json("#ffffffff"));
}

}  // namespace
}  // namespace engine
