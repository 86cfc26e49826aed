// CONV_2D, DEPTHWISE_CONV_2D and int8 FULLY_CONNECTED against references
// written here: the float kernels bit for bit against a loop doing the same
// float operations in the documented order and close to double arithmetic;
// the int8 kernels exactly against double-precision real arithmetic followed
// by the format's integer rounding, and within one step of plain rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace {

using tflite::ConvParams;
using tflite::ConvQuantization;
using tflite::Int8Range;
using tflite::Padding;
using tflite::QuantParams;
using tflite::Shape4;
using tflite::Span;

// A linear congruential generator modulo 2^32: the unsigned arithmetic wraps by definition, so a
// given seed yields the same data on each run and a failure can be reproduced.
struct Rng {
  uint32_t s;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  // Takes the top byte, because the low bits of a generator with a power-of-two modulus repeat
  // after short periods. Bytes 0..255 map to -128..127, so both int8 extremes occur.
  int8_t Int8() { return static_cast<int8_t>(static_cast<int32_t>(Next() >> 24) - 128); }
  float Uniform(float lo, float hi) {
    // The 24 bits kept convert to float without rounding, and dividing by 2^24 gives a fraction
    // below one that is then scaled into the interval.
    return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f;
  }
  // Both ends are included, hence the + 1: -40000..40000 has 80001 values. The interval must not
  // span all 2^32 values, or the divisor would wrap to zero.
  int32_t Between(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
  }
};

template <typename T>
Span<const T> In(const std::vector<T>& v) {
  // An empty vector becomes a null span of size zero, which is how a layer without bias is passed
  // to the kernels.
  return {v.empty() ? nullptr : v.data(), v.size()};
}
template <typename T>
Span<T> Out(std::vector<T>& v) {
  return {v.data(), v.size()};
}

// One layer: input shape, filter size, output channels (CONV_2D) or depth
// multiplier (DEPTHWISE_CONV_2D), window, activation and quantization.
struct Case {
  const char* name;
  Shape4 input;
  int32_t kh, kw;
  // The same number is read in two ways: 2 with a 4-channel input means 2 output channels for
  // CONV_2D but 4 * 2 = 8 for DEPTHWISE_CONV_2D.
  int32_t channels;  // cout, or the depth multiplier
  int32_t stride_h, stride_w, dilation_h, dilation_w;
  Padding padding;
  TfLiteFusedActivation activation;
  // The zero points, output scale and gain matter to the int8 checks; the float checks ignore
  // them.
  int32_t input_zp, output_zp;
  bool bias;
  bool per_channel;
  double output_scale;
  double gain;  // > 1: outputs spread beyond the int8 range
};

// Output size and top/left padding as the format defines them.
struct Geometry {
  int32_t oh, ow, pad_top, pad_left;
};
// The extent is the span of the dilated filter: k = 3 with d = 2 covers 5 positions. VALID then
// gives (9 - 5) / 2 + 1 = 3 windows for in = 9, s = 2, and needs extent <= in for a meaningful
// result. SAME ignores the filter and rounds in / s up: 7 with stride 2 gives (7 + 1) / 2 = 4.
int32_t RefOut(int32_t in, int32_t k, int32_t s, int32_t d, Padding p) {
  const int32_t extent = d * (k - 1) + 1;
  return p == Padding::kValid ? (in - extent) / s + 1 : (in + s - 1) / s;
}
int32_t RefPad(int32_t in, int32_t k, int32_t s, int32_t d, Padding p) {
  if (p == Padding::kValid) return 0;
  const int32_t out = RefOut(in, k, s, d, p);
  // Half of the padding goes before the input, rounded down: in = 6, k = 3, s = 2 needs 4 + 3 - 6
  // = 1 in total, so 0 before. The max covers strides that step past the filter: in = 6, k = 1, s
  // = 3 gives 3 + 1 - 6 = -2, which must count as no padding.
  return std::max(0, ((out - 1) * s + d * (k - 1) + 1 - in) / 2);
}
Geometry RefGeometry(const Case& c) {
  // The list fills Geometry by position, so its order has to follow the field order: both sizes,
  // then both paddings.
  return {RefOut(c.input.h, c.kh, c.stride_h, c.dilation_h, c.padding),
          RefOut(c.input.w, c.kw, c.stride_w, c.dilation_w, c.padding),
          RefPad(c.input.h, c.kh, c.stride_h, c.dilation_h, c.padding),
          RefPad(c.input.w, c.kw, c.stride_w, c.dilation_w, c.padding)};
}

// Carries just the window and the activation. Quantization travels in ConvQuantization, and the
// depth multiplier is a separate argument of the depthwise kernels.
ConvParams Params(const Case& c) {
  ConvParams p;
  p.stride_h = c.stride_h;
  p.stride_w = c.stride_w;
  p.dilation_h = c.dilation_h;
  p.dilation_w = c.dilation_w;
  p.padding = c.padding;
  p.activation = c.activation;
  return p;
}

// A layer's tensors and shapes.
struct Layer {
  bool depthwise;
  Shape4 input, filter, output;
  // Output channels after the depth multiplier has been applied, so it is the count for bias and
  // per-channel scales in both kinds of layer.
  int32_t cout;
};
Layer MakeLayer(const Case& c, bool depthwise) {
  Layer l;
  l.depthwise = depthwise;
  l.input = c.input;
  l.cout = depthwise ? c.input.c * c.channels : c.channels;
  // The two filter layouts differ: depthwise keeps its output channels in the last dimension with
  // a leading 1, while CONV_2D puts them first and the input depth last. For 4 input channels,
  // channels = 2 and a 3x3 window these are {1, 3, 3, 8} and {2, 3, 3, 4}.
  l.filter = depthwise ? Shape4{1, c.kh, c.kw, l.cout} : Shape4{c.channels, c.kh, c.kw, c.input.c};
  const Geometry g = RefGeometry(c);
  l.output = Shape4{c.input.n, g.oh, g.ow, l.cout};
  return l;
}

