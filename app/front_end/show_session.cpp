/*
 * Connects a session to a drawn front end: creates it for the session's world, makes it the
 * session's frame runner, and registers a console command that feeds it touches. The runner and
 * the command both hold a plain reference to the front end, so the caller must keep the returned
 * object alive for as long as either can be called.
 */
#include "app/front_end/show_session.h"

#include <string>

#include "engine/console/console.h"
#include "engine/core/quote.h"
#include "engine/core/world.h"
#include "game/monetisation/pondrel_integration.h"
#include "game/monetisation/simulated_ad_provider.h"

namespace app {

namespace {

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
          // A phase outside the three is answered with an error, and no touch is sent.
          return engine::Console::Error("PHASE is down, move or up, not " + engine::Quote(phase));
        }
        return std::string(engine::Console::kOk);
      });
}

}  // namespace

void ShowAdvertisementPanels(engine::World& world) {
  game::PondrelIntegration::Install(
      std::make_unique<game::SimulatedAdProvider>(world, game::SimulatedAdProvider::Mode::kPanel));
}

std::unique_ptr<FrontEnd> ShowSession(Session& session, platform::Window& window,
                                      const FrontEndOptions& options) {
  std::string error;
  std::unique_ptr<FrontEnd> frontEnd = FrontEnd::Create(window, session.world(), options, error);
  // Nothing has been attached to the session yet, so a failed start leaves its frame runner and
  // commands as they were.
  if (!frontEnd) {
    session.world().log().Error("cannot draw: " + error);
    return nullptr;
  }
  // Refers to the heap object, not to the local pointer, so it stays valid after `frontEnd` is
  // handed to the caller.
  FrontEnd& front = *frontEnd;
  session.SetFrameRunner([&front] { return front.Frame(engine::Console::kFrameSeconds); });
  AddTouchCommand(session.console(), front);
  return frontEnd;
}

}  // namespace app
