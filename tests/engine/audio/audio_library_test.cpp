/*
 * Loads scene texts with an audio section and checks that the clip names in component fields turn
 * into the clips held by the world's audio library. The texts pass through the scene loader, which
 * finds components by registered type name, so the fixture registers its own component before any
 * load. A second load adds to the same world, while a failed one must leave neither clips nor
 * objects behind.
 */
#include "engine/audio/audio_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

/// The game's sound manager keeps its clips in an array.
class SoundBank : public Component {
 public:
  // Filled from a JSON array of clip names, in the order of the array; the same name may stand in
  // it more than once.
  std::vector<ClipRef> clips;
  // A null in the scene text leaves this reference empty and is not an error.
  ClipRef fallback;
};

struct AudioSceneTest : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so the world is fresh every time, while the
  // registration goes to the one global registry again.
  AudioSceneTest() {
    TypeRegistry::Global()
        .Add<SoundBank>("SoundBank")
        .Field("clips", &SoundBank::clips)
        .Field("fallback", &SoundBank::fallback);
    world.log().SetSink([](Log::Level, std::string_view) {});
  }
  // "yard.json" is only the label that error messages begin with; the scene itself comes from the
  // text.
  bool Load(const std::string& text) { return LoadScene(world, "yard.json", text, error); }

  World world;
  std::string error;
};

TEST_F(AudioSceneTest, ClipsOfTheFileResolveInFieldsAndArraysWhereverTheSectionStands) {
  // Objects come before the section: names resolve once the whole file is read.
  ASSERT_TRUE(Load(R"({
    "objects": [{"name": "Sound", "components": [
      {"type": "SoundBank", "clips": ["coin", "music", "coin"], "fallback": null},
      {"type": "AudioSource", "clip": "music", "volume": 0.5}]}],
    "audio": {"clips": {"coin": {"length": 0.25}, "music": {"length": 12, "loop": true}}}
  })"))
      << error;
  GameObject* sound = world.scene().Find("Sound");
  auto* bank = sound->GetComponent<SoundBank>();
  // The library holds two clips, but the array keeps all three entries, and both "coin" entries
  // refer to the same clip.
  ASSERT_EQ(bank->clips.size(), 3u);
  EXPECT_EQ(bank->clips[0].clip, world.audio().Find("coin"));
  EXPECT_EQ(bank->clips[1].clip, world.audio().Find("music"));
  EXPECT_EQ(bank->clips[2].clip, world.audio().Find("coin"));
  EXPECT_TRUE(bank->fallback.empty());
  EXPECT_FLOAT_EQ(world.audio().Find("coin")->length, 0.25f);
  EXPECT_TRUE(world.audio().Find("music")->loop);

  auto* source = sound->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip().clip, world.audio().Find("music"));
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  // The way back: written out as JSON, the field gives the clip's name and not its length or loop
  // flag.
  const ComponentTypeInfo* type = TypeRegistry::Global().Find(*source);
  EXPECT_EQ(type->FindField("clip")->Write(*source), nlohmann::json("music"));
}

TEST_F(AudioSceneTest, ALaterFileNamesClipsOfAnEarlierOneAndReplacesThoseItRedefines) {
  ASSERT_TRUE(Load(R"({"audio": {"clips": {"coin": {"length": 0.25}}},
                       "objects": [{"name": "Old", "components": [{"type": "AudioSource", "clip": "coin"}]}]})"))
      << error;
  // Taken before the second load, as looking up "coin" afterwards gives the new clip of 0.5 s.
  const auto first = world.audio().Find("coin");
  ASSERT_TRUE(Load(R"({"audio": {"clips": {"coin": {"length": 0.5}}},
                       "objects": [{"name": "New", "components": [{"type": "SoundBank", "clips": ["coin"]}]}]})"))
      << error;
  EXPECT_FLOAT_EQ(world.audio().Find("coin")->length, 0.5f);
  EXPECT_FLOAT_EQ(world.scene().Find("New")->GetComponent<SoundBank>()->clips[0].clip->length,
                  0.5f);
  // This compares which clip it is, not how long it is: redefining a name changes what later
  // lookups find, not what earlier components already hold.
  EXPECT_EQ(world.scene().Find("Old")->GetComponent<AudioSource>()->clip().clip, first)
      << "a source keeps the clip it was given";
}

TEST_F(AudioSceneTest, ABadFileSaysWhereAndKeepsNoneOfItsClips) {
  // Some rows expect the file label and others only the path inside the file, which works because
  // the message just has to contain the text. In the array row "bling" is the second entry, hence
  // clips[1].
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } rows[] = {
      {"unknown clip",
       R"({"audio": {"clips": {"coin": {"length": 0.25}}},
           "objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "bling"}]}]})",
       "yard.json: objects[0].components[0].clip: no audio clip is named \"bling\""},
      {"unknown clip in an array",
       R"({"audio": {"clips": {"coin": {"length": 0.25}}},
           "objects": [{"name": "A", "components": [{"type": "SoundBank", "clips": ["coin", "bling"]}]}]})",
       "objects[0].components[0].clips[1]: no audio clip is named \"bling\""},
      {"clip that is not a name",
       R"({"audio": {"clips": {"coin": {"length": 0.25}}},
           "objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": 3}]}]})",
       "objects[0].components[0].clip: expected the name of an audio clip"},
      {"clip without a length", R"({"audio": {"clips": {"coin": {"loop": true}}}})",
       "yard.json: audio.clips.coin: expected a clip"},
      {"negative length", R"({"audio": {"clips": {"coin": {"length": -1}}}})",
       "audio.clips.coin.length: expected a length of 0 seconds or more"},
      {"unknown clip field", R"({"audio": {"clips": {"coin": {"length": 1, "pitch": 2}}}})",
       "audio.clips.coin.pitch: unknown field"},
      {"unknown section key", R"({"audio": {"sounds": {}}})", "audio.sounds: unknown key"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, a message left by the row before could be taken for the one expected here.
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
    // In the first three rows "coin" itself is valid and the mistake is in an object, so clips
    // already read have to be dropped too. The rows share one world, so anything left behind would
    // also fail the rows after it.
    EXPECT_TRUE(world.audio().clips().empty()) << "a bad file loads no clip";
    EXPECT_EQ(world.scene().objectCount(), 0u);
  }
}

}  // namespace
}  // namespace engine
