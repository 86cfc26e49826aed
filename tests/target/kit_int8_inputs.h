// Cases of the int8 kernel test, shared by the target image
// (kit_int8_kernels.cc) and the host test that repeats every call with the
// host build of the kit: the case tables, a generator of int8 and int32 data
// seeded per case, and the calls' arguments built from both. Inputs lean on
// the extremes (-128, -1, 0, 127) that the sign extension and the zero-point
// offset of the packed dot product must get right.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tensorflow/lite/micro/kernels/conv_ops.h"

namespace kit_int8 {

using tflite::Int8Range;
using tflite::Padding;
using tflite::Shape4;
using tflite::Span;

class Values {
 public:
  explicit Values(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}

  // A linear congruential step, its output mixed: the low bits of the bare
  // step repeat every few values and would line inputs up with weights.
  uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    uint32_t z = state_;
    z ^= z >> 16;
    z *= 0x7feb352du;
    z ^= z >> 15;
    z *= 0x846ca68bu;
    z ^= z >> 16;
    return z;
  }
  int8_t int8() {
    static constexpr int8_t kEdges[4] = {-128, -1, 0, 127};
    const uint32_t r = next();
    if ((r & 7u) == 0) return kEdges[(r >> 3) & 3u];
    return static_cast<int8_t>(static_cast<int32_t>(r >> 24) - 128);
  }
  // Uniform enough in [lo, hi] for test data.
  int32_t in(int32_t lo, int32_t hi) {
    const uint32_t span = static_cast<uint32_t>(hi - lo) + 1u;
    return lo + static_cast<int32_t>((next() >> 8) % span);
  }

 private:
  uint32_t state_;
};

// The requantization of a case and the reach of its weights. The shift is
// relative to one that keeps the typical output within a few tens of steps
// for the case's number of taps with weights over the whole int8 range: +1
// and +2 saturate a good part of the outputs at the range bounds. There one
// output step stands for hundreds of units of the accumulator; weights
// within +-2 with a shift of +6 bring that down to 3 to 20, so that small
// errors in a dot product show in the outputs too.
struct Quant {
  int32_t input_zp, output_zp;
  bool per_channel;
  int32_t extra_shift;
  int32_t range_min, range_max;
  bool bias;
  int32_t weight_max;  // 127: the whole int8 range, -128 included
};

constexpr Quant kQuants[] = {
    {-128, 0, false, 0, -128, 127, true, 127},  {0, 127, true, 0, -128, 127, false, 127},
    {127, -128, true, 2, -128, 127, true, 127}, {-5, 3, true, 1, -20, 100, true, 127},
    {127, 0, true, 6, -128, 127, true, 2},
};
constexpr uint32_t kQuantCount = sizeof kQuants / sizeof kQuants[0];

// FULLY_CONNECTED: every depth with every quantization.
constexpr uint32_t kFcDepths[] = {1, 3, 4, 7, 16, 33, 64};
constexpr uint32_t kFcUnits = 6, kFcBatches = 3;
constexpr uint32_t kFcCases = (sizeof kFcDepths / sizeof kFcDepths[0]) * kQuantCount;

struct FcCase {
  uint32_t depth;
  const Quant& quant;
};
inline FcCase fc_case(uint32_t i) { return {kFcDepths[i / kQuantCount], kQuants[i % kQuantCount]}; }

// CONV_2D: c is the input channels, out the output channels.
struct ConvCase {
  int32_t n, h, w, c, out, kh, kw;
  int32_t stride_h, stride_w, dilation_h, dilation_w;
  Padding padding;
  uint32_t quant;
};

constexpr ConvCase kConvCases[] = {
    {1, 5, 5, 1, 3, 3, 3, 1, 1, 1, 1, Padding::kSame, 0},
    {1, 6, 7, 3, 4, 3, 3, 2, 2, 1, 1, Padding::kValid, 1},
    {1, 7, 6, 4, 5, 3, 2, 1, 2, 1, 1, Padding::kSame, 2},
    {2, 6, 6, 7, 3, 3, 3, 2, 1, 2, 2, Padding::kSame, 3},
    {1, 5, 5, 8, 2, 1, 1, 1, 1, 1, 1, Padding::kValid, 0},
    {1, 8, 8, 16, 4, 3, 3, 2, 2, 1, 1, Padding::kSame, 1},
    {1, 9, 7, 5, 6, 2, 3, 1, 1, 2, 1, Padding::kValid, 2},
    {1, 4, 4, 33, 3, 2, 2, 1, 1, 1, 1, Padding::kSame, 3},
    {1, 7, 7, 12, 5, 3, 3, 2, 2, 2, 2, Padding::kValid, 2},
    {1, 6, 5, 7, 4, 3, 3, 1, 1, 1, 1, Padding::kSame, 4},
    {1, 5, 5, 16, 3, 3, 3, 2, 2, 1, 1, Padding::kValid, 4},
};
constexpr uint32_t kConvCount = sizeof kConvCases / sizeof kConvCases[0];

