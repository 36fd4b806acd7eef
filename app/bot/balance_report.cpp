#include "app/bot/balance_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "game/core/format_moneys.h"

// Index of this file
// [Sampling]  keeping money and level samples bounded
// [Numbers]   number texts for the table and the chart
// [Table]     timeline.csv
// [Chart]     report.svg: primitives, the money and level curves, the machine bars
// [Files]     writing both

namespace app {

//-------------------------------------------------------------------------------------------------
// [Sampling]
//-------------------------------------------------------------------------------------------------

void BalanceReport::Sample(double time, double money, int level) {
  if (!std::isfinite(time) || !std::isfinite(money)) return;
  if (!samples_.empty() && time < samples_.back().time) return;  // a clock that ran back
  const BalanceSample sample{time, money, level};
  if (Replaces(sample)) {
    samples_.back() = sample;
    return;
  }
  samples_.push_back(sample);
  if (samples_.size() > kMaximumSamples) Thin();
}

// The last sample stands for the newest moment; it is kept for good once it is a spacing past the
// one before, or when it, or the new one, starts a level (so the level's step is drawn on time).
bool BalanceReport::Replaces(const BalanceSample& sample) const {
  if (samples_.size() < 2) return false;
  const BalanceSample& last = samples_.back();
  const BalanceSample& before = samples_[samples_.size() - 2];
  return last.level == sample.level && last.level == before.level &&
         last.time - before.time < spacing_;
}

// Every other sample goes, keeping the first and the newest: the whole run at half the resolution.
void BalanceReport::Thin() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i + 1 < samples_.size(); i += 2) samples_[kept++] = samples_[i];
  samples_[kept++] = samples_.back();
  samples_.resize(kept);
  spacing_ *= 2.0;
}

void BalanceReport::Add(const Purchase& purchase) { purchases_.push_back(purchase); }

namespace {

//-------------------------------------------------------------------------------------------------
// [Numbers]
//-------------------------------------------------------------------------------------------------

/// `value` with `decimals` decimals ("%.*f"), whatever its size.
std::string Fixed(double value, int decimals) {
  char buffer[400];  // the largest double has 309 digits
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

/// At most `decimals` decimals, without trailing zeros: 12.50 -> "12.5", 150.00 -> "150".
std::string Short(double value, int decimals) {
  std::string text = Fixed(value, decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

/// The level a player sees: index 0 is "Level 1". Wide, so that no index overflows.
long long ShownLevel(int level) { return static_cast<long long>(level) + 1; }

/// Coins as the game's own labels show them ("1.5K"), with a sign below zero.
std::string Coins(double value) {
  if (value < 0.0) return "-" + game::FormatMoneys::FormatMoney(-value);
  return value > 0.0 ? game::FormatMoneys::FormatMoney(value) : "0";
}

//-------------------------------------------------------------------------------------------------
// [Table]
//-------------------------------------------------------------------------------------------------

/// Empty for a NaN or an infinity, which a spreadsheet reads as missing.
std::string CsvNumber(double value, int decimals, bool trimmed) {
  if (!std::isfinite(value)) return {};
  return trimmed ? Short(value, decimals) : Fixed(value, decimals);
}

/// `text` in double quotes, its quotes doubled, when it holds a separator, a quote or a line end.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

//-------------------------------------------------------------------------------------------------
// [Chart]
//-------------------------------------------------------------------------------------------------

/// A plot area, in pixels from the picture's top left.
struct Box {
  double left, top, right, bottom;
};

constexpr double kWidth = 960.0;
constexpr double kHeight = 760.0;
constexpr Box kCurveBox{90.0, 110.0, 850.0, 420.0};
constexpr Box kBarBox{90.0, 530.0, 850.0, 700.0};
constexpr std::string_view kMoneyColour = "#1f6fd1";
constexpr std::string_view kLevelColour = "#e07b00";
constexpr std::string_view kGridColour = "#e4e4e4";
/// Bounds the ticks of an axis whatever its values, even a span near the largest double.
constexpr int kMaximumTicks = 40;

template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
  (out.append(parts), ...);
}

/// `text` safe inside an element or an attribute; control characters XML refuses are dropped.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') escaped += c;
    }
  }
  return escaped;
}

