#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "render/gl/gl.h"
#include "render/ui/draw_list_2d.h"
#include "render/ui/ui_atlas.h"

namespace engine {
class Log;
}

namespace render {

class FontAtlas;

/// The textures the passes sample: the 2D alpha masks and the images materials name, all made
/// here by code (the game ships no image files).
class TextureSet {
 public:
  /// Needs a current context. With a null `font` the UI's atlas holds the plate alone.
  TextureSet(const FontAtlas* font, engine::Log& log);
  ~TextureSet();
  TextureSet(const TextureSet&) = delete;
  TextureSet& operator=(const TextureSet&) = delete;

  /// What the scene's triangles on `mask` are drawn through: the soft disc of shadows and
  /// particles, or the font's atlas for labels in the world. Only the UI draws solid shapes.
  GLuint sceneMask(Mask2D mask) const;
  /// Every mask of the UI in one texture, read as distance fields: the same font atlas, where
  /// `uiAtlas()` says each mask lies.
  GLuint ui() const { return fields_; }
  const UiAtlas& uiAtlas() const { return uiAtlas_; }
  /// The image a material names: "stripes" (a conveyor belt), "checker", "chevron" (a guide
  /// arrow's heads, one per repeat along u, pointing toward u = 1); plain white for none
  /// and for a name it does not know, which is logged once.
  GLuint material(std::string_view name);

 private:
  engine::Log& log_;
  UiAtlas uiAtlas_;
  GLuint softDisc_ = 0;
  GLuint fields_ = 0;
  std::map<std::string, GLuint, std::less<>> materials_;
  std::set<std::string, std::less<>> unknown_;
};

}  // namespace render