// DEPTHWISE_CONV_2D: c is the input channels, out the depth multiplier.
constexpr ConvCase kDepthwiseCases[] = {
    {1, 6, 6, 3, 1, 3, 3, 1, 1, 1, 1, Padding::kSame, 0},
    {1, 7, 7, 4, 2, 3, 3, 2, 2, 1, 1, Padding::kValid, 1},
    {1, 8, 6, 5, 2, 3, 3, 1, 2, 2, 2, Padding::kSame, 2},
    {2, 5, 5, 8, 1, 2, 2, 2, 1, 1, 2, Padding::kValid, 3},
    {1, 5, 4, 17, 2, 3, 3, 1, 1, 1, 1, Padding::kSame, 1},  // 34 channels: two blocks of 32
    {1, 6, 6, 1, 2, 3, 3, 2, 2, 1, 1, Padding::kSame, 1},
    {1, 4, 4, 7, 1, 3, 3, 1, 1, 2, 2, Padding::kSame, 0},
    {1, 6, 6, 6, 2, 3, 3, 1, 1, 1, 1, Padding::kSame, 4},
};
constexpr uint32_t kDepthwiseCount = sizeof kDepthwiseCases / sizeof kDepthwiseCases[0];

// Room for the largest case of each kernel; every output of a kernel goes
// into one array, case after case.
constexpr size_t kMaxInput = 1024 + 3, kMaxWeights = 576, kMaxChannels = 40;
constexpr size_t kFcOutputBytes = kFcCases * kFcUnits * kFcBatches;
constexpr size_t kConvOutputBytes = 2048, kDepthwiseOutputBytes = 2048;

struct Buffers {
  int8_t input[kMaxInput];
  int8_t weights[kMaxWeights];
  int32_t bias[kMaxChannels];
  int32_t multipliers[kMaxChannels];
  int32_t shifts[kMaxChannels];
};

// Requantization for `channels` outputs after `taps` products each.
struct Requant {
  int32_t input_zp, output_zp;
  Span<const int32_t> multipliers, shifts, bias;
  Int8Range range;
};

inline uint32_t log2_floor(uint32_t v) {
  uint32_t r = 0;
  while (v >>= 1) r++;
  return r;
}

// Fills inputs, weights, bias and multipliers; the input starts `misalign`
// bytes into its buffer so that word loads of the packed path are unaligned.
inline Requant fill(const Quant& q, size_t inputs, size_t weights, size_t channels, uint32_t taps,
                    uint32_t misalign, Values& values, Buffers& buf, const int8_t** input) {
  int8_t* in = buf.input + misalign;
  for (size_t i = 0; i < inputs; i++) in[i] = values.int8();
  for (size_t i = 0; i < weights; i++) {
    buf.weights[i] = q.weight_max == 127
                         ? values.int8()
                         : static_cast<int8_t>(values.in(-q.weight_max, q.weight_max));
  }
  const uint32_t half_log = log2_floor(taps) / 2;
  const int32_t shift = -7 - static_cast<int32_t>(half_log) + q.extra_shift;
  const size_t scales = q.per_channel ? channels : 1;
  for (size_t i = 0; i < scales; i++) {
    buf.multipliers[i] = (1 << 30) + values.in(0, (1 << 30) - 1);
    buf.shifts[i] = q.per_channel ? shift + values.in(-1, 1) : shift;
  }
  const int32_t bias_range = (64 << half_log) * (q.weight_max + 1);
  for (size_t i = 0; i < channels; i++) buf.bias[i] = values.in(-bias_range, bias_range);
  *input = in;
  Requant r;
  r.input_zp = q.input_zp;
  r.output_zp = q.output_zp;
  r.multipliers = {buf.multipliers, scales};
  r.shifts = {buf.shifts, scales};
  r.bias = {q.bias ? buf.bias : nullptr, q.bias ? channels : 0};
  r.range = {q.range_min, q.range_max};
  return r;
}

inline tflite::ConvQuantization conv_quantization(const Requant& r) {
  tflite::ConvQuantization q;
  q.input_zp = r.input_zp;
  q.output_zp = r.output_zp;
  q.multipliers = r.multipliers;
  q.shifts = r.shifts;
  q.range = r.range;
  return q;
}

