#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/text/font_atlas.h"

namespace binwright::testing {

/// The labels' font, baked once for the whole test program; null (and the calling test failed)
/// when it cannot be loaded.
inline const render::FontAtlas* TestFont() {
  static const std::unique_ptr<render::FontAtlas> font = [] {
    std::string error;
    std::unique_ptr<render::FontAtlas> loaded = render::FontAtlas::Load(BINWRIGHT_FONT_FILE, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded;
  }();
  return font.get();
}

}  // namespace binwright::testing
