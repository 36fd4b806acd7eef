#include "engine/scene/scene_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/world.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace {

using nlohmann::json;

class SceneReader {
 public:
  SceneReader(ReadContext& context, Scene& scene) : context_(context), scene_(scene) {}

  bool ReadFile(const json& file) {
    if (!file.is_object()) return context_.Expected("an object with \"templates\" and \"objects\"");
    for (const auto& [key, section] : file.items()) {
      if (key == "templates" || key == "objects") continue;
      auto scope = context_.At(key);
      const SectionReader* reader = context_.types().FindSection(key);
      if (!reader) return context_.Fail("unknown section");
      if (!(*reader)(section, context_)) return false;
    }
    return ReadList(file, "templates", true) && ReadList(file, "objects", false) &&
           context_.ResolveDeferred();
  }

 private:
  bool ReadList(const json& file, const char* key, bool templates) {
    if (!file.contains(key)) return true;
    auto scope = context_.At(key);
    const json& list = file[key];
    if (!list.is_array()) return context_.Expected("an array of objects");
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = context_.At(i);
      if (!ReadObject(list[i], nullptr, templates)) return false;
    }
    return true;
  }

  bool ReadObject(const json& data, Transform* parent, bool isTemplate) {
    if (!data.is_object()) return context_.Expected("an object");
    if (!data.contains("name") || !data["name"].is_string()) {
      return context_.Expected("an object with a \"name\" string");
    }
    const std::string name = data["name"].get<std::string>();
    if (parent == nullptr && !isTemplate && scene_.Find(name)) {
      auto scope = context_.At("name");
      return context_.Fail("another root object is named \"" + name + "\"");
    }
    GameObject& object = parent       ? scene_.CreateObject(name, parent)
                         : isTemplate ? scene_.CreateTemplate(name)
                                      : scene_.CreateObject(name);
    if (!parent) context_.SetTreeRoot(&object);
    for (const auto& [key, value] : data.items()) {
      auto scope = context_.At(key);
      if (!ReadObjectKey(object, key, value, isTemplate)) return false;
    }
    return true;
  }

  bool ReadObjectKey(GameObject& object, const std::string& key, const json& value,
                     bool isTemplate) {
    Transform& transform = object.transform();
    if (key == "name") return true;
    if (key == "tag") {
      std::string tag;
      if (!Codec<std::string>::Read(value, tag, context_)) return false;
      object.SetTag(std::move(tag));
      return true;
    }
    if (key == "layer") return ReadLayer(object, value);
    if (key == "active") {
      bool active = true;
      if (!Codec<bool>::Read(value, active, context_)) return false;
      object.SetActive(active);
      return true;
    }
    if (key == "position")
      return ReadInto<glm::vec3>(value, [&](auto v) { transform.SetLocalPosition(v); });
    if (key == "rotation")
      return ReadInto<glm::quat>(value, [&](auto v) { transform.SetLocalRotation(v); });
    if (key == "scale")
      return ReadInto<glm::vec3>(value, [&](auto v) { transform.SetLocalScale(v); });
    if (key == "components") return ReadComponents(object, value);
    if (key == "children") {
      if (!value.is_array()) return context_.Expected("an array of objects");
      for (std::size_t i = 0; i < value.size(); ++i) {
        auto item = context_.At(i);
        if (!ReadObject(value[i], &transform, isTemplate)) return false;
      }
      return true;
    }
    return context_.Fail(
        "unknown object key (expected name, tag, layer, active, position, "
        "rotation, scale, components or children)");
  }

  template <class M, class Apply>
  bool ReadInto(const json& value, Apply apply) {
    M read{};
    if (!Codec<M>::Read(value, read, context_)) return false;
    apply(read);
    return true;
  }

  bool ReadLayer(GameObject& object, const json& value) {
    if (value.is_string()) {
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

  bool ReadComponents(GameObject& object, const json& list) {
    if (!list.is_array()) return context_.Expected("an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto item = context_.At(i);
      if (!ReadComponent(object, list[i])) return false;
    }
    return true;
  }

  bool ReadComponent(GameObject& object, const json& data) {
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
      if (key == "type") continue;
      auto scope = context_.At(key);
      if (key == "enabled") {
        bool enabled = true;
        if (!Codec<bool>::Read(value, enabled, context_)) return false;
        component.SetEnabled(enabled);
        continue;
      }
      const FieldInfo<Component>* field = type->FindField(key);
      if (!field) return context_.Fail("unknown field of " + typeName);
      if (!field->read(component, value, context_)) return false;
    }
    return true;
  }

  ReadContext& context_;
  Scene& scene_;
};

}  // namespace

bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error) {
  return LoadScene(world, fileName, text, error, TypeRegistry::Global());
}

bool LoadScene(World& world, std::string_view fileName, std::string_view text, std::string& error,
               const TypeRegistry& types) {
  json file;
  try {
    file = json::parse(text);
  } catch (const json::exception& e) {  // syntax, or a number beyond a double
    error = std::string(fileName) + ": syntax: " + e.what();
    return false;
  }
  ReadContext context{std::string(fileName), world, types};
  const bool loaded = world.scene().TryLoad([&](Scene& scene) {
    SceneReader reader(context, scene);
    if (reader.ReadFile(file)) {
      context.Commit();
      return true;
    }
    return false;
  });
  if (!loaded) {
    context.Rollback();
    error = context.error();
  }
  return loaded;
}

bool LoadSceneFile(World& world, const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadScene(world, path.string(), text.str(), error);
}

}  // namespace engine
