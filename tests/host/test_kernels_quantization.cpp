// The int8 fixed-point helpers against double-precision arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace {

using tflite::MultiplyByQuantizedMultiplier;
using tflite::QuantizeMultiplier;
using tflite::RoundingDivideByPOT;
using tflite::SaturatingRoundingDoublingHighMul;

// round half away from zero
int64_t RoundAway(double v) { return static_cast<int64_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The encoding is m = q * 2^(shift - 31) with q in [2^30, 2^31). For 3.0 that is 0.75 * 2^2, so q
// = 1610612736 and shift = 2. Rounding q to an integer moves the result by at most about 2^-31
// relative, which the 1e-9 tolerance covers.
TEST(Quantization, MultiplierAndShiftEncodeTheRealMultiplier) {
  for (double m : {1e-9, 0.0003, 0.25, 0.5, 0.75, 0.999999999, 1.0, 1.5, 3.0, 1000.0, 1e9}) {
    int32_t q = 0;
    int shift = 0;
    ASSERT_TRUE(QuantizeMultiplier(m, &q, &shift)) << m;
    EXPECT_GE(q, 1 << 30) << m;
    const double back = q * std::ldexp(1.0, shift - 31);
    EXPECT_NEAR(back / m, 1.0, 1e-9) << m;
  }
  // Both start non-zero so that the check on q proves that a zero multiplier overwrites it.
  int32_t q = 1;
  int shift = 1;
  EXPECT_TRUE(QuantizeMultiplier(0.0, &q, &shift));
  EXPECT_EQ(q, 0);
  EXPECT_FALSE(QuantizeMultiplier(-0.5, &q, &shift));
  EXPECT_FALSE(QuantizeMultiplier(std::ldexp(1.0, 40), &q, &shift));
  EXPECT_FALSE(QuantizeMultiplier(std::nan(""), &q, &shift));
}

TEST(Quantization, RoundingHelpersRoundToNearest) {
  EXPECT_EQ(RoundingDivideByPOT(5, 1), 3);    // 2.5
  EXPECT_EQ(RoundingDivideByPOT(-5, 1), -3);  // -2.5
  EXPECT_EQ(RoundingDivideByPOT(-4, 1), -2);
  EXPECT_EQ(RoundingDivideByPOT(7, 2), 2);    // 1.75
  EXPECT_EQ(RoundingDivideByPOT(-7, 2), -2);
  EXPECT_EQ(RoundingDivideByPOT(123, 0), 123);
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  // The one pair whose doubled product, 2^63, exceeds int64; the result saturates instead of
  // wrapping.
  EXPECT_EQ(SaturatingRoundingDoublingHighMul(kMin, kMin), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SaturatingRoundingDoublingHighMul(1 << 30, 1 << 30), 1 << 29);
  EXPECT_EQ(SaturatingRoundingDoublingHighMul(3, 1 << 30), 2);    // 1.5: halves up
  // Halves go towards positive infinity here, whereas RoundingDivideByPOT takes them away from
  // zero: -1.5 gives -1, but -2.5 above gives -3.
  EXPECT_EQ(SaturatingRoundingDoublingHighMul(-3, 1 << 30), -1);  // -1.5
  EXPECT_EQ(SaturatingRoundingDoublingHighMul(-5, 1 << 29), -1);  // -1.25
}

TEST(Quantization, MultiplyMatchesDoubleArithmeticThenRounding) {
  // x * M with M encoded, against round(x * M') for the encoded M' exactly.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (double m : {0.00001234, 0.0123, 0.3, 0.5, 0.7071, 1.0, 2.5, 17.0}) {
    int32_t q = 0;
    int shift = 0;
    ASSERT_TRUE(QuantizeMultiplier(m, &q, &shift));
    for (int i = 0; i < 2000; ++i) {
      // The arithmetic right shift by 0 to 23 mixes full-range values with small ones, down to
      // [-256, 255].
      const int32_t x = static_cast<int32_t>(next()) >> (next() % 24);
      // For m = 17 the shift is 5, so the range test below skips x from 2^26 upwards, where x * 32
      // no longer fits.
      const double exact = static_cast<double>(x) * q * std::ldexp(1.0, shift - 31);
      // Callers keep x * 2^shift within int32.
      if (std::fabs(std::ldexp(static_cast<double>(x), shift > 0 ? shift : 0)) >= 2147483647.0)
        continue;
      const int64_t got = MultiplyByQuantizedMultiplier(x, q, shift);
      // Two roundings (the high multiply, then the shift) may differ from
      // one by at most one step.
      EXPECT_LE(std::llabs(got - RoundAway(exact)), 1) << x << " * " << m;
    }
  }
}

}  // namespace
