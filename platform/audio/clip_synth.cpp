#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

/// One sine voice with an envelope, placed on the clip's timeline. Times are seconds.
struct Tone {
  double start = 0.0;
  /// Nothing sounds outside [start, start + duration].
  double duration = 0.0;
  /// Hz at the start; glides exponentially to `endFrequency` when that is positive.
  double frequency = 440.0;
  double endFrequency = 0.0;
  double gain = 1.0;
  /// Rise from silence (shortened to half the duration at most).
  double attack = 0.003;
  /// Exponential fall's time constant; 0 holds the level.
  double decay = 0.0;
  /// Fall to silence before the end (shortened to half the duration at most).
  double release = 0.01;
  /// A second partial at `overtoneRatio` times the frequency, relative to the first.
  double overtone = 0.0;
  double overtoneRatio = 2.0;
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// sin² ramps: smooth at both ends, so an edge of a tone never clicks.
double Ramp(double x) {
  const double s = std::sin(0.5 * kPi * std::clamp(x, 0.0, 1.0));
  return s * s;
}

void AddTone(std::vector<float>& out, int rate, const Tone& tone) {
  if (!(tone.duration > 0.0)) return;
  const auto first = static_cast<std::size_t>(std::max(0.0, std::round(tone.start * rate)));
  const auto last =
      static_cast<std::size_t>(std::max(0.0, std::round((tone.start + tone.duration) * rate)));
  const std::size_t end = std::min(out.size(), last);
  const double attack = std::min(tone.attack, tone.duration / 2.0);
  const double release = std::min(tone.release, tone.duration / 2.0);
  const double glide = tone.endFrequency > 0.0 ? tone.endFrequency / tone.frequency : 1.0;
  double phase = 0.0;
  for (std::size_t i = first; i < end; ++i) {
    const double t = static_cast<double>(i - first) / rate;
    double level = tone.gain;
    if (t < attack) level *= Ramp(t / attack);
    if (tone.decay > 0.0) level *= std::exp(-t / tone.decay);
    const double left = tone.duration - t;
    if (left < release) level *= Ramp(left / release);
    const double wave = std::sin(phase) + tone.overtone * std::sin(tone.overtoneRatio * phase);
    out[i] += static_cast<float>(level * wave);
    const double frequency =
        glide == 1.0 ? tone.frequency : tone.frequency * std::pow(glide, t / tone.duration);
    phase = std::fmod(phase + 2.0 * kPi * frequency / rate, 2.0 * kPi);
  }
}

// A bell-like note: quick strike, a ringing decay and a bright partial.
Tone Bell(double start, double duration, double frequency, double decay, double gain) {
  return {.start = start,
          .duration = duration,
          .frequency = frequency,
          .gain = gain,
          .attack = 0.002,
          .decay = decay,
          .release = 0.02,
          .overtone = 0.35,
          .overtoneRatio = 2.0};
}

// A soft pop whose pitch glides from `from` to `to` Hz.
Tone Pop(double length, double from, double to) {
  return {.duration = length,
          .frequency = from,
          .endFrequency = to,
          .attack = 0.004,
          .decay = 0.3 * length,
          .release = 0.02,
          .overtone = 0.15};
}

void Coin(std::vector<float>& out, int rate, double length) {
  // B5 then E6, the second a bit louder and ringing to the end.
  AddTone(out, rate, Bell(0.0, length, Midi(83), 0.15 * length, 0.6));
  AddTone(out, rate, Bell(0.25 * length, 0.75 * length, Midi(88), 0.3 * length, 0.8));
}

void Pickup(std::vector<float>& out, int rate, double length) {
  AddTone(out, rate, Pop(length, 280.0, 620.0));
}

void Handover(std::vector<float>& out, int rate, double length) {
  AddTone(out, rate, Pop(length, 620.0, 280.0));
}

void Upgrade(std::vector<float>& out, int rate, double length) {
  // C5 E5 G5, each ringing under the next; the last rings longest.
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    const double start = i * length / 6.0;
    const double decay = (i == 2 ? 0.35 : 0.15) * length;
    AddTone(out, rate, Bell(start, length - start, Midi(notes[i]), decay, 0.5 + 0.15 * i));
  }
}

void CoinStep(std::vector<float>& out, int rate, double length) {
  // A short, soft, mellow tick: heard ten times a second on a pay pad, it must not grate.
  Tone tick = Bell(0.0, length, Midi(93), std::min(0.025, 0.2 * length), 1.0);
  tick.attack = 0.001;
  tick.overtone = 0.2;
  AddTone(out, rate, tick);
}

void Blip(std::vector<float>& out, int rate, double length) {
  AddTone(out, rate,
          {.duration = length,
           .frequency = 660.0,
           .attack = 0.005,
           .decay = 0.4 * length,
           .release = 0.02});
}

struct Chord {
  int bass;
  int pad[3];
};

