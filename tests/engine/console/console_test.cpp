/*
 * Feeds command lines to the console and checks both the answers and what they did to the world.
 * Execute answers nothing for a blank line or comment, and otherwise gives one text: "ok", a JSON
 * object, or a message beginning with "error: ". Commands such as wait, frames and key run frames
 * of the world in turn, until quit, the game or the frame function ends the run. Stick and key set
 * input that components read in their updates, so a small watcher component records what they saw.
 */
#include "engine/console/console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Keeps preferences in memory, starting from the given map, and drops log output, so the tests
// neither read nor leave anything outside the process.
engine::WorldOptions Quiet(engine::PreferenceMap saved = {}) {
  engine::WorldOptions options;
  options.preferences = std::make_unique<engine::MemoryPreferenceBackend>(std::move(saved));
  options.logSink = [](engine::Log::Level, std::string_view) {};
  return options;
}

/// What a line must be answered with: nothing, exactly `text`, or an error containing `text`.
struct Expected {
  // The kind decides how the text is used: ignored, compared whole, or searched for within an
  // error message.
  enum { kNothing, kExactly, kErrorWith } kind;
  std::string text;
};
Expected Nothing() { return {Expected::kNothing, ""}; }
Expected Exactly(std::string text) { return {Expected::kExactly, std::move(text)}; }
Expected ErrorWith(std::string part) { return {Expected::kErrorWith, std::move(part)}; }

// Trace text names the line, because a failure here would otherwise look alike for all rows of a
// table.
void ExpectAnswer(const std::string& line, const std::optional<std::string>& answer,
                  const Expected& expected) {
  SCOPED_TRACE("line: \"" + line + "\"");
  switch (expected.kind) {
    case Expected::kNothing:
      // Reading the missing value in the message is no problem: it is evaluated only after the
      // expectation fails, and then there is a value.
      EXPECT_FALSE(answer.has_value()) << *answer;
      break;
    case Expected::kExactly:
      // Ends this helper when there is no answer, so the next line never reads an empty optional.
      // The caller goes on with its other rows.
      ASSERT_TRUE(answer.has_value());
      EXPECT_EQ(*answer, expected.text);
      break;
    case Expected::kErrorWith:
      ASSERT_TRUE(answer.has_value());
      EXPECT_THAT(*answer, StartsWith("error: "));
      EXPECT_THAT(*answer, HasSubstr(expected.text));
      break;
  }
}

