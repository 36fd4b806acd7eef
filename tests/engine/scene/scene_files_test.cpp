// Includes: a scene split into files, read from memory here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_library.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/scene/loader_fixture.h"

namespace engine::testing_loader {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(LoaderTest, AnIncludeStandsWhereItIsWrittenAndNamesFilesFromItsOwnFolder) {
  // The include is relative to this file, so "deco/sun.json" is read as "yard/deco/sun.json" and
  // not from the folder of yard.json.
  files["yard/ground.json"] = R"({"objects": [{"name": "Floor"}, {"include": "deco/sun.json"}]})";
  // "../Floor" goes up from Sun to the parent it gets where the include stands, Yard, and down to
  // an object of another file. References thus follow the finished scene tree, not the borders
  // between files.
  files["yard/deco/sun.json"] = R"({"objects": [{"name": "Sun",
      "components": [{"type": "Mover", "target": {"ref": "../Floor"}}]}]})";
  // Included among objects but bringing templates too: the template is registered, and only the
  // instance takes a place in the list.
  files["yard/places.json"] = R"({
    "templates": [{"name": "Place", "children": [{"name": "Pad"}],
                   "components": [{"type": "Mover", "target": {"ref": "./Pad"}}]}],
    "objects": [{"instance": "Place", "name": "Paper"}]})";
  files["shared.json"] = R"({"templates": [{"name": "Box"}]})";
  files["yard/canvas.json"] = R"({"objects": [{"name": "Canvas"}]})";
  ASSERT_TRUE(Load(R"({
    "templates": [{"include": "shared.json"}],
    "objects": [
      {"name": "Yard", "children": [
        {"include": "yard/ground.json"},
        {"include": "yard/places.json"},
        {"instance": "Place", "name": "Plastic"}
      ]},
      {"include": "yard/canvas.json"}
    ]
  })"))
      << error;
  // Included objects stand exactly where their include was written, between their neighbours, and
  // the place of each include sets the parent. The templates themselves do not appear, only their
  // copies with a Pad each.
  EXPECT_THAT(Paths(), ElementsAre("Yard", "Yard/Floor", "Yard/Sun", "Yard/Paper", "Yard/Paper/Pad",
                                   "Yard/Plastic", "Yard/Plastic/Pad", "Canvas"));
  EXPECT_EQ(Find("Yard/Sun").GetComponent<Mover>()->target.get(), &Find("Yard/Floor"));
  // The template's "./Pad" has to lead to the Pad of this copy, not to the template's own or to
  // the one under Paper.
  EXPECT_EQ(Find("Yard/Plastic").GetComponent<Mover>()->target.get(), &Find("Yard/Plastic/Pad"))
      << "a template of an included file serves the files read after it";
  EXPECT_NE(world.scene().FindTemplate("Box"), nullptr);
  EXPECT_NE(world.scene().FindTemplate("Place"), nullptr);
}

TEST_F(LoaderTest, TheSectionsOfEveryFileAreReadFirstAsOne) {
  // Leans on the including file three times: the clip "Idle", the layer "Vehicle" and the audio
  // clip "coin" are all defined there. Its own sections add a clip, a controller and a sound.
  files["truck.json"] = R"({
    "animation": {
      "clips": {"Run": {"length": 2}},
      "controllers": {"Truck": {"states": {"Parked": {"clip": "Idle"}}, "default": "Parked"}}},
    "audio": {"clips": {"horn": {"length": 0.5}}},
    "objects": [{"name": "Truck", "layer": "Vehicle",
                 "components": [{"type": "AudioSource", "clip": "coin"}]}]})";
  ASSERT_TRUE(Load(R"({
    "physics": {"layers": ["Default", "Vehicle"]},
    "animation": {"clips": {"Idle": {"length": 1}}},
    "audio": {"clips": {"coin": {"length": 0.25}}},
    "objects": [{"include": "truck.json"}]
  })"))
      << error;
  // Layers are numbered by their place in the list, so "Vehicle", after "Default", is 1.
  EXPECT_EQ(Find("Truck").layer(), 1) << "layers named in the first file, used in another";
  const AnimationLibrary& animation = world.animation().library();
  EXPECT_NE(animation.FindClip("Run"), nullptr);
  ASSERT_NE(animation.FindController("Truck"), nullptr)
      << "a controller of one file plays a clip of another";
  EXPECT_NE(world.audio().Find("horn"), nullptr);
  EXPECT_NE(world.audio().Find("coin"), nullptr);
}

