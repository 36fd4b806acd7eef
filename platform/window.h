#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "render/ui/direction_input.h"
#include "render/ui/screen_metrics.h"

namespace engine {
class Log;
}

namespace platform {

/// What the window was asked for.
struct WindowOptions {
  int width = 540;
  int height = 960;
  /// A hidden window still gives a context, for rendering offscreen.
  bool visible = true;
  std::string title = "Binwright";
};

/// One thing the mouse or a finger did, in framebuffer pixels from the top-left.
struct PointerEvent {
  enum class Kind { kPress, kMove, kRelease };
  Kind kind;
  glm::vec2 position;
};

/// Where the game is drawn and where its input comes from, with an OpenGL ES 3 (or WebGL2)
/// context current: a desktop window, or the web page's canvas. One per process.
class Window {
 public:
  virtual ~Window() = default;

  /// Handles the system's events; the pointer events since the last call are in `pointer()`.
  virtual void Poll() = 0;
  const std::vector<PointerEvent>& pointer() const { return pointer_; }
  /// Keys and gamepad as held now (the touch part left for the caller).
  virtual render::DirectionInput held() const = 0;
  /// The back key (Escape) was pressed since the last `Poll`.
  bool escapePressed() const { return escape_; }

  virtual bool closeRequested() const = 0;
  /// Minimised, or a page in a tab that is not shown: nothing is drawn.
  virtual bool minimised() const = 0;
  virtual glm::vec2 framebufferSize() const = 0;
  /// The framebuffer and the part of it a phone's notch, rounded corners and home bar leave
  /// clear; all of it unless the window says otherwise.
  virtual render::ScreenMetrics screen() const {
    render::ScreenMetrics metrics;
    metrics.size = framebufferSize();
    return metrics;
  }
  virtual void SwapBuffers() = 0;
  /// Waits for an event, at most `seconds`: a minimised game sleeps instead of spinning.
  virtual void WaitEvents(double seconds) = 0;

 protected:
  std::vector<PointerEvent> pointer_;
  bool escape_ = false;
};

/// This build's window: null with `error` set when there is no display or no context of the
/// version the renderer needs.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, engine::Log& log,
                                   std::string& error);

}  // namespace platform
