#pragma once

namespace engine {

class TypeRegistry;

/// Adds the "animation" section (see animation_reader.h) and `Animator` (field "controller";
/// methods SetBool, GetBool, SetTrigger, ResetTrigger) to `registry`.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
