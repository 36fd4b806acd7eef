#include "render/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/text/font_atlas.h"
#include "text/utf8.h"

namespace render {
namespace {

float LineShift(engine::TextAlignment alignment, float width) {
  switch (alignment) {
    case engine::TextAlignment::kLeft:
      return 0.0f;
    case engine::TextAlignment::kCenter:
      return -0.5f * width;
    case engine::TextAlignment::kRight:
      return -width;
  }
  return 0.0f;
}

// Places glyphs line by line from a pen on each baseline; a line is moved by its alignment when
// it ends, the whole block by its height once every line is known.
class LineBuilder {
 public:
  LineBuilder(const FontAtlas& font, float fontSize, engine::TextAlignment alignment,
              TextBlock& block)
      : font_(font),
        scale_(fontSize / font.lineHeight()),
        fontSize_(fontSize),
        alignment_(alignment),
        block_(block),
        baseline_(font.ascent() * scale_) {}

  void Add(char32_t codePoint, const engine::Color& color) {
    if (codePoint == '\n') return EndLine();
    if (codePoint == '\r') return;  // text saved with CRLF line ends lays out like LF
    if (previous_ != 0) penX_ += font_.kerning(previous_, codePoint) * scale_;
    previous_ = codePoint;
    const Glyph& glyph = font_.glyph(codePoint);
    if (glyph.size.x > 0.0f && glyph.size.y > 0.0f) {
      const glm::vec2 min = glm::vec2(penX_, baseline_) + glyph.offset * scale_;
      block_.quads.push_back({min, min + glyph.size * scale_, glyph.uvMin, glyph.uvMax, color});
    }
    penX_ += glyph.advance * scale_;
  }

  void Finish() {
    EndLine();
    block_.size.y = static_cast<float>(lineCount_) * fontSize_;
    for (GlyphQuad& quad : block_.quads) {
      quad.min.y -= 0.5f * block_.size.y;
      quad.max.y -= 0.5f * block_.size.y;
    }
  }

 private:
  void EndLine() {
    const float shift = LineShift(alignment_, penX_);
    for (std::size_t i = lineStart_; i < block_.quads.size(); ++i) {
      block_.quads[i].min.x += shift;
      block_.quads[i].max.x += shift;
    }
    block_.size.x = std::max(block_.size.x, penX_);
    lineStart_ = block_.quads.size();
    ++lineCount_;
    baseline_ += fontSize_;
    penX_ = 0.0f;
    previous_ = 0;
  }

  const FontAtlas& font_;
  const float scale_;  // bake pixels to layout units
  const float fontSize_;
  const engine::TextAlignment alignment_;
  TextBlock& block_;
  float baseline_;  // of the current line, from the block's top
  float penX_ = 0.0f;
  char32_t previous_ = 0;  // on this line, for kerning; 0 at its start
  std::size_t lineStart_ = 0;
  int lineCount_ = 0;
};

}  // namespace

TextBlock LayoutText(const FontAtlas& font, const std::vector<engine::TextRun>& runs,
                     float fontSize, engine::TextAlignment alignment) {
  TextBlock block;
  if (!(fontSize > 0.0f) || !std::isfinite(fontSize)) return block;
  std::size_t bytes = 0;
  for (const engine::TextRun& run : runs) bytes += run.text.size();
  if (bytes == 0) return block;

  // No more quads than code points, nor code points than bytes: one allocation per call.
  block.quads.reserve(std::min(bytes, kMaxLaidOutCodePoints));
  LineBuilder lines(font, fontSize, alignment, block);
  std::size_t codePoints = 0;
  for (const engine::TextRun& run : runs) {
    for (std::size_t pos = 0; pos < run.text.size() && codePoints < kMaxLaidOutCodePoints;
         ++codePoints) {
      lines.Add(NextCodePoint(run.text, pos), run.color);
    }
  }
  lines.Finish();
  return block;
}

}  // namespace render
