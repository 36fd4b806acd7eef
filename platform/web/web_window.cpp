#include "platform/web/web_window.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"

// A safe-area inset, in CSS pixels, as the page's style sheet keeps it in a custom property
// (CSS's env() can be read from no script).
EM_JS(double, binwright_safe_inset, (const char* property), {
  const style = getComputedStyle(document.documentElement);
  return parseFloat(style.getPropertyValue(UTF8ToString(property))) || 0;
});

// The phone's back key: the page keeps one step of history of its own, and going back from it
// is the back key, which the game hears as Escape; it leaves the page once the game has ended.
// clang-format off
EM_JS(void, binwright_watch_back_key, (), {
  history.pushState({'binwrightGame': true}, document.title);
  addEventListener('popstate', () => { Module.backKeyPressed = true; });
});
EM_JS(int, binwright_take_back_key, (), {
  const pressed = Module.backKeyPressed === true;
  Module.backKeyPressed = false;
  return pressed ? 1 : 0;
});
// clang-format on

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// Key codes (where the key is, whatever the layout prints on it) that steer, in bit order.
constexpr std::array<std::string_view, 8> kSteeringKeys = {
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "KeyW", "KeyA", "KeyS", "KeyD"};

int SteeringKey(const char* code) {
  const auto found = std::find(kSteeringKeys.begin(), kSteeringKeys.end(), code);
  return found == kSteeringKeys.end() ? -1 : static_cast<int>(found - kSteeringKeys.begin());
}

}  // namespace

std::unique_ptr<Window> OpenWindow(const WindowOptions&, engine::Log& log, std::string& error) {
  return WebWindow::Open(log, error);
}

std::unique_ptr<WebWindow> WebWindow::Open(engine::Log& log, std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.stencil = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "it gives no WebGL2 context (code " + std::to_string(context) + ")";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebWindow> self(new WebWindow(context));
  void* me = self.get();
  emscripten_set_touchstart_callback(kCanvas, me, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, me, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, me, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, me, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, me, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, me, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, me, EM_TRUE, OnMouse);
  emscripten_set_mouseleave_callback(kCanvas, me, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, me, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, me, EM_TRUE, OnKey);
  // A key let go in another window is never heard: leaving lets go of them all.
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, me, EM_TRUE,
                               [](int, const EmscriptenFocusEvent*, void* self) {
                                 static_cast<WebWindow*>(self)->keys_ = 0;
                                 return EM_FALSE;
                               });
  binwright_watch_back_key();
  self->FollowCanvasSize();
  const glm::vec2 size = self->screen_.size;
  log.Info("canvas " + std::to_string(static_cast<int>(size.x)) + "x" +
           std::to_string(static_cast<int>(size.y)) + " pixels, WebGL2");
  return self;
}

WebWindow::~WebWindow() {
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(context_);
}

void WebWindow::FollowCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  pixelsPerCss_ = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  const glm::vec2 size(std::max(1.0, std::round(cssWidth * pixelsPerCss_)),
                       std::max(1.0, std::round(cssHeight * pixelsPerCss_)));
  if (size == screen_.size) return;
  // A new size is a new orientation, or a new window: the insets change with it.
  const auto inset = [this](const char* property) {
    return static_cast<float>(binwright_safe_inset(property) * pixelsPerCss_);
  };
  screen_.size = size;
  screen_.insetLeft = inset("--safe-left");
  screen_.insetTop = inset("--safe-top");
  screen_.insetRight = inset("--safe-right");
  screen_.insetBottom = inset("--safe-bottom");
  emscripten_set_canvas_element_size(kCanvas, static_cast<int>(size.x), static_cast<int>(size.y));
}

void WebWindow::Poll() {
  FollowCanvasSize();
  escape_ = binwright_take_back_key() != 0;
  pointer_.swap(queued_);
  queued_.clear();
}

void WebWindow::Queue(PointerEvent::Kind kind, long cssX, long cssY) {
  queued_.push_back({kind, glm::vec2(static_cast<float>(cssX * pixelsPerCss_),
                                     static_cast<float>(cssY * pixelsPerCss_))});
}

EM_BOOL WebWindow::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  WebWindow& me = *static_cast<WebWindow*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && me.touch_ < 0) {
      me.touch_ = touch.identifier;
      me.Queue(PointerEvent::Kind::kPress, touch.targetX, touch.targetY);
    } else if (touch.identifier != me.touch_) {
      continue;
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      me.Queue(PointerEvent::Kind::kMove, touch.targetX, touch.targetY);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      me.touch_ = -1;
      me.Queue(PointerEvent::Kind::kRelease, touch.targetX, touch.targetY);
    }
  }
  // Handled: the page neither scrolls nor zooms, and the browser makes no mouse events of it.
  return EM_TRUE;
}

EM_BOOL WebWindow::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  WebWindow& me = *static_cast<WebWindow*>(self);
  if (event->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    me.mouseDown_ = true;
    me.Queue(PointerEvent::Kind::kPress, event->targetX, event->targetY);
  } else if (!me.mouseDown_) {
    return EM_FALSE;
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    me.Queue(PointerEvent::Kind::kMove, event->targetX, event->targetY);
  } else {
    // Let go, or left the canvas, where its release would not be heard.
    me.mouseDown_ = false;
    me.Queue(PointerEvent::Kind::kRelease, event->targetX, event->targetY);
  }
  return EM_TRUE;
}

EM_BOOL WebWindow::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  WebWindow& me = *static_cast<WebWindow*>(self);
  const int key = SteeringKey(event->code);
  // Escape leaves full screen in a browser, and a page has no back key of its own to quit on.
  if (key < 0) return EM_FALSE;
  const std::uint32_t bit = 1u << key;
  me.keys_ = type == EMSCRIPTEN_EVENT_KEYDOWN ? me.keys_ | bit : me.keys_ & ~bit;
  // Handled: the arrow keys do not scroll the page.
  return EM_TRUE;
}

render::DirectionInput WebWindow::held() const {
  const auto down = [this](int key) { return (keys_ >> key & 1u) != 0; };
  render::DirectionInput input;
  input.up = down(0);
  input.down = down(1);
  input.left = down(2);
  input.right = down(3);
  input.w = down(4);
  input.a = down(5);
  input.s = down(6);
  input.d = down(7);
  return input;
}

}  // namespace platform
