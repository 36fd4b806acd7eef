/*
 * Finds walking paths over a flat grid of square cells, measured in x and z only, in which cells
 * too close to an obstacle are blocked. IsWalkable and FindPath first call Refresh, which rebuilds
 * the grid when settings or solids have changed. FindPath then marks areas to avoid, moves blocked
 * ends to free cells, runs or recalls an A* search, and straightens the cells into corners. The
 * search arrays, marks and remembered results all belong to the current grid, so Rebuild resets
 * them together when the floor changes.
 */
#include "engine/navigation/navigation_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr float kAutoMargin = 2.0f;
// A yard of 4 million cells is far past anything a phone should search; a bigger request is
// met with coarser cells.
constexpr long kMaxCells = 4'000'000;
constexpr float kDiagonal = 1.41421356f;

// Compares exactly, without a tolerance, so even the smallest real move counts as a change.
bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.center == b.center && a.halfSize == b.halfSize &&
         a.radius == b.radius && a.halfSegment == b.halfSegment && a.yaw == b.yaw;
}

/// Walkers never block walkers: colliders carried by a character or an agent do not count.
bool OnAWalker(const Collider& collider) {
  const GameObject& object = collider.gameObject();
  return object.GetComponentInParent<CharacterController>(true) != nullptr ||
         object.GetComponentInParent<NavMeshAgent>(true) != nullptr;
}

// Length of the shortest eight-way walk on open floor, in cells: for 5 across and 2 down it is 5 +
// 0.414 * 2 = 5.83, that is three straight steps and two diagonals. Obstacles can only lengthen
// that, which makes it a fit estimate for Search.
float Octile(glm::ivec2 a, glm::ivec2 b) {
  const float dx = static_cast<float>(std::abs(a.x - b.x));
  const float dz = static_cast<float>(std::abs(a.y - b.y));
  return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The open list is a heap with four children to a parent, least at the front: half the levels
// of a binary heap for a pop to sink through, and the four children share a cache line. Keys
// are all different, or equal as whole numbers, so any heap pops them in the same order.
constexpr std::size_t kHeapWays = 4;

// Moves larger parents down into the gap and writes the key once at the end, instead of swapping
// at each level. The children of entry i are 4i + 1 to 4i + 4, so entry 6 has parent (6 - 1) / 4 =
// 1.
void HeapPush(std::vector<std::uint64_t>& heap, std::uint64_t key) {
  std::size_t at = heap.size();
  heap.push_back(key);
  while (at > 0) {
    const std::size_t parent = (at - 1) / kHeapWays;
    if (heap[parent] <= key) break;
    heap[at] = heap[parent];
    at = parent;
  }
  heap[at] = key;
}

// The heap must not be empty. The last key is taken off the end and sinks from the front, with the
// least child moving up into the gap at each level, until no child is smaller than it.
std::uint64_t HeapPop(std::vector<std::uint64_t>& heap) {
  const std::uint64_t least = heap.front();
  const std::uint64_t last = heap.back();
  heap.pop_back();
  const std::size_t size = heap.size();
  if (size == 0) return least;
  std::size_t at = 0;
  for (;;) {
    const std::size_t first = at * kHeapWays + 1;
    if (first >= size) break;
    std::size_t child = first;
    const std::size_t end = std::min(first + kHeapWays, size);
    for (std::size_t next = first + 1; next < end; ++next) {
      if (heap[next] < heap[child]) child = next;
    }
    if (last <= heap[child]) break;
    heap[at] = heap[child];
    at = child;
  }
  heap[at] = last;
  return least;
}

}  // namespace

NavigationGrid::NavigationGrid(World& world) : world_(world) {}

