/*
 * Turns the parsed JSON of one load into scene objects and components. The merged sections are
 * read first, then templates and objects are walked recursively from the first file, an include
 * being entered where it stands and an instance built by reading its template's JSON again. One
 * context runs through it all, carrying the error, the current place for messages and the work put
 * off: overrides are queued during the walk, and field checks run after the queue is resolved. A
 * step that fails records its error and returns false, which its callers pass straight up.
 */
#include "scene/scene_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "scene/field_override.h"
#include "scene/scene_sections.h"

namespace engine {

namespace {

constexpr std::size_t kMaxObjects = 50000;  // per load: instances of instances grow fast
constexpr int kMaxDepth = 64;               // objects above an object, template roots included

// `ReadSharedKey` needs a branch for each of these but "children", which it takes to be whatever
// is left. A key added here alone would be read as a list of children.
constexpr std::array<std::string_view, 7> kSharedKeys{"tag",      "layer", "active",  "position",
                                                      "rotation", "scale", "children"};

// Counts `parent` itself and all above it, so the result is the number of objects above a child of
// `parent`: 0 for a root.
int Depth(const Transform* parent) {
  int depth = 0;
  for (; parent; parent = parent->parent()) ++depth;
  return depth;
}

// Decodes into a local first, so `apply` runs only on a value that was read whole and a bad one
// never reaches the setter.
template <class M, class Apply>
bool ReadInto(const nlohmann::json& value, ReadContext& context, Apply apply) {
  M read{};
  if (!Codec<M>::Read(value, read, context)) return false;
  apply(read);
  return true;
}

}  // namespace

// Only the first file's lists are started here; those of the other files are reached through their
// include entries.
bool SceneReader::Read() {
  const json& first = files_.files().front()->data;
  return ReadSections() && ReadList(first, "templates", nullptr, true) &&
         ReadList(first, "objects", nullptr, false) && context_.ResolveDeferred() &&
         context_.RunChecks();
}

bool SceneReader::ReadSections() {
  std::vector<ReadContext::Origin> origins;
  if (!MergeSections(files_, context_, sections_, origins)) return false;
  context_.SetOrigins(std::move(origins));
  for (const auto& [key, section] : sections_.items()) {
    auto scope = context_.At(key);
    const SectionReader* reader = context_.types().FindSection(key);
    if (!reader) return context_.Fail("unknown section");
    if (!(*reader)(section, context_)) return false;
  }
  // The origins describe the merged sections only, so they are dropped before templates and
  // objects are read from the files themselves.
  context_.SetOrigins({});
  return true;
}

bool SceneReader::ReadList(const json& file, const char* key, Transform* parent, bool templates) {
  if (!file.contains(key)) return true;
  auto scope = context_.At(key);
  const json& list = file[key];
  if (!list.is_array()) return context_.Expected("an array of objects");
  return ReadEntries(list, parent, templates);
}

bool SceneReader::ReadEntries(const json& list, Transform* parent, bool templates) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = context_.At(i);
    const json& entry = list[i];
    // The same test as in `SceneFiles::FindIncludes`, and it has to stay so: `Included` finds a
    // file only for an entry that walk has met.
    const bool read = entry.is_object() && entry.contains("include")
                          ? ReadInclude(entry, parent, templates)
                          : ReadObject(entry, parent, templates);
    if (!read) return false;
  }
  return true;
}

bool SceneReader::ReadInclude(const json& entry, Transform* parent, bool templates) {
  const SceneFiles::File& file = files_.Included(entry);
  // `Where()` is taken before the context enters the file, so it still names the place of the
  // include.
  auto inFile = context_.InFile({file.source.file, context_.Where()});
  if (templates && file.data.contains("objects")) {
    auto scope = context_.At("objects");
    return context_.Fail("a file included among templates holds no objects");
  }
  // The file's templates come first, so that its own objects can be instances of them. They get no
  // parent wherever the include stands, while the objects go under the parent of the include.
  return ReadList(file.data, "templates", nullptr, true) &&
         ReadList(file.data, "objects", parent, false);
}

bool SceneReader::ReadObject(const json& data, Transform* parent, bool isTemplate) {
  if (!data.is_object()) return context_.Expected("an object");
  const bool instance = data.contains("instance");
  if (instance) {
    auto scope = context_.At("instance");
    const json& name = data["instance"];
    if (!name.is_string()) return context_.Expected("the name of a template");
    if (!templates_.contains(name.get<std::string>())) {
      return context_.Fail("no template named \"" + name.get<std::string>() +
                           "\" is read above this instance");
    }
  }
  std::string name;
  if (data.contains("name") && data["name"].is_string()) {
    name = data["name"].get<std::string>();
  } else if (instance && !data.contains("name")) {
    // An unnamed instance takes its template's name: {"instance": "Crate"} makes "Crate", and a
    // second one beside it fails in `CheckFreeName`. A "name" that is present but no string is
    // refused, even here.
    name = data["instance"].get<std::string>();
  } else {
    return context_.Expected("an object with a \"name\" string");
  }
  GameObject* object = MakeObject(data, name, parent, isTemplate);
  if (!object || !ReadBody(*object, data)) return false;
  // Listed only once its body is read, so a template cannot be an instance of itself, directly or
  // through its children. The pointer stays good because `files_` owns the JSON and is not changed
  // during the read.
  if (isTemplate) templates_.emplace(std::move(name), &data);
  return true;
}

