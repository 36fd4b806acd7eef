// Files built to hurt the loader: each is refused with where and why, or loads, without a crash
// and at a cost that grows with the file, not with its square.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/scene/loader_fixture.h"

namespace engine::testing_loader {
namespace {

using ::testing::HasSubstr;

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

/// `depth` objects, each the only child of the one above.
std::string NestedObjects(int depth) {
  return R"({"objects": [)" + Repeat(R"({"name": "N", "children": [)", depth) +
         Repeat("]}", depth) + "]}";
}

/// A number inside `depth` arrays, as a field's value.
std::string NestedArrays(int depth) {
  return R"({"objects": [{"name": "A", "position": )" + Repeat("[", depth) + "0" +
         Repeat("]", depth) + "}]}";
}

/// A field holding an array of `count` numbers: count + 5 values with the object and the file.
std::string Numbers(int count) {
  std::string list = "0";
  for (int i = 1; i < count; ++i) list += ",0";
  return R"({"objects": [{"name": "A", "position": [)" + list + "]}]}";
}

TEST_F(LoaderTest, NestingIsBoundedWhileTheFileIsParsed) {
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } rows[] = {
      // Deep enough to overflow a stack before the parser held it; each is a line of text.
      {"objects 100000 deep", NestedObjects(100000),
       "yard.json: syntax: arrays and objects nest more than 256 deep, at line 1, column "},
      {"arrays 1000000 deep", NestedArrays(1000000),
       "yard.json: syntax: arrays and objects nest more than 256 deep, at line 1, column 293"},
      {"arrays 257 deep", NestedArrays(257),
       "yard.json: syntax: arrays and objects nest more than 256 deep"},
      // Within the bound, the reader says what is wrong with the value itself.
      {"arrays 253 deep", NestedArrays(253), "yard.json: objects[0].position: expected [x, y, z]"},
      {"objects 65 deep", NestedObjects(65), "objects nest more than 64 deep"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    error.clear();
    EXPECT_FALSE(Load(row.text));
    EXPECT_THAT(error, HasSubstr(row.error));
    EXPECT_EQ(world.scene().objectCount(), 0u);
  }
}

TEST_F(LoaderTest, TheValuesOfAllTheFilesTogetherAreBounded) {
  EXPECT_FALSE(Load(Numbers(500000)));
  EXPECT_THAT(error, HasSubstr("yard.json: syntax: the files of this scene hold more than 500000 "
                               "values, at line 1, column "));
  EXPECT_FALSE(Load(Numbers(499000))) << "a position of many numbers is still refused";
  EXPECT_THAT(error, HasSubstr("objects[0].position: expected [x, y, z]"));

  // Two files of 300000 values each: the second passes the bound of the load.
  files["more.json"] =
      R"({"templates": [{"name": "T", "position": [)" + Repeat("0,", 299990) + R"(0]}]})";
  EXPECT_FALSE(Load(R"({"templates": [{"include": "more.json"}, {"include": "more.json"}]})"));
  EXPECT_THAT(error, HasSubstr("more.json: syntax: the files of this scene hold more than 500000 "
                               "values"));
  EXPECT_THAT(error, HasSubstr("(included from yard.json: templates[1])"));
}

TEST_F(LoaderTest, AFileLargerThanAScenePaysNoMoreThanTheBoundToRead) {
  const std::filesystem::path big =
      std::filesystem::temp_directory_path() / ("binwright_big_" + std::to_string(::getpid()));
  {
    std::ofstream out(big, std::ios::binary);
    out << R"({"objects": []})" << std::string(kMaxSceneBytes, ' ');
  }
  std::string text;
  EXPECT_FALSE(ReadFileFromDisk(big.string(), text, error));
  EXPECT_EQ(error, "larger than a scene may be (16 MiB)");
  EXPECT_TRUE(text.empty());
  std::filesystem::resize_file(big, kMaxSceneBytes);
  EXPECT_TRUE(ReadFileFromDisk(big.string(), text, error)) << "16 MiB itself is a scene's size";
  EXPECT_EQ(text.size(), kMaxSceneBytes);
  std::filesystem::remove(big);

  EXPECT_FALSE(ReadFileFromDisk("/dev/zero", text, error)) << "a file without an end";
  EXPECT_FALSE(LoadSceneFile(world, "/dev/zero", error));
  EXPECT_EQ(error, "/dev/zero: larger than a scene may be (16 MiB)");
}

/// Roots named 0 to count - 1, each with as many children, each child referring to the child
/// before it and to the root before its own.
std::string Grid(int count) {
  std::string objects;
  for (int root = 0; root < count; ++root) {
    std::string children;
    for (int child = 0; child < count; ++child) {
      const std::string previous = std::to_string(child == 0 ? count - 1 : child - 1);
      const std::string up = std::to_string(root == 0 ? count - 1 : root - 1);
      children += std::string(child ? ", " : "") + R"({"name": ")" + std::to_string(child) +
                  R"(", "components": [{"type": "Mover", "target": {"ref": "../)" + previous +
                  R"("}, "peer": {"ref": ")" + up + "/" + std::to_string(child) +
                  R"(", "component": "Mover"}}]})";
    }
    objects += std::string(root ? ", " : "") + R"({"name": ")" + std::to_string(root) +
               R"(", "children": [)" + children + "]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

TEST_F(LoaderTest, ManySiblingsAndReferencesBetweenThemLoad) {
  constexpr int kCount = 150;  // 22650 objects and 45000 references
  ASSERT_TRUE(Load(Grid(kCount))) << error;
  GameObject& corner = Find("0/0");
  EXPECT_EQ(corner.GetComponent<Mover>()->target.get(), &Find("0/149"));
  EXPECT_EQ(corner.GetComponent<Mover>()->peer.get(), Find("149/0").GetComponent<Mover>());
  EXPECT_EQ(Find("77/3").GetComponent<Mover>()->target.get(), &Find("77/2"));
  EXPECT_EQ(world.scene().objectCount(), 150u * 151u);
}

TEST_F(LoaderTest, ALaterLoadFindsAndKeepsClearOfTheObjectsAlreadyThere) {
  ASSERT_TRUE(Load(R"({"templates": [{"name": "Crate", "children": [{"name": "Lid"}]}],
                       "objects": [{"name": "Yard", "children": [{"name": "Gate"}]}]})"))
      << error;
  // Copies made at run time may share a name; a path goes on below whichever has it.
  const GameObject& crate = *world.scene().FindTemplate("Crate");
  world.scene().Instantiate(crate);
  GameObject& second = world.scene().Instantiate(crate);
  world.scene().CreateObject("Label", &second.transform());

  EXPECT_FALSE(Load(R"({"objects": [{"name": "Yard"}]})"));
  EXPECT_THAT(error, HasSubstr("objects[0].name: another root object is named \"Yard\""));
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Truck", "components": [{"type": "Mover",
      "target": {"ref": "Yard/Gate"}, "waypoints": [{"ref": "Crate/Lid"}, {"ref": "Crate/Label"}]}]}]})"))
      << error;
  const Mover& mover = *Find("Truck").GetComponent<Mover>();
  EXPECT_EQ(mover.target.get(), &Find("Yard/Gate"));
  ASSERT_EQ(mover.waypoints.size(), 2u);
  EXPECT_EQ(mover.waypoints[0].get(), &Find("Crate/Lid"));
  EXPECT_EQ(&mover.waypoints[1]->transform().parent()->gameObject(), &second);
}

}  // namespace
}  // namespace engine::testing_loader
