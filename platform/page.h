#pragma once

// What the web page gives the game besides its canvas: the browser's frame loop, word that the
// page was hidden, the console for page scripts and a message over the page. Only the web build
// has a page.

#include <functional>
#include <string>
#include <string_view>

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

}  // namespace platform
