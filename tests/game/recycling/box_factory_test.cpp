/*
 * Makes boxes through MakeBox in a small recycling world and checks their look: a material id
 * picks the mark's shape and the box's colour, a product id hides the mark, and an unknown id
 * falls back with a log line. The fixture adds the mark to the box template before any box is
 * made, so the copies carry one too.
 */
#include "game/recycling/box_factory.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/graphics/mesh_filter.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

using engine::Primitive;

/// The yard's boxes: the visual carries a mark that the factory shapes after the material.
struct BoxFactoryTest : ::testing::Test, RecyclingWorld {
  BoxFactoryTest() {
    // BuildSupport runs first because the lines after it look up the manager and machine it
    // creates. kShapes can be read here since members are initialised before the constructor body.
    world.scene().Load([&](engine::Scene& scene) {
      BuildSupport(scene);
      scene.FindObjectOfType<GarbageManager>()->garbageTypesMesh = kShapes;
      RecycleItem& item =
          *scene.FindObjectOfType<RecycleMachine>()->boxPrefab->GetComponent<RecycleItem>();
      engine::GameObject& symbol = scene.CreateObject("Symbol", &item.innerObject->transform());
      symbol.AddComponent<engine::MeshRenderer>();
      item.symbolMesh = &symbol.AddComponent<engine::MeshFilter>();
    });
  }

  const std::vector<Primitive> kShapes = {Primitive::kBox, Primitive::kCylinder, Primitive::kSphere,
                                          Primitive::kCapsule, Primitive::kCone};
};

TEST_F(BoxFactoryTest, AMaterialBoxWearsItsMaterialsShapeAndColour) {
  for (int id = 0; id < 5; ++id) {
    SCOPED_TRACE(id);
    RecycleItem* box = MakeBox(world, id, "test");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->symbolMesh.get(), nullptr) << "the copy's mark is its own";
    EXPECT_EQ(box->symbolMesh->primitive(), kShapes[static_cast<std::size_t>(id)]);
    // The box's own colour still goes to the first renderer, not to the mark under it.
    EXPECT_FLOAT_EQ(box->GetComponentInChildren<engine::MeshRenderer>()->material.color.r,
                    static_cast<float>(id) / 10.0f);
  }
  // Five boxes exist by now, the last one a cone, so a box shape here shows that only the copies
  // were reshaped.
  const RecycleItem* prefab = world.scene().FindTemplate("Box")->GetComponent<RecycleItem>();
  EXPECT_EQ(prefab->symbolMesh->primitive(), Primitive::kBox) << "the template keeps its look";
}

TEST_F(BoxFactoryTest, AnUnknownMaterialGetsThePlainMarkWithALogLine) {
  RecycleItem* box = MakeBox(world, -7, "test");
  ASSERT_NE(box, nullptr);
  // kBox is also material 0's shape, so the log line is what tells the fallback apart.
  EXPECT_EQ(box->symbolMesh->primitive(), Primitive::kBox);
  EXPECT_TRUE(world.log().Contains("garbage type -7"));
}

TEST_F(BoxFactoryTest, AProductBoxHidesTheMarkWithItsOwnLook) {
  RecycleItem* box = MakeBox(world, 200, "test");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->symbolMesh->primitive(), Primitive::kBox);
  EXPECT_FALSE(box->symbolMesh->gameObject().activeInHierarchy());
}

// The plain template leaves symbolMesh unset: material 0 has a shape, but there is no mark to put
// it on.
TEST(BoxFactory, ABoxWithoutAMarkIsStillMade) {
  RecyclingWorld yard;
  yard.world.scene().Load([&](engine::Scene& scene) {
    yard.BuildSupport(scene);
    scene.FindObjectOfType<GarbageManager>()->garbageTypesMesh = {Primitive::kCone};
  });
  RecycleItem* box = MakeBox(yard.world, 0, "test");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->GetComponentInChildren<engine::MeshRenderer>()->material.color.r, 0.0f);
}

}  // namespace
}  // namespace game
