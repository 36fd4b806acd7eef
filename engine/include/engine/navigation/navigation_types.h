#pragma once

namespace engine {

class TypeRegistry;

/// Adds the "navigation" section and `NavMeshAgent` (fields "speed", "angularSpeed",
/// "stoppingDistance"; methods SetSpeed, SetStopped, ResetPath, hasPath, isStopped,
/// remainingDistance) to `registry`.
///
/// The section sets the walkable grid (see `NavigationSettings`), every key optional:
///   "navigation": {
///     "min": [-30, -30], "max": [30, 30],      // the yard's corners on the floor, (x, z)
///     "cellSize": 0.5, "agentRadius": 0.4, "agentHeight": 2, "stepHeight": 0.2,
///     "floorHeight": 0,
///     "obstacleLayers": ["Default"]            // layers whose colliders block; all when absent
///   }
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace engine
