// The convolution family: CONV_2D and DEPTHWISE_CONV_2D in float32 and int8,
// and int8 FULLY_CONNECTED, as pure functions over spans, with the output
// geometry (size and padding) they share.
//
// Layouts: input NHWC [n, h, w, cin]; CONV_2D weights OHWI [cout, kh, kw, cin];
// DEPTHWISE_CONV_2D weights [1, kh, kw, cin * depth_multiplier], output
// channel oc = ic * depth_multiplier + m; bias [cout]; output
// [n, oh, ow, cout].
//
// int8: real = scale * (q - zero_point). Weights are symmetric (zero point 0),
// per tensor or per output channel; biases are int32 with scale
// input_scale * weight_scale[ch] and zero point 0. Every output is
//   acc = sum((x - input_zp) * w) + bias          (exact, in int32)
//   q = MultiplyByQuantizedMultiplier(acc, multiplier[ch], shift[ch]) + output_zp
//   output = clamp(q, range.min, range.max)       (range within the int8 range)
// with multiplier/shift the QuantizeMultiplier encoding of
// input_scale * weight_scale[ch] / output_scale. Taps that fall in the
// padding are skipped: they stand for x = input_zp, which adds nothing.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_CONV_OPS_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_CONV_OPS_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {

// Stride, dilation and padding of a 2-D window. activation is the fused
// activation of the float kernels (NONE, RELU, RELU_N1_TO_1, RELU6; others
// are the identity, as in ApplyActivation); the int8 kernels take an
// Int8Range instead.
struct ConvParams {
  int32_t stride_h = 1, stride_w = 1;
  int32_t dilation_h = 1, dilation_w = 1;
  Padding padding = Padding::kValid;
  TfLiteFusedActivation activation = kTfLiteActNone;
};

// Output size and top/left padding along one axis, for an input of size in
// and a filter of size filter (its extent is dilation * (filter - 1) + 1):
//   VALID: out = (in - extent) / stride + 1, pad 0
//   SAME:  out = ceil(in / stride), pad = max(0, ((out - 1) * stride + extent - in) / 2)
// Returns false for a non-positive size, stride or dilation, and when no
// output fits (VALID with extent > in).
bool ComputeConvDimension(int32_t in, int32_t filter, int32_t stride, int32_t dilation,
                          Padding padding, int32_t* out, int32_t* pad_before);

struct ConvOutput {
  int32_t h = 0, w = 0;
  int32_t pad_top = 0, pad_left = 0;
};

// Both axes of ComputeConvDimension for a kh x kw filter over input.
bool ComputeConvOutput(const Shape4& input, int32_t filter_h, int32_t filter_w,
                       const ConvParams& params, ConvOutput* out);

// The quantized range of a fused activation for an int8 output: the real
// bounds (RELU [0, inf), RELU_N1_TO_1 [-1, 1], RELU6 [0, 6]) quantized as
// zero_point + round(bound / scale) (halves away from zero) and intersected
// with [-128, 127]. NONE and the activations the kernels do not fuse give the
// whole int8 range.
Int8Range ActivationRangeInt8(TfLiteFusedActivation activation, QuantParams output);

// multipliers[ch], shifts[ch] = QuantizeMultiplier(input_scale *
// weight_scales[ch] / output_scale) for each channel. Returns false when the
// spans differ in size or a multiplier cannot be encoded.
bool QuantizeChannelMultipliers(double input_scale, Span<const float> weight_scales,
                                double output_scale, Span<int32_t> multipliers,
                                Span<int32_t> shifts);

// The requantization of an int8 kernel. multipliers and shifts hold one entry
// per output channel, or a single one for all channels (per-tensor weights);
// both spans have the same size. Multipliers are >= 0 and shifts within
// [-31, 31], as QuantizeMultiplier makes them.
struct ConvQuantization {
  int32_t input_zp = 0;
  int32_t output_zp = 0;
  Span<const int32_t> multipliers = {nullptr, 0};
  Span<const int32_t> shifts = {nullptr, 0};
  Int8Range range;
};

// CONV_2D, float. For each output (b, oy, ox, oc), with iy = oy * stride_h -
// pad_top + ky * dilation_h and ix likewise:
//   acc = 0
//   for ky, for kx (taps with (iy, ix) outside the input skipped), for ic:
//     acc = acc + input[b, iy, ix, ic] * weights[oc, ky, kx, ic]
//   output = ApplyActivation(acc + bias[oc])   (no bias: acc)
// each product and sum rounded to float in that order (-ffp-contract=off).
// filter is {cout, kh, kw, cin}; output must be {n, oh, ow, cout} as
// ComputeConvOutput gives. bias.data may be null. Returns false, writing
// nothing, when the sizes do not fit together.
bool Conv2DFloat(const ConvParams& params, const Shape4& input_shape, Span<const float> input,
                 const Shape4& filter_shape, Span<const float> weights, Span<const float> bias,
                 const Shape4& output_shape, Span<float> output);

// CONV_2D, int8: the same taps and order, the arithmetic of the file comment.
bool Conv2DInt8(const ConvParams& params, const ConvQuantization& quant, const Shape4& input_shape,
                Span<const int8_t> input, const Shape4& filter_shape, Span<const int8_t> weights,
                Span<const int32_t> bias, const Shape4& output_shape, Span<int8_t> output);

// DEPTHWISE_CONV_2D, float. filter is {1, kh, kw, cin * depth_multiplier};
// for each output (b, oy, ox, oc) with ic = oc / depth_multiplier:
//   acc = 0
//   for ky, for kx (taps outside the input skipped):
//     acc = acc + input[b, iy, ix, ic] * weights[0, ky, kx, oc]
//   output = ApplyActivation(acc + bias[oc])   (no bias: acc)
// rounded to float in that order. Returns false, writing nothing, when the
// sizes do not fit together.
bool DepthwiseConv2DFloat(const ConvParams& params, int32_t depth_multiplier,
                          const Shape4& input_shape, Span<const float> input,
                          const Shape4& filter_shape, Span<const float> weights,
                          Span<const float> bias, const Shape4& output_shape, Span<float> output);

// DEPTHWISE_CONV_2D, int8, channels quantized along the last weight axis.
bool DepthwiseConv2DInt8(const ConvParams& params, int32_t depth_multiplier,
                         const ConvQuantization& quant, const Shape4& input_shape,
                         Span<const int8_t> input, const Shape4& filter_shape,
                         Span<const int8_t> weights, Span<const int32_t> bias,
                         const Shape4& output_shape, Span<int8_t> output);

// FULLY_CONNECTED, int8. weights [units, K], input [batches * K], output
// [batches * units]; for each batch b and unit o:
//   acc = sum_k (input[b*K + k] - input_zp) * weights[o*K + k] + bias[o]
//   output[b*units + o] = clamp(MultiplyByQuantizedMultiplier(acc, M_o, shift_o)
//                               + output_zp, range)
// multipliers/shifts: one per unit, or one for all. bias.data may be null.
// Returns false, writing nothing, when the sizes do not fit together.
bool FullyConnectedInt8(Span<const int8_t> input, int32_t input_zp, Span<const int8_t> weights,
                        Span<const int32_t> bias, Span<int8_t> output, size_t units,
                        Span<const int32_t> multipliers, Span<const int32_t> shifts,
                        int32_t output_zp, Int8Range range);

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_CONV_OPS_H_
