/*
 * Tests what a box shows and how it moves. A box either keeps its own look, when it holds a
 * material, or shows an object made for a product id, and that choice decides what flies when the
 * box is picked up. The fixture provides a world with one box; the tests start a move and step
 * time to just before and just after its end, since the moving part begins where the box was seen
 * and settles at the box origin.
 */
#include "game/recycling/recycle_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/scene/rotation.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

struct RecycleItemTest : ::testing::Test, RecyclingWorld {
  RecycleItemTest() {
    world.scene().Load([&](engine::Scene& scene) { BuildSupport(scene); });
    box = &NewBox({3.0f, 0.0f, 1.0f});
  }
  // A template named Box has to exist, as the pointer is dereferenced directly. The quaternion
  // takes w first, so (1, 0, 0, 0) means no turn.
  RecycleItem& NewBox(glm::vec3 position) {
    const engine::GameObject* prefab = world.scene().FindTemplate("Box");
    engine::GameObject& object =
        world.scene().Instantiate(*prefab, position, glm::quat(1, 0, 0, 0));
    return *object.GetComponent<RecycleItem>();
  }
  // Children of the box other than its own wrapper: the product objects.
  std::vector<engine::GameObject*> Products() const {
    std::vector<engine::GameObject*> found;
    for (engine::Transform* child : box->transform().children()) {
      if (&child->gameObject() != box->boxWrapper.get()) found.push_back(&child->gameObject());
    }
    return found;
  }
  ScriptedAnimationPlayer& player() const { return *box->scriptedAnimationPlayer; }

  RecycleItem* box = nullptr;
};

TEST_F(RecycleItemTest, AProductIdShowsTheProductAtTheBoxOriginInsteadOfItsOwnLook) {
  box->SetInnerObject(100);
  ASSERT_TRUE(box->_innerBoxSet);
  ASSERT_TRUE(box->_innerBox);
  EXPECT_EQ(box->_innerBox->name(), "Product100");
  EXPECT_EQ(box->_innerBox->transform().parent(), &box->transform());
  EXPECT_EQ(box->_innerBox->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(box->innerObject->activeSelf());
}

TEST_F(RecycleItemTest, ASecondProductReplacesTheFirstSoOneProductObjectRemains) {
  box->SetInnerObject(100);
  box->SetInnerObject(200);
  // A destroyed object stays until the end of the frame, so one frame runs before the children are
  // counted.
  world.Frame(0.02f);
  const std::vector<engine::GameObject*> products = Products();
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0]->name(), "Product200");
  EXPECT_EQ(box->_innerBox.get(), products[0]);
}

TEST_F(RecycleItemTest, MaterialIdsAndUnknownProductsLeaveTheBoxAsItIs) {
  // All ids run on the same box, so a change left behind by one of them would also show in the
  // checks of the next.
  for (int id : {0, 4, 98, -7, 700}) {
    SCOPED_TRACE(id);
    box->SetInnerObject(id);
    world.Frame(0.02f);
    EXPECT_TRUE(Products().empty());
    EXPECT_FALSE(box->_innerBoxSet);
    EXPECT_TRUE(box->innerObject->activeSelf());
  }
  EXPECT_TRUE(world.log().Contains("700"));
}

