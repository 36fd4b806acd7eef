/*
 * Tracks where a scene read stands, so that a failure can name the file and the value, and holds
 * back work that has to run later. Scopes push path segments and swap the current file as reading
 * descends, and undo both as it returns. Work queued by Defer and CheckLater carries its own path,
 * source and holder; ResolveDeferred and RunChecks put these back before running it. A read ends
 * in Commit or Rollback, and either one empties both lists.
 */
#include "engine/scene/read_context.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/scene/scene.h"
#include "scene/object_index.h"

namespace engine {

ReadContext::ReadContext(std::string file, World& world, const TypeRegistry& types)
    : source_{std::move(file), {}},
      world_(world),
      types_(types),
      index_(std::make_unique<ObjectIndex>(world.scene())) {}

// Defaulted here because unique_ptr needs the complete ObjectIndex to destroy it.
ReadContext::~ReadContext() = default;

// The character after the prefix must end a segment: "a.b" covers "a.b" and "a.b[2]", but not
// "a.bc".
bool ReadContext::Origin::Covers(std::string_view at) const {
  if (!at.starts_with(path)) return false;
  return at.size() == path.size() || at[path.size()] == '.' || at[path.size()] == '[';
}

ReadContext::Scope::Scope(ReadContext& context, std::string segment) : context_(context) {
  context_.path_.push_back(std::move(segment));
}

// Pops whatever segment is last, so scopes must end in the reverse order of their making.
ReadContext::Scope::~Scope() { context_.path_.pop_back(); }

// Paths are counted from the top of their own file, so the new file starts with an empty one; the
// outer source and path wait here until the scope ends.
ReadContext::FileScope::FileScope(ReadContext& context, Source source)
    : context_(context),
      outer_(std::exchange(context.source_, std::move(source))),
      outerPath_(std::exchange(context.path_, {})) {}

ReadContext::FileScope::~FileScope() {
  context_.source_ = std::move(outer_);
  context_.path_ = std::move(outerPath_);
}

// Segments are joined without a separator, so each brings its own: ".a", "[2]" and ".b" give
// "a[2].b".
std::string ReadContext::JoinedPath() const {
  std::string joined;
  for (const std::string& segment : path_) joined += segment;
  if (!joined.empty() && joined.front() == '.') joined.erase(0, 1);
  return joined;
}

std::string ReadContext::path() const {
  std::string joined = JoinedPath();
  return joined.empty() ? "(top)" : joined;
}

std::string ReadContext::Where() const { return SourceHere().file + ": " + path(); }

const ReadContext::Source* ReadContext::FindOrigin(const std::vector<Origin>& origins,
                                                   std::string_view path) {
  // Later origins are the more specific: a file adds entries to a section another file began.
  for (auto it = origins.rbegin(); it != origins.rend(); ++it) {
    if (it->Covers(path)) return &it->source;
  }
  return nullptr;
}

// A recorded origin that covers the current path wins over the file now being read.
const ReadContext::Source& ReadContext::SourceHere() const {
  if (origins_.empty()) return source_;
  const Source* origin = FindOrigin(origins_, JoinedPath());
  return origin ? *origin : source_;
}

bool ReadContext::Expected(std::string_view what) {
  return Fail(std::string("expected ").append(what));
}

// The first error stays. Later calls change nothing but still return false, so a caller can return
// the result directly.
bool ReadContext::Fail(std::string_view message) {
  if (!error_.empty()) return false;
  const Source& source = SourceHere();
  error_ = source.file + ": " + path() + ": " + std::string(message);
  if (!source.includedFrom.empty()) error_ += " (included from " + source.includedFrom + ")";
  return false;
}

bool ReadContext::FailSyntax(std::string_view what) {
  if (!error_.empty()) return false;
  error_ = source_.file + ": syntax: " + std::string(what);
  if (!source_.includedFrom.empty()) error_ += " (included from " + source_.includedFrom + ")";
  return false;
}

// Path, source and holder are copied now, because the scopes that set them may have closed by the
// time resolve runs.
void ReadContext::Defer(std::function<bool(ReadContext&)> resolve) {
  deferred_.push_back({path_, SourceHere(), holder_, std::move(resolve)});
}

bool ReadContext::ResolveDeferred() { return RunInOrder(deferred_); }

// Keeps one check per key: a later one replaces the earlier but takes over its place. Keys A, B, A
// run as the second A, then B.
void ReadContext::CheckLater(CheckKey key, std::function<bool(ReadContext&)> check) {
  Deferred entry{path_, SourceHere(), holder_, std::move(check)};
  const auto [at, first] = checkAt_.try_emplace(key, checks_.size());
  if (first) {
    checks_.push_back(std::move(entry));
  } else {
    checks_[at->second] = std::move(entry);
  }
}

bool ReadContext::RunChecks() {
  // Cleared first, so that a check added while the list runs is appended instead of overwriting a
  // slot already passed.
  checkAt_.clear();
  return RunInOrder(checks_);
}

bool ReadContext::RunInOrder(std::vector<Deferred>& entries) {
  // Indexed, not iterated: a resolution may defer more (an override's value holds references).
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Moved out before the call, since resolve may grow this vector and reallocate it.
    Deferred entry = std::move(entries[i]);
    path_ = std::move(entry.path);
    source_ = std::move(entry.source);
    holder_ = entry.holder;
    if (!entry.resolve(*this)) return false;
  }
  path_.clear();
  entries.clear();
  return true;
}

void ReadContext::Commit() {
  for (auto& commit : commits_) commit();
  commits_.clear();
  rollbacks_.clear();
}

void ReadContext::Rollback() {
  for (auto it = rollbacks_.rbegin(); it != rollbacks_.rend(); ++it) (*it)();
  rollbacks_.clear();
  commits_.clear();
}

bool ReadContext::IsRelative(std::string_view path) {
  return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// A relative path starts at the holder, and each leading ".." climbs one parent: "../../Door"
// looks for Door below the grandparent. Gives null without a holder or when the climb passes the
// root.
GameObject* ReadContext::FindObject(std::string_view path) const {
  if (!IsRelative(path)) return index_->FromRoot(path);
  if (!holder_) return nullptr;
  Transform* at = &holder_->transform();
  if (path.starts_with('.') && !path.starts_with("..")) path.remove_prefix(path.size() > 1 ? 2 : 1);
  while (path.starts_with("..") && (path.size() == 2 || path[2] == '/')) {
    at = at->parent();
    if (!at) return nullptr;
    path.remove_prefix(path.size() > 2 ? 3 : 2);
  }
  Transform* found = index_->Below(*at, path);
  return found ? &found->gameObject() : nullptr;
}

Transform* ReadContext::FindBelow(const Transform& from, std::string_view path) const {
  return index_->Below(from, path);
}

GameObject* ReadContext::FindChild(const Transform* parent, std::string_view name) const {
  return index_->Child(parent, name);
}

void ReadContext::Made(const GameObject& object) { index_->Add(object); }

Scene& ReadContext::scene() const { return world_.scene(); }

}  // namespace engine
