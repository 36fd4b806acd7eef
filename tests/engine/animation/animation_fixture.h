#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_reader.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/scene/read_context.h"
#include "engine/scene/type_registry.h"

namespace engine::testing {

/// Takes animation events: each call is written down as "Object.Method(argument)" in a journal
/// that outlives the object.
class EventLog : public Component {
 public:
  EventLog() = default;
  explicit EventLog(std::vector<std::string>& journal) : journal_(&journal) {}

  void SetGarbage(int amount) { Note("SetGarbage(" + std::to_string(amount) + ")"); }
  void Ping() { Note("Ping()"); }
  /// Destroys its own object, as a truck that has left the yard.
  void Leave() {
    Note("Leave()");
    world().scene().Destroy(gameObject());
  }
  void StopAnimator() {
    Note("StopAnimator()");
    GetComponent<Animator>()->SetEnabled(false);
  }
  void HideSelf() {
    Note("HideSelf()");
    gameObject().SetActive(false);
  }
  /// Switches on the root object "Twin", whose animator then joins the pass being run.
  void WakeTwin() {
    Note("WakeTwin()");
    world().scene().Find("Twin")->SetActive(true);
  }

 private:
  void Note(const std::string& call) {
    if (journal_) journal_->push_back(gameObject().name() + "." + call);
  }
  std::vector<std::string>* journal_ = nullptr;
};

/// A world with a captured log, the test types registered, and helpers to read animation data.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() : world_(Options()) {
    world_.log().SetCapture(true);
    // The engine's own types, Animator among them, are in the global registry from the start.
    TypeRegistry::Global()
        .Add<EventLog>("AnimationTestEventLog")
        .Method("SetGarbage", &EventLog::SetGarbage)
        .Method("Ping", &EventLog::Ping)
        .Method("Leave", &EventLog::Leave)
        .Method("StopAnimator", &EventLog::StopAnimator)
        .Method("HideSelf", &EventLog::HideSelf)
        .Method("WakeTwin", &EventLog::WakeTwin);
  }

  static WorldOptions Options() {
    WorldOptions options;
    options.logSink = [](Log::Level, std::string_view) {};
    return options;
  }

  /// Reads an "animation" section into the world's library; empty on success, else the error.
  std::string Read(std::string_view section) {
    ReadContext context("test.json", world_, TypeRegistry::Global());
    auto scope = context.At("animation");
    if (!ReadAnimationSection(nlohmann::json::parse(section), context)) return context.error();
    context.Commit();
    return {};
  }

  /// A root object with an animator playing `controller`, and an event log.
  GameObject& Animated(const std::string& name, const std::string& controller) {
    GameObject& object = world_.scene().CreateObject(name);
    object.AddComponent<EventLog>(calls_);
    object.AddComponent<Animator>().SetControllerName(controller);
    return object;
  }

  /// Runs frames of `frame` seconds until `seconds` have passed. The default, a sixteenth of a
  /// second, adds up exactly, so that times in the tests fall between frames or on them as meant.
  void Run(double seconds, float frame = kFrame) {
    for (double ran = 0.0; ran < seconds - 1e-6; ran += frame) world_.Frame(frame);
  }

  /// Captured log lines containing `part`.
  int LogLines(std::string_view part) {
    int count = 0;
    for (const Log::Line& line : world_.log().lines()) {
      count += line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
  }

  static Animator& AnimatorOf(GameObject& object) { return *object.GetComponent<Animator>(); }

  static constexpr float kFrame = 1.0f / 16.0f;

  World world_;
  std::vector<std::string> calls_;  // of every EventLog made by `Animated`
};

}  // namespace engine::testing
