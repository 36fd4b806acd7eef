#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "render/gl/gl.h"

namespace render {

/// A framebuffer of its own, colour and depth, for pictures drawn without showing them: a
/// screenshot, or the scene drawn smaller than the screen.
class OffscreenTarget {
 public:
  /// Needs a current context; `valid()` is false (and `error` set) when the driver refuses.
  OffscreenTarget(int width, int height, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool valid() const { return valid_; }
  /// Makes the passes draw here.
  void Bind() const;
  int width() const { return width_; }
  int height() const { return height_; }
  glm::ivec2 size() const { return {width_, height_}; }
  /// The colour attachment, a texture filtered linearly.
  GLuint colorTexture() const { return color_; }
  /// The picture as RGBA bytes, rows from the top.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  int width_;
  int height_;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  bool valid_ = false;
};

}  // namespace render
