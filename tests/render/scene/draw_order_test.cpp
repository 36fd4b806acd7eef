#include "render/scene/draw_order.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "render/scene/camera_view.h"

namespace render {
namespace {

/// A camera at the origin looking along +z: an instance's depth is its z.
CameraView LookingAlongZ() {
  CameraView view;
  view.position = {0.0f, 0.0f, 0.0f};
  view.forward = {0.0f, 0.0f, 1.0f};
  return view;
}

/// A unit shape at depth `z`, scaled by `scale`, told apart by its red channel.
MeshInstance At(float z, float red, glm::vec3 scale = glm::vec3(1.0f)) {
  MeshInstance instance;
  instance.model = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, z}), scale);
  instance.color = {red, 0.0f, 0.0f, 1.0f};
  return instance;
}

std::vector<float> Reds(const std::vector<MeshInstance>& instances) {
  std::vector<float> reds;
  for (const MeshInstance& instance : instances) reds.push_back(instance.color.r);
  return reds;
}

TEST(DrawOrder, OpaqueShapesGoNearestFirstAndAWideFloorUnderThemLast) {
  std::vector<MeshInstance> instances = {At(10.0f, 1), At(4.0f, 2),
                                         At(5.0f, 3, glm::vec3(60.0f, 1.0f, 60.0f)), At(7.0f, 4),
                                         At(4.0f, 5)};
  SortInstances(instances, LookingAlongZ(), /*nearestFirst=*/true);
  // The floor's centre lies in among the rest; its far side lies behind them all.
  EXPECT_EQ(Reds(instances), (std::vector<float>{2, 5, 4, 1, 3}));

  SortInstances(instances, LookingAlongZ(), /*nearestFirst=*/false);
  EXPECT_EQ(Reds(instances), (std::vector<float>{3, 1, 4, 2, 5}));
}

TEST(DrawOrder, AShapeThatIsNotANumberGoesLastWithoutUnsettlingTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<MeshInstance> instances = {At(nan, 1), At(8.0f, 2), At(2.0f, 3), At(nan, 4),
                                         At(5.0f, 5)};
  EXPECT_EQ(FarDepth(instances[0].model, LookingAlongZ()), std::numeric_limits<float>::infinity());
  SortInstances(instances, LookingAlongZ(), /*nearestFirst=*/true);
  EXPECT_EQ(Reds(instances), (std::vector<float>{3, 5, 2, 1, 4}));
}

TEST(DrawOrder, OpaqueBatchesGoNearestFirstThenSeeThroughOnesFarthestFirst) {
  const auto batch = [](bool transparent, std::vector<MeshInstance> instances) {
    MeshBatch made;
    made.transparent = transparent;
    made.instances = std::move(instances);
    return made;
  };
  // Each batch's instances sorted as the frame sorts them.
  const MeshBatch far = batch(false, {At(9.0f, 0), At(12.0f, 0)});
  const MeshBatch nearWithFarTail = batch(false, {At(3.0f, 0), At(30.0f, 0)});
  const MeshBatch glassNear = batch(true, {At(6.0f, 0), At(2.0f, 0)});
  const MeshBatch glassFar = batch(true, {At(20.0f, 0)});
  const MeshBatch middle = batch(false, {At(6.0f, 0)});
  std::vector<const MeshBatch*> batches = {&glassNear, &far, &glassFar, &nearWithFarTail, &middle};
  SortBatches(batches, LookingAlongZ());
  EXPECT_EQ(batches, (std::vector<const MeshBatch*>{&nearWithFarTail, &middle, &far, &glassFar,
                                                    &glassNear}));
}

}  // namespace
}  // namespace render
