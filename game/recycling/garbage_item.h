#pragma once

#include "engine/core/ref.h"
#include "engine/graphics/mesh_filter.h"
#include "game/core/garbage_type.h"
#include "game/player/carrier_contract.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// One garbage piece lying at the drop point or riding in a carried stack. Its object carries
/// the tag "Garbage" (set on the template) for as long as it exists.
class GarbageItem : public CarriedGarbage {
 public:
  static void Register(engine::TypeRegistry& registry);

  void Start() override;

  /// Gives `garbageMesh` the mesh of `garbageType` from the garbage manager; without either it
  /// keeps its shape.
  void Init();

  /// `type` is a `GarbageType` number; other numbers are stored as they are (the mesh lookup
  /// then falls back).
  void SetGarbageType(int type);
  engine::Ref<engine::MeshFilter> garbageMesh;
};

}  // namespace game
