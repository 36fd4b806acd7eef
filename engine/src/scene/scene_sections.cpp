/*
 * Merges the top-level sections of all files of a load into one JSON object, noting which file
 * each part came from. `MergeSections` feeds the files one by one to the recursive `Join`, which
 * fails on a clash.
 */
#include "scene/scene_sections.h"

#include "scene/scene_files.h"

namespace engine {

namespace {

using nlohmann::json;

// A file's top level, a section, its key: below these, an entry's own keys never merge.
constexpr int kEntryDepth = 2;

// Take {"a": {"b": {"c": 1}}} in two files: "a" at depth 0 and "b" at depth 1 are merged, but "c"
// at depth 2 clashes, even if both values are equal.
bool Join(json& into, const json& part, int depth, const ReadContext::Source& source,
          ReadContext& context, std::vector<ReadContext::Origin>& origins) {
  for (const auto& [key, value] : part.items()) {
    if (depth == 0 && (key == "templates" || key == "objects")) continue;
    auto scope = context.At(key);
    if (!into.contains(key)) {
      into[key] = value;
      // One origin stands for everything copied along with this key.
      origins.push_back({context.path(), source});
    } else if (depth < kEntryDepth && into[key].is_object() && value.is_object()) {
      if (!Join(into[key], value, depth + 1, source, context, origins)) return false;
    } else {
      return context.Fail("also given by " +
                          ReadContext::FindOrigin(origins, context.path())->file);
    }
  }
  return true;
}

}  // namespace

bool MergeSections(const SceneFiles& files, ReadContext& context, json& merged,
                   std::vector<ReadContext::Origin>& origins) {
  merged = json::object();
  for (const auto& file : files.files()) {
    auto inFile = context.InFile(file->source);
    if (!file->data.is_object()) {
      return context.Expected("an object with \"templates\" and \"objects\"");
    }
    if (!Join(merged, file->data, 0, file->source, context, origins)) return false;
  }
  return true;
}

}  // namespace engine
