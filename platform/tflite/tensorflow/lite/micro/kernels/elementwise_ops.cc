/*
 * Evaluates softmax, logistic, tanh, RELU, RELU6, ADD and MUL over float and int8 spans. The int8
 * operators work in two steps: a Prepare or Build function turns the scales into a table or into
 * fixed-point multipliers once, and the run function applies that result to each element. ADD and
 * MUL of both types pass their per-element operation to one broadcasting loop, while the float
 * unary operators other than softmax use a plain map. The run functions check sizes before they
 * write.
 */
#include "tensorflow/lite/micro/kernels/elementwise_ops.h"

#include <algorithm>
#include <cmath>

#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace tflite {

namespace {

inline int8_t SaturateInt8(int32_t v) { return static_cast<int8_t>(Clamp(v, kInt8Min, kInt8Max)); }

// Rounds half away from zero and saturates to int8; NaN gives 0.
int32_t RoundToInt8Range(double v) {
  if (!(v == v)) return 0;
  // The bounds are wider than int8 because callers add a zero point afterwards. With zero point
  // -128, a large value must reach 256 - 128 = 128 and then clamp to 127; stopping at 127 here
  // would give -1. Bounding before the cast also keeps huge quotients and infinities out of the
  // integer conversion.
  if (v < -256.0) return -256;
  if (v > 256.0) return 256;
  return static_cast<int32_t>(std::round(v));
}

// Quantized value of the real v for the given quantization, saturated.
int32_t QuantizeReal(double v, const QuantParams& q) {
  return Clamp(RoundToInt8Range(v / q.scale) + q.zero_point, kInt8Min, kInt8Max);
}

// a's and b's dimensions broadcast to an output shape.
bool BroadcastShape(const Shape4& a, const Shape4& b, Shape4* out) {
  const int32_t ad[4] = {a.n, a.h, a.w, a.c};
  const int32_t bd[4] = {b.n, b.h, b.w, b.c};
  int32_t od[4];
  for (int i = 0; i < 4; ++i) {
    if (ad[i] <= 0 || bd[i] <= 0) return false;
    // Sizes along an axis must be equal unless one of them is 1, so 3 with 1 gives 3, but 3 with 2
    // is refused.
    if (ad[i] != bd[i] && ad[i] != 1 && bd[i] != 1) return false;
    od[i] = std::max(ad[i], bd[i]);
  }
  out->n = od[0];
  out->h = od[1];
  out->w = od[2];
  out->c = od[3];
  return true;
}

// output[i] = op(a[ia], b[ib]) in output order, a broadcast dimension of an
// input reading its single element (stride 0).
template <typename T, typename Op>
bool Broadcast(const Shape4& as, Span<const T> a, const Shape4& bs, Span<const T> b, Span<T> output,
               Op op) {
  Shape4 os;
  if (!BroadcastShape(as, bs, &os)) return false;
  if (a.size != as.elements() || b.size != bs.elements() || output.size != os.elements()) {
    return false;
  }
  // Equal shapes need no index arithmetic, so both inputs are read straight through.
  if (as.n == bs.n && as.h == bs.h && as.w == bs.w && as.c == bs.c) {
    for (size_t i = 0; i < output.size; ++i) output.data[i] = op(a.data[i], b.data[i]);
    return true;
  }
  // Element strides of each input in n, h, w, c; zero where broadcast.
  auto strides = [&os](const Shape4& s, size_t st[4]) {
    // For shapes {1, 2, 2, 3} and {1, 1, 1, 3}, the second input gets stride 0 in h and w and 1 in
    // c, so each pixel of the first is paired with the same three values.
    const size_t sc = 1, sw = static_cast<size_t>(s.c), sh = sw * s.w, sn = sh * s.h;
    st[0] = s.n == 1 && os.n != 1 ? 0 : sn;
    st[1] = s.h == 1 && os.h != 1 ? 0 : sh;
    st[2] = s.w == 1 && os.w != 1 ? 0 : sw;
    st[3] = s.c == 1 && os.c != 1 ? 0 : sc;
  };
  size_t sa[4], sb[4];
  strides(as, sa);
  strides(bs, sb);
  T* out = output.data;
  for (int32_t n = 0; n < os.n; ++n) {
    for (int32_t h = 0; h < os.h; ++h) {
      for (int32_t w = 0; w < os.w; ++w) {
        const T* pa = a.data + n * sa[0] + h * sa[1] + w * sa[2];
        const T* pb = b.data + n * sb[0] + h * sb[1] + w * sb[2];
        for (int32_t c = 0; c < os.c; ++c) *out++ = op(pa[c * sa[3]], pb[c * sb[3]]);
      }
    }
  }
  return true;
}

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }
double Tanh(double x) { return std::tanh(x); }

