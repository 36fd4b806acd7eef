#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "render/scene/scene_frame.h"

namespace render {

struct CameraView;

/// The radius of a sphere around the unit cube that a shape with transform `model` fits in.
float BoundingRadius(const glm::mat4& model);

/// How far along the view the far side of that sphere lies. It orders the draws: a wide floor
/// reaches far behind what stands on it, and so comes after it. Not a number gives +infinity.
float FarDepth(const glm::mat4& model, const CameraView& view);

/// Orders `instances` by `FarDepth`: nearest first, or farthest first when not `nearestFirst`.
/// Equal depths keep their order.
void SortInstances(std::vector<MeshInstance>& instances, const CameraView& view, bool nearestFirst);

/// Orders batches whose instances are sorted: the opaque ones first, nearest first by their
/// nearest instance, so that the depth test rejects what they hide before it is shaded; then the
/// see-through ones farthest first by their farthest instance, so that each blends over what lies
/// behind it. Equal depths keep their order.
void SortBatches(std::vector<const MeshBatch*>& batches, const CameraView& view);

}  // namespace render
