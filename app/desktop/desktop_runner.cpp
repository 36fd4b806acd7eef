/*
 * Runs the game in a window, or renders a single picture when a screenshot is asked for. The
 * window is opened first, then the session is started and the front end is built on both; the
 * script runs before any bot, and only then does control pass to the screenshot or to the frame
 * loop. Without a window, play falls back to the headless runner, while a screenshot fails.
 */
#include "app/desktop/desktop_runner.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/application_identity.h"
#include "app/bot_run.h"
#include "app/front_end/frame_clock.h"
#include "app/front_end/front_end.h"
#include "app/front_end/show_session.h"
#include "app/headless/frame_pacer.h"
#include "app/headless/headless_runner.h"
#include "app/session.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "platform/window.h"

namespace app {

namespace {

/// Seconds the window sleeps between looks while minimised.
constexpr double kMinimisedPollSeconds = 0.25;

// Advances the game by `options.frames` through the console, then saves the picture; a failed save
// is logged and gives exit code 1.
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

// Plays until the front end's `Frame` returns false, a close is requested while minimised, or
// `options.frames` is used up; 0 sets no limit.
void PlayInWindow(const RunOptions& options, Session& session, FrontEnd& frontEnd,
                  platform::Window& window) {
  engine::World& world = session.world();
  int rate = 0;
  std::optional<FramePacer> pacer;
  FrameClock clock;
  for (std::uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    if (window.minimised()) {
      clock.Hide(world);
      window.WaitEvents(kMinimisedPollSeconds);
      // `Frame` is not called while minimised, so a close has to be noticed here.
      if (window.closeRequested()) break;
      continue;
    }
    // The world clamps long frames itself.
    if (!frontEnd.Frame(clock.Next(FrameClock::Clock::now()))) break;
    // The pacer is rebuilt only when the target rate changes: 60 gives a step of 1/60 s, about
    // 16.7 ms, and 0 or less leaves the loop without a pacer.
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
  // Carries messages from before the session, whose world has its own log, exists.
  engine::Log startLog;
  startLog.SetSink(logSink);
  platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.visible = !options.screenshot;
  std::string error;
  const std::unique_ptr<platform::Window> window =
      platform::OpenWindow(windowOptions, startLog, error);
  if (!window) {
    if (options.screenshot) {
      startLog.Error("cannot draw the screenshot: " + error);
      return 1;
    }
    startLog.Warning("cannot open a window: " + error + "; playing headless instead");
    return RunHeadless(options, std::cin, std::cout, logSink);
  }

  const std::unique_ptr<Session> session =
      Session::Start(options, options.screenshot ? "screenshot" : "window",
                     {MakeApplication(), nullptr}, logSink, LoadGame, ShowAdvertisementPanels);
  if (!session) return kUsageExitCode;
  FrontEndOptions frontEndOptions;
  if (options.screenshot) frontEndOptions.offscreen = glm::ivec2(options.width, options.height);
  frontEndOptions.silent = options.screenshot.has_value();
  frontEndOptions.safeArea = options.safeArea;
  frontEndOptions.renderScale =
      render::ReadRenderScale(options.renderScale, session->world().log());
  // Declared after the window and the session, so it is destroyed before both.
  const std::unique_ptr<FrontEnd> frontEnd = ShowSession(*session, *window, frontEndOptions);
  if (!frontEnd) return 1;
  FrontEnd& front = *frontEnd;
  session->RunScript(std::cout);
  // Checked before `finished()`, so closed output decides the exit code when both hold.
  if (session->outputClosed()) return kOutputClosedExitCode;
  if (session->console().finished()) return 0;
  // The bot takes over once the script has set the game up, in the picture too.
  std::optional<BotRun> bot;
  if (options.bot) {
    bot.emplace(*session, options, std::cout);
    // The callback holds `bot` by reference, so it must not run once this function's locals are
    // gone.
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
