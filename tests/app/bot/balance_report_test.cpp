/*
 * Fills balance reports by hand with purchases and timed samples, then checks what comes out as
 * CSV text, as an SVG picture and as files on disk. `Add` and `Sample` gather the data, and `Svg`,
 * `TimelineCsv` and `Write` render what has been gathered so far, so a report is filled before it
 * is asked for output. The helpers read files back, count fragments and scan the picture for
 * broken nesting or escaping. Other tests look at the stored samples themselves: which are kept,
 * which are skipped and how they are thinned on long runs.
 */
#include "app/bot/balance_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/scratch_folder.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps line endings as written, so the comparison is exact. A file that cannot be
  // opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  // The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
  // "aaa".
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

/// The name a tag opens or closes: "text" of `<text x="1">` and of `</text>`.
std::string_view TagName(std::string_view tag) {
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  return tag.substr(0, tag.find_first_of(" \t\n/"));
}

/// What keeps `xml` from being well formed as far as tags nest and text is escaped; empty when
/// nothing does. Enough for what the report writes: no comments, CDATA or processing instructions.
std::string XmlProblem(std::string_view xml) {
  static const std::vector<std::string_view> entities = {"&amp;", "&lt;", "&gt;", "&quot;",
                                                         "&apos;"};
  // A stack of the names still open. They are views into `xml` and `tag`, so no text is copied and
  // `xml` has to outlive the scan.
  std::vector<std::string_view> open;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '&' && std::none_of(entities.begin(), entities.end(), [&](std::string_view e) {
          return xml.substr(i, e.size()) == e;
        })) {
      return "a bare & at " + std::to_string(i);
    }
    if (xml[i] == '>') return "a bare > at " + std::to_string(i);
    if (xml[i] != '<') continue;
    std::size_t end = i + 1;
    // Inside double quotes a `>` does not end the tag, so `<text x="a>b">` is read as one tag. A
    // `<` is refused even there, as XML does not allow it in attribute values.
    for (char quote = 0; end < xml.size() && (quote || xml[end] != '>'); ++end) {
      if (xml[end] == '<') return "a < inside the tag at " + std::to_string(i);
      if (xml[end] == '"') quote = quote ? 0 : '"';
    }
    if (end == xml.size()) return "the tag at " + std::to_string(i) + " never ends";
    const std::string_view tag = xml.substr(i + 1, end - i - 1);
    if (tag.front() == '/') {
      // A closing tag must match the newest open one: `<g><text></g>` fails at `</g>` because
      // "text" is on top of the stack.
      if (open.empty() || open.back() != TagName(tag)) return std::string(tag) + " closes nothing";
      // A tag ending in a slash closes itself and is never put on the stack.
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(TagName(tag));
    }
    // Goes to the tag's `>`, and the loop's own step moves past it, so the bare `>` check above
    // never sees the end of a tag.
    i = end;
  }
  return open.empty() ? "" : "<" + std::string(open.back()) + "> is never closed";
}

void ExpectWellFormedSvg(const std::string& svg) {
  EXPECT_THAT(svg, StartsWith("<svg "));
  EXPECT_EQ(svg.substr(svg.rfind("</svg>")), "</svg>\n") << "nothing after the root";
  EXPECT_EQ(XmlProblem(svg), "");
  for (const std::string_view outside : {"<script", "href", "@import", "url("}) {
    EXPECT_THAT(svg, Not(HasSubstr(outside))) << "the picture stands alone";
  }
}

