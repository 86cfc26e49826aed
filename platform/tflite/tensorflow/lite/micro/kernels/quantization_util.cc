/*
 * Splits a real multiplier into the fixed-point mantissa and power-of-two shift that
 * MultiplyByQuantizedMultiplier applies.
 */
#include "tensorflow/lite/micro/kernels/quantization_util.h"

#include <cmath>
#include <limits>

namespace tflite {

bool QuantizeMultiplier(double real_multiplier, int32_t* quantized_multiplier, int* shift) {
  *quantized_multiplier = 0;
  *shift = 0;
  // The negated comparison also refuses NaN.
  if (!(real_multiplier >= 0.0) || !std::isfinite(real_multiplier)) return false;
  if (real_multiplier == 0.0) return true;
  int exponent = 0;
  const double fraction = std::frexp(real_multiplier, &exponent);  // [0.5, 1)
  // For 0.375, frexp gives 0.75 and exponent -1, so q = 1610612736 and shift = -1.
  int64_t q = static_cast<int64_t>(std::llround(fraction * (1ll << 31)));
  if (q == (1ll << 31)) {  // rounded up to 1.0
    q /= 2;
    ++exponent;
  }
  if (exponent > 31) return false;
  // Both outputs are still 0 here, a valid encoding of zero.
  if (exponent < -31) return true;  // underflows to zero
  *quantized_multiplier = static_cast<int32_t>(q);
  *shift = exponent;
  return true;
}

}  // namespace tflite
