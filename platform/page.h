#pragma once

// What the web page gives the game besides its canvas: the browser's frame loop, word that the
// page was hidden, the console for page scripts, a message over the page, the phone's vibration
// and a tab for the addresses the game opens. Only the web build has a page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/haptics.h"

namespace platform {

/// Calls `frame` each time the browser draws the page, from now on until it returns false, and
/// returns at once: the browser keeps the page's time, never a loop of ours.
void RunPageFrames(std::function<bool()> frame);

/// Calls `hidden` each time the page is hidden (another tab, the phone locked): the browser
/// calls no frame until it is shown again, and may end the page meanwhile.
void OnPageHidden(std::function<void()> hidden);

/// Page scripts' `binwright.command(line)` returns `answer(line)`.
void ServePageConsole(std::function<std::string(std::string_view line)> answer);

/// Shows `message` over the page, for a game that cannot start.
void ShowPageMessage(std::string_view message);

/// The value of `name` in the page's address (`index.html?name=value`), nothing where it is not
/// there.
std::optional<std::string> PageParameter(std::string_view name);

/// Goes back from the page, as the back key asked once the game has ended; nothing where the
/// page was opened first in its tab.
void LeavePage();

/// `game`, with the addresses it opens (its store page) opened in a new tab as well.
std::unique_ptr<engine::Application> PageApplication(std::unique_ptr<engine::Application> game);

/// The phone's vibration through `navigator.vibrate`; null where the browser has none.
std::unique_ptr<engine::Haptics> PageHaptics();

}  // namespace platform
