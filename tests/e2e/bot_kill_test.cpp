// The bot's game killed with SIGKILL at random moments while it plays and pays, and reopened
// after every kill: the reopened game must hold everything the killed one acknowledged.
//
// What a run acknowledges: a `state` answer (and the `prefs` answer printed with it, in the same
// frame) once a `flush` answer printed after it names a committed frame at or past that state's
// frame, and every purchase line printed before that state. A reopened game's own `state` is
// acknowledged too: it was read from the save. Lines the killed game had written to its pipe
// count as printed; a line cut short by the kill does not.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/app/run_process.h"
#include "tests/app/scratch_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ReadAll;
using testing::ScratchFolder;

constexpr int kDefaultKills = 300;
/// The sequence of rounds; BINWRIGHT_BOT_KILL_SEED plays another.
constexpr int kDefaultKillSeed = 20240611;
/// Money a new game starts with.
constexpr double kStartingMoney = 20.0;
/// Simulated seconds the bot plays a fresh game, unkilled, before the rounds: an unfinished
/// first game is wiped at every start, so the kills begin once the tutorial is done.
constexpr double kFirstGameSeconds = 60.0;
/// A game that has neither answered nor died by then has hung.
constexpr auto kPatience = std::chrono::seconds(60);
/// Saved keys a launch moves by itself: the order counter, bumped for each vehicle's new order.
constexpr const char* kMovedByALaunch[] = {"_indexValue"};

int EnvironmentInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// ---------------------------------------------------------------------------------------------
// A game the test can kill

/// When to kill a running game: once it has printed this many answers (0: no such rule), or
/// this long after it started, whichever comes first; at the latest once it has answered every
/// command and sits waiting for more.
struct KillPoint {
  int afterAnswers = 0;
  std::optional<std::chrono::microseconds> afterDelay;
};

/// What a game printed before it died, and how it died.
struct GameRun {
  /// The bot's purchase lines, each with the number of answers printed before it.
  std::vector<std::pair<json, std::size_t>> milestones;
  std::vector<std::string> answers;  // the console's, one per command, in order
  bool killedByTest = false;
  int status = 0;  // waitpid's
  std::string log;
};

