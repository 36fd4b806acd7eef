/*
 * Reads a file's "physics" section into the physics world and registers the collider and character
 * controller components with their fields and callable methods. Reading has two phases. Layer
 * names change the world at once, with a rollback handler to restore the old ones, because the
 * layer pairs in the same section are looked up by those names. The pairs and the ground height
 * wait in a staged PhysicsSection until the commit handler applies them.
 */
#include "engine/physics/physics_types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

/// What a file's "physics" section asks for, applied when the file commits.
struct PhysicsSection {
  std::vector<std::pair<int, int>> neverMeet;
  // Tells a missing "groundHeight" key, which leaves the world's ground alone, from an explicit
  // null, which passes an empty optional to SetGroundHeight.
  bool setsGround = false;
  std::optional<float> groundHeight;
};

// A name's position in the array is its layer number. In ["Default", "", "Items"], layer 1 has no
// name and "Items" is layer 2; layers past the end of the array lose their names.
bool ReadLayerNames(const nlohmann::json& value, ReadContext& context) {
  if (!value.is_array()) return context.Expected("an array of layer names");
  if (value.size() > PhysicsWorld::kMaxLayers) return context.Expected("at most 32 layer names");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = context.At(i);
    if (!value[i].is_string()) return context.Expected("a layer name");
    std::string name = value[i].get<std::string>();
    for (const std::string& earlier : names) {
      // Empty names may repeat, since LayerIndex never finds them. A repeated real name would be
      // ambiguous: LayerIndex returns the first match, so the second layer could not be reached by
      // name.
      if (!name.empty() && name == earlier) return context.Fail("a second layer named " + name);
    }
    names.push_back(std::move(name));
  }
  PhysicsWorld& physics = context.world().physics();
  std::vector<std::string> previous;
  previous.reserve(PhysicsWorld::kMaxLayers);
  for (int layer = 0; layer < PhysicsWorld::kMaxLayers; ++layer) {
    previous.push_back(physics.LayerName(layer));
  }
  // Registered before the names change, and holds its own copy of the old list because the local
  // one is gone once this function returns.
  context.OnRollback([&physics, previous] { physics.SetLayerNames(previous); });
  physics.SetLayerNames(names);
  return true;
}

bool ReadNeverMeet(const nlohmann::json& value, ReadContext& context, PhysicsSection& staged) {
  if (!value.is_array()) return context.Expected("an array of [layer, layer] pairs");
  const PhysicsWorld& physics = context.world().physics();
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = context.At(i);
    const nlohmann::json& pair = value[i];
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return context.Expected("a pair of layer names, [\"Items\", \"Items\"]");
    }
    // LayerIndex gives -1 for an unknown or empty name. When both names are unknown, the message
    // below quotes the first.
    const int a = physics.LayerIndex(pair[0].get<std::string>());
    const int b = physics.LayerIndex(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      return context.Fail("no layer is named \"" + pair[a < 0 ? 0 : 1].get<std::string>() + "\"");
    }
    // Both indices may be equal: ["Items", "Items"] keeps colliders on that layer from meeting
    // each other.
    staged.neverMeet.emplace_back(a, b);
  }
  return true;
}

bool ReadPhysicsSection(const nlohmann::json& section, ReadContext& context) {
  if (!section.is_object())
    return context.Expected("an object with layers, neverMeet, groundHeight");
  PhysicsSection& staged = context.Staged<PhysicsSection>();
  // Names first, whatever the order of the keys: the pairs name them.
  if (section.contains("layers")) {
    auto scope = context.At("layers");
    if (!ReadLayerNames(section["layers"], context)) return false;
  }
  for (const auto& [key, value] : section.items()) {
    auto scope = context.At(key);
    if (key == "layers") continue;
    if (key == "neverMeet") {
      if (!ReadNeverMeet(value, context, staged)) return false;
    } else if (key == "groundHeight") {
      staged.setsGround = true;
      if (value.is_null()) {
        staged.groundHeight.reset();
      } else {
        float height = 0.0f;
        if (!Codec<float>::Read(value, height, context)) return false;
        staged.groundHeight = height;
      }
    } else {
      return context.Fail("unknown key (expected layers, neverMeet or groundHeight)");
    }
  }
  PhysicsWorld& physics = context.world().physics();
  // The handler holds `staged` by reference, so the staged object has to outlive this call. It
  // only switches meetings off; a pair the section doesn't list keeps its current setting.
  context.OnCommit([&physics, &staged] {
    for (const auto& [a, b] : staged.neverMeet) physics.SetLayersMeet(a, b, false);
    if (staged.setsGround) physics.SetGroundHeight(staged.groundHeight);
  });
  return true;
}

}  // namespace

template <class T>
void Collider::AddColliderFields(ComponentType<T>& type) {
  type.Field("center", &T::center_).Field("isTrigger", &Collider::isTrigger_);
  type.Method("SetTrigger", &Collider::SetTrigger);
}

void SphereCollider::Register(TypeRegistry& registry) {
  auto type = registry.Add<SphereCollider>("SphereCollider");
  AddColliderFields(type);
  type.Field("radius", &SphereCollider::radius_);
}

void BoxCollider::Register(TypeRegistry& registry) {
  auto type = registry.Add<BoxCollider>("BoxCollider");
  AddColliderFields(type);
  type.Field("size", &BoxCollider::size_);
}

void CapsuleCollider::Register(TypeRegistry& registry) {
  auto type = registry.Add<CapsuleCollider>("CapsuleCollider");
  AddColliderFields(type);
  type.Field("radius", &CapsuleCollider::radius_).Field("height", &CapsuleCollider::height_);
}

// Registers "center" itself instead of calling AddColliderFields, so "isTrigger" and "SetTrigger"
// are not registered here.
void CharacterController::Register(TypeRegistry& registry) {
  registry.Add<CharacterController>("CharacterController")
      .Field("center", &CharacterController::center_)
      .Field("radius", &CharacterController::radius_)
      .Field("height", &CharacterController::height_)
      .Field("skinWidth", &CharacterController::skinWidth_)
      .Method("isGrounded", &CharacterController::isGrounded);
}

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.AddSection("physics", &ReadPhysicsSection);
  SphereCollider::Register(registry);
  BoxCollider::Register(registry);
  CapsuleCollider::Register(registry);
  CharacterController::Register(registry);
}

}  // namespace engine