// Calls f(output index, output channel, taps) for every output in NHWC
// order, taps = (input index, weight index) pairs in ky, kx, ic order for the
// window positions inside the input.
void ForEachOutput(
    const Case& c, const Layer& l,
    const std::function<void(size_t, int32_t, const std::vector<std::pair<size_t, size_t>>&)>& f) {
  const Geometry g = RefGeometry(c);
  const Shape4& in = l.input;
  // One buffer is cleared and refilled for each output, so a callback must use the taps before it
  // returns and not keep the reference.
  std::vector<std::pair<size_t, size_t>> taps;
  size_t o = 0;
  for (int32_t b = 0; b < in.n; ++b)
    for (int32_t oy = 0; oy < g.oh; ++oy)
      for (int32_t ox = 0; ox < g.ow; ++ox)
        for (int32_t oc = 0; oc < l.cout; ++oc, ++o) {
          taps.clear();
          for (int32_t ky = 0; ky < c.kh; ++ky)
            for (int32_t kx = 0; kx < c.kw; ++kx) {
              // Dilation spreads the filter rows and the stride moves the window. With pad_top =
              // 1, the first window has ky = 0 at row -1, which lies in the padding.
              const int32_t iy = oy * c.stride_h - g.pad_top + ky * c.dilation_h;
              const int32_t ix = ox * c.stride_w - g.pad_left + kx * c.dilation_w;
              // Padding stands for real zero, so leaving the tap out is the same as adding
              // nothing. In the int8 layers this equals padding with the input zero point, as x -
              // zp is then 0. Windows at the edges therefore have fewer taps than the filter has
              // positions.
              if (iy < 0 || iy >= in.h || ix < 0 || ix >= in.w) continue;
              // The flat NHWC index of channel 0 of this pixel. The cast on b makes the whole
              // chain size_t, which is fine for iy and ix because negative values were skipped
              // above.
              const size_t pixel = ((static_cast<size_t>(b) * in.h + iy) * in.w + ix) * in.c;
              if (l.depthwise) {
                // Consecutive output channels share an input channel: with a multiplier of 2,
                // outputs 0 and 1 read input 0, and outputs 2 and 3 read input 1. The weight index
                // treats oc as the fastest-moving dimension, matching {1, kh, kw, cout}.
                taps.emplace_back(pixel + oc / c.channels,
                                  (static_cast<size_t>(ky) * c.kw + kx) * l.cout + oc);
              } else {
                // Here each output reads the full input depth, and oc is the slowest weight
                // dimension, matching {cout, kh, kw, cin}. Keeping ic innermost matters to the
                // float check, whose sum depends on the order of the taps.
                for (int32_t ic = 0; ic < in.c; ++ic)
                  taps.emplace_back(
                      pixel + ic, ((static_cast<size_t>(oc) * c.kh + ky) * c.kw + kx) * in.c + ic);
              }
            }
          // The counter o advances together with oc, the innermost dimension, so it is the flat
          // index of this value in the output tensor.
          f(o, oc, taps);
        }
}

double ClampReal(double v, TfLiteFusedActivation a) {
  switch (a) {
    case kTfLiteActRelu:
      return std::max(v, 0.0);
    case kTfLiteActRelu1:
      return std::min(std::max(v, -1.0), 1.0);
    case kTfLiteActRelu6:
      return std::min(std::max(v, 0.0), 6.0);
    // Activations that are not one of the three clamps, kTfLiteActNone among them, pass the value
    // through.
    default:
      return v;
  }
}
// Going through double loses nothing: a float converts exactly, and the bounds -1, 0, 1 and 6 are
// exact in both types. The result can thus still be compared bit for bit.
float ClampFloat(float v, TfLiteFusedActivation a) {
  return static_cast<float>(ClampReal(static_cast<double>(v), a));
}

// ---------------------------------------------------------------- float

void CheckFloat(const Case& c, bool depthwise) {
  SCOPED_TRACE(c.name);
  const Layer l = MakeLayer(c, depthwise);
  // The seed comes from the layer's shape, so cases of different sizes draw different data and
  // each case stays repeatable. The draws below run in a fixed order (input, weights, bias);
  // reordering them changes the data.
  Rng rng{0x5eed0000u + static_cast<uint32_t>(l.input.elements() * 7 + l.cout)};
  std::vector<float> x(l.input.elements()), w(l.filter.elements()), bias;
  for (float& v : x) v = rng.Uniform(-1.0f, 1.0f);
  for (float& v : w) v = rng.Uniform(-2.0f, 2.0f);
  if (c.bias) {
    bias.resize(static_cast<size_t>(l.cout));
    for (float& v : bias) v = rng.Uniform(-1.0f, 1.0f);
  }
  // The filler lets an output that the kernel does not write show up as a mismatch.
  std::vector<float> got(l.output.elements(), -99.0f);
  const bool ok = depthwise
                      ? tflite::DepthwiseConv2DFloat(Params(c), c.channels, l.input, In(x),
                                                     l.filter, In(w), In(bias), l.output, Out(got))
                      : tflite::Conv2DFloat(Params(c), l.input, In(x), l.filter, In(w), In(bias),
                                            l.output, Out(got));
  ASSERT_TRUE(ok);
  size_t clamped = 0;
  ForEachOutput(c, l, [&](size_t o, int32_t oc, const std::vector<std::pair<size_t, size_t>>& t) {
    float acc = 0.0f;
    double exact = 0.0, magnitude = 0.0;
    for (const auto& [i, k] : t) {
      // Float addition is not associative, so the bits of the result depend on this sequence:
      // start at zero, add the products in tap order, then the bias last. Changing the order here
      // or in the kernel can break the equality below.
      acc = acc + x[i] * w[k];
      // The product of two floats needs at most 48 significant bits, so it is exact in double and
      // just the additions can round.
      exact += static_cast<double>(x[i]) * w[k];
      magnitude += std::fabs(static_cast<double>(x[i]) * w[k]);
    }
    if (c.bias) {
      acc = acc + bias[oc];
      exact += bias[oc];
      magnitude += std::fabs(bias[oc]);
    }
    const float want = ClampFloat(acc, c.activation);
    if (want != acc) ++clamped;
    uint32_t got_bits, want_bits;
    // Comparing bit patterns also tells 0.0 from -0.0, which a comparison of the float values
    // would treat as equal.
    std::memcpy(&got_bits, &got[o], 4);
    std::memcpy(&want_bits, &want, 4);
    EXPECT_EQ(got_bits, want_bits) << "output " << o << ": " << got[o] << " vs " << want;
    // A float operation rounds by at most 2^-24 relative, and a term passes through no more than
    // its own product and the additions after it. Summing absolute values keeps the bound valid
    // when terms cancel. For 9 taps it is 11 * 2^-24, about 6.6e-7, times the magnitude. Clamping
    // both sides to the same bounds cannot move them further apart.
    const double tol = static_cast<double>(t.size() + 2) * std::ldexp(1.0, -24) * magnitude;
    EXPECT_NEAR(got[o], ClampReal(exact, c.activation), tol) << "output " << o;
  });
  // The activation must have had something to do in the cases that have one.
  if (c.activation != kTfLiteActNone) {
    EXPECT_GT(clamped, 0u);
  }
}

