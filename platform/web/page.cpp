#include "platform/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

EM_JS(void, binwright_show_message, (const char* text),
      { Module.showMessage(UTF8ToString(text)); });
EM_JS(void, binwright_leave_page, (), { history.back(); });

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

}  // namespace platform

// Called by the page's script, through the module's `ccall`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* binwright_command(const char* line) {
  platform::PageHooks& hooks = platform::Hooks();
  hooks.answer = hooks.console ? hooks.console(line) : "error: the game has not started";
  return hooks.answer.c_str();
}