inline tflite::ConvParams conv_params(const ConvCase& c) {
  tflite::ConvParams p;
  p.stride_h = c.stride_h;
  p.stride_w = c.stride_w;
  p.dilation_h = c.dilation_h;
  p.dilation_w = c.dilation_w;
  p.padding = c.padding;
  return p;
}

// Output shape of a window case with `channels` output channels, or a shape
// of no elements when the geometry has none.
inline Shape4 output_shape(const ConvCase& c, int32_t channels) {
  tflite::ConvOutput o;
  Shape4 in;
  in.n = c.n;
  in.h = c.h;
  in.w = c.w;
  in.c = c.c;
  if (!tflite::ComputeConvOutput(in, c.kh, c.kw, conv_params(c), &o)) return Shape4{0, 0, 0, 0};
  Shape4 out;
  out.n = c.n;
  out.h = o.h;
  out.w = o.w;
  out.c = channels;
  return out;
}

// Each case's call with freshly generated data; `out` receives the outputs.
// The kernel call itself is handed to call(kernel), which returns
// kernel()'s result (the image times it there). False when the kernel
// refused the arguments or they do not fit the buffers.
template <typename Call>
bool run_fc(uint32_t i, Buffers& buf, Span<int8_t> out, Call&& call) {
  const FcCase c = fc_case(i);
  Values values(i);
  const int8_t* in = nullptr;
  const Requant r = fill(c.quant, kFcBatches * c.depth, kFcUnits * c.depth, kFcUnits, c.depth,
                         i % 4, values, buf, &in);
  if (out.size != kFcBatches * kFcUnits) return false;
  return call([&] {
    return tflite::FullyConnectedInt8({in, kFcBatches * c.depth}, r.input_zp,
                                      {buf.weights, kFcUnits * c.depth}, r.bias, out, kFcUnits,
                                      r.multipliers, r.shifts, r.output_zp, r.range);
  });
}

inline size_t conv_outputs(uint32_t i) {
  return output_shape(kConvCases[i], kConvCases[i].out).elements();
}

template <typename Call>
bool run_conv(uint32_t i, Buffers& buf, Span<int8_t> out, Call&& call) {
  const ConvCase& c = kConvCases[i];
  const Shape4 in_shape{c.n, c.h, c.w, c.c};
  const Shape4 filter{c.out, c.kh, c.kw, c.c};
  const Shape4 out_shape = output_shape(c, c.out);
  if (in_shape.elements() + 3 > kMaxInput || filter.elements() > kMaxWeights ||
      static_cast<size_t>(c.out) > kMaxChannels || out.size != out_shape.elements()) {
    return false;
  }
  Values values(1000 + i);
  const int8_t* in = nullptr;
  const Requant r =
      fill(kQuants[c.quant], in_shape.elements(), filter.elements(), static_cast<size_t>(c.out),
           static_cast<uint32_t>(c.kh * c.kw * c.c), i % 4, values, buf, &in);
  const tflite::ConvParams params = conv_params(c);
  const tflite::ConvQuantization quant = conv_quantization(r);
  return call([&] {
    return tflite::Conv2DInt8(params, quant, in_shape, {in, in_shape.elements()}, filter,
                              {buf.weights, filter.elements()}, r.bias, out_shape, out);
  });
}

inline size_t depthwise_outputs(uint32_t i) {
  const ConvCase& c = kDepthwiseCases[i];
  return output_shape(c, c.c * c.out).elements();
}

template <typename Call>
bool run_depthwise(uint32_t i, Buffers& buf, Span<int8_t> out, Call&& call) {
  const ConvCase& c = kDepthwiseCases[i];
  const int32_t channels = c.c * c.out;
  const Shape4 in_shape{c.n, c.h, c.w, c.c};
  const Shape4 filter{1, c.kh, c.kw, channels};
  const Shape4 out_shape = output_shape(c, channels);
  if (in_shape.elements() + 3 > kMaxInput || filter.elements() > kMaxWeights ||
      static_cast<size_t>(channels) > kMaxChannels || out.size != out_shape.elements()) {
    return false;
  }
  Values values(2000 + i);
  const int8_t* in = nullptr;
  const Requant r =
      fill(kQuants[c.quant], in_shape.elements(), filter.elements(), static_cast<size_t>(channels),
           static_cast<uint32_t>(c.kh * c.kw), i % 4, values, buf, &in);
  const tflite::ConvParams params = conv_params(c);
  const tflite::ConvQuantization quant = conv_quantization(r);
  return call([&] {
    return tflite::DepthwiseConv2DInt8(params, c.out, quant, in_shape, {in, in_shape.elements()},
                                       filter, {buf.weights, filter.elements()}, r.bias, out_shape,
                                       out);
  });
}

}  // namespace kit_int8
