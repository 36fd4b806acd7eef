/*
 * Opens a GLFW window with an OpenGL ES 3 context and turns its input into what the game reads
 * each frame. GLFW callbacks, run from inside `Poll`, append pointer events and set the escape
 * flag; these stay until the next `Poll`, while `held` samples keys and gamepad at the moment of
 * the call. The callbacks find their object through the window's user pointer, and pointer
 * positions are converted to framebuffer pixels before they are stored.
 */
#include "platform/desktop/desktop_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

#include "engine/core/log.h"

namespace platform {

namespace {

// Reading the error also clears it. The text belongs to GLFW, so it is copied out, and callers
// must ask before `glfwTerminate`.
std::string LastGlfwError() {
  const char* description = nullptr;
  glfwGetError(&description);
  return description ? description : "unknown reason";
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowOptions& options, engine::Log& log,
                                   std::string& error) {
  return DesktopWindow::Open(options, log, error);
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, engine::Log& log,
                                                   std::string& error) {
  if (!glfwInit()) {
    error = "no window system (" + LastGlfwError() + ")";
    return nullptr;
  }
  // Hints apply to the next window created, so all of them come before `glfwCreateWindow`.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  GLFWwindow* window =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window) {
    error = "no OpenGL ES 3 window (" + LastGlfwError() + ")";
    glfwTerminate();
    return nullptr;
  }
  // Must precede `glfwSwapInterval`, which acts on the current context.
  glfwMakeContextCurrent(window);
  // The frame pacer holds the rate; vertical sync would add its own wait on top.
  glfwSwapInterval(0);
  std::unique_ptr<DesktopWindow> self(new DesktopWindow(window));
  // Set before any callback can run, since `Of` dereferences it. Moving the `unique_ptr` out to
  // the caller leaves the object's address unchanged.
  glfwSetWindowUserPointer(window, self.get());
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    DesktopWindow& me = Of(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // Outlives the frame, so a drag across several polls keeps reporting moves.
    me.buttonDown_ = action == GLFW_PRESS;
    me.pointer_.push_back(
        {me.buttonDown_ ? PointerEvent::Kind::kPress : PointerEvent::Kind::kRelease,
         me.ToFramebuffer(x, y)});
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    DesktopWindow& me = Of(w);
    if (me.buttonDown_) me.pointer_.push_back({PointerEvent::Kind::kMove, me.ToFramebuffer(x, y)});
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    // Only the first press counts; key repeat arrives as GLFW_REPEAT.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) Of(w).escape_ = true;
  });
  log.Info("window " + std::to_string(options.width) + "x" + std::to_string(options.height) +
           (options.visible ? "" : " (hidden)"));
  return self;
}

DesktopWindow::~DesktopWindow() {
  glfwDestroyWindow(window_);
  glfwTerminate();
}

DesktopWindow& DesktopWindow::Of(GLFWwindow* window) {
  return *static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window));
}

// An 800x600 window with a 1600x1200 framebuffer turns cursor (100, 50) into pixel (200, 100). The
// window size is held to at least 1, so a size of 0 does not divide by zero.
glm::vec2 DesktopWindow::ToFramebuffer(double x, double y) const {
  // Cursor positions are in screen coordinates, which differ from pixels on dense displays.
  int windowWidth = 1, windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  const glm::vec2 pixels = framebufferSize();
  return {static_cast<float>(x) * pixels.x / static_cast<float>(std::max(windowWidth, 1)),
          static_cast<float>(y) * pixels.y / static_cast<float>(std::max(windowHeight, 1))};
}

// Clearing comes first because the callbacks fill both fields during `glfwPollEvents`.
// `buttonDown_` is kept, as the button may still be held.
void DesktopWindow::Poll() {
  pointer_.clear();
  escape_ = false;
  glfwPollEvents();
}

render::DirectionInput DesktopWindow::held() const {
  const auto down = [this](int key) { return glfwGetKey(window_, key) == GLFW_PRESS; };
  render::DirectionInput input;
  input.up = down(GLFW_KEY_UP);
  input.down = down(GLFW_KEY_DOWN);
  input.left = down(GLFW_KEY_LEFT);
  input.right = down(GLFW_KEY_RIGHT);
  input.w = down(GLFW_KEY_W);
  input.a = down(GLFW_KEY_A);
  input.s = down(GLFW_KEY_S);
  input.d = down(GLFW_KEY_D);
  GLFWgamepadstate gamepad;
  // `gamepad` is uninitialised until `glfwGetGamepadState` succeeds, so it is read only inside
  // this branch. Only the first joystick is asked, and it needs a gamepad mapping known to GLFW.
  if (glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &gamepad)) {
    input.gamepadConnected = true;
    // Raw axes in [-1, 1], with no dead zone applied here.
    input.gamepadStick = {gamepad.axes[GLFW_GAMEPAD_AXIS_LEFT_X],
                          gamepad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
  }
  return input;
}

bool DesktopWindow::closeRequested() const { return glfwWindowShouldClose(window_); }

bool DesktopWindow::minimised() const { return glfwGetWindowAttrib(window_, GLFW_ICONIFIED); }

glm::vec2 DesktopWindow::framebufferSize() const {
  int width = 0, height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void DesktopWindow::SwapBuffers() { glfwSwapBuffers(window_); }

// Returns at the first event or after `seconds`, whichever comes first. The same callbacks run as
// in `Poll`, but nothing is cleared beforehand.
void DesktopWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }

}  // namespace platform