/// Starts `arguments` with `commands` on its standard input, which stays open so that the game
/// waits for more once it has answered them all, and kills it at `when`; `answersExpected` of
/// INT_MAX lets it end by itself.
GameRun RunGame(const std::vector<std::string>& arguments, const std::string& commands,
                int answersExpected, const KillPoint& when, const fs::path& logFile) {
  GameRun run;
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return run;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return run;
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // A few hundred bytes: the pipe takes them whole, whatever the game is doing. A game that
  // died at once fails the write rather than this process.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const bool wrote = child > 0 && write(input[1], commands.data(), commands.size()) ==
                                      static_cast<ssize_t>(commands.size());
  sigaction(SIGPIPE, &previous, nullptr);

  std::string pending;
  const auto take = [&](const char* bytes, std::size_t size) {
    pending.append(bytes, size);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      json parsed = json::parse(line, nullptr, false);
      if (parsed.is_object() && parsed.contains("bought")) {
        run.milestones.emplace_back(std::move(parsed), run.answers.size());
      } else if (!parsed.is_object() || !parsed.contains("summary")) {
        run.answers.push_back(std::move(line));
      }
    }
  };
  const auto answered = [&] {
    const int answers = static_cast<int>(run.answers.size());
    return answers >= answersExpected || (when.afterAnswers > 0 && answers >= when.afterAnswers);
  };
  const std::chrono::steady_clock::duration deadline =
      when.afterDelay ? std::min<std::chrono::steady_clock::duration>(*when.afterDelay, kPatience)
                      : kPatience;
  char buffer[65536];
  bool ended = false;  // it closed its output: it died or quit by itself
  while (wrote && !ended && !answered()) {
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (elapsed >= deadline) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - elapsed);
    pollfd ready{output[0], POLLIN, 0};
    // Rounded up, so that a wait short of a millisecond does not spin.
    if (poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got > 0) {
      take(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ended = true;
    }
  }
  if (child > 0 && !ended) run.killedByTest = kill(child, SIGKILL) == 0;
  // What it wrote before it died was printed, as much as what was read before the kill.
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) {
      take(buffer, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(input[1]);
  close(output[0]);
  if (child > 0) waitpid(child, &run.status, 0);
  run.log = ReadAll(logFile);
  return run;
}

// ---------------------------------------------------------------------------------------------
// What a state shows, and what must be kept of it

/// Everything the game shows bought, under the bot's names for its purchases (`"machine 2"`,
/// `"machine upgrade 2"` by level, `"upgrade capacity"` by level, ...), and the player's level.
std::map<std::string, int> Holdings(const json& state) {
  std::map<std::string, int> held;
  for (const json& machine : state.at("machines")) {
    const std::string id = std::to_string(machine.at("id").get<int>());
    const bool built = machine.at("built").get<bool>();
    held["machine " + id] = built;
    held["machine upgrade " + id] = built ? machine.at("level").get<int>() : 0;
  }
  for (std::size_t i = 0; i < state.at("modules").size(); ++i) {
    held["module " + std::to_string(i)] = state["modules"][i].at("built").get<bool>();
  }
  held["recycle upgrade"] = state.at("recycleLevel").get<int>();
  for (std::size_t i = 0; i < state.at("vehicles").size(); ++i) {
    held["vehicle " + std::to_string(i)] = state["vehicles"][i].at("open").get<bool>();
  }
  for (const json& worker : state.at("workers")) {
    held["worker " + std::to_string(worker.at("hireId").get<int>())] =
        worker.at("active").get<bool>();
  }
  held["upgrade capacity"] = state.at("upgrades").at(0).get<int>();
  held["upgrade speed"] = state.at("upgrades").at(1).get<int>();
  for (std::size_t i = 0; i < state.at("areas").size(); ++i) {
    held["area " + std::to_string(i + 1)] = state["areas"][i].at("open").get<bool>();
  }
  held["tutorial finished"] = state.at("tutorial").at("finished").get<bool>();
  held["player level"] = state.at("level").get<int>();
  return held;
}

/// The holding a pay pad sells.
std::string PadSells(const json& pad) {
  static const std::map<std::string, std::string> kByType{{"Machine", "machine "},
                                                          {"Recycle", "module "},
                                                          {"Vehicle", "vehicle "},
                                                          {"MachineUpgrade", "machine upgrade "}};
  const auto it = kByType.find(pad.at("type").get<std::string>());
  return it == kByType.end() ? "" : it->second + std::to_string(pad.at("id").get<int>());
}

double Lifetime(const json& state) { return state.at("lifetime").get<double>(); }
double Money(const json& state) { return state.at("money").get<double>(); }
/// What the player has paid for so far: it only grows, as earnings do.
double Spent(const json& state) { return kStartingMoney + Lifetime(state) - Money(state); }

/// Money and earnings are floats summed coin by coin, each sum rounded on its own: this is well
/// past that drift between two states, and well short of any price.
double Rounding(const json& state) { return 0.01 + 1e-4 * Lifetime(state); }

/// Money never beyond what was started with and earned.
void ExpectSound(const json& state, const std::string& what) {
  EXPECT_LE(Money(state), kStartingMoney + Lifetime(state) + Rounding(state))
      << what << ": more money than was ever earned";
}

/// `later` holds all of `acknowledged`: its earnings, what it paid, its purchases, and what it
/// had paid into each pay pad towards the next.
void ExpectKept(const json& acknowledged, const json& later, const std::string& what) {
  EXPECT_GE(Lifetime(later), Lifetime(acknowledged)) << what << ": lifetime earnings went back";
  EXPECT_GE(Spent(later), Spent(acknowledged) - Rounding(later))
      << what << ": money paid out came back";
  const std::map<std::string, int> before = Holdings(acknowledged);
  const std::map<std::string, int> after = Holdings(later);
  for (const auto& [name, count] : before) {
    const auto kept = after.find(name);
    EXPECT_TRUE(kept != after.end() && kept->second >= count)
        << what << ": " << name << " was " << count << ", now "
        << (kept == after.end() ? "gone" : std::to_string(kept->second));
  }
  for (const json& pad : acknowledged.value("pads", json::array())) {
    const std::string sells = PadSells(pad);
    // Once bought, a pad is gone or asks the next level's price.
    if (sells.empty() || !before.contains(sells) || !after.contains(sells) ||
        before.at(sells) != after.at(sells)) {
      continue;
    }
    for (const json& now : later.value("pads", json::array())) {
      if (now.at("path") != pad.at("path")) continue;
      EXPECT_LE(now.at("price").get<double>(), pad.at("price").get<double>())
          << what << ": " << pad.at("path") << " asks again for what was paid into it";
    }
  }
}

/// `state` shows the purchase a milestone line announced.
void ExpectBought(const json& milestone, const json& state, const std::string& what) {
  const std::map<std::string, int> held = Holdings(state);
  const auto it = held.find(milestone.at("bought").get<std::string>());
  ASSERT_NE(it, held.end()) << what << ": the test does not know the purchase " << milestone;
  EXPECT_GE(it->second, milestone.value("count", 1))
      << what << ": " << milestone << " is not bought any more";
}

/// The keys whose values differ between two `prefs` answers, but for those a launch moves by
/// itself; empty when they agree.
std::string Differences(const json& shown, const json& reopened) {
  json merged = shown;
  merged.update(reopened);
  std::string differ;
  for (const auto& [key, unused] : merged.items()) {
    if (std::find(std::begin(kMovedByALaunch), std::end(kMovedByALaunch), key) !=
        std::end(kMovedByALaunch)) {
      continue;
    }
    const json before = shown.value(key, json());
    const json after = reopened.value(key, json());
    if (before != after) differ += " " + key + ": " + before.dump() + " -> " + after.dump();
  }
  return differ;
}

// ---------------------------------------------------------------------------------------------
// The rounds

/// Each round asks for these after its bot has played, and after every wait.
constexpr const char* kReport[] = {"state", "prefs", "flush"};

/// One round: what the bot plays, and when it is killed.
struct RoundPlan {
  int worldSeed = 0;
  double botSeconds = 0.0;    // --seconds
  std::vector<double> waits;  // simulated seconds of play, each followed by the report again
  KillPoint kill;

  std::vector<std::string> Commands() const {
    std::vector<std::string> commands(std::begin(kReport), std::end(kReport));
    for (const double wait : waits) {
      std::ostringstream line;
      line << "wait " << wait;
      commands.push_back(line.str());
      commands.insert(commands.end(), std::begin(kReport), std::end(kReport));
    }
    return commands;
  }
  double PlaySeconds() const {
    double total = botSeconds;
    for (const double wait : waits) total += wait;
    return total;
  }
  std::string Describe() const {
    std::ostringstream text;
    text << "--seed " << worldSeed << " --bot --seconds " << botSeconds;
    for (const double wait : waits) text << ", wait " << wait;
    if (kill.afterAnswers > 0) {
      text << ", killed after answer " << kill.afterAnswers << " of " << Commands().size();
    } else {
      text << ", killed after " << kill.afterDelay->count() << " us";
    }
    return text.str();
  }
};

std::string Lines(const std::vector<std::string>& commands) {
  std::string text;
  for (const std::string& command : commands) text += command + "\n";
  return text;
}

/// Wall time the game takes to start, and to play a simulated second: kills by the clock land
/// anywhere in a run, however fast the machine.
struct Pace {
  std::chrono::microseconds start{100000};
  std::chrono::microseconds perSecond{5000};
};

RoundPlan PlanRound(std::mt19937& random, const Pace& pace) {
  const auto uniform = [&random](double low, double high) {
    // Whole hundredths, which the command line and `wait` take exactly as planned.
    return std::round(std::uniform_real_distribution<double>(low, high)(random) * 100.0) / 100.0;
  };
  RoundPlan plan;
  plan.worldSeed = std::uniform_int_distribution<int>(0, 999999)(random);
  // Mostly short runs, for many kills; every fifth a long one, long enough to fill an order and
  // be paid for it, since a restarted game's vehicles wait for a fresh load.
  const bool stretch = std::uniform_int_distribution<int>(0, 4)(random) == 0;
  plan.botSeconds = stretch ? uniform(40.0, 100.0) : uniform(0.5, 10.0);
  const int waits = std::uniform_int_distribution<int>(0, 2)(random);
  for (int i = 0; i < waits; ++i) plan.waits.push_back(uniform(1.0, 8.0));
  // A third by the clock, from the start on, so that some land while the save opens; the rest
  // just after a chosen answer, while the next command plays, reports or commits.
  if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
    const double whole = static_cast<double>(pace.start.count()) +
                         plan.PlaySeconds() * static_cast<double>(pace.perSecond.count());
    plan.kill.afterDelay = std::chrono::microseconds(
        std::llround(std::uniform_real_distribution<double>(0.0, whole)(random)));
  } else {
    const int answers = static_cast<int>(plan.Commands().size());
    plan.kill.afterAnswers = std::uniform_int_distribution<int>(1, answers)(random);
  }
  return plan;
}

