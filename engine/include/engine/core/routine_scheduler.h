#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine {

class Log;
class Time;

/// Runs the world's timed routines on its game clock.
class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` up to its first wait; `owner` ends it when destroyed.
  void Start(Routine routine, Component& owner);
  /// Resumes every routine whose wait is over, earliest first; called once a frame.
  void ResumeDue();
  /// Ends the routines whose owner is gone; called after destroyed components are freed.
  void EndOrphans();
  /// Routines started and not yet ended.
  std::size_t count() const { return slots_.size() - free_.size(); }

  /// For `Wait`: schedules `handle` to resume `seconds` after now.
  void Schedule(Routine::Handle handle, float seconds);

 private:
  struct Slot {
    Routine::Handle handle;
    Ref<Component> owner;
    std::uint32_t generation = 0;
  };
  struct Wake {
    double time;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
    bool operator>(const Wake& other) const {
      return time != other.time ? time > other.time : order > other.order;
    }
  };

  void Resume(std::uint32_t slot);
  void End(std::uint32_t slot);

  const Time& time_;
  Log& log_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::priority_queue<Wake, std::vector<Wake>, std::greater<Wake>> waiting_;
  std::vector<Wake> due_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
