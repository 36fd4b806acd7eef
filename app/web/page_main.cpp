// The game in a web page: drawn on the page's canvas each time the browser draws, paused while
// the page is hidden, its console open to page scripts as `binwright.command(line)`.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/application_identity.h"
#include "app/front_end/frame_clock.h"
#include "app/front_end/front_end.h"
#include "app/front_end/show_session.h"
#include "app/run_options.h"
#include "app/session.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/page.h"
#include "platform/window.h"
#include "render/scene/render_scale.h"

namespace app {

namespace {

// Everything the page's frames use, for as long as the page lives.
struct Page {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Session> session;
  std::unique_ptr<FrontEnd> frontEnd;
  FrameClock clock;
};

// The game ends on the phone's back key only: saved, it goes back from the page as asked.
bool Frame(Page& page) {
  if (page.frontEnd->Frame(page.clock.Next(FrameClock::Clock::now()))) return true;
  page.session->world().Pause();
  platform::ShowPageMessage("The game has ended. Reload the page to play again.");
  platform::LeavePage();
  return false;
}

// The answer's line, as the headless runner would print it; nothing for a blank line.
std::string Answer(Page& page, std::string_view line) {
  return page.session->console().Execute(line).value_or("");
}

bool OpenWindow(Page& page) {
  engine::Log startLog;
  std::string error;
  page.window = platform::OpenWindow({}, startLog, error);
  if (page.window) return true;
  startLog.Error("cannot draw: " + error);
  platform::ShowPageMessage("This browser cannot show the game: " + error + ".");
  return false;
}

bool Start(Page& page) {
  if (!OpenWindow(page)) return false;
  RunOptions options;
  // Named for the log only: the page's one save lives in the browser's storage for its site.
  options.save = "the browser's storage";
  page.session = Session::Start(
      options, "page", {platform::PageApplication(MakeApplication()), platform::PageHaptics()}, {},
      LoadGame, ShowAdvertisementPanels);
  if (!page.session) {
    platform::ShowPageMessage(
        "The game's files could not be read: the browser's console says why.");
    return false;
  }
  engine::Log& log = page.session->world().log();
  FrontEndOptions frontEndOptions;
  // `index.html?render-scale=0.75`, as `--render-scale` on the desktop.
  frontEndOptions.renderScale =
      render::ReadRenderScale(platform::PageParameter("render-scale"), log);
  page.frontEnd = ShowSession(*page.session, *page.window, frontEndOptions);
  if (!page.frontEnd) {
    platform::ShowPageMessage("The game cannot draw here: the browser's console says why.");
    return false;
  }
  if (!page.frontEnd->silent())
    log.Info("sound starts at the first touch, click or key, as browsers ask");
  platform::OnPageHidden([&page] { page.clock.Hide(page.session->world()); });
  platform::ServePageConsole([&page](std::string_view line) { return Answer(page, line); });
  platform::RunPageFrames([&page] { return Frame(page); });
  return true;
}

}  // namespace

}  // namespace app

int main() {
  // The build packs the page's files into /assets, where an installed game finds its own.
  setenv("BINWRIGHT_ASSETS", "/assets", 1);
  // The browser goes on calling the page after `main` returns.
  static app::Page page;
  return app::Start(page) ? 0 : 1;
}