/// A coordinate to a tenth of a pixel; "0" for one that a bad value made NaN.
std::string Px(double value) { return std::isfinite(value) ? Short(value, 1) : "0"; }

void Text(std::string& svg, double x, double y, std::string_view anchor, std::string_view text,
          std::string_view attributes = {}) {
  Append(svg, "<text x=\"", Px(x), "\" y=\"", Px(y), "\" text-anchor=\"", anchor, "\"", attributes,
         ">", Escape(text), "</text>\n");
}

void Line(std::string& svg, double x1, double y1, double x2, double y2, std::string_view colour,
          std::string_view width = "1") {
  Append(svg, "<line x1=\"", Px(x1), "\" y1=\"", Px(y1), "\" x2=\"", Px(x2), "\" y2=\"", Px(y2),
         "\" stroke=\"", colour, "\" stroke-width=\"", width, "\"/>\n");
}

void NoData(std::string& svg, const Box& box) {
  Text(svg, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0, "middle", "no data",
       " fill=\"#888\" font-size=\"20\"");
}

/// Tick values from `lo` to `hi`, `step` apart.
struct Axis {
  double lo = 0.0;
  double hi = 1.0;
  double step = 1.0;
};

/// An axis over [lo, hi] in about `steps` steps of 1, 2 or 5 times a power of ten, none finer
/// than `finest`, its ends on whole steps.
Axis MakeAxis(double lo, double hi, int steps, double finest) {
  double step = finest;
  const double raw = (hi - lo) / steps;
  if (std::isfinite(raw) && raw > finest) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    step = power * (scaled <= 1.0 ? 1.0 : scaled <= 2.0 ? 2.0 : scaled <= 5.0 ? 5.0 : 10.0);
  }
  Axis axis{std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
  if (!(axis.hi > axis.lo)) axis.hi = axis.lo + step;
  return axis;
}

std::vector<double> Ticks(const Axis& axis) {
  std::vector<double> ticks;
  for (int i = 0; i <= kMaximumTicks; ++i) {
    const double value = axis.lo + i * axis.step;
    if (value > axis.hi + axis.step * 1e-6) break;
    ticks.push_back(value);
  }
  return ticks;
}

/// Maps an axis onto pixels, `from` for its low end and `to` for its high one.
struct Scale {
  Axis axis;
  double from = 0.0;
  double to = 1.0;
  double operator()(double value) const {
    return from + (value - axis.lo) / (axis.hi - axis.lo) * (to - from);
  }
};

// [Chart] The money and level curves ------------------------------------------------------------

/// Keeps the level's step off the frame and off the money line's zero.
constexpr double kLevelInset = 14.0;
/// Pixels between two machine labels' middles on one row, and between two rows.
constexpr double kLabelSpacing = 24.0;
constexpr double kLabelRowHeight = 12.0;
constexpr int kLabelRows = 4;

struct CurveScales {
  Scale minutes, coins, level;
};

/// The samples and the purchases' own moments in time order, so that every purchase's marker sits
/// on the money line.
std::vector<BalanceSample> CurvePoints(const std::vector<BalanceSample>& samples,
                                       const std::vector<Purchase>& purchases) {
  std::vector<BalanceSample> points = samples;
  for (const Purchase& purchase : purchases) {
    if (std::isfinite(purchase.time) && std::isfinite(purchase.money)) {
      points.push_back({purchase.time, purchase.money, purchase.level});
    }
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const BalanceSample& a, const BalanceSample& b) { return a.time < b.time; });
  return points;
}

