#include "engine/scene/read_context.h"

#include "engine/core/world.h"
#include "engine/scene/scene.h"

namespace engine {

ReadContext::ReadContext(std::string file, World& world, const TypeRegistry& types)
    : file_(std::move(file)), world_(world), types_(types) {}

ReadContext::Scope::Scope(ReadContext& context, std::string segment) : context_(context) {
  context_.path_.push_back(std::move(segment));
}

ReadContext::Scope::~Scope() { context_.path_.pop_back(); }

std::string ReadContext::path() const {
  std::string joined;
  for (const std::string& segment : path_) joined += segment;
  if (!joined.empty() && joined.front() == '.') joined.erase(0, 1);
  return joined.empty() ? "(top)" : joined;
}

bool ReadContext::Expected(std::string_view what) {
  return Fail(std::string("expected ").append(what));
}

bool ReadContext::Fail(std::string_view message) {
  if (error_.empty()) error_ = file_ + ": " + path() + ": " + std::string(message);
  return false;
}

void ReadContext::Defer(std::function<bool(ReadContext&)> resolve) {
  deferred_.push_back({path_, treeRoot_, std::move(resolve)});
}

bool ReadContext::ResolveDeferred() {
  for (Deferred& entry : deferred_) {
    path_ = entry.path;
    treeRoot_ = entry.treeRoot;
    if (!entry.resolve(*this)) return false;
  }
  path_.clear();
  deferred_.clear();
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

GameObject* ReadContext::FindObject(std::string_view path) const {
  if (path == ".") return treeRoot_;
  if (path.starts_with("./")) {
    if (!treeRoot_) return nullptr;
    Transform* found = treeRoot_->transform().Find(path.substr(2));
    return found ? &found->gameObject() : nullptr;
  }
  return world_.scene().Find(path);
}

Scene& ReadContext::scene() const { return world_.scene(); }

}  // namespace engine
