/*
 * Runs the float and int8 convolution kernels and the int8 fully connected kernel over spans that
 * the caller owns. Each kernel first derives its geometry from the shapes and span sizes, refuses
 * what does not fit together, and only then writes, so a false return leaves the output untouched.
 * The float kernels share one window walker and accumulate directly in the output, while the int8
 * convolutions walk the same taps in their own loops, sum in int32 and then requantize.
 * ActivationRangeInt8 and QuantizeChannelMultipliers compute, ahead of a run, the kind of values
 * ConvQuantization carries. No state is kept between calls.
 */
#include "tensorflow/lite/micro/kernels/conv_ops.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "tensorflow/lite/micro/kernels/float_dot.h"
#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace tflite {

// With in 5, filter 3, stride 2 and dilation 1 the extent is 3. VALID then gives (5 - 3) / 2 + 1 =
// 2 outputs and no padding; SAME gives (5 + 1) / 2 = 3 outputs and (2 * 2 + 3 - 5) / 2 = 1 element
// of padding before. Both results are written only on success.
bool ComputeConvDimension(int32_t in, int32_t filter, int32_t stride, int32_t dilation,
                          Padding padding, int32_t* out, int32_t* pad_before) {
  if (in <= 0 || filter <= 0 || stride <= 0 || dilation <= 0) return false;
  // The product is formed in 64 bits because a large dilation times a large filter can exceed
  // int32.
  const int64_t extent = static_cast<int64_t>(dilation) * (filter - 1) + 1;
  int64_t size = 0;
  int64_t pad = 0;
  if (padding == Padding::kValid) {
    // This test must precede the division, which truncates toward zero: in 2, extent 3 and stride
    // 2 would otherwise give -1 / 2 + 1 = 1 output for a window that does not fit.
    if (extent > in) return false;
    size = (in - extent) / stride + 1;
  } else {
    size = (static_cast<int64_t>(in) + stride - 1) / stride;
    // total is the padding of both ends together. It goes negative when the stride skips past the
    // last element (in 4, filter 1, stride 2 gives -1), hence the floor at zero. An odd total puts
    // the extra element at the end: in 4, filter 3, stride 2 needs 1 and gets 0 before.
    const int64_t total = (size - 1) * stride + extent - in;
    pad = total > 0 ? total / 2 : 0;
  }
  *out = static_cast<int32_t>(size);
  *pad_before = static_cast<int32_t>(pad);
  return true;
}

bool ComputeConvOutput(const Shape4& input, int32_t filter_h, int32_t filter_w,
                       const ConvParams& params, ConvOutput* out) {
  // Both axes are computed into a local, so a height that fits followed by a width that does not
  // leaves the caller's struct unchanged.
  ConvOutput o;
  if (!ComputeConvDimension(input.h, filter_h, params.stride_h, params.dilation_h, params.padding,
                            &o.h, &o.pad_top) ||
      !ComputeConvDimension(input.w, filter_w, params.stride_w, params.dilation_w, params.padding,
                            &o.w, &o.pad_left)) {
    return false;
  }
  *out = o;
  return true;
}

// Real zero always lands on the zero point itself, so RELU's lower bound is the output zero point.
// For scale 0.1 and zero point -10, RELU6 gives [-10, 50], as round(6 / 0.1) = 60, and
// RELU_N1_TO_1 gives [-20, 0].
Int8Range ActivationRangeInt8(TfLiteFusedActivation activation, QuantParams output) {
  auto quantize = [&output](double v) {
    // The clamp is done in double, before the cast: a tiny scale can push the quotient beyond
    // int32, and converting such a value would be undefined behaviour.
    const double q = output.zero_point + std::round(v / output.scale);
    return static_cast<int32_t>(q < kInt8Min ? kInt8Min : (q > kInt8Max ? kInt8Max : q));
  };
  // RELU sets only the lower bound and the default case sets neither; the bounds not set keep
  // Int8Range's own initial values.
  Int8Range r;
  switch (activation) {
    case kTfLiteActRelu:
      r.min = quantize(0.0);
      break;
    case kTfLiteActRelu1:
      r.min = quantize(-1.0);
      r.max = quantize(1.0);
      break;
    case kTfLiteActRelu6:
      r.min = quantize(0.0);
      r.max = quantize(6.0);
      break;
    default:
      break;
  }
  return r;
}