TEST(BalanceReport, WritesOneRowAPurchaseWithQuotedNamesAndShortNumbers) {
  struct Row {
    Purchase purchase;
    std::string csv;
  };
  // Times get one decimal and amounts at most two without trailing zeros: 1234.567 gives 1234.57,
  // and 0.0049 and -0.001 both give 0, without a minus sign. Numbers that are not finite leave the
  // field empty. A comma, quote or line break puts the name in quotes, with inner quotes doubled.
  // Levels are written from 1.
  const std::vector<Row> rows = {
      {{12.34, "machine 0", 150.0, 25.5, 0, 0}, "12.3,machine 0,150,25.5,1"},
      {{75.0, "upgrade capacity, bag", 1234.567, 0.0049, 1, -1},
       "75.0,\"upgrade capacity, bag\",1234.57,0,2"},
      {{600.06, "say \"hi\"", 0.1, 1e6, 2, -1}, "600.1,\"say \"\"hi\"\"\",0.1,1000000,3"},
      {{90.0, "vehicle 2", kInfinity, kNaN, 3, -1}, "90.0,vehicle 2,,,4"},
      {{kNaN, "two\nlines", 2.0, -0.001, 4, -1}, ",\"two\nlines\",2,0,5"},
  };
  BalanceReport report;
  std::string expected = "time,what,price,money,level\n";
  for (const Row& row : rows) {
    report.Add(row.purchase);
    expected += row.csv + "\n";
  }
  ASSERT_EQ(report.purchases().size(), rows.size());

  const testing::ScratchFolder folder;
  std::string error;
  // Neither "run" nor "first" exists yet, so `Write` has to create both folders.
  ASSERT_TRUE(report.Write(folder.path() / "run" / "first", error)) << error;
  EXPECT_EQ(ReadFile(folder.path() / "run" / "first" / "timeline.csv"), expected);
  ExpectWellFormedSvg(ReadFile(folder.path() / "run" / "first" / "report.svg"));
}

TEST(BalanceReport, ChartsMoneyAndLevelWithABarOfMinutesPerMachine) {
  BalanceReport report;
  // The run lasts 1500 s, which is 25 minutes, and money ends at 3000: the source of the "25" and
  // "3K" axis labels checked below. The level goes from 0 straight to 2.
  for (int second = 0; second <= 1500; ++second) {
    report.Sample(second, second * 2.0, second < 400 ? 0 : 2);
  }
  report.Sample(1501.0, kNaN, 2);  // skipped, as is the purchase at an infinite time
  report.Add({90.0, "machine 0", 100.0, 80.0, 0, 0});
  report.Add({200.0, "worker <1> & \"co\"", 50.0, 350.0, 0, -1});
  report.Add({390.0, "machine 1", 300.0, 480.0, 1, 1});
  report.Add({kInfinity, "machine 7", 1.0, 1.0, 1, 7});
  report.Add({1290.0, "machine 2", 900.0, 1680.0, 2, 2});
  const std::string svg = report.Svg();

  ExpectWellFormedSvg(svg);
  EXPECT_THAT(svg, HasSubstr("worker &lt;1&gt; &amp; &quot;co&quot;"));
  EXPECT_THAT(svg, Not(HasSubstr("<1>")));
  EXPECT_THAT(svg, HasSubstr("Balance report"));
  EXPECT_THAT(svg, HasSubstr(">Level 1</text>"));
  EXPECT_THAT(svg, HasSubstr(">Level 3</text>"));
  EXPECT_THAT(svg, HasSubstr(">simulated minutes</text>"));
  EXPECT_THAT(svg, HasSubstr(">time to afford (min)</text>"));
  EXPECT_THAT(svg, HasSubstr(">3K</text>")) << "the coin axis reaches the top of the money line";
  EXPECT_THAT(svg, HasSubstr(">25</text>")) << "the minute axis reaches the end of the run";
  for (const std::string_view machine : {">M0</text>", ">M1</text>", ">M2</text>"}) {
    EXPECT_EQ(Count(svg, machine), 2u) << machine << ": its marker's label and its bar's";
  }
  EXPECT_THAT(svg, Not(HasSubstr(">M7</text>")));
  EXPECT_EQ(Count(svg, "class=\"bar\""), 3u);
  // A bar is the time since the previous machine, or since the start for the first: 90 s is 1.5
  // minutes, 390 - 90 = 300 s is 5, and 1290 - 390 = 900 s is 15. The worker bought at 200 s does
  // not restart the count.
  for (const std::string_view minutes : {">1.5</text>", ">5</text>", ">15</text>"}) {
    EXPECT_THAT(svg, HasSubstr("class=\"bar-label\"" + std::string(minutes)));
  }
}