TEST(Console, AnswersEachLineOfAFreshWorldAsDocumented) {
  // Command names are case-sensitive, and "#" starts a comment only as the first character after
  // blanks. Numbers have to be used up to their last character, which is why "1x" and "1,5" fail.
  // The limit for frames matches the one for wait: 1000000 s at 60 frames a second are 60000000
  // frames. Twenty nines do not fit into 64 bits and are refused like a word.
  const std::vector<std::pair<std::string, Expected>> cases = {
      {"", Nothing()},
      {"   \t ", Nothing()},
      {"# a comment", Nothing()},
      {"   # an indented comment", Nothing()},
      {"state", Exactly(R"({"time":0.0,"frame":0,"objects":0})")},
      {"  state  \r", Exactly(R"({"time":0.0,"frame":0,"objects":0})")},  // a CRLF script
      {"prefs", Exactly("{}")},
      {"stick 0.5 -1", Exactly("ok")},
      {"stick\t+1   0", Exactly("ok")},
      {"stick 3e2 .5", Exactly("ok")},
      {"wait 0", Exactly("ok")},
      {"wait 0.25", Exactly("ok")},
      {"frames 0", Exactly("ok")},
      {"frames 2", Exactly("ok")},
      {"key Space", Exactly("ok")},
      {"key w", Exactly("ok")},
      {"quit", Exactly("ok")},
      {"dance", ErrorWith("unknown command 'dance'")},
      {"STATE", ErrorWith("unknown command 'STATE'")},
      {"#state", Nothing()},
      {"stick 1", ErrorWith("stick takes 2 arguments (stick X Y), got 1")},
      {"stick 1 2 3", ErrorWith("stick takes 2 arguments (stick X Y), got 3")},
      {"stick", ErrorWith("got 0")},
      {"state now", ErrorWith("state takes 0 arguments")},
      {"quit please", ErrorWith("quit takes 0 arguments")},
      {"wait", ErrorWith("wait takes 1 argument (wait S), got 0")},
      {"stick nan 0", ErrorWith("X must be a finite number, got 'nan'")},
      {"stick 0 NaN", ErrorWith("Y must be a finite number, got 'NaN'")},
      {"stick inf 0", ErrorWith("got 'inf'")},
      {"stick -infinity 0", ErrorWith("got '-infinity'")},
      {"stick 1e99 0", ErrorWith("got '1e99'")},  // finite as written, infinite as a float
      {"stick 1x 0", ErrorWith("got '1x'")},
      {"stick 0x10 0", ErrorWith("got '0x10'")},
      {"stick 1,5 0", ErrorWith("got '1,5'")},
      {"stick ++1 0", ErrorWith("got '++1'")},
      {"wait -1", ErrorWith("between 0 and 1000000 seconds")},
      {"wait 1e7", ErrorWith("between 0 and 1000000 seconds")},
      {"wait soon", ErrorWith("S must be a finite number, got 'soon'")},
      {"frames -1", ErrorWith("N must be a whole number of 0 or more, got '-1'")},
      {"frames 1.5", ErrorWith("got '1.5'")},
      {"frames 99999999999999999999", ErrorWith("got '99999999999999999999'")},
      {"frames 60000001", ErrorWith("N must be at most 60000000")},
      {"key Banana", ErrorWith("no key is named 'Banana'")},
      {"key", ErrorWith("key takes 1 argument")},
      {"key A B", ErrorWith("got 2")},
  };
  for (const auto& [line, expected] : cases) {
    // A new world for each row keeps frames run by one line out of the next, as the "state" rows
    // expect time and frame 0.
    engine::World world(Quiet());
    Console console(world);
    ExpectAnswer(line, console.Execute(line), expected);
  }
}

// Quoted input is cut to its first 80 bytes and followed by its full length. The word is made of
// digits, so it gets as far as the number parsers and fails there by being too large, instead of
// failing as a word.
TEST(Console, AnswersToLongInputQuoteItCutAndSayHowLongItWas) {
  const std::string word(5000, '7');
  const std::string shown = "'" + std::string(80, '7') + "...' (5000 bytes)";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {word, "error: unknown command " + shown + " (help lists the commands)"},
      {"stick " + word + " 0", "error: stick: X must be a finite number, got " + shown},
      {"frames " + word, "error: frames: N must be a whole number of 0 or more, got " + shown},
      {"key " + word, "error: key: no key is named " + shown +
                          " (Escape, Enter, Space, Tab, Backspace, Up, Down, Left, Right, A-Z, "
                          "0-9)"},
  };
  // One world is enough here, since the lines are all refused.
  engine::World world(Quiet());
  Console console(world);
  for (const auto& [line, answer] : cases) {
    EXPECT_EQ(console.Execute(line), answer) << line.substr(0, 20);
  }
}

TEST(Console, ALineLongerThanTheConsoleTakesIsRefusedWholeAndTheNextOneRuns) {
  engine::World world(Quiet());
  Console console(world);
  // Fills a line with blanks up to an exact size. The size must not be below the line's own
  // length, as the unsigned difference would wrap round to a huge number.
  const auto padded = [](std::string line, std::size_t bytes) {
    return line + std::string(bytes - line.size(), ' ');
  };
  EXPECT_EQ(console.Execute(padded("state", Console::kMaximumLineBytes)),
            R"({"time":0.0,"frame":0,"objects":0})")
      << "a line of the longest length runs";
  EXPECT_EQ(console.Execute(padded("# a note", Console::kMaximumLineBytes)), std::nullopt);
  // The padded "frames 1" is one byte too long and would still be a valid command if cut to the
  // limit. The frame count of 0 afterwards proves that it was refused instead of being cut and
  // run.
  for (const std::string& line :
       {padded("frames 1", Console::kMaximumLineBytes + 1), std::string(10'000'000, 'x')}) {
    EXPECT_EQ(console.Execute(line),
              "error: the line is longer than 65536 bytes, the most the console takes; it was "
              "not run");
  }
  EXPECT_EQ(world.time().frameCount(), 0u);
  EXPECT_EQ(console.Execute("frames 1"), "ok");
}

