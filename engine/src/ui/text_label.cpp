/*
 * Turns label text with inline colour tags into runs that each have a single colour, and registers
 * the label type. Awake runs the same splitter only to detect unreadable tags and warn about them;
 * it discards the runs.
 */
#include "engine/ui/text_label.h"

#include <optional>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only; other bytes have to match exactly.
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
  if (text.empty()) return;
  // Merging keeps neighbouring runs different in colour: "a</#>b" yields one run, "ab".
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text += text;
  } else {
    runs.push_back({std::string(text), color});
  }
}

}  // namespace

// Tags do not nest: a closing tag returns to base, not to the previous colour. "a<#ff0000>b</#>c"
// gives "a" in base, "b" in the tag's colour and "c" in base again.
std::vector<TextRun> SplitColorRuns(std::string_view text, const Color& base, bool* malformed) {
  std::vector<TextRun> runs;
  Color color = base;
  std::size_t plain = 0;  // start of the text not yet added to a run
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    // Only "<#" and "</" begin a tag; "5 < 6" and "<3" are text.
    if (!rest.starts_with("<#") && !rest.starts_with("</")) {
      ++at;
      continue;
    }
    const std::size_t close = rest.find('>');
    std::optional<Color> next;
    if (close != std::string_view::npos) {
      // Leaves out both brackets: for "</#>" close is 3 and inside is "/#".
      const std::string_view inside = rest.substr(1, close - 1);
      if (inside == "/#" || EqualsIgnoringCase(inside, "/color")) {
        next = base;
      } else if (inside.starts_with('#')) {
        next = ParseHexColor(inside.substr(1), base.a);
      }
    }
    if (!next) {
      // Set to true but never cleared, so the caller must start it at false; passing null skips
      // the report.
      if (malformed) *malformed = true;
      ++at;  // the '<' shows as text; whatever follows is read again
      continue;
    }
    // The text before the tag belongs to the old colour, so it is added before color changes.
    Append(runs, text.substr(plain, at - plain), color);
    color = *next;
    at += close + 1;
    plain = at;
  }
  // Adds what follows the last tag; empty text yields no runs at all.
  Append(runs, text.substr(plain), color);
  return runs;
}

void TextLabel::Register(TypeRegistry& registry) {
  registry.Add<TextLabel>("TextLabel")
      .Field("space", &TextLabel::space)
      .Field("text", &TextLabel::text)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("color", &TextLabel::color)
      .Field("outline", &TextLabel::outline)
      .Field("plate", &TextLabel::plate)
      .Field("alignment", &TextLabel::alignment)
      .Field("faceCamera", &TextLabel::faceCamera)
      .Method("SetText", &TextLabel::SetText);
}

void TextLabel::Awake() {
  bool malformed = false;
  SplitColorRuns(text, color, &malformed);
  if (malformed) {
    world().log().Warning("TextLabel \"" + gameObject().path() + "\": a colour tag in \"" + text +
                          "\" cannot be read; it shows as plain text");
  }
}

}  // namespace engine