template <typename F>
bool Map(Span<const float> input, Span<float> output, F f) {
  if (input.size != output.size) return false;
  for (size_t i = 0; i < input.size; ++i) output.data[i] = f(input.data[i]);
  return true;
}

}  // namespace

// ---- SOFTMAX ----

bool SoftmaxFloat(Span<const float> input, Span<float> output, size_t depth, float beta) {
  if (depth == 0 || input.size % depth != 0 || output.size != input.size) return false;
  for (size_t row = 0; row < input.size; row += depth) {
    const float* x = input.data + row;
    float* y = output.data + row;
    // Subtracting the row's maximum makes the largest exponent 0. For a non-negative beta each
    // term is then at most 1 and the sum at least 1 for finite inputs, which avoids overflow and a
    // zero divisor without changing the ratios.
    float max = x[0];
    for (size_t i = 1; i < depth; ++i) max = std::max(max, x[i]);
    float sum = 0.0f;
    for (size_t i = 0; i < depth; ++i) {
      y[i] = std::exp((x[i] - max) * beta);
      sum = sum + y[i];
    }
    for (size_t i = 0; i < depth; ++i) y[i] = y[i] / sum;
  }
  return true;
}

// Only the scale is needed: softmax depends on differences from the row maximum, in which the zero
// point cancels. Two int8 values differ by 0 to 255, hence 256 entries. With beta 1 and scale 0.1,
// entry 10 holds exp(-1), about 0.368.
void PrepareSoftmaxInt8(QuantParams input, float beta, SoftmaxInt8Params* params) {
  const double step = static_cast<double>(beta) * input.scale;
  for (int d = 0; d < 256; ++d) params->exp_table[d] = static_cast<float>(std::exp(-step * d));
}

bool SoftmaxInt8(Span<const int8_t> input, Span<int8_t> output, size_t depth,
                 const SoftmaxInt8Params& params) {
  if (depth == 0 || input.size % depth != 0 || output.size != input.size) return false;
  for (size_t row = 0; row < input.size; row += depth) {
    const int8_t* x = input.data + row;
    int8_t* y = output.data + row;
    int32_t max = x[0];
    for (size_t i = 1; i < depth; ++i) max = std::max<int32_t>(max, x[i]);
    float sum = 0.0f;
    for (size_t i = 0; i < depth; ++i) sum = sum + params.exp_table[max - x[i]];
    const float to_output = 256.0f / sum;
    for (size_t i = 0; i < depth; ++i) {
      // A row dominated by one element rounds to 256, and adding any int8 zero point to that
      // exceeds 127, so the saturation is needed.
      const int32_t q = static_cast<int32_t>(std::round(params.exp_table[max - x[i]] * to_output));
      y[i] = SaturateInt8(q + kSoftmaxOutputZeroPoint);
    }
  }
  return true;
}

// ---- LOGISTIC and TANH ----

bool LogisticFloat(Span<const float> input, Span<float> output) {
  return Map(input, output, [](float x) { return 1.0f / (1.0f + std::exp(-x)); });
}

bool TanhFloat(Span<const float> input, Span<float> output) {
  return Map(input, output, [](float x) { return std::tanh(x); });
}

