#include "render/gl/texture_set.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace render {

namespace {

constexpr int kCircleSize = 128;
constexpr int kPatternSize = 64;
constexpr auto kCircleTexels = static_cast<std::size_t>(kCircleSize) * kCircleSize;
constexpr auto kPatternTexels = static_cast<std::size_t>(kPatternSize) * kPatternSize;
/// The circle mask fades over this outer part of its radius.
constexpr float kCircleSoftEdge = 0.18f;

GLuint Upload(GLenum format, int width, int height, const std::uint8_t* pixels, GLenum wrap) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
  return texture;
}

std::vector<std::uint8_t> CirclePixels() {
  std::vector<std::uint8_t> pixels(kCircleTexels);
  for (int y = 0; y < kCircleSize; ++y) {
    for (int x = 0; x < kCircleSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kCircleSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kCircleSize * 2.0f - 1.0f;
      const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) / kCircleSoftEdge;
      const float t = std::clamp(edge, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y) * kCircleSize + x] =
          static_cast<std::uint8_t>(std::lround(255 * t * t * (3 - 2 * t)));
    }
  }
  return pixels;
}

/// Light and dark bands across the texture's width: a belt that scrolls with its offset.
std::vector<std::uint8_t> PatternPixels(std::string_view name) {
  std::vector<std::uint8_t> pixels(kPatternTexels * 4, 255);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const bool dark = name == "stripes" ? (y / 8) % 2 == 1 : ((x / 16) + (y / 16)) % 2 == 1;
      const std::uint8_t value = dark ? 150 : 255;
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * kPatternSize + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = value;
    }
  }
  return pixels;
}

/// One arrow head per repeat along u, pointing toward u = 1: a bright chevron on a darker band,
/// so that it reads on the grey floor with the material's colour on it. The band is
/// half see-through, which shows only on a material that blends (its colour's alpha below 1).
std::vector<std::uint8_t> ChevronPixels() {
  constexpr float kFront = 0.82f;     // the tip's leading edge, in u, at the band's middle
  constexpr float kThickness = 0.3f;  // along u
  constexpr float kSweep = 0.9f;      // how far back the arms reach per unit of v off the middle
  constexpr float kArmReach = 0.4f;   // the arms stop short of the band's sides
  constexpr float kSoft = 1.0f / kPatternSize;
  const auto smooth = [](float edge) {
    const float t = std::clamp(edge / kSoft + 0.5f, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  std::vector<std::uint8_t> pixels(kPatternTexels * 4);
  for (int y = 0; y < kPatternSize; ++y) {
    for (int x = 0; x < kPatternSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kPatternSize;
      const float v = (static_cast<float>(y) + 0.5f) / kPatternSize;
      const float across = std::abs(v - 0.5f);
      // How far ahead of the chevron's back edge this texel lies, along u.
      const float ahead = u + kSweep * across - (kFront - kThickness);
      const float inside =
          std::min({smooth(ahead), smooth(kThickness - ahead), smooth(kArmReach - across)});
      const float value = 45.0f + (255.0f - 45.0f) * inside;
      const float alpha = 150.0f + (255.0f - 150.0f) * inside;
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * kPatternSize + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(std::lround(value));
      pixel[3] = static_cast<std::uint8_t>(std::lround(alpha));
    }
  }
  return pixels;
}

}  // namespace

TextureSet::TextureSet(const FontAtlas* font, engine::Log& log) : log_(log), uiAtlas_(font) {
  const std::vector<std::uint8_t> circle = CirclePixels();
  softDisc_ = Upload(GL_RED, kCircleSize, kCircleSize, circle.data(), GL_CLAMP_TO_EDGE);
  fields_ = Upload(GL_RED, uiAtlas_.width(), uiAtlas_.height(), uiAtlas_.pixels().data(),
                   GL_CLAMP_TO_EDGE);
  const std::uint8_t whiteColor[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                       255, 255, 255, 255, 255, 255, 255, 255};
  materials_.emplace("", Upload(GL_RGBA, 2, 2, whiteColor, GL_REPEAT));
}

TextureSet::~TextureSet() {
  const GLuint masks[] = {softDisc_, fields_};
  glDeleteTextures(2, masks);
  for (const auto& [name, texture] : materials_) glDeleteTextures(1, &texture);
}

GLuint TextureSet::sceneMask(Mask2D mask) const {
  assert(mask != Mask2D::kWhite && "TextureSet: the scene has no solid mask; draw through another");
  return mask == Mask2D::kFont ? fields_ : softDisc_;
}

GLuint TextureSet::material(std::string_view name) {
  if (const auto found = materials_.find(name); found != materials_.end()) return found->second;
  if (name != "stripes" && name != "checker" && name != "chevron") {
    if (unknown_.emplace(name).second) {
      log_.Warning("texture \"" + std::string(name) +
                   "\" is not one the game makes; drawing white");
    }
    return materials_.find("")->second;
  }
  const std::vector<std::uint8_t> pixels =
      name == "chevron" ? ChevronPixels() : PatternPixels(name);
  return materials_
      .emplace(std::string(name),
               Upload(GL_RGBA, kPatternSize, kPatternSize, pixels.data(), GL_REPEAT))
      .first->second;
}

}  // namespace render
