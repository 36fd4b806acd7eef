#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_library.h"
#include "engine/core/analytics_client.h"
#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/haptics.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation_grid.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene.h"

namespace engine {

/// What a world is made with; every service left empty gets its headless default.
struct WorldOptions {
  std::uint64_t seed = 0;
  std::unique_ptr<PreferenceBackend> preferences;  // memory when null
  std::unique_ptr<Application> application;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<AnalyticsClient> analytics;  // events kept in memory when null
  Log::Sink logSink;                           // standard error when empty
};

/// One running game: its scene, clock, input, random numbers, log, save and services.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Raised when a world is made, before its scene exists: the game resets its static state here,
  /// so several worlds can run one after another in a process.
  static Event<World&>& Created();

  /// Runs one frame of `seconds` (clamped to 0.1): pending starts, fixed steps, updates, resumed
  /// routines, destruction at the end of the frame, then the save commits the frame's writes.
  void Frame(float seconds);
  /// The game is paused or about to quit: everything saved so far is made durable.
  void Pause();

  Scene& scene() { return scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  PreferenceStore& prefs() { return prefs_; }
  Application& application() { return *application_; }
  Haptics& haptics() { return *haptics_; }
  AnalyticsClient& analytics() { return *analytics_; }
  const AnalyticsClient& analytics() const { return *analytics_; }
  RoutineScheduler& routines() { return routines_; }
  PhysicsWorld& physics() { return physics_; }
  NavigationGrid& navigation() { return navigation_; }
  AnimationSystem& animation() { return animation_; }
  /// The audio clips scene files have defined.
  AudioLibrary& audio() { return audio_; }
  const AudioLibrary& audio() const { return audio_; }

 private:
  Log log_;
  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<Application> application_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<AnalyticsClient> analytics_;
  PreferenceStore prefs_;
  Scene scene_;
  PhysicsWorld physics_;
  NavigationGrid navigation_;  // after physics: it reads the colliders
  AnimationSystem animation_;
  AudioLibrary audio_;
  RoutineScheduler routines_;  // last: routines end before anything they may touch
};

}  // namespace engine
