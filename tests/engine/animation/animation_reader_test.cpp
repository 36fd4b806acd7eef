/*
 * Exercises the reading of a scene file's "animation" section, from JSON text to the clips and
 * controllers in the world's library, and the error text for malformed sections. Read hands back
 * an empty string on success and otherwise a message that starts with the file name, so the tests
 * compare it whole. Where the section's place within a complete scene matters, LoadScene is used
 * instead and reports through its error parameter. Both routes end in the library of world_, which
 * must stay empty when the file it came from is refused. One sample section, a truck that drives
 * in, serves both the successful reads and the case of a good section in a bad file.
 */
#include "engine/animation/animation_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/rotation.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/animation/animation_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

using AnimationReader = testing::AnimationTest;

// The example of the section's format, as a scene file would hold it.
constexpr const char* kTruckSection = R"({
  "clips": {
    "TruckIn": {
      "length": 3, "loop": false,
      "curves": {
        ".":            {"position": [[0, [0, 0, -20]], [2.5, [0, 0, 0]]]},
        "Body/Door":    {"rotation": [[2.5, [0, 0, 0]], [3, [0, 90, 0]]]},
        "Body/Garbage": {"active": [[0, false], [2.5, true]]}
      },
      "events": [{"time": 2.5, "method": "SetGarbage", "argument": 3},
                 {"time": 1, "method": "Ping"}]
    },
    "Wait": {"curves": {".": {"scale": [[0, [1, 1, 1]], [0.5, [1, 2, 1]]]}}}
  },
  "controllers": {
    "Truck": {
      "parameters": {"in": "trigger", "run": "auto-reset", "loaded": true},
      "states": {"Idle": {"clip": "Wait", "speed": 2}, "In": {"clip": "TruckIn"}},
      "default": "Idle",
      "transitions": [
        {"from": "Idle", "to": "In", "when": ["in"]},
        {"from": "In", "to": "Idle", "exitTime": true},
        {"from": "*", "to": "Idle", "when": ["!loaded", "run"]}
      ]
    }
  }})";

// Reads the sample once and follows its parts into the library. The track indexes hold whether
// curves are kept in file order or sorted by key, because "." sorts before "Body/Door" and that
// before "Body/Garbage".
TEST_F(AnimationReader, ReadsClipsAndControllersIntoTheWorldsLibrary) {
  ASSERT_EQ(Read(kTruckSection), "");
  const AnimationLibrary& library = world_.animation().library();

  const auto in = library.FindClip("TruckIn");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->length, 3.0f);
  ASSERT_EQ(in->tracks.size(), 3u);
  EXPECT_EQ(in->tracks[0].path, "") << "\".\" is the animated object";
  EXPECT_EQ(in->tracks[1].path, "Body/Door");
  EXPECT_EQ(in->tracks[0].position[0].value, glm::vec3(0, 0, -20));
  // Multiplying by the inverse of the expected rotation leaves just the difference between the
  // two, whose angle is near 0 when they agree. Key 1 is the one at 3 s, a quarter turn about y.
  EXPECT_NEAR(glm::angle(in->tracks[1].rotation[1].value * glm::inverse(Euler({0, 90, 0}))), 0.0f,
              1e-4f)
      << "rotations are read as Euler degrees";
  // The file gives the event at 2.5 s first and the one at 1 s second, so finding Ping at index 0
  // proves that the reader sorted them. The single "argument" value 3 becomes a list of one
  // element.
  ASSERT_EQ(in->events.size(), 2u);
  EXPECT_EQ(in->events[0].method, "Ping") << "events are kept in time order";
  EXPECT_THAT(in->events[1].arguments, ElementsAre(nlohmann::json(3)));
  // Wait has keys at 0 s and 0.5 s and gives no length of its own, so 0.5 is taken from the last
  // key.
  EXPECT_EQ(library.FindClip("Wait")->length, 0.5f) << "no length: the latest key";

  const auto truck = library.FindController("Truck");
  ASSERT_TRUE(truck);
  ASSERT_EQ(truck->parameters.size(), 3u);
  // Parameters are looked up by name so that the test does not depend on the order in which the
  // reader stores them. The JSON value true does two jobs here: it makes the parameter a bool and
  // sets its default.
  const AnimatorParameter& loaded =
      truck->parameters[static_cast<std::size_t>(truck->FindParameter("loaded"))];
  EXPECT_TRUE(loaded.kind == ParameterKind::kBool && loaded.defaultValue);
  EXPECT_EQ(truck->parameters[static_cast<std::size_t>(truck->FindParameter("run"))].kind,
            ParameterKind::kAutoResetBool);
  // defaultState is an index into states, not a name, so it must stay in step with the order of
  // that list.
  EXPECT_EQ(truck->states[static_cast<std::size_t>(truck->defaultState)].name, "Idle");
  EXPECT_EQ(truck->states[static_cast<std::size_t>(truck->defaultState)].speed, 2.0f);
  // This compares the clip handles, not their contents: an equal copy of TruckIn would fail.
  EXPECT_EQ(truck->states[static_cast<std::size_t>(truck->FindState("In"))].clip, in)
      << "states share the library's clips";
  ASSERT_EQ(truck->transitions.size(), 3u);
  // The "*" transition is stored once with a special source instead of being expanded for each
  // state, which is why the count above is exactly 3. Transitions keep their file order, so it has
  // index 2.
  const AnimatorTransition& any = truck->transitions[2];
  EXPECT_EQ(any.from, AnimatorTransition::kAnyState);
  ASSERT_EQ(any.conditions.size(), 2u);
  // The "!" prefix is taken off the name and kept as the value the parameter must have, here
  // false.
  EXPECT_FALSE(any.conditions[0].value) << "\"!loaded\": loaded is false";
  EXPECT_TRUE(truck->transitions[1].exitTime);
}

