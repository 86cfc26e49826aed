// What the kit's kernels share: spans, NHWC shapes, padding, and the
// quantization of an int8 tensor. Kernels are pure functions over spans:
// they read their inputs, write their output, and keep nothing.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_TYPES_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_TYPES_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/c/common.h"

namespace tflite {

template <typename T>
struct Span {
  T* data;
  size_t size;
};

// A tensor's shape as batches, height, width, channels (NHWC); lower-rank
// tensors fill the leading dimensions with 1.
struct Shape4 {
  int32_t n = 1, h = 1, w = 1, c = 1;
  size_t elements() const {
    return static_cast<size_t>(n) * static_cast<size_t>(h) * static_cast<size_t>(w) *
           static_cast<size_t>(c);
  }
};

enum class Padding : uint8_t { kSame, kValid };

// real = scale * (q - zero_point).
struct QuantParams {
  double scale = 1.0;
  int32_t zero_point = 0;
};

// The int32 range an int8 output is clamped to after requantization: the
// fused activation, expressed in the output's quantized values.
struct Int8Range {
  int32_t min = -128, max = 127;
};

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_TYPES_H_
