#include "app/desktop/desktop_runner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/application_identity.h"
#include "app/bot_run.h"
#include "app/desktop/front_end.h"
#include "app/headless/frame_pacer.h"
#include "app/headless/headless_runner.h"
#include "app/session.h"
#include "engine/core/application.h"
#include "engine/core/quote.h"
#include "engine/core/world.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/simulated_ad_provider.h"
#include "platform/desktop/desktop_window.h"

namespace app {

namespace {

/// Seconds the window sleeps between looks while minimised.
constexpr double kMinimisedPollSeconds = 0.25;

void AddTouchCommand(engine::Console& console, FrontEnd& frontEnd) {
  console.Register(
      "touch",
      {{"PHASE", engine::Console::kWord},
       {"X", engine::Console::kNumber},
       {"Y", engine::Console::kNumber}},
      "touches the screen at pixel (X, Y) from the top-left: PHASE down, move or up",
      [&frontEnd](const engine::Console::Arguments& args) {
        const std::string& phase = args.text(0);
        const glm::vec2 point(args.number(1), args.number(2));
        if (phase == "down") {
          frontEnd.Touch(FrontEnd::TouchPhase::kDown, point);
        } else if (phase == "move") {
          frontEnd.Touch(FrontEnd::TouchPhase::kMove, point);
        } else if (phase == "up") {
          frontEnd.Touch(FrontEnd::TouchPhase::kUp, point);
        } else {
          return engine::Console::Error("PHASE is down, move or up, not " + engine::Quote(phase));
        }
        return std::string(engine::Console::kOk);
      });
}

/// A window has a player to watch an advertisement: its rewarded ones play in a panel.
void ShowAdvertisementPanels(engine::World& world) {
  game::PondrelIntegration::Install(
      std::make_unique<game::SimulatedAdProvider>(world, game::SimulatedAdProvider::Mode::kPanel));
}

int TakeScreenshot(const RunOptions& options, Session& session, FrontEnd& frontEnd) {
  engine::Log& log = session.world().log();
  session.console().RunFrames(options.frames);
  std::string error;
  if (!frontEnd.SaveScreenshot(*options.screenshot, error)) {
    log.Error("cannot write the screenshot '" + options.screenshot->string() + "': " + error);
    return 1;
  }
  log.Info("screenshot " + options.screenshot->string() + ": " + std::to_string(options.width) +
           "x" + std::to_string(options.height) + ", " +
           std::to_string(frontEnd.lastStats().drawCalls) + " draw calls");
  return 0;
}

void PlayInWindow(const RunOptions& options, Session& session, FrontEnd& frontEnd,
                  platform::DesktopWindow& window) {
  using Clock = std::chrono::steady_clock;
  engine::World& world = session.world();
  int rate = 0;
  std::optional<FramePacer> pacer;
  Clock::time_point last = Clock::now();
  bool paused = false;
  for (std::uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    if (window.minimised()) {
      if (!paused) world.Pause();  // a minimised game may be killed: keep the save whole
      paused = true;
      window.WaitEvents(kMinimisedPollSeconds);
      if (window.closeRequested()) break;
      continue;
    }
    const Clock::time_point now = Clock::now();
    // Time spent minimised does not count; the world clamps long frames itself.
    const float seconds =
        paused ? engine::Console::kFrameSeconds : std::chrono::duration<float>(now - last).count();
    last = now;
    paused = false;
    if (!frontEnd.Frame(seconds)) break;
    if (const int wanted = world.application().targetFrameRate(); wanted != rate) {
      rate = wanted;
      pacer.reset();
      if (rate > 0) pacer.emplace(1.0 / rate);
    }
    if (pacer) pacer->Wait();
  }
}

}  // namespace

int RunDesktop(const RunOptions& options, const engine::Log::Sink& logSink) {
  engine::Log startLog;
  startLog.SetSink(logSink);
  platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.visible = !options.screenshot;
  std::string error;
  const std::unique_ptr<platform::DesktopWindow> window =
      platform::DesktopWindow::Open(windowOptions, startLog, error);
  if (!window) {
    if (options.screenshot) {
      startLog.Error("cannot draw the screenshot: " + error);
      return 1;
    }
    startLog.Warning("cannot open a window: " + error + "; playing headless instead");
    return RunHeadless(options, std::cin, std::cout, logSink);
  }

  const std::unique_ptr<Session> session =
      Session::Start(options, options.screenshot ? "screenshot" : "window", MakeApplication(),
                     logSink, LoadGame, ShowAdvertisementPanels);
  if (!session) return kUsageExitCode;
  FrontEndOptions frontEndOptions;
  if (options.screenshot) frontEndOptions.offscreen = glm::ivec2(options.width, options.height);
  frontEndOptions.silent = options.screenshot.has_value();
  frontEndOptions.renderScale =
      render::ReadRenderScale(options.renderScale, session->world().log());
  const std::unique_ptr<FrontEnd> frontEnd =
      FrontEnd::Create(*window, session->world(), frontEndOptions, error);
  if (!frontEnd) {
    session->world().log().Error("cannot draw: " + error);
    return 1;
  }
  FrontEnd& front = *frontEnd;
  session->SetFrameRunner([&front] { return front.Frame(engine::Console::kFrameSeconds); });
  AddTouchCommand(session->console(), front);
  session->RunScript(std::cout);
  if (session->outputClosed()) return kOutputClosedExitCode;
  if (session->console().finished()) return 0;
  // The bot takes over once the script has set the game up, in the picture too.
  std::optional<BotRun> bot;
  if (options.bot) {
    bot.emplace(*session, options, std::cout);
    front.SetAutoplay([&bot](float seconds) { bot->bot().Frame(seconds); });
  }
  int exitCode = 0;
  if (options.screenshot) {
    exitCode = TakeScreenshot(options, *session, front);
  } else {
    PlayInWindow(options, *session, front, *window);
  }
  if (bot) bot->Finish();
  return exitCode;
}

}  // namespace app
