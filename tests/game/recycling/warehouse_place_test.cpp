/*
 * Checks how a warehouse place stacks boxes in a grid, keeps their count in the preferences and
 * hands them to carriers that step onto it. The tests load a scene with a place in it, add boxes
 * through AddItem or restore them from a saved count, then run frames and compare the place's
 * list, the carrier's stack and the stored number. Saved counts have to be written before the
 * place becomes active, because that is when it restores them. Timing tests put the carrier away
 * from the place first, so that the moment of entry is known. Tests that run through several cases
 * build a new world for each one, which keeps stored counts and stack state from reaching the next
 * case.
 */
#include "game/recycling/warehouse_place.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "engine/scene/rotation.h"
#include "game/core/saved_keys.h"
#include "tests/game/player/recording_worker.h"
#include "tests/game/recycling/recycling_fixture.h"

namespace game {
namespace {

// Width counts fastest and carries into length at 2, and length carries into height at 3. So {1,
// 2, 0}, the last slot of the first layer, is followed by {0, 0, 1}.
TEST(Warehouse, FillsRowsThenColumnsThenLayersAndStepsBackTheSameWay) {
  struct Slot {
    int width, length, height;
  };
  // A grid 2 across and 3 along: six slots per layer.
  const Slot expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0},
                           {1, 2, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  Warehouse cursor;
  for (const Slot& slot : expected) {
    EXPECT_EQ(cursor.Width, slot.width);
    EXPECT_EQ(cursor.Length, slot.length);
    EXPECT_EQ(cursor.Height, slot.height);
    cursor.Advance(2, 3);
  }
  // The last Advance above left the cursor one slot past the end of the table, at {1, 1, 1}. That
  // is why this loop steps back before it compares, while the first one compares before it
  // advances.
  for (auto slot = std::rbegin(expected); slot != std::rend(expected); ++slot) {
    cursor.StepBack(2, 3);
    EXPECT_EQ(cursor.Width, slot->width);
    EXPECT_EQ(cursor.Length, slot->length);
    EXPECT_EQ(cursor.Height, slot->height);
  }
}

// Deriving from RecyclingWorld lets the tests call MakePlace, MakeCarrier and StepFor directly.
// The tests that build their own yard still use this fixture for MoveTo and the two positions.
struct WarehousePlaceTest : ::testing::Test, RecyclingWorld {
  /// Loads the support objects and whatever `build` adds.
  void Build(const std::function<void(engine::Scene&)>& build) {
    // The support objects and the test's own objects go into the same load, support first. A place
    // hidden inside `build` is therefore hidden before it can restore anything.
    world.scene().Load([&](engine::Scene& scene) {
      BuildSupport(scene);
      build(scene);
    });
  }
  int Saved(int id) { return world.prefs().GetInt(SavedKeys::WarehousePlaceValue.Of(id)); }
  static glm::vec3 Anchor(const WarehousePlace& place) {
    return place.resourceWarehousePoints->transform().position();
  }
  // The offset is a plain difference of positions, not turned into the platform's own axes, so a
  // grid that followed the platform's rotation would show up as wrong offsets. The index is not
  // checked here: make sure the place holds enough boxes before calling.
  static glm::vec3 SlotOf(const WarehousePlace& place, std::size_t index) {
    return place._recycleItems[index]->transform().position() - Anchor(place);
  }
  /// Seconds of frames until `bag` holds `count` boxes, or none within `limit` seconds.
  std::optional<float> SecondsUntil(const PlayerBag& bag, std::size_t count, float limit) {
    // The time returned includes the frame that handed the box, so the earliest possible answer is
    // one step, not zero. The extra half step in the loop bound absorbs float rounding: with a
    // step of 0.02 s and a limit of 0.1 s the bound is 0.11, and the fifth frame still runs if the
    // sum lands slightly above 0.1.
    const float step = world.time().fixedDeltaTime();
    for (float t = step; t < limit + step * 0.5f; t += step) {
      world.Frame(step);
      if (bag.recycleItem.size() >= count) return t;
    }
    return std::nullopt;
  }
  static void MoveTo(PlayerBag& bag, glm::vec3 position) { bag.transform().SetPosition(position); }