// ---------------------------------------------------------------- int8

// Per-channel weight scales spanning more than three orders of magnitude, or
// one scale.
std::vector<float> WeightScales(int32_t channels, bool per_channel) {
  static const float kScales[] = {2e-3f, 3e-5f, 4e-2f, 5e-4f, 1e-1f, 7e-3f};
  // One element serves all channels, so readers of the result must use index 0 for a per-tensor
  // layer instead of the channel number.
  if (!per_channel) return {4e-3f};
  std::vector<float> s(static_cast<size_t>(channels));
  // The list repeats after six channels: channel 6 has the scale of channel 0. Neighbouring
  // channels differ, so applying the wrong channel's multiplier changes the expected results.
  for (size_t i = 0; i < s.size(); ++i) s[i] = kScales[i % 6];
  return s;
}

// The quantized fused-activation range, from the real bounds.
Int8Range RefRange(TfLiteFusedActivation a, double scale, int32_t zp) {
  // Rounds halves away from zero, adds the zero point, then saturates to int8. With scale 0.075
  // and zero point -20, q(6.0) is 80 - 20 = 60. With scale 0.05 and zero point 127, both q(0.0)
  // and q(6.0) give 127, leaving a range of a single value.
  auto q = [&](double v) {
    return static_cast<int32_t>(std::min(127.0, std::max(-128.0, zp + std::round(v / scale))));
  };
  switch (a) {
    case kTfLiteActRelu:
      return {q(0.0), 127};
    case kTfLiteActRelu1:
      return {q(-1.0), q(1.0)};
    case kTfLiteActRelu6:
      return {q(0.0), q(6.0)};
    default:
      return {-128, 127};
  }
}

// weight_scales, multipliers and shifts have equal length: one entry, or one per output channel. A
// bias value counts steps of input_scale times its channel's weight scale, the same unit as the
// accumulator.
struct Int8Layer {
  double input_scale;
  std::vector<float> weight_scales;
  std::vector<int8_t> x, w;
  std::vector<int32_t> bias;
  std::vector<int32_t> multipliers, shifts;
};

// Data, scales and the encoded multipliers. The input scale is chosen so that
// outputs come out at about 40 quantization steps (times gain) for the
// median channel scale.
Int8Layer MakeInt8(const Case& c, const Layer& l, size_t taps_per_output, uint32_t seed) {
  Int8Layer q;
  Rng rng{seed};
  q.x.resize(l.input.elements());
  q.w.resize(l.filter.elements());
  for (int8_t& v : q.x) v = rng.Int8();
  for (int8_t& v : q.w) v = rng.Int8();
  if (c.bias) {
    q.bias.resize(static_cast<size_t>(l.cout));
    for (int32_t& v : q.bias) v = rng.Between(-40000, 40000);
  }
  q.weight_scales = WeightScales(l.cout, c.per_channel);
  // The size of a sum of independent products with random signs grows with the square root of
  // their number, not with the number itself. For 9 taps this estimate is 3 * 150 * 74 = 33300.
  const double typical_acc = std::sqrt(static_cast<double>(taps_per_output)) * 150.0 * 74.0;
  // Solves input_scale * 2e-3 * typical_acc = 40 * gain * output_scale. For 64 taps, output scale
  // 0.004 and gain 20 the right side is 3.2 and typical_acc is 88800, so the input scale is about
  // 0.018. Typical outputs then lie some 800 steps from zero, well past the int8 limits.
  q.input_scale = c.output_scale * 40.0 * c.gain / (typical_acc * 2e-3);
  q.multipliers.resize(q.weight_scales.size());
  q.shifts.resize(q.weight_scales.size());
  // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and so cannot be
  // used in a function that returns one.
  EXPECT_TRUE(tflite::QuantizeChannelMultipliers(q.input_scale, In(q.weight_scales), c.output_scale,
                                                 Out(q.multipliers), Out(q.shifts)));
  return q;
}

// The expected int8 output from the real accumulator: exactly, through the
// format's integer rounding (the multiplier encoded as the kit does), and
// approximately, through plain rounding of the real result.
struct Int8Expect {
  int32_t exact, rounded;
};
Int8Expect ExpectInt8(double real_acc, double acc_scale, double output_scale, int32_t output_zp,
                      Int8Range range) {
  // Undoes the scaling to get back the integer accumulator. The quotient is a whole number apart
  // from tiny double errors, which llround removes. The largest layer here has 153 taps of at most
  // 255 * 128 each, about 5 million, so the value fits in int32.
  const auto acc = static_cast<int32_t>(std::llround(real_acc / acc_scale));
  int32_t m = 0;
  int shift = 0;
  // The ratio must be the one given to QuantizeChannelMultipliers for the same channel, otherwise
  // the encoded multiplier could differ in its last bits and the exact comparison would fail.
  EXPECT_TRUE(tflite::QuantizeMultiplier(acc_scale / output_scale, &m, &shift));
  // Works in 64 bits so that adding the zero point to a scaled value near the int32 limits cannot
  // overflow before the clamp.
  auto clamp = [&](int64_t v) {
    return static_cast<int32_t>(std::min<int64_t>(range.max, std::max<int64_t>(range.min, v)));
  };
  // The first value uses the kit's own multiplier helpers, so an error inside them would appear on
  // both sides of the exact comparison. The second does without them, and the one-step check
  // against it covers that gap.
  return {
      clamp(static_cast<int64_t>(tflite::MultiplyByQuantizedMultiplier(acc, m, shift)) + output_zp),
      clamp(std::llround(real_acc / output_scale) + output_zp)};
}

