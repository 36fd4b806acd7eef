// Every label of the yard's screens against what lies behind it: on a phone outdoors, text needs a
// contrast of 4.5:1 with its backing, and a backing that the yard barely shows through, since the
// yard behind may be a white van as well as dark asphalt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/seeded_yard.h"
#include "engine/core/color.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace app {
namespace {

using Rect = engine::RectTransform::Rect;

constexpr float kLeastContrast = 4.5f;
/// How much of the yard a backing may let through under text, as its combined opacity.
constexpr float kLeastCover = 0.9f;

/// WCAG's relative luminance of an sRGB colour.
float Luminance(const engine::Color& color) {
  const auto linear = [](float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// `top` drawn over the opaque `below`, straight alpha.
engine::Color Over(const engine::Color& top, const engine::Color& below) {
  const auto mix = [&](float t, float b) { return t * top.a + b * (1.0f - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.0f};
}

std::string Hex(const engine::Color& color) {
  const auto byte = [](float channel) {
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  char digits[10];
  std::snprintf(digits, sizeof digits, "#%02x%02x%02x", byte(color.r), byte(color.g),
                byte(color.b));
  return digits;
}

/// A plain rectangle or disc the UI draws, in canvas pixels.
struct Fill {
  Rect rect;
  bool round;
  engine::Color color;

  bool Covers(glm::vec2 point) const {
    if (!round) {
      return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y &&
             point.y <= rect.max.y;
    }
    const glm::vec2 half = rect.size() * 0.5f;
    const glm::vec2 off = (point - rect.PointAt({0.5f, 0.5f})) / half;
    return off.x * off.x + off.y * off.y <= 1.0f;
  }
};

/// A label as drawn: its text's colours and, bottom first, every fill under its middle.
struct Reading {
  std::string path;
  std::vector<engine::TextRun> runs;
  std::vector<engine::Color> behind;
};

/// The screen UI laid out on a canvas of `size` and walked in draw order, as the renderer
/// draws it: canvases by sorting order, each object before its children.
class ScreenWalk {
 public:
  ScreenWalk(const engine::Scene& scene, glm::vec2 size) {
    std::vector<const engine::Canvas*> canvases;
    scene.ForEachObject([&](const engine::GameObject& object) {
      const auto* canvas = object.GetComponent<engine::Canvas>();
      if (canvas && canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto* a, const auto* b) {
      return a->sortingOrder < b->sortingOrder;
    });
    for (const engine::Canvas* canvas : canvases) {
      const engine::GameObject& root = canvas->gameObject();
      Draw(root, {{0.0f, 0.0f}, size});
      for (const engine::Transform* child : root.transform().children()) {
        Visit(child->gameObject(), {{0.0f, 0.0f}, size});
      }
    }
  }

  const std::vector<Reading>& readings() const { return readings_; }

 private:
  void Visit(const engine::GameObject& object, const Rect& parent) {
    if (!object.activeInHierarchy() || object.GetComponent<engine::Canvas>()) return;
    const auto* placement = object.GetComponent<engine::RectTransform>();
    const Rect rect = placement ? placement->Place(parent) : parent;
    Draw(object, rect);
    for (const engine::Transform* child : object.transform().children()) {
      Visit(child->gameObject(), rect);
    }
  }

  void Draw(const engine::GameObject& object, const Rect& rect) {
    for (const auto& component : object.components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
        AddImage(*image, rect);
      } else if (const auto* slider = dynamic_cast<const engine::Slider*>(component.get())) {
        fills_.push_back({rect, false, slider->backgroundColor});
      } else if (const auto* label = dynamic_cast<const engine::TextLabel*>(component.get())) {
        AddReading(*label, rect);
      }
    }
  }

  /// An image that empties (a timer, a progress bar) is no backing for text, however full now.
  void AddImage(const engine::Image& image, const Rect& rect) {
    if (image.fillMethod != engine::FillMethod::kNone) return;
    const std::string& sprite = image.sprite;
    const std::size_t hash = sprite.find('#');
    engine::Color color = image.color;
    if (hash != std::string::npos) {
      if (const auto tint = engine::ParseHexColor(std::string_view(sprite).substr(hash + 1))) {
        color = {color.r * tint->r, color.g * tint->g, color.b * tint->b, color.a * tint->a};
      }
    }
    fills_.push_back({rect, sprite.substr(0, hash) == "circle", color});
  }

  void AddReading(const engine::TextLabel& label, const Rect& rect) {
    if (label.space != engine::TextSpace::kScreen) return;
    Reading reading{label.gameObject().path(), label.runs(), {}};
    if (reading.runs.empty()) return;
    const glm::vec2 middle = rect.PointAt({0.5f, 0.5f});
    for (const Fill& fill : fills_) {
      if (fill.Covers(middle)) reading.behind.push_back(fill.color);
    }
    if (label.plate.a > 0.0f) reading.behind.push_back(label.plate);
    readings_.push_back(std::move(reading));
  }

  std::vector<Fill> fills_;
  std::vector<Reading> readings_;
};

/// The faults of one reading: too little backing, or too little contrast over the darkest and
/// the lightest yard that could show through.
std::vector<std::string> Faults(const Reading& reading) {
  std::vector<std::string> faults;
  float through = 1.0f;
  for (const engine::Color& fill : reading.behind) through *= 1.0f - std::clamp(fill.a, 0.0f, 1.0f);
  const std::string what = reading.path + " \"" + reading.runs.front().text + "\"";
  if (1.0f - through < kLeastCover) {
    faults.push_back(what + " lets " + std::to_string(std::lround(through * 100.0f)) +
                     "% of the yard through");
  }
  for (const engine::Color& yard : {engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 1}}) {
    engine::Color backing = yard;
    for (const engine::Color& fill : reading.behind) backing = Over(fill, backing);
    for (const engine::TextRun& run : reading.runs) {
      const engine::Color text = Over(run.color, backing);
      const float contrast = Contrast(text, backing);
      if (contrast < kLeastContrast) {
        faults.push_back(what + ": " + Hex(text) + " on " + Hex(backing) + " is " +
                         std::to_string(contrast) + ":1");
      }
    }
  }
  return faults;
}

/// Hidden objects of the screen UI (windows, their parts, the boost badges), each with its
/// hidden ancestors: showing one shows everything needed to see it.
std::vector<std::vector<engine::GameObject*>> HiddenScreens(const engine::Scene& scene) {
  std::vector<std::vector<engine::GameObject*>> screens;
  for (engine::GameObject* object : scene.objects()) {
    if (object->activeSelf() || !object->GetComponent<engine::RectTransform>()) continue;
    std::vector<engine::GameObject*> chain;
    for (engine::Transform* at = &object->transform(); at; at = at->parent()) {
      if (!at->gameObject().activeSelf()) chain.insert(chain.begin(), &at->gameObject());
    }
    screens.push_back(std::move(chain));
  }
  return screens;
}

/// What the labels of a yard's screens showed: the faults found, and every label read.
struct Survey {
  std::set<std::string> faults;
  std::set<std::string> read;

  /// Reads the screens as they stand, on a 16:9 phone and a taller one, whose shape the canvas
  /// stretches to.
  void Look(const engine::Scene& scene) {
    for (const glm::vec2 size : {glm::vec2(1080, 1920), glm::vec2(1080, 2340)}) {
      const ScreenWalk walk(scene, size);
      for (const Reading& reading : walk.readings()) {
        read.insert(reading.path);
        for (std::string& fault : Faults(reading)) faults.insert(std::move(fault));
      }
    }
  }

  /// Reads the screens as they stand, then with each hidden one shown in turn.
  void LookEverywhere(engine::Scene& scene) {
    Look(scene);
    for (const std::vector<engine::GameObject*>& screen : HiddenScreens(scene)) {
      for (engine::GameObject* object : screen) object->SetActive(true);
      Look(scene);
      for (auto it = screen.rbegin(); it != screen.rend(); ++it) (*it)->SetActive(false);
    }
  }
};

struct Yard {
  const char* what;
  SaveSeed seed;
  /// Labels the survey must have read: the parts of the UI that only this game shows.
  std::vector<std::string> reached;
};

TEST(YardContrast, EveryLabelOnEveryScreenReadsAgainstAnOpaqueEnoughBacking) {
  const Yard yards[] = {
      {"a first game",
       {},
       {"Canvas/Tutorial/Banner/Text", "Canvas/Tutorial/Bonus/Panel/Card/Collect/Label"}},
      {"a game some way in, its vehicles parked with their orders listed",
       SeedWorkingYard,
       {"Canvas/Orders/OrderEntry/Amount", "Canvas/Ads/MoneyBoost/Label",
        "Canvas/UpgradeWindow/Panel/Card/Capacity/Buy/Price"}},
  };
  for (const Yard& game : yards) {
    SCOPED_TRACE(game.what);
    std::unique_ptr<Session> yard = StartSeededYard("yard contrast", game.seed);
    ASSERT_TRUE(yard);
    // Ten seconds: the splash gone and the first vehicles parked with their orders.
    for (int frame = 0; frame < 600; ++frame) yard->RunWorldFrame();
    Survey survey;
    survey.LookEverywhere(yard->world().scene());
    for (const std::string& path : game.reached) {
      EXPECT_TRUE(survey.read.contains(path)) << path << " was never shown";
    }
    for (const std::string& fault : survey.faults) ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace app