// Evaluates f once for each possible int8 input, so applying the function later costs one lookup.
// Entry 0 belongs to input -128 and entry 255 to input 127, and ApplyInt8Lut must index with the
// same shift.
void BuildInt8Lut(QuantParams input, QuantParams output, double (*f)(double), int8_t lut[256]) {
  for (int32_t q = kInt8Min; q <= kInt8Max; ++q) {
    const double real = input.scale * static_cast<double>(q - input.zero_point);
    lut[q - kInt8Min] = static_cast<int8_t>(QuantizeReal(f(real), output));
  }
}

void BuildLogisticInt8Lut(QuantParams input, int8_t lut[256]) {
  // The output quantization is fixed by constants, so the caller supplies only the input's.
  QuantParams out;
  out.scale = kLogisticOutputScale;
  out.zero_point = kLogisticOutputZeroPoint;
  BuildInt8Lut(input, out, Logistic, lut);
}

void BuildTanhInt8Lut(QuantParams input, int8_t lut[256]) {
  QuantParams out;
  out.scale = kTanhOutputScale;
  out.zero_point = kTanhOutputZeroPoint;
  BuildInt8Lut(input, out, Tanh, lut);
}

bool ApplyInt8Lut(Span<const int8_t> input, Span<int8_t> output, const int8_t lut[256]) {
  if (input.size != output.size) return false;
  for (size_t i = 0; i < input.size; ++i) output.data[i] = lut[input.data[i] - kInt8Min];
  return true;
}

// ---- RELU and RELU6 ----

bool ReluFloat(Span<const float> input, Span<float> output) {
  // NaN compares false and passes through unchanged.
  return Map(input, output, [](float x) { return x < 0.0f ? 0.0f : x; });
}

bool Relu6Float(Span<const float> input, Span<float> output) {
  return Map(input, output, [](float x) { return x < 0.0f ? 0.0f : (x > 6.0f ? 6.0f : x); });
}

// The rescaling factor is input scale over output scale. From scale 0.1, zero point 0 to scale
// 0.05, zero point -128, an input of 20 becomes -128 + 20 * 2 = -88, which is 2.0 in both
// encodings.
bool PrepareReluInt8(QuantParams input, QuantParams output, bool relu6, ReluInt8Params* params) {
  ReluInt8Params p;
  if (!(output.scale > 0.0) ||
      !QuantizeMultiplier(input.scale / output.scale, &p.multiplier, &p.shift)) {
    return false;
  }
  p.input_zero_point = input.zero_point;
  p.output_zero_point = output.zero_point;
  p.range.min = std::max(kInt8Min, output.zero_point);
  // Real 6 in output units: scale 0.05 and zero point -128 give 120 - 128 = -8. When 6 is not
  // representable, the int8 maximum is the limit.
  p.range.max = relu6 ? std::min(kInt8Max, output.zero_point + RoundToInt8Range(6.0 / output.scale))
                      : kInt8Max;
  *params = p;
  return true;
}

bool ReluInt8(Span<const int8_t> input, Span<int8_t> output, const ReluInt8Params& params) {
  if (input.size != output.size) return false;
  for (size_t i = 0; i < input.size; ++i) {
    const int32_t v = params.output_zero_point +
                      MultiplyByQuantizedMultiplier(input.data[i] - params.input_zero_point,
                                                    params.multiplier, params.shift);
    output.data[i] = static_cast<int8_t>(Clamp(v, params.range.min, params.range.max));
  }
  return true;
}

// ---- ADD and MUL ----

bool AddFloat(const Shape4& a_shape, Span<const float> a, const Shape4& b_shape,
              Span<const float> b, Span<float> output, TfLiteFusedActivation activation) {
  return Broadcast(a_shape, a, b_shape, b, output,
                   [activation](float x, float y) { return ApplyActivation(x + y, activation); });
}

bool MulFloat(const Shape4& a_shape, Span<const float> a, const Shape4& b_shape,
              Span<const float> b, Span<float> output, TfLiteFusedActivation activation) {
  return Broadcast(a_shape, a, b_shape, b, output,
                   [activation](float x, float y) { return ApplyActivation(x * y, activation); });
}

