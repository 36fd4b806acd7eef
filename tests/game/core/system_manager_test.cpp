/*
 * Presses keys on a world's input and checks after a frame whether the application was asked to
 * quit.
 */
#include "game/core/system_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

TEST(SystemManager, TheBackKeyQuitsOnTheFrameItGoesDown) {
  engine::WorldOptions options;
  options.logSink = [](engine::Log::Level, std::string_view) {};
  engine::World world(std::move(options));
  world.scene().CreateObject("System").AddComponent<SystemManager>();
  // Enter goes first, since a quit request from Escape would hide a wrong reaction to it.
  world.input().PressKey(engine::Key::kEnter);
  world.Frame(0.02f);
  EXPECT_FALSE(world.application().quitRequested()) << "other keys do nothing";
  world.input().PressKey(engine::Key::kEscape);
  world.Frame(0.02f);
  EXPECT_TRUE(world.application().quitRequested());
}

}  // namespace
}  // namespace game