// Folds the three scales of a channel into one real factor and encodes that as an integer
// multiplier and shift, so the int8 kernels need no floating point per output. With input scale
// 0.5, weight scale 0.02 and output scale 0.1 the factor is 0.1. If a later channel cannot be
// encoded, the entries of the earlier ones have already been written.
bool QuantizeChannelMultipliers(double input_scale, Span<const float> weight_scales,
                                double output_scale, Span<int32_t> multipliers,
                                Span<int32_t> shifts) {
  // Writing the scale test as a negated comparison also refuses NaN, for which every ordered
  // comparison is false.
  if (weight_scales.size == 0 || multipliers.size != weight_scales.size ||
      shifts.size != weight_scales.size || !(output_scale > 0.0)) {
    return false;
  }
  for (size_t i = 0; i < weight_scales.size; ++i) {
    int shift = 0;
    if (!QuantizeMultiplier(input_scale * static_cast<double>(weight_scales.data[i]) / output_scale,
                            &multipliers.data[i], &shift)) {
      return false;
    }
    shifts.data[i] = shift;
  }
  return true;
}

namespace {

// The kernels convert dimensions to size_t for their offsets, where a negative value would turn
// into a huge one, so such shapes are turned away first.
bool Positive(const Shape4& s) { return s.n > 0 && s.h > 0 && s.w > 0 && s.c > 0; }

// The element count must match the shape exactly; a span longer than its shape is refused as well.
template <typename T>
bool Holds(Span<T> span, const Shape4& shape) {
  return span.data != nullptr && span.size == shape.elements();
}

// The integer loops depend on these ranges without checking them again. A zero point within int8
// keeps x + offset inside 16 bits for DotInt8, and a range within int8 makes the final cast in
// Requantize keep its value. The channels argument is the number of outputs that each need a
// multiplier.
bool QuantizationFits(const ConvQuantization& q, size_t channels) {
  if (q.input_zp < kInt8Min || q.input_zp > kInt8Max || q.output_zp < kInt8Min ||
      q.output_zp > kInt8Max) {
    return false;
  }
  if (q.range.min > q.range.max || q.range.min < kInt8Min || q.range.max > kInt8Max) return false;
  // Only two lengths are accepted, 1 or channels, because the kernels index these spans with
  // either 0 or the output channel.
  if (q.multipliers.data == nullptr || q.shifts.data == nullptr ||
      q.multipliers.size != q.shifts.size ||
      (q.multipliers.size != 1 && q.multipliers.size != channels)) {
    return false;
  }
  for (size_t i = 0; i < q.multipliers.size; ++i) {
    if (q.multipliers.data[i] < 0 || q.shifts.data[i] < -31 || q.shifts.data[i] > 31) return false;
  }
  return true;
}

// acc + sum_k (x[k] + offset) * w[k], offset = -input_zp, exact in int32.
// On the Cortex-M4F four taps at a time: SXTB16 and its ROR 8 form split each
// word of four int8 values into the int16 pairs (0, 2) and (1, 3), SADD16 adds
// the offset to both halves of the input pairs (x + offset stays within
// [-255, 255]), and SMLAD adds both products of a pair to the accumulator.
// Integer sums are exact, so the result is the plain loop's.
inline int32_t DotInt8(const int8_t* x, const int8_t* w, size_t n, int32_t offset, int32_t acc) {
#if defined(__ARM_ARCH_7EM__)
  // Copies the low 16 bits of the offset into both halves: -3 becomes 0xFFFDFFFD. Without the mask
  // the sign bits would carry into the upper half and make it -4 instead of -3.
  const uint32_t offset2 = (static_cast<uint32_t>(offset) & 0xffffu) * 0x00010001u;
  for (; n >= 4; n -= 4, x += 4, w += 4) {
    uint32_t xv;
    uint32_t wv;
    std::memcpy(&xv, x, sizeof xv);  // unaligned word loads
    std::memcpy(&wv, w, sizeof wv);
    uint32_t x02, x13, w02, w13;
    __asm__("sxtb16 %0, %1" : "=r"(x02) : "r"(xv));
    __asm__("sxtb16 %0, %1, ror #8" : "=r"(x13) : "r"(xv));
    __asm__("sxtb16 %0, %1" : "=r"(w02) : "r"(wv));
    __asm__("sxtb16 %0, %1, ror #8" : "=r"(w13) : "r"(wv));
    __asm__("sadd16 %0, %1, %2" : "=r"(x02) : "r"(x02), "r"(offset2) : "cc");
    __asm__("sadd16 %0, %1, %2" : "=r"(x13) : "r"(x13), "r"(offset2) : "cc");
    __asm__("smlad %0, %1, %2, %3" : "=r"(acc) : "r"(x02), "r"(w02), "r"(acc) : "cc");
    __asm__("smlad %0, %1, %2, %3" : "=r"(acc) : "r"(x13), "r"(w13), "r"(acc) : "cc");
  }
#endif
  // Finishes the 0 to 3 values left by the four-at-a-time loop, or handles the whole vector on
  // targets without it. For n = 10 the fast loop takes 8 values and this one takes 2.
  for (; n > 0; --n) acc += (static_cast<int32_t>(*x++) + offset) * static_cast<int32_t>(*w++);
  return acc;
}

inline int8_t Requantize(int32_t acc, int32_t multiplier, int32_t shift, int32_t output_zp,
                         Int8Range range) {
  // The zero point is added in 64 bits, since the scaled value may already sit near the int32
  // limits and the sum must not wrap before the clamp.
  const int64_t q =
      static_cast<int64_t>(MultiplyByQuantizedMultiplier(acc, multiplier, shift)) + output_zp;
  return static_cast<int8_t>(q < range.min ? range.min : (q > range.max ? range.max : q));
}

// Carries an activation in a type, which lets a generic lambda read it back as a constant through
// decltype.
template <TfLiteFusedActivation kActivation>
using ActivationTag = std::integral_constant<TfLiteFusedActivation, kActivation>;

// Calls f with the activation as a compile-time constant, so that the choice
// is made once per call rather than once per output.
template <typename F>
void WithActivation(TfLiteFusedActivation activation, F&& f) {
  // Each case instantiates f separately. An activation without a case of its own runs as NONE, so
  // a new fused activation needs a case here as well as support in ApplyActivation.
  switch (activation) {
    case kTfLiteActRelu:
      f(ActivationTag<kTfLiteActRelu>());
      break;
    case kTfLiteActRelu1:
      f(ActivationTag<kTfLiteActRelu1>());
      break;
    case kTfLiteActRelu6:
      f(ActivationTag<kTfLiteActRelu6>());
      break;
    default:
      f(ActivationTag<kTfLiteActNone>());
      break;
  }
}

// The window geometry both kernels share, checked against the shapes.
struct Window {
  ConvOutput out;
  int32_t kh, kw;
};

// Checks what both kinds of convolution have in common: positive dimensions, equal batch counts,
// and an output height and width equal to the computed ones. Channel counts are left to the
// callers because their rules differ. window is filled only on success.
bool ConvShapesFit(const ConvParams& params, const Shape4& input, const Shape4& filter,
                   const Shape4& output, Window* window) {
  if (!Positive(input) || !Positive(filter) || !Positive(output)) return false;
  ConvOutput o;
  if (!ComputeConvOutput(input, filter.h, filter.w, params, &o)) return false;
  if (output.n != input.n || output.h != o.h || output.w != o.w) return false;
  window->out = o;
  window->kh = filter.h;
  window->kw = filter.w;
  return true;
}

// Visits every output position (b, oy, ox) in output order: begin(), then
// tap(ky, kx, offset of the input pixel) for each tap inside the input in
// ky-then-kx order, then end().
template <typename Begin, typename Tap, typename End>
void ForEachWindow(const ConvParams& params, const Shape4& in, const Window& win, Begin&& begin,
                   Tap&& tap, End&& end) {
  // row and image are distances in elements, not bytes, between vertically adjacent pixels and
  // between batches.
  const size_t row = static_cast<size_t>(in.w) * static_cast<size_t>(in.c);
  const size_t image = static_cast<size_t>(in.h) * row;
  for (int32_t b = 0; b < in.n; ++b) {
    for (int32_t oy = 0; oy < win.out.h; ++oy) {
      // y0 is the input row under the first filter row and is negative when the window starts in
      // the top padding. For input height 5, filter 3, stride 2 and padding 1, output row 0 covers
      // input rows -1 to 1, of which -1 is skipped, and output row 2 covers 3 to 5, of which 5 is
      // skipped.
      const int32_t y0 = oy * params.stride_h - win.out.pad_top;
      for (int32_t ox = 0; ox < win.out.w; ++ox) {
        const int32_t x0 = ox * params.stride_w - win.out.pad_left;
        begin();
        for (int32_t ky = 0; ky < win.kh; ++ky) {
          const int32_t iy = y0 + ky * params.dilation_h;
          if (iy < 0 || iy >= in.h) continue;
          for (int32_t kx = 0; kx < win.kw; ++kx) {
            const int32_t ix = x0 + kx * params.dilation_w;
            if (ix < 0 || ix >= in.w) continue;
            tap(ky, kx,
                static_cast<size_t>(b) * image + static_cast<size_t>(iy) * row +
                    static_cast<size_t>(ix) * static_cast<size_t>(in.c));
          }
        }
        end();
      }
    }
  }
}

}  // namespace

