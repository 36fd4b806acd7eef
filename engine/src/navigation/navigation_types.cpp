/*
 * Turns the "navigation" section of a file into grid settings and registers that section together
 * with the agent type. The reader works on a staged copy, which passes through three stages:
 * values are read at once, layer names are resolved after the whole file is read, and the grid
 * gets the result on commit. Until then the grid keeps its current settings.
 */
#include "engine/navigation/navigation_types.h"

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

/// What a file's "navigation" section asks for, applied when the file commits.
struct NavigationSection {
  NavigationSettings settings;
  std::vector<std::string> obstacleLayers;
  // Tells an absent list from an empty one: without the key the current mask stays, while an empty
  // list gives mask 0, so that no layer blocks.
  bool namesLayers = false;
};

// Reads into a local first, so out keeps its value when the number is refused. The negated test
// also refuses NaN, for which every comparison is false.
bool ReadPositive(const nlohmann::json& value, float& out, bool zeroAllowed, ReadContext& context) {
  float number = 0.0f;
  if (!Codec<float>::Read(value, number, context)) return false;
  if (!(number > 0.0f || (zeroAllowed && number == 0.0f))) {
    return context.Expected(zeroAllowed ? "a number, 0 or more" : "a number above 0");
  }
  out = number;
  return true;
}

bool ReadNavigationSection(const nlohmann::json& section, ReadContext& context) {
  if (!section.is_object()) return context.Expected("an object of grid settings");
  NavigationSection& staged = context.Staged<NavigationSection>();
  // Starting from the settings in force means that keys left out of the section keep their present
  // values.
  staged.settings = context.world().navigation().settings();
  NavigationSettings& s = staged.settings;
  for (const auto& [key, value] : section.items()) {
    auto scope = context.At(key);
    bool read = true;
    if (key == "min") {
      read = Codec<glm::vec2>::Read(value, s.min, context);
    } else if (key == "max") {
      read = Codec<glm::vec2>::Read(value, s.max, context);
    } else if (key == "cellSize") {
      read = ReadPositive(value, s.cellSize, false, context);
    } else if (key == "agentRadius") {
      read = ReadPositive(value, s.agentRadius, true, context);
    } else if (key == "agentHeight") {
      read = ReadPositive(value, s.agentHeight, false, context);
    } else if (key == "stepHeight") {
      read = ReadPositive(value, s.stepHeight, true, context);
    } else if (key == "floorHeight") {
      read = Codec<float>::Read(value, s.floorHeight, context);
    } else if (key == "obstacleLayers") {
      staged.namesLayers = true;
      read = Codec<std::vector<std::string>>::Read(value, staged.obstacleLayers, context);
    } else {
      return context.Fail(
          "unknown key (expected min, max, cellSize, agentRadius, agentHeight, stepHeight, "
          "floorHeight or obstacleLayers)");
    }
    if (!read) return false;
  }
  // Checked only when the section gives both corners. Equal or reversed corners are an error here,
  // although the grid itself would take them as a request to fit the yard to the obstacles.
  if (section.contains("min") && section.contains("max") &&
      !(s.min.x < s.max.x && s.min.y < s.max.y)) {
    auto scope = context.At("max");
    return context.Expected("corners with max above min on both axes");
  }
  // Layer names may come from the "physics" section, read after this one: resolve them once the
  // whole file is read.
  context.Defer([&staged](ReadContext& later) {
    if (!staged.namesLayers) return true;
    auto scope = later.At("obstacleLayers");
    std::uint32_t mask = 0;
    for (const std::string& name : staged.obstacleLayers) {
      const int layer = later.world().physics().LayerIndex(name);
      if (layer < 0) return later.Fail("no layer is named \"" + name + "\"");
      // One bit for each layer: names that resolve to layers 0 and 3 give 1 | 8 = 9.
      mask |= 1u << layer;
    }
    staged.settings.obstacleLayers = mask;
    return true;
  });
  NavigationGrid& grid = context.world().navigation();
  context.OnCommit([&grid, &staged] { grid.SetSettings(staged.settings); });
  return true;
}

}  // namespace

// The registered names are strings of their own, so renaming a C++ member leaves them as they are.
void NavMeshAgent::Register(TypeRegistry& registry) {
  registry.Add<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed_)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
      .Method("SetSpeed", &NavMeshAgent::SetSpeed)
      .Method("SetStopped", &NavMeshAgent::SetStopped)
      .Method("ResetPath", &NavMeshAgent::ResetPath)
      .Method("hasPath", &NavMeshAgent::hasPath)
      .Method("isStopped", &NavMeshAgent::isStopped)
      .Method("remainingDistance", &NavMeshAgent::remainingDistance);
}

void RegisterNavigationTypes(TypeRegistry& registry) {
  registry.AddSection("navigation", &ReadNavigationSection);
  NavMeshAgent::Register(registry);
}

}  // namespace engine
