// Float FULLY_CONNECTED: the kernel's arithmetic as a pure function; and the
// registration of FULLY_CONNECTED in float32 and int8 (the int8 kernel is in
// conv_ops.h).
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_FULLY_CONNECTED_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_FULLY_CONNECTED_H_

#include <cstddef>

#include "tensorflow/lite/c/builtin_op_data.h"
#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {

// For each batch b and unit o < units, with K = input.size / batches:
//   acc = 0; for k = 0..K-1: acc = acc + input[b*K + k] * weights[o*K + k]
//   output[b*units + o] = activation(acc + bias[o])   (no bias: acc)
// Every product and sum is rounded to float: the kit is built with
// -ffp-contract=off so no multiply-add is fused. bias.data may be null.
// Returns false, writing nothing, when the sizes do not fit together.
bool FullyConnectedFloat(Span<const float> input, Span<const float> weights,
                         Span<const float> bias, Span<float> output, size_t units,
                         TfLiteFusedActivation activation);

// Activation applied after the bias; kTfLiteActTanh and the others are not
// handled by this kernel (identity).
float ApplyActivation(float v, TfLiteFusedActivation activation);

namespace ops {
namespace micro {
TfLiteRegistration* Register_FULLY_CONNECTED();
}  // namespace micro
}  // namespace ops

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_FULLY_CONNECTED_H_
