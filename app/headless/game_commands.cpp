/*
 * Registers two state providers and a walking command on the console. The command is a feedback
 * loop: each round reads the player's position, points the joystick at the target and lets the
 * console run one frame, until arrival, time-out or the console finishing. The callbacks keep
 * references to the world and the console, so both must stay valid while they can be called.
 */
#include "app/headless/game_commands.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "app/headless/chain_state.h"
#include "app/headless/console.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "game/core/components_manager.h"
#include "game/core/game_ui.h"
#include "game/core/player_data.h"
#include "game/core/wallet.h"

namespace app {

namespace {

/// `walkto` gives up after this long, so a point behind a wall cannot hang a script.
constexpr float kWalkSeconds = 20.0f;
/// Close enough to count as there.
constexpr float kArrivedDistance = 0.3f;

/// To the millimetre: a float position carries noise below that.
nlohmann::ordered_json Rounded(float value) { return std::round(double{value} * 1000.0) / 1000.0; }

// The height `y` is reported but plays no part in `walkto`, which measures distance in the X/Z
// plane.
nlohmann::ordered_json Where(const engine::GameObject& player) {
  const glm::vec3 p = player.transform().position();
  return {{"x", Rounded(p.x)},
          {"y", Rounded(p.y)},
          {"z", Rounded(p.z)},
          {"facing", Rounded(player.transform().eulerAngles().y)}};
}

// Each group is added only when its source exists, so a scene without a wallet or a player gives a
// state lacking those keys.
void AddState(engine::World& world, nlohmann::ordered_json& state) {
  if (game::Wallet* wallet = game::ComponentsManager::PlayerWallet()) {
    state["money"] = ShortestDecimal(wallet->GetMoney());
    state["lifetime"] = ShortestDecimal(wallet->GetForLevelMoney());
  }
  if (game::GameUI* ui = game::ComponentsManager::GameUI(); ui && ui->_moneyDisplayText) {
    state["moneyText"] = ui->_moneyDisplayText->text;
  }
  if (game::PlayerData* data = game::ComponentsManager::PlayerData()) {
    state["level"] = data->GetLevel();
    if (data->levelDisplayText) state["levelText"] = data->levelDisplayText->text;
  }
  if (const engine::GameObject* player = world.scene().FindWithTag("Player")) {
    state["player"] = Where(*player);
  }
}

}  // namespace

void AddGameCommands(Console& console) {
  engine::World& world = console.world();
  console.AddStateProvider([&world](nlohmann::ordered_json& state) { AddState(world, state); });
  console.AddStateProvider(
      [&world](nlohmann::ordered_json& state) { AddChainState(world, state); });

  console.Register(
      "walkto", {{"X", Console::kNumber}, {"Z", Console::kNumber}},
      "steers the joystick toward (X, Z) until the player is within 0.3 of it or 20 s have "
      "passed, then lets go; answers where the player stopped",
      [&world, &console](const Console::Arguments& args) {
        const glm::vec2 target(args.number(0), args.number(1));
        // The limit is counted in simulated frames, so it does not depend on how fast the machine
        // runs them.
        const auto maxFrames = static_cast<std::uint64_t>(kWalkSeconds * Console::kFramesPerSecond);
        for (std::uint64_t frame = 0; frame < maxFrames && !console.finished(); ++frame) {
          // Looked up anew each round, since a frame of the game may remove or deactivate the
          // player.
          const engine::GameObject* player = world.scene().FindWithTag("Player");
          if (!player) return Console::Error("walkto: no active object is tagged Player");
          const glm::vec3 at = player->transform().position();
          const glm::vec2 toTarget = target - glm::vec2(at.x, at.z);
          // Must come before the normalising below: a player exactly on the target gives a zero
          // vector, which has no direction.
          if (glm::length(toTarget) <= kArrivedDistance) break;
          world.input().SetJoystick(glm::normalize(toTarget));
          console.RunFrames(1);
        }
        // Arrival, time-out and a finished console all come through here; with the stick still
        // pushed, the player would walk on in later frames.
        world.input().SetJoystick({0.0f, 0.0f});
        const engine::GameObject* player = world.scene().FindWithTag("Player");
        if (!player) return Console::Error("walkto: no active object is tagged Player");
        nlohmann::ordered_json where = Where(*player);
        // Measured again because the last frame may have moved the player after the loop's check,
        // so a walk that used up its time can still count as reached.
        const glm::vec3 at = player->transform().position();
        where["reached"] = glm::length(target - glm::vec2(at.x, at.z)) <= kArrivedDistance;
        return Console::Dump(where);
      });
}

}  // namespace app
