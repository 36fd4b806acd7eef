#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace render {

/// One baked glyph, in pixels of the atlas's bake size.
struct Glyph {
  glm::vec2 offset{0.0f};  // from the pen position on the baseline to the field's top-left, y down
  glm::vec2 size{0.0f};    // of the field; zero for a blank glyph (a space), which draws nothing
  glm::vec2 uvMin{0.0f};   // in the atlas, [0, 1]
  glm::vec2 uvMax{0.0f};
  float advance = 0;  // pen movement to the next glyph
};

/// A TrueType font drawn once into a single-channel atlas of distance fields: printable ASCII
/// (32..126) and Latin-1 (160..255), plus U+FFFD ('?' when the font has none) standing in for
/// everything else. A texel is 128 on a glyph's edge, rising inside and falling outside by
/// 128 / kFieldSpread a texel, so that labels stay sharp at any scale; each glyph's field reaches
/// kFieldSpread texels past its outline on every side. The atlas is the smallest power-of-two
/// square up to 1024 texels that holds them, a texel to a bake pixel. Lookups are O(1). Beside
/// the glyphs it holds the plate, a disc's field that rounded backings behind labels are cut
/// from, so that they draw with the text.
class FontAtlas {
 public:
  /// Line height, in pixels, the glyphs are baked at.
  static constexpr float kBakeSize = 32.0f;
  /// How far, in texels, a glyph's field runs outside its outline.
  static constexpr int kFieldSpread = 4;
  /// The plate's radius, in texels.
  static constexpr int kPlateRadius = 12;

  /// What an atlas holds; the renderer's own.
  struct Data;

  /// Reads and bakes the font file, or reads an atlas `SaveBaked` wrote; null with `error` set
  /// (naming the file and why) when it is missing, empty, over 64 MiB, cut off, not a font or
  /// does not fit the atlas.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string& error);
  /// An atlas of the plate alone, every glyph blank: what round shapes are cut from when no
  /// font could be read.
  static std::unique_ptr<FontAtlas> PlateOnly();
  /// Writes the atlas as a file `Load` reads back as it is, with no font to bake; false with
  /// `error` set when the file cannot be written.
  bool SaveBaked(const std::filesystem::path& file, std::string& error) const;

  /// The glyph for a Unicode code point; the replacement glyph for one that was not baked.
  const Glyph& glyph(char32_t codePoint) const;
  /// A disc of radius `kPlateRadius` centred in its field, which reaches kFieldSpread texels
  /// past it; not a character, so no code point reaches it.
  const Glyph& plate() const;
  /// Extra advance between two code points (negative to pull them together), at bake size.
  float kerning(char32_t left, char32_t right) const;
  /// Baseline to baseline (always kBakeSize), and from the top of a line to its baseline, at
  /// bake size.
  float lineHeight() const;
  float ascent() const;

  int width() const;
  int height() const;
  /// `width() * height()` field bytes, row by row from the top.
  const std::vector<std::uint8_t>& pixels() const;

  ~FontAtlas();

 private:
  explicit FontAtlas(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

}  // namespace render
