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

  entries[0]->SetActive(false);
  world.scene().Destroy(*entries[1]);
  world.Frame(0.02f);
  world.Frame(0.02f);
  EXPECT_EQ(y(2), glm::vec2(0.0f, 0.0f)) << "the hidden and the removed take no place";
}

}  // namespace
}  // namespace engine