// Brings both operands to a common scale before adding. With scales 0.5 and 0.25 and output scale
// 0.5, twice_max is 1, so the operand factors are 0.5 and 0.25. Offsets of 4 and 4 become 2 and 1
// in units of 1.0, and their sum 3 becomes 6 output steps, or 3.0.
bool PrepareAddInt8(QuantParams a, QuantParams b, QuantParams output, Int8Range range,
                    AddInt8Params* params) {
  if (!(a.scale > 0.0) || !(b.scale > 0.0) || !(output.scale > 0.0)) return false;
  AddInt8Params p;
  // Doubling the larger scale keeps both operand factors at or below one half, so the sum of the
  // rescaled operands is no larger than the larger shifted input.
  const double twice_max = 2.0 * std::max(a.scale, b.scale);
  if (!QuantizeMultiplier(a.scale / twice_max, &p.a_multiplier, &p.a_shift) ||
      !QuantizeMultiplier(b.scale / twice_max, &p.b_multiplier, &p.b_shift) ||
      !QuantizeMultiplier(
          twice_max / (static_cast<double>(1 << AddInt8Params::kLeftShift) * output.scale),
          &p.output_multiplier, &p.output_shift)) {
    return false;
  }
  p.a_zero_point = a.zero_point;
  p.b_zero_point = b.zero_point;
  p.output_zero_point = output.zero_point;
  p.range = range;
  *params = p;
  return true;
}

bool AddInt8(const Shape4& a_shape, Span<const int8_t> a, const Shape4& b_shape,
             Span<const int8_t> b, Span<int8_t> output, const AddInt8Params& params) {
  const AddInt8Params& p = params;
  return Broadcast(a_shape, a, b_shape, b, output, [&p](int8_t x, int8_t y) {
    // The extra low bits preserve fractions through the rescaling. Multiplying by the power of
    // two, unlike shifting, is well defined for negative values.
    const int32_t sx = (x - p.a_zero_point) * (1 << AddInt8Params::kLeftShift);
    const int32_t sy = (y - p.b_zero_point) * (1 << AddInt8Params::kLeftShift);
    const int32_t sum = MultiplyByQuantizedMultiplier(sx, p.a_multiplier, p.a_shift) +
                        MultiplyByQuantizedMultiplier(sy, p.b_multiplier, p.b_shift);
    const int32_t v = p.output_zero_point +
                      MultiplyByQuantizedMultiplier(sum, p.output_multiplier, p.output_shift);
    return SaturateInt8(Clamp(v, p.range.min, p.range.max));
  });
}

bool PrepareMulInt8(QuantParams a, QuantParams b, QuantParams output, Int8Range range,
                    MulInt8Params* params) {
  if (!(output.scale > 0.0)) return false;
  MulInt8Params p;
  // The product of two quantized offsets carries the scale a.scale * b.scale, so one factor
  // converts it directly and the operands need no common scale.
  if (!QuantizeMultiplier(a.scale * b.scale / output.scale, &p.multiplier, &p.shift)) return false;
  p.a_zero_point = a.zero_point;
  p.b_zero_point = b.zero_point;
  p.output_zero_point = output.zero_point;
  p.range = range;
  *params = p;
  return true;
}

bool MulInt8(const Shape4& a_shape, Span<const int8_t> a, const Shape4& b_shape,
             Span<const int8_t> b, Span<int8_t> output, const MulInt8Params& params) {
  const MulInt8Params& p = params;
  return Broadcast(a_shape, a, b_shape, b, output, [&p](int8_t x, int8_t y) {
    // With int8 zero points each factor is at most 255 in magnitude, so the product is at most
    // 65025 and needs no widening.
    const int32_t prod = (x - p.a_zero_point) * (y - p.b_zero_point);
    const int32_t v =
        p.output_zero_point + MultiplyByQuantizedMultiplier(prod, p.multiplier, p.shift);
    return SaturateInt8(Clamp(v, p.range.min, p.range.max));
  });
}

}  // namespace tflite
