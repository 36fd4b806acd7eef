/*
 * Builds all the systems of a running game and advances them one frame at a time. Platform
 * services that were not supplied are replaced by headless or in-memory ones, so the rest can use
 * them without null checks. Frame fixes the order in which scripts, physics, routines and
 * animation run; Pause and the destructor flush the preferences.
 */
#include "engine/core/world.h"

namespace engine {

namespace {
std::unique_ptr<Application> OrHeadless(std::unique_ptr<Application> application) {
  return application ? std::move(application) : std::make_unique<HeadlessApplication>();
}
std::unique_ptr<Haptics> OrHeadless(std::unique_ptr<Haptics> haptics) {
  return haptics ? std::move(haptics) : std::make_unique<HeadlessHaptics>();
}
std::unique_ptr<AnalyticsClient> OrHeadless(std::unique_ptr<AnalyticsClient> analytics) {
  return analytics ? std::move(analytics) : std::make_unique<MemoryAnalyticsClient>();
}
Log WithSink(Log::Sink sink) {
  Log log;
  log.SetSink(std::move(sink));
  return log;
}
}  // namespace

World::World(WorldOptions options)
    : log_(WithSink(std::move(options.logSink))),
      input_(log_),
      random_(options.seed),
      application_(OrHeadless(std::move(options.application))),
      haptics_(OrHeadless(std::move(options.haptics))),
      analytics_(OrHeadless(std::move(options.analytics))),
      prefs_(std::move(options.preferences), log_),
      scene_(*this),
      physics_(*this),
      navigation_(*this),
      animation_(*this),
      routines_(time_, log_) {
  // Raised last, so that listeners receive a world with all its members built.
  Created().Invoke(*this);
}

World::~World() { prefs_.Flush(); }

Event<World&>& World::Created() {
  // A local static is created on first use, so code running during static initialisation can
  // already subscribe.
  static Event<World&> created;
  return created;
}

void World::Frame(float seconds) {
  // With a fixed step of 0.02 s, a 0.05 s frame below the time cap gives two steps and carries
  // 0.01 s over.
  const int steps = time_.BeginFrame(seconds, log_);
  scene_.RunStarts();
  for (int i = 0; i < steps; ++i) {
    time_.SetInFixedStep(true);
    scene_.RunFixedUpdate();
    physics_.Step();
    time_.SetInFixedStep(false);
    // Repeated after each step so that starts left pending by it run before the next step or the
    // update.
    scene_.RunStarts();
  }
  scene_.RunUpdate();
  routines_.ResumeDue();
  animation_.Update(time_.deltaTime());
  scene_.RunDestruction();
  input_.EndFrame();
  prefs_.Commit(time_.frameCount());
}

void World::Pause() { prefs_.Flush(); }

}  // namespace engine
