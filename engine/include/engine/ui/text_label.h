#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

class TypeRegistry;

/// Where a label is drawn.
enum class TextSpace {
  kScreen,  // on its canvas, in reference pixels
  kWorld,   // in the 3D scene at its object, in world units (a price over a machine)
};

enum class TextAlignment { kLeft, kCenter, kRight };

template <>
struct EnumNames<TextSpace> {
  static constexpr std::array<std::pair<std::string_view, TextSpace>, 2> kNames{{
      {"screen", TextSpace::kScreen},
      {"world", TextSpace::kWorld},
  }};
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array<std::pair<std::string_view, TextAlignment>, 3> kNames{{
      {"left", TextAlignment::kLeft},
      {"center", TextAlignment::kCenter},
      {"right", TextAlignment::kRight},
  }};
};

/// A stretch of text drawn in one colour.
struct TextRun {
  std::string text;
  Color color;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits `text` at its colour tags into runs for the renderer. "<#rrggbb>" (the label's alpha
/// kept) or "<#rrggbbaa>" switches colour until the next tag; "</color>" or "</#>" goes back to
/// `base`. Tags are not shown; runs are never empty and neighbours differ in colour. A tag that
/// cannot be read ("<#12345>", "<#ff0000" with no end) is shown as it stands, and sets
/// `malformed` when given; any other '<' is just text.
std::vector<TextRun> SplitColorRuns(std::string_view text, const Color& base,
                                    bool* malformed = nullptr);

/// Text in the UI or over the 3D scene, possibly with colour tags.
class TextLabel : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// Logs text from the scene file whose colour tags cannot be read (they show as plain text).
  void Awake() override;

  /// `text` split at its colour tags, in `color` where no tag says otherwise.
  std::vector<TextRun> runs() const { return SplitColorRuns(text, color); }
  void SetText(const std::string& newText) { text = newText; }

  TextSpace space = TextSpace::kScreen;
  std::string text;
  /// Height in reference pixels (screen) or world units (world).
  float fontSize = 36.0f;
  Color color;
  /// A dark ring round every glyph, so that the text reads over whatever lies behind it;
  /// transparent for none.
  Color outline{0.04f, 0.06f, 0.1f, 1.0f};
  /// A rounded backing behind the whole text, just larger than it; transparent (the default)
  /// for none.
  Color plate{0.0f, 0.0f, 0.0f, 0.0f};
  TextAlignment alignment = TextAlignment::kCenter;
  /// A world label turns to face the camera every frame.
  bool faceCamera = false;
};

}  // namespace engine
