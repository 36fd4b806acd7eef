#pragma once

namespace engine {

class TypeRegistry;

/// Adds the "physics" section and the collider types to `registry`:
///   `SphereCollider` (fields "center", "radius", "isTrigger"), `BoxCollider` ("center", "size",
///   "isTrigger"), `CapsuleCollider` ("center", "radius", "height", "isTrigger"), each with the
///   method SetTrigger; `CharacterController` ("center", "radius", "height", "skinWidth"; method
///   isGrounded).
///
/// The section, every key optional:
///   "physics": {
///     "layers": ["Default", "Items", "Carriers"],   // layer names, from layer 0 up, at most 32
///     "neverMeet": [["Items", "Items"]],            // pairs of layers whose colliders never meet
///     "groundHeight": 0                             // the floor plane's height; null for none
///   }
/// The layer names take effect as soon as the section is read, so that objects further down the
/// file may name their layers; the rest when the whole file has loaded.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