// Replaces each unusable number with the one in force, so a single bad value does not discard the
// rest. Corners that are finite but not in ascending order are kept, because Lay takes them as a
// request to fit the yard to the obstacles.
void NavigationGrid::SetSettings(const NavigationSettings& settings) {
  NavigationSettings next = settings;
  auto keep = [&](float& value, float old, const char* what, bool zeroAllowed) {
    if (std::isfinite(value) && (value > 0.0f || (zeroAllowed && value == 0.0f))) return;
    world_.log().Warning(std::string("navigation: ") + what +
                         " must be a positive number; keeping the old value");
    value = old;
  };
  keep(next.cellSize, settings_.cellSize, "the cell size", false);
  keep(next.agentRadius, settings_.agentRadius, "the agent radius", true);
  keep(next.agentHeight, settings_.agentHeight, "the agent height", false);
  keep(next.stepHeight, settings_.stepHeight, "the step height", true);
  if (!std::isfinite(next.floorHeight)) next.floorHeight = settings_.floorHeight;
  if (!(std::isfinite(next.min.x) && std::isfinite(next.min.y) && std::isfinite(next.max.x) &&
        std::isfinite(next.max.y))) {
    world_.log().Warning("navigation: the yard's corners must be numbers; keeping the old ones");
    next.min = settings_.min;
    next.max = settings_.max;
  }
  settings_ = next;
  // Defeats the early return in Refresh, so the next query rebuilds even if no solid has moved.
  built_ = false;
}

// Checks in order of cost: first two counters, then a stamp per watched collider, then a
// comparison of shapes. The grid is rebuilt only if the set of solids changed, a watched collider
// is gone, or one has a different shape or pose.
void NavigationGrid::Refresh() {
  PhysicsWorld& physics = world_.physics();
  // Every walker asks at every step: when no solid has moved since the last look, none can have
  // changed the floor.
  if (built_ && physics.solidsVersion() == solidsVersion_ && physics.solidMoves() == solidMoves_) {
    return;
  }
  // Stored even when nothing proves to have changed, so later calls can return early until another
  // solid moves.
  solidMoves_ = physics.solidMoves();
  physics.Sync();
  bool changed = !built_ || physics.solidsVersion() != solidsVersion_;
  for (Watched& watched : watched_) {
    if (changed) break;
    const Collider* collider = watched.collider.get();
    if (!collider) {
      changed = true;
      break;
    }
    const std::uint64_t stamp = physics.PoseStamp(*collider);
    if (stamp == watched.stamp) continue;
    // Placed again, perhaps by a setter that wrote the same pose: only a real move counts.
    const ColliderShape now = collider->worldShape();
    if (!SameShape(now, watched.shape)) changed = true;
    // Without the new stamp, a collider rewritten with the same pose would have its shape compared
    // again at each later look.
    watched.stamp = stamp;
  }
  if (changed) Rebuild();
}

// Lays the grid anew and compares it with the old one before touching anything that depends on it.
// The version rises only when the floor differs, so it tells holders of a path whether the path
// may be out of date.
void NavigationGrid::Rebuild() {
  const std::vector<ColliderShape> blocking = WatchSolids();
  const int oldWidth = width_;
  const int oldDepth = depth_;
  const glm::vec2 oldOrigin = origin_;
  const float oldCell = cell_;
  Lay(blocking);
  MarkWalkable(blocking, rebuilt_);
  // The same floor again (an obstacle moved within its cells): walkers keep their paths.
  if (width_ == oldWidth && depth_ == oldDepth && origin_ == oldOrigin && cell_ == oldCell &&
      rebuilt_ == walkable_) {
    return;
  }
  walkable_.swap(rebuilt_);
  ++version_;
  // Remembered paths are lists of cells of the old grid and would be wrong on the new one.
  remembered_.clear();
  const std::size_t cells = walkable_.size();
  // The arrays must match the new cell count, and their zero stamps must go with counters
  // restarted at 0: the first search or marking then uses 1, which no cell carries yet.
  nodes_.assign(cells, Node{0.0f, -1, 0, 0});
  avoided_.assign(cells, 0);
  avoidStamp_ = 0;
  searchId_ = 0;
}

// Watches every solid that is not on a walker, but returns only those that block now. One on
// another layer or above head height stays watched because a move could bring it into the way.
std::vector<ColliderShape> NavigationGrid::WatchSolids() {
  PhysicsWorld& physics = world_.physics();
  const NavigationSettings& s = settings_;
  watched_.clear();
  std::vector<ColliderShape> blocking;
  physics.ForEachCollider([&](Collider& collider, const ColliderShape& shape) {
    if (collider.isTrigger() || OnAWalker(collider)) return;
    watched_.push_back({&collider, physics.PoseStamp(collider), shape});
    const int layer = collider.layer();
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    if (layer < 0 || layer >= 32 || !((s.obstacleLayers >> layer) & 1u)) return;
    const Bounds bounds = shape.bounds();
    // With the floor at 0, a step height of 0.4 and an agent height of 1.8, a kerb whose top is at
    // 0.4 is stepped over and a beam whose underside is at 1.8 is walked under; both limits count
    // as free.
    if (bounds.max.y <= s.floorHeight + s.stepHeight) return;
    if (bounds.min.y >= s.floorHeight + s.agentHeight) return;
    blocking.push_back(shape);
  });
  solidsVersion_ = physics.solidsVersion();
  solidMoves_ = physics.solidMoves();
  built_ = true;
  return blocking;
}

