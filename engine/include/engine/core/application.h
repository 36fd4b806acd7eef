#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The application around the world: quitting, opening addresses, its identifier, frame rate.
class Application {
 public:
  virtual ~Application() = default;
  /// Asks the front end to end the game after the current frame.
  virtual void Quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Opens an address (a store page) outside the game.
  virtual void OpenURL(std::string_view address) = 0;
  /// The application's store identifier.
  virtual std::string identifier() const = 0;
  /// Frames per second the front end aims for.
  virtual int targetFrameRate() const = 0;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

/// Records every call, for the headless runner and tests.
class HeadlessApplication final : public Application {
 public:
  static constexpr std::string_view kDefaultIdentifier = "com.binwright.idlefactory";

  explicit HeadlessApplication(std::string identifier = std::string(kDefaultIdentifier))
      : identifier_(std::move(identifier)) {}

  void Quit() override { ++quitCalls_; }
  bool quitRequested() const override { return quitCalls_ > 0; }
  void OpenURL(std::string_view address) override { openedAddresses_.emplace_back(address); }
  std::string identifier() const override { return identifier_; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

  int quitCalls() const { return quitCalls_; }
  const std::vector<std::string>& openedAddresses() const { return openedAddresses_; }

 private:
  std::string identifier_;
  int quitCalls_ = 0;
  int targetFrameRate_ = 60;
  std::vector<std::string> openedAddresses_;
};

}  // namespace engine
