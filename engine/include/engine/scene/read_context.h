#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Object;
class ObjectIndex;
class Scene;
class Transform;
class TypeRegistry;
class World;

/// Where a copy's references must point: original object or component -> its copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// The state of reading one scene load (a file and the files it includes): where in the JSON the
/// reader is (for messages), the first error, and the references left to resolve once every
/// object exists.
class ReadContext {
 public:
  ReadContext(std::string file, World& world, const TypeRegistry& types);
  ~ReadContext();
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  /// A file of the load, as messages name it.
  struct Source {
    std::string file;
    std::string includedFrom;  // "yard.json: objects[1].children[3]"; empty for the first file
  };
  /// Which file gave the part of a section at `path` and below ("animation.clips.TruckRun").
  struct Origin {
    std::string path;
    Source source;
    bool Covers(std::string_view at) const;
  };
  /// The most specific of `origins` covering `path`, or null.
  static const Source* FindOrigin(const std::vector<Origin>& origins, std::string_view path);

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

  /// Reads on in another file of the load while it lives: messages name that file and where it
  /// was included from, and JSON paths start again from its top.
  class FileScope {
   public:
    FileScope(ReadContext& context, Source source);
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

   private:
    ReadContext& context_;
    Source outer_;
    std::vector<std::string> outerPath_;
  };
  FileScope InFile(Source source) { return FileScope(*this, std::move(source)); }

  /// "objects[3].components[0].speed".
  std::string path() const;
  /// "yard.json: objects[1].children[3]": the file and path the reader is at.
  std::string Where() const;
  /// Records "<file>: <path>: expected <what>" unless an error is already recorded; returns false.
  bool Expected(std::string_view what);
  /// Records "<file>: <path>: <message>" unless an error is already recorded; returns false. An
  /// included file's message ends with where it was included from.
  bool Fail(std::string_view message);
  /// Records "<file>: syntax: <what>" for a file that is not JSON; returns false.
  bool FailSyntax(std::string_view what);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// While sections merged from several files are read: which file gave which part, so that
  /// messages name it. Set it empty once they are read.
  void SetOrigins(std::vector<Origin> origins) { origins_ = std::move(origins); }

  /// Runs `resolve` after every object of the load exists, at the current path, file and holder.
  void Defer(std::function<bool(ReadContext&)> resolve);
  /// Runs the deferred resolutions in order, and those they defer in turn; false at the first
  /// that fails.
  bool ResolveDeferred();

  /// What a check is about: a component and one of its fields.
  using CheckKey = std::pair<const void*, const void*>;
  /// Runs `check` once the deferred resolutions have run, at the current path and file. A later
  /// check under the same key takes its place and its path: an instance's "set" over the value
  /// its template gave.
  void CheckLater(CheckKey key, std::function<bool(ReadContext&)> check);
  /// Runs the checks in the order they were first asked for; false at the first that fails.
  bool RunChecks();

  /// Runs `commit` only once the whole load has been read without error: section readers keep
  /// what they read aside until then, so that a bad file loads nothing.
  void OnCommit(std::function<void()> commit) { commits_.push_back(std::move(commit)); }
  void Commit();
  /// Runs `undo` if the load fails: for what a section must apply while the files are still
  /// being read (layer names, which objects name as they are read).
  void OnRollback(std::function<void()> undo) { rollbacks_.push_back(std::move(undo)); }
  void Rollback();

  /// What a section reader has read from this load and not yet committed, one `T` per load,
  /// made empty on first use: fields read later in the same load look here too, so that a name
  /// defined above them resolves before the load commits.
  template <class T>
  T& Staged() {
    std::shared_ptr<void>& slot = staged_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

  /// True for a path relative to the holder: ".", "..", or one starting "./" or "../".
  static bool IsRelative(std::string_view path);
  /// The object at `path`: relative to the holder ("." the holder, "./Anchor" its child, "../Pad"
  /// its sibling, "../.." its grandparent), else from a scene root ("Yard/Gate"). Null if none.
  GameObject* FindObject(std::string_view path) const;
  /// The descendant of `from` at `path` ("Places/Paper"), `from` itself for ""; null if none.
  Transform* FindBelow(const Transform& from, std::string_view path) const;
  /// The child of `parent` named `name`, or the root object of that name for no parent.
  GameObject* FindChild(const Transform* parent, std::string_view name) const;
  /// Records an object this load made, once it has its name and parent: the finds above see
  /// the scene as it was when the load began and what the load has made since.
  void Made(const GameObject& object);
  /// The object whose component is being read: relative paths start from it.
  void SetHolder(GameObject* holder) { holder_ = holder; }
  GameObject* holder() const { return holder_; }

  World& world() const { return world_; }
  Scene& scene() const;
  const TypeRegistry& types() const { return types_; }

 private:
  struct Deferred {
    std::vector<std::string> path;
    Source source;
    GameObject* holder;
    std::function<bool(ReadContext&)> resolve;
  };

  std::string JoinedPath() const;
  /// Runs `entries` in order, each at its own path, file and holder, and those added meanwhile.
  bool RunInOrder(std::vector<Deferred>& entries);
  /// The file that gave what is at the current path.
  const Source& SourceHere() const;

  Source source_;
  World& world_;
  const TypeRegistry& types_;
  std::vector<std::string> path_;
  std::vector<Origin> origins_;
  std::unique_ptr<ObjectIndex> index_;
  GameObject* holder_ = nullptr;
  std::vector<Deferred> deferred_;
  std::vector<Deferred> checks_;
  std::map<CheckKey, std::size_t> checkAt_;  // index in checks_
  std::vector<std::function<void()>> commits_;
  std::vector<std::function<void()>> rollbacks_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> staged_;
  std::string error_;
};

}  // namespace engine