// Chooses origin, cell size and cell counts. Corners in ascending order are used as given;
// otherwise the yard is the box around all blocking shapes plus a margin. With neither corners nor
// obstacles the width and depth become 0, which FindPath treats as open floor.
void NavigationGrid::Lay(const std::vector<ColliderShape>& blocking) {
  const NavigationSettings& s = settings_;
  glm::vec2 low = s.min;
  glm::vec2 high = s.max;
  if (!(low.x < high.x && low.y < high.y)) {
    if (blocking.empty()) {
      width_ = depth_ = stride_ = 0;
      return;
    }
    Bounds all = blocking.front().bounds();
    for (const ColliderShape& shape : blocking) all.Encapsulate(shape.bounds());
    low = glm::vec2(all.min.x, all.min.z) - kAutoMargin;
    high = glm::vec2(all.max.x, all.max.z) + kAutoMargin;
  }
  cell_ = s.cellSize;
  const glm::vec2 span = high - low;
  if (static_cast<double>(span.x / cell_) * (span.y / cell_) > kMaxCells) {
    // The extra 1% leaves room for rounding the counts up. A yard of 4000 by 4000 gets
    // sqrt(16,000,000 / 4,000,000) * 1.01 = 2.02, hence 1981 by 1981 cells, about 3.92 million.
    cell_ = std::sqrt(span.x * span.y / static_cast<float>(kMaxCells)) * 1.01f;
    if (!loggedTooBig_) {
      loggedTooBig_ = true;
      world_.log().Warning("navigation: the yard is too big for cells of " +
                           std::to_string(s.cellSize) + "; using cells of " +
                           std::to_string(cell_));
    }
  }
  origin_ = low;
  width_ = std::max(1, static_cast<int>(std::ceil(span.x / cell_)));
  depth_ = std::max(1, static_cast<int>(std::ceil(span.y / cell_)));
  // One extra cell on each side of a row. MarkWalkable leaves this border blocked, and Search
  // relies on it to look at neighbours without range checks.
  stride_ = width_ + 2;
}

// Starts with every inner cell free and the border blocked, then clears cells around each shape.
// Writes to the caller's array rather than to the grid, so that Rebuild can compare old and new.
void NavigationGrid::MarkWalkable(const std::vector<ColliderShape>& blocking,
                                  std::vector<std::uint8_t>& walkable) const {
  walkable.clear();
  if (width_ == 0) return;
  walkable.assign(static_cast<std::size_t>(stride_) * (depth_ + 2), 0);
  for (int z = 0; z < depth_; ++z) {
    std::fill_n(walkable.begin() + Index(0, z), width_, std::uint8_t{1});
  }
  // A cell is blocked when its centre is nearer than the agent radius to an obstacle's outline.
  const float radius = settings_.agentRadius;
  for (const ColliderShape& shape : blocking) {
    const Bounds bounds = shape.bounds();
    const glm::vec3 reach(radius);
    // Only cells within the shape's bounds, grown by the radius, can be near enough to block. The
    // loops below clip this range to the grid, since CellOf may return cells outside it.
    const glm::ivec2 first = CellOf(bounds.min - reach);
    const glm::ivec2 last = CellOf(bounds.max + reach);
    for (int z = std::max(0, first.y); z <= std::min(depth_ - 1, last.y); ++z) {
      for (int x = std::max(0, first.x); x <= std::min(width_ - 1, last.x); ++x) {
        const glm::vec3 center = CenterOf(x, z, 0.0f);
        const float distance = FloorDistance(shape, {center.x, center.z});
        // No distance is below a radius of 0, so that case needs its own test to block centres at
        // distance 0.
        if (distance < radius || (radius == 0.0f && distance == 0.0f)) {
          walkable[Index(x, z)] = 0;
        }
      }
    }
  }
}