TEST_F(RecycleItemTest, PickingAMaterialBoxChangesNothing) {
  // The throw passes a raised position and a turn of 45 degrees, so a wrapper that did fly would
  // still be away from its resting pose after 0.1 s.
  box->ThrowToPlayer({0.0f, 2.0f, 0.0f}, engine::Euler({0.0f, 45.0f, 0.0f}));
  StepFor(0.1f);
  const engine::Transform& wrapper = box->boxWrapper->transform();
  EXPECT_EQ(wrapper.localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(wrapper.localScale(), glm::vec3(1.0f));
  EXPECT_EQ(wrapper.localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(player().enabled());
}

TEST_F(RecycleItemTest, APickedProductFliesInFromWhereTheBoxWasSeenOverAQuarterSecond) {
  box->SetInnerObject(100);
  world.Frame(0.02f);
  // The carrier moves the box first: under a turned stack anchor, then throws.
  engine::GameObject& anchor = world.scene().CreateObject("Anchor");
  anchor.transform().SetPosition({5.0f, 1.0f, 0.0f});
  anchor.transform().SetRotation(engine::Euler({0.0f, 90.0f, 0.0f}));
  // The pose has to be read before the box gets its new parent. Afterwards the box stands at (5,
  // 1.26, 0), yet the product has to start at (3, 0, 1), a world offset of (-2, -1.26, 1) from the
  // box.
  const glm::vec3 seenAt = box->transform().position();
  const glm::quat seenAs = box->transform().rotation();
  box->transform().SetParent(&anchor.transform());
  box->transform().SetLocalPosition({0.0f, 0.26f, 0.0f});
  box->ThrowToPlayer(seenAt, seenAs);

  const engine::Transform& product = box->_innerBox->transform();
  EXPECT_LT(glm::distance(product.position(), seenAt), 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(product.rotation(), seenAs)), 1.0f, 1e-5f);
  EXPECT_TRUE(player().enabled());
  StepFor(0.22f);
  EXPECT_NE(product.localScale(), glm::vec3(1.0f)) << "still landing before 0.25 s";
  // This brings the time to about 0.28 s, just past the end of the flight, where the product must
  // rest exactly on the box origin and the player must have switched itself off.
  StepFor(0.06f);
  EXPECT_EQ(product.localPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(glm::distance(product.localScale(), glm::vec3(1.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(product.localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
  EXPECT_FALSE(player().enabled());
}

// Each case is checked about 0.04 s before its end and 0.02 s after it: a move of 0.4 s at about
// 0.36 and 0.42 s. A length that is wrong by more than that fails on one side.
TEST_F(RecycleItemTest, EachMoveAnimatesForItsLengthAndRemovesTheBoxWhenAsked) {
  struct MoveCase {
    const char* name;
    std::function<void(RecycleItem&, glm::vec3, glm::quat)> move;
    float seconds;
    bool destroys;
  };
  const MoveCase cases[] = {
      {"platform", [](RecycleItem& b, glm::vec3 p, glm::quat r) { b.ThrowToPlatform(p, r, false); },
       0.25f, false},
      {"load point",
       [](RecycleItem& b, glm::vec3 p, glm::quat r) { b.ThrowToPlatform(p, r, true); }, 0.25f,
       true},
      {"vehicle", [](RecycleItem& b, glm::vec3 p, glm::quat r) { b.ThrowToVehicle(p, r, true); },
       0.4f, true},
      {"shift", [](RecycleItem& b, glm::vec3 p, glm::quat) { b.ShiftDown(p, false); }, 0.4f, false},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecycleItem& moved = NewBox({0.0f, 0.0f, 0.0f});
    // The handle turns false once the box is destroyed, while `moved` and `wrapper` are plain
    // references that would then dangle. This is why they are read after the end of the move only
    // behind a check of the handle.
    const engine::Ref<RecycleItem> handle(&moved);
    const engine::Transform& wrapper = moved.boxWrapper->transform();
    // A material box's wrapper flies for every move but the pick.
    c.move(moved, {0.0f, 0.0f, -2.0f}, glm::quat(1, 0, 0, 0));
    // The box sits unturned at the origin, so the position passed to the move equals the wrapper's
    // local position.
    EXPECT_EQ(wrapper.localPosition(), glm::vec3(0.0f, 0.0f, -2.0f));
    StepFor(c.seconds - 0.04f);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(moved.scriptedAnimationPlayer->enabled());
    EXPECT_NE(wrapper.localScale(), glm::vec3(1.0f)) << "still landing";
    StepFor(0.06f);
    EXPECT_EQ(static_cast<bool>(handle), !c.destroys);
    if (handle) {
      EXPECT_EQ(wrapper.localPosition(), glm::vec3(0.0f));
      EXPECT_NEAR(glm::distance(wrapper.localScale(), glm::vec3(1.0f)), 0.0f, 1e-5f);
      EXPECT_FALSE(moved.scriptedAnimationPlayer->enabled());
    }
  }
}

}  // namespace
}  // namespace game
