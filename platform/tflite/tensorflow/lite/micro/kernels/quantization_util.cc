#include "tensorflow/lite/micro/kernels/quantization_util.h"

#include <cmath>
#include <limits>

namespace tflite {

bool QuantizeMultiplier(double real_multiplier, int32_t* quantized_multiplier, int* shift) {
  *quantized_multiplier = 0;
  *shift = 0;
  if (!(real_multiplier >= 0.0) || !std::isfinite(real_multiplier)) return false;
  if (real_multiplier == 0.0) return true;
  int exponent = 0;
  const double fraction = std::frexp(real_multiplier, &exponent);  // [0.5, 1)
  int64_t q = static_cast<int64_t>(std::llround(fraction * (1ll << 31)));
  if (q == (1ll << 31)) {  // rounded up to 1.0
    q /= 2;
    ++exponent;
  }
  if (exponent > 31) return false;
  if (exponent < -31) return true;  // underflows to zero
  *quantized_multiplier = static_cast<int32_t>(q);
  *shift = exponent;
  return true;
}

int32_t SaturatingRoundingDoublingHighMul(int32_t a, int32_t b) {
  if (a == b && a == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  const int64_t ab = static_cast<int64_t>(a) * static_cast<int64_t>(b);
  const int64_t nudge = ab >= 0 ? (1ll << 30) : (1 - (1ll << 30));
  return static_cast<int32_t>((ab + nudge) / (1ll << 31));
}

int32_t RoundingDivideByPOT(int32_t x, int exponent) {
  if (exponent <= 0) return x;
  const int32_t mask = static_cast<int32_t>((1ll << exponent) - 1);
  const int32_t remainder = x & mask;
  const int32_t threshold = (mask >> 1) + (x < 0 ? 1 : 0);
  return (x >> exponent) + (remainder > threshold ? 1 : 0);
}

int32_t MultiplyByQuantizedMultiplier(int32_t x, int32_t quantized_multiplier, int shift) {
  const int left = shift > 0 ? shift : 0;
  const int right = shift > 0 ? 0 : -shift;
  int64_t scaled = static_cast<int64_t>(x) * (1ll << left);
  if (scaled > std::numeric_limits<int32_t>::max()) scaled = std::numeric_limits<int32_t>::max();
  if (scaled < std::numeric_limits<int32_t>::min()) scaled = std::numeric_limits<int32_t>::min();
  return RoundingDivideByPOT(
      SaturatingRoundingDoublingHighMul(static_cast<int32_t>(scaled), quantized_multiplier), right);
}

}  // namespace tflite
