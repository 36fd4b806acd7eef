#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Object;
class Scene;
class TypeRegistry;
class World;

/// Where a copy's references must point: original object or component -> its copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// The state of reading one scene file: where in the JSON the reader is (for messages), the
/// first error, and the references left to resolve once every object exists.
class ReadContext {
 public:
  ReadContext(std::string file, World& world, const TypeRegistry& types);

  /// Keeps a JSON path segment ("objects", 3, "speed") on the path while it lives.
  class Scope {
   public:
    Scope(ReadContext& context, std::string segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& context_;
  };
  Scope At(std::string_view key) { return Scope(*this, "." + std::string(key)); }
  Scope At(std::size_t index) { return Scope(*this, "[" + std::to_string(index) + "]"); }

  /// "objects[3].components[0].speed".
  std::string path() const;
  /// Records "<file>: <path>: expected <what>" unless an error is already recorded; returns false.
  bool Expected(std::string_view what);
  /// Records "<file>: <path>: <message>" unless an error is already recorded; returns false.
  bool Fail(std::string_view message);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// Runs `resolve` after every object of the file exists, at the current path and tree root.
  void Defer(std::function<bool(ReadContext&)> resolve);
  /// Runs the deferred resolutions in order; false at the first that fails.
  bool ResolveDeferred();

  /// Runs `commit` only once the whole file has been read without error: section readers keep
  /// what they read aside until then, so that a bad file loads nothing.
  void OnCommit(std::function<void()> commit) { commits_.push_back(std::move(commit)); }
  void Commit();
  /// Runs `undo` if the file fails to load: for what a section must apply while the file is
  /// still being read (layer names, which objects name as they are read).
  void OnRollback(std::function<void()> undo) { rollbacks_.push_back(std::move(undo)); }
  void Rollback();

  /// What a section reader has read from this file and not yet committed, one `T` per file,
  /// made empty on first use: fields read later in the same file look here too, so that a name
  /// defined above them resolves before the file commits.
  template <class T>
  T& Staged() {
    std::shared_ptr<void>& slot = staged_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

  /// The object at `path`: "./Lid" (or ".") from the root of the tree being read, else a path
  /// from a scene root. Null if none.
  GameObject* FindObject(std::string_view path) const;
  /// The root of the template or scene object whose tree is being read.
  void SetTreeRoot(GameObject* root) { treeRoot_ = root; }

  World& world() const { return world_; }
  Scene& scene() const;
  const TypeRegistry& types() const { return types_; }

 private:
  struct Deferred {
    std::vector<std::string> path;
    GameObject* treeRoot;
    std::function<bool(ReadContext&)> resolve;
  };

  std::string file_;
  World& world_;
  const TypeRegistry& types_;
  std::vector<std::string> path_;
  GameObject* treeRoot_ = nullptr;
  std::vector<Deferred> deferred_;
  std::vector<std::function<void()>> commits_;
  std::vector<std::function<void()>> rollbacks_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> staged_;
  std::string error_;
};

}  // namespace engine