TEST_F(LoaderTest, ABadIncludeSaysWhereAndLoadsNothing) {
  // Each row gives the included files and a part of the message expected. In the loop row,
  // yard.json includes part.json, which includes more/inner.json; its "../part.json" resolves to
  // part.json again, a file still being read, so the whole chain is reported.
  const struct {
    const char* name;
    std::map<std::string, std::string> files;
    const char* error;
  } rows[] = {
      {"missing file",
       {},
       "yard.json: objects[1].include: cannot read \"part.json\": no such file"},
      {"a loop",
       {{"part.json", R"({"objects": [{"include": "more/inner.json"}]})"},
        {"more/inner.json",
         R"({"objects": [{"name": "A", "children": [{"include": "../part.json"}]}]})"}},
       "more/inner.json: objects[0].children[0].include: the includes loop: yard.json -> "
       "part.json -> more/inner.json -> part.json (included from part.json: objects[0])"},
      {"a file including itself",
       {{"part.json", R"({"objects": [{"include": "./part.json"}]})"}},
       "the includes loop: yard.json -> part.json -> part.json"},
      {"syntax", {{"part.json", R"({"objects": [)"}}, "part.json: syntax: "},
      {"a bad field, named in its own file",
       {{"part.json",
         R"({"objects": [{"name": "B", "components": [{"type": "Mover", "speed": "x"}]}]})"}},
       "part.json: objects[0].components[0].speed: expected a number "
       "(included from yard.json: objects[1])"},
      {"a bad reference, found once every file is in",
       {{"part.json",
         R"({"objects": [{"name": "B", "components": [{"type": "Mover", "target": {"ref": "./Gone"}}]}]})"}},
       "part.json: objects[0].components[0].target: no object at \"./Gone\" from \"B\" "
       "(included from yard.json: objects[1])"},
      {"a root object named in two files",
       {{"part.json", R"({"objects": [{"name": "Yard"}]})"}},
       "part.json: objects[0].name: another root object is named \"Yard\""},
      {"a template named in two files",
       {{"part.json", R"({"templates": [{"name": "Crate"}]})"}},
       "part.json: templates[0].name: another template is named \"Crate\""},
      {"a clip named in two files",
       {{"part.json", R"({"audio": {"clips": {"coin": {"length": 1}}}})"}},
       "part.json: audio.clips.coin: also given by yard.json"},
      {"layers named in two files",
       {{"part.json", R"({"physics": {"layers": ["Default"]}})"}},
       "part.json: physics.layers: also given by yard.json"},
      {"a bad section entry, named in its own file",
       {{"part.json", R"({"audio": {"clips": {"horn": {"length": -1}}}})"}},
       "part.json: audio.clips.horn.length: expected a length of 0 seconds or more"},
      {"an unknown section, named in its own file",
       {{"part.json", R"({"weather": {}})"}},
       "part.json: weather: unknown section"},
      {"malformed include",
       {{"part.json", R"({"objects": [{"include": 3}]})"}},
       "part.json: objects[0]: expected an include: {\"include\": FILE}"},
      {"an include with more keys",
       {{"part.json", R"({"objects": [{"include": "a", "name": "A"}]})"}},
       "part.json: objects[0]: expected an include"},
      {"an absolute path",
       {{"part.json", R"({"objects": [{"include": "/etc/yard.json"}]})"}},
       "part.json: objects[0].include: expected a file name relative to this file's folder"},
      {"not an object", {{"part.json", R"([])"}}, "part.json: (top): expected an object"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Replaces the whole map, so no file of an earlier row can be read by a later one.
    files = row.files;
    // The same outer file serves every row. Its layers, coin clip, Crate template and Yard object
    // are there for the rows that give a name twice, and the include is the second object, hence
    // objects[1] in the messages.
    EXPECT_FALSE(Load(R"({
      "physics": {"layers": ["Default", "Crates"]},
      "audio": {"clips": {"coin": {"length": 0.25}}},
      "templates": [{"name": "Crate"}],
      "objects": [{"name": "Yard"}, {"include": "part.json"}]
    })"));
    EXPECT_THAT(error, HasSubstr(row.error));
    // The outer file is valid up to its include, yet none of its parts may remain either. All rows
    // share one world, so anything left behind would also upset the rows that follow.
    EXPECT_EQ(world.scene().objectCount(), 0u) << "a bad file loads nothing";
    EXPECT_EQ(world.scene().FindTemplate("Crate"), nullptr);
    // -1 means that no layer has this name, so the layers were not applied.
    EXPECT_EQ(world.physics().LayerIndex("Crates"), -1);
    EXPECT_TRUE(world.audio().clips().empty());
  }
}

TEST_F(LoaderTest, AFileIncludedAmongTemplatesHoldsNoObjects) {
  files["part.json"] = R"({"templates": [{"name": "Crate"}], "objects": [{"name": "A"}]})";
  // The template in the part is fine on its own, but the refusal covers the whole load, so Crate
  // is not kept.
  EXPECT_FALSE(Load(R"({"templates": [{"include": "part.json"}]})"));
  EXPECT_THAT(error, HasSubstr("part.json: objects: a file included among templates holds no "
                               "objects (included from yard.json: templates[0])"));
  EXPECT_EQ(world.scene().FindTemplate("Crate"), nullptr);
}

TEST_F(LoaderTest, IncludesAreBoundedInDepthAndSize) {
  // A chain with no loop in it, so only the depth bound can stop it. Counting yard.json as the
  // first file, f0 is the second and f14 the sixteenth; the include in f14 would open a
  // seventeenth and is the one named. The chain is cut long before f20, which does not exist.
  for (int i = 0; i < 20; ++i) {
    files["f" + std::to_string(i) + ".json"] =
        R"({"objects": [{"include": "f)" + std::to_string(i + 1) + R"(.json"}]})";
  }
  EXPECT_FALSE(Load(R"({"objects": [{"include": "f0.json"}]})"));
  EXPECT_THAT(error, HasSubstr("f14.json: objects[0].include: includes nest deeper than 16 files"));

  // Each file includes the next one four times over: 4^5 files in all.
  for (int i = 0; i < 5; ++i) {
    // The g5 file alone would be read 4^5 = 1024 times, well past 256. The chain from yard.json to
    // g5 is only seven files deep, so the depth bound stays out of it. Including the same file
    // again beside itself is no loop; only a file that is still open above counts as one.
    const std::string next = R"({"include": "g)" + std::to_string(i + 1) + R"(.json"})";
    files["g" + std::to_string(i) + ".json"] =
        R"({"objects": [)" + next + ", " + next + ", " + next + ", " + next + "]}";
  }
  files["g5.json"] = "{}";
  EXPECT_FALSE(Load(R"({"objects": [{"include": "g0.json"}]})"));
  EXPECT_THAT(error, HasSubstr("the scene reads more than 256 files"));

  // 17 MiB of spaces, over the bound of 16 MiB for all files together. The error is reported at
  // the include in yard.json and concerns the size, not the contents of the big file.
  files["big.json"] = R"({"objects": [], "padding": ")" + std::string(17u << 20, ' ') + "\"}";
  EXPECT_FALSE(Load(R"({"objects": [{"include": "big.json"}]})"));
  EXPECT_THAT(error, HasSubstr("yard.json: objects[0].include: the files of this scene hold more "
                               "than 16 MiB"));
}

}  // namespace
}  // namespace engine::testing_loader