  static constexpr glm::vec3 kOnPlace{0.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kAway{10.0f, 0.0f, 0.0f};
};

// Boxes lie 0.5 apart along x and 0.7 apart along negative z, and a layer is 0.36 high. Box 4 has
// width 0 and length 2, which gives (0, 0, -1.4); box 6 is the first of the second layer and sits
// 0.36 above box 0.
TEST_F(WarehousePlaceTest, BoxesFillALayerOfATwoByThreeGridAlongTheWorldAxesThenStackUp) {
  WarehousePlace* place = nullptr;
  Build([&](engine::Scene& scene) {
    place = &MakePlace(scene, 1, 2, 3, {4.0f, 0.0f, 2.0f});
    // The grid follows the world axes, not the platform's own turn.
    place->transform().SetRotation(engine::Euler({0.0f, 45.0f, 0.0f}));
  });
  for (int i = 0; i < 7; ++i) place->AddItem(1);
  const glm::vec3 expected[] = {{0.0f, 0.0f, 0.0f},  {0.5f, 0.0f, 0.0f},  {0.0f, 0.0f, -0.7f},
                                {0.5f, 0.0f, -0.7f}, {0.0f, 0.0f, -1.4f}, {0.5f, 0.0f, -1.4f},
                                {0.0f, 0.36f, 0.0f}};
  // This stops the test on a wrong count, since the loop below indexes the list up to 6.
  ASSERT_EQ(place->ItemInWarehouse(), 7);
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::distance(SlotOf(*place, i), expected[i]), 1e-5f);
    const engine::Transform& box = place->_recycleItems[i]->transform();
    // A box has no parent and no turn of its own, even though the platform is turned by 45
    // degrees.
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_EQ(box.rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(place->_recycleItems[i]->ID, 1);
  }
  EXPECT_EQ(Saved(1), 7);
}

// Red is 0.3 for type 3 here and 0.2 for type 2 in the restore test, so a colour taken from the
// wrong type would be noticed. The place with id 200 shows its product inside the box instead.
TEST_F(WarehousePlaceTest, MaterialBoxesTakeTheirTypesColourAndProductBoxesShowTheProduct) {
  WarehousePlace* material = nullptr;
  WarehousePlace* output = nullptr;
  Build([&](engine::Scene& scene) {
    // The two places share a scene but save under separate keys, so each must end with a count of
    // 1.
    material = &MakePlace(scene, 3, 2, 2);
    output = &MakePlace(scene, 200, 2, 2, {5.0f, 0.0f, 0.0f});
  });
  material->AddItem(3);
  output->AddItem(200);
  const auto* renderer =
      material->_recycleItems[0]->gameObject().GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FLOAT_EQ(renderer->material.color.r, 0.3f);
  const RecycleItem& product = *output->_recycleItems[0];
  EXPECT_TRUE(product._innerBoxSet);
  EXPECT_EQ(product._innerBox->name(), "Product200");
  EXPECT_EQ(Saved(3), 1);
  EXPECT_EQ(Saved(200), 1);
}

TEST_F(WarehousePlaceTest, RestoresItsSavedBoxesOnceWhenItsBuildingIsShown) {
  world.prefs().SetInt(SavedKeys::WarehousePlaceValue.Of(2), 3);
  world.prefs().SetInt(SavedKeys::WarehousePlaceValue.Of(200), 2);
  WarehousePlace* material = nullptr;
  WarehousePlace* output = nullptr;
  Build([&](engine::Scene& scene) {
    material = &MakePlace(scene, 2, 2, 3);
    output = &MakePlace(scene, 200, 2, 3, {5.0f, 0.0f, 0.0f});
    // Both places are hidden while the scene is still being built, so that showing them later is
    // what triggers the restore.
    material->gameObject().SetActive(false);
    output->gameObject().SetActive(false);
  });
  EXPECT_EQ(material->ItemInWarehouse(), 0) << "a hidden building restores nothing";
  material->gameObject().SetActive(true);
  output->gameObject().SetActive(true);
  ASSERT_EQ(material->ItemInWarehouse(), 3);
  ASSERT_EQ(output->ItemInWarehouse(), 2);
  for (const auto& box : material->_recycleItems) {
    EXPECT_EQ(box->ID, 2);
    const auto* renderer = box->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(renderer->material.color.r, 0.2f);
  }
  for (const auto& box : output->_recycleItems) {
    EXPECT_EQ(box->ID, 200);
    EXPECT_TRUE(box->_innerBoxSet);
  }
  // Restored boxes go through the same slots as added ones: the third box has width 0 and length
  // 1, hence 0.7 along negative z.
  EXPECT_LT(glm::distance(SlotOf(*material, 2), glm::vec3(0.0f, 0.0f, -0.7f)), 1e-5f);
  // A second restore on top of the first would give 6 boxes here and could save that number too.
  material->gameObject().SetActive(false);
  material->gameObject().SetActive(true);
  EXPECT_EQ(material->ItemInWarehouse(), 3) << "enabling again must not pile the save on top";
  EXPECT_EQ(Saved(2), 3);
}

// The starters depend on whether a count was ever stored, not on the count being zero. A stored 0
// means the boxes were taken, and giving two more would hand them out again in every session.
TEST(WarehousePlaceStart, TheFirstMachinesPlaceGetsTwoStarterProductsOncePerSave) {
  struct StartCase {
    int placeId;
    std::optional<int> saved;
    int boxes;
  };
  const StartCase cases[] = {
      {100, std::nullopt, 2},  // a new game
      {100, 0, 0},             // the starters were taken in an earlier session
      {100, 5, 5},             // restored, no starters on top
      {200, std::nullopt, 0},  // only the first machine's place
  };
  for (const StartCase& c : cases) {
    // The -1 only labels the cases without a stored count in the trace; it is never written to the
    // preferences.
    SCOPED_TRACE(::testing::Message()
                 << "place " << c.placeId << " saved " << c.saved.value_or(-1));
    RecyclingWorld yard;
    const std::string key = SavedKeys::WarehousePlaceValue.Of(c.placeId);
    // The key is left out entirely when there is no value, since writing 0 would turn the new game
    // into the second case.
    if (c.saved) yard.world.prefs().SetInt(key, *c.saved);
    WarehousePlace* place = nullptr;
    yard.world.scene().Load([&](engine::Scene& scene) {
      yard.BuildSupport(scene);
      place = &RecyclingWorld::MakePlace(scene, c.placeId, 2, 3);
    });
    EXPECT_EQ(place->ItemInWarehouse(), c.boxes);
    // The starters are counted in the save as well, so a new game at place 100 ends with 2 stored.
    EXPECT_EQ(yard.world.prefs().GetInt(key), c.boxes);
    for (const auto& box : place->_recycleItems) EXPECT_EQ(box->ID, c.placeId);
  }
}

// A float equal to a whole, non-negative number counts as a box count. Values such as 2.5 or -5
// restore nothing and stay as they were, and in each case the log names the key.
TEST(WarehousePlaceRestore, ACountSavedAsAFloatRestoresByItsValueOrElseNoneAndKeepsTheValue) {
  struct Row {
    const char* name;
    float saved;
    int boxes;
    engine::PreferenceValue storedAfter;
  };
  const Row rows[] = {
      {"a whole count", 3.0f, 3, 3},  // restoring saves the count again, as an int
      {"a fraction", 2.5f, 0, 2.5f},  // not the game's count: left for the game to overwrite
      {"a negative count", -5.0f, 0, -5.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string key = SavedKeys::WarehousePlaceValue.Of(2);
    // The preferences are filled through the constructor because SetInt would store an int, and
    // this test needs a float under the key.
    RecyclingWorld yard({{key, row.saved}});
    WarehousePlace* place = nullptr;
    yard.world.scene().Load([&](engine::Scene& scene) {
      yard.BuildSupport(scene);
      place = &RecyclingWorld::MakePlace(scene, 2, 2, 3);
    });
    EXPECT_EQ(place->ItemInWarehouse(), row.boxes);
    // The raw entry is compared because GetInt returns an int and could not show that 2.5 was left
    // untouched.
    EXPECT_EQ(yard.world.prefs().entries().at(key), row.storedAfter);
    EXPECT_TRUE(yard.world.log().Contains("'" + key + "' holds the float"));
  }
}

TEST_F(WarehousePlaceTest, HandsTheTopBoxAtOnceThenOneEveryQuarterSecond) {
  WarehousePlace* place = nullptr;
  PlayerBag* bag = nullptr;
  Build([&](engine::Scene& scene) {
    place = &MakePlace(scene, 0, 2, 3);
    bag = &MakeCarrier(scene, "Player", kAway);
  });
  for (int i = 0; i < 3; ++i) place->AddItem(0);
  // Room for more than three boxes, so the pace of the hand-over is the only thing that limits
  // this test.
  bag->UpdateCapacity(20);
  // The place drops each box from its list as it hands it over, so the original order is copied
  // first.
  const std::vector<engine::Ref<RecycleItem>> placed = place->_recycleItems;
  StepFor(0.1f);
  MoveTo(*bag, kOnPlace);

  const float step = world.time().fixedDeltaTime();
  const std::optional<float> first = SecondsUntil(*bag, 1, 0.1f);
  ASSERT_TRUE(first);
  EXPECT_LE(*first, step + 1e-4f) << "the first box comes in the frame of entry";
  EXPECT_EQ(Saved(0), 2);
  for (std::size_t n = 2; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // Each gap starts at the frame that delivered the previous box. With a step of 0.02 s it may
    // lie between 0.25 and 0.29 s, because the wait ends on a whole frame and the hand-over may
    // need one more.
    const std::optional<float> gap = SecondsUntil(*bag, n, 1.0f);
    ASSERT_TRUE(gap);
    EXPECT_GE(*gap, 0.25f - 1e-4f);
    EXPECT_LE(*gap, 0.25f + 2.0f * step + 1e-4f);
    EXPECT_EQ(Saved(0), static_cast<int>(3 - n));
  }
  // Top first: the stack holds them in the reverse of their arrival.
  ASSERT_EQ(bag->recycleItem.size(), 3u);
  // Box 2 was placed last and leaves first, so stack position 0 holds placed[2] and position 2
  // holds placed[0].
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bag->recycleItem[i], placed[2 - i]);
  EXPECT_EQ(place->ItemInWarehouse(), 0);
}

// A worker passing over a place that is not its current one must not be loaded there. Both runs do
// the same walk and differ only in currentSource.
TEST(WarehousePlaceWorker, ServesAWorkerOnlyWhileItIsThatWorkersCurrentPlace) {
  for (const bool current : {false, true}) {
    SCOPED_TRACE(current ? "its current place" : "another place");
    RecyclingWorld yard;
    WarehousePlace* place = nullptr;
    PlayerBag* bag = nullptr;
    RecordingWorker* worker = nullptr;
    yard.world.scene().Load([&](engine::Scene& scene) {
      yard.BuildSupport(scene);
      place = &RecyclingWorld::MakePlace(scene, 0, 2, 3);
      bag = &RecyclingWorld::MakeCarrier(scene, "Worker", {10.0f, 0.0f, 0.0f});
      worker = &bag->gameObject().AddComponent<RecordingWorker>();
    });
    for (int i = 0; i < 2; ++i) place->AddItem(0);
    if (current) worker->currentSource = place;
    yard.StepFor(0.1f);
    bag->transform().SetPosition({0.0f, 0.0f, 0.0f});
    yard.StepFor(1.0f);
    EXPECT_EQ(bag->recycleItem.size(), current ? 2u : 0u);
    EXPECT_EQ(place->ItemInWarehouse(), current ? 0 : 2);
    // front() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(worker->triggered.empty());
    // The first report carries the count from before any hand-over, which is 2 even in the run
    // where both boxes are taken.
    EXPECT_EQ(worker->triggered.front(), (std::pair<std::string, int>{"Place0", 2}))
        << "the worker hears of the boxes either way";
  }
}

// Three different reasons end in the same result: no box moves and the saved count stays as it
// was.
TEST_F(WarehousePlaceTest, GivesNothingToAnEmptyPlaceVisitorAFullStackOrAStackWithGarbage) {
  struct VisitCase {
    const char* name;
    int boxes;
    std::function<void(PlayerBag&)> prepare;
  };
  const VisitCase cases[] = {
      {"empty place", 0, [](PlayerBag&) {}},
      {"full stack", 2, [](PlayerBag& b) { b._itemCounter = b.MaxCapacity() + 1; }},
      {"garbage", 2, [](PlayerBag& b) { b._isGarbage = true; }},
  };
  for (const VisitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecyclingWorld yard;
    WarehousePlace* place = nullptr;
    PlayerBag* bag = nullptr;
    yard.world.scene().Load([&](engine::Scene& scene) {
      yard.BuildSupport(scene);
      place = &RecyclingWorld::MakePlace(scene, 1, 2, 3);
      bag = &RecyclingWorld::MakeCarrier(scene, "Player", kAway);
    });
    for (int i = 0; i < c.boxes; ++i) place->AddItem(1);
    c.prepare(*bag);
    yard.StepFor(0.1f);
    MoveTo(*bag, kOnPlace);
    // A second covers several quarter-second intervals, so a hand-over that was merely late would
    // still be caught.
    yard.StepFor(1.0f);
    EXPECT_TRUE(bag->recycleItem.empty());
    EXPECT_EQ(place->ItemInWarehouse(), c.boxes);
    EXPECT_EQ(yard.world.prefs().GetInt(SavedKeys::WarehousePlaceValue.Of(1)), c.boxes);
  }
}

// Only one carrier is served at a time. The second takes over from the first on entry, and when
// the first leaves, serving ends even for the one still standing there.
TEST_F(WarehousePlaceTest, ServesTheCarrierThatEnteredLastAndStopsWhenAnyCarrierLeaves) {
  WarehousePlace* place = nullptr;
  PlayerBag* first = nullptr;
  PlayerBag* second = nullptr;
  Build([&](engine::Scene& scene) {
    place = &MakePlace(scene, 0, 2, 3);
    first = &MakeCarrier(scene, "First", kAway);
    second = &MakeCarrier(scene, "Second", -kAway);
  });
  // Five boxes leave three at the end, so the second carrier's wait cannot be explained by an
  // empty place.
  for (int i = 0; i < 5; ++i) place->AddItem(0);
  first->UpdateCapacity(20);
  second->UpdateCapacity(20);
  StepFor(0.1f);
  MoveTo(*first, kOnPlace);
  ASSERT_TRUE(SecondsUntil(*first, 1, 0.1f));
  MoveTo(*second, {0.3f, 0.0f, 0.0f});
  // The limit is longer than a quarter second, since the wait from the box just given to the first
  // carrier may still have to run out.
  ASSERT_TRUE(SecondsUntil(*second, 1, 0.3f));
  EXPECT_EQ(first->recycleItem.size(), 1u);
  MoveTo(*first, kAway);
  StepFor(1.0f);
  EXPECT_EQ(second->recycleItem.size(), 1u) << "the one still standing there waits";
  EXPECT_EQ(place->ItemInWarehouse(), 3);
}

TEST_F(WarehousePlaceTest, ABoxAddedWhileTheCarrierStandsThereIsHandedWithinAQuarterSecond) {
  // Added right after the last hand-over, a little later, or long after.
  for (float wait : {0.0f, 0.1f, 1.0f}) {
    SCOPED_TRACE(wait);
    RecyclingWorld yard;
    WarehousePlace* place = nullptr;
    PlayerBag* bag = nullptr;
    yard.world.scene().Load([&](engine::Scene& scene) {
      yard.BuildSupport(scene);
      place = &RecyclingWorld::MakePlace(scene, 4, 2, 3);
      bag = &RecyclingWorld::MakeCarrier(scene, "Player", kOnPlace);
    });
    bag->UpdateCapacity(20);
    yard.StepFor(0.5f);
    EXPECT_TRUE(bag->recycleItem.empty()) << "nothing on the place yet";
    place->AddItem(4);
    yard.StepFor(0.1f);
    // Nothing had been handed over before, so no wait is pending and the first box arrives within
    // 0.1 s.
    ASSERT_EQ(bag->recycleItem.size(), 1u);
    yard.StepFor(wait);
    place->AddItem(4);
    const float step = yard.world.time().fixedDeltaTime();
    std::optional<float> handed;
    // SecondsUntil steps the fixture's own world, while this test runs a separate yard, so the
    // loop is written out here.
    for (float t = step; t < 1.0f && !handed; t += step) {
      yard.world.Frame(step);
      if (bag->recycleItem.size() == 2) handed = t;
    }
    ASSERT_TRUE(handed);
    // The countdown left by the last hand-over runs while the place works again: 0.25 s in whole
    // frames, then the frame that hands.
    EXPECT_LE(*handed, 0.25f + 2.0f * step + 1e-4f);
  }
}

// Five boxes fill slots 0 to 4, and the carrier takes those in 4 and 3. The two new boxes must
// land in 3 and then 4, at (0.5, 0, -0.7) and (0, 0, -1.4), with no gap and no overlap.
TEST_F(WarehousePlaceTest, TakenBoxesFreeTheHighestSlotsAndNewBoxesRefillThemLowestFirst) {
  WarehousePlace* place = nullptr;
  PlayerBag* bag = nullptr;
  Build([&](engine::Scene& scene) {
    place = &MakePlace(scene, 2, 2, 3);
    bag = &MakeCarrier(scene, "Player", kAway);
  });
  for (int i = 0; i < 5; ++i) place->AddItem(2);
  bag->UpdateCapacity(-1);  // holds two boxes
  StepFor(0.1f);
  MoveTo(*bag, kOnPlace);
  // Long enough for more than two hand-overs, so it is the carrier's capacity that leaves three
  // boxes behind.
  StepFor(1.0f);
  ASSERT_EQ(bag->recycleItem.size(), 2u);
  EXPECT_EQ(Saved(2), 3);
  MoveTo(*bag, kAway);
  StepFor(0.1f);
  place->AddItem(2);
  place->AddItem(2);
  ASSERT_EQ(place->ItemInWarehouse(), 5);
  EXPECT_LT(glm::distance(SlotOf(*place, 3), glm::vec3(0.5f, 0.0f, -0.7f)), 1e-5f);
  EXPECT_LT(glm::distance(SlotOf(*place, 4), glm::vec3(0.0f, 0.0f, -1.4f)), 1e-5f);
  EXPECT_EQ(Saved(2), 5);
}

TEST_F(WarehousePlaceTest, AMissingBoxTemplateAddsNothingAndKeepsTheSave) {
  world.prefs().SetInt(SavedKeys::WarehousePlaceValue.Of(1), 4);
  WarehousePlace* place = nullptr;
  // The scene is loaded without BuildSupport, so no box template exists when the place tries to
  // restore its 4 boxes.
  world.scene().Load([&](engine::Scene& scene) { place = &MakePlace(scene, 1, 0, 3); });
  EXPECT_EQ(place->ItemInWarehouse(), 0);
  // Saving the 0 boxes actually present would lose the player's stock, so the stored 4 has to
  // survive.
  EXPECT_EQ(Saved(1), 4);
  EXPECT_TRUE(world.log().Contains("box template"));
}

}  // namespace
}  // namespace game
