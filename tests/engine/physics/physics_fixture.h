#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace engine::testing {

/// Writes the trigger reports its object gets as "Self+Other" (enter) and "Self-Other" (exit).
class TriggerJournal : public Component {
 public:
  explicit TriggerJournal(std::vector<std::string>& lines) : lines_(&lines) {}
  void OnTriggerEnter(Collider& other) override { Note('+', other); }
  void OnTriggerExit(Collider& other) override { Note('-', other); }

 private:
  void Note(char sign, Collider& other) {
    lines_->push_back(gameObject().name() + sign + other.gameObject().name());
  }
  std::vector<std::string>* lines_;
};

/// A world with a quiet, captured log, and short ways to place colliders.
struct PhysicsYard {
  World world{Options()};
  std::vector<std::string> reports;

  static WorldOptions Options() {
    WorldOptions options;
    options.logSink = [](Log::Level, std::string_view) {};
    return options;
  }
  PhysicsYard() { world.log().SetCapture(true); }

  Scene& scene() { return world.scene(); }
  PhysicsWorld& physics() { return world.physics(); }

  /// An object at `position` whose trigger reports go to `reports`.
  GameObject& Object(const std::string& name, glm::vec3 position) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<TriggerJournal>(reports);
    return object;
  }
  SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius, bool trigger) {
    auto& sphere = Object(name, position).AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetTrigger(trigger);
    return sphere;
  }
  BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
    auto& box = Object(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }
  /// One physics step, as a frame of exactly one fixed step runs it.
  void Step() { world.Frame(world.time().fixedDeltaTime()); }
  /// The reports since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(reports);
    return taken;
  }
};

}  // namespace engine::testing
