#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

// Grid cells are cubes this many world units on a side: about the size of a character or a pad,
// so a moving collider looks at a handful of cells. They are stacked in height too, so that a
// tall pile of boxes is many cells and a character beside its foot sees only the foot.
constexpr float kCellSize = 2.0f;
// A collider covering more cells than this (a floor, a huge trigger) is kept in a short list
// that every moving collider checks, instead of in hundreds of cells.
constexpr long kMaxCellsPerCollider = 256;
// Cell coordinates are packed into a key 21 bits each; a collider beyond them counts as
// oversized.
constexpr int kCellBits = 21;
constexpr double kCellLimit = 1 << (kCellBits - 1);

std::uint64_t CellKey(int x, int y, int z) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kCellBits) - 1;
  return ((static_cast<std::uint64_t>(x) & kMask) << (2 * kCellBits)) |
         ((static_cast<std::uint64_t>(y) & kMask) << kCellBits) |
         (static_cast<std::uint64_t>(z) & kMask);
}

bool Finite(const ColliderShape& shape) {
  return IsFinite(shape.center) && IsFinite(shape.halfSize) && std::isfinite(shape.radius) &&
         std::isfinite(shape.halfSegment) && std::isfinite(shape.yaw);
}

struct CellRange {
  glm::ivec3 min{0};
  glm::ivec3 max{-1};
  bool oversized = false;
  bool operator==(const CellRange&) const = default;
};

CellRange CellsOf(const Bounds& bounds) {
  CellRange range;
  double cells = 1.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double low = std::floor(bounds.min[axis] / kCellSize);
    const double high = std::floor(bounds.max[axis] / kCellSize);
    if (!(std::abs(low) < kCellLimit && std::abs(high) < kCellLimit)) {
      range.oversized = true;
      return range;
    }
    cells *= high - low + 1;
    range.min[axis] = static_cast<int>(low);
    range.max[axis] = static_cast<int>(high);
  }
  range.oversized = cells > kMaxCellsPerCollider;
  return range;
}

/// Whether `bounds` covers exactly the cells of `range`, as `CellsOf` would find: most moves stay
/// within their cells, and this costs a few compares where `CellsOf` works every cell out again.
bool StillCovers(const CellRange& range, const Bounds& bounds) {
  if (range.oversized) return false;
  // The cell of `at` is `cell` when its floor is `cell`; a value that is not a number is in none.
  auto in = [](float at, int cell) {
    const float scaled = at / kCellSize;
    return static_cast<float>(cell) <= scaled && scaled < static_cast<float>(cell) + 1.0f;
  };
  for (int axis = 0; axis < 3; ++axis) {
    if (!in(bounds.min[axis], range.min[axis]) || !in(bounds.max[axis], range.max[axis])) {
      return false;
    }
  }
  return true;
}

/// Calls `visit(key)` for every cell of `range`.
template <class Visit>
void ForEachCell(const CellRange& range, Visit&& visit) {
  for (int x = range.min.x; x <= range.max.x; ++x) {
    for (int y = range.min.y; y <= range.max.y; ++y) {
      for (int z = range.min.z; z <= range.max.z; ++z) visit(CellKey(x, y, z));
    }
  }
}

}  // namespace

