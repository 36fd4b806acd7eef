#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

/// The page's full-window canvas with a WebGL2 context, and the touches, mouse and keys it gets.
/// Its pixels follow the canvas's size on the page times the device's pixel ratio, at most
/// `kMaxPixelRatio`.
class WebWindow final : public Window {
 public:
  /// Phones of a pixel ratio of 3 would fill nine times the pixels of the page's size: the
  /// picture is drawn at 2 and the browser scales it, which the eye hardly tells on a phone.
  static constexpr double kMaxPixelRatio = 2.0;

  /// Null with `error` set when the browser gives no WebGL2 context.
  static std::unique_ptr<WebWindow> Open(engine::Log& log, std::string& error);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  /// Follows the canvas's size, and hands over the touches and clicks since the last call.
  void Poll() override;
  render::DirectionInput held() const override;
  /// A page is closed by its browser, never by itself.
  bool closeRequested() const override { return false; }
  /// Never while the page is called: the browser stops calling a hidden page.
  bool minimised() const override { return false; }
  glm::vec2 framebufferSize() const override { return screen_.size; }
  /// Inside the page's safe area, as its style sheet reads it from the browser.
  render::ScreenMetrics screen() const override { return screen_; }
  /// The browser shows what was drawn when the frame's callback returns.
  void SwapBuffers() override {}
  /// The browser calls the page again when there is something to do.
  void WaitEvents(double) override {}

 private:
  explicit WebWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
  void FollowCanvasSize();
  void Queue(PointerEvent::Kind kind, long cssX, long cssY);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  // The browser reports input between frames; `Poll` hands it over.
  std::vector<PointerEvent> queued_;
  render::ScreenMetrics screen_;
  double pixelsPerCss_ = 1.0;
  long touch_ = -1;  // the finger that steers, or none; others are ignored
  bool mouseDown_ = false;
  std::uint32_t keys_ = 0;  // bits of the steering keys held, in the order of kSteeringKeys
};

}  // namespace platform
