/*
 * Runs coroutines that belong to components and can wait for a length of time. Start gives a
 * routine a slot and runs it at once to its first suspension; awaiting a Wait queues a wake
 * through Schedule, and ResumeDue continues the routines whose time has come. Slots are reused, so
 * a wake carries the generation of its slot, and End raises that number to make older wakes stale.
 */
#include "engine/core/routine_scheduler.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
// Frame times are floats: six frames of 1/60 s must count as the 0.1 s they are meant to be.
constexpr double kWakeTolerance = 1e-5;
}  // namespace

void Wait::await_suspend(Routine::Handle handle) const {
  handle.promise().scheduler->Schedule(handle, seconds);
}

RoutineScheduler::~RoutineScheduler() {
  for (Slot& slot : slots_) {
    if (slot.handle) slot.handle.destroy();
  }
}

void RoutineScheduler::Start(Routine routine, Component& owner) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  std::uint32_t index;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  Slot& slot = slots_[index];
  slot.handle = handle;
  slot.owner = &owner;
  ++owner.routines_;
  // The promise must know its scheduler and slot before the first resume, because a Wait reads
  // both.
  handle.promise().scheduler = this;
  handle.promise().slot = index;
  Resume(index);
}

void RoutineScheduler::Schedule(Routine::Handle handle, float seconds) {
  const std::uint32_t index = handle.promise().slot;
  // The rising order number tells apart waits that end at the same time.
  waiting_.push({time_.time() + seconds, nextOrder_++, index, slots_[index].generation});
}

void RoutineScheduler::ResumeDue() {
  // Take the due ones first: a routine that waits again while these run waits for a later frame.
  const double now = time_.time() + kWakeTolerance;
  due_.clear();
  // Stopping at the first wake that is not due relies on the queue keeping the earliest on top.
  while (!waiting_.empty() && waiting_.top().time <= now) {
    due_.push_back(waiting_.top());
    waiting_.pop();
  }
  for (const Wake& wake : due_) {
    // The slot may have been freed, or given to another routine, since this wake was queued.
    if (slots_[wake.slot].generation != wake.generation || !slots_[wake.slot].handle) continue;
    // A routine whose owner is gone is destroyed, not resumed, as its code could still use that
    // component.
    if (!slots_[wake.slot].owner) {
      End(wake.slot);
      continue;
    }
    Resume(wake.slot);
  }
}

void RoutineScheduler::EndOrphans() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].handle && !slots_[i].owner) End(i);
  }
}

// Looks the slot up by index again after resuming, since the routine may start others and so grow
// slots_. A routine that has finished is ended here, with or without an exception.
void RoutineScheduler::Resume(std::uint32_t index) {
  Routine::Handle handle = slots_[index].handle;
  handle.resume();
  if (!handle.done()) return;
  if (handle.promise().failure) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(handle.promise().failure);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Component* owner = slots_[index].owner.get();
    log_.Error(std::string("a routine of \"")
                   .append(owner ? owner->gameObject().name() : "?")
                   .append("\" stopped on an exception: ")
                   .append(what));
  }
  End(index);
}

// Destroys the coroutine frame, undoes the count raised in Start and frees the slot. The
// generation changes before the index can be reused.
void RoutineScheduler::End(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.handle.destroy();
  slot.handle = {};
  if (Component* owner = slot.owner.get()) --owner->routines_;
  slot.owner = nullptr;
  ++slot.generation;
  free_.push_back(index);
}

}  // namespace engine