// Plays the sample through a whole scene file. The children must be named Body, Door and Garbage,
// since the clip finds its targets by those paths below the animated object.
TEST_F(AnimationReader, SceneFileNamesTheControllerOfItsAnimators) {
  const std::string scene = std::string(R"({"animation": )") + kTruckSection + R"(,
    "objects": [{"name": "Truck",
                 "components": [{"type": "Animator", "controller": "Truck"},
                                {"type": "AnimationTestEventLog"}],
                 "children": [{"name": "Body", "children": [{"name": "Door"},
                                                            {"name": "Garbage"}]}]}]})";
  std::string error;
  ASSERT_TRUE(LoadScene(world_, "yard.json", scene, error)) << error;
  GameObject& truck = *world_.scene().Find("Truck");
  Animator& animator = AnimatorOf(truck);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.SetTrigger("in");
  // One step takes the trigger and enters In at 0 s, and 1.25 s then pass in the clip. The
  // position runs from z = -20 to 0 over 2.5 s, so halfway it is -20 + 20 * 1.25 / 2.5 = -10.
  Run(kFrame + 1.25);  // the trigger's step, then halfway in
  EXPECT_EQ(animator.currentStateName(), "In");
  EXPECT_NEAR(truck.transform().localPosition().z, -10.0f, 1e-4f) << "driven in from z = -20";
  // The "active" curve does not blend: its value false from the key at 0 s holds until the key at
  // 2.5 s.
  EXPECT_FALSE(world_.scene().Find("Truck/Body/Garbage")->activeSelf());
  // The clip now stands at 1.25 + 1.25 = 2.5 s, exactly on the second key, which therefore already
  // counts. The clip lasts 3 s, so the animator is still in In.
  Run(1.25);
  EXPECT_TRUE(world_.scene().Find("Truck/Body/Garbage")->activeSelf());
}

