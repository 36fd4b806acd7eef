#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class RoutineScheduler;

/// A timed routine: a coroutine that waits seconds of game time.
///
///   Routine Drop() { co_await Wait(0.1f); ... }
///   StartRoutine(Drop());
///
/// It does nothing until started; then it runs at once up to its first wait.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives the coroutine up to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// `co_await Wait(seconds)`: resumes in the first frame, after `Update`, whose game time is at
/// least `seconds` later. A wait of 0 or less resumes in the next frame when it is made while
/// routines are being resumed, else later in the same frame.
struct Wait {
  explicit Wait(float waitSeconds) : seconds(waitSeconds) {}
  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
