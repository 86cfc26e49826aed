// SOFTMAX, LOGISTIC, TANH, RELU, RELU6, ADD and MUL, float and int8, as pure
// functions over spans. The int8 kernels take parameters computed once at
// preparation from the tensors' quantization.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_ELEMENTWISE_OPS_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_ELEMENTWISE_OPS_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {

// ---- SOFTMAX along the last axis (rows of depth values) ----

// Per row: max = the row's largest value; e[i] = std::exp((x[i] - max) * beta);
// sum = e[0] + e[1] + ... in index order; output[i] = e[i] / sum. All in float.
bool SoftmaxFloat(Span<const float> input, Span<float> output, size_t depth, float beta);

// int8 SOFTMAX, output scale 1/256 and zero point -128. Computed in float per
// row: since x[i] - max is a whole number of input steps d in 0..255, the
// exponentials come from a table exp_table[d] = exp(-beta * input_scale * d)
// built at preparation (in double, stored as float); then sum in float and
// output = round(256 * e / sum) - 128 saturated, within one step of the exact
// value.
struct SoftmaxInt8Params {
  float exp_table[256];
};
void PrepareSoftmaxInt8(QuantParams input, float beta, SoftmaxInt8Params* params);
bool SoftmaxInt8(Span<const int8_t> input, Span<int8_t> output, size_t depth,
                 const SoftmaxInt8Params& params);

// ---- LOGISTIC and TANH ----

// output = 1.0f / (1.0f + std::exp(-x)), in float.
bool LogisticFloat(Span<const float> input, Span<float> output);
// output = std::tanh(x), in float.
bool TanhFloat(Span<const float> input, Span<float> output);

// A 256-entry table indexed by q + 128: lut[q + 128] =
// saturate(round(f(input.scale * (q - input.zero_point)) / output.scale) +
// output.zero_point), f evaluated in double, rounding half away from zero.
void BuildInt8Lut(QuantParams input, QuantParams output, double (*f)(double), int8_t lut[256]);
// The tables for int8 LOGISTIC and TANH, with the fixed output quantization.
void BuildLogisticInt8Lut(QuantParams input, int8_t lut[256]);
void BuildTanhInt8Lut(QuantParams input, int8_t lut[256]);
// output[i] = lut[input[i] + 128].
bool ApplyInt8Lut(Span<const int8_t> input, Span<int8_t> output, const int8_t lut[256]);

// ---- RELU and RELU6 ----

// output = max(x, 0) / min(max(x, 0), 6).
bool ReluFloat(Span<const float> input, Span<float> output);
bool Relu6Float(Span<const float> input, Span<float> output);

// output = clamp(output_zp + MultiplyByQuantizedMultiplier(x - input_zp, M,
// shift), lo, hi) with M = input_scale / output_scale, lo = max(-128,
// output_zp) (real 0), hi = 127, or for RELU6 min(127, output_zp +
// round(6 / output_scale)).
struct ReluInt8Params {
  int32_t input_zero_point = 0, output_zero_point = 0;
  int32_t multiplier = 0;
  int shift = 0;
  Int8Range range;
};
// Returns false when the scales do not give a representable multiplier.
bool PrepareReluInt8(QuantParams input, QuantParams output, bool relu6, ReluInt8Params* params);
bool ReluInt8(Span<const int8_t> input, Span<int8_t> output, const ReluInt8Params& params);

// ---- ADD and MUL with broadcasting ----
// Shapes are NHWC (lower ranks fill leading dimensions with 1); in each
// dimension the two inputs have the same size or one of them has size 1. The
// output has the larger size in each dimension and output.size must be its
// element count.

// output = activation(a + b) / activation(a * b), one float rounding.
bool AddFloat(const Shape4& a_shape, Span<const float> a, const Shape4& b_shape,
              Span<const float> b, Span<float> output, TfLiteFusedActivation activation);
bool MulFloat(const Shape4& a_shape, Span<const float> a, const Shape4& b_shape,
              Span<const float> b, Span<float> output, TfLiteFusedActivation activation);

// int8 ADD as the format's reference does it: with s = 2 * max(a_scale,
// b_scale), each input (x - zp) is shifted left by 20 and scaled by
// a_scale / s (resp. b_scale / s), the sum scaled by s / (2^20 *
// output_scale), all with MultiplyByQuantizedMultiplier; then + output_zp,
// clamped to range, saturated.
struct AddInt8Params {
  static constexpr int kLeftShift = 20;
  int32_t a_zero_point = 0, b_zero_point = 0, output_zero_point = 0;
  int32_t a_multiplier = 0, b_multiplier = 0, output_multiplier = 0;
  int a_shift = 0, b_shift = 0, output_shift = 0;
  Int8Range range;
};
bool PrepareAddInt8(QuantParams a, QuantParams b, QuantParams output, Int8Range range,
                    AddInt8Params* params);
bool AddInt8(const Shape4& a_shape, Span<const int8_t> a, const Shape4& b_shape,
             Span<const int8_t> b, Span<int8_t> output, const AddInt8Params& params);

// int8 MUL: output_zp + MultiplyByQuantizedMultiplier((x - a_zp) * (y - b_zp),
// M, shift) with M = a_scale * b_scale / output_scale, clamped to range,
// saturated.
struct MulInt8Params {
  int32_t a_zero_point = 0, b_zero_point = 0, output_zero_point = 0;
  int32_t multiplier = 0;
  int shift = 0;
  Int8Range range;
};
bool PrepareMulInt8(QuantParams a, QuantParams b, QuantParams output, Int8Range range,
                    MulInt8Params* params);
bool MulInt8(const Shape4& a_shape, Span<const int8_t> a, const Shape4& b_shape,
             Span<const int8_t> b, Span<int8_t> output, const MulInt8Params& params);

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_ELEMENTWISE_OPS_H_
