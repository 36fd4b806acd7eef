// The yard's floor buttons and pay pads: a player standing on one must not stand on another.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "game/monetisation/ui_button_ads.h"
#include "game/progression/ui_button_interactable.h"
#include "game/progression/ui_button_open_wrapper.h"
#include "game/recycling/ui_recycle.h"
#include "game/workers/ui_button_hire_worker.h"

namespace app {
namespace {

/// Whether `object` is something the player stands on to pay or to open a window.
bool IsFloorButton(const engine::GameObject& object) {
  return object.GetComponent<game::UI_Button_Interactable>() ||
         object.GetComponent<game::UIButton_OpenWrapper>() ||
         object.GetComponent<game::UIButton_HireWorker>() ||
         object.GetComponent<game::UIButton_Ads>() || object.GetComponent<game::UIRecycle>();
}

TEST(YardFloor, NoTwoFloorButtonsOrPayPadsOverlap) {
  std::unique_ptr<Session> yard = StartSeededYard("floor");
  ASSERT_TRUE(yard);
  struct Button {
    std::string path;
    engine::ColliderShape shape;
  };
  std::vector<Button> buttons;
  // Hidden ones too: a pad the tutorial has not shown yet stands where it will be shown.
  yard->world().scene().ForEachObject([&buttons](const engine::GameObject& object) {
    const auto* trigger = object.GetComponent<engine::Collider>();
    if (trigger && trigger->isTrigger() && IsFloorButton(object)) {
      buttons.push_back({object.path(), trigger->worldShape()});
    }
  });
  ASSERT_GE(buttons.size(), 20u) << "pads, the upgrade, map, hire and ad buttons, the spot";
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(engine::Overlaps(buttons[i].shape, buttons[j].shape))
          << buttons[i].path << " and " << buttons[j].path;
    }
  }
}

}  // namespace
}  // namespace app
