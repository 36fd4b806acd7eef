/*
 * Checks how analytics events are kept in memory and how one is written as a line of JSON. The
 * first test overfills the client and looks at which events remain; the others parse written lines
 * back and compare one with its exact text.
 */
#include "engine/core/analytics_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(MemoryAnalyticsClient, KeepsTheMostRecentEventsOldestFirst) {
  MemoryAnalyticsClient client;
  Log log;
  // 44 more than the client keeps, so event0 to event43 drop out and event44 is the oldest left.
  const std::size_t sent = AnalyticsClient::kRecentEvents + 44;
  for (std::size_t i = 0; i < sent; ++i) {
    client.Send({"event" + std::to_string(i), static_cast<double>(i), 0.5 * i}, log);
  }
  const std::vector<AnalyticsEvent> recent = client.recent();
  ASSERT_EQ(recent.size(), AnalyticsClient::kRecentEvents);
  EXPECT_EQ(recent.front().name, "event44");
  EXPECT_EQ(recent.back().name, "event" + std::to_string(sent - 1));
  EXPECT_EQ(recent.back().value, static_cast<double>(sent - 1));
  EXPECT_EQ(MemoryAnalyticsClient().recent().size(), 0u);
}

TEST(AnalyticsEventLine, EscapesTheNameSoEveryLineParsesBackToTheEvent) {
  struct Row {
    std::string name;
    std::string parsedName;
  };
  // The two names differ only in the last row, where the byte ff becomes the three bytes of
  // U+FFFD. The row with a NUL gives its length, 8, since a plain literal would end at the NUL.
  const std::vector<Row> rows = {
      {"UNLOCK_Machines_id3", "UNLOCK_Machines_id3"},
      {"a\"b\\c", "a\"b\\c"},
      {"two\nlines\r\t", "two\nlines\r\t"},
      {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"bad\xff", "bad\xef\xbf\xbd"},  // not UTF-8: replaced, not thrown
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.parsedName);
    const std::string line = ToJsonLine({row.name, 7.0, 61.5});
    // A raw line break from the name would split the event in two.
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line per event";
    const nlohmann::json parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed.at("name"), row.parsedName);
    EXPECT_EQ(parsed.at("value"), 7.0);
    EXPECT_EQ(parsed.at("time"), 61.5);
  }
  // Fixes the key order and the ".0" on whole numbers, which parsing back would not notice.
  EXPECT_EQ(ToJsonLine({"Tutorial_START", 1.0, 2.0}),
            R"({"name":"Tutorial_START","value":1.0,"time":2.0})");
}

}  // namespace
}  // namespace engine
