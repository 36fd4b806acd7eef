#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class TypeRegistry;
class World;

/// Reads a scene file into `world`'s scene:
///
///   {
///     "physics": {...}, "animation": {...},          // sections, read first by their readers
///     "templates": [OBJECT, ...],                    // copied by Instantiate, never active
///     "objects": [OBJECT, ...]
///   }
///   OBJECT: {"name": "Truck", "tag": "Untagged", "layer": 0 or "Name", "active": true,
///            "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
///            "components": [{"type": "GarbageVehicle", "enabled": true, FIELD: VALUE, ...}],
///            "children": [OBJECT, ...]}
///
/// Only "name" is required. Fields are the ones each type registers; references name objects by
/// path from a root, "./Child" inside the object tree being read, or templates by name. Every
/// hook runs once the whole file is in, as for any scene load. A bad file (syntax, an unknown
/// type or field, a value of the wrong type, a missing reference or one to the wrong component
/// type) loads nothing: the result is false and `error` says "<file>: <JSON path>: <problem>".
bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error);
bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types);
/// Reads the file at `path` and loads it.
bool LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error);

}  // namespace engine