// The stick is given a value first, so that a refused "stick nan nan" which still wrote something
// would be noticed.
TEST(Console, RefusedLinesChangeNothingAndTheConsoleGoesOn) {
  engine::World world(Quiet());
  Console console(world);
  ASSERT_EQ(console.Execute("stick 0.5 0"), "ok");
  for (const char* line : {"stick nan nan", "stick 1", "wait -5", "wait nan", "frames x",
                           "key Nope", "quit now", "bogus 1 2"}) {
    SCOPED_TRACE(line);
    // An absent answer becomes an empty string, which does not start with "error: " and so fails
    // as well.
    EXPECT_THAT(console.Execute(line).value_or(""), StartsWith("error: "));
  }
  EXPECT_EQ(world.input().joystick(), glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(world.time().frameCount(), 0u);
  EXPECT_FALSE(console.finished());
  EXPECT_EQ(console.Execute("state"), R"({"time":0.0,"frame":0,"objects":0})");
}

// Waiting runs whole frames, so the time that passes can differ from the time asked for: "wait
// 0.01" passes 1/60 s and "wait 0.008" none. The check on the time is therefore made against the
// frames, not the argument.
TEST(Console, WaitRunsSixtyFramesPerSimulatedSecondRoundedToTheNearestFrame) {
  // clang-format off
  const std::vector<std::pair<std::string, std::uint64_t>> cases = {
      {"wait 1", 60}, {"wait 0.5", 30}, {"wait 2.5", 150},
      {"wait 0.01", 1},   // 0.6 frames round up
      {"wait 0.008", 0},  // 0.48 frames round down
  };
  // clang-format on
  for (const auto& [line, frames] : cases) {
    SCOPED_TRACE(line);
    engine::World world(Quiet());
    Console console(world);
    ASSERT_EQ(console.Execute(line), "ok");
    EXPECT_EQ(world.time().frameCount(), frames);
    // The tolerance covers the rounding that builds up as frame times are added.
    EXPECT_NEAR(world.time().time(), frames / 60.0, 1e-5);
  }
}

// The answers are compared as text, so 60 frames have to read 1.0 and 90 frames 1.5, with no trace
// of rounding from the added frame times.
TEST(Console, StateReportsGameSecondsFramesAndObjectsAfterWaiting) {
  engine::World world(Quiet());
  world.scene().CreateObject("Yard");
  world.scene().CreateObject("Truck");
  Console console(world);
  ASSERT_EQ(console.Execute("wait 1"), "ok");
  EXPECT_EQ(console.Execute("state"), R"({"time":1.0,"frame":60,"objects":2})");
  ASSERT_EQ(console.Execute("frames 30"), "ok");
  EXPECT_EQ(console.Execute("state"), R"({"time":1.5,"frame":90,"objects":2})");
}

/// Notes, in each update, whether Space was down and where the stick pointed.
class HandsWatcher : public engine::Component {
 public:
  // Adds one entry to each list per frame, so the index of an entry is the number of the frame
  // counted from 0.
  void Update() override {
    spaceDown.push_back(world().input().GetKeyDown(engine::Key::kSpace));
    stickX.push_back(world().input().joystick().x);
  }
  std::vector<bool> spaceDown;
  std::vector<float> stickX;
};

// The frames are one before the key, one run by the key command itself and two after it, which
// gives the four entries. The name is written in lower case here and is accepted all the same.
TEST(Console, AKeyIsDownInTheOneFrameItsCommandRuns) {
  engine::World world(Quiet());
  auto& watcher = world.scene().CreateObject("Hands").AddComponent<HandsWatcher>();
  Console console(world);
  ASSERT_EQ(console.Execute("frames 1"), "ok");
  ASSERT_EQ(console.Execute("key space"), "ok");
  EXPECT_EQ(world.time().frameCount(), 2u) << "key runs exactly one frame";
  ASSERT_EQ(console.Execute("frames 2"), "ok");
  EXPECT_EQ(watcher.spaceDown, (std::vector<bool>{false, true, false, false}));
}

// Setting the stick runs no frame of its own, so the watcher has three entries: two frames at 1
// and one at 0.
TEST(Console, TheStickHoldsItsDirectionUntilChanged) {
  engine::World world(Quiet());
  auto& watcher = world.scene().CreateObject("Hands").AddComponent<HandsWatcher>();
  Console console(world);
  ASSERT_EQ(console.Execute("stick 1 0"), "ok");
  ASSERT_EQ(console.Execute("frames 2"), "ok");
  ASSERT_EQ(console.Execute("stick 0 0"), "ok");
  ASSERT_EQ(console.Execute("frames 1"), "ok");
  EXPECT_EQ(watcher.stickX, (std::vector<float>{1.0f, 1.0f, 0.0f}));
}

TEST(Console, PrefsListsEveryKeySortedWithItsTypeAndShortestValue) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied. The floats test the shortest text that still reads back as the same
  // float, and 2.0 keeps its decimal so that it does not look like an int.
  engine::World world(Quiet({
      {"_playerMoney", 20.5f},
      {"_level", std::int32_t{3}},
      {"tenth", 0.1f},  // 0.10000000149011612 as a double
      {"debt", std::int32_t{-2147483647 - 1}},
      {"speed", 123456.79f},
      {"tiny", 1e-7f},
      {"whole", 2.0f},
  }));
  Console console(world);
  // Sorting goes by character code, which puts the keys with an underscore before those with
  // lower-case letters.
  EXPECT_EQ(console.Execute("prefs"), R"({"_level":{"type":"int","value":3},)"
                                      R"("_playerMoney":{"type":"float","value":20.5},)"
                                      R"("debt":{"type":"int","value":-2147483648},)"
                                      R"("speed":{"type":"float","value":123456.79},)"
                                      R"("tenth":{"type":"float","value":0.1},)"
                                      R"("tiny":{"type":"float","value":1e-07},)"
                                      R"("whole":{"type":"float","value":2.0}})");
}