GameObject* SceneReader::MakeObject(const json& data, const std::string& name, Transform* parent,
                                    bool isTemplate) {
  // Templates, children and the objects an instance repeats from its template all count: a
  // template with 9 children costs 10 when read and 10 more for each plain instance.
  if (++made_ > kMaxObjects) {
    context_.Fail("the scene makes more than " + std::to_string(kMaxObjects) + " objects");
    return nullptr;
  }
  // With 63 objects above it an object is still made, as the 64th level; a child of that one would
  // have 64 above it and is refused.
  if (Depth(parent) >= kMaxDepth) {
    context_.Fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
    return nullptr;
  }
  std::optional<ReadContext::Scope> scope;
  // The message points at "name" only if the file gives one; for a name taken from the template it
  // points at the instance.
  if (data.contains("name")) scope.emplace(context_, ".name");
  if (!CheckFreeName(name, parent, isTemplate)) return nullptr;
  // The parent is asked first: anything below a template's root is made as an ordinary child, and
  // only the root itself through `CreateTemplate`.
  GameObject& made = parent       ? scene_.CreateObject(name, parent)
                     : isTemplate ? scene_.CreateTemplate(name)
                                  : scene_.CreateObject(name);
  context_.Made(made);
  return &made;
}

bool SceneReader::CheckFreeName(const std::string& name, Transform* parent, bool isTemplate) {
  const std::string quoted = "\"" + name + "\"";
  // Asks the scene rather than `templates_`, which knows only the templates of this load.
  if (isTemplate && !parent) {
    return !scene_.FindTemplate(name) || context_.Fail("another template is named " + quoted);
  }
  if (!context_.FindChild(parent, name)) return true;
  if (!parent) return context_.Fail("another root object is named " + quoted);
  return context_.Fail("another child of \"" + parent->gameObject().path() + "\" is named " +
                       quoted);
}

// Layers an instance over its template, from the innermost template outward. If B is an instance
// of A and C of B, C gets A's keys, then B's keys and overrides, then its own, so a later plain
// key wins, while "children" adds to those already made. Overrides come after the keys at each
// level so that their paths can reach the children just read.
bool SceneReader::ReadBody(GameObject& object, const json& data) {
  if (!data.contains("instance")) return ReadKeys(object, data, &SceneReader::ReadObjectKey);
  // Checked when `data` was first read; a template never leaves the load.
  const json& base = *templates_.find(data["instance"].get<std::string>())->second;
  return ReadBody(object, base) && ReadKeys(object, data, &SceneReader::ReadInstanceKey) &&
         ReadOverrides(object, data);
}

bool SceneReader::ReadKeys(GameObject& object, const json& data, KeyReader readKey) {
  // Keys come sorted by name, as nlohmann::json keeps them, not in file order: an object's
  // "children" are read before its "components".
  for (const auto& [key, value] : data.items()) {
    auto scope = context_.At(key);
    if (!(this->*readKey)(object, key, value)) return false;
  }
  return true;
}

bool SceneReader::ReadObjectKey(GameObject& object, const std::string& key, const json& value) {
  // Already used by `MakeObject`. "set" has no case here, so on an object that is no instance it
  // is an unknown key.
  if (key == "name") return true;
  if (key == "components") return ReadComponents(object, value);
  if (IsSharedKey(key)) return ReadSharedKey(object, key, value);
  return context_.Fail(
      "unknown object key (expected name, tag, layer, active, position, rotation, scale, "
      "components or children)");
}

bool SceneReader::ReadInstanceKey(GameObject& object, const std::string& key, const json& value) {
  if (key == "name" || key == "instance" || key == "set") return true;  // "set" comes last
  if (key == "components") {
    return context_.Fail(
        "an instance has its template's components: change their fields with \"set\"");
  }
  if (IsSharedKey(key)) return ReadSharedKey(object, key, value);
  return context_.Fail(
      "unknown instance key (expected instance, name, tag, layer, active, position, rotation, "
      "scale, children or set)");
}

bool SceneReader::IsSharedKey(const std::string& key) {
  return std::find(kSharedKeys.begin(), kSharedKeys.end(), key) != kSharedKeys.end();
}