/// What a run acknowledged.
struct Acknowledged {
  std::vector<json> states;      // every state it showed
  std::optional<json> state;     // the last state a flush covered
  std::optional<json> prefs;     // the saved keys shown with it
  std::vector<json> milestones;  // the purchases printed before that state
  bool everything = false;       // its last command was answered: it sat idle when it was killed
};

/// Pairs each answer with its command. The bot prints a purchase in the frame that saw it, and
/// no frame runs between a `state`, its `prefs` and its `flush`.
Acknowledged Acknowledge(const GameRun& run, const std::vector<std::string>& commands,
                         const std::string& what) {
  Acknowledged result;
  std::optional<json> state;
  std::optional<json> prefs;
  std::size_t stateAnswer = 0;  // the position of `state` among the answers
  const std::size_t answered = std::min(run.answers.size(), commands.size());
  EXPECT_LE(run.answers.size(), commands.size()) << what << ": more answers than commands";
  for (std::size_t i = 0; i < answered; ++i) {
    const json answer = json::parse(run.answers[i], nullptr, false);
    const std::string& command = commands[i];
    if (command.starts_with("wait") || command == "quit") {
      EXPECT_EQ(run.answers[i], "ok") << what << ": " << command;
      continue;
    }
    if (!answer.is_object()) {
      ADD_FAILURE() << what << ": " << command << " answered '" << run.answers[i].substr(0, 200)
                    << "'";
      continue;
    }
    if (command == "state") {
      state = answer;
      stateAnswer = i;
      result.states.push_back(answer);
    } else if (command == "prefs") {
      prefs = answer;
    } else if (command == "flush" && state) {
      // The save is sound all along: every flush must reach the frame shown before it.
      EXPECT_GE(answer.at("committedFrame").get<std::uint64_t>(),
                state->at("frame").get<std::uint64_t>())
          << what << ": flush fell short of the frame just shown";
      result.state = state;
      result.prefs = prefs;
      result.milestones.clear();
      for (const auto& [milestone, answersBefore] : run.milestones) {
        if (answersBefore <= stateAnswer) result.milestones.push_back(milestone);
      }
    }
  }
  result.everything = run.answers.size() >= commands.size();
  return result;
}

