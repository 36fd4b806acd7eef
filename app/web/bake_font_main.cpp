// Bakes the labels' font into the atlas file the page loads in its place, a quarter of the
// font's size to download. Run at build time, under node.
//   bake_font FONT.ttf OUT.atlas

#include <iostream>
#include <memory>
#include <string>

#include "render/text/font_atlas.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bake_font FONT.ttf OUT.atlas\n";
    return 2;
  }
  std::string error;
  const std::unique_ptr<render::FontAtlas> atlas = render::FontAtlas::Load(argv[1], error);
  if (!atlas || !atlas->SaveBaked(argv[2], error)) {
    std::cerr << "bake_font: " << error << "\n";
    return 1;
  }
  return 0;
}
