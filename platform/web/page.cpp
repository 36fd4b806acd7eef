#include "platform/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

// page.js sets showMessage: a quoted name is one the closure compiler leaves as it is.
// clang-format off
EM_JS(void, binwright_show_message, (const char* text),
      { Module['showMessage'](UTF8ToString(text)); });
EM_JS(void, binwright_leave_page, (), { history.back(); });
// The parameter's value in `out` of `size` bytes; its size with the terminating zero, 0 where the
// address has none.
EM_JS(int, binwright_page_parameter, (const char* name, char* out, int size), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  if (size > 0) stringToUTF8(value, out, size);
  return lengthBytesUTF8(value) + 1;
});
// clang-format on

namespace platform {

namespace {

// What the browser calls back, kept for as long as the page lives.
struct PageHooks {
  std::function<bool()> frame;
  std::function<void()> hidden;
  std::function<std::string(std::string_view)> console;
  std::string answer;  // the last answer, read by the page's script before the next call
};

PageHooks& Hooks() {
  static PageHooks hooks;
  return hooks;
}

}  // namespace

void RunPageFrames(std::function<bool()> frame) {
  Hooks().frame = std::move(frame);
  // 0: as often as the browser draws; false: return now, the browser calls back.
  emscripten_set_main_loop(
      [] {
        if (!Hooks().frame()) emscripten_cancel_main_loop();
      },
      0, false);
}

void OnPageHidden(std::function<void()> hidden) {
  Hooks().hidden = std::move(hidden);
  emscripten_set_visibilitychange_callback(
      nullptr, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* event, void*) {
        if (event->hidden && Hooks().hidden) Hooks().hidden();
        return EM_FALSE;
      });
}

void ServePageConsole(std::function<std::string(std::string_view line)> answer) {
  Hooks().console = std::move(answer);
}

void ShowPageMessage(std::string_view message) {
  binwright_show_message(std::string(message).c_str());
}

void LeavePage() { binwright_leave_page(); }

std::optional<std::string> PageParameter(std::string_view name) {
  const std::string key(name);
  const int size = binwright_page_parameter(key.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(size), '\0');
  binwright_page_parameter(key.c_str(), value.data(), size);
  value.pop_back();  // the terminating zero
  return value;
}

}  // namespace platform

// Called by the page's script, through the module's `ccall`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* binwright_command(const char* line) {
  platform::PageHooks& hooks = platform::Hooks();
  hooks.answer = hooks.console ? hooks.console(line) : "error: the game has not started";
  return hooks.answer.c_str();
}