/// The game's save and where each run's log goes.
class Yard {
 public:
  explicit Yard(const ScratchFolder& folder) : folder_(folder.path()) {}

  const fs::path& save() const { return save_; }

  std::vector<std::string> Arguments(const std::vector<std::string>& extra) const {
    std::vector<std::string> arguments{BINWRIGHT_EXECUTABLE, "--headless", "--scene",
                                       BINWRIGHT_YARD,       "--save",     save_.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }
  fs::path Log(const std::string& name) const { return folder_ / name; }

  /// Copies the save as the kill left it, to replay a failing reopen.
  void KeepAsKilled() const {
    const fs::path kept = folder_ / "killed";
    std::error_code ignored;
    fs::remove_all(kept, ignored);
    fs::create_directories(kept, ignored);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const fs::path file = save_.string() + suffix;
      if (fs::exists(file)) fs::copy_file(file, kept / file.filename(), ignored);
    }
  }
  /// Copies the last killed save out of the scratch folder, which goes when the test ends.
  fs::path KeepForReplay(int round) const {
    const fs::path kept =
        fs::temp_directory_path() /
        ("binwright-bot-kill-round-" + std::to_string(round) + "-" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(kept, ignored);
    fs::copy(folder_ / "killed", kept, fs::copy_options::recursive, ignored);
    return kept;
  }
  bool AnySetAside() const {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
  }

 private:
  fs::path folder_;
  fs::path save_ = folder_ / "save.db";
};

/// The reopened game, with no bot: what it shows and what it has saved.
struct Reopened {
  json state;
  json prefs;
};

std::optional<Reopened> Reopen(const Yard& yard, const std::string& what) {
  std::vector<std::string> commands(std::begin(kReport), std::end(kReport));
  commands.emplace_back("quit");
  const GameRun run =
      RunGame(yard.Arguments({}), Lines(commands), INT_MAX, {}, yard.Log("reopen.log"));
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
      << what << ": the reopened game did not end well (status " << run.status << ")\n"
      << run.log;
  // It has the save to itself, and found nothing in it to warn about.
  EXPECT_NE(run.log.find("save " + yard.save().string()), std::string::npos)
      << what << ": the reopened game does not play from the save\n"
      << run.log;
  EXPECT_EQ(run.log.find("warning: "), std::string::npos) << what << "\n" << run.log;
  EXPECT_EQ(run.log.find("error: "), std::string::npos) << what << "\n" << run.log;
  EXPECT_FALSE(yard.AnySetAside()) << what << ": the save was found damaged";
  const Acknowledged answers = Acknowledge(run, commands, what);
  if (!answers.state || !answers.prefs || !answers.everything) {
    ADD_FAILURE() << what << ": the reopened game answered " << run.answers.size() << " of "
                  << commands.size() << "\n"
                  << run.log;
    return std::nullopt;
  }
  Reopened reopened{*answers.state, *answers.prefs};
  // What it shows is what the save holds.
  EXPECT_FLOAT_EQ(reopened.prefs["_playerMoney"]["value"].get<float>(),
                  reopened.state["money"].get<float>())
      << what;
  EXPECT_FLOAT_EQ(reopened.prefs["_playerForLevelMoney"]["value"].get<float>(),
                  reopened.state["lifetime"].get<float>())
      << what;
  return reopened;
}

TEST(BotKill, KilledAtRandomWhilePlayingItReopensWholeWithEverythingItAcknowledged) {
  const int kills = EnvironmentInt("BINWRIGHT_BOT_KILLS", kDefaultKills);
  const int seed = EnvironmentInt("BINWRIGHT_BOT_KILL_SEED", kDefaultKillSeed);
  std::cout << "bot kill rounds: seed " << seed << ", " << kills
            << " kills (BINWRIGHT_BOT_KILL_SEED, BINWRIGHT_BOT_KILLS)" << std::endl;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  ScratchFolder folder;
  const Yard yard(folder);

  // A first game to the tutorial's end, unkilled; it also shows how fast the game runs here.
  Pace pace;
  {
    const std::vector<std::string> commands(std::begin(kReport), std::end(kReport));
    const auto started = std::chrono::steady_clock::now();
    const GameRun first =
        RunGame(yard.Arguments({"--fresh", "--seed", "1", "--bot", "--seconds",
                                std::to_string(kFirstGameSeconds)}),
                Lines(commands), static_cast<int>(commands.size()), {}, yard.Log("bot.log"));
    const auto played = std::chrono::steady_clock::now() - started;
    const Acknowledged acknowledged = Acknowledge(first, commands, "the first game");
    ASSERT_TRUE(acknowledged.state.has_value()) << first.log;
    ASSERT_TRUE(acknowledged.state->at("tutorial").at("finished").get<bool>())
        << "the bot did not finish the tutorial in " << kFirstGameSeconds << " s";
    const auto reopenedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(Reopen(yard, "after the first game").has_value());
    pace.start = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - reopenedAt);
    pace.perSecond =
        std::max(std::chrono::microseconds(1),
                 std::chrono::duration_cast<std::chrono::microseconds>(played - pace.start) /
                     static_cast<int>(kFirstGameSeconds));
  }
  std::optional<Reopened> last = Reopen(yard, "before the first kill");
  ASSERT_TRUE(last.has_value());
  const json firstState = last->state;

