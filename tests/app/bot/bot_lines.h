// What a bot's run printed, sorted out: its milestones, its summary and the console's answers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app::testing {

struct BotLines {
  /// {"time", "money", "level", "bought"[, "count"]}, in order.
  std::vector<nlohmann::json> milestones;
  std::optional<nlohmann::json> summary;
  /// Everything else on standard output: the answers to the console's commands.
  std::vector<std::string> answers;

  /// When `what` was first bought, in simulated seconds; nothing if it never was.
  std::optional<double> TimeOf(const std::string& what) const {
    for (const nlohmann::json& line : milestones) {
      if (line["bought"] == what) return line["time"].get<double>();
    }
    return std::nullopt;
  }
};

inline BotLines SortBotLines(const std::vector<std::string>& out) {
  BotLines lines;
  for (const std::string& line : out) {
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object() && parsed.contains("bought")) {
      lines.milestones.push_back(parsed);
    } else if (parsed.is_object() && parsed.contains("summary")) {
      lines.summary = parsed["summary"];
    } else {
      lines.answers.push_back(line);
    }
  }
  return lines;
}

}  // namespace app::testing
