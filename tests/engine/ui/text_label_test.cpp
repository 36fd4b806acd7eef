/*
 * Checks how label text with colour tags is cut into runs of one colour each. The first test calls
 * the splitting function directly with a table of texts; the second loads labels from a scene and
 * also looks at the log. A malformed tag is not an error in either: it stays visible as text and
 * is only reported.
 */
#include "engine/ui/text_label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

using ::testing::ElementsAreArray;

// Half transparent, so that an alpha taken over from the label can be told from one given by a
// tag.
constexpr Color kBase{1, 1, 1, 0.5f};
constexpr Color kRed{1, 0, 0, 0.5f};  // a six-digit tag keeps the label's alpha
constexpr Color kGreen{0, 1, 0, 0.5f};
constexpr Color kSeeThroughBlue{0, 0, 1, 128 / 255.0f};

TEST(TextLabel, SplitsTextIntoRunsAtItsColourTags) {
  // A new tag replaces the current colour, and a closing tag returns to the label's colour, not to
  // the tag before. Empty runs are dropped and neighbours of one colour are joined, so
  // "a<#ff0000></color>b" gives the single run "ab". A bare "<", as in "5 < 6", is plain text and
  // not malformed.
  const struct {
    const char* text;
    std::vector<TextRun> runs;
    bool malformed;
  } rows[] = {
      {"", {}, false},
      {"Recycle paper", {{"Recycle paper", kBase}}, false},
      {"Earn <#ff0000>$25", {{"Earn ", kBase}, {"$25", kRed}}, false},
      {"<#ff0000>Paper</color> and <#00FF00>glass</#>!",
       {{"Paper", kRed}, {" and ", kBase}, {"glass", kGreen}, {"!", kBase}},
       false},
      {"<#ff0000>red <#00ff00>green", {{"red ", kRed}, {"green", kGreen}}, false},
      {"<#0000ff80>faint", {{"faint", kSeeThroughBlue}}, false},
      {"Done<#ff0000>", {{"Done", kBase}}, false},
      {"a<#ff0000></color>b", {{"ab", kBase}}, false},
      {"</color>closed early", {{"closed early", kBase}}, false},
      {"5 < 6 <3", {{"5 < 6 <3", kBase}}, false},
      {"<#12345>short", {{"<#12345>short", kBase}}, true},
      {"<#gg0000>not hex", {{"<#gg0000>not hex", kBase}}, true},
      {"open <#ff0000", {{"open <#ff0000", kBase}}, true},
      {"</b>bold", {{"</b>bold", kBase}}, true},
      {"<#ff0000 oops <#00ff00>ok", {{"<#ff0000 oops ", kBase}, {"ok", kGreen}}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    bool malformed = false;
    const std::vector<TextRun> runs = SplitColorRuns(row.text, kBase, &malformed);
    // Must stop the test on a mismatch, because the loop indexes both lists with the same number.
    ASSERT_EQ(runs.size(), row.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, row.runs[i].text) << i;
      EXPECT_NEAR(runs[i].color.r, row.runs[i].color.r, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.g, row.runs[i].color.g, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.b, row.runs[i].color.b, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.a, row.runs[i].color.a, 1e-6f) << i;
    }
    EXPECT_EQ(malformed, row.malformed);
  }
}

TEST(TextLabel, AMalformedTagFromTheSceneIsLoggedAndShownAsText) {
  World world;
  world.log().SetSink([](Log::Level, std::string_view) {});
  world.log().SetCapture(true);
  std::string error;
  ASSERT_TRUE(LoadScene(world, "hud.json", R"({"objects": [
    {"name": "Price", "components": [{"type": "TextLabel", "space": "world", "faceCamera": true,
                                      "text": "<#ffd700>$100", "color": "#000000"}]},
    {"name": "Typo", "components": [{"type": "TextLabel", "text": "<#ffd70>$100"}]}]})",
                        error))
      << error;
  auto* price = world.scene().Find("Price")->GetComponent<TextLabel>();
  EXPECT_EQ(price->space, TextSpace::kWorld);
  // Hex d7 is 215. The alpha of 1 comes from the label's own colour, which has six digits.
  EXPECT_THAT(price->runs(), ElementsAreArray({TextRun{"$100", {1, 215 / 255.0f, 0, 1}}}));
  EXPECT_TRUE(world.log().Contains("TextLabel \"Typo\": a colour tag"));
  EXPECT_FALSE(world.log().Contains("\"Price\""));
  EXPECT_EQ(world.scene().Find("Typo")->GetComponent<TextLabel>()->runs().front().text,
            "<#ffd70>$100");
}

}  // namespace
}  // namespace engine
