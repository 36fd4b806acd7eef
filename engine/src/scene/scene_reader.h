#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/read_context.h"
#include "scene/scene_files.h"

namespace engine {

class Component;
class ComponentTypeInfo;
class GameObject;
class Scene;
template <class Owner>
struct FieldInfo;
class Transform;

/// Reads the files of one load into the scene: the sections of all of them first, then the
/// templates and objects of the first file, each include read where it stands, then the
/// references. Run it inside `Scene::TryLoad`, so that a failure leaves nothing behind.
class SceneReader {
 public:
  SceneReader(ReadContext& context, Scene& scene, const SceneFiles& files)
      : context_(context), scene_(scene), files_(files) {}
  bool Read();

 private:
  using json = nlohmann::json;
  using KeyReader = bool (SceneReader::*)(GameObject&, const std::string&, const json&);

  bool ReadSections();
  bool ReadList(const json& file, const char* key, Transform* parent, bool templates);
  bool ReadEntries(const json& list, Transform* parent, bool templates);
  bool ReadInclude(const json& entry, Transform* parent, bool templates);
  bool ReadObject(const json& data, Transform* parent, bool isTemplate);
  GameObject* MakeObject(const json& data, const std::string& name, Transform* parent,
                         bool isTemplate);
  bool CheckFreeName(const std::string& name, Transform* parent, bool isTemplate);
  /// Reads `data` (an object, or an instance over its template's data) into `object`.
  bool ReadBody(GameObject& object, const json& data);
  bool ReadKeys(GameObject& object, const json& data, KeyReader readKey);
  bool ReadObjectKey(GameObject& object, const std::string& key, const json& value);
  bool ReadInstanceKey(GameObject& object, const std::string& key, const json& value);
  /// Keys objects and instances share; false for any other, with nothing recorded.
  static bool IsSharedKey(const std::string& key);
  bool ReadSharedKey(GameObject& object, const std::string& key, const json& value);
  bool ReadLayer(GameObject& object, const json& value);
  bool ReadComponents(GameObject& object, const json& list);
  bool ReadComponent(GameObject& object, const json& data);
  /// Asks for the minimums of `component`'s fields to be checked once the load is in.
  void CheckEntriesLater(const Component& component, const ComponentTypeInfo& type,
                         const json& data);
  void CheckEntriesLater(const Component& component, const FieldInfo<Component>& field,
                         bool leftOut);
  bool ReadOverrides(GameObject& instance, const json& data);

  ReadContext& context_;
  Scene& scene_;
  const SceneFiles& files_;
  json sections_;  // merged from every file, kept while deferred resolutions may look at it
  std::map<std::string, const json*, std::less<>> templates_;  // those of this load, by name
  std::size_t made_ = 0;
};

}  // namespace engine
