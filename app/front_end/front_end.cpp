/*
 * Runs one world behind a window or an offscreen picture. Each frame takes input first, then the
 * stick, the optional autoplay, the world step, the drawing and last the sound, so what is drawn
 * and heard already reflects that frame's input. The UI is rebuilt while drawing, so a touch is
 * matched against the hit targets of the last frame drawn. The touch controls are shared too:
 * touches change them, steering reads them and drawing adds them to the UI's draw list.
 */
#include "app/front_end/front_end.h"

#include <chrono>

#include "app/front_end/png_file.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "platform/storage.h"
#include "render/gl/gl.h"
#include "render/ui/canvas_layout.h"
#include "render/ui/direction_input.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::filesystem::path FontPath() {
  if (const auto assets = platform::InstalledAssets())
    return *assets / "fonts" / BINWRIGHT_FONT_NAME;
  return BINWRIGHT_FONT_FILE;
}

render::ScreenMetrics WithSafeArea(render::ScreenMetrics screen, const SafeAreaInsets& safeArea) {
  screen.insetTop = static_cast<float>(safeArea.top);
  screen.insetRight = static_cast<float>(safeArea.right);
  screen.insetBottom = static_cast<float>(safeArea.bottom);
  screen.insetLeft = static_cast<float>(safeArea.left);
  return screen;
}

FrontEnd::FrontEnd(platform::Window& window, engine::World& world)
    : window_(window), world_(world) {}

// Only the renderer and the offscreen picture can make this fail. Without a font the pointer
// handed to the renderer is null and the run goes on with no text. The renderer is given the bare
// font pointer, so the font is loaded first and stays owned by the same object.
std::unique_ptr<FrontEnd> FrontEnd::Create(platform::Window& window, engine::World& world,
                                           const FrontEndOptions& options, std::string& error) {
  std::unique_ptr<FrontEnd> self(new FrontEnd(window, world));
  engine::Log& log = world.log();
  std::string fontError;
  self->font_ = render::FontAtlas::Load(FontPath(), fontError);
  if (!self->font_) log.Error("labels: " + fontError + "; drawing no text");
  self->renderer_ = render::Renderer::Create(self->font_.get(), options.renderScale, log, error);
  if (!self->renderer_) return nullptr;
  self->safeArea_ = options.safeArea;
  if (const std::optional<glm::ivec2>& size = options.offscreen) {
    self->offscreen_ = std::make_unique<render::OffscreenTarget>(size->x, size->y, error);
    if (!self->offscreen_->valid()) return nullptr;
  }
  if (!options.silent) {
    self->audio_ = std::make_unique<platform::AudioOutput>(log);
    self->audio_->Prepare(world);
  }
  return self;
}

render::ScreenMetrics FrontEnd::Screen() const {
  render::ScreenMetrics screen;
  if (offscreen_) {
    screen.size = {offscreen_->width(), offscreen_->height()};
  } else {
    screen = window_.screen();
  }
  // Only the insets are replaced; the size stays that of the window or the picture.
  return safeArea_ ? WithSafeArea(screen, *safeArea_) : screen;
}

void FrontEnd::Touch(TouchPhase phase, glm::vec2 point) {
  switch (phase) {
    case TouchPhase::kDown: {
      // Worked out at each press from the present screen, so a changed window size counts at once.
      const float scale = render::LayoutCanvas(Screen(), engine::Canvas::kDefaultResolution).scale;
      controls_.Press(point, ui_.hitTargets(), scale);
      break;
    }
    case TouchPhase::kMove:
      controls_.Move(point);
      break;
    case TouchPhase::kUp:
      controls_.Release(point);
      break;
  }
}

bool FrontEnd::Frame(float seconds) {
  window_.Poll();
  for (const platform::PointerEvent& event : window_.pointer()) {
    using Kind = platform::PointerEvent::Kind;
    Touch(event.kind == Kind::kPress  ? TouchPhase::kDown
          : event.kind == Kind::kMove ? TouchPhase::kMove
                                      : TouchPhase::kUp,
          event.position);
  }
  if (window_.escapePressed()) {
    // The phone's back key: the game quits on it, and so does the window.
    world_.input().PressKey(engine::Key::kEscape);
    quit_ = true;
  }
  if (window_.closeRequested()) quit_ = true;

  Steer();
  if (autoplay_) autoplay_(seconds);

  const Clock::time_point start = Clock::now();
  // Runs even when this frame has just set `quit_`, so the world still gets a frame in which to
  // see the Escape key. The time taken by autoplay is left out of `updateSeconds_`.
  world_.Frame(seconds);
  updateSeconds_ = SecondsSince(start);
  Draw();
  if (audio_) audio_->Follow(world_);
  return !quit_ && !world_.application().quitRequested();
}

void FrontEnd::Steer() {
  render::DirectionInput input = window_.held();
  input.touchActive = controls_.joystickActive();
  input.touch = controls_.direction();
  const glm::vec2 direction = render::ResolveDirection(input);
  // The player's hands take the stick while they steer, and let go once when they stop; between
  // times a script's `stick` holds it.
  const bool steering = input.touchActive || direction != glm::vec2(0.0f);
  // With a key held for one frame, that frame sets its direction, the next sets zero because
  // `steering_` is still true, and later frames leave the stick alone. Without that one zero the
  // player would walk on after letting go.
  if (steering || steering_) world_.input().SetJoystick(direction);
  steering_ = steering;
}

void FrontEnd::Draw() {
  const Clock::time_point start = Clock::now();
  const render::ScreenMetrics screen = Screen();
  ui_.Build(world_.scene(), screen, font_.get(), &renderer_->uiAtlas());
  controls_.Draw(ui_.drawList());
  if (offscreen_) {
    offscreen_->Bind();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  stats_ = renderer_->Render(world_.scene(), screen.size, ui_.drawList());
  if (offscreen_) {
    // There is no buffer swap offscreen, so this waits for the GPU and lets `renderSeconds_` cover
    // its work.
    glFinish();
  } else {
    window_.SwapBuffers();
  }
  renderSeconds_ = SecondsSince(start);
}

bool FrontEnd::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  if (!offscreen_) {
    error = "nothing was drawn offscreen";
    return false;
  }
  return WritePng(file, offscreen_->width(), offscreen_->height(), offscreen_->ReadPixels(), error);
}

}  // namespace app