// The result may lie outside the grid, and its y holds the z cell. Rounding goes down, not toward
// zero: with cells of 0.5, a point 0.1 before the origin is in cell -1, not 0. The point must be
// finite, as NaN passes through the clamp into the integer conversion.
glm::ivec2 NavigationGrid::CellOf(glm::vec3 point) const {
  const float x = std::floor((point.x - origin_.x) / cell_);
  const float z = std::floor((point.z - origin_.y) / cell_);
  // Clamped well outside the grid so that far points cannot overflow an int.
  const float limit = static_cast<float>(std::max(width_, depth_) + 2);
  return {static_cast<int>(std::clamp(x, -limit, limit)),
          static_cast<int>(std::clamp(z, -limit, limit))};
}

// Adds half a cell to reach the middle: cell 2 with a size of 0.5 and origin 0 is centred at 1.25.
glm::vec3 NavigationGrid::CenterOf(int x, int z, float y) const {
  return {origin_.x + (static_cast<float>(x) + 0.5f) * cell_, y,
          origin_.y + (static_cast<float>(z) + 0.5f) * cell_};
}

bool NavigationGrid::IsWalkable(glm::vec3 point) {
  if (!IsFinite(point)) return false;
  Refresh();
  const glm::ivec2 cell = CellOf(point);
  return Walkable(cell.x, cell.y);
}

// Searches square rings outward from the point's cell. The first hit need not be the nearest,
// since a ring's corner is farther than its sides: from the middle of a cell, a corner of ring 5
// is 7.07 cells away but a side of ring 6 only 6. Gives nullopt when no cell is free.
std::optional<glm::ivec2> NavigationGrid::NearestWalkable(glm::vec3 point) const {
  const glm::ivec2 center = CellOf(point);
  std::optional<glm::ivec2> best;
  float bestDistance = 0.0f;
  // Enough rings to cover the whole grid even when the starting cell lies outside it.
  const int limit = std::max(width_, depth_) + std::abs(center.x) + std::abs(center.y);
  for (int ring = 0; ring <= limit; ++ring) {
    // Cells of later rings are at least (ring - 1) cells away: stop once that beats the best.
    if (best && (static_cast<float>(ring) - 1.0f) * cell_ > bestDistance) break;
    for (int dz = -ring; dz <= ring; ++dz) {
      // The first and last rows of a ring are walked in full; the rows between have only their two
      // end cells on the ring.
      const int step = (dz == -ring || dz == ring) ? 1 : 2 * ring;
      for (int dx = -ring; dx <= ring; dx += std::max(step, 1)) {
        const int x = center.x + dx;
        const int z = center.y + dz;
        if (!Walkable(x, z)) continue;
        const float distance = GroundDistance(CenterOf(x, z, 0.0f), glm::vec3(point.x, 0, point.z));
        if (!best || distance < bestDistance) {
          best = glm::ivec2(x, z);
          bestDistance = distance;
        }
      }
    }
  }
  return best;
}