void CheckInt8(const Case& c, bool depthwise) {
  SCOPED_TRACE(c.name);
  const Layer l = MakeLayer(c, depthwise);
  // The tap count of a full window, used just to pick the input scale; edge windows under SAME
  // have fewer.
  const size_t taps = static_cast<size_t>(c.kh) * c.kw * (depthwise ? 1 : c.input.c);
  Int8Layer q = MakeInt8(c, l, taps, 0xc0ffee00u + static_cast<uint32_t>(l.filter.elements()));
  ConvQuantization quant;
  quant.input_zp = c.input_zp;
  quant.output_zp = c.output_zp;
  quant.multipliers = In(q.multipliers);
  quant.shifts = In(q.shifts);
  // The kernel gets the range computed by the kit, while the expected values use RefRange.
  // Asserting that they agree first keeps a wrong range from surfacing as a long list of output
  // mismatches.
  quant.range = tflite::ActivationRangeInt8(c.activation, QuantParams{c.output_scale, c.output_zp});
  const Int8Range range = RefRange(c.activation, c.output_scale, c.output_zp);
  ASSERT_EQ(quant.range.min, range.min);
  ASSERT_EQ(quant.range.max, range.max);

  std::vector<int8_t> got(l.output.elements(), 0x55);
  const bool ok =
      depthwise ? tflite::DepthwiseConv2DInt8(Params(c), c.channels, quant, l.input, In(q.x),
                                              l.filter, In(q.w), In(q.bias), l.output, Out(got))
                : tflite::Conv2DInt8(Params(c), quant, l.input, In(q.x), l.filter, In(q.w),
                                     In(q.bias), l.output, Out(got));
  ASSERT_TRUE(ok);
  size_t at_bounds = 0, inside = 0;
  ForEachOutput(c, l, [&](size_t o, int32_t oc, const std::vector<std::pair<size_t, size_t>>& t) {
    // weight_scales has a single entry when the layer is per tensor, so indexing it by oc would
    // run past the end.
    const double ws = q.weight_scales[c.per_channel ? static_cast<size_t>(oc) : 0];
    double real = 0.0;
    // Real input times real weight. Weights have no zero point, so only the input is shifted; with
    // a zero point of 127 the shifted input spans -255..0.
    for (const auto& [i, k] : t) real += q.input_scale * (q.x[i] - c.input_zp) * (ws * q.w[k]);
    if (c.bias) real += q.input_scale * ws * q.bias[oc];
    const Int8Expect e = ExpectInt8(real, q.input_scale * ws, c.output_scale, c.output_zp, range);
    EXPECT_EQ(got[o], e.exact) << "output " << o << " channel " << oc;
    EXPECT_LE(std::abs(got[o] - e.rounded), 1) << "output " << o << " channel " << oc;
    if (got[o] == range.min || got[o] == range.max)
      ++at_bounds;
    else
      ++inside;
  });
  // The data reach the clamp, and (but for degenerate ranges) not only it.
  EXPECT_GT(at_bounds, 0u);
  // The relu6_zp_max case quantizes to {127, 127}, where no output can lie strictly inside, so
  // narrow ranges skip this check.
  if (range.max - range.min > 8) {
    EXPECT_GT(inside, 0u);
  }
}

// clang-format off
const Case kCases[] = {
    // name, input, kh, kw, channels, stride h/w, dilation h/w, padding, activation,
    // input zp, output zp, bias, per channel, output scale, gain
    {"valid_stride1", {1, 5, 5, 3}, 3, 3, 4, 1, 1, 1, 1, Padding::kValid, kTfLiteActNone,
     0, 0, true, true, 0.05, 1.0},
    {"same_stride2_relu_zp_min", {2, 7, 6, 4}, 3, 3, 2, 2, 2, 1, 1, Padding::kSame, kTfLiteActRelu,
     -128, -128, true, true, 0.02, 1.0},
    {"same_dilation2_relu6", {1, 8, 8, 5}, 3, 3, 2, 1, 1, 2, 2, Padding::kSame, kTfLiteActRelu6,
     127, -20, false, true, 0.075, 1.5},
    {"relu6_zp_max", {1, 6, 5, 4}, 3, 3, 2, 1, 1, 1, 1, Padding::kSame, kTfLiteActRelu6,
     127, 127, true, true, 0.05, 1.0},
    {"valid_stride2_dilation2_relu1", {1, 9, 10, 8}, 3, 2, 1, 2, 1, 2, 1, Padding::kValid, kTfLiteActRelu1,
     5, -7, true, false, 0.01, 2.5},
    {"same_even_kernel_saturating", {1, 6, 6, 8}, 2, 2, 1, 1, 1, 1, 1, Padding::kSame, kTfLiteActNone,
     -128, 127, true, true, 0.1, 16.0},
    {"pointwise_odd_depth", {3, 4, 4, 9}, 1, 1, 3, 1, 1, 1, 1, Padding::kValid, kTfLiteActRelu,
     127, -128, false, true, 0.03, 4.0},
    {"kernel_wider_than_input", {1, 3, 3, 2}, 5, 5, 3, 2, 2, 1, 1, Padding::kSame, kTfLiteActNone,
     0, 0, true, false, 0.04, 4.0},
    {"many_channels", {1, 4, 4, 17}, 3, 3, 3, 1, 2, 1, 1, Padding::kSame, kTfLiteActRelu1,
     -3, 60, true, true, 0.02, 1.0},
};
// clang-format on

TEST(Conv2D, FloatMatchesTheDocumentedOrderBitForBit) {
  // A fatal assertion in the helper ends just that call, so the loop still runs the remaining
  // cases, and the trace with the case name tells which one failed.
  for (const Case& c : kCases) CheckFloat(c, false);
}

TEST(DepthwiseConv2D, FloatMatchesTheDocumentedOrderBitForBit) {
  for (const Case& c : kCases) CheckFloat(c, true);
}

