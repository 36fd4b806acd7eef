/*
 * Synthesises clips by name, length and sample rate and measures the 16-bit samples, since no
 * sound device is needed to judge them. Peak gives loudness, Rms the energy over a stretch, and
 * Crossings stands in for pitch; the tests apply them to whole clips, to their ends or to halves.
 * Limits are mostly fractions of full scale or of the clip's own peak, so the sounds can be
 * retuned without touching the tests.
 */
#include "platform/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kFullScale = 32767;

int Peak(std::span<const std::int16_t> samples) {
  int peak = 0;
  // As an int, -32768 has a positive counterpart, so the most negative sample counts as 32768.
  for (std::int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
  return peak;
}

// Sign changes: twice the pitch, roughly, for a single tone.
int Crossings(std::span<const std::int16_t> samples) {
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Zero counts as positive: 5, 0, -5 is one crossing, and silence has none.
    crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  }
  return crossings;
}

double Rms(std::span<const std::int16_t> samples) {
  double sum = 0.0;
  // Summed as doubles because three full-scale squares already overflow a 32-bit int.
  for (std::int16_t sample : samples) sum += static_cast<double>(sample) * sample;
  return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

// The yard's clips and a name the synthesiser does not know.
const engine::AudioClip kClips[] = {
    {"coin", 0.3f, false},   {"pickup", 0.2f, false},  {"handover", 0.2f, false},
    {"unused", 0.1f, false}, {"upgrade", 0.8f, false}, {"coinStep", 0.15f, false},
    {"music", 16.0f, true},
};

TEST(ClipSynth, EveryClipLastsItsLengthIsAudibleAndNeverClipsOrClicks) {
  for (const engine::AudioClip& clip : kClips) {
    SCOPED_TRACE(clip.name);
    const Pcm pcm = SynthesizeClip(clip, kRate);
    EXPECT_EQ(pcm.sampleRate, kRate);
    // 0.3 s at 44100 Hz must give 13230 samples. This is an ASSERT because front(), back() and
    // first(4) below need samples to be there.
    ASSERT_EQ(pcm.samples.size(), static_cast<std::size_t>(std::lround(clip.length * kRate)));
    const int peak = Peak(pcm.samples);
    EXPECT_LT(peak, kFullScale * 0.95);
    EXPECT_GT(peak, kFullScale * 0.1);
    // Faded in and out: the ends start and finish at silence, with no step to jump.
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_EQ(pcm.samples.back(), 0);
    const std::span<const std::int16_t> samples(pcm.samples);
    EXPECT_LT(Peak(samples.first(4)), kFullScale / 200);
    EXPECT_LT(Peak(samples.last(4)), kFullScale / 200);
  }
}

TEST(ClipSynth, LengthFollowsTheSampleRateAndIsCappedForAbsurdLengths) {
  // 1e-5 s at 44100 Hz is 0.441 of a sample, which rounds to none. The lengths 1e9 and infinity
  // both stop at kMaxClipSeconds, at a low rate to keep the buffers small.
  const struct {
    float length;
    int rate;
    std::size_t samples;
  } rows[] = {
      {0.3f, 22050, 6615},
      {0.3f, 48000, 14400},
      {1e-5f, 44100, 0},
      {1e9f, 1000, static_cast<std::size_t>(kMaxClipSeconds * 1000)},
      {std::numeric_limits<float>::infinity(), 1000,
       static_cast<std::size_t>(kMaxClipSeconds * 1000)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.length);
    EXPECT_EQ(SynthesizeClip({"coin", row.length, false}, row.rate).samples.size(), row.samples);
  }
}

TEST(ClipSynth, NoLengthOrNoRateGivesNoSamples) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Comparisons with NaN are false, so a check for length <= 0 alone would let it through.
  for (float length : {0.0f, -1.0f, nan}) {
    EXPECT_TRUE(SynthesizeClip({"music", length, true}, kRate).samples.empty()) << length;
  }
  EXPECT_TRUE(SynthesizeClip({"coin", 0.3f, false}, 0).samples.empty());
}

TEST(ClipSynth, MusicLoopsWithoutAClick) {
  const Pcm pcm = SynthesizeClip({"music", 16.0f, true}, kRate);
  const std::span<const std::int16_t> samples(pcm.samples);
  const int peak = Peak(samples);
  // The end runs into the start: both sides of the seam are near silence, not just its samples.
  const std::size_t fiveMs = kRate / 200;
  EXPECT_LT(Peak(samples.first(fiveMs)), peak / 20);
  EXPECT_LT(Peak(samples.last(fiveMs)), peak / 20);
  EXPECT_LT(std::abs(samples.back() - samples.front()), kFullScale / 1000);
  // Yet it is music throughout, not silence with a tune in the middle of it.
  for (int bar = 0; bar < 4; ++bar) {
    // Measures the second second of each four: from 1 s to 2 s for bar 0, from 13 s to 14 s for
    // bar 3. The windows keep clear of the faded ends.
    EXPECT_GT(Rms(samples.subspan(bar * 4 * kRate + kRate, kRate)), peak / 20.0) << bar;
  }
}

TEST(ClipSynth, EachNameHasItsOwnSoundAndNamesAreExact) {
  const char* names[] = {"coin", "pickup", "handover", "upgrade", "coinStep", "music", "unused"};
  for (const char* a : names) {
    for (const char* b : names) {
      // Comparing pointers is enough, as both loops walk the same array.
      if (a == b) continue;
      // Both clips get the same length, so a difference lies in the samples and not in their
      // number.
      EXPECT_NE(SynthesizeClip({a, 0.3f, false}, kRate).samples,
                SynthesizeClip({b, 0.3f, false}, kRate).samples)
          << a << " and " << b;
    }
  }
  EXPECT_EQ(SynthesizeClip({"Coin", 0.3f, false}, kRate).samples,
            SynthesizeClip({"unused", 0.3f, false}, kRate).samples)
      << "an unknown name, however close, gets the neutral blip";
}

TEST(ClipSynth, PickupRisesAndHandoverFalls) {
  const auto halves = [](const char* name) {
    const Pcm pcm = SynthesizeClip({name, 0.2f, false}, kRate);
    const std::span<const std::int16_t> samples(pcm.samples);
    const std::size_t half = samples.size() / 2;
    // Both halves are 4410 samples long, so their crossings compare directly as pitch.
    return std::pair{Crossings(samples.first(half)), Crossings(samples.subspan(half))};
  };
  const auto [pickupStart, pickupEnd] = halves("pickup");
  EXPECT_GT(pickupEnd, pickupStart * 1.3);
  const auto [handoverStart, handoverEnd] = halves("handover");
  EXPECT_LT(handoverEnd * 1.3, handoverStart);
}

TEST(ClipSynth, ThePayStepTickIsSoftAndDiesAwayQuickly) {
  // Played ten times a second: it must be quieter than a coin and silent well before the next.
  const Pcm step = SynthesizeClip({"coinStep", 0.15f, false}, kRate);
  const Pcm coin = SynthesizeClip({"coin", 0.3f, false}, kRate);
  EXPECT_LT(Peak(step.samples), Peak(coin.samples) * 0.7);
  const std::span<const std::int16_t> samples(step.samples);
  // Compares everything after 0.1 s, the last 2205 of 6615 samples, with the first 20 ms.
  EXPECT_LT(Rms(samples.subspan(kRate / 10)), Rms(samples.first(kRate / 50)) * 0.05);
}

}  // namespace
}  // namespace platform