// A table of malformed sections and the message expected for each. The path in a message joins
// object keys with dots and gives array elements in brackets, so that an author can find the spot
// in a large file.
TEST_F(AnimationReader, MistakesFailWithTheirPathAndWhatWasExpected) {
  struct Row {
    const char* section;
    // Holds the text without the file name, which the loop puts in front.
    const char* error;
  };
  // In a path such as position[0][1] the first index is the key and the second the part of it, 0
  // for the time and 1 for the value. So scale[1][0] blames the second key's time, 0.25, for lying
  // before 0.5. References are checked too: a state's clip, a transition's target, the default
  // state and the parameters in "when" must all exist by name. A misspelled key is refused instead
  // of being skipped, as "lenght" would otherwise quietly leave the clip with a derived length.
  const Row rows[] = {
      {R"([])", "animation: expected an object with \"clips\" and \"controllers\""},
      {R"({"clip": {}})", "animation.clip: unknown key; expected one of \"clips\" \"controllers\""},
      {R"({"clips": {"A": {"length": "3"}}})",
       "animation.clips.A.length: expected a length in seconds, 0 or more"},
      {R"({"clips": {"A": {"lenght": 3}}})",
       "animation.clips.A.lenght: unknown key; expected one of \"length\" \"loop\" \"curves\" "
       "\"events\""},
      {R"({"clips": {"A": {"curves": {"Lid": {"position": [[0, [0, 0]]]}}}}})",
       "animation.clips.A.curves.Lid.position[0][1]: expected [x, y, z]"},
      {R"({"clips": {"A": {"curves": {"Lid": {"colour": [[0, [1, 1, 1]]]}}}}})",
       "animation.clips.A.curves.Lid.colour: unknown key; expected one of \"position\" "
       "\"rotation\" \"scale\" \"active\""},
      {R"({"clips": {"A": {"curves": {"Lid": {"scale": [[0.5, [1, 1, 1]], [0.25, [0, 0, 0]]]}}}}})",
       "animation.clips.A.curves.Lid.scale[1][0]: expected a time no earlier than the previous "
       "key's (0.5 s)"},
      {R"({"clips": {"A": {"length": 1, "curves": {"Lid": {"active": [[2, true]]}}}}})",
       "animation.clips.A.curves.Lid.active[0][0]: expected a time within the clip's length (1 s)"},
      {R"({"clips": {"A": {"curves": {"Lid": {"active": [[0, 1]]}}}}})",
       "animation.clips.A.curves.Lid.active[0][1]: expected true or false"},
      {R"({"clips": {"A": {"loop": true}}})",
       "animation.clips.A: expected a \"length\" above 0 for a looping clip"},
      {R"({"clips": {"A": {"events": [{"time": 1}]}}})",
       "animation.clips.A.events[0]: expected an event: {\"time\": seconds, \"method\": name, "
       "\"argument\": value}"},
      {R"({"clips": {"A": {"events": [{"time": 1, "method": "Drop", "argument": [1]}]}}})",
       "animation.clips.A.events[0].argument: expected a number, a string or true or false"},
      {R"({"controllers": []})", "animation.controllers: expected an object of entries by name"},
      {R"({"controllers": {"T": {"parameters": {"in": "trig"}, "states": {"A": {}},
                                  "default": "A"}}})",
       "animation.controllers.T.parameters.in: expected false or true (a bool and its default), "
       "\"trigger\" or \"auto-reset\""},
      {R"({"controllers": {"T": {"states": {"In": {"clip": "TruckInn"}}, "default": "In"}}})",
       "animation.controllers.T.states.In.clip: no clip is named \"TruckInn\""},
      {R"({"controllers": {"T": {"states": {"In": {"speed": -1}}, "default": "In"}}})",
       "animation.controllers.T.states.In.speed: expected a speed of 0 or more"},
      {R"({"controllers": {"T": {"states": {"In": {}}}}})",
       "animation.controllers.T: expected a controller with a \"default\" state"},
      {R"({"controllers": {"T": {"states": {"In": {}}, "default": "Out"}}})",
       "animation.controllers.T.default: no state is named \"Out\" (states: In)"},
      {R"({"controllers": {"T": {"parameters": {"in": "trigger"},
            "states": {"Idle": {}, "In": {}}, "default": "Idle",
            "transitions": [{"from": "Idle", "to": "Gone", "when": ["in"]}]}}})",
       "animation.controllers.T.transitions[0].to: no state is named \"Gone\" (states: Idle, In)"},
      {R"({"controllers": {"T": {"states": {"Idle": {}, "In": {}}, "default": "Idle",
            "transitions": [{"from": "Idle", "to": "In", "when": ["run"]}]}}})",
       "animation.controllers.T.transitions[0].when[0]: no parameter is named \"run\""},
      {R"({"controllers": {"T": {"parameters": {"in": "trigger"},
            "states": {"Idle": {}, "In": {}}, "default": "Idle",
            "transitions": [{"from": "Idle", "to": "In", "when": ["!in"]}]}}})",
       "animation.controllers.T.transitions[0].when[0]: a trigger can only be required set: "
       "write \"in\""},
      {R"({"controllers": {"T": {"states": {"Idle": {}, "In": {}}, "default": "Idle",
            "transitions": [{"from": "Idle", "to": "In"}]}}})",
       "animation.controllers.T.transitions[0]: a transition needs \"when\" conditions, "
       "\"exitTime\": true, or both"},
  };
  // The comparison is for the full text, so rewording a message in the reader means changing its
  // row here. EXPECT lets the remaining rows run after a mismatch.
  for (const Row& row : rows) {
    EXPECT_EQ(Read(row.section), std::string("test.json: ") + row.error);
  }
  // Several rows hold a valid clip or state beside the mistake, so a reader that stored entries as
  // it went could leave some behind.
  EXPECT_TRUE(world_.animation().library().clips.empty());
  EXPECT_TRUE(world_.animation().library().controllers.empty());
}