TEST(Conv2D, Int8MatchesRealArithmeticThenTheFormatsRounding) {
  for (const Case& c : kCases) CheckInt8(c, false);
}

TEST(DepthwiseConv2D, Int8MatchesRealArithmeticThenTheFormatsRounding) {
  for (const Case& c : kCases) CheckInt8(c, true);
}

// ------------------------------------------------------ FULLY_CONNECTED int8

struct FcCase {
  const char* name;
  // depth is the number of inputs to each unit: the input holds batches * depth values, the
  // weights units * depth and the output batches * units.
  size_t batches, depth, units;
  int32_t input_zp, output_zp;
  bool bias, per_channel;
  TfLiteFusedActivation activation;
  double output_scale, gain;
};

// The depths 16 and 64 are multiples of four while 1, 7 and 33 are not, so both row lengths that
// divide evenly and rows with a remainder are checked.
const FcCase kFcCases[] = {
    {"single_depth", 2, 1, 3, 0, 0, true, true, kTfLiteActNone, 0.01, 1.0},
    {"depth_multiple_of_four", 1, 16, 5, -128, -128, true, true, kTfLiteActRelu, 0.02, 1.0},
    {"odd_depth_zp_max", 3, 33, 4, 127, 127, false, true, kTfLiteActNone, 0.05, 1.0},
    {"per_tensor_relu6", 2, 7, 6, 9, -100, true, false, kTfLiteActRelu6, 0.05, 1.0},
    {"saturating_relu1", 1, 64, 6, -128, 0, true, true, kTfLiteActRelu1, 0.004, 20.0},
};

TEST(FullyConnected, Int8MatchesRealArithmeticThenTheFormatsRounding) {
  for (const FcCase& f : kFcCases) {
    SCOPED_TRACE(f.name);
    // The same layer as a 1x1 convolution over a batches x 1 x 1 x depth
    // input, which gives the data and scales.
    Case c{};
    c.name = f.name;
    c.input = {static_cast<int32_t>(f.batches), 1, 1, static_cast<int32_t>(f.depth)};
    c.kh = c.kw = 1;
    c.channels = static_cast<int32_t>(f.units);
    c.stride_h = c.stride_w = c.dilation_h = c.dilation_w = 1;
    c.padding = Padding::kValid;
    c.activation = f.activation;
    c.input_zp = f.input_zp;
    c.output_zp = f.output_zp;
    c.bias = f.bias;
    c.per_channel = f.per_channel;
    c.output_scale = f.output_scale;
    c.gain = f.gain;
    // The filter becomes {units, 1, 1, depth}, whose flat index o * depth + k is the row-per-unit
    // weight layout that the fully connected kernel reads. That is why the generated weights can
    // be passed on unchanged.
    const Layer l = MakeLayer(c, false);
    Int8Layer q = MakeInt8(c, l, f.depth, 0xfc000000u + static_cast<uint32_t>(f.depth));
    // This range is not compared with RefRange directly. The expected values below are clamped to
    // RefRange, so a disagreement shows up as wrong outputs in the values that reach a bound.
    const Int8Range range =
        tflite::ActivationRangeInt8(f.activation, {f.output_scale, f.output_zp});
    std::vector<int8_t> got(f.batches * f.units, 0x55);
    ASSERT_TRUE(tflite::FullyConnectedInt8(In(q.x), f.input_zp, In(q.w), In(q.bias), Out(got),
                                           f.units, In(q.multipliers), In(q.shifts), f.output_zp,
                                           range));
    size_t at_bounds = 0;
    for (size_t b = 0; b < f.batches; ++b) {
      for (size_t o = 0; o < f.units; ++o) {
        const double ws = q.weight_scales[f.per_channel ? o : 0];
        double real = 0.0;
        // Row b of the input against row o of the weights; there is no padding, so each sum has
        // exactly depth terms.
        for (size_t k = 0; k < f.depth; ++k)
          real += q.input_scale * (q.x[b * f.depth + k] - f.input_zp) * (ws * q.w[o * f.depth + k]);
        if (f.bias) real += q.input_scale * ws * q.bias[o];
        const Int8Expect e = ExpectInt8(real, q.input_scale * ws, f.output_scale, f.output_zp,
                                        RefRange(f.activation, f.output_scale, f.output_zp));
        const int32_t v = got[b * f.units + o];
        EXPECT_EQ(v, e.exact) << "batch " << b << " unit " << o;
        EXPECT_LE(std::abs(v - e.rounded), 1) << "batch " << b << " unit " << o;
        if (v == range.min || v == range.max) ++at_bounds;
      }
    }
    // Checked per case: without an output on a bound, the clamp would have gone untested for that
    // layer.
    EXPECT_GT(at_bounds, 0u);
  }
}

// ------------------------------------------------------------- geometry

