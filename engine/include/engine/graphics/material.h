#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/scene/type_registry.h"

namespace engine {

/// How a renderer paints its mesh. Scene files write
///   {"color": "#ff0000", "texture": "belt", "textureOffset": [0, 0.5]}
/// and game code changes it on the fly (a conveyor scrolls its offset, a box takes the material
/// of its garbage type).
struct Material {
  /// Multiplies the texture; the whole colour when there is none.
  Color color;
  /// The name of an image the front end knows, or of a pattern it paints from where each point
  /// lies ("paving"); empty for none.
  std::string texture;
  /// Added to texture coordinates, in texture widths; wraps around.
  glm::vec2 textureOffset{0.0f};

  friend bool operator==(const Material&, const Material&) = default;

  static void Describe(FieldSet<Material>& fields) {
    fields.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureOffset", &Material::textureOffset);
  }
};

}  // namespace engine
