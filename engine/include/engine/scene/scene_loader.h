#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TypeRegistry;
class World;

/// Reads a scene file, and the files it includes, into `world`'s scene:
///
///   {
///     "physics": {...}, "animation": {...},          // sections, read first by their readers
///     "templates": [OBJECT | INSTANCE | INCLUDE, ...],  // copied by Instantiate, never active
///     "objects": [OBJECT | INSTANCE | INCLUDE, ...]
///   }
///   OBJECT: {"name": "Truck", "tag": "Untagged", "layer": 0 or "Name", "active": true,
///            "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
///            "components": [{"type": "GarbageVehicle", "enabled": true, FIELD: VALUE, ...}],
///            "children": [OBJECT | INSTANCE | INCLUDE, ...]}
///   INSTANCE: {"instance": "Place", "name": "Plastic", "active": false, "position": [2, 0, -1],
///              "set": {"WarehousePlace.id": 1, "Pad:MeshRenderer.material": {"color": "#3f7fd9"}},
///              "children": [...]}
///   INCLUDE: {"include": "yard/player.json"}
///
/// Only "name" is required, and an instance's defaults to its template's.
///
/// Fields are the ones each type registers. A reference names an object by path from a scene
/// root ("Yard/Gate"), or relative to the object holding the field: "." itself, "./Anchor" a
/// child, "../Pad" a sibling, "../.." its grandparent; or a template by name. References
/// resolve once every object of the load exists.
///
/// An instance is a copy of a template read above it in the load (in an earlier entry, or in a
/// file read earlier), made as the file is read: the template's tag, layer, pose, components and
/// children, with the instance's own keys over them. Its relative references point into the
/// copy. "set" changes fields of the copy: "Child/Path:Component.field" on the object at that
/// path below the instance, "Component.field" on the instance itself, each on the first
/// component of that type; a record's value changes only the fields it names, and a relative
/// reference starts at the object the key names. "children" adds objects after the template's;
/// components come from the template only. A template may itself be an instance of an earlier
/// template.
///
/// An include reads another scene file, named relative to the including file: its templates
/// join the load where it stands, then its objects stand where the include stands (as roots, or
/// as children of the object whose "children" holds it). Included among "templates", a file
/// holds no objects. The sections of every file of the load are read first, as one: a key
/// holding named entries ("clips", "controllers") gathers those of every file, and any other key
/// (physics "layers", navigation "min") comes from one file only. Includes nest at most 16 deep;
/// a load reads at most 256 files, 16 MiB and 500000 values (each number, string, array...), nests
/// arrays and objects at most 256 deep, and makes at most 50000 objects, 64 deep.
///
/// Two siblings (root objects, templates, children) never share a name. Every hook runs once the
/// whole load is in, as for any scene load. A bad file (syntax, an unknown type or field, a value
/// of the wrong type, a missing reference or one to the wrong component type, a missing or
/// looping include, a list shorter than its field's `MinEntries`) loads nothing: the result is
/// false and `error` says "<file>: <JSON path>: <problem>", naming an included file and where it
/// was included from. Lists are counted once every "set" is applied, on objects and templates
/// alike; a field left out counts as its default, and its message names the component.
bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error);
/// The text the files of one load may hold together.
inline constexpr std::size_t kMaxSceneBytes = 16u << 20;
bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types);

/// Gives the text of the file at `path`, or false and why not: how a load reads the files a
/// scene includes. `path` is the include joined to the including file's folder.
using SceneFileReader =
    std::function<bool(const std::string& path, std::string& text, std::string& error)>;
/// The usual reader: files from the filesystem. A file longer than a load may hold is refused
/// without being read whole.
bool ReadFileFromDisk(const std::string& path, std::string& text, std::string& error);

/// The same, with includes read through `readFile` (files from memory, for tests and fuzzing).
bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types, const SceneFileReader& readFile);
/// Reads the file at `path` and loads it.
bool LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error);

}  // namespace engine