// --- Internals ---------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  /// What a grid query reads of every collider near it, packed apart from the rest so that a
  /// crowded cell costs one cache line per collider.
  struct Hot {
    Bounds bounds;
    GameObject* object = nullptr;
    std::uint32_t visit = 0;  // the query that saw it last, so a query sees it once
    std::uint8_t layer = 0;
    bool trigger = false;
    bool parked = false;  // its pose is not a number: it touches nothing
    // Its pairs have been looked at in this step: every pair with it is as it should be, so
    // the colliders after it in the step need not look at it again.
    bool looked = false;
  };
  /// One side of a pair: both colliders keep one, with the same serial. No shared table: a
  /// collider touches a handful of others, and a short list beats a hash table's allocations.
  struct Link {
    int other;
    std::uint64_t serial;  // tells a pair from a later one between the same slots
    bool entered;          // its enter has been reported; only then does its end report an exit
  };
  /// The rest of a switched-on collider as the physics world keeps it.
  struct Proxy {
    Collider* collider = nullptr;  // null: a free slot
    ColliderShape shape;
    CellRange cells;
    // The lists of its cells, kept so that neither its moves nor its queries look them up: a
    // cell's list never moves once made, as cells are never dropped from the map.
    std::vector<std::vector<int>*> lists;
    std::vector<Link> pairs;  // the colliders it touches now
    std::uint64_t poseStamp = 0;
    bool inGrid = false;
    bool dirty = false;  // in `dirty`: its pairs are looked at in the next step
    bool stale = false;  // its shape must be placed again before anyone reads it
  };
  struct Report {
    bool enter;
    Ref<Collider> a;
    Ref<Collider> b;
    int slotA;
    int slotB;
    std::uint64_t serial;
    bool toA;
    bool toB;
  };

  std::vector<Proxy> proxies;
  std::vector<Hot> hot;  // by slot, as `proxies`
  std::vector<int> freeSlots;
  std::vector<int> dirty;
  std::unordered_map<std::uint64_t, std::vector<int>> cells;
  std::vector<int> oversized;
  /// The cell lists of the last area query, kept rather than looked up in the map again: a
  /// character asks about nearly the same area at every step. Good while no cell has been made
  /// since, as cells are never dropped.
  struct AreaCells {
    CellRange range;
    std::size_t cellsMade = 0;
    std::vector<const std::vector<int>*> lists;
  };
  AreaCells lastArea;
  std::vector<Report> reports;
  std::vector<Ref<Component>> snapshot;
  std::vector<int> scratch;
  std::uint64_t nextPairSerial = 0;
  std::uint64_t nextPoseStamp = 0;
  std::uint32_t visitStamp = 0;
  std::uint64_t visited = 0;
  std::size_t live = 0;
  std::size_t pairCount = 0;
  bool draining = false;

  // Grid.
  void Insert(int slot, const CellRange& range) {
    Proxy& p = proxies[slot];
    p.cells = range;
    p.inGrid = true;
    if (p.cells.oversized) {
      oversized.push_back(slot);
      return;
    }
    p.lists.clear();
    ForEachCell(p.cells, [&](std::uint64_t key) {
      std::vector<int>& list = cells[key];
      list.push_back(slot);
      p.lists.push_back(&list);
    });
  }

  void Erase(int slot) {
    Proxy& p = proxies[slot];
    if (!p.inGrid) return;
    p.inGrid = false;
    auto drop = [slot](std::vector<int>& list) {
      auto it = std::find(list.begin(), list.end(), slot);
      if (it == list.end()) return;
      *it = list.back();
      list.pop_back();
    };
    if (p.cells.oversized) {
      drop(oversized);
      return;
    }
    for (std::vector<int>* list : p.lists) drop(*list);
    p.lists.clear();
  }

  std::uint32_t NextVisit() {
    if (++visitStamp == 0) {  // wrapped: forget every earlier query
      for (Hot& h : hot) h.visit = 0;
      visitStamp = 1;
    }
    return visitStamp;
  }

  /// Calls `visit(other)` once for every collider in the grid that shares a cell with `slot`,
  /// itself included.
  template <class Visit>
  void ForEachNear(int slot, Visit&& visit) {
    const Proxy& p = proxies[slot];
    if (p.cells.oversized) {
      ForEachNear(hot[slot].bounds, visit);
      return;
    }
    const std::uint32_t stamp = NextVisit();
    auto once = [&](int other) {
      ++visited;
      Hot& q = hot[other];
      if (q.visit == stamp) return;
      q.visit = stamp;
      visit(other);
    };
    for (int other : oversized) once(other);
    for (const std::vector<int>* list : p.lists) {
      for (int other : *list) once(other);
    }
  }

  /// Calls `visit(slot)` once for every collider in the grid whose cells meet `area`.
  template <class Visit>
  void ForEachNear(const Bounds& area, Visit&& visit) {
    const std::uint32_t stamp = NextVisit();
    auto once = [&](int slot) {
      ++visited;
      Hot& q = hot[slot];
      if (q.visit == stamp) return;
      q.visit = stamp;
      visit(slot);
    };
    for (int slot : oversized) once(slot);
    const CellRange range = StillCovers(lastArea.range, area) ? lastArea.range : CellsOf(area);
    if (range.oversized) {
      for (int slot = 0; slot < static_cast<int>(proxies.size()); ++slot) {
        if (proxies[slot].inGrid) once(slot);
      }
      return;
    }
    for (const std::vector<int>* list : ListsOf(range)) {
      for (int slot : *list) once(slot);
    }
  }

  /// The lists of the cells of `range` that exist, in `ForEachCell`'s order.
  const std::vector<const std::vector<int>*>& ListsOf(const CellRange& range) {
    if (range == lastArea.range && cells.size() == lastArea.cellsMade) return lastArea.lists;
    lastArea.range = range;
    lastArea.cellsMade = cells.size();
    lastArea.lists.clear();
    ForEachCell(range, [&](std::uint64_t key) {
      auto it = cells.find(key);
      if (it != cells.end()) lastArea.lists.push_back(&it->second);
    });
    return lastArea.lists;
  }

  void Mark(int slot) {
    Proxy& p = proxies[slot];
    if (p.dirty) return;
    p.dirty = true;
    dirty.push_back(slot);
  }

  // Pairs.
  Link* Find(int slot, int other) {
    for (Link& link : proxies[slot].pairs) {
      if (link.other == other) return &link;
    }
    return nullptr;
  }

  void Begin(int a, int b) {
    const std::uint64_t serial = ++nextPairSerial;
    proxies[a].pairs.push_back({b, serial, false});
    proxies[b].pairs.push_back({a, serial, false});
    ++pairCount;
    reports.push_back({true, proxies[a].collider, proxies[b].collider, a, b, serial, true, true});
  }

  void End(int a, int b, bool toA, bool toB) {
    const Link* link = Find(a, b);
    if (!link) return;
    const bool entered = link->entered;
    std::erase_if(proxies[a].pairs, [b](const Link& l) { return l.other == b; });
    std::erase_if(proxies[b].pairs, [a](const Link& l) { return l.other == a; });
    --pairCount;
    // A pair whose enter is still queued ends unheard: its enter is dropped when its turn comes.
    if (entered && (toA || toB)) {
      reports.push_back({false, proxies[a].collider, proxies[b].collider, a, b, 0, toA, toB});
    }
  }

  /// The slots `slot` touches now, copied: ending a pair changes the list.
  const std::vector<int>& Partners(int slot) {
    scratch.clear();
    for (const Link& link : proxies[slot].pairs) scratch.push_back(link.other);
    return scratch;
  }
};

