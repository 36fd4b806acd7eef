/*
 * Fills a world from scene text or from a file on disk, through overloads that end in one
 * function: the shorter ones supply the global type registry and the disk reader. That function
 * parses the text and the files it includes before the scene is touched, then builds the objects
 * inside `Scene::TryLoad`. The context commits only after a complete read; otherwise it is rolled
 * back and its message becomes `error`.
 */
#include "engine/scene/scene_loader.h"

#include <cstdio>
#include <system_error>

#include "engine/core/c_file.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "scene/scene_files.h"
#include "scene/scene_reader.h"

namespace engine {

bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error) {
  return LoadScene(world, fileName, text, error, TypeRegistry::Global());
}

bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types) {
  return LoadScene(world, fileName, text, error, types, &ReadFileFromDisk);
}

bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types, const SceneFileReader& readFile) {
  ReadContext context{std::string(fileName), world, types};
  // Owns the parsed JSON that the reader keeps pointers into, so it has to live until `TryLoad`
  // returns.
  SceneFiles files;
  const bool loaded = files.Load(std::string(fileName), text, readFile, context) &&
                      world.scene().TryLoad([&](Scene& scene) {
                        SceneReader reader(context, scene, files);
                        if (!reader.Read()) return false;
                        context.Commit();
                        return true;
                      });
  if (!loaded) {
    context.Rollback();
    error = context.error();
  }
  return loaded;
}

bool ReadFileFromDisk(const std::string& path, std::string& text, std::string& error) {
  const CFile in = OpenCFile(path, "rb");
  if (!in) {
    // The overload that takes an error code does not throw; a lookup that fails gives false and so
    // reads as "no such file".
    std::error_code ignored;
    error = std::filesystem::exists(path, ignored) ? "cannot be read" : "no such file";
    return false;
  }
  // In pieces, up to one byte past the bound: a longer file (or an endless device) stops there.
  text.clear();
  char piece[1 << 16];
  for (std::size_t got = 0;
       text.size() <= kMaxSceneBytes && (got = std::fread(piece, 1, sizeof piece, in.get())) > 0;) {
    text.append(piece, got);
  }
  if (text.size() <= kMaxSceneBytes) return true;
  error = "larger than a scene may be (16 MiB)";
  text.clear();
  return false;
}

bool LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!ReadFileFromDisk(path.string(), text, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return LoadScene(world, path.string(), text, error);
}

}  // namespace engine