// Nothing is saved between the changes and the command, so the answer has to come from the current
// values and not from the map the world started with.
TEST(Console, PrefsSeesWritesAndDeletionsOfTheRunningGame) {
  engine::World world(Quiet({{"old", std::int32_t{1}}}));
  Console console(world);
  world.prefs().DeleteKey("old");
  world.prefs().SetFloat("_playerMoney", 7.25f);
  EXPECT_EQ(console.Execute("prefs"), R"({"_playerMoney":{"type":"float","value":7.25}})");
}

TEST(Console, PrefsWithKeysThatAreNotUtf8StillAnswersOneLine) {
  // The byte 0xff cannot occur in UTF-8, and the JSON library throws on such text by default when
  // writing it. The test leaves open how the byte is shown and asks just for an answer on one
  // line.
  engine::World world(Quiet({{"bad\xff", std::int32_t{1}}}));
  Console console(world);
  const std::optional<std::string> answer = console.Execute("prefs");
  ASSERT_TRUE(answer.has_value());
  EXPECT_THAT(*answer, StartsWith("{\"bad"));
  EXPECT_EQ(answer->find('\n'), std::string::npos);
}

/// Asks the application to quit in its third update.
class Quitter : public engine::Component {
 public:
  void Update() override {
    // Tests for equality, so the request is made once even if more updates follow.
    if (++updates == 3) world().application().Quit();
  }
  int updates = 0;
};

