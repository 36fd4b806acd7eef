#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/window.h"

struct GLFWwindow;

namespace platform {

/// A desktop window with an OpenGL ES 3 context, through GLFW. One per process.
class DesktopWindow final : public Window {
 public:
  /// Null with `error` set when there is no display or no OpenGL ES 3 context.
  static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, engine::Log& log,
                                             std::string& error);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void Poll() override;
  render::DirectionInput held() const override;
  bool closeRequested() const override;
  bool minimised() const override;
  glm::vec2 framebufferSize() const override;
  void SwapBuffers() override;
  void WaitEvents(double seconds) override;

 private:
  explicit DesktopWindow(GLFWwindow* window) : window_(window) {}
  static DesktopWindow& Of(GLFWwindow* window);
  glm::vec2 ToFramebuffer(double x, double y) const;

  GLFWwindow* window_;
  bool buttonDown_ = false;
};

}  // namespace platform
