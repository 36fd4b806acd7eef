/*
 * Checks that a Ref notices when the object or component it points at is freed, also when it
 * points through a base class or interface. Destroy alone leaves the target in place; it is freed
 * by the end of the next World::Frame, so the tests run a frame before they expect a change.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

class Machine {
 public:
  virtual ~Machine() = default;
  virtual int Take() = 0;
};
class Recycler : public Component, public Machine {
 public:
  int Take() override { return 7; }
};

TEST(Ref, TurnsFalseWhenItsTargetIsFreedAndOutlivesIt) {
  World world;
  GameObject& object = world.scene().CreateObject("Recycler");
  Recycler& recycler = object.AddComponent<Recycler>();
  Ref<GameObject> objectRef = &object;
  Ref<Machine> machineRef = &recycler;  // through an interface the component implements
  // A Ref to the derived type converts to one of its base, and the copy goes on tracking the
  // target after the temporary is gone.
  Ref<Component> copy = Ref<Recycler>(&recycler);
  EXPECT_EQ(machineRef->Take(), 7);
  EXPECT_TRUE(copy == &recycler);

  world.scene().Destroy(object);
  EXPECT_TRUE(objectRef) << "still there until the frame ends";
  world.Frame(0.02f);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(machineRef);
  EXPECT_EQ(copy.get(), nullptr);
  Ref<Component> moved = std::move(copy);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>(nullptr));
}

TEST(Ref, ACopiedComponentIsANewTarget) {
  World world;
  GameObject& original = world.scene().CreateTemplate("T");
  Recycler& recycler = original.AddComponent<Recycler>();
  Ref<Recycler> ref = &recycler;
  GameObject& copy = world.scene().Instantiate(original);
  world.scene().Destroy(copy);
  world.Frame(0.02f);
  // The Ref was taken before Instantiate. Had the copied component shared its tracking with the
  // original, freeing the copy would have turned this Ref false.
  EXPECT_TRUE(ref) << "destroying the copy leaves the template";
}

}  // namespace
}  // namespace engine
