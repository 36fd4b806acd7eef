/*
 * Reports the player's state to the console as JSON and lets a script walk the player by joystick.
 * AddPlayerConsole hangs both on the console: a state provider that has the helpers fill one
 * shared JSON object, and a command that runs WalkTo. The helpers read the live scene on each call
 * and keep nothing between calls. WalkTo runs the game itself, frame by frame, so the world moves
 * on while the command is being answered.
 */
#include "game/player/player_console.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/console/console.h"
#include "engine/core/world.h"
#include "game/core/components_manager.h"
#include "game/core/tags.h"
#include "game/player/compass_controller.h"
#include "game/player/player_bag.h"

namespace game {

namespace {

/// `walkto` gives up after this long, so a point behind a wall cannot hang a script.
constexpr float kWalkSeconds = 20.0f;
/// Close enough to count as there.
constexpr float kArrivedDistance = 0.3f;

/// To the millimetre: a float position carries noise below that.
nlohmann::ordered_json Rounded(float value) { return std::round(double{value} * 1000.0) / 1000.0; }

nlohmann::ordered_json Where(const engine::GameObject& player) {
  const glm::vec3 p = player.transform().position();
  return {{"x", Rounded(p.x)},
          {"y", Rounded(p.y)},
          {"z", Rounded(p.z)},
          {"facing", Rounded(player.transform().eulerAngles().y)}};
}

nlohmann::ordered_json BagState(const PlayerBag& bag) {
  nlohmann::ordered_json garbage = nlohmann::ordered_json::array();
  // Empty references are skipped here and below, so a position in the answer need not match the
  // slot in the bag.
  for (const auto& piece : bag.garbageItems) {
    if (piece) garbage.push_back(static_cast<int>(piece->GetGarbageType()));
  }
  nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
  for (const auto& box : bag.recycleItem) {
    if (box) boxes.push_back(box->ID);
  }
  return {{"garbage", std::move(garbage)},
          {"boxes", std::move(boxes)},
          {"full", bag.ItemCounter() > bag.MaxCapacity()}};
}

/// Where the player's arrow points, and whether it shows: the arrow hides without a target.
nlohmann::ordered_json CompassState(const CompassController& compass) {
  const engine::GameObject* target = compass._targetTransform.get();
  const engine::GameObject* arrow = compass.arrow.get();
  // Without a target the value is JSON null, so the key is still present for a script to read.
  return {{"target", target ? nlohmann::ordered_json(target->path()) : nlohmann::ordered_json()},
          {"shown", arrow && arrow->activeInHierarchy()}};
}

/// Pieces lying and carried by every carrier; scenes without a garbage supply have none.
void AddGarbageState(engine::Scene& scene, nlohmann::ordered_json& state) {
  // Returning here leaves the "garbage" key out altogether instead of reporting zeros.
  if (!ComponentsManager::GarbageManager<GarbageSupply>()) return;
  std::size_t carried = 0;
  scene.ForEachObject([&carried](const engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (const auto* bag = object.GetComponent<PlayerBag>()) {
      for (const auto& piece : bag->garbageItems) carried += piece ? 1 : 0;
    }
  });
  const std::size_t pieces = scene.FindGameObjectsWithTag(CarriedGarbage::kTag).size();
  // Carried pieces are taken off the tagged total to get those lying: 10 tagged and 3 carried
  // leave 7. The counts are unsigned, so without the min 2 tagged and 3 carried would wrap to a
  // huge number instead of giving 0.
  state["garbage"] = {{"lying", pieces - std::min(carried, pieces)}, {"carried", carried}};
}

std::string WalkTo(engine::Console& console, glm::vec2 target) {
  engine::World& world = console.world();
  const auto maxFrames =
      static_cast<std::uint64_t>(kWalkSeconds * engine::Console::kFramesPerSecond);
  for (std::uint64_t frame = 0; frame < maxFrames && !console.finished(); ++frame) {
    // Looked up anew each frame, because a frame that has run may have destroyed or replaced the
    // object.
    const engine::GameObject* player = world.scene().FindWithTag(kPlayerTag);
    if (!player) break;
    const glm::vec3 at = player->transform().position();
    const glm::vec2 toTarget = target - glm::vec2(at.x, at.z);
    // This test has to precede the normalize below: a zero vector has no direction and would put
    // NaN on the joystick.
    if (glm::length(toTarget) <= kArrivedDistance) break;
    // The stick's x is world x and its y is world z. A point 3 and 4 units away gives (0.6, 0.8),
    // a full push at any distance.
    world.input().SetJoystick(glm::normalize(toTarget));
    console.RunFrames(1);
  }
  // Every way out of the loop passes here; otherwise the player would keep walking after the
  // command.
  world.input().SetJoystick({0.0f, 0.0f});
  const engine::GameObject* player = world.scene().FindWithTag(kPlayerTag);
  if (!player) return engine::Console::Error("walkto: no active object is tagged Player");
  nlohmann::ordered_json where = Where(*player);
  // Measured again because the last permitted frame may have brought the player there. Running out
  // of time is not an error: it answers with "reached" false.
  const glm::vec3 at = player->transform().position();
  where["reached"] = glm::length(target - glm::vec2(at.x, at.z)) <= kArrivedDistance;
  return engine::Console::Dump(where);
}

}  // namespace

void AddPlayerConsole(engine::Console& console) {
  engine::World& world = console.world();
  // The provider keeps a reference to the world and looks the player up at each call, so a changed
  // scene is picked up.
  console.AddStateProvider([&world](nlohmann::ordered_json& state) {
    const engine::GameObject* player = world.scene().FindWithTag(kPlayerTag);
    if (player) state["player"] = Where(*player);
    AddGarbageState(world.scene(), state);
    if (const PlayerBag* bag = player ? player->GetComponent<PlayerBag>() : nullptr) {
      state["bag"] = BagState(*bag);
      if (const CompassController* compass = bag->compassController.get()) {
        state["compass"] = CompassState(*compass);
      }
    }
  });

  console.Register(
      "walkto", {{"X", engine::Console::kNumber}, {"Z", engine::Console::kNumber}},
      "steers the joystick toward (X, Z) until the player is within 0.3 of it or 20 s have "
      "passed, then lets go; answers where the player stopped",
      [&console](const engine::Console::Arguments& args) {
        return WalkTo(console, {args.number(0), args.number(1)});
      });
}

}  // namespace game