  int purchases = 0;   // acknowledged ones, over all rounds
  int unanswered = 0;  // kills before the first answer: starting, opening the save, playing
  int idle = 0;        // kills after the last answer
  for (int round = 1; round <= kills; ++round) {
    const RoundPlan plan = PlanRound(random, pace);
    const std::string what = "round " + std::to_string(round) + " (" + plan.Describe() + ")";
    const std::vector<std::string> commands = plan.Commands();
    const GameRun run =
        RunGame(yard.Arguments({"--seed", std::to_string(plan.worldSeed), "--bot", "--seconds",
                                std::to_string(plan.botSeconds)}),
                Lines(commands), static_cast<int>(commands.size()), plan.kill, yard.Log("bot.log"));
    ASSERT_TRUE(run.killedByTest && WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
        << what << ": the game ended by itself (status " << run.status << ")\n"
        << run.log;
    yard.KeepAsKilled();

    const Acknowledged acknowledged = Acknowledge(run, commands, what);
    unanswered += run.answers.empty();
    idle += acknowledged.everything;
    for (const json& state : acknowledged.states) {
      ExpectSound(state, what);
      // It went on from the save: it shows everything the last reopen did.
      ExpectKept(last->state, state, what + ", while playing");
    }
    const std::optional<Reopened> reopened = Reopen(yard, what);
    if (reopened) {
      ExpectSound(reopened->state, what + ", reopened");
      ExpectKept(acknowledged.state.value_or(last->state), reopened->state, what + ", reopened");
      for (const json& milestone : acknowledged.milestones) {
        ExpectBought(milestone, reopened->state, what + ", reopened");
      }
      // Killed idle, after its last acknowledgement: the save holds exactly what it showed.
      if (acknowledged.everything && acknowledged.prefs) {
        EXPECT_EQ(Differences(*acknowledged.prefs, reopened->prefs), "")
            << what << ": killed idle, the reopened save differs from what was acknowledged";
      }
      purchases += static_cast<int>(acknowledged.milestones.size());
    }
    if (!reopened || ::testing::Test::HasFailure()) {
      FAIL() << what << ": the save as the kill left it is in " << yard.KeepForReplay(round);
    }
    last = reopened;
  }

  // The bot really played across the kills: it earned, and bought more of the factory.
  const auto built = [](const json& state) {
    int machines = 0;
    for (const json& machine : state.at("machines")) machines += machine.at("built").get<bool>();
    return machines;
  };
  std::cout << "after " << kills << " kills (" << unanswered << " before any answer, " << idle
            << " idle): lifetime " << Lifetime(firstState) << " -> " << Lifetime(last->state)
            << ", " << purchases << " purchases acknowledged, " << built(firstState) << " -> "
            << built(last->state) << " machines" << std::endl;
  EXPECT_GT(Lifetime(last->state), Lifetime(firstState));
  EXPECT_GT(purchases, 0);
  EXPECT_GT(built(last->state), built(firstState));
}

}  // namespace
}  // namespace app