TEST(ConvGeometry, OutputSizeAndPaddingFollowTheFormat) {
  struct Literal {
    int32_t in, k, s, d;
    Padding p;
    int32_t out, pad;
  };
  // Worked by hand from the window placement.
  const Literal literals[] = {
      {5, 3, 2, 1, Padding::kSame, 3, 1},   {6, 3, 2, 1, Padding::kSame, 3, 0},
      {4, 2, 1, 1, Padding::kSame, 4, 0},   {7, 3, 1, 2, Padding::kValid, 3, 0},
      {3, 5, 2, 1, Padding::kSame, 2, 2},   {8, 3, 1, 2, Padding::kSame, 8, 2},
      {10, 2, 3, 1, Padding::kValid, 3, 0},
  };
  for (const Literal& t : literals) {
    // -1 is neither a valid size nor a valid padding, so a result that is not written fails the
    // comparison.
    int32_t out = -1, pad = -1;
    // One row traced: in = 8, k = 3, s = 1, d = 2 under SAME has extent 5 and 8 windows, so the
    // padding is 7 + 5 - 8 = 4, of which 2 come first. For in = 10, k = 2, s = 3 under VALID,
    // windows start at 0, 3 and 6; one at 9 would need an eleventh element.
    ASSERT_TRUE(tflite::ComputeConvDimension(t.in, t.k, t.s, t.d, t.p, &out, &pad)) << t.in;
    EXPECT_EQ(out, t.out) << t.in << " " << t.k << " " << t.s << " " << t.d;
    EXPECT_EQ(pad, t.pad) << t.in << " " << t.k << " " << t.s << " " << t.d;
  }
  // Over a sweep: VALID keeps every window inside and as many as fit; SAME
  // gives ceil(in / stride) windows with the padding split evenly, the odd
  // one after.
  for (int32_t in = 1; in <= 12; ++in)
    for (int32_t k = 1; k <= 5; ++k)
      for (int32_t s = 1; s <= 3; ++s)
        for (int32_t d = 1; d <= 3; ++d) {
          const int32_t extent = d * (k - 1) + 1;
          int32_t out = -1, pad = -1;
          const bool valid = tflite::ComputeConvDimension(in, k, s, d, Padding::kValid, &out, &pad);
          // VALID must fail exactly when the dilated filter is longer than the input: k = 3 with d
          // = 3 spans 7, so it is refused for in = 6 and gives one window for in = 7.
          ASSERT_EQ(valid, extent <= in);
          if (valid) {
            EXPECT_EQ(pad, 0);
            // The last window ends within the input, and the next check shows that one more window
            // would not.
            EXPECT_LE((out - 1) * s + extent, in);
            EXPECT_GT(out * s + extent, in);
          }
          ASSERT_TRUE(tflite::ComputeConvDimension(in, k, s, d, Padding::kSame, &out, &pad));
          // Together with the next line this pins down the rounded-up quotient without dividing as
          // RefOut does: for in = 7, s = 2 just out = 4 satisfies 4 * 2 >= 7 and 3 * 2 < 7.
          EXPECT_GE(out * s, in);
          EXPECT_LT((out - 1) * s, in);
          // Zero when the stride leaves input uncovered after the last window, where the plain
          // difference would be negative.
          const int32_t total = std::max(0, (out - 1) * s + extent - in);
          const int32_t after = total - pad;
          // A total of 3 splits into 1 before and 2 after. Putting the odd one first would make
          // after smaller than pad and fail.
          EXPECT_TRUE(after == pad || after == pad + 1) << in << " " << k << " " << s << " " << d;
        }
  int32_t out = 0, pad = 0;
  // A zero stride, a zero dilation and an empty input must each be reported as failure, even under
  // SAME, which accepted all positive sizes in the sweep.
  EXPECT_FALSE(tflite::ComputeConvDimension(4, 3, 0, 1, Padding::kSame, &out, &pad));
  EXPECT_FALSE(tflite::ComputeConvDimension(4, 3, 1, 0, Padding::kSame, &out, &pad));
  EXPECT_FALSE(tflite::ComputeConvDimension(0, 1, 1, 1, Padding::kSame, &out, &pad));

  tflite::ConvOutput o;
  ConvParams p;
  // Stride is set for the height alone and dilation for the width alone, so mixing up the axes
  // would change the results. The height is the literal row 5, 3, 2, 1 (3 windows, padding 1) and
  // the width the row 8, 3, 1, 2 (8 windows, padding 2).
  p.stride_h = 2;
  p.dilation_w = 2;
  p.padding = Padding::kSame;
  ASSERT_TRUE(tflite::ComputeConvOutput(Shape4{1, 5, 8, 1}, 3, 3, p, &o));
  EXPECT_EQ(o.h, 3);
  EXPECT_EQ(o.pad_top, 1);
  EXPECT_EQ(o.w, 8);
  EXPECT_EQ(o.pad_left, 2);
}

TEST(ConvGeometry, ActivationRangeIsTheQuantizedRealBounds) {
  struct Row {
    TfLiteFusedActivation a;
    double scale;
    int32_t zp;
    Int8Range want;
  };
  // In the row with scale 0.008 and zero point 100 the upper bound is 125 + 100 = 225 and
  // saturates to 127. The Tanh row shows that an activation which is not a clamp leaves the full
  // int8 range.
  const Row rows[] = {
      {kTfLiteActNone, 0.1, 5, {-128, 127}},
      {kTfLiteActRelu, 0.1, -10, {-10, 127}},
      {kTfLiteActRelu6, 0.05, -128, {-128, -8}},  // 6 / 0.05 = 120
      {kTfLiteActRelu6, 0.01, 0, {0, 127}},       // 600 saturates
      {kTfLiteActRelu1, 1.0 / 64, 0, {-64, 64}},
      {kTfLiteActRelu1, 0.008, 100, {-25, 127}},  // -1 / 0.008 = -125
      {kTfLiteActRelu1, 0.4, 0, {-3, 3}},         // 2.5 rounds away from zero
      {kTfLiteActTanh, 0.1, 0, {-128, 127}},
  };
  for (const Row& r : rows) {
    const Int8Range got = tflite::ActivationRangeInt8(r.a, {r.scale, r.zp});
    EXPECT_EQ(got.min, r.want.min) << r.a << " " << r.scale << " " << r.zp;
    EXPECT_EQ(got.max, r.want.max) << r.a << " " << r.scale << " " << r.zp;
  }
}

TEST(ConvGeometry, ChannelMultipliersEncodeTheScaleRatios) {
  const std::vector<float> ws = {1e-4f, 2e-2f, 3e-1f};
  std::vector<int32_t> m(3), s(3);
  ASSERT_TRUE(tflite::QuantizeChannelMultipliers(0.05, In(ws), 0.1, Out(m), Out(s)));
  for (size_t i = 0; i < ws.size(); ++i) {
    const double want = 0.05 * static_cast<double>(ws[i]) / 0.1;
    // The encoding stands for m * 2^(s - 31). A normalized m is at least 2^30, so rounding it to
    // an integer costs at most 2^-31 relative, about 4.7e-10, which is inside the tolerance.
    EXPECT_NEAR(m[i] * std::ldexp(1.0, s[i] - 31) / want, 1.0, 1e-9) << i;
  }
  std::vector<int32_t> short_shifts(2);
  // The output spans must match the number of scales. The call after it checks that a zero output
  // scale, for which the ratio has no finite value, is refused too.
  EXPECT_FALSE(tflite::QuantizeChannelMultipliers(0.05, In(ws), 0.1, Out(m), Out(short_shifts)));
  EXPECT_FALSE(tflite::QuantizeChannelMultipliers(0.05, In(ws), 0.0, Out(m), Out(s)));
}

