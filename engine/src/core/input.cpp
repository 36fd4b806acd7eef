/*
 * Translates between keys and their names, and stores the joystick direction. KeyFromName and
 * KeyName share the same name tables and depend on the numeric order of Key, so the tables and the
 * enumeration have to change together.
 */
#include "engine/core/input.h"

#include <array>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {
// A name's position here is the numeric value of its Key, so the order matters.
constexpr std::array<std::string_view, 9> kNamedKeys = {
    "Escape", "Enter", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right"};
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
}  // namespace

// Ignores case and tries the whole names first. What is left must be a single letter or digit; an
// empty name gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (SameIgnoringCase(name, kNamedKeys[i])) return static_cast<Key>(i);
  }
  if (name.size() != 1) return std::nullopt;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (auto at = kLetters.find(c); at != std::string_view::npos) {
    // Relies on kA to kZ being consecutive: "c" is found at 2 and becomes kA + 2.
    return static_cast<Key>(static_cast<int>(Key::kA) + static_cast<int>(at));
  }
  if (auto at = kDigits.find(c); at != std::string_view::npos) {
    return static_cast<Key>(static_cast<int>(Key::k0) + static_cast<int>(at));
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  if (index < kNamedKeys.size()) return kNamedKeys[index];
  if (key >= Key::kA && key <= Key::kZ)
    return kLetters.substr(index - static_cast<int>(Key::kA), 1);
  if (key >= Key::k0 && key <= Key::k9) return kDigits.substr(index - static_cast<int>(Key::k0), 1);
  return "?";
}

// Keeps the stored direction finite and no longer than 1, whatever is passed in.
void Input::SetJoystick(glm::vec2 direction) {
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) {
    log_.Warning("joystick direction (" + std::to_string(direction.x) + ", " +
                 std::to_string(direction.y) + ") is not a number; taken as released");
    joystick_ = {0.0f, 0.0f};
    return;
  }
  const float length = glm::length(direction);
  // Only directions that are too long are scaled: (3, 4) has length 5 and becomes (0.6, 0.8),
  // while (0.3, 0) keeps its partial tilt.
  joystick_ = length > 1.0f ? direction / length : direction;
}

}  // namespace engine
