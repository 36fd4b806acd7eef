/*
 * Owns the game objects of a world and decides when the hooks of their components run. Activate
 * runs Awake and then OnEnable, and queues components for RunStarts, which puts them on the lists
 * that RunUpdate and RunFixedUpdate walk. While loading_ is above zero, building and cloning run
 * no hooks; these wait until the outermost load or Instantiate is done. Destroy only queues, and
 * RunDestruction later marks, disables and frees. Objects are kept in the order they were made,
 * which the removal code relies on.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"
#include "engine/scene/type_registry.h"
#include "scene/tag_index.h"

namespace engine {

Scene::Scene(World& world) : world_(world), tags_(std::make_unique<TagIndex>()) {}

Scene::~Scene() {
  // Owners go before what they own; no hook runs while a world is torn down.
  objects_.clear();
}

// An object made under a template becomes part of that template, and so never counts as active.
GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return MakeObject(std::move(name), parent, true, parent && parent->gameObject().isTemplate());
}

GameObject& Scene::CreateTemplate(std::string name) {
  GameObject& root = MakeObject(name, nullptr, true, true);
  templates_.insert_or_assign(std::move(name), &root);
  return root;
}

const GameObject* Scene::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

GameObject& Scene::MakeObject(std::string name, Transform* parent, bool activeSelf,
                              bool isTemplate) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& object = *objects_.back();
  // Numbers only grow and objects are appended, so objects_ stays sorted by sceneOrder_;
  // TakeGoneObjects searches by it.
  object.sceneOrder_ = nextObjectOrder_++;
  object.activeSelf_ = activeSelf;
  object.template_ = isTemplate;
  object.transform_.Attach(parent);
  object.activeInHierarchy_ =
      activeSelf && !isTemplate && (!parent || parent->gameObject().activeInHierarchy());
  return object;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  // Raised so that attaching components to the copy runs no hooks before their references are
  // remapped. Within a load the count stays above zero afterwards, and ActivateTree leaves the
  // hooks to that load.
  ++loading_;
  GameObject& copy = CloneWithReferences(original, parent);
  --loading_;
  ActivateTree(copy);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  ++loading_;  // placed before its hooks run, so that Awake sees where it stands
  GameObject& copy = CloneWithReferences(original, parent);
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  --loading_;
  ActivateTree(copy);
  return copy;
}

// Works in two passes, because a reference may point to something cloned later in the tree. The
// map leads from each original object and copied component to its copy.
GameObject& Scene::CloneWithReferences(const GameObject& original, Transform* parent) {
  CloneMap map;
  GameObject& copy = CloneTree(original, parent, map);
  // References inside the original's tree now point into the copy's.
  const TypeRegistry& types = TypeRegistry::Global();
  for (const auto& [from, to] : map) {
    auto* component = dynamic_cast<Component*>(to);
    if (!component) continue;
    if (const ComponentTypeInfo* type = types.Find(*component)) type->Remap(*component, map);
  }
  return copy;
}

void Scene::ActivateTree(GameObject& root) {
  if (loading_ == 0 && root.activeInHierarchy()) {
    Activate(root.GetComponentsInChildren<Component>());
  }
}

GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map) {
  // Taken from the new parent, not from the original: a template cloned to the top of the scene
  // becomes an ordinary object.
  const bool isTemplate = parent && parent->gameObject().isTemplate();
  GameObject& copy = MakeObject(original.name(), parent, original.activeSelf(), isTemplate);
  map.emplace(&original, &copy);
  copy.SetTag(original.tag_);
  copy.layer_ = original.layer_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  for (const auto& component : original.components_) {
    if (!component->clone_) {
      world_.log().Error(
          std::string("\"")
              .append(original.path())
              .append("\" has a component that cannot be copied; its copy goes without it"));
      continue;
    }
    std::unique_ptr<Component> clone = component->clone_(*component);
    map.emplace(component.get(), clone.get());
    copy.AttachComponent(std::move(clone));
  }
  for (const Transform* child : original.transform_.children()) {
    CloneTree(child->gameObject(), &copy.transform_, map);
  }
  return copy;
}

// Only queues the object, so a hook can destroy its own object while it runs. A delay of zero or
// less goes straight to the queue; a delay of 2 asked for at time 10 is due once the time reaches
// 12.
void Scene::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayed_.push_back({world_.time().time() + delaySeconds, &object, nullptr});
  } else {
    objectsToDestroy_.push_back(&object);
  }
}

void Scene::Destroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayed_.push_back({world_.time().time() + delaySeconds, nullptr, &component});
  } else {
    componentsToDestroy_.push_back(&component);
  }
}

// The index files objects by tag, so the old entry is removed while the old tag is still known.
void Scene::Retag(GameObject& object, std::string tag) {
  tags_->Remove(object, object.tag_);
  object.tag_ = std::move(tag);
  tags_->Add(object);
}

// Stops as soon as visit returns false. Tags the index does not keep are found by walking every
// object, so visit must not create objects: that could reallocate the vector being walked.
template <class Visit>
void Scene::ForEachActiveTagged(std::string_view tag, Visit&& visit) const {
  if (!TagIndex::Kept(tag)) {
    for (const auto& object : objects_) {
      if (object->activeInHierarchy() && object->CompareTag(tag) && !visit(*object)) return;
    }
    return;
  }
  for (GameObject* object : tags_->Objects(tag)) {
    if (object->activeInHierarchy() && !visit(*object)) return;
  }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachActiveTagged(tag, [&found](GameObject& object) {
    found = &object;
    return false;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  ForEachActiveTagged(tag, [&found](GameObject& object) {
    found.push_back(&object);
    return true;
  });
  return found;
}

// For "A/B/C" each root named A is asked for "B/C" in turn, so a root without that child does not
// hide a later one of the same name. Templates are skipped, inactive roots are not.
GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : objects_) {
    if (object->template_ || object->transform_.parent() || object->name() != rootName) continue;
    if (slash == std::string_view::npos) return object.get();
    if (Transform* found = object->transform_.Find(path.substr(slash + 1))) {
      return &found->gameObject();
    }
  }
  return nullptr;
}

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> live;
  ForEachObject([&live](GameObject& object) { live.push_back(&object); });
  return live;
}

std::size_t Scene::objectCount() const {
  return static_cast<std::size_t>(std::count_if(
      objects_.begin(), objects_.end(), [](const auto& object) { return !object->template_; }));
}

void Scene::Load(const std::function<void(Scene&)>& build) {
  TryLoad([&build](Scene& scene) {
    build(scene);
    return true;
  });
}

// When build fails, the objects it added, all from firstNew on, are removed again. Within another
// load a success returns before any hook, and the outermost call runs them.
bool Scene::TryLoad(const std::function<bool(Scene&)>& build) {
  const std::size_t firstNew = objects_.size();
  ++loading_;
  const bool built = build(*this);
  --loading_;
  if (!built) {
    std::unordered_set<const Transform*> made;
    for (std::size_t i = firstNew; i < objects_.size(); ++i) made.insert(&objects_[i]->transform_);
    for (std::size_t i = firstNew; i < objects_.size(); ++i) {
      GameObject* object = objects_[i].get();
      if (object->template_ && !object->transform_.parent()) {
        std::erase_if(templates_, [&](const auto& entry) { return entry.second == object; });
      }
      Transform* parent = object->transform_.parent();
      // A parent that stays would otherwise keep a pointer to a freed child; links among the new
      // objects go with them.
      if (parent && !made.contains(parent)) object->transform_.Detach();  // under one that stays
      tags_->Remove(*object, object->tag_);
    }
    objects_.resize(firstNew);
    return false;
  }
  if (loading_ > 0) return true;
  std::vector<Component*> all;
  // Older objects are walked too, which is harmless: Activate and Enable pass over components
  // already awoken and enabled.
  for (const auto& object : objects_) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components_) all.push_back(component.get());
  }
  Activate(std::move(all));
  RunStarts();
  return true;
}

// --- Hook passes -------------------------------------------------------------------------------

bool Scene::RunsBefore(const Component* a, const Component* b) {
  // Lower execution order goes first, then earlier attachment: order -10 attached seventh runs
  // before order 0 attached third.
  return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_
                                                  : a->sequence_ < b->sequence_;
}

std::size_t Scene::InsertInOrder(std::vector<Component*>& list, Component* component) {
  if (list.empty() || RunsBefore(list.back(), component)) {
    list.push_back(component);  // the common case: the newest component, default priority
    return list.size() - 1;
  }
  const auto at = std::upper_bound(list.begin(), list.end(), component, RunsBefore);
  return static_cast<std::size_t>(list.insert(at, component) - list.begin());
}

// With the cursor at 3, a newcomer placed at 1 pushes the running entry to 4, so the cursor
// follows and the newcomer waits for the next pass. Placed at 5, it still runs in this one.
void Scene::Rejoin(Component& component) {
  const std::size_t at = InsertInOrder(updateList_, &component);
  component.inUpdateList_ = true;
  if (!updating_) return;
  // Everything from `at` on moved one down: keep the cursor on the entry being run, and let the
  // pass reach the newcomer if its place is still ahead.
  if (at <= updateCursor_) ++updateCursor_;
  ++updateEnd_;
}

// The sequence number settles ties in RunsBefore. A component attached during a load, or to an
// inactive object, gets its hooks later.
void Scene::OnComponentAttached(Component& component) {
  component.sequence_ = nextSequence_++;
  ++componentsVersion_;
  if (loading_ == 0 && component.owner_->activeInHierarchy()) Activate({&component});
}

// Works out the flag afresh from the object's own switch and its parent, then hands a change down
// the tree. During a load only the flags move, and the load's own pass runs the hooks.
void Scene::RefreshActive(GameObject& root) {
  const Transform* parent = root.transform_.parent();
  const bool active =
      root.activeSelf_ && !root.template_ && (!parent || parent->gameObject().activeInHierarchy());
  if (active == root.activeInHierarchy_) return;
  std::vector<Component*> changed;
  SetHierarchyActive(root, active, changed);
  if (loading_ > 0) return;
  if (active) {
    Activate(std::move(changed));
  } else {
    for (Component* component : changed) Disable(*component);
  }
}

void Scene::SetHierarchyActive(GameObject& object, bool active, std::vector<Component*>& changed) {
  object.activeInHierarchy_ = active;
  for (const auto& component : object.components_) changed.push_back(component.get());
  for (Transform* child : object.transform_.children()) {
    GameObject& childObject = child->gameObject();
    const bool childActive = active && childObject.activeSelf_;
    // A child whose state does not change is skipped with all below it: when a parent is turned
    // on, a child that is itself switched off stays inactive, and so does its subtree.
    if (childObject.activeInHierarchy_ != childActive) {
      SetHierarchyActive(childObject, childActive, changed);
    }
  }
}

void Scene::Activate(std::vector<Component*> components) {
  std::stable_sort(components.begin(), components.end(), RunsBefore);
  // Every Awake before any OnEnable, so that enabling code finds its neighbours set up.
  for (Component* component : components) {
    // Tested at each turn and not once beforehand, since an earlier hook may have awoken or
    // deactivated this component.
    if (component->gone_ || component->awoken_ || !component->owner_->activeInHierarchy()) continue;
    component->awoken_ = true;
    component->Awake();
  }
  for (Component* component : components) {
    if (component->enabled_ && component->owner_->activeInHierarchy()) Enable(*component);
  }
}

void Scene::Enable(Component& component) {
  if (component.gone_ || component.enabledActive_) return;
  if (!component.awoken_) {  // enabled by a neighbour's Awake before its own turn came
    component.awoken_ = true;
    component.Awake();
  }
  // Set before the hook, so that a component disabled from within its own OnEnable still gets its
  // OnDisable.
  component.enabledActive_ = true;
  component.OnEnable();
  // A component enabled, disabled and enabled again before RunStarts must be queued only once.
  if (!component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    pendingStarts_.push_back(&component);
  }
}

// The counterpart of Enable: without a preceding OnEnable there is no OnDisable, and a second call
// does nothing.
void Scene::Disable(Component& component) {
  if (!component.enabledActive_) return;
  component.enabledActive_ = false;
  component.OnDisable();
}

void Scene::RunStarts() {
  // A Start may make new components; they start in the same pass.
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    // Swapped out so that Enable can append to pendingStarts_ while the batch is walked.
    batch.swap(pendingStarts_);
    std::stable_sort(batch.begin(), batch.end(), RunsBefore);
    for (Component* component : batch) {
      component->startQueued_ = false;
      // A component disabled before its Start is queued again when it is enabled.
      if (component->gone_ || component->started_ || !component->enabledActive_) continue;
      component->started_ = true;
      component->Start();
      if (component->wantsUpdate_) {
        InsertInOrder(updateList_, component);
        component->inUpdateList_ = true;
      }
      InsertInOrder(fixedUpdateList_, component);
    }
  }
}

void Scene::RunFixedUpdate() {
  // Components that start during this pass join the list at the next RunStarts, not now.
  bool stale = false;
  componentsVisited_ += fixedUpdateList_.size();
  for (std::size_t i = 0, count = fixedUpdateList_.size(); i < count; ++i) {
    Component* component = fixedUpdateList_[i];
    // A disabled component keeps its place in the list, because Enable does not put a started one
    // back.
    if (!component->enabledActive_) continue;
    component->FixedUpdate();
    stale |= !component->wantsFixedUpdate_;
  }
  if (stale)
    std::erase_if(fixedUpdateList_, [](const Component* c) { return !c->wantsFixedUpdate_; });
}

void Scene::RunUpdate() {
  bool stale = false;
  componentsVisited_ += updateList_.size();
  updating_ = true;
  // Cursor and end are members, not locals, because Rejoin moves both when a component comes back
  // in the middle of the pass.
  for (updateCursor_ = 0, updateEnd_ = updateList_.size(); updateCursor_ < updateEnd_;
       ++updateCursor_) {
    Component* component = updateList_[updateCursor_];
    // Paused by another component since this pass began: it leaves without a call.
    if (!component->wantsUpdate_ || !component->enabledActive_) {
      stale |= !component->wantsUpdate_;
      continue;
    }
    component->Update();
    stale |= !component->wantsUpdate_;
  }
  updating_ = false;
  if (!stale) return;
  // wantsUpdate_ is read afresh, so a component paused and resumed within the pass stays. The
  // sweep waits until the loop is over, since erasing would shift the entries still to come.
  std::erase_if(updateList_, [](Component* c) {
    if (c->wantsUpdate_) return false;
    c->inUpdateList_ = false;
    return true;
  });
}

// --- Destruction -------------------------------------------------------------------------------

void Scene::RunDestruction() {
  // Entries that are due move to the ordinary queues; one whose target is null by now is simply
  // dropped.
  if (!delayed_.empty()) {
    const double now = world_.time().time();
    std::erase_if(delayed_, [&](const Delayed& entry) {
      if (entry.time > now) return false;
      if (GameObject* object = entry.object.get()) objectsToDestroy_.push_back(object);
      if (Component* component = entry.component.get()) componentsToDestroy_.push_back(component);
      return true;
    });
  }
  if (objectsToDestroy_.empty() && componentsToDestroy_.empty()) return;
  // OnDisable may destroy more; those go in the same frame.
  std::size_t nextObject = 0;
  std::size_t nextComponent = 0;
  // Walked by index, because OnDisable may grow these vectors and reallocate them. Objects go
  // first: marking one takes its components along, and the second loop then passes over those.
  while (nextObject < objectsToDestroy_.size() || nextComponent < componentsToDestroy_.size()) {
    std::vector<Component*> toDisable;
    while (nextObject < objectsToDestroy_.size()) {
      GameObject* object = objectsToDestroy_[nextObject++];
      if (!object->gone_) MarkGone(*object, toDisable);
    }
    while (nextComponent < componentsToDestroy_.size()) {
      Component* component = componentsToDestroy_[nextComponent++];
      if (component->gone_) continue;
      component->gone_ = true;
      toDisable.push_back(component);
    }
    // Runs after the whole round is marked, so that Enable already refuses everything that is
    // leaving when the hooks run.
    for (Component* component : toDisable) Disable(*component);
  }
  FreeGone();
}

// Callers test gone_ first, so each object enters goneObjects_ once; TakeGoneObjects needs its
// entries to be distinct.
void Scene::MarkGone(GameObject& object, std::vector<Component*>& toDisable) {
  object.gone_ = true;
  goneObjects_.push_back(&object);
  for (const auto& component : object.components_) {
    if (component->gone_) continue;
    component->gone_ = true;
    toDisable.push_back(component.get());
  }
  for (Transform* child : object.transform_.children()) {
    if (!child->gameObject().gone_) MarkGone(child->gameObject(), toDisable);
  }
}

void Scene::FreeGone() {
  ++componentsVersion_;
  bool endRoutines = false;
  // Besides answering, it notes whether a gone component still has routines, so that EndOrphans is
  // called only when there is a reason.
  auto gone = [&endRoutines](const Component* c) {
    if (c->gone_ && c->routines_ > 0) endRoutines = true;
    return c->gone_;
  };
  // These lists hold bare pointers, so gone components leave them before they are freed.
  std::erase_if(pendingStarts_, gone);
  std::erase_if(updateList_, gone);
  std::erase_if(fixedUpdateList_, gone);
  for (Component* component : componentsToDestroy_) {
    GameObject& owner = *component->owner_;
    if (!owner.gone_)
      std::erase_if(owner.components_, [&](const auto& c) { return gone(c.get()); });
  }
  for (GameObject* object : objectsToDestroy_) {
    Transform* parent = object->transform_.parent();
    // Only a tree whose parent stays needs unlinking; otherwise parent and child are freed
    // together.
    if (parent && !parent->gameObject().gone_) object->transform_.Detach();
    if (object->template_ && !parent) {
      std::erase_if(templates_, [&](const auto& entry) { return entry.second == object; });
    }
  }
  objectsToDestroy_.clear();
  componentsToDestroy_.clear();
  std::vector<std::unique_ptr<GameObject>> freed = TakeGoneObjects();
  for (const auto& object : freed) {
    tags_->Remove(*object, object->tag_);
    for (const auto& component : object->components_) gone(component.get());
  }
  freed.clear();
  if (endRoutines) world_.routines().EndOrphans();
}

// Hands the gone objects to the caller, who frees them once objects_ is whole again. With places 2
// and 5 of 8 gone, two nulls are left behind, and the part from 2 on closes up to leave six
// entries.
std::vector<std::unique_ptr<GameObject>> Scene::TakeGoneObjects() {
  std::vector<std::unique_ptr<GameObject>> taken;
  if (goneObjects_.empty()) return taken;
  // The list is in scene order: each gone object is found by its number, not by a walk of the
  // whole scene, and only the part after the first one moves up.
  std::vector<std::size_t> places;
  places.reserve(goneObjects_.size());
  for (const GameObject* object : goneObjects_) {
    // Every search comes before the first move, since the comparison reads the entries it meets
    // and a moved-out one is null.
    const auto place =
        std::lower_bound(objects_.begin(), objects_.end(), object->sceneOrder_,
                         [](const std::unique_ptr<GameObject>& live, std::uint64_t order) {
                           return live->sceneOrder_ < order;
                         });
    places.push_back(static_cast<std::size_t>(place - objects_.begin()));
  }
  goneObjects_.clear();
  std::sort(places.begin(), places.end());
  taken.reserve(places.size());
  for (std::size_t place : places) taken.push_back(std::move(objects_[place]));
  const auto first = objects_.begin() + static_cast<std::ptrdiff_t>(places.front());
  objects_.erase(std::remove(first, objects_.end(), nullptr), objects_.end());
  return taken;
}

}  // namespace engine
