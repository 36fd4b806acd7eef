#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "render/ui/direction_input.h"

struct GLFWwindow;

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

/// One thing the mouse (or a touch, which systems report as the mouse) did, in framebuffer
/// pixels from the top-left.
struct PointerEvent {
  enum class Kind { kPress, kMove, kRelease };
  Kind kind;
  glm::vec2 position;
};

/// A desktop window with an OpenGL ES 3 context, through GLFW. One per process.
class DesktopWindow {
 public:
  /// Null with `error` set when there is no display or no OpenGL ES 3 context.
  static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, engine::Log& log,
                                             std::string& error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Handles the system's events; the pointer events since the last call are in `pointer()`.
  void Poll();
  const std::vector<PointerEvent>& pointer() const { return pointer_; }
  /// Keys and gamepad as held now (the touch part left for the caller).
  render::DirectionInput held() const;
  /// Escape was pressed since the last `Poll`.
  bool escapePressed() const { return escape_; }

  bool closeRequested() const;
  bool minimised() const;
  glm::vec2 framebufferSize() const;
  void SwapBuffers();
  /// Waits for an event, at most `seconds`: a minimised game sleeps instead of spinning.
  void WaitEvents(double seconds);

 private:
  explicit DesktopWindow(GLFWwindow* window) : window_(window) {}
  static DesktopWindow& Of(GLFWwindow* window);
  glm::vec2 ToFramebuffer(double x, double y) const;

  GLFWwindow* window_;
  std::vector<PointerEvent> pointer_;
  bool buttonDown_ = false;
  bool escape_ = false;
};

}  // namespace platform