TEST(Console, QuitAndTheGameAskingToQuitBothFinishTheRun) {
  {
    engine::World world(Quiet());
    Console console(world);
    ASSERT_EQ(console.Execute("quit"), "ok");
    EXPECT_TRUE(console.finished());
    // The command is still accepted and answered with "ok" after the end, but runs no frame.
    EXPECT_EQ(console.Execute("frames 5"), "ok");
    EXPECT_EQ(world.time().frameCount(), 0u) << "no frame runs once the run is finished";
  }
  {
    engine::World world(Quiet());
    auto& quitter = world.scene().CreateObject("Menu").AddComponent<Quitter>();
    Console console(world);
    // Asks for 10 s, which is 600 frames, and gets 3. The request comes during the third update,
    // so that frame is the last to run.
    EXPECT_EQ(console.Execute("wait 10"), "ok");
    EXPECT_TRUE(console.finished());
    EXPECT_EQ(quitter.updates, 3) << "the wait stops at the frame that asked to quit";
  }
}

TEST(Console, FramesGoThroughTheRunnersFrameFunction) {
  engine::World world(Quiet());
  int frames = 0;
  // The function runs one frame and returns whether to go on. It gives false on its fourth call,
  // after that frame has run, so 4 of the 60 frames asked for take place. The console then counts
  // the run as finished, just as after quit.
  Console console(world, [&] {
    world.Frame(Console::kFrameSeconds);
    return ++frames < 4;  // the runner's own reason to stop, e.g. a signal
  });
  ASSERT_EQ(console.Execute("wait 1"), "ok");
  EXPECT_EQ(frames, 4);
  EXPECT_TRUE(console.finished());
}

// Added commands get the same argument checks, error form and help entry as the built-in ones,
// without any work in their handlers.
TEST(Console, CommandsAndStateFieldsAddedLaterWorkLikeTheBuiltIns) {
  engine::World world(Quiet());
  Console console(world);
  std::string pressed;
  glm::vec2 target{};
  // A text argument takes the rest of the line including its inner spaces. That is why the message
  // for a missing one says "at least 1 argument" where number arguments give an exact count.
  console.Register("press", {{"PATH", Console::kText}}, "clicks the button at PATH",
                   [&](const Console::Arguments& args) {
                     pressed = args.text(0);
                     return std::string(Console::kOk);
                   });
  console.Register("walkto", {{"X", Console::kNumber}, {"Z", Console::kNumber}},
                   "walks the player to (X, Z)", [&](const Console::Arguments& args) {
                     target = {args.number(0), args.number(1)};
                     return std::string(Console::kOk);
                   });
  console.Register("explode", {}, "fails", [](const Console::Arguments&) -> std::string {
    // The exception must not leave Execute: it becomes an error answer made of the command's name
    // and the exception's text.
    throw std::runtime_error("out of dynamite");
  });
  // The ordered JSON type keeps fields in the order they were added, so "money" comes after the
  // built-in three in the text compared below.
  console.AddStateProvider([](nlohmann::ordered_json& state) { state["money"] = 12; });

  EXPECT_EQ(console.Execute("press  Canvas/Shop Window/Buy  "), "ok");
  EXPECT_EQ(pressed, "Canvas/Shop Window/Buy") << "inner spaces kept, outer ones trimmed";
  ExpectAnswer("press", console.Execute("press"),
               ErrorWith("press takes at least 1 argument (press PATH), got 0"));
  EXPECT_EQ(console.Execute("walkto -3.5 12"), "ok");
  EXPECT_EQ(target, glm::vec2(-3.5f, 12.0f));
  ExpectAnswer("walkto 1 nan", console.Execute("walkto 1 nan"), ErrorWith("Z must be a finite"));
  ExpectAnswer("explode", console.Execute("explode"), ErrorWith("explode: out of dynamite"));
  EXPECT_EQ(console.Execute("state"), R"({"time":0.0,"frame":0,"objects":0,"money":12})");

  const std::optional<std::string> help = console.Execute("help");
  ASSERT_TRUE(help.has_value());
  // Help is a JSON object whose keys are the usage lines, that is the command followed by its
  // argument names, and whose values are the descriptions given on registering.
  const auto listed = nlohmann::ordered_json::parse(*help);
  EXPECT_EQ(listed.at("press PATH"), "clicks the button at PATH");
  EXPECT_EQ(listed.at("walkto X Z"), "walks the player to (X, Z)");
  EXPECT_TRUE(listed.contains("stick X Y"));
}

}  // namespace
}  // namespace engine
