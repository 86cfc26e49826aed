// Fixed-point arithmetic of the model format's int8 quantization:
// real = scale * (q - zero_point). A real multiplier M (a ratio of scales) is
// applied to an int32 accumulator as a 32-bit fixed-point multiplier in
// [2^30, 2^31) and a power-of-two shift, both computed once at preparation.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_QUANTIZATION_UTIL_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_QUANTIZATION_UTIL_H_

#include <cstdint>

namespace tflite {

// M = multiplier * 2^(shift - 31), multiplier in [2^30, 2^31) (0 for M = 0).
// A positive shift scales up, a negative one down. Returns false when M is
// negative, not finite, or too large to express (shift > 31).
bool QuantizeMultiplier(double real_multiplier, int32_t* quantized_multiplier, int* shift);

// a * b / 2^31 rounded to nearest, halves upwards (towards +infinity), the
// one overflowing case (a = b = INT32_MIN) saturated to INT32_MAX.
inline int32_t SaturatingRoundingDoublingHighMul(int32_t a, int32_t b) {
  if (a == b && a == INT32_MIN) return INT32_MAX;
  const int64_t ab = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  const int64_t nudge = ab >= 0 ? (int64_t{1} << 30) : (1 - (int64_t{1} << 30));
  // (ab + nudge) / 2^31, truncated towards zero, as shifts: a 64-bit
  // division would be a library call on the Cortex-M4.
  const int64_t x = ab + nudge;
  return static_cast<int32_t>((x >= 0 ? x : x + ((int64_t{1} << 31) - 1)) >> 31);
}

// x / 2^exponent rounded to nearest, halves away from zero (exponent 0..31).
inline int32_t RoundingDivideByPOT(int32_t x, int exponent) {
  if (exponent <= 0) return x;
  const int32_t mask = static_cast<int32_t>((int64_t{1} << exponent) - 1);
  const int32_t remainder = x & mask;
  const int32_t threshold = (mask >> 1) + (x < 0 ? 1 : 0);
  return (x >> exponent) + (remainder > threshold ? 1 : 0);
}

// x * M for the M that QuantizeMultiplier encoded: the left shift first (as
// a multiplication by 2^shift, saturated: callers keep x * 2^shift in range),
// then the rounding doubling high multiply, then the rounding right shift.
// Inline: it runs once per output value.
inline int32_t MultiplyByQuantizedMultiplier(int32_t x, int32_t quantized_multiplier, int shift) {
  const int left = shift > 0 ? shift : 0;
  const int right = shift > 0 ? 0 : -shift;
  int64_t scaled = static_cast<int64_t>(x) * (int64_t{1} << left);
  if (scaled > INT32_MAX) scaled = INT32_MAX;
  if (scaled < INT32_MIN) scaled = INT32_MIN;
  return RoundingDivideByPOT(
      SaturatingRoundingDoublingHighMul(static_cast<int32_t>(scaled), quantized_multiplier), right);
}

// The int8 range.
constexpr int32_t kInt8Min = -128;
constexpr int32_t kInt8Max = 127;

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Output quantization the format prescribes for int8 LOGISTIC and SOFTMAX
// (scale 1/256, zero point -128) and TANH (scale 1/128, zero point 0).
constexpr double kLogisticOutputScale = 1.0 / 256.0;
constexpr int32_t kLogisticOutputZeroPoint = -128;
constexpr double kSoftmaxOutputScale = 1.0 / 256.0;
constexpr int32_t kSoftmaxOutputZeroPoint = -128;
constexpr double kTanhOutputScale = 1.0 / 128.0;
constexpr int32_t kTanhOutputZeroPoint = 0;

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_QUANTIZATION_UTIL_H_
