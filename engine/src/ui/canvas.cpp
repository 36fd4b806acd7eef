/*
 * Guards a canvas against a reference resolution that is zero, negative or NaN: Awake warns about
 * it once and leaves the field alone, while resolution() substitutes the default on each read.
 */
#include "engine/ui/canvas.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {
bool Usable(glm::vec2 size) { return size.x > 0.0f && size.y > 0.0f; }  // false for NaN too
}  // namespace

void Canvas::Register(TypeRegistry& registry) {
  registry.Add<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
  if (Usable(referenceResolution)) return;
  // The message spells the default out by hand, so it has to change together with
  // kDefaultResolution.
  world().log().Warning("Canvas \"" + gameObject().path() + "\": reference resolution " +
                        std::to_string(referenceResolution.x) + " x " +
                        std::to_string(referenceResolution.y) +
                        " is not usable; using 1080 x 1920");
}

glm::vec2 Canvas::resolution() const {
  return Usable(referenceResolution) ? referenceResolution : kDefaultResolution;
}

}  // namespace engine
