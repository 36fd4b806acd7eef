/*
 * Checks how the render scale setting is read and how it sizes the picture the scene is drawn
 * into. ParseRenderScale turns text into a number or nothing, ReadRenderScale adds a warning for
 * text it cannot use, and SceneTargetSize applies the result to a screen. With no fixed scale, a
 * pixel budget decides the size.
 */
#include "render/scene/render_scale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace render {
namespace {

TEST(RenderScale, ASettingIsANumberAboveZeroAndAtMostOne) {
  const std::vector<std::pair<std::string_view, std::optional<float>>> cases = {
      {"1", 1.0f},
      {"0.5", 0.5f},
      {"0.75", 0.75f},
      {"1e-1", 0.1f},
      {"0", std::nullopt},
      {"-0.5", std::nullopt},
      {"1.01", std::nullopt},
      {"2", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"", std::nullopt},
      {"half", std::nullopt},
      {"0.5x", std::nullopt},
      {" 0.5", std::nullopt},
      {"1e-60", std::nullopt},
  };
  // The whole text has to be the number, so a leading space or a trailing letter rejects it. 1e-60
  // is above zero as written but too small for a float to hold.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseRenderScale(text), expected);
  }
}

TEST(RenderScale, AValueItCannotUseIsLoggedAndTheDefaultDrawsInstead) {
  engine::Log log;
  // The empty sink keeps the expected warning out of the test output, while capture stores the
  // lines for the checks.
  log.SetSink([](engine::Log::Level, std::string_view) {});
  log.SetCapture(true);
  EXPECT_EQ(ReadRenderScale(std::nullopt, log).fixed, std::nullopt);
  EXPECT_EQ(ReadRenderScale("0.6", log).fixed, 0.6f);
  // Neither a missing setting nor a usable one is worth a warning.
  EXPECT_TRUE(log.lines().empty());

  EXPECT_EQ(ReadRenderScale("1.5", log).fixed, std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::Log::Level::kWarning);
  EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("render scale '1.5'"));
  EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("default"));
}

TEST(RenderScale, AFixedScaleShrinksEachSideOfTheScreenToAtLeastOnePixel) {
  struct Row {
    glm::ivec2 screen;
    float scale;
    glm::ivec2 expected;
  };
  for (const Row& row : {
           Row{{540, 960}, 1.0f, {540, 960}},
           Row{{1080, 1920}, 0.5f, {540, 960}},
           Row{{1080, 1920}, 0.75f, {810, 1440}},
           Row{{101, 33}, 0.5f, {51, 17}},  // halves round up
           Row{{3, 3}, 0.1f, {1, 1}},
           Row{{0, -5}, 1.0f, {1, 1}},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << row.screen.x << "x" << row.screen.y << " at " << row.scale);
    // For 101 x 33 at 0.5 the sides are 50.5 and 16.5, giving 51 and 17; 3 at 0.1 is 0.3, which
    // would round to 0 and is raised to 1.
    EXPECT_EQ(SceneTargetSize(row.screen, RenderScale{row.scale}), row.expected);
  }
}

TEST(RenderScale, TheDefaultDrawsSmallScreensWholeAndLargeOnesWithinItsPixels) {
  for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(720, 1280),
                                  glm::ivec2(1080, 1920), glm::ivec2(1920, 1080)}) {
    // 1080 x 1920 is 2,073,600 pixels and stays whole; 1080 x 2400 below is 2,592,000 and has to
    // shrink.
    EXPECT_EQ(SceneTargetSize(screen, {}), screen);
  }
  for (const glm::ivec2 screen :
       {glm::ivec2(1080, 2400), glm::ivec2(1440, 3200), glm::ivec2(2160, 3840)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    const glm::ivec2 size = SceneTargetSize(screen, {});
    const float pixels = static_cast<float>(size.x) * static_cast<float>(size.y);
    // Rounding the sides to whole pixels can push the product slightly over the budget, so the
    // bound leaves half a percent.
    EXPECT_LE(pixels, kDefaultScenePixels * 1.005f);
    EXPECT_GE(pixels, kDefaultScenePixels * 0.99f);
    // One scale for both sides: the picture is not stretched.
    EXPECT_NEAR(static_cast<float>(size.x) / screen.x, static_cast<float>(size.y) / screen.y,
                1.0f / size.x);
  }
}

}  // namespace
}  // namespace render
