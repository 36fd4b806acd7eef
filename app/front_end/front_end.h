#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/run_options.h"
#include "platform/audio/audio_output.h"
#include "platform/window.h"
#include "render/gl/offscreen_target.h"
#include "render/gl/render_stats.h"
#include "render/gl/renderer.h"
#include "render/scene/render_scale.h"
#include "render/text/font_atlas.h"
#include "render/ui/screen_metrics.h"
#include "render/ui/touch_controls.h"
#include "render/ui/ui_builder.h"

namespace engine {
class World;
}

namespace app {

/// How a front end shows the game.
struct FrontEndOptions {
  /// Draw into a picture of this many pixels instead of the window.
  std::optional<glm::ivec2> offscreen;
  /// Play no sound.
  bool silent = false;
  /// How finely the 3D scene is drawn; the UI is always at the screen's resolution.
  render::RenderScale renderScale;
  /// Insets that stand in for the screen's own, to preview a notched phone on the desktop.
  std::optional<SafeAreaInsets> safeArea;
};

/// `screen` with the insets `safeArea` gives in place of its own, as the page's would be.
render::ScreenMetrics WithSafeArea(render::ScreenMetrics screen, const SafeAreaInsets& safeArea);

/// What the player sees, hears and touches around one world: it feeds the window's input to
/// the world, runs a frame, draws it and plays its sounds.
class FrontEnd {
 public:
  /// What a touch does, as the console's `touch` command says it.
  enum class TouchPhase { kDown, kMove, kUp };

  /// Draws into `window`, or offscreen as `options` say. Null with `error` set when the
  /// renderer cannot start.
  static std::unique_ptr<FrontEnd> Create(platform::Window& window, engine::World& world,
                                          const FrontEndOptions& options, std::string& error);

  /// Handles the window's events, steers, runs the world `seconds` on, draws the frame and
  /// plays its sounds; false once the player or the game asks to quit.
  bool Frame(float seconds);
  /// A touch from a script, at framebuffer pixels `point`.
  void Touch(TouchPhase phase, glm::vec2 point);
  /// Hands the controls to someone else too (the bot): `play` runs each frame with its seconds,
  /// after the window's input and before the world.
  void SetAutoplay(std::function<void(float seconds)> play) { autoplay_ = std::move(play); }

  /// Writes the last frame drawn offscreen as a PNG file; false with `error` set otherwise.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
  const render::RenderStats& lastStats() const { return stats_; }
  /// Plays no sound: asked to, or no audio device.
  bool silent() const { return !audio_ || audio_->silent(); }
  const render::TouchControls& controls() const { return controls_; }
  /// Seconds the last frame spent in the world and in drawing (until the GPU finished).
  double updateSeconds() const { return updateSeconds_; }
  double renderSeconds() const { return renderSeconds_; }

 private:
  FrontEnd(platform::Window& window, engine::World& world);
  /// The window's screen, or the offscreen picture's.
  render::ScreenMetrics Screen() const;
  void Steer();
  void Draw();

  platform::Window& window_;
  engine::World& world_;
  std::unique_ptr<render::FontAtlas> font_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::OffscreenTarget> offscreen_;
  std::unique_ptr<platform::AudioOutput> audio_;
  render::UiBuilder ui_;
  render::TouchControls controls_;
  render::RenderStats stats_;
  double updateSeconds_ = 0.0;
  double renderSeconds_ = 0.0;
  bool quit_ = false;
  bool steering_ = false;  // the window's input held the stick last frame
  std::function<void(float)> autoplay_;
  std::optional<SafeAreaInsets> safeArea_;
};

/// The labels' font: in $BINWRIGHT_ASSETS/fonts, else the build's copy. The TrueType file, or
/// in the page the atlas baked from it.
std::filesystem::path FontPath();

}  // namespace app
