/*
 * Orders instances within a batch, and batches within a frame, by how far they reach from the
 * camera along its view direction. SortBatches judges a batch by its first instance, so the
 * instances should be sorted before the batches.
 */
#include "render/scene/draw_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <limits>
#include <utility>

#include "render/scene/camera_view.h"

namespace render {

namespace {

/// The corner of the unit cube is sqrt(3) / 2 from its centre.
constexpr float kCubeCornerDistance = 0.87f;

/// `FarDepth` of the batch's first instance.
float LeadDepth(const MeshBatch& batch, const CameraView& view) {
  return batch.instances.empty() ? std::numeric_limits<float>::infinity()
                                 : FarDepth(batch.instances.front().model, view);
}

}  // namespace

// Takes the longest axis as if all three were that long, so it may overestimate but covers a unit
// cube: a scale of (2, 1, 4) gives 0.87 * 4 = 3.48.
float BoundingRadius(const glm::mat4& model) {
  return kCubeCornerDistance *
         std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                   glm::length(glm::vec3(model[2]))});
}

float FarDepth(const glm::mat4& model, const CameraView& view) {
  const float depth = glm::dot(glm::vec3(model[3]) - view.position, view.forward);
  const float far = depth + BoundingRadius(model);
  // A NaN key would break the strict ordering that the sorts require.
  return std::isnan(far) ? std::numeric_limits<float>::infinity() : far;
}

void SortInstances(std::vector<MeshInstance>& instances, const CameraView& view,
                   bool nearestFirst) {
  if (instances.size() < 2) return;
  // Each depth once, not once per comparison; the index keeps equal depths in order.
  std::vector<std::pair<float, std::uint32_t>> keys;
  keys.reserve(instances.size());
  const float sign = nearestFirst ? 1.0f : -1.0f;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    keys.emplace_back(sign * FarDepth(instances[i].model, view), static_cast<std::uint32_t>(i));
  }
  // Pairs compare by depth and then index: depths 5, 2, 5 sorted nearest first give the indices 1,
  // 0, 2.
  std::sort(keys.begin(), keys.end());
  std::vector<MeshInstance> sorted;
  sorted.reserve(instances.size());
  for (const auto& [depth, index] : keys) sorted.push_back(instances[index]);
  std::copy(sorted.begin(), sorted.end(), instances.begin());
}

void SortBatches(std::vector<const MeshBatch*>& batches, const CameraView& view) {
  std::stable_sort(batches.begin(), batches.end(), [&view](const MeshBatch* a, const MeshBatch* b) {
    // Opaque batches go first, nearest first, so the depth test can reject what they hide.
    // Transparent ones follow farthest first, as blending needs what lies behind to be drawn
    // already.
    if (a->transparent != b->transparent) return !a->transparent;
    const float depthA = LeadDepth(*a, view);
    const float depthB = LeadDepth(*b, view);
    return a->transparent ? depthA > depthB : depthA < depthB;
  });
}

}  // namespace render
