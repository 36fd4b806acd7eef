/*
 * Runs console lines against a small world loaded from JSON and compares the text of the replies.
 * The fixture registers a component type, loads the scene that uses it, then adds the commands to
 * the console under test. Each test gets its own world and console, so a change made by one line
 * is seen by later lines of that test and by no other test.
 */
#include "engine/console/scene_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

/// A component with a field and methods for the console to reach.
class Tally : public engine::Component {
 public:
  // The names given here are the ones that scene JSON and console lines use. The fixture calls
  // this for each test, against the same global registry.
  static void Register(engine::TypeRegistry& types) {
    types.Add<Tally>("Tally")
        .Field("total", &Tally::total)
        .Field("title", &Tally::title)
        .Method("Add", &Tally::Add)
        .Method("Scaled", &Tally::Scaled)
        .Method("Rename", &Tally::Rename);
  }
  void Add(int amount) { total += amount; }
  // Returns a value, so a call answers with the number where Add and Rename answer "ok".
  float Scaled(float factor) const { return static_cast<float>(total) * factor; }
  void Rename(const std::string& name) { title = name; }

  int total = 0;
  std::string title;
};

struct SceneCommands : ::testing::Test {
  SceneCommands() {
    // Has to come before LoadScene, because the scene names Tally as a component type.
    Tally::Register(engine::TypeRegistry::Global());
    std::string error;
    // Hidden is inactive and stands before Counter, so a lookup that took the first Tally
    // regardless would find 100 instead of 5. Pay's click adds 2 to Counter's total.
    EXPECT_TRUE(engine::LoadScene(world, "test.json", R"({"objects": [
      {"name": "Yard", "children": [
        {"name": "Hidden", "active": false, "components": [{"type": "Tally", "total": 100}]},
        {"name": "Counter", "position": [1, 0, 2], "components": [{"type": "Tally", "total": 5}]},
        {"name": "Player", "tag": "Player", "position": [0, 0.5, 0]}]},
      {"name": "Crate", "tag": "Box"}, {"name": "Crate2", "tag": "Box"},
      {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
      {"name": "Pay", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Yard/Counter", "component": "Tally"}, "method": "Add",
         "argument": 2}]}]}]})",
                                  error))
        << error;
    AddSceneCommands(console);
  }
  // A line that yields no answer becomes "(nothing)", which no expected reply equals.
  std::string Run(const std::string& line) { return console.Execute(line).value_or("(nothing)"); }

  // Declared before the console, which is built from it and so is destroyed first. The sink drops
  // log output.
  engine::World world{[] {
    engine::WorldOptions options;
    options.logSink = [](engine::Log::Level, std::string_view) {};
    return options;
  }()};
  Console console{world};
};

TEST_F(SceneCommands, CallGetAndInspectReachRegisteredMethodsAndFields) {
  // The rows run in order on one world: 5 + 3 gives 8, 8 * 0.5 gives 4.0, and pressing Pay adds 2
  // to reach 10. The * rows reach Counter, not the inactive Hidden.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"inspect Yard/Counter Tally", R"({"enabled":true,"total":5,"title":""})"},
      {"call Yard/Counter Tally Add 3", "ok"},
      {"get Yard/Counter Tally total", "8"},
      {"call * Tally Scaled 0.5", "4.0"},
      {"call Yard/Counter Tally Rename belt", "ok"},
      {"get * Tally title", "\"belt\""},
      {"get Yard/Hidden Tally total", "100"},
      {"press Pay", "ok"},
      {"get Yard/Counter Tally total", "10"},
      {"inspect * Tally", R"({"enabled":true,"total":10,"title":"belt"})"},
  };
  for (const auto& [line, answer] : rows) EXPECT_EQ(Run(line), answer) << line;
}

TEST_F(SceneCommands, MistakesAreAnsweredWithTheReason) {
  // The rows fail at different steps: finding the object, the component, the type, the method or
  // field, then reading the arguments and the button's state.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"call Nowhere Tally Add 1", "no object at 'Nowhere'"},
      {"call Crate Tally Add 1", "'Crate' has no Tally"},
      {"call Yard/Counter Gizmo Add 1", "no component type is named 'Gizmo'"},
      {"call Yard/Counter Tally Subtract 1", "Tally has no method 'Subtract'"},
      {"call Yard/Counter Tally Add lots", "Tally.Add: expected a whole number"},
      {"call Yard/Counter Tally Add", "takes 1 argument(s), not 0"},
      {"get Yard/Counter Tally colour", "Tally has no field 'colour'"},
      {"inspect Crate Tally", "inspect: 'Crate' has no Tally"},
      {"call Yard", "call takes at least 3 arguments"},
      {"press Yard", "'Yard' has no Button"},
      {"press Locked", "press: 'Locked' does not take clicks now"},
  };
  for (const auto& [line, reason] : rows) {
    // Run executes the line, so the answer is kept instead of running it once for each check.
    const std::string answer = Run(line);
    EXPECT_THAT(answer, HasSubstr("error: ")) << line;
    EXPECT_THAT(answer, HasSubstr(reason)) << line;
  }
  // Counter still has the total from the scene, so the failed Add calls left it alone.
  EXPECT_EQ(Run("get Yard/Counter Tally total"), "5") << "nothing changed";
}

TEST_F(SceneCommands, MistakesQuoteLongNamesCut) {
  // A name of 1000 bytes is quoted as its first 80, then "..." and its full length.
  const std::string name(1000, 'N');
  const std::string shown = "'" + std::string(80, 'N') + "...' (1000 bytes)";
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"call " + name + " Tally Add 1", "error: no object at " + shown},
      {"call Yard/Counter " + name + " Add 1", "error: no component type is named " + shown},
      {"call Yard/Counter Tally " + name, "error: Tally has no method " + shown},
      {"get Yard/Counter Tally " + name, "error: get: Tally has no field " + shown},
      {"inspect " + name + " Tally", "error: inspect: no object at " + shown},
      {"press " + name, "error: no object at " + shown},
  };
  // The failure message is cut too, or it would print the whole long name.
  for (const auto& [line, answer] : rows) EXPECT_EQ(Run(line), answer) << line.substr(0, 30);
}

TEST_F(SceneCommands, TeleportObjectsAndStateTags) {
  // The two numbers are x and z; y stays at the 0.5 the scene gave the player.
  EXPECT_EQ(Run("teleport 4 -3"), "ok");
  const glm::vec3 player = world.scene().Find("Yard/Player")->transform().position();
  EXPECT_EQ(player, glm::vec3(4, 0.5f, -3)) << "the height is kept";
  EXPECT_EQ(Run("objects Yard/C"),
            R"([{"path":"Yard/Counter","active":true,"position":[1.0,0.0,2.0]}])");
  EXPECT_THAT(Run("objects"), HasSubstr(R"("path":"Yard/Hidden","active":false)"));
  // The count takes in children and the inactive Hidden: Yard and its three children, two crates,
  // Locked and Pay make 8.
  EXPECT_THAT(Run("state"), HasSubstr(R"("objects":8,"tags":{"Box":2,"Player":1})"));
  // The tag stays on the object, so being inactive is what makes the next teleport fail.
  world.scene().Find("Yard/Player")->SetActive(false);
  EXPECT_THAT(Run("teleport 0 0"), HasSubstr("error: teleport: no active object is tagged Player"));
}

}  // namespace
}  // namespace engine
