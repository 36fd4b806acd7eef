#pragma once

#include <string>

namespace game {

/// Design events, a name and a number, for the analytics service. Stands in until the service's
/// client exists: it sends nothing.
class GAEvents {
 public:
  GAEvents() = delete;

  static void Event(const std::string& eventName, int value);
};

}  // namespace game
