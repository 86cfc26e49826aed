// AVERAGE_POOL_2D and MAX_POOL_2D over NHWC tensors, float and int8, as pure
// functions over spans.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_POOLING_OPS_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_POOLING_OPS_H_

#include <cstdint>

#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {

struct PoolParams {
  int32_t filter_h = 1, filter_w = 1;
  int32_t stride_h = 1, stride_w = 1;
  Padding padding = Padding::kValid;
  // Float kernels only; the int8 kernels take the activation as an Int8Range.
  TfLiteFusedActivation activation = kTfLiteActNone;
};

// Output shape and the top/left padding, as the format computes them:
//   VALID: out = (in - filter) / stride + 1, no padding;
//   SAME:  out = ceil(in / stride),
//          pad = max(0, ((out - 1) * stride + filter - in) / 2)
//          (the odd cell, if any, is padding at the bottom/right).
struct PoolGeometry {
  Shape4 output;
  int32_t pad_top = 0, pad_left = 0;
};

// Returns false when a filter or stride is not positive, or a VALID window
// does not fit in the input.
bool ComputePoolGeometry(const Shape4& input, const PoolParams& params, PoolGeometry* geometry);

// For each output cell, over the input cells of its window that lie inside
// the input (padded cells are neither read nor counted), in row order
// (filter row outer, filter column inner):
//   sum = 0; sum = sum + x; ...; output = activation(sum / count)
// every sum and the division rounded to float.
bool AveragePoolFloat(const Shape4& input_shape, Span<const float> input, const PoolParams& params,
                      Span<float> output);

// output = activation(max over the window's cells inside the input).
bool MaxPoolFloat(const Shape4& input_shape, Span<const float> input, const PoolParams& params,
                  Span<float> output);

// Input and output share their quantization. sum of the window's cells in
// int32, divided by the count rounding half away from zero, then clamped to
// range (the fused activation in quantized values).
bool AveragePoolInt8(const Shape4& input_shape, Span<const int8_t> input, const PoolParams& params,
                     Int8Range range, Span<int8_t> output);

// Input and output share their quantization: max of the window, clamped to
// range.
bool MaxPoolInt8(const Shape4& input_shape, Span<const int8_t> input, const PoolParams& params,
                 Int8Range range, Span<int8_t> output);

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_POOLING_OPS_H_