CurveScales MakeCurveScales(const std::vector<BalanceSample>& points) {
  double lowCoins = 0.0, highCoins = 0.0, lowLevel = 1.0, highLevel = 1.0;
  for (const BalanceSample& point : points) {
    lowCoins = std::min(lowCoins, point.money);
    highCoins = std::max(highCoins, point.money);
    lowLevel = std::min(lowLevel, static_cast<double>(ShownLevel(point.level)));
    highLevel = std::max(highLevel, static_cast<double>(ShownLevel(point.level)));
  }
  const Box& box = kCurveBox;
  const double first = std::min(0.0, points.front().time / 60.0);
  return {{MakeAxis(first, points.back().time / 60.0, 8, 0.1), box.left, box.right},
          {MakeAxis(lowCoins, highCoins, 6, 1.0), box.bottom, box.top},
          {MakeAxis(lowLevel, highLevel, 6, 1.0), box.bottom - kLevelInset, box.top + kLevelInset}};
}

void DrawCurveAxes(std::string& svg, const CurveScales& scales) {
  const Box& box = kCurveBox;
  for (const double coins : Ticks(scales.coins.axis)) {
    Line(svg, box.left, scales.coins(coins), box.right, scales.coins(coins), kGridColour);
    Text(svg, box.left - 8.0, scales.coins(coins) + 4.0, "end", Coins(coins));
  }
  for (const double level : Ticks(scales.level.axis)) {
    Text(svg, box.right + 8.0, scales.level(level) + 4.0, "start", "Level " + Short(level, 0),
         " fill=\"#a65b00\"");
  }
  for (const double minutes : Ticks(scales.minutes.axis)) {
    Line(svg, scales.minutes(minutes), box.bottom, scales.minutes(minutes), box.bottom + 5.0,
         "#444");
    Text(svg, scales.minutes(minutes), box.bottom + 20.0, "middle", Short(minutes, 2));
  }
  Text(svg, (box.left + box.right) / 2.0, box.bottom + 42.0, "middle", "simulated minutes");
  Append(svg, "<rect x=\"", Px(box.left), "\" y=\"", Px(box.top), "\" width=\"",
         Px(box.right - box.left), "\" height=\"", Px(box.bottom - box.top),
         "\" fill=\"none\" stroke=\"#444\"/>\n");
}

void DrawMoneyLine(std::string& svg, const std::vector<BalanceSample>& points,
                   const CurveScales& scales) {
  Append(svg, "<polyline fill=\"none\" stroke=\"", kMoneyColour, "\" stroke-width=\"2\" points=\"");
  for (const BalanceSample& point : points) {
    Append(svg, Px(scales.minutes(point.time / 60.0)), ",", Px(scales.coins(point.money)), " ");
  }
  svg += "\"/>\n";
}

/// The level holds from one point to the next, then steps.
void DrawLevelSteps(std::string& svg, const std::vector<BalanceSample>& points,
                    const CurveScales& scales) {
  const auto y = [&](int level) {
    return Px(scales.level(static_cast<double>(ShownLevel(level))));
  };
  Append(svg, "<path fill=\"none\" stroke=\"", kLevelColour, "\" stroke-width=\"2\" d=\"M",
         Px(scales.minutes(points.front().time / 60.0)), " ", y(points.front().level));
  for (std::size_t i = 1; i < points.size(); ++i) {
    Append(svg, " H", Px(scales.minutes(points[i].time / 60.0)), " V", y(points[i].level));
  }
  svg += "\"/>\n";
}

/// The lowest row of machine labels with room at `x`, labels being drawn left to right; when none
/// has, the one whose last label is furthest left. `rowEnds` holds each row's last label's x.
int LabelRow(std::vector<double>& rowEnds, double x) {
  int row = 0;
  for (int i = 0; i < kLabelRows; ++i) {
    if (x - rowEnds[i] >= kLabelSpacing) {
      row = i;
      break;
    }
    if (rowEnds[i] < rowEnds[row]) row = i;
  }
  rowEnds[row] = x;
  return row;
}