// Visits each window once and advances all output channels together at each tap, so an input pixel
// is loaded for every filter before moving on. Each channel still sums its own taps in ky, kx, ic
// order, which matters because float addition is not associative.
bool Conv2DFloat(const ConvParams& params, const Shape4& input_shape, Span<const float> input,
                 const Shape4& filter_shape, Span<const float> weights, Span<const float> bias,
                 const Shape4& output_shape, Span<float> output) {
  Window win;
  if (!ConvShapesFit(params, input_shape, filter_shape, output_shape, &win)) return false;
  if (filter_shape.c != input_shape.c || output_shape.c != filter_shape.n) return false;
  if (!Holds(input, input_shape) || !Holds(weights, filter_shape) || !Holds(output, output_shape)) {
    return false;
  }
  const size_t cin = static_cast<size_t>(input_shape.c);
  const size_t cout = static_cast<size_t>(filter_shape.n);
  // A null bias means no bias; one that is present must have an entry for each output channel.
  if (bias.data != nullptr && bias.size != cout) return false;

  const size_t filter_row = static_cast<size_t>(filter_shape.w) * cin;
  const size_t filter_size = static_cast<size_t>(filter_shape.h) * filter_row;
  // One pass over the windows per output channel keeps the order of each
  // accumulator's sums that of the comment; the accumulators of a position
  // live in its output pixel until the bias and activation are applied.
  WithActivation(params.activation, [&](auto tag) {
    // The tag's value is known at compile time, so ApplyActivation receives a constant in the
    // per-output loop below.
    constexpr TfLiteFusedActivation kActivation = decltype(tag)::value;
    float* out = output.data;
    ForEachWindow(
        params, input_shape, win,
        [&] {
          // The output pixel doubles as the accumulators, so it is overwritten before its window
          // is read. The output must therefore not overlap the input, weights or bias.
          for (size_t oc = 0; oc < cout; ++oc) out[oc] = 0.0f;
        },
        [&](int32_t ky, int32_t kx, size_t in_offset) {
          const float* x = input.data + in_offset;
          const float* w =
              weights.data + static_cast<size_t>(ky) * filter_row + static_cast<size_t>(kx) * cin;
          // w starts at this tap in filter 0 and jumps one whole filter per channel. For weights
          // {8, 3, 3, 4}, filter_row is 12 and filter_size 36, so tap (1, 2) of channel 5 starts
          // at 5 * 36 + 12 + 2 * 4 = 200.
          for (size_t oc = 0; oc < cout; ++oc, w += filter_size) {
            // acc = acc + x[ic] * w[ic] over ic, in order (float_dot.h).
            out[oc] = DotAccumulate(out[oc], x, w, cin);
          }
        },
        [&] {
          for (size_t oc = 0; oc < cout; ++oc) {
            const float acc = bias.data != nullptr ? out[oc] + bias.data[oc] : out[oc];
            out[oc] = ApplyActivation(acc, kActivation);
          }
          // Moving on by one pixel relies on ForEachWindow calling end() once per position in
          // output order.
          out += cout;
        });
  });
  return true;
}

