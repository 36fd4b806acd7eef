#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsWorld::Step() { (void)world_; }

}  // namespace engine
