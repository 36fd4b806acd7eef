#pragma once

#include <string>
#include <string_view>

namespace game {

/// Collects what a scene left out of a component, so that the component logs it in one line.
class MissingReferences {
 public:
  /// Notes `what` unless `present`.
  void Need(bool present, std::string_view what) {
    if (present) return;
    if (!list_.empty()) list_ += ", ";
    list_ += what;
  }
  bool empty() const { return list_.empty(); }
  /// "conveyor end, product trigger".
  const std::string& list() const { return list_; }

 private:
  std::string list_;
};

}  // namespace game