// Unlike the float kernel, this one finishes a channel's whole window before starting the next, so
// a single int32 accumulator is enough and an output element is written once, already requantized.
// The order of the sums is free here because integer addition is exact.
bool Conv2DInt8(const ConvParams& params, const ConvQuantization& quant, const Shape4& input_shape,
                Span<const int8_t> input, const Shape4& filter_shape, Span<const int8_t> weights,
                Span<const int32_t> bias, const Shape4& output_shape, Span<int8_t> output) {
  Window win;
  if (!ConvShapesFit(params, input_shape, filter_shape, output_shape, &win)) return false;
  if (filter_shape.c != input_shape.c || output_shape.c != filter_shape.n) return false;
  if (!Holds(input, input_shape) || !Holds(weights, filter_shape) || !Holds(output, output_shape)) {
    return false;
  }
  const size_t cin = static_cast<size_t>(input_shape.c);
  const size_t cout = static_cast<size_t>(filter_shape.n);
  if (bias.data != nullptr && bias.size != cout) return false;
  if (!QuantizationFits(quant, cout)) return false;

  const size_t filter_row = static_cast<size_t>(filter_shape.w) * cin;
  const size_t filter_size = static_cast<size_t>(filter_shape.h) * filter_row;
  // Subtracting the input zero point is done by adding its negative, the form DotInt8 expects.
  const int32_t offset = -quant.input_zp;
  const bool per_channel = quant.multipliers.size != 1;
  // Per output position: each channel's filter against the window, tap by
  // tap (cin contiguous values each), then the requantization.
  int8_t* out = output.data;
  const int8_t* in = input.data;
  for (int32_t b = 0; b < input_shape.n; ++b) {
    for (int32_t oy = 0; oy < win.out.h; ++oy) {
      const int32_t y0 = oy * params.stride_h - win.out.pad_top;
      for (int32_t ox = 0; ox < win.out.w; ++ox) {
        const int32_t x0 = ox * params.stride_w - win.out.pad_left;
        const int8_t* w = weights.data;
        for (size_t oc = 0; oc < cout; ++oc, w += filter_size) {
          int32_t acc = 0;
          for (int32_t ky = 0; ky < win.kh; ++ky) {
            const int32_t iy = y0 + ky * params.dilation_h;
            if (iy < 0 || iy >= input_shape.h) continue;
            for (int32_t kx = 0; kx < win.kw; ++kx) {
              const int32_t ix = x0 + kx * params.dilation_w;
              if (ix < 0 || ix >= input_shape.w) continue;
              // The pixel offset is built by nesting the dimensions. For an input {2, 4, 5, 3},
              // batch 1, row 2, column 3 starts at ((1 * 4 + 2) * 5 + 3) * 3 = 99.
              const int8_t* x = in + ((static_cast<size_t>(b) * static_cast<size_t>(input_shape.h) +
                                       static_cast<size_t>(iy)) *
                                          static_cast<size_t>(input_shape.w) +
                                      static_cast<size_t>(ix)) *
                                         cin;
              acc = DotInt8(
                  x, w + static_cast<size_t>(ky) * filter_row + static_cast<size_t>(kx) * cin, cin,
                  offset, acc);
            }
          }
          // The bias joins the sum before scaling because it is expressed in the accumulator's
          // scale, not the output's.
          if (bias.data != nullptr) acc += bias.data[oc];
          const size_t q = per_channel ? oc : 0;
          *out++ = Requantize(acc, quant.multipliers.data[q], quant.shifts.data[q], quant.output_zp,
                              quant.range);
        }
      }
    }
  }
  return true;
}

