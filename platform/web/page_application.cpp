#include <emscripten/emscripten.h>

#include <string>

#include "platform/page.h"

// clang-format off
EM_JS(void, binwright_open_tab, (const char* address), {
  // A tab that cannot reach back into the game's page, nor tell the store where it came from.
  window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace platform {

namespace {

bool IsWebAddress(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

/// The game's application, its addresses opened in the browser too.
class OpeningApplication final : public engine::Application {
 public:
  explicit OpeningApplication(std::unique_ptr<engine::Application> game) : game_(std::move(game)) {}

  void Quit() override { game_->Quit(); }
  bool quitRequested() const override { return game_->quitRequested(); }
  void OpenURL(std::string_view address) override {
    game_->OpenURL(address);
    // Only pages: a script address would run in the new tab.
    if (IsWebAddress(address)) binwright_open_tab(std::string(address).c_str());
  }
  std::string identifier() const override { return game_->identifier(); }
  int targetFrameRate() const override { return game_->targetFrameRate(); }
  void SetTargetFrameRate(int framesPerSecond) override {
    game_->SetTargetFrameRate(framesPerSecond);
  }

 private:
  std::unique_ptr<engine::Application> game_;
};

}  // namespace

std::unique_ptr<engine::Application> PageApplication(std::unique_ptr<engine::Application> game) {
  return std::make_unique<OpeningApplication>(std::move(game));
}

}  // namespace platform