// --- World -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  meets_.fill(~std::uint32_t{0});
  layerNames_[0] = "Default";
}

PhysicsWorld::~PhysicsWorld() {
  // The scene outlives this world: let its colliders go without calling back into it.
  for (Impl::Proxy& p : impl_->proxies) {
    if (!p.collider) continue;
    p.collider->transform().RemoveWatcher(*p.collider);
    p.collider->proxy_ = -1;
  }
}

void PhysicsWorld::SetLayerNames(const std::vector<std::string>& names) {
  if (names.size() > kMaxLayers) {
    world_.log().Warning("physics: " + std::to_string(names.size()) +
                         " layer names given; only the first 32 are kept");
  }
  for (int layer = 0; layer < kMaxLayers; ++layer) {
    layerNames_[layer] = layer < static_cast<int>(names.size()) ? names[layer] : std::string();
  }
}

const std::string& PhysicsWorld::LayerName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kMaxLayers ? layerNames_[layer] : kNone;
}

int PhysicsWorld::LayerIndex(std::string_view name) const {
  if (name.empty()) return -1;
  for (int layer = 0; layer < kMaxLayers; ++layer) {
    if (layerNames_[layer] == name) return layer;
  }
  return -1;
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) {
    world_.log().Warning("physics: layers " + std::to_string(a) + " and " + std::to_string(b) +
                         " are not both in 0-31; the layer matrix is unchanged");
    return;
  }
  const bool now = LayersMeet(a, b);
  if (now == meet) return;
  if (meet) {
    meets_[a] |= 1u << b;
    meets_[b] |= 1u << a;
  } else {
    meets_[a] &= ~(1u << b);
    meets_[b] &= ~(1u << a);
  }
  for (int slot = 0; slot < static_cast<int>(impl_->proxies.size()); ++slot) {
    if (impl_->proxies[slot].collider) impl_->Mark(slot);
  }
}

bool PhysicsWorld::SetLayersMeet(std::string_view a, std::string_view b, bool meet) {
  const int first = LayerIndex(a);
  const int second = LayerIndex(b);
  if (first < 0 || second < 0) {
    world_.log().Warning("physics: no layer called \"" + std::string(first < 0 ? a : b) +
                         "\"; the layer matrix is unchanged");
    return false;
  }
  SetLayersMeet(first, second, meet);
  return true;
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
  if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return false;
  return (meets_[a] >> b) & 1u;
}