struct MelodyNote {
  int bar;
  double beat;
  double beats;
  int note;
};

// Four bars, I vi IV V in C: the V leads back into the I at the loop point.
constexpr Chord kChords[] = {
    {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {53, 57, 60}}, {43, {55, 59, 62}}};
constexpr MelodyNote kMelody[] = {
    {0, 0.0, 1.5, 76}, {0, 1.5, 0.5, 74}, {0, 2.0, 1.0, 72}, {0, 3.0, 1.0, 67}, {1, 0.0, 1.5, 69},
    {1, 1.5, 0.5, 72}, {1, 2.0, 2.0, 76}, {2, 0.0, 1.0, 77}, {2, 1.0, 1.0, 76}, {2, 2.0, 1.0, 72},
    {2, 3.0, 1.0, 69}, {3, 0.0, 1.5, 71}, {3, 1.5, 0.5, 74}, {3, 2.0, 1.5, 74}};

void Music(std::vector<float>& out, int rate, double length) {
  // Every note lies inside the loop and fades to silence by its end, so the loop is silent at
  // both ends and joins without a click.
  const double bar = length / 4.0;
  const double beat = bar / 4.0;
  for (int b = 0; b < 4; ++b) {
    const Chord& chord = kChords[b];
    const double start = b * bar;
    // Pads overlap the next bar a little; the last one ends with the loop.
    const double padLength = b == 3 ? bar : bar + 0.5 * beat;
    for (int note : chord.pad) {
      AddTone(out, rate,
              {.start = start,
               .duration = padLength,
               .frequency = Midi(note),
               .gain = 0.12,
               .attack = 0.25 * bar,
               .release = 0.3 * bar,
               .overtone = 0.1});
    }
    for (int half = 0; half < 2; ++half) {
      const int note = half == 0 ? chord.bass : chord.bass + 7;
      AddTone(out, rate,
              {.start = start + 2.0 * half * beat,
               .duration = 2.0 * beat,
               .frequency = Midi(note),
               .gain = 0.35,
               .attack = 0.02,
               .decay = 1.2 * beat,
               .release = 0.1 * beat,
               .overtone = 0.3});
    }
  }
  for (const MelodyNote& note : kMelody) {
    AddTone(out, rate,
            {.start = note.bar * bar + note.beat * beat,
             .duration = note.beats * beat,
             .frequency = Midi(note.note),
             .gain = 0.22,
             .attack = 0.02,
             .decay = 0.8 * beat,
             .release = 0.08 * beat,
             .overtone = 0.2});
  }
}

// Fades the ends to exactly zero: the first and last samples are silent.
void FadeEnds(std::span<float> out, int rate, double seconds) {
  const std::size_t n = std::min(static_cast<std::size_t>(seconds * rate), out.size() / 4);
  for (std::size_t i = 0; i < n; ++i) {
    const auto gain = static_cast<float>(Ramp(static_cast<double>(i) / static_cast<double>(n)));
    out[i] *= gain;
    out[out.size() - 1 - i] *= gain;
  }
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& in, float peak) {
  float loudest = 0.0f;
  for (float sample : in) loudest = std::max(loudest, std::abs(sample));
  const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
  std::vector<std::int16_t> out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(in[i] * scale));
  }
  return out;
}

struct Voice {
  std::string_view name;
  void (*make)(std::vector<float>&, int, double);
  /// Loudest sample, as a fraction of full scale: sets how loud the clips are to each other.
  float peak;
  /// Fade at each end, seconds.
  double fade;
};

constexpr Voice kVoices[] = {
    {"coin", Coin, 0.6f, 0.004},         {"pickup", Pickup, 0.5f, 0.004},
    {"handover", Handover, 0.5f, 0.004}, {"upgrade", Upgrade, 0.6f, 0.004},
    {"coinStep", CoinStep, 0.3f, 0.003}, {"music", Music, 0.45f, 0.05},
};
constexpr Voice kBlip = {"", Blip, 0.35f, 0.004};

const Voice& VoiceFor(std::string_view name) {
  for (const Voice& voice : kVoices) {
    if (voice.name == name) return voice;
  }
  return kBlip;
}

}  // namespace

Pcm SynthesizeClip(const engine::AudioClip& clip, int sampleRate) {
  Pcm pcm;
  pcm.sampleRate = sampleRate;
  if (!(clip.length > 0.0f) || sampleRate <= 0) return pcm;
  const double length = std::min(static_cast<double>(clip.length), kMaxClipSeconds);
  const auto count = static_cast<std::size_t>(std::lround(length * sampleRate));
  if (count == 0) return pcm;
  const Voice& voice = VoiceFor(clip.name);
  std::vector<float> samples(count, 0.0f);
  voice.make(samples, sampleRate, length);
  FadeEnds(samples, sampleRate, voice.fade);
  pcm.samples = ToPcm16(samples, voice.peak);
  return pcm;
}

}  // namespace platform