// Works in cell units and measures progress along the segment from 0 at a to 1 at b. Each turn
// enters the cell whose border is crossed first, and one cell that is not clear ends the walk.
bool NavigationGrid::LineOfSight(glm::vec3 a, glm::vec3 b) const {
  // Every cell the segment passes through, corners included (Amanatides and Woo's walk).
  const glm::vec2 p((a.x - origin_.x) / cell_, (a.z - origin_.y) / cell_);
  const glm::vec2 q((b.x - origin_.x) / cell_, (b.z - origin_.y) / cell_);
  int x = static_cast<int>(std::floor(p.x));
  int z = static_cast<int>(std::floor(p.y));
  const int endX = static_cast<int>(std::floor(q.x));
  const int endZ = static_cast<int>(std::floor(q.y));
  if (!Clear(x, z)) return false;
  const glm::vec2 d = q - p;
  const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
  const int stepZ = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
  const float inf = std::numeric_limits<float>::infinity();
  // Share of the segment needed to cross one column. From x 0.25 to 4.25 that is 1/4, and the
  // first border is reached at 0.75 * 0.25 = 0.1875. An axis without movement gets infinity, so
  // its border is never the next one.
  const float deltaX = stepX != 0 ? std::abs(1.0f / d.x) : inf;
  const float deltaZ = stepZ != 0 ? std::abs(1.0f / d.y) : inf;
  float nextX = stepX > 0 ? (std::floor(p.x) + 1 - p.x) * deltaX
                          : (stepX < 0 ? (p.x - std::floor(p.x)) * deltaX : inf);
  float nextZ = stepZ > 0 ? (std::floor(p.y) + 1 - p.y) * deltaZ
                          : (stepZ < 0 ? (p.y - std::floor(p.y)) * deltaZ : inf);
  // Each turn moves at least one cell toward the end, so this count is enough; it also stops the
  // loop if rounding carries the walk past the end cell.
  const int guard = std::abs(endX - x) + std::abs(endZ - z) + 2;
  for (int i = 0; i < guard && (x != endX || z != endZ); ++i) {
    if (std::abs(nextX - nextZ) < 1e-6f) {
      // Through a corner exactly: both side cells must be free, as for a diagonal step.
      if (!Clear(x + stepX, z) || !Clear(x, z + stepZ)) return false;
      x += stepX;
      z += stepZ;
      nextX += deltaX;
      nextZ += deltaZ;
    } else if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
    } else {
      z += stepZ;
      nextZ += deltaZ;
    }
    if (!Clear(x, z)) return false;
  }
  return true;
}