// ------------------------------------------------------------- rejection

// A valid int8 convolution (4x4x4 input, 3x3 filter, 2 channels, VALID) that
// each row breaks in one way; the kernels must refuse and write nothing.
struct BrokenConv {
  // Left at its defaults, which have to mean stride 1, dilation 1 and VALID for the 2x2 output
  // below to fit a 4x4 input and a 3x3 filter.
  ConvParams params;
  int32_t depth_multiplier = 1;
  Shape4 input{1, 4, 4, 4}, filter{2, 3, 3, 4}, output{1, 2, 2, 2};
  // 4 * 4 * 4 = 64 inputs and 2 * 3 * 3 * 4 = 72 weights, all ones, so each accumulator is simply
  // the number of taps, 36.
  std::vector<int8_t> x = std::vector<int8_t>(64, 1), w = std::vector<int8_t>(72, 1);
  std::vector<int32_t> bias = std::vector<int32_t>(2, 0);
  // A multiplier of 2^30 stands for one half, and the shift of -1 halves it again, giving 1/4 and
  // an output of 36 / 4 = 9.
  std::vector<int32_t> m = std::vector<int32_t>(2, 1 << 30), s = std::vector<int32_t>(2, -1);
  ConvQuantization quant;
  size_t output_size = 8;
};

TEST(Conv2D, RefusesShapesThatDoNotFitAndWritesNothing) {
  struct Row {
    const char* name;
    std::function<void(BrokenConv&)> spoil;
  };
  // Spans must match their shapes exactly, not merely be long enough: 73 weights for 72 places and
  // 3 biases for 2 channels are refused just like a span that is too short.
  const Row rows[] = {
      {"valid as given", [](BrokenConv&) {}},
      {"output height", [](BrokenConv& u) { u.output.h = 3; }},
      {"output channels", [](BrokenConv& u) { u.output.c = 3; }},
      {"output batches", [](BrokenConv& u) { u.output.n = 2; }},
      {"filter depth", [](BrokenConv& u) { u.filter.c = 3; }},
      {"output span", [](BrokenConv& u) { u.output_size = 7; }},
      {"input span", [](BrokenConv& u) { u.x.resize(63); }},
      {"weights span", [](BrokenConv& u) { u.w.resize(73); }},
      {"bias size", [](BrokenConv& u) { u.bias.resize(3); }},
      {"stride 0", [](BrokenConv& u) { u.params.stride_w = 0; }},
      {"filter larger than input, VALID", [](BrokenConv& u) { u.filter.h = 5; }},
      {"three multipliers for two channels",
       [](BrokenConv& u) {
         u.m.resize(3);
         u.s.resize(3);
       }},
      {"shifts and multipliers differ", [](BrokenConv& u) { u.s.resize(1); }},
      {"input zero point 128", [](BrokenConv& u) { u.quant.input_zp = 128; }},
      {"output zero point -129", [](BrokenConv& u) { u.quant.output_zp = -129; }},
      {"empty range",
       [](BrokenConv& u) {
         u.quant.range = {10, 9};
       }},
      {"range beyond int8",
       [](BrokenConv& u) {
         u.quant.range = {-128, 128};
       }},
      {"shift 32", [](BrokenConv& u) { u.s[1] = 32; }},
      {"negative multiplier", [](BrokenConv& u) { u.m[0] = -1; }},
  };
  for (const Row& r : rows) {
    // Built anew for each row, so the damage done by one row does not carry over to the next.
    BrokenConv u;
    r.spoil(u);
    // The good row is recognised by its name, so renaming it in the table without changing this
    // string would make the test expect a refusal.
    const bool expect_ok = std::strcmp(r.name, "valid as given") == 0;
    // The spans are taken after spoil has run, because resizing a vector can move its storage and
    // changes the length; spans taken earlier could dangle or hide the fault.
    u.quant.multipliers = In(u.m);
    u.quant.shifts = In(u.s);
    std::vector<int8_t> out8(u.output_size, 0x5a);
    std::vector<float> out_f(u.output_size, 7.0f);
    // The float buffers copy the sizes of the int8 ones, so a row that breaks a span length breaks
    // it for the float kernel too.
    std::vector<float> xf(u.x.size(), 1.0f), wf(u.w.size(), 1.0f), bf(u.bias.size(), 0.0f);
    EXPECT_EQ(tflite::Conv2DInt8(u.params, u.quant, u.input, In(u.x), u.filter, In(u.w), In(u.bias),
                                 u.output, Out(out8)),
              expect_ok)
        << r.name;
    if (!expect_ok) {
      // The whole buffer must keep its filler, so a kernel has to finish its checks before it
      // stores the first output.
      EXPECT_EQ(out8, std::vector<int8_t>(u.output_size, 0x5a)) << r.name;
      // The float kernel has no quantization to spoil.
      if (u.m.size() == 2 && u.s.size() == 2 && u.quant.input_zp == 0 && u.quant.output_zp == 0 &&
          u.quant.range.min == -128 && u.quant.range.max == 127 && u.s[1] == -1 && u.m[0] >= 0) {
        // The condition compares both vector sizes before it reads u.s[1], and this order matters:
        // the row that shrinks the shifts to one element stops at the size test.
        EXPECT_FALSE(tflite::Conv2DFloat(u.params, u.input, In(xf), u.filter, In(wf), In(bf),
                                         u.output, Out(out_f)))
            << r.name;
        EXPECT_EQ(out_f, std::vector<float>(u.output_size, 7.0f)) << r.name;
      }
    } else {
      EXPECT_EQ(out8, std::vector<int8_t>(u.output_size, 9)) << "36 taps of 1 * 1, times 1/4";
      EXPECT_TRUE(tflite::Conv2DFloat(u.params, u.input, In(xf), u.filter, In(wf), In(bf), u.output,
                                      Out(out_f)));
      // The float kernel has no multiplier, so the 36 taps of 1 * 1 come out unscaled.
      EXPECT_EQ(out_f, std::vector<float>(u.output_size, 36.0f));
    }
  }
}

