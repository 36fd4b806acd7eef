// Plays the yard in a window and draws it offscreen the way the README's picture is made.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image.h"
#pragma GCC diagnostic pop

#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using testing::Quote;
using testing::RunProcess;
using testing::ScratchFolder;

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3));
  }
  bool loaded() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const {
    const unsigned char* p = pixels_.get() + (y * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  /// Pixels in the rectangle [x0, x1) x [y0, y1) for which `match` holds.
  template <class Match>
  int Count(int x0, int y0, int x1, int y1, Match match) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += match(at(x, y)) ? 1 : 0;
    }
    return count;
  }

 private:
  struct Free {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
  };
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<unsigned char, Free> pixels_;
};

bool Near(Rgb pixel, Rgb expected, int tolerance) {
  return std::abs(pixel.r - expected.r) <= tolerance &&
         std::abs(pixel.g - expected.g) <= tolerance && std::abs(pixel.b - expected.b) <= tolerance;
}

int Brightness(Rgb pixel) { return pixel.r + pixel.g + pixel.b; }

/// Pixels of the picture in `file` that are not fully opaque.
int SeeThroughPixels(const std::filesystem::path& file) {
  int width = 0;
  int height = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &width, &height, nullptr, 4);
  if (!pixels) return -1;
  int count = 0;
  for (int i = 0; i < width * height; ++i) count += pixels[i * 4 + 3] < 255 ? 1 : 0;
  stbi_image_free(pixels);
  return count;
}

/// The yard's floor and the player's body, as the scene file colours them.
constexpr Rgb kFloor{0x8f, 0x9a, 0xa3};
constexpr Rgb kPlayer{0xe0, 0x56, 0x3b};

/// Runs binwright under a display: the one there is, else a virtual one. The graphics driver
/// is unloaded before a sanitizer build looks for leaks, so the driver's own allocations show up
/// with no name and cannot be told from ours: leaks are checked by the tests without a driver.
/// Sound goes to OpenAL's silent device, so a machine's sound card stays out of it.
std::string WithDisplay(const std::string& command) {
  const std::string quiet = "env ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null " + command;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return quiet;
  return "xvfb-run -a -s '-screen 0 1280x1024x24' " + quiet;
}

bool CanDraw() {
  return std::getenv("DISPLAY") || std::system("command -v xvfb-run > /dev/null") == 0;
}

TEST(DesktopRunner, AWindowPlaysItsFramesAndSavesInTheUsersDataFolder) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  const testing::Process run =
      RunProcess(folder, WithDisplay("XDG_DATA_HOME=" + Quote(folder.path().string()) + " " +
                                     Quote(BINWRIGHT_EXECUTABLE) + " --fresh --frames 30"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("window 540x960"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "binwright" / "save.db"));
}

TEST(DesktopRunner, ScriptsPlayTheSameInTheWindowAsHeadless) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  struct Row {
    const char* script;
    const char* lastAnswerHas;
  };
  for (const Row& row : {Row{"first_boxes.txt", R"("boxes":[0,0,0])"},
                         Row{"first_machine.txt", R"("places":{"0":0,"100":5})"},
                         Row{"first_loop.txt", R"("lifetime":5.0)"}}) {
    SCOPED_TRACE(row.script);
    ScratchFolder folder;
    const std::string script = Quote(std::string(BINWRIGHT_FIXTURES "/") + row.script);
    const std::string game = Quote(BINWRIGHT_EXECUTABLE) + " --memory --script " + script;
    const testing::Process headless = RunProcess(folder, game + " --headless");
    const testing::Process window =
        RunProcess(folder, WithDisplay(game + " --frames 1 --screenshot " +
                                       Quote((folder.path() / "shot.png").string())));
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(window.out, headless.out);
    ASSERT_FALSE(window.out.empty());
    EXPECT_THAT(window.out.back(), ::testing::HasSubstr(row.lastAnswerHas));
  }
}

TEST(DesktopRunner, TheBotPlaysInTheWindowAsItDoesHeadless) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  const std::string game = Quote(BINWRIGHT_EXECUTABLE) + " --memory --bot";
  const testing::Process headless = RunProcess(folder, game + " --headless --seconds 10");
  const testing::Process window =
      RunProcess(folder, WithDisplay(game + " --frames 600 --screenshot " +
                                     Quote((folder.path() / "shot.png").string())));
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(window.out, headless.out);
  // Ten seconds are enough for the first purchase, machine 0, and the summary after it.
  ASSERT_EQ(window.out.size(), 2u);
  EXPECT_THAT(window.out[0], ::testing::HasSubstr(R"("bought":"machine 0")"));
  EXPECT_THAT(window.out[1], ::testing::HasSubstr(R"("summary")"));
}

