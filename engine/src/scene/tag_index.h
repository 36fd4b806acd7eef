#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// The objects of each tag, in scene order, so that a tag lookup walks only the objects that
/// carry the tag rather than the whole scene. The default tag is not kept: nearly every object
/// has it, and a lookup of it walks the scene.
class TagIndex {
 public:
  /// False for the default tag, which is not kept.
  static bool Kept(std::string_view tag);

  /// Lists `object` under its tag now, in its place by scene order.
  void Add(GameObject& object);
  /// Takes `object` off the list of `tag`, the tag it was listed under.
  void Remove(const GameObject& object, std::string_view tag);
  /// The objects listed under `tag`, active or not, in scene order.
  std::span<GameObject* const> Objects(std::string_view tag) const;

 private:
  std::map<std::string, std::vector<GameObject*>, std::less<>> objects_;
};

}  // namespace engine
