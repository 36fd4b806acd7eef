/*
 * Sends events to a client that appends them to a file as JSON lines, then reads the file back.
 * Each client lives in its own scope to stand for one run of the game: destroying it has to write
 * what is pending, and the next one has to append instead of starting over. The second test makes
 * the file impossible to open and looks at the log and at recent() instead.
 */
#include "platform/native/file_analytics_client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

/// A folder of its own for one test, removed after it.
struct AnalyticsFolder {
  AnalyticsFolder()
      : path(fs::temp_directory_path() /
             ("binwright_analytics_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A run that crashed may have left a folder under the same process id and test name.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~AnalyticsFolder() {
    // The overloads taking an error code do not throw, which would end the program if it happened
    // in a destructor. Rights come back first, since a folder without them cannot be emptied.
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, ignored);
    fs::remove_all(path, ignored);
  }
  std::vector<std::string> Lines(const fs::path& file) const {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path path;
};

TEST(FileAnalyticsClient, AppendsOneJsonLinePerEventAcrossRuns) {
  AnalyticsFolder folder;
  // Nothing here creates the saves folder, so the client has to.
  const fs::path file = folder.path / "saves" / "analytics.jsonl";
  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  log.SetCapture(true);
  {
    FileAnalyticsClient client(file);
    client.Send({"UNLOCK_Machines_id3", 1.0, 12.5}, log);
    client.Send({"odd \"name\"\n", 7.0, 13.0}, log);
    client.Flush();
    EXPECT_EQ(folder.Lines(file).size(), 2u);
  }
  {
    FileAnalyticsClient client(file);
    client.Send({"Tutorial_FINISH", 1.0, 0.5}, log);
  }  // a client gone has written what it was given
  const std::vector<std::string> lines = folder.Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  // The exact text pins the order of the fields and that a whole number keeps its ".0".
  EXPECT_EQ(lines[0], R"({"name":"UNLOCK_Machines_id3","value":1.0,"time":12.5})");
  // The newline in the name has to be escaped, or this event would take two lines and the count
  // above would be off.
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("name"), "odd \"name\"\n");
  EXPECT_EQ(nlohmann::json::parse(lines[2]).at("name"), "Tutorial_FINISH");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(FileAnalyticsClient(file).recent().size(), 0u) << "memory starts empty each run";
}

TEST(FileAnalyticsClient, AFileThatCannotBeWrittenLogsOnceAndKeepsTheEventsInMemory) {
  AnalyticsFolder folder;
  // A folder where the file should be: opening it to append fails, even for root.
  const fs::path file = folder.path / "analytics.jsonl";
  fs::create_directories(file);
  engine::Log log;
  log.SetSink([](engine::Log::Level, std::string_view) {});
  log.SetCapture(true);
  FileAnalyticsClient client(file);
  for (int i = 0; i < 5; ++i) {
    client.Send({"event" + std::to_string(i), 1.0, 0.0}, log);
    // Flushing after each event gives the failure five chances to be logged, so a single line is
    // not just the result of batching.
    client.Flush();
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("analytics events cannot be written to"), std::string::npos);
  EXPECT_EQ(log.lines()[0].level, engine::Log::Level::kWarning);
  EXPECT_EQ(client.recent().size(), 5u) << "the console still has them";
}

}  // namespace
}  // namespace platform
