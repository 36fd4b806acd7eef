#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A multicast event: handlers are called synchronously, in the order they subscribed. A handler
/// removed during a call is not called afterwards; one added during a call waits for the next.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Returns the id that `Unsubscribe` takes.
  Id Subscribe(Handler handler) {
    slots_.push_back(std::make_unique<Slot>(Slot{nextId_, std::move(handler), true}));
    return nextId_++;
  }

  void Unsubscribe(Id id) {
    auto it = std::find_if(slots_.begin(), slots_.end(),
                           [id](const auto& slot) { return slot->id == id && slot->live; });
    if (it == slots_.end()) return;
    if (calling_ > 0) {
      (*it)->live = false;
      removed_ = true;
    } else {
      slots_.erase(it);
    }
  }

  void Invoke(Args... args) {
    ++calling_;
    // Slots live behind pointers, so a subscription made by a handler cannot move the one running.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Slot* slot = slots_[i].get();
      if (slot->live) slot->handler(args...);
    }
    if (--calling_ == 0 && removed_) {
      std::erase_if(slots_, [](const auto& slot) { return !slot->live; });
      removed_ = false;
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  /// Removes every handler: for events held in statics, when a new world starts.
  void Clear() {
    for (const auto& slot : slots_) slot->live = false;
    if (calling_ > 0) {
      removed_ = true;
    } else {
      slots_.clear();
    }
  }

  bool empty() const {
    return std::none_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->live; });
  }

 private:
  struct Slot {
    Id id;
    Handler handler;
    bool live;
  };
  std::vector<std::unique_ptr<Slot>> slots_;
  Id nextId_ = 1;
  int calling_ = 0;
  bool removed_ = false;
};

}  // namespace engine