// A* over eight neighbours; start and goal must be cells inside the grid. Fills the cells from
// start to goal and returns true, or, if the goal cannot be reached, fills the way to the
// reachable cell with the smallest estimate to it and returns false. The result always holds at
// least the start.
bool NavigationGrid::Search(glm::ivec2 start, glm::ivec2 goal, std::vector<glm::ivec2>& cells) {
  cells.clear();
  // Nodes are not cleared between searches: seen and closed count only when they equal the current
  // number, so starting a search does not cost a pass over the grid.
  if (++searchId_ == 0) {  // wrapped: forget every earlier search
    std::fill(nodes_.begin(), nodes_.end(), Node{0.0f, -1, 0, 0});
    searchId_ = 1;
  }
  const std::uint32_t id = searchId_;
  // A hair of extra weight on the estimate breaks ties toward the goal, so open floor is
  // crossed without spreading over every equal-cost cell.
  constexpr float kTieBreak = 1.0f + 1e-3f;
  // Estimates are positive, so their bits order as the numbers do.
  auto key = [](float estimate, int cell) {
    std::uint32_t bits;
    std::memcpy(&bits, &estimate, sizeof bits);
    // The estimate sits in the high half and the cell in the low half, so keys sort by estimate
    // and then by cell number, and equal estimates always pop in the same order.
    return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(cell);
  };
  open_.clear();
  holding_ = false;
  const int startIndex = Index(start.x, start.y);
  const int goalIndex = Index(goal.x, goal.y);
  nodes_[startIndex] = Node{0.0f, -1, id, 0};
  PushOpen(key(Octile(start, goal) * kTieBreak, startIndex));
  int best = startIndex;
  float bestLeft = Octile(start, goal);
  static constexpr int kDx[] = {1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kDz[] = {0, 0, 1, -1, 1, -1, 1, -1};
  // The border keeps every neighbour of a walkable cell inside the stored cells.
  int offsets[8];
  for (int k = 0; k < 8; ++k) offsets[k] = kDz[k] * stride_ + kDx[k];
  const std::uint8_t* walkable = walkable_.data();
  bool reached = false;
  while (holding_ || !open_.empty()) {
    const int current = static_cast<int>(PopOpen() & 0xffffffffu);
    Node& node = nodes_[current];
    // A cell is pushed again when a cheaper way to it turns up, and the older key stays queued.
    // The cheaper one pops first and closes the cell; the leftover is dropped here.
    if (node.closed == id) continue;
    node.closed = id;
    const glm::ivec2 at = CellAt(current);
    const float left = Octile(at, goal);
    if (left < bestLeft) {
      bestLeft = left;
      best = current;
    }
    if (current == goalIndex) {
      reached = true;
      break;
    }
    for (int k = 0; k < 8; ++k) {
      const int next = current + offsets[k];
      if (walkable[next] == 0) continue;
      // No cutting a corner: a diagonal step needs both cells beside it free.
      if (k >= 4 &&
          (walkable[current + kDx[k]] == 0 || walkable[current + kDz[k] * stride_] == 0)) {
        continue;
      }
      const int x = at.x + kDx[k];
      const int z = at.y + kDz[k];
      Node& neighbour = nodes_[next];
      if (neighbour.closed == id) continue;
      const float step = k >= 4 ? kDiagonal : 1.0f;
      // An avoided cell costs more to enter but is not blocked, so a path may still cross one when
      // the way round costs more or there is none.
      const float cost = node.cost + (Avoided(next) ? step * kAvoidCost : step);
      if (neighbour.seen == id && cost >= neighbour.cost) continue;
      neighbour.seen = id;
      neighbour.cost = cost;
      neighbour.from = current;
      PushOpen(key(cost + Octile({x, z}, goal) * kTieBreak, next));
    }
  }
  // Follows the from links back to the start, whose link is -1, so the list is built in reverse
  // and turned round afterwards.
  for (int at = reached ? goalIndex : best; at != -1; at = nodes_[at].from) {
    cells.push_back(CellAt(at));
  }
  std::reverse(cells.begin(), cells.end());
  return reached;
}

// Walkers asking for the same cells with the same avoided areas share one search. The floor needs
// no comparison, because Rebuild empties the memory whenever it changes.
bool NavigationGrid::SearchOrRecall(glm::ivec2 start, glm::ivec2 goal,
                                    std::vector<glm::ivec2>& cells) {
  ++searchesRun_;
  Remembered* oldest = nullptr;
  for (Remembered& remembered : remembered_) {
    if (remembered.start == start && remembered.goal == goal && remembered.avoided == marked_) {
      remembered.lastUse = searchesRun_;
      cells = remembered.cells;
      return remembered.reached;
    }
    if (!oldest || remembered.lastUse < oldest->lastUse) oldest = &remembered;
  }
  const bool reached = Search(start, goal, cells);
  // A new slot is added while there is room; after that the entry unused for longest is
  // overwritten. The pointer is taken again here because growing the vector may move its entries.
  if (remembered_.size() < kRememberedSearches) oldest = &remembered_.emplace_back();
  *oldest = {start, goal, marked_, reached, cells, searchesRun_};
  return reached;
}

// Keeps one key outside the heap, the least of those pushed since the last time it was taken. A
// search often pops a neighbour it has just pushed, and such a key then never passes through the
// heap.
void NavigationGrid::PushOpen(std::uint64_t key) {
  if (holding_ && held_ <= key) {
    HeapPush(open_, key);
    return;
  }
  if (holding_) HeapPush(open_, held_);
  held_ = key;
  holding_ = true;
}

// Something must be open. The held key is not always the least, as a push after it was taken fills
// the slot with whatever comes, so it is compared with the heap's front.
std::uint64_t NavigationGrid::PopOpen() {
  if (holding_ && (open_.empty() || held_ < open_.front())) {
    holding_ = false;
    return held_;
  }
  return HeapPop(open_);
}

// Stamps the cells whose centres lie in an area to avoid and lists the areas used in marked_,
// which SearchOrRecall compares. A fresh stamp for each call makes earlier marks lapse without
// clearing the array.
void NavigationGrid::MarkAvoided(glm::vec3 from, glm::vec3 to, std::span<const AvoidArea> avoid) {
  avoidId_ = 0;
  marked_.clear();
  if (avoid.empty() || avoided_.empty()) return;
  if (++avoidStamp_ == 0) {  // wrapped: forget every earlier mark
    std::fill(avoided_.begin(), avoided_.end(), 0u);
    avoidStamp_ = 1;
  }
  avoidId_ = avoidStamp_;
  const auto holds = [](const AvoidArea& area, glm::vec3 point) {
    return glm::distance(area.centre, glm::vec2(point.x, point.z)) <= area.radius;
  };
  for (const AvoidArea& area : avoid) {
    // The negated test also drops a NaN radius.
    if (!(area.radius > 0.0f) || !IsFinite(glm::vec3(area.centre, 0.0f))) continue;
    // An area around either end is left out entirely, as the walk could not keep clear of it. This
    // also drops an infinite radius, which holds every point.
    if (holds(area, from) || holds(area, to)) continue;
    marked_.push_back(area);
    const glm::ivec2 low = CellOf({area.centre.x - area.radius, 0.0f, area.centre.y - area.radius});
    const glm::ivec2 high =
        CellOf({area.centre.x + area.radius, 0.0f, area.centre.y + area.radius});
    for (int z = std::max(low.y, 0); z <= std::min(high.y, depth_ - 1); ++z) {
      for (int x = std::max(low.x, 0); x <= std::min(high.x, width_ - 1); ++x) {
        if (holds(area, CenterOf(x, z, 0.0f))) avoided_[Index(x, z)] = avoidId_;
      }
    }
  }
}

NavPath NavigationGrid::FindPath(glm::vec3 from, glm::vec3 to) { return FindPath(from, to, {}); }

// The path is flat, at the height of the start. Complete means the goal cell was reached, even if
// that cell is only the nearest free one to the destination, or the nearest edge cell when it lies
// outside. Returns early with no corners if a point is not finite or no cell is free.
NavPath NavigationGrid::FindPath(glm::vec3 from, glm::vec3 to, std::span<const AvoidArea> avoid) {
  NavPath path;
  if (!IsFinite(from) || !IsFinite(to)) return path;
  Refresh();
  // Must follow Refresh, since a rebuild resizes the marks and restarts their stamps.
  MarkAvoided(from, to, avoid);
  const float y = from.y;
  to.y = y;
  if (width_ == 0 || depth_ == 0) {  // nothing to walk around
    path.corners = {from, to};
    path.status = PathStatus::kComplete;
    return path;
  }
  glm::ivec2 goalCell = CellOf(to);
  if (goalCell.x < 0 || goalCell.y < 0 || goalCell.x >= width_ || goalCell.y >= depth_) {
    path.destinationOutside = true;
    // On a grid 10 cells wide, goal cell (12, 3) becomes (9, 3).
    goalCell = glm::clamp(goalCell, glm::ivec2(0), glm::ivec2(width_ - 1, depth_ - 1));
  }
  // The path ends on the requested point itself only if its own cell is free and reached;
  // otherwise it ends at a cell centre.
  bool exactEnd = !path.destinationOutside;
  if (!Walkable(goalCell.x, goalCell.y)) {
    const std::optional<glm::ivec2> nearest =
        NearestWalkable(path.destinationOutside ? CenterOf(goalCell.x, goalCell.y, y) : to);
    if (!nearest) return path;
    goalCell = *nearest;
    exactEnd = false;
  }
  glm::ivec2 startCell = CellOf(from);
  if (!Walkable(startCell.x, startCell.y)) {
    // Pushed into an obstacle's margin, or outside the grid: step to the nearest free cell first.
    const std::optional<glm::ivec2> nearest = NearestWalkable(from);
    if (!nearest) return path;
    startCell = *nearest;
  }

  std::vector<glm::ivec2> cells;
  const bool reached = SearchOrRecall(startCell, goalCell, cells);
  path.status = reached ? PathStatus::kComplete : PathStatus::kPartial;
  if (!reached) exactEnd = false;

  // The cells where the walk turns, then the straightest corners that stay on free cells.
  std::vector<glm::vec3> points{from};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool last = i + 1 == cells.size();
    if (last) {
      points.push_back(exactEnd ? to : CenterOf(cells[i].x, cells[i].y, y));
      break;
    }
    if (i == 0) {
      if (CellOf(from) != cells[0]) points.push_back(CenterOf(cells[0].x, cells[0].y, y));
      continue;
    }
    const glm::ivec2 in = cells[i] - cells[i - 1];
    const glm::ivec2 out = cells[i + 1] - cells[i];
    // Cells (0,0), (1,0), (2,0), (2,1) give one turn, at (2,0), where the step changes from (1,0)
    // to (0,1).
    if (in != out) points.push_back(CenterOf(cells[i].x, cells[i].y, y));
  }
  path.corners.push_back(points.front());
  std::size_t anchor = 0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    // A point becomes a corner only when the last corner cannot see the point after it; otherwise
    // it is skipped and the line runs straight past.
    if (!LineOfSight(points[anchor], points[i + 1])) {
      path.corners.push_back(points[i]);
      anchor = i;
    }
  }
  if (points.size() > 1) path.corners.push_back(points.back());
  return path;
}

}  // namespace engine