bool SceneReader::ReadSharedKey(GameObject& object, const std::string& key, const json& value) {
  Transform& transform = object.transform();
  if (key == "tag") {
    return ReadInto<std::string>(value, context_,
                                 [&](std::string tag) { object.SetTag(std::move(tag)); });
  }
  if (key == "layer") return ReadLayer(object, value);
  if (key == "active") {
    return ReadInto<bool>(value, context_, [&](bool active) { object.SetActive(active); });
  }
  if (key == "position") {
    return ReadInto<glm::vec3>(value, context_, [&](auto v) { transform.SetLocalPosition(v); });
  }
  if (key == "rotation") {
    return ReadInto<glm::quat>(value, context_, [&](auto v) { transform.SetLocalRotation(v); });
  }
  if (key == "scale") {
    return ReadInto<glm::vec3>(value, context_, [&](auto v) { transform.SetLocalScale(v); });
  }
  if (!value.is_array()) return context_.Expected("an array of objects");  // "children"
  // Children are never templates, even under a template's root, so no instance can name them.
  return ReadEntries(value, &transform, false);
}

bool SceneReader::ReadLayer(GameObject& object, const json& value) {
  if (value.is_string()) {
    // A string is looked up as a name even if it holds digits: "3" is a layer called 3, while the
    // number 3 is the index.
    const int layer = context_.world().physics().LayerIndex(value.get<std::string>());
    if (layer < 0) return context_.Fail("no layer is named \"" + value.get<std::string>() + "\"");
    object.SetLayer(layer);
    return true;
  }
  int layer = 0;
  if (!Codec<int>::Read(value, layer, context_)) return false;
  if (layer < 0 || layer > 31) return context_.Expected("a layer from 0 to 31 or a layer name");
  object.SetLayer(layer);
  return true;
}

bool SceneReader::ReadComponents(GameObject& object, const json& list) {
  if (!list.is_array()) return context_.Expected("an array of components");
  context_.SetHolder(&object);  // relative references start here
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = context_.At(i);
    if (!ReadComponent(object, list[i])) return false;
  }
  return true;
}

bool SceneReader::ReadComponent(GameObject& object, const json& data) {
  if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
    return context_.Expected("a component: {\"type\": NAME, FIELD: VALUE, ...}");
  }
  const std::string typeName = data["type"].get<std::string>();
  const ComponentTypeInfo* type = context_.types().Find(typeName);
  if (!type) {
    auto scope = context_.At("type");
    return context_.Fail("unknown component type \"" + typeName + "\"");
  }
  Component& component = type->Create(object);
  for (const auto& [key, value] : data.items()) {
    // "type" and "enabled" are taken before the type's own fields are searched, so a field
    // registered under either name could not be set from here.
    if (key == "type") continue;
    auto scope = context_.At(key);
    if (key == "enabled") {
      if (!ReadInto<bool>(value, context_, [&](bool on) { component.SetEnabled(on); })) {
        return false;
      }
      continue;
    }
    const FieldInfo<Component>* field = type->FindField(key);
    if (!field) return context_.Fail("unknown field of " + typeName);
    if (!field->Read(component, value, context_)) return false;
  }
  CheckEntriesLater(component, *type, data);
  return true;
}

void SceneReader::CheckEntriesLater(const Component& component, const ComponentTypeInfo& type,
                                    const json& data) {
  for (const auto& field : type.fields()) {
    if (!field.Checked()) continue;
    // Tells the check whether the file gave the field or left it out; only a field that was given
    // has a place in the file to add to the message.
    const bool leftOut = !data.contains(field.name);
    std::optional<ReadContext::Scope> scope;
    if (!leftOut) scope.emplace(context_, "." + field.name);
    CheckEntriesLater(component, field, leftOut);
  }
}

// The closure refers to the component and the field themselves, not to copies, so both must last
// until `RunChecks`. The pair of them is the key, and an override of the same field asks again
// under the same pair.
void SceneReader::CheckEntriesLater(const Component& component, const FieldInfo<Component>& field,
                                    bool leftOut) {
  // After every "set": a template's list an instance replaces is judged as replaced.
  context_.CheckLater({&component, &field}, [&component, &field, leftOut](ReadContext& later) {
    return field.Check(component, later, leftOut);
  });
}

bool SceneReader::ReadOverrides(GameObject& instance, const json& data) {
  if (!data.contains("set")) return true;
  auto scope = context_.At("set");
  const json& set = data["set"];
  if (!set.is_object())
    return context_.Expected("an object of \"Child/Path:Component.field\": VALUE");
  for (const auto& [key, value] : set.items()) {
    auto item = context_.At(key);
    FieldOverride target;
    // The target is looked up now, while the context stands at this key, so a path that leads
    // nowhere fails here; only reading the value waits.
    if (!FindFieldOverride(instance, key, context_, target)) return false;
    // Relative references in the value start at the object that holds the component, which may be
    // a descendant of the instance.
    context_.SetHolder(target.object);
    // `leftOut` is false because the override supplies the value, even where the template gave
    // none.
    if (target.field->Checked()) CheckEntriesLater(*target.component, *target.field, false);
    // Read once the template's own values have resolved: a list of references is replaced
    // whole, and the template's resolutions point into the list it had.
    context_.Defer([target, given = value](ReadContext& later) {
      return target.field->Read(*target.component, given, later);
    });
  }
  return true;
}

}  // namespace engine