/// A square for a crafting machine, labelled "M<index>"; a dot for anything else. Hovering shows
/// what it was, its price and when.
void DrawMarker(std::string& svg, const Purchase& purchase, const CurveScales& scales,
                std::vector<double>& rowEnds) {
  const double x = scales.minutes(purchase.time / 60.0);
  const double y = scales.coins(purchase.money);
  const std::string price = std::isfinite(purchase.price) ? Coins(purchase.price) : "?";
  const std::string title = "<title>" + Escape(purchase.what) + ": " + price + " coins at " +
                            Short(purchase.time / 60.0, 1) + " min</title>";
  if (purchase.machine < 0) {
    Append(svg, "<circle cx=\"", Px(x), "\" cy=\"", Px(y), "\" r=\"3.5\" fill=\"white\" stroke=\"",
           kMoneyColour, "\">", title, "</circle>\n");
    return;
  }
  Append(svg, "<rect x=\"", Px(x - 4.0), "\" y=\"", Px(y - 4.0),
         "\" width=\"8\" height=\"8\" fill=\"#222\">", title, "</rect>\n");
  Text(svg, x, y - 9.0 - kLabelRowHeight * LabelRow(rowEnds, x), "middle",
       "M" + std::to_string(purchase.machine), " font-size=\"11\" font-weight=\"bold\"");
}

void DrawLegend(std::string& svg) {
  const double y = 86.0;
  Line(svg, 90.0, y - 4.0, 114.0, y - 4.0, kMoneyColour, "2");
  Text(svg, 120.0, y, "start", "coins");
  Line(svg, 180.0, y - 4.0, 204.0, y - 4.0, kLevelColour, "2");
  Text(svg, 210.0, y, "start", "level");
  Append(svg, "<rect x=\"268\" y=\"", Px(y - 8.0), "\" width=\"8\" height=\"8\" fill=\"#222\"/>\n");
  Text(svg, 282.0, y, "start", "crafting machine bought (M0-M8)");
  Append(svg, "<circle cx=\"510\" cy=\"", Px(y - 4.0), "\" r=\"3.5\" fill=\"white\" stroke=\"",
         kMoneyColour, "\"/>\n");
  Text(svg, 520.0, y, "start", "other purchase");
}

void DrawCurves(std::string& svg, const std::vector<BalanceSample>& points,
                const std::vector<Purchase>& purchases) {
  if (points.empty()) return NoData(svg, kCurveBox);
  const CurveScales scales = MakeCurveScales(points);
  DrawLegend(svg);
  DrawCurveAxes(svg, scales);
  DrawLevelSteps(svg, points, scales);
  DrawMoneyLine(svg, points, scales);
  std::vector<double> rowEnds(kLabelRows, -kWidth);
  for (const Purchase& purchase : purchases) {
    if (std::isfinite(purchase.time) && std::isfinite(purchase.money)) {
      DrawMarker(svg, purchase, scales, rowEnds);
    }
  }
}

// [Chart] The machine bars ----------------------------------------------------------------------

/// Minutes from the previous crafting machine's purchase (or the run's start) to this one's.
struct MachineWait {
  int machine = 0;
  double minutes = 0.0;
};

std::vector<MachineWait> MachineWaits(const std::vector<Purchase>& purchases) {
  std::vector<MachineWait> waits;
  double previous = 0.0;
  for (const Purchase& purchase : purchases) {
    if (purchase.machine < 0 || !std::isfinite(purchase.time)) continue;
    waits.push_back({purchase.machine, (purchase.time - previous) / 60.0});
    previous = purchase.time;
  }
  return waits;
}

void DrawBarAxis(std::string& svg, const Scale& scale) {
  const Box& box = kBarBox;
  for (const double minutes : Ticks(scale.axis)) {
    Line(svg, box.left, scale(minutes), box.right, scale(minutes), kGridColour);
    Text(svg, box.left - 8.0, scale(minutes) + 4.0, "end", Short(minutes, 2));
  }
  Line(svg, box.left, box.bottom, box.right, box.bottom, "#444");
  const double middle = (box.top + box.bottom) / 2.0;
  Text(svg, 0.0, 0.0, "middle", "time to afford (min)",
       " transform=\"translate(" + Px(box.left - 58.0) + " " + Px(middle) + ") rotate(-90)\"");
}

