/*
 * Checks that a Button turns a click into calls on other components, through bindings that name a
 * target, a method and at most one argument. Most tests load a small JSON scene, click, and then
 * read what the Till components wrote down or what the log captured. Bindings are checked at two
 * moments: those from a scene file when it loads, where one bad binding fails the whole load, and
 * those pushed from code only at the click, where a bad one is logged and skipped.
 */
#include "engine/ui/button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Writes down every call it gets, as a shop or an upgrade panel would act on them.
class Till : public Component {
 public:
  // Makes the methods reachable by name. The four cover a whole number, a string, no argument and
  // a float, so each kind of argument conversion gets exercised.
  static void Register(TypeRegistry& types) {
    types.Add<Till>("Till")
        .Method("Add", &Till::Add)
        .Method("Say", &Till::Say)
        .Method("Ring", &Till::Ring)
        .Method("Boost", &Till::Boost);
  }
  void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }
  void Ring() { calls.push_back("Ring"); }
  // std::to_string gives six decimals, so 1.5 becomes "1.500000" and the cut leaves "1.5".
  void Boost(float factor) { calls.push_back("Boost " + std::to_string(factor).substr(0, 3)); }
  std::vector<std::string> calls;
};

struct ButtonTest : ::testing::Test {
  ButtonTest() {
    // Runs before each test, and must come before any Load, since scenes name "Till" as a
    // component type. The registry is global, so the same type is added again for each test in a
    // run.
    Till::Register(TypeRegistry::Global());
    world.log().SetSink([](Log::Level, std::string_view) {});
    world.log().SetCapture(true);
  }
  bool Load(const std::string& text) { return LoadScene(world, "shop.json", text, error); }
  // Dereferences without a check: call it only after a successful Load, with a path whose object
  // has the component. The same goes for ButtonAt.
  Till& TillAt(const char* path) { return *world.scene().Find(path)->GetComponent<Till>(); }
  Button& ButtonAt(const char* path) { return *world.scene().Find(path)->GetComponent<Button>(); }
  // Counts captured lines rather than just finding one, so that tests can tell a message logged
  // once from one repeated at each click.
  int Logged(const std::string& part) {
    int count = 0;
    for (const Log::Line& line : world.log().lines()) {
      count += line.text.find(part) != std::string::npos;
    }
    return count;
  }

  World world;
  std::string error;
};

TEST_F(ButtonTest, AClickCallsEachBindingInOrderWithItsArgument) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Till"}]},
    {"name": "Other", "components": [{"type": "Till"}]},
    {"name": "Buy", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "Shop", "component": "Till"}, "method": "Add", "argument": 25},
      {"target": {"ref": "Other", "component": "Till"}, "method": "Ring"},
      {"target": {"ref": "Shop", "component": "Till"}, "method": "Say", "argument": "thanks"},
      {"target": {"ref": "Shop", "component": "Till"}, "method": "Boost", "argument": 1.5}]}]}
  ]})"))
      << error;
  Button& buy = ButtonAt("Buy");
  int listened = 0;
  // Code can listen to the same click next to the bindings from the scene; both must fire.
  buy.clicked.Subscribe([&] { ++listened; });
  EXPECT_TRUE(buy.Click());
  EXPECT_THAT(TillAt("Shop").calls, ElementsAre("Add 25", "Say thanks", "Boost 1.5"));
  EXPECT_THAT(TillAt("Other").calls, ElementsAre("Ring"));
  EXPECT_EQ(listened, 1);

  const ComponentTypeInfo* type = TypeRegistry::Global().Find(buy);
  // Writing the field back must give the JSON it was read from, with the target as a path and the
  // argument still a number.
  EXPECT_EQ(
      type->FindField("onClick")->Write(buy)[0],
      nlohmann::json::parse(
          R"({"target": {"ref": "Shop", "component": "Till"}, "method": "Add", "argument": 25})"));
}

// Turns off one of three switches at a time (interactable, enabled, object active) with the other
// two on, so each is shown to block the click by itself.
TEST_F(ButtonTest, ADisabledOrNonInteractableButtonDoesNothing) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Till"}]},
    {"name": "Buy", "components": [{"type": "Button", "interactable": false, "onClick": [
      {"target": {"ref": "Shop", "component": "Till"}, "method": "Ring"}]}]}]})"))
      << error;
  Button& buy = ButtonAt("Buy");
  EXPECT_FALSE(buy.Click());
  buy.SetInteractable(true);
  buy.SetEnabled(false);
  EXPECT_FALSE(buy.Click());
  buy.SetEnabled(true);
  buy.gameObject().SetActive(false);
  EXPECT_FALSE(buy.Click());
  EXPECT_TRUE(TillAt("Shop").calls.empty());
  buy.gameObject().SetActive(true);
  EXPECT_TRUE(buy.Click());
  EXPECT_THAT(TillAt("Shop").calls, ElementsAre("Ring"));
}