TEST(DesktopRunner, AClosedStandardOutputStopsTheWindowWithWhatWasPlayedSaved) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  const std::string game = Quote(BINWRIGHT_EXECUTABLE) + " --save " +
                           Quote((folder.path() / "save.db").string()) + " --scene " +
                           Quote(folder
                                     .Write("wallet.json", R"({"objects": [
          {"name": "Core", "components": [{"type": "Wallet"}]}]})")
                                     .string());
  const std::string script =
      Quote(folder.Write("play.txt", "call * Wallet AddMoney 5.5\ncall * Wallet AddMoney 100\n")
                .string());
  const testing::Process window =
      testing::RunWithClosedOutput(folder, WithDisplay(game + " --frames 30 --script " + script));
  EXPECT_EQ(window.exitCode, 3) << window.err;
  EXPECT_THAT(window.err, ::testing::HasSubstr("standard output is closed; saved and stopping"));
  const testing::Process saved =
      RunProcess(folder, game + " --headless", "call * Wallet GetMoney\n");
  EXPECT_THAT(saved.out, ::testing::ElementsAre("25.5"));
}

TEST(DesktopRunner, AScreenshotShowsTheYardTheMoneyAndTheJoystickWhereTheDragEnded) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  // The splash screen goes after 4 s; then a thumb presses below right of the player and drags,
  // above the first game's step banner at the bottom.
  const std::filesystem::path script = folder.Write("drag.txt",
                                                    "wait 4.2\n"
                                                    "touch down 400 700\n"
                                                    "frames 2\n"
                                                    "touch move 440 740\n");
  const std::filesystem::path shot = folder.path() / "yard.png";
  const testing::Process run = RunProcess(
      folder, WithDisplay(Quote(BINWRIGHT_EXECUTABLE) + " --memory --size 540x960 --script " +
                          Quote(script) + " --frames 2 --screenshot " + Quote(shot)));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("screenshot " + shot.string() + ": 540x960"));

  const Picture picture(shot);
  ASSERT_TRUE(picture.loaded()) << stbi_failure_reason();
  ASSERT_EQ(picture.width(), 540);
  ASSERT_EQ(picture.height(), 960);

  // The camera follows the player: the body stands at the centre on the floor.
  EXPECT_TRUE(Near(picture.at(270, 620), kFloor, 40)) << "the floor below the player";
  EXPECT_TRUE(Near(picture.at(100, 480), kFloor, 40)) << "the floor beside the player";
  const int body = picture.Count(220, 380, 320, 500, [](Rgb p) { return Near(p, kPlayer, 60); });
  EXPECT_GT(body, 1500) << "the player's body near the centre";

  // The money label's white digits on its dark panel, top right.
  const int digits = picture.Count(362, 25, 520, 87, [](Rgb p) { return Brightness(p) > 700; });
  EXPECT_GT(digits, 100) << "the money label's text";
  EXPECT_LT(digits, 158 * 62 / 2) << "text, not a white block";

  // The knob sits where the drag ended, brighter than the translucent base around it.
  const Rgb knob = picture.at(440, 740);
  const Rgb base = picture.at(360, 680);
  EXPECT_GT(Brightness(knob), 650) << "the knob at the end of the drag";
  EXPECT_GT(Brightness(knob), Brightness(base) + 60) << "the base is fainter than the knob";
  EXPECT_GT(Brightness(base), Brightness(kFloor) + 40) << "the base is drawn over the floor";
  EXPECT_TRUE(Near(picture.at(300, 740), kFloor, 40)) << "beyond the base the floor shows";

  // The first step's guide arrows lie on the floor: their half see-through band leaves no hole.
  EXPECT_EQ(SeeThroughPixels(shot), 0);
}

/// The splash screen's colour and its title's, as the yard's canvas gives them.
constexpr Rgb kSplash{0x22, 0x34, 0x4f};
constexpr Rgb kTitle{0xff, 0xd2, 0x4a};

TEST(DesktopRunner, TheSplashScreenCoversTheYardWithItsTitleOnIt) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  const std::filesystem::path shot = folder.path() / "splash.png";
  const testing::Process run =
      RunProcess(folder, WithDisplay(Quote(BINWRIGHT_EXECUTABLE) +
                                     " --memory --size 540x960 --screenshot " + Quote(shot)));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture picture(shot);
  ASSERT_TRUE(picture.loaded()) << stbi_failure_reason();
  for (const auto& [x, y] : {std::pair{5, 5}, {534, 5}, {5, 954}, {534, 954}, {270, 700}}) {
    EXPECT_TRUE(Near(picture.at(x, y), kSplash, 2)) << "no yard at " << x << ", " << y;
  }
  // "Binwright" across the middle: yellow letters with the splash between them.
  const int box = 340 * 80;
  const int letters = picture.Count(100, 410, 440, 490, [](Rgb p) { return Near(p, kTitle, 30); });
  const int between = picture.Count(100, 410, 440, 490, [](Rgb p) { return Near(p, kSplash, 8); });
  EXPECT_GT(letters, box / 20) << "the title";
  EXPECT_LT(letters, box / 4) << "letters, not blocks";
  EXPECT_GT(between, box * 7 / 10) << "letters, not blocks";
}

