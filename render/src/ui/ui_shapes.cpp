#include "render/ui/ui_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>

namespace render {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfTurn = std::numbers::pi_v<float>;

/// Screen direction of an angle measured clockwise from 12 o'clock, radians (y down).
glm::vec2 Clockwise(float angle) { return {std::sin(angle), -std::cos(angle)}; }

/// Draws a pie of the rectangle; a piece of at most half a turn clipped by the rectangle is
/// convex, so the pie goes out as one or two convex polygons.
class Pie {
 public:
  Pie(glm::vec2 min, glm::vec2 max, glm::u8vec4 color)
      : min_(min), size_(max - min), centre_((min + max) * 0.5f), color_(color) {
    const float corner = std::atan2(size_.x, size_.y);  // of the top-right corner
    corners_ = {corner, kHalfTurn - corner, kHalfTurn + corner, kTurn - corner};
  }

  void Add(DrawList2D& list, float turns, Mask2D mask) const {
    const float end = turns * kTurn;
    AddPiece(list, 0.0f, std::min(end, kHalfTurn), mask);
    if (end > kHalfTurn) AddPiece(list, kHalfTurn, end, mask);
  }

 private:
  void AddPiece(DrawList2D& list, float from, float to, Mask2D mask) const {
    std::array<Vertex2D, 7> corners;  // centre, start, at most four corners, end
    std::size_t count = 0;
    corners[count++] = At(centre_);
    corners[count++] = At(Edge(from));
    const glm::vec2 half = size_ * 0.5f;
    const glm::vec2 offsets[] = {{half.x, -half.y}, half, {-half.x, half.y}, -half};
    for (std::size_t i = 0; i < corners_.size(); ++i) {
      if (corners_[i] > from && corners_[i] < to) corners[count++] = At(centre_ + offsets[i]);
    }
    corners[count++] = At(Edge(to));
    list.AddConvex(std::span(corners.data(), count), mask);
  }

  /// Where the ray from the centre at `angle` leaves the rectangle.
  glm::vec2 Edge(float angle) const {
    const glm::vec2 direction = Clockwise(angle);
    const float inf = std::numeric_limits<float>::infinity();
    const float alongX =
        std::abs(direction.x) > 1e-6f ? size_.x * 0.5f / std::abs(direction.x) : inf;
    const float alongY =
        std::abs(direction.y) > 1e-6f ? size_.y * 0.5f / std::abs(direction.y) : inf;
    return centre_ + direction * std::min(alongX, alongY);
  }

  Vertex2D At(glm::vec2 point) const { return {point, (point - min_) / size_, color_}; }

  glm::vec2 min_;
  glm::vec2 size_;
  glm::vec2 centre_;
  glm::u8vec4 color_;
  std::array<float, 4> corners_;  // angles of the corners, clockwise from 12 o'clock
};

/// What an image's sprite name asks for: its mask, and its colour with the name's tint.
struct SpriteLook {
  Mask2D mask;
  engine::Color color;
};

SpriteLook LookOf(const engine::Image& image) {
  const std::string_view sprite = image.sprite;
  const std::size_t hash = sprite.find('#');
  SpriteLook look{sprite.substr(0, hash) == "circle" ? Mask2D::kCircle : Mask2D::kWhite,
                  image.color};
  if (hash == std::string_view::npos) return look;
  if (const std::optional<engine::Color> tint = engine::ParseHexColor(sprite.substr(hash + 1))) {
    look.color = {look.color.r * tint->r, look.color.g * tint->g, look.color.b * tint->b,
                  look.color.a * tint->a};
  }
  return look;
}

}  // namespace

void AddImageShape(DrawList2D& list, glm::vec2 min, glm::vec2 max, const engine::Image& image) {
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  const SpriteLook look = LookOf(image);
  const float amount = image.fillAmount();
  if (amount <= 0.0f) return;
  if (image.fillMethod == engine::FillMethod::kNone || amount >= 1.0f) {
    list.AddRect(min, max, look.color, look.mask);
  } else if (image.fillMethod == engine::FillMethod::kHorizontal) {
    list.AddRect(min, {min.x + (max.x - min.x) * amount, max.y}, look.color, look.mask,
                 {0.0f, 0.0f}, {amount, 1.0f});
  } else {
    Pie(min, max, ToBytes(look.color)).Add(list, amount, look.mask);
  }
}

void AddSliderShape(DrawList2D& list, glm::vec2 min, glm::vec2 max, const engine::Slider& slider) {
  list.AddRect(min, max, slider.backgroundColor);
  const float filled = slider.normalizedValue();
  list.AddRect(min, {min.x + (max.x - min.x) * filled, max.y}, slider.color, Mask2D::kWhite,
               {0.0f, 0.0f}, {filled, 1.0f});
}

}  // namespace render
