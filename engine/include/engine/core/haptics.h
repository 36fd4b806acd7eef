#pragma once

namespace engine {

/// Vibration pulses, behind one global switch (the settings' vibration toggle).
class Haptics {
 public:
  virtual ~Haptics() = default;
  /// One light-impact pulse, unless vibration is switched off.
  void LightImpact() {
    if (enabled_) Pulse();
  }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 protected:
  virtual void Pulse() = 0;

 private:
  bool enabled_ = true;
};

/// Counts the pulses it would have given, for the headless runner and tests.
class HeadlessHaptics final : public Haptics {
 public:
  int pulses() const { return pulses_; }

 protected:
  void Pulse() override { ++pulses_; }

 private:
  int pulses_ = 0;
};

}  // namespace engine
