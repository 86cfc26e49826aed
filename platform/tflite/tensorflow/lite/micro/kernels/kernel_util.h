// What the registrations share: tensor access from a node, shapes and
// quantization in the kernels' terms, and the one-line refusals of prepare.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_UTIL_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_UTIL_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/c/builtin_op_data.h"
#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {
namespace ops {
namespace micro {

// Input i of the node; nullptr when absent or omitted (-1).
// (Inline: every invoke asks for them.)
inline const TfLiteTensor* GetInput(const TfLiteContext* context, const TfLiteNode* node, int i) {
  if (i < 0 || i >= node->inputs->size) return nullptr;
  const int index = node->inputs->data[i];
  return index < 0 ? nullptr : &context->tensors[index];
}
inline TfLiteTensor* GetOutput(TfLiteContext* context, const TfLiteNode* node, int i) {
  if (i < 0 || i >= node->outputs->size) return nullptr;
  return &context->tensors[node->outputs->data[i]];
}

// Elements by the tensor's dimensions (1 for a scalar).
size_t NumElements(const TfLiteTensor* t);
// The dimensions as NHWC, lower ranks filling leading 1s; false above rank 4.
bool ToShape4(const TfLiteTensor* t, Shape4* shape);
// The per-tensor scale and zero point.
QuantParams Quant(const TfLiteTensor* t);
// Number of scales of an affine quantization (0 without one).
int QuantCount(const TfLiteTensor* t);

template <typename T>
Span<const T> ConstSpan(const TfLiteTensor* t) {
  // (bytes is elements × the element size: no walk over the dimensions on
  // every invoke.)
  return {reinterpret_cast<const T*>(t->data.raw_const), t->bytes / sizeof(T)};
}
template <typename T>
Span<T> MutableSpan(TfLiteTensor* t) {
  return {reinterpret_cast<T*>(t->data.raw), t->bytes / sizeof(T)};
}

// Refusals, each one line naming the operator: "OP: ...".
// Checks the node has `inputs` inputs (min..max) and `outputs` outputs.
bool CheckCounts(TfLiteContext* context, const TfLiteNode* node, const char* op, int min_inputs,
                 int max_inputs, int outputs);
// The tensor is present and of type `type`, else "OP: <what> type X (n) ...".
bool CheckType(TfLiteContext* context, const TfLiteTensor* t, TfLiteType type, const char* op,
               const char* what);
// The tensor is FLOAT32 or INT8; refuses other types.
bool CheckFloatOrInt8(TfLiteContext* context, const TfLiteTensor* t, const char* op,
                      const char* what);
// An int8 tensor with one scale (per tensor).
bool CheckPerTensor(TfLiteContext* context, const TfLiteTensor* t, const char* op,
                    const char* what);
// The fused activation is NONE, RELU, RELU_N1_TO_1 or RELU6.
bool CheckActivation(TfLiteContext* context, TfLiteFusedActivation a, const char* op);
// a and b have the same dimensions.
bool SameShape(const TfLiteTensor* a, const TfLiteTensor* b);

// Kernel data for the node from the arena, reported on failure.
void* AllocateNodeData(TfLiteContext* context, size_t bytes, const char* op);

Padding ToPadding(TfLitePadding p);

// The requantization of an int8 CONV_2D, DEPTHWISE_CONV_2D or
// FULLY_CONNECTED, in kernel data: one multiplier and shift per output
// channel, or one for per-tensor weights.
struct ChannelMultipliers {
  int32_t* multiplier = nullptr;
  int32_t* shift = nullptr;
  size_t count = 0;
  Span<const int32_t> multipliers() const { return {multiplier, count}; }
  Span<const int32_t> shifts() const { return {shift, count}; }
};

// Checks the quantization of an int8 convolution-like node and computes its
// multipliers (QuantizeMultiplier of input_scale * weight_scale[ch] /
// output_scale) into kernel data: input and output per tensor; weights per
// tensor or with `channels` scales along dimension `axis`, zero points 0;
// bias (may be null) INT32 with one scale per weight scale, each
// input_scale * weight_scale[ch] (relative 1e-5), zero points 0.
bool PrepareChannelMultipliers(TfLiteContext* context, const char* op, const TfLiteTensor* input,
                               const TfLiteTensor* weights, const TfLiteTensor* bias,
                               const TfLiteTensor* output, int channels, int axis,
                               ChannelMultipliers* out);

}  // namespace micro
}  // namespace ops
}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_KERNEL_UTIL_H_
