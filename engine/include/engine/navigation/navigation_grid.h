#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class Collider;
class World;

/// How the walkable grid is laid out.
struct NavigationSettings {
  /// World units per cell side; 0.25 to 0.5 suits the yard (smoother paths against search time).
  float cellSize = 0.5f;
  /// Clearance kept from obstacles, world units: the walkers' radius.
  float agentRadius = 0.4f;
  /// Colliders wholly higher than floor + this do not block (signs, lamps overhead).
  float agentHeight = 2.0f;
  /// Colliders whose top is no higher than floor + this do not block (pads, the floor itself).
  float stepHeight = 0.2f;
  float floorHeight = 0.0f;
  /// Layers whose colliders block, one bit per layer; all by default.
  std::uint32_t obstacleLayers = ~std::uint32_t{0};
  /// The yard's corners on the floor plane (x, z). Left empty (min not below max), the grid
  /// covers the obstacles with a margin of 2 units.
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

enum class PathStatus : std::uint8_t {
  kComplete,  // ends at the destination, or at the walkable cell nearest it
  kPartial,   // the destination cannot be reached: ends as near to it as the walker can get
  kInvalid,   // no path: a point was not a number, or there is nowhere to walk
};

/// A patch of floor a walker keeps off unless there is no other way, or it starts or ends there:
/// a pay pad it does not mean to pay, say.
struct AvoidArea {
  glm::vec2 centre{0.0f};  // on the floor plane (x, z)
  float radius = 0.0f;
  bool operator==(const AvoidArea&) const = default;
};

struct NavPath {
  /// From the start to the end, at the start's height; the first corner is the start itself.
  std::vector<glm::vec3> corners;
  PathStatus status = PathStatus::kInvalid;
  /// The destination lay outside the grid and was brought to its edge.
  bool destinationOutside = false;
};

/// The floor that walkers may use: a grid over the yard, each cell walkable or blocked by the
/// solid colliders of static objects, kept an agent radius away.
///
/// Static: a solid collider switched on whose object and parents carry no `CharacterController`
/// and no `NavMeshAgent` (walkers never block themselves or each other). The grid is built at
/// the first query and built again, at the next query, after a solid collider is switched on or
/// off, changes size, or a static one moves (a door opening); `Rebuild` forces it. A build that
/// gives the same walkable cells (a machine that swells for a moment within its margin) leaves
/// `version` as it was, so walkers keep their paths.
///
/// Paths run from cell to cell in eight directions, never cutting a blocked corner, and are then
/// pulled straight wherever the walker can see further along them.
class NavigationGrid {
 public:
  explicit NavigationGrid(World& world);
  NavigationGrid(const NavigationGrid&) = delete;
  NavigationGrid& operator=(const NavigationGrid&) = delete;

  const NavigationSettings& settings() const { return settings_; }
  /// Takes effect at the next query. A cell size or radius that is not a positive number keeps
  /// the old value, with a log line.
  void SetSettings(const NavigationSettings& settings);

  void Rebuild();
  /// Rebuilds if the static colliders changed since the last build; every query calls it.
  void Refresh();
  /// Counts the builds that changed the walkable cells: a walker whose path is older than the
  /// grid looks for a new one.
  std::uint64_t version() const { return version_; }

  /// A path from `from` to `to`. A destination inside an obstacle ends at the nearest walkable
  /// cell; an unreachable one as near as the start's part of the yard gets.
  NavPath FindPath(glm::vec3 from, glm::vec3 to);
  /// The same, keeping off `avoid` where a way round costs less than `kAvoidCost` times the
  /// floor it crosses there. An area holding `from` or `to` is not avoided.
  NavPath FindPath(glm::vec3 from, glm::vec3 to, std::span<const AvoidArea> avoid);
  /// How much dearer a step on an avoided area is than one on open floor.
  static constexpr float kAvoidCost = 12.0f;
  /// Whether a walker may stand at `point` (outside the grid: no).
  bool IsWalkable(glm::vec3 point);

  /// Cells across x and along z; 0 before the first build or with nothing to cover.
  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cell_; }

 private:
  /// A search's answer kept for the next walker that asks the same; the oldest is dropped.
  struct Remembered {
    glm::ivec2 start;
    glm::ivec2 goal;
    std::vector<AvoidArea> avoided;
    bool reached;
    std::vector<glm::ivec2> cells;
    std::uint64_t lastUse;
  };
  static constexpr std::size_t kRememberedSearches = 128;

  struct Watched {
    Ref<Collider> collider;
    std::uint64_t stamp;
    ColliderShape shape;
  };