/// The simulated advertisement's backdrop and close button.
constexpr Rgb kAdBackdrop{0x0e, 0x15, 0x20};
constexpr Rgb kAdButton{0xff, 0xd2, 0x4a};

/// The `"player":{...}` part of a `state` answer.
std::string PlayerOf(const std::string& state) {
  const std::size_t at = state.find(R"("player":{)");
  return at == std::string::npos ? "" : state.substr(at, state.find('}', at) - at);
}

TEST(DesktopRunner, AnAdvertisementCoversTheYardTakesItsTouchesAndPaysWhenClosedAfterItsCountdown) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  // A drag on the panel, once drawn, would steer the player were it not taking the touches; then
  // the close button, tapped after the countdown, and a second advertisement for the picture.
  const std::filesystem::path script = folder.Write("ad.txt",
                                                    "wait 4.2\n"
                                                    "call Core ADSManager ShowReward 3\n"
                                                    "frames 1\n"
                                                    "state\n"
                                                    "touch down 100 300\n"
                                                    "frames 2\n"
                                                    "touch move 100 100\n"
                                                    "wait 1\n"
                                                    "touch up 100 100\n"
                                                    "state\n"
                                                    "wait 4.5\n"
                                                    "touch down 270 840\n"
                                                    "touch up 270 840\n"
                                                    "frames 1\n"
                                                    "call Core ADSManager ShowReward 2\n");
  const std::filesystem::path shot = folder.path() / "ad.png";
  const testing::Process run = RunProcess(
      folder, WithDisplay(Quote(BINWRIGHT_EXECUTABLE) + " --memory --size 540x960 --script " +
                          Quote(script) + " --frames 2 --screenshot " + Quote(shot)));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.size(), 15u) << run.err;
  EXPECT_NE(PlayerOf(run.out[3]), "");
  EXPECT_EQ(PlayerOf(run.out[9]), PlayerOf(run.out[3])) << "the drag on the panel steered nothing";
  EXPECT_THAT(run.err, ::testing::HasSubstr("upgrade_recycle advertisement was watched"));

  const Picture picture(shot);
  ASSERT_TRUE(picture.loaded()) << stbi_failure_reason();
  for (const auto& [x, y] : {std::pair{5, 5}, {534, 5}, {5, 954}, {534, 954}}) {
    EXPECT_TRUE(Near(picture.at(x, y), kAdBackdrop, 2)) << "no yard at " << x << ", " << y;
  }
  EXPECT_TRUE(Near(picture.at(130, 805), kAdButton, 2)) << "the close button, bottom centre";
}

TEST(DesktopRunner, TheSceneDrawsAtItsRenderScaleUnderAUiAtFullResolution) {
  if (!CanDraw()) GTEST_SKIP() << "neither a display nor xvfb-run (package xvfb) is here";
  ScratchFolder folder;
  const std::filesystem::path script = folder.Write("yard.txt", "wait 4.2\n");
  const auto shoot = [&](const std::string& scale) {
    const std::filesystem::path shot = folder.path() / ("yard-" + scale + ".png");
    const testing::Process run = RunProcess(
        folder, WithDisplay(Quote(BINWRIGHT_EXECUTABLE) + " --memory --size 540x960 --script " +
                            Quote(script) + " --render-scale " + Quote(scale) + " --screenshot " +
                            Quote(shot)));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return std::pair{Picture(shot), run.err};
  };
  const auto [sharp, sharpLog] = shoot("1");
  const auto [soft, softLog] = shoot("0.5");
  const auto [fallback, fallbackLog] = shoot("2");
  ASSERT_TRUE(sharp.loaded() && soft.loaded() && fallback.loaded());
  ASSERT_EQ(soft.width(), 540);
  ASSERT_EQ(soft.height(), 960);
  EXPECT_THAT(fallbackLog, ::testing::HasSubstr("render scale '2'"));
  EXPECT_THAT(sharpLog + softLog, ::testing::Not(::testing::HasSubstr("render scale")));

  const auto differing = [](const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += Near(a.at(x, y), b.at(x, y), 8) ? 0 : 1;
    }
    return count;
  };
  // The player and the machines: softer edges at half the resolution, the same colours.
  EXPECT_GT(differing(sharp, soft, 0, 150, 540, 900), 500);
  EXPECT_TRUE(Near(soft.at(270, 620), kFloor, 40));
  const int body = soft.Count(220, 380, 320, 500, [](Rgb p) { return Near(p, kPlayer, 60); });
  EXPECT_GT(body, 1500);
  // The money label's white digits stay as crisp as at full scale.
  const auto digits = [](const Picture& picture) {
    return picture.Count(362, 25, 520, 87, [](Rgb p) { return Brightness(p) > 700; });
  };
  EXPECT_GT(digits(sharp), 100);
  EXPECT_NEAR(digits(soft), digits(sharp), digits(sharp) / 20);
  // 540 x 960 is within the default's pixels: a value it cannot use draws as sharply as 1.
  EXPECT_EQ(differing(sharp, fallback, 0, 0, 540, 960), 0);
}

}  // namespace
}  // namespace app
