#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class RectTransform;
class TypeRegistry;

/// Stacks the UI elements under it from the top: each active child's rect is placed `spacing`
/// reference pixels below the one before, in child order, every frame, so entries made or
/// removed at run time close up by themselves.
class VerticalLayout : public Component {
 public:
  static void Register(TypeRegistry& registry);

  void Update() override;

  /// Reference pixels from one child's position to the next's.
  float spacing = 100.0f;

 private:
  struct Seen {
    const Transform* child;
    bool active;
  };
  /// The children, their active flags or any object's components differ from the last look.
  bool StackChanged() const;
  void FindStack();

  // Finding each child's rect costs a search of its components; the stack is found again only
  // when something it depends on changes.
  std::vector<Seen> seen_;
  std::vector<RectTransform*> stack_;
  // The scene's count at the last look. 0 never matches: attaching this layout (or a copy of
  // it) raised the count.
  std::uint64_t componentsVersion_ = 0;
};

}  // namespace engine