// --- Colliders coming and going ------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  if (collider.proxy_ >= 0) return;
  Impl& impl = *impl_;
  int slot;
  if (!impl.freeSlots.empty()) {
    slot = impl.freeSlots.back();
    impl.freeSlots.pop_back();
  } else {
    slot = static_cast<int>(impl.proxies.size());
    impl.proxies.emplace_back();
    impl.hot.emplace_back();
  }
  Impl::Proxy& p = impl.proxies[slot];
  Impl::Hot& h = impl.hot[slot];
  p.collider = &collider;
  p.stale = true;
  h.object = &collider.gameObject();
  h.trigger = collider.isTrigger_;
  collider.proxy_ = slot;
  collider.transform().AddWatcher(collider);
  impl.Mark(slot);
  ++impl.live;
  if (!h.trigger) ++solidsVersion_;
}

void PhysicsWorld::Remove(Collider& collider, bool report) {
  const int slot = collider.proxy_;
  if (slot < 0) return;
  Impl& impl = *impl_;
  for (int other : impl.Partners(slot)) impl.End(slot, other, false, report);
  impl.Erase(slot);
  collider.transform().RemoveWatcher(collider);
  if (!impl.hot[slot].trigger || !collider.isTrigger_) ++solidsVersion_;
  impl.proxies[slot] = Impl::Proxy{};
  impl.hot[slot] = Impl::Hot{};
  impl.freeSlots.push_back(slot);
  collider.proxy_ = -1;
  --impl.live;
  if (report) Drain();
}

void PhysicsWorld::Touch(Collider& collider, bool shapeChanged) {
  const int slot = collider.proxy_;
  if (slot < 0) return;
  impl_->proxies[slot].stale = true;
  impl_->Mark(slot);
  if (shapeChanged) ++solidsVersion_;
  if (!collider.isTrigger_) ++solidMoves_;
}

// --- The step ------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
  Impl& impl = *impl_;
  for (int slot : impl.dirty) {
    Impl::Proxy& p = impl.proxies[slot];
    Impl::Hot& h = impl.hot[slot];
    if (!p.collider || !p.stale) continue;
    p.stale = false;
    Collider& collider = *p.collider;
    bool badSize = false;
    ColliderShape shape = collider.Place(badSize);
    if (badSize && !collider.loggedSize_) {
      collider.loggedSize_ = true;
      world_.log().Warning("physics: a collider of \"" + h.object->path() +
                           "\" has a size that is not a number; it counts as 0");
    }
    if (!Finite(shape)) {
      if (!collider.loggedPose_) {
        collider.loggedPose_ = true;
        world_.log().Warning("physics: \"" + h.object->path() +
                             "\" stands at a position that is not a number; its collider "
                             "touches nothing until it stands somewhere real");
      }
      impl.Erase(slot);
      h.parked = true;
      continue;
    }
    int layer = h.object->layer();
    if (layer < 0 || layer >= kMaxLayers) {
      if (!collider.loggedLayer_) {
        collider.loggedLayer_ = true;
        world_.log().Warning("physics: \"" + h.object->path() + "\" is on layer " +
                             std::to_string(layer) + ", outside 0-31; its collider uses layer 0");
      }
      layer = 0;
    }
    h.parked = false;
    h.layer = static_cast<std::uint8_t>(layer);
    h.trigger = collider.isTrigger_;
    h.bounds = shape.bounds();
    p.shape = shape;
    p.poseStamp = ++impl.nextPoseStamp;
    if (p.inGrid && StillCovers(p.cells, h.bounds)) continue;
    const CellRange cells = CellsOf(h.bounds);
    if (!p.inGrid || !(cells == p.cells)) {
      impl.Erase(slot);
      impl.Insert(slot, cells);
    }
  }
}

void PhysicsWorld::Step() {
  Sync();
  Impl& impl = *impl_;
  // Nothing below calls game code, so nothing is added to `dirty` while it is walked.
  // A pair's test gives the same answer from either side, so of two colliders that both moved,
  // the one looked at second skips the other.
  for (int slot : impl.dirty) {
    Impl::Proxy& p = impl.proxies[slot];
    Impl::Hot& h = impl.hot[slot];
    if (!p.collider || !p.dirty) continue;
    p.dirty = false;
    h.looked = true;
    // Pairs it had: still touching, still allowed?
    for (int other : impl.Partners(slot)) {
      const Impl::Hot& q = impl.hot[other];
      if (q.looked) continue;
      const bool keep = !h.parked && !q.parked && (h.trigger || q.trigger) &&
                        LayersMeet(h.layer, q.layer) &&
                        Overlaps(p.shape, impl.proxies[other].shape);
      if (!keep) impl.End(slot, other, true, true);
    }
    if (h.parked) continue;
    // New pairs: what is near it now.
    impl.ForEachNear(slot, [&](int other) {
      const Impl::Hot& q = impl.hot[other];
      if (q.looked || !h.bounds.Intersects(q.bounds) || q.parked || q.object == h.object) return;
      if (!(h.trigger || q.trigger) || !LayersMeet(h.layer, q.layer)) return;
      if (impl.Find(slot, other)) return;
      if (Overlaps(p.shape, impl.proxies[other].shape)) impl.Begin(slot, other);
    });
  }
  for (int slot : impl.dirty) impl.hot[slot].looked = false;
  impl.dirty.clear();
  Drain();
}

