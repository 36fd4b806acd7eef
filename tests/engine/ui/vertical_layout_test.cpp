/*
 * Builds small lists under a VerticalLayout, runs frames by hand and checks the positions that the
 * layout writes into each child's RectTransform. The first test covers which children take a slot
 * and how far apart the slots lie. The second changes one list step by step, so its expectations
 * build on the changes before them. The layout acts during World::Frame, which is why positions
 * are read only after a frame has run.
 */
#include "engine/ui/vertical_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/quiet_world.h"

namespace engine {
namespace {

TEST(VerticalLayout, StacksActiveChildrenInOrderAndClosesUpWhenOneGoes) {
  World world(binwright::testing::QuietWorld());
  VerticalLayout* layout = nullptr;
  std::vector<GameObject*> entries;
  world.scene().Load([&](Scene& scene) {
    GameObject& list = scene.CreateObject("List");
    layout = &list.AddComponent<VerticalLayout>();
    layout->spacing = 90.0f;
    for (const char* name : {"A", "B", "C"}) {
      GameObject& entry = scene.CreateObject(name, &list.transform());
      // Starts off the stack in both axes, so an x of 0 and a y that is a multiple of 90 can only
      // come from the layout.
      entry.AddComponent<RectTransform>().position = {40.0f, 999.0f};
      entries.push_back(&entry);
    }
    scene.CreateObject("Plain", &list.transform());  // not a UI element: no place taken
  });
  const auto y = [&](int i) { return entries[i]->GetComponent<RectTransform>()->position; };
  world.Frame(0.02f);
  EXPECT_EQ(y(0), glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(y(1), glm::vec2(0.0f, 90.0f));
  EXPECT_EQ(y(2), glm::vec2(0.0f, 180.0f));

  // With A inactive and B destroyed, C moves up from 180 to the first slot at 0.
  entries[0]->SetActive(false);
  world.scene().Destroy(*entries[1]);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(y(2), glm::vec2(0.0f, 0.0f)) << "the hidden and the removed take no place";
}

// The layout finds its stack again only when something changed: each kind of change must still
// reach it, a frame after a frame that laid the list out.
TEST(VerticalLayout, LaysOutAgainAfterEachKindOfChange) {
  World world(binwright::testing::QuietWorld());
  Scene& scene = world.scene();
  VerticalLayout* layout = nullptr;
  GameObject* list = nullptr;
  GameObject* hidden = nullptr;
  GameObject* plain = nullptr;
  scene.Load([&](Scene& s) {
    list = &s.CreateObject("List");
    layout = &list->AddComponent<VerticalLayout>();
    layout->spacing = 10.0f;
    s.CreateObject("First", &list->transform()).AddComponent<RectTransform>();
    hidden = &s.CreateObject("Hidden", &list->transform());
    hidden->AddComponent<RectTransform>();
    hidden->SetActive(false);
    plain = &s.CreateObject("Plain", &list->transform());
  });
  const auto y = [](const GameObject& entry) {
    return entry.GetComponent<RectTransform>()->position.y;
  };
  world.Frame(0.02f);

  hidden->SetActive(true);
  world.Frame(0.02f);
  EXPECT_EQ(y(*hidden), 10.0f) << "a child switched on";

  GameObject& added = scene.CreateObject("Added", &list->transform());
  added.AddComponent<RectTransform>().position = {5.0f, 500.0f};
  world.Frame(0.02f);
  EXPECT_EQ(y(added), 20.0f) << "a child made";

  // Plain comes before Added among the children, so its new rect takes the slot at 20 and pushes
  // Added on to 30.
  RectTransform& late = plain->AddComponent<RectTransform>();
  world.Frame(0.02f);
  EXPECT_EQ(late.position.y, 20.0f) << "a rect given to a child that had none";
  EXPECT_EQ(y(added), 30.0f);

  // Destroys the component only: Plain is still a child, but without a rect it gives up its slot.
  scene.Destroy(late);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(y(added), 20.0f) << "a rect taken away";

  GameObject& moved = scene.CreateObject("Moved");
  moved.AddComponent<RectTransform>();
  // Lays out while Moved is still outside the list. The two SetParent calls then fall between two
  // layouts and leave the number of children as it was, so a check of the count alone would miss
  // them.
  world.Frame(0.02f);
  added.transform().SetParent(nullptr);
  moved.transform().SetParent(&list->transform());
  world.Frame(0.02f);
  EXPECT_EQ(y(moved), 20.0f) << "a child moved in takes the place of one moved out";

  layout->spacing = 7.0f;
  hidden->GetComponent<RectTransform>()->position = {3.0f, 99.0f};
  world.Frame(0.02f);
  EXPECT_EQ(y(*hidden), 7.0f) << "a new spacing, and a rect moved by hand goes back in line";
  EXPECT_EQ(y(moved), 14.0f);
}

}  // namespace
}  // namespace engine
