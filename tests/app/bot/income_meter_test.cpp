#include "app/bot/income_meter.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(IncomeMeter, MeasuresTheLastFewMinutesOfEarnings) {
  IncomeMeter meter;
  EXPECT_EQ(meter.rate(), 0.0f) << "nothing to go on yet";
  meter.Add(0.0, 0.0f);
  meter.Add(10.0, 500.0f);  // within a reading's spacing: not kept
  EXPECT_EQ(meter.rate(), 0.0f);
  meter.Add(30.0, 60.0f);
  EXPECT_FLOAT_EQ(meter.rate(), 2.0f);

  // Ten readings are kept: an early burst drops out of the window as later ones come in.
  IncomeMeter steady;
  steady.Add(0.0, 0.0f);
  steady.Add(30.0, 3000.0f);
  for (int reading = 2; reading < 12; ++reading) steady.Add(reading * 30.0, 3000.0f + reading);
  EXPECT_NEAR(steady.rate(), 1.0f / 30.0f, 1e-4f);
}

}  // namespace
}  // namespace app