void PhysicsWorld::Drain() {
  Impl& impl = *impl_;
  // One drain at a time: a report that switches a collider off queues that collider's exits
  // behind the reports already waiting, instead of running them inside the current call.
  if (impl.draining) return;
  impl.draining = true;
  for (std::size_t next = 0; next < impl.reports.size(); ++next) {
    Impl::Report report = std::move(impl.reports[next]);
    if (report.enter) {
      Impl::Link* link = impl.Find(report.slotA, report.slotB);
      if (!link || link->serial != report.serial) continue;
      link->entered = true;
      impl.Find(report.slotB, report.slotA)->entered = true;
    }
    if (report.toA) Tell(report.a, report.b, report.enter);
    if (report.toB) Tell(report.b, report.a, report.enter);
  }
  impl.reports.clear();
  impl.draining = false;
}

void PhysicsWorld::Tell(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
  Collider* own = self.get();
  if (!own || !other) return;
  std::vector<Ref<Component>>& snapshot = impl_->snapshot;
  snapshot.clear();
  for (const auto& component : own->gameObject().components())
    snapshot.emplace_back(component.get());
  for (const Ref<Component>& ref : snapshot) {
    Component* component = ref.get();
    Collider* with = other.get();
    if (!component || !with || !component->isActiveAndEnabled()) continue;
    if (enter) {
      component->OnTriggerEnter(*with);
    } else {
      component->OnTriggerExit(*with);
    }
  }
  snapshot.clear();
}

// --- Queries -------------------------------------------------------------------------------------

void PhysicsWorld::QueryBounds(const Bounds& area, std::vector<Collider*>& found) {
  Sync();
  Impl& impl = *impl_;
  impl.ForEachNear(area, [&](int slot) {
    const Impl::Hot& q = impl.hot[slot];
    if (!q.parked && q.bounds.Intersects(area)) found.push_back(impl.proxies[slot].collider);
  });
}

void PhysicsWorld::FindObstacles(const Bounds& area, const Collider& mover,
                                 std::vector<ColliderShape>& found) {
  Sync();
  Impl& impl = *impl_;
  int layer = mover.proxy_ >= 0 ? impl.hot[mover.proxy_].layer : mover.layer();
  if (layer < 0 || layer >= kMaxLayers) layer = 0;
  const GameObject& self = mover.gameObject();
  impl.ForEachNear(area, [&](int slot) {
    const Impl::Hot& q = impl.hot[slot];
    if (q.parked || q.trigger || q.object == &self || !LayersMeet(layer, q.layer)) return;
    if (!q.bounds.Intersects(area) || q.object->transform().IsChildOf(self.transform())) return;
    found.push_back(impl.proxies[slot].shape);
  });
}

void PhysicsWorld::ForEachCollider(
    const std::function<void(Collider&, const ColliderShape&)>& visit) {
  Sync();
  std::vector<std::pair<Ref<Collider>, ColliderShape>> all;
  all.reserve(impl_->live);
  for (std::size_t slot = 0; slot < impl_->proxies.size(); ++slot) {
    const Impl::Proxy& p = impl_->proxies[slot];
    if (p.collider && !impl_->hot[slot].parked) all.emplace_back(p.collider, p.shape);
  }
  for (const auto& [collider, shape] : all) {
    if (Collider* alive = collider.get()) visit(*alive, shape);
  }
}

std::uint64_t PhysicsWorld::PoseStamp(const Collider& collider) const {
  return collider.proxy_ >= 0 ? impl_->proxies[collider.proxy_].poseStamp : 0;
}

const ColliderShape* PhysicsWorld::PlacedShape(const Collider& collider) const {
  if (collider.proxy_ < 0) return nullptr;
  const Impl::Proxy& p = impl_->proxies[collider.proxy_];
  return p.stale || impl_->hot[collider.proxy_].parked ? nullptr : &p.shape;
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->live; }

std::size_t PhysicsWorld::pairCount() const { return impl_->pairCount; }

std::uint64_t PhysicsWorld::collidersVisited() const { return impl_->visited; }

}  // namespace engine