  /// Takes the static solids to watch and returns those that block.
  std::vector<ColliderShape> WatchSolids();
  /// Places the cells: the corners from the settings, else around `blocking`.
  void Lay(const std::vector<ColliderShape>& blocking);
  /// `walkable` for the cells as laid, with those within a walker's radius of `blocking` off.
  void MarkWalkable(const std::vector<ColliderShape>& blocking,
                    std::vector<std::uint8_t>& walkable) const;
  /// Marks the cells of `avoid` for the next search, except areas holding `from` or `to`.
  void MarkAvoided(glm::vec3 from, glm::vec3 to, std::span<const AvoidArea> avoid);
  bool Avoided(int index) const { return avoidId_ != 0 && avoided_[index] == avoidId_; }
  /// Walkable and, in a search that avoids areas, not in one.
  bool Clear(int x, int z) const { return Walkable(x, z) && !Avoided(Index(x, z)); }

  bool Walkable(int x, int z) const {
    return x >= 0 && z >= 0 && x < width_ && z < depth_ && walkable_[Index(x, z)] != 0;
  }
  // Cells are stored with a border of blocked cells around the grid, so that a search may look
  // at any neighbour of a walkable cell without a bounds check. Indices order cells as (z, x).
  int Index(int x, int z) const { return (z + 1) * stride_ + x + 1; }
  glm::ivec2 CellAt(int index) const { return {index % stride_ - 1, index / stride_ - 1}; }
  glm::ivec2 CellOf(glm::vec3 point) const;
  glm::vec3 CenterOf(int x, int z, float y) const;
  /// The walkable cell whose centre is nearest `point`, if any.
  std::optional<glm::ivec2> NearestWalkable(glm::vec3 point) const;
  /// True when the straight segment stays on walkable cells.
  bool LineOfSight(glm::vec3 a, glm::vec3 b) const;
  /// Cells from `start` to `goal`, or to the reachable cell nearest `goal`; false if that is not
  /// `goal` itself.
  bool Search(glm::ivec2 start, glm::ivec2 goal, std::vector<glm::ivec2>& cells);
  /// `Search`, or its answer from the last time it ran between the same cells, avoiding the same
  /// areas, on the same grid: walkers go the same ways again and again.
  bool SearchOrRecall(glm::ivec2 start, glm::ivec2 goal, std::vector<glm::ivec2>& cells);
  /// The open list of a search: a heap of keys, least first, and the one held beside it.
  void PushOpen(std::uint64_t key);
  std::uint64_t PopOpen();

  World& world_;
  NavigationSettings settings_;
  bool built_ = false;
  std::uint64_t version_ = 0;
  std::uint64_t solidsVersion_ = 0;
  std::uint64_t solidMoves_ = 0;  // the physics world's count at the last look
  std::vector<Watched> watched_;  // static solids at the last build, to notice when one moves
  glm::vec2 origin_{0.0f};
  float cell_ = 0.5f;
  int width_ = 0;
  int depth_ = 0;
  int stride_ = 0;  // width_ + 2: a row of stored cells, border included
  std::vector<std::uint8_t> walkable_;
  std::vector<std::uint8_t> rebuilt_;  // the next build's cells, kept to spare an allocation
  // Search scratch, kept between queries so a search allocates nothing. One record per cell, so
  // that looking at a neighbour touches one cache line.
  struct Node {
    float cost;
    int from;
    std::uint32_t seen;    // == searchId_: reached in this search
    std::uint32_t closed;  // == searchId_: done in this search
  };
  std::vector<Node> nodes_;
  std::vector<std::uint64_t> open_;  // estimate's bits above, cell below: one compare orders it
  // The least key pushed since the last pop, if it beat every key in `open_`: on open floor the
  // step toward the goal is the next to pop, and it skips the heap both ways.
  std::uint64_t held_ = 0;
  bool holding_ = false;
  std::uint32_t searchId_ = 0;
  // Cells marked with the current `avoidId_` are avoided; a new query takes a new id.
  std::vector<std::uint32_t> avoided_;
  std::uint32_t avoidId_ = 0;  // 0: this query avoids nothing
  std::uint32_t avoidStamp_ = 0;
  std::vector<AvoidArea> marked_;  // the areas this query avoids, in the order given
  // Searches over open floor, kept until the cells change; `searchesRun_` dates their use.
  std::vector<Remembered> remembered_;
  std::uint64_t searchesRun_ = 0;
  bool loggedTooBig_ = false;
};

}  // namespace engine
