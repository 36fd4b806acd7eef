#include "engine/animation/animation_system.h"

namespace engine {

void AnimationSystem::Update(float) { (void)world_; }

}  // namespace engine