namespace {

// Each input channel yields depth_multiplier outputs, so 8 input channels with a multiplier of 2
// need 16 channels in both the filter and the output. The product is taken in 64 bits so that it
// cannot wrap into a false match.
bool DepthwiseShapesFit(const ConvParams& params, int32_t depth_multiplier, const Shape4& input,
                        const Shape4& filter, const Shape4& output, Window* win) {
  if (depth_multiplier <= 0) return false;
  if (!ConvShapesFit(params, input, filter, output, win)) return false;
  const int64_t channels = static_cast<int64_t>(input.c) * depth_multiplier;
  return filter.n == 1 && filter.c == channels && output.c == channels;
}

}  // namespace

// Uses the same begin, tap and end steps as Conv2DFloat, again with the accumulators in the output
// pixel, so the output must not overlap the inputs. Channels are not mixed: an output channel
// reads one input channel only.
bool DepthwiseConv2DFloat(const ConvParams& params, int32_t depth_multiplier,
                          const Shape4& input_shape, Span<const float> input,
                          const Shape4& filter_shape, Span<const float> weights,
                          Span<const float> bias, const Shape4& output_shape, Span<float> output) {
  Window win;
  if (!DepthwiseShapesFit(params, depth_multiplier, input_shape, filter_shape, output_shape,
                          &win)) {
    return false;
  }
  if (!Holds(input, input_shape) || !Holds(weights, filter_shape) || !Holds(output, output_shape)) {
    return false;
  }
  const size_t cin = static_cast<size_t>(input_shape.c);
  const size_t dm = static_cast<size_t>(depth_multiplier);
  const size_t cout = static_cast<size_t>(filter_shape.c);
  if (bias.data != nullptr && bias.size != cout) return false;

  const size_t filter_row = static_cast<size_t>(filter_shape.w) * cout;
  WithActivation(params.activation, [&](auto tag) {
    constexpr TfLiteFusedActivation kActivation = decltype(tag)::value;
    float* out = output.data;
    ForEachWindow(
        params, input_shape, win,
        [&] {
          for (size_t oc = 0; oc < cout; ++oc) out[oc] = 0.0f;
        },
        [&](int32_t ky, int32_t kx, size_t in_offset) {
          const float* x = input.data + in_offset;
          const float* w =
              weights.data + static_cast<size_t>(ky) * filter_row + static_cast<size_t>(kx) * cout;
          // oc runs on across the inner loop, giving each input channel a group of dm outputs.
          // With cin 2 and dm 3, outputs 0 to 2 read channel 0 and outputs 3 to 5 read channel 1.
          for (size_t ic = 0, oc = 0; ic < cin; ++ic) {
            for (size_t m = 0; m < dm; ++m, ++oc) out[oc] = out[oc] + x[ic] * w[oc];
          }
        },
        [&] {
          for (size_t oc = 0; oc < cout; ++oc) {
            const float acc = bias.data != nullptr ? out[oc] + bias.data[oc] : out[oc];
            out[oc] = ApplyActivation(acc, kActivation);
          }
          out += cout;
        });
  });
  return true;
}

