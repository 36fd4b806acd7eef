// The shipped yard through its camera: a station fits a phone's screen, whatever its shape, while
// the player works at it, and the player stays near the middle; and wherever the player stands,
// the ground fills the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/seeded_yard.h"
#include "engine/core/world.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/scene/scene.h"
#include "render/scene/camera_view.h"

namespace app {
namespace {

struct Station {
  const char* what;
  glm::vec2 spot;  // where the player works there
  std::vector<const char*> parts;
};

/// Seconds for the camera to settle and the first vehicle to park.
constexpr float kSettle = 6.0f;

void Answer(Session& yard, const std::string& line) {
  std::ostringstream answer;
  yard.Answer(line, answer);
}

/// Points on the outline of a shape fitting the unit cube: the rim of a flat disc, the corners of
/// a flat quad, the cube's corners for a solid.
std::vector<glm::vec3> Outline(engine::Primitive primitive) {
  std::vector<glm::vec3> points;
  if (primitive == engine::Primitive::kDisc) {
    for (int step = 0; step < 16; ++step) {
      const float turn = 6.2831853f * static_cast<float>(step) / 16.0f;
      points.emplace_back(0.5f * std::cos(turn), 0.0f, 0.5f * std::sin(turn));
    }
    return points;
  }
  const bool flat = primitive == engine::Primitive::kQuad;
  for (const float x : {-0.5f, 0.5f}) {
    for (const float y : flat ? std::vector<float>{0.0f} : std::vector<float>{-0.5f, 0.5f}) {
      for (const float z : {-0.5f, 0.5f}) points.emplace_back(x, y, z);
    }
  }
  return points;
}

/// The outline of every shape drawn at or under `object`, in the world.
void AddOutlines(const engine::GameObject& object, std::vector<glm::vec3>& points) {
  if (!object.activeInHierarchy()) return;
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  if (renderer && renderer->enabled() && filter) {
    const glm::mat4& model = object.transform().localToWorldMatrix();
    for (const glm::vec3& point : Outline(filter->primitive())) {
      points.emplace_back(model * glm::vec4(point, 1.0f));
    }
  }
  for (const engine::Transform* child : object.transform().children()) {
    AddOutlines(child->gameObject(), points);
  }
}

TEST(YardFraming, EachStationFitsEveryPhoneScreenWithThePlayerNearTheMiddle) {
  std::unique_ptr<Session> yard = StartSeededYard("yard framing", SeedWorkingYard);
  ASSERT_TRUE(yard);
  const Station stations[] = {
      {"the first vehicle, parked", {-1.0f, -21.3f}, {"Yard/Delivery/Bay0"}},
      {"a crafting machine's intake",
       {5.0f, -7.7f},
       {"Yard/Production/Machine1/Body", "Yard/Production/Machine1/Belt",
        "Yard/Production/Machine1/UpgradePad"}},
      {"a crafting machine's output",
       {5.0f, -14.2f},
       {"Yard/Production/Machine1/Body", "Yard/Production/Machine1/Belt",
        "Yard/Production/Machine1/UpgradePad"}},
      {"the warehouse places", {5.37f, -4.07f}, {"Yard/RecycleMachine/Places"}},
  };
  const glm::vec2 screens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1080, 2520}};
  for (const Station& station : stations) {
    SCOPED_TRACE(station.what);
    Answer(*yard,
           "teleport " + std::to_string(station.spot.x) + " " + std::to_string(station.spot.y));
    Answer(*yard, "wait " + std::to_string(kSettle));
    std::vector<glm::vec3> outline;
    for (const char* path : station.parts) {
      const engine::GameObject* part = yard->world().scene().Find(path);
      ASSERT_TRUE(part) << path;
      AddOutlines(*part, outline);
    }
    ASSERT_FALSE(outline.empty());
    const glm::vec3 chest(station.spot.x, 1.0f, station.spot.y);
    for (const glm::vec2 screen : screens) {
      SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
      const render::CameraView view = render::ViewThroughCamera(yard->world().scene(), screen);
      const auto player = view.WorldToScreen(chest);
      ASSERT_TRUE(player);
      EXPECT_NEAR(player->x, screen.x / 2.0f, screen.x * 0.05f) << "the player near the middle";
      EXPECT_NEAR(player->y, screen.y / 2.0f, screen.y * 0.08f) << "the player near the middle";
      for (const glm::vec3& point : outline) {
        const auto at = view.WorldToScreen(point);
        ASSERT_TRUE(at);
        EXPECT_TRUE(at->x >= 0.0f && at->x <= screen.x && at->y >= 0.0f && at->y <= screen.y)
            << "a point at (" << point.x << ", " << point.y << ", " << point.z << ") lands at "
            << at->x << ", " << at->y;
      }
    }
  }
}

