#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

/// The clips and controllers scene files have defined, by name. Animators name their controller;
/// entries are shared, so replacing one leaves the animators that use it playing the old one.
struct AnimationLibrary {
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;

  /// Null when there is none by that name.
  std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
  }
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const {
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
  }
  /// Adds `other`'s entries, replacing those of the same name.
  void Merge(const AnimationLibrary& other) {
    for (const auto& [name, clip] : other.clips) clips.insert_or_assign(name, clip);
    for (const auto& [name, controller] : other.controllers) {
      controllers.insert_or_assign(name, controller);
    }
  }
};

}  // namespace engine
