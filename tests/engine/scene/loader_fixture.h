// Component types and a fixture for the scene loader's tests: a world, the registry with the
// test types, and files in memory for includes to read.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace testing_loader {

enum class Mood { kCalm, kBusy };

}  // namespace testing_loader

// A specialization has to stand in a namespace enclosing its template, which is why testing_loader
// is closed and opened again around it. It also has to come before the code that registers the
// mood field.
template <>
struct EnumNames<testing_loader::Mood> {
  static constexpr std::array<std::pair<std::string_view, testing_loader::Mood>, 2> kNames{
      {{"Calm", testing_loader::Mood::kCalm}, {"Busy", testing_loader::Mood::kBusy}}};
};

namespace testing_loader {

/// A plain record inside a component, as the game's tables are.
struct Slot {
  int id = 0;
  // A reference inside a nested record, so the loader has to resolve references below the
  // component's own fields.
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
  // Registers Label as well, so this one call makes both types known under the names that files
  // give as "type".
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
        .Field("slot", &Mover::slot)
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
  // glm takes w first here, so this is the identity rotation.
  glm::quat turn{1, 0, 0, 0};
  Color tint;
  Mood mood = Mood::kCalm;
  Ref<GameObject> target;
  Ref<Mover> peer;
  std::vector<Ref<GameObject>> waypoints;
  Slot slot;
  std::vector<Slot> slots;
  Ref<GameObject> box;
  // Not registered as a field, so a file cannot set it; only Awake does.
  bool awoken = false;
};

struct LoaderTest : ::testing::Test {
  // gtest builds a new fixture for each test, so the world and files start fresh, while the global
  // registry is shared and registered into again each time.
  LoaderTest() {
    Mover::Register(TypeRegistry::Global());
    world.log().SetSink([](Log::Level, std::string_view) {});
  }
  /// Loads `text` as "yard.json"; its includes read `files`.
  bool Load(const std::string& text) {
    const SceneFileReader fromMemory = [this](const std::string& path, std::string& read,
                                              std::string& why) {
      auto it = files.find(path);
      // The comma operator sets the reason first and then returns false.
      if (it == files.end()) return why = "no such file", false;
      read = it->second;
      return true;
    };
    return LoadScene(world, "yard.json", text, error, TypeRegistry::Global(), fromMemory);
  }
  // A missing path fails the test but still has to yield a reference, so the first object of the
  // scene stands in. The scene must therefore hold at least one object. ASSERT_NE cannot be used
  // here, as it needs a function returning void.
  GameObject& Find(std::string_view path) {
    GameObject* found = world.scene().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? *found : *world.scene().objects().front();
  }
  /// Every object's path, in scene order.
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const GameObject* object : world.scene().objects()) paths.push_back(object->path());
    return paths;
  }

  World world;
  // Keyed by the path after resolving it against the including file's folder, such as
  // "yard/deco/sun.json", not by the text written in the include.
  std::map<std::string, std::string> files;
  std::string error;
};

}  // namespace testing_loader
}  // namespace engine
