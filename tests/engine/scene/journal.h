#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine::testing {

/// The hooks that ran, in order, as "name.Hook".
using Journal = std::vector<std::string>;

/// Writes every hook it gets into a journal.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }

 private:
  void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }
  Journal* journal_;
  std::string name_;
};

/// Runs before the default priority.
class EarlyRecorder : public Recorder {
 public:
  static constexpr int kExecutionOrder = -100;
  using Recorder::Recorder;
};

/// Journal entries that end with `.hook`, in order.
inline std::vector<std::string> Only(const Journal& journal, const std::string& hook) {
  std::vector<std::string> found;
  for (const std::string& entry : journal) {
    if (entry.size() > hook.size() && entry.ends_with("." + hook)) found.push_back(entry);
  }
  return found;
}

}  // namespace engine::testing