// Int8 outputs are too narrow to hold running sums, so the channels are processed in blocks
// through a fixed stack buffer, and the window is walked again for each block. No heap memory is
// needed, whatever the channel count.
bool DepthwiseConv2DInt8(const ConvParams& params, int32_t depth_multiplier,
                         const ConvQuantization& quant, const Shape4& input_shape,
                         Span<const int8_t> input, const Shape4& filter_shape,
                         Span<const int8_t> weights, Span<const int32_t> bias,
                         const Shape4& output_shape, Span<int8_t> output) {
  Window win;
  if (!DepthwiseShapesFit(params, depth_multiplier, input_shape, filter_shape, output_shape,
                          &win)) {
    return false;
  }
  if (!Holds(input, input_shape) || !Holds(weights, filter_shape) || !Holds(output, output_shape)) {
    return false;
  }
  const size_t cin = static_cast<size_t>(input_shape.c);
  const size_t dm = static_cast<size_t>(depth_multiplier);
  const size_t cout = static_cast<size_t>(filter_shape.c);
  if (bias.data != nullptr && bias.size != cout) return false;
  if (!QuantizationFits(quant, cout)) return false;

  const size_t filter_row = static_cast<size_t>(filter_shape.w) * cout;
  const int32_t offset = -quant.input_zp;
  const bool per_channel = quant.multipliers.size != 1;
  // The int32 accumulators of a position are kept in a small buffer, a block
  // of channels at a time, so that the input pixel is read once per tap.
  constexpr size_t kBlock = 32;
  int32_t acc[kBlock];
  int8_t* out = output.data;
  const size_t row = static_cast<size_t>(input_shape.w) * cin;
  const size_t image = static_cast<size_t>(input_shape.h) * row;
  for (int32_t b = 0; b < input_shape.n; ++b) {
    for (int32_t oy = 0; oy < win.out.h; ++oy) {
      const int32_t y0 = oy * params.stride_h - win.out.pad_top;
      for (int32_t ox = 0; ox < win.out.w; ++ox) {
        const int32_t x0 = ox * params.stride_w - win.out.pad_left;
        for (size_t oc0 = 0; oc0 < cout; oc0 += kBlock) {
          // The last block may be shorter: 40 channels are done as 32 and then 8.
          const size_t n = cout - oc0 < kBlock ? cout - oc0 : kBlock;
          for (size_t i = 0; i < n; ++i) acc[i] = 0;
          for (int32_t ky = 0; ky < win.kh; ++ky) {
            const int32_t iy = y0 + ky * params.dilation_h;
            if (iy < 0 || iy >= input_shape.h) continue;
            for (int32_t kx = 0; kx < win.kw; ++kx) {
              const int32_t ix = x0 + kx * params.dilation_w;
              if (ix < 0 || ix >= input_shape.w) continue;
              const int8_t* x = input.data + static_cast<size_t>(b) * image +
                                static_cast<size_t>(iy) * row + static_cast<size_t>(ix) * cin;
              const int8_t* w = weights.data + static_cast<size_t>(ky) * filter_row +
                                static_cast<size_t>(kx) * cout + oc0;
              // A block can begin in the middle of an input channel's group. With dm 3, the block
              // at oc0 = 32 starts at input channel 10 with m = 2, so it takes one more output
              // from channel 10 before moving to 11.
              size_t ic = oc0 / dm;
              size_t m = oc0 % dm;
              int32_t xv = static_cast<int32_t>(x[ic]) + offset;
              for (size_t i = 0; i < n; ++i) {
                acc[i] += xv * static_cast<int32_t>(w[i]);
                // The i + 1 < n condition stops the step to the next input channel after the last
                // output of the block. Without it, the final block would read x[cin], one past the
                // pixel and, at the last pixel, past the input.
                if (++m == dm && i + 1 < n) {
                  m = 0;
                  xv = static_cast<int32_t>(x[++ic]) + offset;
                }
              }
            }
          }
          // Blocks and the channels inside them both ascend, so the results can be appended
          // through out in output order.
          for (size_t i = 0; i < n; ++i) {
            const size_t oc = oc0 + i;
            int32_t a = acc[i];
            if (bias.data != nullptr) a += bias.data[oc];
            const size_t q = per_channel ? oc : 0;
            *out++ = Requantize(a, quant.multipliers.data[q], quant.shifts.data[q], quant.output_zp,
                                quant.range);
          }
        }
      }
    }
  }
  return true;
}