/// Where the line of sight through `pixel` meets the ground's height (0), within the view's far
/// plane; nothing when it runs level or upward, or the ground there lies beyond what is drawn.
std::optional<glm::vec2> GroundSeenAt(const render::CameraView& view, glm::vec2 pixel) {
  const glm::mat4 unproject = glm::inverse(view.viewProjection);
  const glm::vec2 ndc(2.0f * pixel.x / view.viewport.x - 1.0f,
                      1.0f - 2.0f * pixel.y / view.viewport.y);
  const glm::vec4 nearPoint = unproject * glm::vec4(ndc, -1.0f, 1.0f);
  const glm::vec4 farPoint = unproject * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
  if (!(from.y > 0.0f && to.y < 0.0f)) return std::nullopt;
  const glm::vec3 hit = from + (to - from) * (from.y / (from.y - to.y));
  return glm::vec2(hit.x, hit.z);
}

/// Whether a box drawn at or under `object` has its top at the ground's height over `point`.
bool GroundCovers(const engine::GameObject& object, glm::vec2 point) {
  if (!object.activeInHierarchy()) return false;
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  if (renderer && renderer->enabled() && filter && filter->primitive() == engine::Primitive::kBox) {
    const glm::mat4& model = object.transform().localToWorldMatrix();
    const glm::vec4 local = glm::inverse(model) * glm::vec4(point.x, 0.0f, point.y, 1.0f);
    const float top = (model * glm::vec4(local.x, 0.5f, local.z, 1.0f)).y;
    if (std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f && std::abs(top) < 0.05f) {
      return true;
    }
  }
  for (const engine::Transform* child : object.transform().children()) {
    if (GroundCovers(child->gameObject(), point)) return true;
  }
  return false;
}

TEST(YardFraming, TheGroundFillsEveryPhoneScreenWhereverInTheYardThePlayerStands) {
  std::unique_ptr<Session> yard = StartSeededYard("yard ground", SeedFinishedTutorial);
  ASSERT_TRUE(yard);
  const engine::GameObject* grounds = yard->world().scene().Find("Yard");
  ASSERT_TRUE(grounds);
  const engine::NavigationSettings& walkable = yard->world().navigation().settings();
  const glm::vec2 spots[] = {walkable.min,
                             {walkable.max.x, walkable.min.y},
                             {walkable.min.x, walkable.max.y},
                             walkable.max,
                             (walkable.min + walkable.max) * 0.5f};
  const glm::vec2 screens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1080, 2520}};
  constexpr int kSteps = 8;  // pixels looked at along each side of the screen, less one
  for (const glm::vec2 spot : spots) {
    SCOPED_TRACE("the player at " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
    Answer(*yard, "teleport " + std::to_string(spot.x) + " " + std::to_string(spot.y));
    Answer(*yard, "wait " + std::to_string(kSettle));
    for (const glm::vec2 screen : screens) {
      SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
      const render::CameraView view = render::ViewThroughCamera(yard->world().scene(), screen);
      for (int row = 0; row <= kSteps; ++row) {
        for (int column = 0; column <= kSteps; ++column) {
          const glm::vec2 pixel = screen * glm::vec2(column, row) / static_cast<float>(kSteps);
          const auto ground = GroundSeenAt(view, pixel);
          ASSERT_TRUE(ground) << "no ground in sight at pixel " << pixel.x << ", " << pixel.y;
          EXPECT_TRUE(GroundCovers(*grounds, *ground))
              << "the pixel " << pixel.x << ", " << pixel.y << " sees past the ground's edge, at "
              << ground->x << ", " << ground->y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace app
