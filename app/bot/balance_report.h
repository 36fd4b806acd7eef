#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// One purchase the bot made: when, what, and the money left after it.
struct Purchase {
  double time = 0.0;  // simulated seconds since the run started
  /// e.g. "machine 3", "module 1", "vehicle 2", "worker 0", "upgrade capacity", "area 1"
  std::string what;
  double price = 0.0;  // coins paid
  double money = 0.0;  // coins left after paying
  int level = 0;       // the player's level index after it (0 shows as "Level 1")
  int machine = -1;    // crafting machine index 0..8 when the purchase built one, else -1
};

/// Money and level at one moment of a run.
struct BalanceSample {
  double time = 0.0;  // simulated seconds since the run started
  double money = 0.0;
  int level = 0;  // level index, as in `Purchase`
};

/// What a bot run spent and when: a timeline of purchases and a sampled money and level curve,
/// written as a CSV table and an SVG chart for whoever tunes prices.
class BalanceReport {
 public:
  /// Seconds between two kept samples at first; doubles each time the cap is reached.
  static constexpr double kSampleSeconds = 10.0;
  /// The most samples held, whatever the run's length: 240 minutes fit without thinning.
  static constexpr std::size_t kMaximumSamples = 2048;

  /// Records money and level at simulated `time`, as often as the caller likes. The first and
  /// the newest sample are always kept, and so is the first sample of each new level; between
  /// them at most one per `sampleSeconds()`. A NaN or infinite value, or a time before the last
  /// one, is skipped.
  void Sample(double time, double money, int level);
  void Add(const Purchase& purchase);

  const std::vector<Purchase>& purchases() const { return purchases_; }
  const std::vector<BalanceSample>& samples() const { return samples_; }
  /// Seconds between two kept samples now.
  double sampleSeconds() const { return spacing_; }

  /// The purchases as `time,what,price,money,level` rows, the level as the player sees it
  /// (index + 1); a NaN or infinite number is left empty.
  std::string TimelineCsv() const;
  /// The chart: money and level over simulated minutes with each purchase marked, and the
  /// minutes each crafting machine took to afford.
  std::string Svg() const;

  /// Writes dir/timeline.csv and dir/report.svg, creating dir if missing. False with `error`
  /// set to one sentence naming the file when either cannot be written.
  bool Write(const std::filesystem::path& dir, std::string& error) const;

 private:
  bool Replaces(const BalanceSample& sample) const;
  void Thin();

  std::vector<Purchase> purchases_;
  std::vector<BalanceSample> samples_;
  double spacing_ = kSampleSeconds;
};

}  // namespace app