// The sizes alone define the layout: 12 weights with 4 units give a depth of 3, 6 inputs then make
// 2 batches, and the output must hold 8 values. It shares DotInt8 and Requantize with the
// convolutions.
bool FullyConnectedInt8(Span<const int8_t> input, int32_t input_zp, Span<const int8_t> weights,
                        Span<const int32_t> bias, Span<int8_t> output, size_t units,
                        Span<const int32_t> multipliers, Span<const int32_t> shifts,
                        int32_t output_zp, Int8Range range) {
  if (units == 0 || weights.size % units != 0) return false;
  const size_t depth = weights.size / units;
  // Empty weights give depth 0, which must be caught before it is used as a divisor.
  if (depth == 0 || input.size % depth != 0) return false;
  const size_t batches = input.size / depth;
  if (output.size != batches * units) return false;
  if (input.data == nullptr || weights.data == nullptr || output.data == nullptr) return false;
  if (bias.data != nullptr && bias.size != units) return false;
  // The arguments are gathered into a ConvQuantization only to pass the same checks as the
  // convolutions, with units as the channel count.
  ConvQuantization quant;
  quant.input_zp = input_zp;
  quant.output_zp = output_zp;
  quant.multipliers = multipliers;
  quant.shifts = shifts;
  quant.range = range;
  if (!QuantizationFits(quant, units)) return false;

  const int32_t offset = -input_zp;
  const bool per_channel = multipliers.size != 1;
  const int8_t* in = input.data;
  int8_t* out = output.data;
  for (size_t b = 0; b < batches; ++b, in += depth) {
    // The weights restart for each batch, while in moves on by one input vector.
    const int8_t* w = weights.data;
    for (size_t o = 0; o < units; ++o, w += depth) {
      int32_t acc = DotInt8(in, w, depth, offset, 0);
      if (bias.data != nullptr) acc += bias.data[o];
      const size_t q = per_channel ? o : 0;
      *out++ = Requantize(acc, multipliers.data[q], shifts.data[q], output_zp, range);
    }
  }
  return true;
}

}  // namespace tflite
