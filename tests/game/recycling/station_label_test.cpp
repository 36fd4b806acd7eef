/*
 * Checks that a station's label follows the box count of its place. The fixture links place, text
 * and label in one scene load; each test then changes the place, steps the world and reads the
 * text.
 */
#include "game/recycling/station_label.h"

#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

struct StationLabelTest : ::testing::Test, RecyclingWorld {
  StationLabelTest() {
    world.scene().Load([&](engine::Scene& scene) {
      BuildSupport(scene);
      place = &MakePlace(scene, 0, 2, 3);
      engine::GameObject& sign = scene.CreateObject("Label", &place->transform());
      text = &sign.AddComponent<engine::TextLabel>();
      station = &place->gameObject().AddComponent<StationLabel>();
      station->place = place;
      station->label = text;
      station->title = "PAPER";
    });
  }

  WarehousePlace* place = nullptr;
  engine::TextLabel* text = nullptr;
  StationLabel* station = nullptr;
};

TEST_F(StationLabelTest, CountsTheBoxesAsTheyArriveAndAsACarrierTakesThem) {
  StepFor(0.02f);
  EXPECT_EQ(text->text, "PAPER 0");
  for (int i = 0; i < 3; ++i) place->AddItem(0);
  StepFor(0.02f);
  EXPECT_EQ(text->text, "PAPER 3");
  MakeCarrier(world.scene(), "Carrier", {0.0f, 0.0f, 0.0f});
  StepFor(0.1f);
  // The expected count comes from the place, as the test fixes no number of boxes taken; the check
  // below rules out an untouched 3.
  EXPECT_EQ(text->text, "PAPER " + std::to_string(place->ItemInWarehouse()));
  EXPECT_LT(place->ItemInWarehouse(), 3) << "the carrier took a box";
}

TEST_F(StationLabelTest, ShowsTheBareCountWithoutATitleAndNothingWithoutAPlace) {
  // With no title the separating space goes too: "1", not " 1".
  station->title.clear();
  place->AddItem(0);
  StepFor(0.02f);
  EXPECT_EQ(text->text, "1");
  station->place = nullptr;
  // Added after the link is cut, so a label still counting would show "2".
  place->AddItem(0);
  StepFor(0.02f);
  EXPECT_EQ(text->text, "1") << "a label without its place keeps its last words";
}

}  // namespace
}  // namespace game
