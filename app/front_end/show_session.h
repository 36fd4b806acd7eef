#pragma once

#include <memory>

#include "app/front_end/front_end.h"
#include "app/session.h"
#include "platform/window.h"

namespace engine {
class World;
}

namespace app {

/// A front end has a player to watch an advertisement: its rewarded ones play in a panel. The
/// `WorldSetup` of a session that is shown.
void ShowAdvertisementPanels(engine::World& world);

/// Shows `session` in `window`: every console frame (a script's `wait`) drawn, and the console's
/// `touch` command added. Null, with the reason logged, when the renderer cannot start.
std::unique_ptr<FrontEnd> ShowSession(Session& session, platform::Window& window,
                                      const FrontEndOptions& options);

}  // namespace app