// A refusal needs a closed round in which the states have no length and the exit-time transitions
// carry no condition. The first three rows have such a round, and the last three each break it in
// one way and must load.
TEST_F(AnimationReader, AControllerThatWouldChangeStateEveryFrameForEverIsRefused) {
  // Each state's events fire as it starts: going round at the frame rate, they would fire (and
  // make whatever they make) every frame.
  struct Row {
    const char* name;
    // This and the next field are raw JSON, pasted into the section built below. The section's
    // default is "A", so a row has to define a state of that name.
    const char* states;
    const char* transitions;
    const char* error;  // empty: it loads
  };
  // Flash has one event at 0 s and so no length, which makes it end at once just like a state
  // without a clip. In the third row B has no transition of its own, but "*" leads from it to A
  // and closes the round A, B, A. In the fifth row B can leave only when "go" is set, so the round
  // may come to rest there.
  const Row rows[] = {
      {"a clip of no length back to itself", R"({"A": {"clip": "Flash"}})",
       R"([{"from": "A", "to": "A", "exitTime": true}])", "\"A\" -> \"A\""},
      {"two states without clips", R"({"A": {}, "B": {}})",
       R"([{"from": "A", "to": "B", "exitTime": true}, {"from": "B", "to": "A", "exitTime": true}])",
       "\"A\" -> \"B\" -> \"A\""},
      {"through a transition from any state", R"({"A": {}, "B": {"clip": "Flash"}})",
       R"([{"from": "*", "to": "A", "exitTime": true}, {"from": "A", "to": "B", "exitTime": true}])",
       "\"A\" -> \"B\" -> \"A\""},
      {"a state with a length rests", R"({"A": {"clip": "Second"}, "B": {}})",
       R"([{"from": "A", "to": "B", "exitTime": true}, {"from": "B", "to": "A", "exitTime": true}])",
       ""},
      {"a condition tried first may hold the round", R"({"A": {}, "B": {}})",
       R"([{"from": "A", "to": "A", "when": ["stay"]}, {"from": "A", "to": "B", "exitTime": true},
           {"from": "B", "to": "A", "exitTime": true, "when": ["go"]}])",
       ""},
      {"a looping clip rests a loop", R"({"A": {"clip": "Spin"}})",
       R"([{"from": "A", "to": "A", "exitTime": true}])", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string section =
        std::string(R"({"clips": {"Flash": {"events": [{"time": 0, "method": "Ping"}]},
                                  "Second": {"length": 1}, "Spin": {"length": 1, "loop": true}},
                       "controllers": {"T": {"parameters": {"stay": false, "go": "trigger"},
                                             "default": "A", "states": )") +
        row.states + R"(, "transitions": )" + row.transitions + "}}}";
    // The rows share one world and define the same names again, so reading a controller T or a
    // clip Flash a second time must be accepted.
    const std::string error = Read(section);
    if (*row.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error, std::string("test.json: animation.controllers.T.transitions: the states ") +
                           row.error +
                           " end at once and lead on to each other with no condition: the "
                           "animator would change state every frame");
    }
  }
}

// Places the mistake at two distances from the good part: in a controller after valid clips, and
// in an object after a valid section. Both show that nothing may reach the library until the rest
// has been read without error.
TEST_F(AnimationReader, AMistakeAnywhereInTheFileKeepsNothingOfTheSection) {
  EXPECT_NE(Read(R"({"clips": {"Good": {"length": 1}},
                     "controllers": {"T": {"states": {"A": {"clip": "Good"}}, "default": "B"}}})"),
            "");
  EXPECT_TRUE(world_.animation().library().clips.empty()) << "a bad controller drops the clips";

  // The section itself is the sample that loads elsewhere, so the unknown component type is the
  // cause of this failure.
  std::string error;
  EXPECT_FALSE(LoadScene(world_, "yard.json",
                         std::string(R"({"animation": )") + kTruckSection +
                             R"(, "objects": [{"name": "T", "components":
                                                       [{"type": "NoSuchType"}]}]})",
                         error));
  EXPECT_TRUE(world_.animation().library().controllers.empty())
      << "a bad object later in the file drops the section read before it";
}

}  // namespace
}  // namespace engine