TEST_F(ButtonTest, ABindingWhoseTargetIsGoneIsLoggedOnceAndTheOthersStillRun) {
  ASSERT_TRUE(Load(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Till"}]},
    {"name": "Popup", "components": [{"type": "Till"}]},
    {"name": "Buy", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "Popup", "component": "Till"}, "method": "Ring"},
      {"target": {"ref": "Shop", "component": "Till"}, "method": "Add", "argument": 1}]}]}]})"))
      << error;
  world.scene().Destroy(*world.scene().Find("Popup"));
  // Runs a frame between Destroy and the clicks, so the binding meets a target that is already
  // gone.
  world.Frame(0.02f);
  Button& buy = ButtonAt("Buy");
  // Click still returns true: the result says that the button accepted the click, not that each
  // binding worked.
  EXPECT_TRUE(buy.Click());
  EXPECT_TRUE(buy.Click());
  EXPECT_THAT(TillAt("Shop").calls, ElementsAre("Add 1", "Add 1"));
  EXPECT_EQ(Logged("Button \"Buy\": binding 0 (Ring): the target is gone"), 1);
}

TEST_F(ButtonTest, BindingsFromCodeAreCheckedWhenClicked) {
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Shop", "components": [{"type": "Till"}]},
                                    {"name": "Buy", "components": [{"type": "Button"}]}]})"))
      << error;
  Till& till = TillAt("Shop");
  Button& buy = ButtonAt("Buy");
  // Pushed straight into the list, these skip the checks made at load. A null argument stands for
  // none, as for Ring below.
  buy.onClick.push_back({&till, "Refund", nullptr});
  buy.onClick.push_back({&till, "Add", "lots"});
  buy.onClick.push_back({&till, "Ring", nullptr});
  buy.Click();
  buy.Click();
  EXPECT_THAT(till.calls, ElementsAre("Ring", "Ring"));
  EXPECT_EQ(Logged("binding 0 (Refund): the target has no such method"), 1);
  // Two clicks give two lines here, while the missing method above is logged once for both.
  EXPECT_EQ(Logged("binding 1 (Add): expected a whole number"), 2)
      << "the registry's reason, at every refused call";
}

// The "./Price" reference is relative to the object holding the button, so in a copy it must lead
// to the copy's own child and not to the template's.
TEST_F(ButtonTest, ACopyOfATemplateCallsItsOwnParts) {
  ASSERT_TRUE(Load(R"({"templates": [{"name": "Offer", "components": [
      {"type": "Button", "onClick": [{"target": {"ref": "./Price", "component": "Till"},
                                      "method": "Add", "argument": 5}]}],
      "children": [{"name": "Price", "components": [{"type": "Till"}]}]}]})"))
      << error;
  GameObject& offer = world.scene().Instantiate(*world.scene().FindTemplate("Offer"));
  offer.GetComponent<Button>()->Click();
  auto* price = offer.transform().Find("Price")->gameObject().GetComponent<Till>();
  EXPECT_THAT(price->calls, ElementsAre("Add 5"));
}

TEST_F(ButtonTest, ABadBindingFailsTheLoadWithItsPath) {
  // Each row is one broken binding and a part of the expected message. The first row spells out
  // the whole path from the file name; the others match only its tail. The unknown key row also
  // leaves out the target's component, yet the key is what must be reported.
  const struct {
    const char* name;
    const char* binding;
    const char* error;
  } rows[] = {
      {"unknown method", R"({"target": {"ref": "Shop", "component": "Till"}, "method": "Refund"})",
       "shop.json: objects[1].components[0].onClick[0].method: Till has no method \"Refund\""},
      {"missing argument", R"({"target": {"ref": "Shop", "component": "Till"}, "method": "Add"})",
       "onClick[0].method: Till.Add takes 1 argument(s); the binding gives 0"},
      {"argument for none",
       R"({"target": {"ref": "Shop", "component": "Till"}, "method": "Ring", "argument": 2})",
       "onClick[0].method: Till.Ring takes 0 argument(s); the binding gives 1"},
      {"argument not a scalar",
       R"({"target": {"ref": "Shop", "component": "Till"}, "method": "Add", "argument": [1]})",
       "onClick[0].argument: expected a number, a string or true/false"},
      {"missing target object",
       R"({"target": {"ref": "Shelf", "component": "Till"}, "method": "Ring"})",
       "onClick[0].target: no object at \"Shelf\""},
      {"no method name", R"({"target": {"ref": "Shop", "component": "Till"}})",
       "onClick[0]: expected a click binding"},
      {"unknown key", R"({"target": {"ref": "Shop"}, "method": "Ring", "delay": 1})",
       "onClick[0].delay: unknown key"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, a message left from the row before could satisfy the check below.
    error.clear();
    EXPECT_FALSE(
        Load(std::string(R"({"objects": [{"name": "Shop", "components": [{"type": "Till"}]},
      {"name": "Buy", "components": [{"type": "Button", "onClick": [)") +
             row.binding + "]}]}]}"));
    EXPECT_THAT(error, HasSubstr(row.error));
    // Shop is valid and listed before the bad button, yet it must not remain either. This also
    // gives the next row an empty scene to start from.
    EXPECT_EQ(world.scene().objectCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