TEST(BalanceReport, AnEmptyRunStillDrawsAChartSayingSo) {
  BalanceReport report;
  // Either value alone is enough to have a sample skipped, so one has a bad time and the other a
  // bad amount.
  report.Sample(kNaN, 5.0, 0);
  report.Sample(3.0, kInfinity, 0);
  EXPECT_TRUE(report.samples().empty());

  const std::string svg = report.Svg();
  ExpectWellFormedSvg(svg);
  EXPECT_EQ(Count(svg, ">no data</text>"), 2u) << "the money chart's and the bars'";
  EXPECT_EQ(report.TimelineCsv(), "time,what,price,money,level\n");
}

TEST(BalanceReport, KeepsSamplesBoundedOverAVeryLongRun) {
  BalanceReport report;
  constexpr int kSeconds = 10'000'000;
  for (int second = 0; second < kSeconds; ++second) report.Sample(second, second, 0);
  const std::vector<BalanceSample>& samples = report.samples();
  EXPECT_LE(samples.size(), BalanceReport::kMaximumSamples);
  EXPECT_GT(samples.size(), BalanceReport::kMaximumSamples / 4) << "thinned, not emptied";
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples.front().time, 0.0);
  EXPECT_EQ(samples.back().time, kSeconds - 1.0);
  EXPECT_EQ(samples.back().money, kSeconds - 1.0);
  // The last pair is left out because the newest sample is kept wherever it falls and may lie
  // close to the one before it.
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    ASSERT_GE(samples[i].time - samples[i - 1].time, report.sampleSeconds() / 2.0) << i;
  }

  BalanceReport fourHours;
  for (int second = 0; second <= 240 * 60; ++second) fourHours.Sample(second, 1.0, 0);
  EXPECT_EQ(fourHours.sampleSeconds(), BalanceReport::kSampleSeconds) << "never thinned";
  // Four hours are 14400 s; one sample each 10 s plus the one at 0 makes 1441.
  EXPECT_EQ(fourHours.samples().size(), 240u * 60u / 10u + 1u) << "one each 10 s, to the end";
}

TEST(BalanceReport, KeepsTheMomentEachLevelStarts) {
  BalanceReport report;
  // The level changes at 37 s, between two of the regular 10 s samples, so finding exactly 37
  // shows that a change of level is kept whatever the spacing.
  for (int second = 0; second <= 100; ++second) report.Sample(second, 1.0, second < 37 ? 0 : 1);
  report.Sample(50.0, 1.0, 5);  // before the newest sample: skipped
  const std::vector<BalanceSample>& samples = report.samples();
  const auto first = std::find_if(samples.begin(), samples.end(),
                                  [](const BalanceSample& sample) { return sample.level == 1; });
  ASSERT_NE(first, samples.end());
  EXPECT_EQ(first->time, 37.0);
  EXPECT_EQ(samples.back().time, 100.0);
  EXPECT_EQ(samples.back().level, 1);
}

TEST(BalanceReport, NamesTheFileItCannotWrite) {
  const testing::ScratchFolder folder;
  const std::filesystem::path file = folder.Write("taken", "a file, not a folder");
  BalanceReport report;
  report.Add({1.0, "machine 0", 10.0, 0.0, 0, 0});
  std::string error;
  // "taken" is a file, so no folder can be made beneath it, and the first file to be written is
  // the one named.
  EXPECT_FALSE(report.Write(file / "report", error));
  EXPECT_THAT(error, HasSubstr((file / "report" / "timeline.csv").string()));

  // A folder in the place of report.svg blocks the picture but not the timeline, so the error has
  // to name the second file.
  std::filesystem::create_directories(folder.path() / "out" / "report.svg");
  // Cleared so that the first message cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(report.Write(folder.path() / "out", error));
  EXPECT_THAT(error, HasSubstr((folder.path() / "out" / "report.svg").string()));
}

}  // namespace
}  // namespace app