void DrawBars(std::string& svg, const std::vector<MachineWait>& waits) {
  const Box& box = kBarBox;
  Text(svg, box.left, box.top - 22.0, "start", "Time to afford each crafting machine",
       " font-size=\"16\" font-weight=\"bold\"");
  if (waits.empty()) return NoData(svg, box);
  double longest = 0.0;
  for (const MachineWait& wait : waits) longest = std::max(longest, wait.minutes);
  const Scale scale{MakeAxis(0.0, longest, 4, 0.1), box.bottom, box.top};
  DrawBarAxis(svg, scale);
  const double slot = (box.right - box.left) / static_cast<double>(waits.size());
  const double width = std::min(slot * 0.6, 48.0);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const double middle = box.left + slot * (static_cast<double>(i) + 0.5);
    const double top = scale(std::max(0.0, waits[i].minutes));
    Append(svg, "<rect class=\"bar\" x=\"", Px(middle - width / 2.0), "\" y=\"", Px(top),
           "\" width=\"", Px(width), "\" height=\"", Px(box.bottom - top), "\" fill=\"",
           kMoneyColour, "\"/>\n");
    Text(svg, middle, top - 6.0, "middle", Short(waits[i].minutes, 1), " class=\"bar-label\"");
    Text(svg, middle, box.bottom + 18.0, "middle", "M" + std::to_string(waits[i].machine));
  }
}

void DrawHeading(std::string& svg, const std::vector<BalanceSample>& points,
                 const std::vector<Purchase>& purchases, std::size_t machines) {
  Text(svg, kWidth / 2.0, 36.0, "middle", "Balance report",
       " font-size=\"22\" font-weight=\"bold\"");
  const double minutes = points.empty() ? 0.0 : points.back().time / 60.0;
  Text(svg, kWidth / 2.0, 60.0, "middle",
       std::to_string(purchases.size()) + " purchases, " + std::to_string(machines) +
           " crafting machines, " + Short(minutes, 1) + " simulated minutes",
       " fill=\"#555\"");
}

}  // namespace

std::string BalanceReport::TimelineCsv() const {
  std::string csv = "time,what,price,money,level\n";
  for (const Purchase& purchase : purchases_) {
    Append(csv, CsvNumber(purchase.time, 1, false), ",", CsvField(purchase.what), ",",
           CsvNumber(purchase.price, 2, true), ",", CsvNumber(purchase.money, 2, true), ",",
           std::to_string(ShownLevel(purchase.level)), "\n");
  }
  return csv;
}

std::string BalanceReport::Svg() const {
  const std::vector<BalanceSample> points = CurvePoints(samples_, purchases_);
  const std::vector<MachineWait> waits = MachineWaits(purchases_);
  std::string svg;
  Append(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", Px(kWidth), "\" height=\"",
         Px(kHeight), "\" viewBox=\"0 0 ", Px(kWidth), " ", Px(kHeight),
         "\" font-family=\"sans-serif\" font-size=\"13\">\n");
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  DrawHeading(svg, points, purchases_, waits.size());
  DrawCurves(svg, points, purchases_);
  DrawBars(svg, waits);
  svg += "</svg>\n";
  return svg;
}

//-------------------------------------------------------------------------------------------------
// [Files]
//-------------------------------------------------------------------------------------------------

namespace {

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = "cannot write '" + file.string() + "': " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // A full disk may only show when the last bytes are flushed.
  written = std::fclose(out) == 0 && written;
  if (!written) error = "cannot write '" + file.string() + "': writing failed";
  return written;
}

}  // namespace

bool BalanceReport::Write(const std::filesystem::path& dir, std::string& error) const {
  const std::filesystem::path table = dir / "timeline.csv";
  std::error_code failure;
  std::filesystem::create_directories(dir, failure);
  if (failure) {
    error = "cannot write '" + table.string() + "': its folder cannot be made (" +
            failure.message() + ")";
    return false;
  }
  return WriteText(table, TimelineCsv(), error) && WriteText(dir / "report.svg", Svg(), error);
}

}  // namespace app