TEST(DepthwiseConv2D, RefusesShapesThatDoNotFitAndWritesNothing) {
  // 4x4x2 input, depth multiplier 2: filter {1, 3, 3, 4}, output {1, 2, 2, 4}.
  struct Row {
    const char* name;
    int32_t dm;
    Shape4 filter, output;
    size_t bias;
    bool ok;
  };
  // Rows keep the remaining sizes consistent, so that one rule fails at a time. With 2 filter
  // channels, output and bias are also 2, leaving 2 * 2 = 4 as the broken rule. The row with
  // filter batch 2 uses multiplier 1 so that its 2 channels are right.
  const Row rows[] = {
      {"valid as given", 2, {1, 3, 3, 4}, {1, 2, 2, 4}, 4, true},
      {"filter channels not cin * multiplier", 2, {1, 3, 3, 2}, {1, 2, 2, 2}, 2, false},
      {"filter batch 2", 1, {2, 3, 3, 2}, {1, 2, 2, 2}, 2, false},
      {"multiplier 0", 0, {1, 3, 3, 4}, {1, 2, 2, 4}, 4, false},
      {"output channels", 2, {1, 3, 3, 4}, {1, 2, 2, 2}, 4, false},
      {"output width", 2, {1, 3, 3, 4}, {1, 2, 3, 4}, 4, false},
      {"bias size", 2, {1, 3, 3, 4}, {1, 2, 2, 4}, 3, false},
  };
  const Shape4 input{1, 4, 4, 2};
  for (const Row& r : rows) {
    ConvParams p;
    // Buffers are sized from the row's own shapes, so span lengths agree with them and a refusal
    // must come from the shapes, the multiplier or the bias count.
    std::vector<int8_t> x(input.elements(), 2), w(r.filter.elements(), 3);
    // A single multiplier and shift serve all four output channels, which the kernel must accept
    // as per-tensor quantization.
    std::vector<int32_t> bias(r.bias, 0), m(1, 1 << 30), s(1, 0);
    ConvQuantization quant;
    quant.multipliers = In(m);
    quant.shifts = In(s);
    std::vector<int8_t> out8(r.output.elements(), 0x5a);
    std::vector<float> xf(x.size(), 2.0f), wf(w.size(), 3.0f), bf(bias.size(), 0.0f);
    std::vector<float> out_f(r.output.elements(), 7.0f);
    EXPECT_EQ(tflite::DepthwiseConv2DInt8(p, r.dm, quant, input, In(x), r.filter, In(w), In(bias),
                                          r.output, Out(out8)),
              r.ok)
        << r.name;
    EXPECT_EQ(tflite::DepthwiseConv2DFloat(p, r.dm, input, In(xf), r.filter, In(wf), In(bf),
                                           r.output, Out(out_f)),
              r.ok)
        << r.name;
    // 9 taps of 2 * 3 = 54; the multiplier is one half.
    EXPECT_EQ(out8, std::vector<int8_t>(out8.size(), r.ok ? 27 : 0x5a)) << r.name;
    // One expression covers both outcomes: the computed value when the row is valid, the untouched
    // filler when it is not.
    EXPECT_EQ(out_f, std::vector<float>(out_f.size(), r.ok ? 54.0f : 7.0f)) << r.name;
  }
}

TEST(FullyConnected, Int8RefusesSizesThatDoNotFitAndWritesNothing) {
  struct Row {
    const char* name;
    // The valid sizes follow from 3 units: 18 / 3 gives depth 6, 12 / 6 gives 2 batches, and 2 * 3
    // gives 6 outputs. The depth is not passed to the kernel, so it must follow from the weights
    // and units.
    size_t input, weights, bias, output, units, multipliers, shifts;
    int32_t input_zp;
    Int8Range range;
    bool ok;
  };
  // Multiplier counts of 1 and of units are accepted, while 2 for three units is not. The row with
  // no units matters because zero cannot be used as a divisor when the depth is worked out.
  const Row rows[] = {
      {"valid as given", 12, 18, 3, 6, 3, 3, 3, 0, {-128, 127}, true},
      {"one multiplier for all", 12, 18, 3, 6, 3, 1, 1, 0, {-128, 127}, true},
      {"weights not a multiple of units", 12, 17, 3, 6, 3, 3, 3, 0, {-128, 127}, false},
      {"input not a multiple of depth", 13, 18, 3, 6, 3, 3, 3, 0, {-128, 127}, false},
      {"output size", 12, 18, 3, 5, 3, 3, 3, 0, {-128, 127}, false},
      {"bias size", 12, 18, 2, 6, 3, 3, 3, 0, {-128, 127}, false},
      {"no units", 12, 18, 3, 6, 0, 3, 3, 0, {-128, 127}, false},
      {"two multipliers for three units", 12, 18, 3, 6, 3, 2, 2, 0, {-128, 127}, false},
      {"shift count differs", 12, 18, 3, 6, 3, 3, 1, 0, {-128, 127}, false},
      {"input zero point -129", 12, 18, 3, 6, 3, 3, 3, -129, {-128, 127}, false},
      {"empty range", 12, 18, 3, 6, 3, 3, 3, 0, {5, 4}, false},
  };
  for (const Row& r : rows) {
    std::vector<int8_t> x(r.input, 3), w(r.weights, -2), out(r.output, 0x5a);
    // With shift 0 the multiplier 2^30 is one half. The nonzero bias of 4 makes an accumulator
    // without it differ: -36 instead of -32.
    std::vector<int32_t> bias(r.bias, 4), m(r.multipliers, 1 << 30), s(r.shifts, 0);
    EXPECT_EQ(tflite::FullyConnectedInt8(In(x), r.input_zp, In(w), In(bias), Out(out), r.units,
                                         In(m), In(s), 0, r.range),
              r.ok)
        << r.name;
    // depth 6: 6 * 3 * -2 + 4 = -32, halved.
    EXPECT_EQ(out, std::vector<int8_t>(r.output, r.ok ? -16 : 0x5a)) << r.name;
  }
}

}  // namespace
