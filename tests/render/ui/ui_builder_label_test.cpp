/*
 * Checks how labels in a scene become vertices and draw commands. The fixture holds a scene with
 * one canvas, the shared font and a builder. A test adds labels, builds for a given screen size
 * and compares the draw list with the same text laid out directly and moved to the expected spot.
 * The tests cover alignment, scaling, the labels that are left out, and plates and outlines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/text_label.h"
#include "render/text/font_atlas.h"
#include "render/text/text_layout.h"
#include "render/ui/ui_builder.h"
#include "tests/render/support/test_font.h"
#include "tests/render/ui/ui_test_scene.h"

namespace render {
namespace {

struct UiBuilderLabels : ::testing::Test {
  // Runs after the members' own initialisers, so the scene already exists and this replaces the
  // null given to `hud`.
  UiBuilderLabels() { hud = &scene.AddCanvas("Hud"); }

  engine::TextLabel& AddLabel(engine::GameObject& parent, engine::TextAlignment alignment) {
    // The box spans (100, 100) to (500, 200) in reference units, so its centre is (300, 150). The
    // expected positions in the tests follow from these numbers.
    auto& label =
        scene.AddBox("Label", parent, {100, 100}, {400, 100}).AddComponent<engine::TextLabel>();
    label.text = "Gold 12";
    label.fontSize = 40;
    label.alignment = alignment;
    return label;
  }

  /// Expects the builder's glyphs to be the layout at `fontSize` moved to `anchor` (pixels).
  void ExpectGlyphsAt(const engine::TextLabel& label, float fontSize, glm::vec2 anchor) {
    const TextBlock block = LayoutText(*font, label.runs(), fontSize, label.alignment);
    const auto& vertices = builder.drawList().vertices();
    // Without this check an empty layout would match an empty draw list, and the loop would
    // compare nothing.
    ASSERT_FALSE(block.quads.empty());
    // Four vertices to a quad: the first is its minimum corner and the third the opposite one. The
    // count covers the whole draw list, so nothing else may be visible in the scene.
    ASSERT_EQ(vertices.size(), 4 * block.quads.size());
    for (std::size_t i = 0; i < block.quads.size(); ++i) {
      EXPECT_NEAR(vertices[4 * i].position.x, anchor.x + block.quads[i].min.x, 1e-3f);
      EXPECT_NEAR(vertices[4 * i].position.y, anchor.y + block.quads[i].min.y, 1e-3f);
      EXPECT_NEAR(vertices[4 * i + 2].position.x, anchor.x + block.quads[i].max.x, 1e-3f);
      EXPECT_EQ(vertices[4 * i + 2].uv, block.quads[i].uvMax);
    }
    // All glyphs must share one command that uses the font's mask.
    ASSERT_EQ(builder.drawList().commands().size(), 1u);
    EXPECT_EQ(builder.drawList().commands()[0].mask, Mask2D::kFont);
  }

  binwright::testing::UiTestScene scene;
  const FontAtlas* font = binwright::testing::TestFont();
  engine::GameObject* hud = nullptr;
  UiBuilder builder;
};

TEST_F(UiBuilderLabels, PlacesTextAtTheEdgeOrCentreItsAlignmentNamesAndCentresItVertically) {
  ASSERT_TRUE(font);
  const struct {
    engine::TextAlignment alignment;
    float x;
  } rows[] = {{engine::TextAlignment::kLeft, 50},
              {engine::TextAlignment::kCenter, 150},
              {engine::TextAlignment::kRight, 250}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.alignment));
    engine::TextLabel& label = AddLabel(*hud, row.alignment);
    // Half the reference size on this screen: the label spans (50, 50)..(250, 100).
    builder.Build(scene.world.scene(), {{540, 960}}, font);
    // The font size halves from 40 to 20 like the box. The anchor's y is 75, the middle between 50
    // and 100, for all three alignments.
    ExpectGlyphsAt(label, 20, {row.x, 75});
    // Hidden before the next round, whose vertex count would otherwise include this label too.
    label.gameObject().SetActive(false);
  }
}

TEST_F(UiBuilderLabels, ScalesTextWithTheWindowItIsIn) {
  ASSERT_TRUE(font);
  engine::GameObject& window = scene.AddBox("Window", *hud, {0, 0}, {1080, 1920});
  engine::TextLabel& label = AddLabel(window, engine::TextAlignment::kLeft);
  // The screen has the full reference size here, so the halving comes from the window alone: the
  // left edge goes from 100 to 50, the vertical centre from 150 to 75 and the font size from 40 to
  // 20.
  window.transform().SetLocalScale({0.5f, 0.5f, 1});
  builder.Build(scene.world.scene(), {{1080, 1920}}, font);
  ExpectGlyphsAt(label, 20, {50, 75});
}

TEST_F(UiBuilderLabels, LeavesWorldLabelsToTheScenePassAndLabelsOutWithoutAFont) {
  ASSERT_TRUE(font);
  // Still in the scene for the second build below, where it must again add nothing.
  AddLabel(*hud, engine::TextAlignment::kCenter).space = engine::TextSpace::kWorld;
  builder.Build(scene.world.scene(), {{1080, 1920}}, font);
  EXPECT_TRUE(builder.drawList().empty());

  // The image sits on the same object as the label, so the single command expected shows that a
  // missing font drops the text and not the whole object.
  AddLabel(*hud, engine::TextAlignment::kCenter).gameObject().AddComponent<engine::Image>();
  builder.Build(scene.world.scene(), {{1080, 1920}}, nullptr);
  ASSERT_EQ(builder.drawList().commands().size(), 1u) << "the image still draws";
  EXPECT_EQ(builder.drawList().commands()[0].mask, Mask2D::kWhite);
}

TEST_F(UiBuilderLabels, APlateAndTheOutlinedGlyphsOnItDrawInTheFontsOneCommand) {
  ASSERT_TRUE(font);
  engine::TextLabel& label = AddLabel(*hud, engine::TextAlignment::kCenter);
  // As bytes this becomes (0, 0, 51, 255), since 0.2 * 255 is 51.
  label.outline = {0.0f, 0.0f, 0.2f, 1.0f};
  label.plate = {0.1f, 0.2f, 0.3f, 1.0f};
  builder.Build(scene.world.scene(), {{1080, 1920}}, font);
  const TextBlock block = LayoutText(*font, label.runs(), 40, label.alignment);
  const auto& vertices = builder.drawList().vertices();
  ASSERT_EQ(vertices.size(), 4 * (3 + block.quads.size())) << "three pieces of plate, then text";
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    SCOPED_TRACE(i);
    // The plate's three quads come first with four vertices each, so indices 0 to 11 belong to it.
    // Coming first in the list puts it behind the text.
    const bool plate = i < 12;
    EXPECT_EQ(vertices[i].color, plate ? ToBytes(label.plate) : ToBytes(label.color));
    // The plate carries no outline even though its label has one.
    EXPECT_EQ(vertices[i].outline, plate ? glm::u8vec4(0) : glm::u8vec4(0, 0, 51, 255));
  }
  // Behind the glyphs, on the label's centre.
  EXPECT_NEAR(vertices[0].position.x + vertices[4 * 2 + 2].position.x, 2 * 300.0f, 1e-2f);
  // Vertices 0 and 2 are opposite corners of the first piece, and their sum is twice its centre.
  // One piece is enough for y; for x above, the far corner comes from the last piece.
  EXPECT_NEAR(vertices[0].position.y + vertices[2].position.y, 2 * 150.0f, 1e-2f);
  ASSERT_EQ(builder.drawList().commands().size(), 1u);
  EXPECT_EQ(builder.drawList().commands()[0].mask, Mask2D::kFont);

  // An alpha of zero turns off outline and plate, whatever the other channels still hold.
  label.outline.a = 0.0f;
  label.plate.a = 0.0f;
  builder.Build(scene.world.scene(), {{1080, 1920}}, font);
  // The builder is used again, so this count also shows that a build replaces the earlier draw
  // list and does not add to it.
  ASSERT_EQ(builder.drawList().vertices().size(), 4 * block.quads.size()) << "no plate";
  EXPECT_EQ(builder.drawList().vertices()[0].outline.a, 0) << "no outline";
}

}  // namespace
}  // namespace render
