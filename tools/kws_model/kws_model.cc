/*
 * Builds a small int8 TFLite model layer by layer while running the same layers in double
 * precision over a few calibration inputs. Build draws real weights and biases, quantizes them,
 * and passes the results to the model builder as constants, tensors and operators. The forward
 * pass uses the quantized weights' real values, and its results set the scale and zero point of
 * each layer's output. That output quantization then sets the next layer's bias scale, so layers
 * must be added in the order they run.
 */
#include "kws_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model_builder.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace kws_model {
namespace {

namespace mb = model_builder;

// Calibration inputs of the forward pass that sets the activation scales.
constexpr int kCalibrationInputs = 8;
// Headroom over the largest calibrated value, for inputs beyond those seen.
constexpr double kRangeMargin = 1.25;

// xorshift32: the same sequence on every host and run.
class Rng {
 public:
  // The seed must not be 0: shifts and xors of 0 give 0, so the state would never leave it.
  explicit Rng(uint32_t seed) : s_(seed) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [lo, hi], on a grid of 2^16 steps.
  double Uniform(double lo, double hi) {
    // Only the low 16 bits count. The divisor is 65535, not 65536, so that 0xFFFF reaches hi as 0
    // reaches lo.
    return lo + (hi - lo) * static_cast<double>(Next() & 0xFFFFu) / 65535.0;
  }

 private:
  uint32_t s_;
};

struct Map {  // an NHWC activation, batch 1, in double
  int h, w, c;
  std::vector<double> v;
  // Channels vary fastest, then columns, then rows: in a 25x5x16 map, at(1, 2, 3) is element (1 *
  // 5 + 2) * 16 + 3 = 115. Indices are not checked, so callers must skip positions outside the map
  // first.
  double& at(int y, int x, int ch) { return v[(static_cast<size_t>(y) * w + x) * c + ch]; }
  double at(int y, int x, int ch) const { return v[(static_cast<size_t>(y) * w + x) * c + ch]; }
};

// One pair for a whole tensor: real = scale * (q - zero_point).
struct ActQuant {
  float scale;
  int32_t zero_point;
};

// SAME padding as the format computes it: out = ceil(in / stride),
// pad_before = max(0, ((out - 1) * stride + filter - in) / 2).
void Same(int in, int filter, int stride, int* out, int* pad) {
  *out = (in + stride - 1) / stride;
  *pad = std::max(0, ((*out - 1) * stride + filter - in) / 2);
}

// A quantized layer's weights: int8 values, one scale per output channel,
// and the values they stand for.
struct Weights {
  // q and real run in the order of the weights passed in; scales is indexed by channel.
  std::vector<int8_t> q;
  std::vector<float> scales;
  std::vector<double> real;
};

// Symmetric per-channel quantization: scale[ch] = max |w| / 127.
Weights QuantizeWeights(const std::vector<double>& w, int channels,
                        const std::function<int(size_t)>& channel_of) {
  Weights out;
  std::vector<double> max_abs(channels, 0.0);
  for (size_t i = 0; i < w.size(); ++i) {
    max_abs[channel_of(i)] = std::max(max_abs[channel_of(i)], std::fabs(w[i]));
  }
  for (int ch = 0; ch < channels; ++ch) {
    // A channel of zeros gets scale 1, since a scale of 0 would be divided by below. A largest
    // weight of 0.635 gives 0.635 / 127 = 0.005.
    out.scales.push_back(static_cast<float>(max_abs[ch] > 0.0 ? max_abs[ch] / 127.0 : 1.0));
  }
  for (size_t i = 0; i < w.size(); ++i) {
    // Reads back the float scale that goes into the model, not the double quotient, so that q and
    // real agree with what a reader of the model computes.
    const double s = out.scales[channel_of(i)];
    const long q = std::lround(w[i] / s);
    // Leaving out -128 keeps the range symmetric around zero point 0. At scale 0.005 a weight of
    // 0.333 is 66.6 steps, stored as 67, and its real value becomes 0.335.
    out.q.push_back(static_cast<int8_t>(std::clamp<long>(q, -127, 127)));
    out.real.push_back(s * out.q.back());
  }
  return out;
}

// int32 biases at scale input_scale * weight_scale[ch], and their values.
void QuantizeBias(const std::vector<double>& b, float input_scale, const Weights& w,
                  std::vector<int32_t>* q, std::vector<float>* scales, std::vector<double>* real) {
  // Results are appended, so the three vectors must come in empty for their indices to match the
  // channels.
  for (size_t ch = 0; ch < b.size(); ++ch) {
    // With this scale a bias is in the same unit as the products of input and weight codes and
    // adds to their sum directly. Input scale 1/32 and weight scale 0.004 give 0.000125, so a bias
    // of 0.1 becomes 800.
    const double s = static_cast<double>(input_scale) * static_cast<double>(w.scales[ch]);
    // Clamped while still a double, because converting an out-of-range double to int32_t is
    // undefined.
    const double v = std::clamp(std::round(b[ch] / s), -2147483648.0, 2147483647.0);
    q->push_back(static_cast<int32_t>(v));
    scales->push_back(static_cast<float>(s));
    real->push_back(s * v);
  }
}

// Scale of an activation from the values the forward pass gave it: RELU
// outputs span [0, max] over the whole int8 range (zero point -128); others
// [min, max] widened to hold 0.
ActQuant Calibrate(const std::vector<Map>& maps, bool relu) {
  double lo = 0.0, hi = 0.0;
  for (const Map& m : maps) {
    for (double v : m.v) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  if (relu) lo = 0.0;
  // lo is at most 0 and hi at least 0, so the margin widens the range on both sides and never cuts
  // it.
  lo *= kRangeMargin;
  hi *= kRangeMargin;
  // If every value was 0 the range has no width; the scale would be 0 and the division for the
  // zero point would fail.
  if (hi - lo <= 0.0) hi = lo + 1.0;
  const double scale = (hi - lo) / 255.0;
  ActQuant q;
  q.scale = static_cast<float>(scale);
  // Puts lo at code -128. A range of -2 to 3.1 has scale 5.1 / 255 = 0.02, so the zero point is
  // -128 + 100 = -28.
  q.zero_point = static_cast<int32_t>(std::clamp(-128L - std::lround(lo / q.scale), -128L, 127L));
  return q;
}

double Relu(double v) { return v < 0.0 ? 0.0 : v; }

// CONV_2D, weights OHWI [cout, kh, kw, cin], SAME, RELU.
Map Conv(const Map& in, const std::vector<double>& w, const std::vector<double>& b, int cout,
         int kh, int kw, int stride) {
  Map out;
  int pad_top, pad_left;
  Same(in.h, kh, stride, &out.h, &pad_top);
  Same(in.w, kw, stride, &out.w, &pad_left);
  out.c = cout;
  out.v.assign(static_cast<size_t>(out.h) * out.w * out.c, 0.0);
  for (int oy = 0; oy < out.h; ++oy) {
    for (int ox = 0; ox < out.w; ++ox) {
      for (int oc = 0; oc < cout; ++oc) {
        double acc = b[oc];
        for (int ky = 0; ky < kh; ++ky) {
          const int iy = oy * stride - pad_top + ky;
          // Positions in the padding are skipped, which equals adding a real 0 for them.
          if (iy < 0 || iy >= in.h) continue;
          for (int kx = 0; kx < kw; ++kx) {
            const int ix = ox * stride - pad_left + kx;
            if (ix < 0 || ix >= in.w) continue;
            for (int ic = 0; ic < in.c; ++ic) {
              // The input channel varies fastest within a filter, and each output channel's filter
              // is one contiguous block.
              acc += in.at(iy, ix, ic) *
                     w[((static_cast<size_t>(oc) * kh + ky) * kw + kx) * in.c + ic];
            }
          }
        }
        out.at(oy, ox, oc) = Relu(acc);
      }
    }
  }
  return out;
}

// DEPTHWISE_CONV_2D 3x3, multiplier 1, weights [1, 3, 3, c], stride 1, SAME, RELU.
Map Depthwise(const Map& in, const std::vector<double>& w, const std::vector<double>& b) {
  // With a 3x3 filter and stride 1, SAME keeps height and width and pads one row and column
  // before, hence the - 1 in iy and ix.
  Map out{in.h, in.w, in.c, std::vector<double>(in.v.size(), 0.0)};
  for (int oy = 0; oy < in.h; ++oy) {
    for (int ox = 0; ox < in.w; ++ox) {
      for (int c = 0; c < in.c; ++c) {
        double acc = b[c];
        for (int ky = 0; ky < 3; ++ky) {
          const int iy = oy - 1 + ky;
          if (iy < 0 || iy >= in.h) continue;
          for (int kx = 0; kx < 3; ++kx) {
            const int ix = ox - 1 + kx;
            if (ix < 0 || ix >= in.w) continue;
            // Weights of different channels are interleaved: with 16 channels, the centre weight
            // of channel 5 is (1 * 3 + 1) * 16 + 5 = 69.
            acc += in.at(iy, ix, c) * w[(static_cast<size_t>(ky) * 3 + kx) * in.c + c];
          }
        }
        out.at(oy, ox, c) = Relu(acc);
      }
    }
  }
  return out;
}

// He-style uniform weights and small biases for a layer of fan_in inputs.
std::vector<double> RandomWeights(Rng& rng, size_t n, int fan_in) {
  // A uniform value in [-a, a] has variance a * a / 3, here 2 / fan_in, which keeps activations at
  // a similar size from layer to layer under RELU. 40 inputs give a = 0.387.
  const double a = std::sqrt(6.0 / fan_in);
  std::vector<double> w(n);
  for (double& v : w) v = rng.Uniform(-a, a);
  return w;
}
std::vector<double> RandomBias(Rng& rng, int n) {
  std::vector<double> b(n);
  for (double& v : b) v = rng.Uniform(-0.1, 0.1);
  return b;
}

}  // namespace

std::vector<uint8_t> Build() {
  Rng rng(0x4B57u);  // "KW"
  mb::ModelBuilder builder;
  const auto kInt8 = tflite::TensorType_INT8;
  const auto kInt32 = tflite::TensorType_INT32;
  const auto kRelu = tflite::ActivationFunctionType_RELU;
  const auto kNone = tflite::ActivationFunctionType_NONE;

  // The calibration inputs: uniform int8 values, dequantized.
  std::vector<Map> act;
  // These draws come from the same generator as the weights, so changing kCalibrationInputs or the
  // input size changes every weight too.
  for (int i = 0; i < kCalibrationInputs; ++i) {
    Map m{kFrames, kFeatures, 1, {}};
    for (int j = 0; j < kFrames * kFeatures; ++j) {
      const int32_t q = static_cast<int32_t>(rng.Next() % 256u) - 128;
      m.v.push_back(static_cast<double>(kInputScale) * (q - kInputZeroPoint));
    }
    act.push_back(m);
  }
  // Quantization of the activation now held in act. add_layer reads it for the bias scale and then
  // replaces it with its output's.
  ActQuant in_q{kInputScale, kInputZeroPoint};
  const int input = builder.AddTensor("input", kInt8, {1, kFrames, kFeatures, 1},
                                      mb::PerTensor(in_q.scale, in_q.zero_point));
  int x = input;

  // Adds a layer's weights, bias and output tensor, calibrating the output
  // from `forward` applied to every calibration activation.
  struct Layer {
    // Tensor indices in the builder, for the operator the caller adds next.
    int weights, bias, output;
  };
  // Advances act and in_q but adds no operator and leaves x alone; the caller does both. `forward`
  // must compute what that operator computes, or the scales will not fit the model's real
  // activations.
  auto add_layer = [&](const std::string& name, std::vector<int32_t> wshape, int channels,
                       int quantized_dimension, const std::vector<double>& w_real,
                       const std::vector<double>& b_real,
                       const std::function<Map(const Map&, const std::vector<double>&,
                                               const std::vector<double>&)>& forward,
                       bool relu, std::vector<int32_t> out_shape) {
    const size_t per_channel = w_real.size() / static_cast<size_t>(channels);
    const Weights w = QuantizeWeights(w_real, channels, [&](size_t i) {
      // Dimension 0 holds each channel's weights in one block, otherwise the channel is the last
      // dimension and cycles. Weight 85 is in channel 85 / 40 = 2 for conv1, but 85 % 16 = 5 for a
      // depthwise layer.
      return quantized_dimension == 0 ? static_cast<int>(i / per_channel)
                                      : static_cast<int>(i % static_cast<size_t>(channels));
    });
    std::vector<int32_t> bq;
    std::vector<float> bscales;
    std::vector<double> breal;
    // in_q must still describe this layer's input here, so it is updated only at the end.
    QuantizeBias(b_real, in_q.scale, w, &bq, &bscales, &breal);
    // Uses the quantized weights and biases, so their rounding shows in the calibrated range; the
    // activations themselves stay unrounded.
    for (Map& m : act) m = forward(m, w.real, breal);
    const ActQuant out_q = Calibrate(act, relu);
    Layer l;
    l.weights = builder.AddConstant(name + "/weights", kInt8, std::move(wshape), mb::Bytes(w.q),
                                    mb::PerChannel(w.scales, quantized_dimension));
    l.bias = builder.AddConstant(name + "/bias", kInt32, {channels}, mb::Bytes(bq),
                                 mb::PerChannel(bscales, 0));
    l.output = builder.AddTensor(name + (relu ? "/relu" : ""), kInt8, std::move(out_shape),
                                 mb::PerTensor(out_q.scale, out_q.zero_point));
    in_q = out_q;
    return l;
  };

  // CONV_2D 10x4 stride 2.
  int oh, ow, pad;
  // 49 rows give 25, with (24 * 2 + 10 - 49) / 2 = 4 rows of padding before; 10 columns give 5.
  // Only the sizes are used here, as Conv works out its own padding.
  Same(kFrames, 10, 2, &oh, &pad);
  Same(kFeatures, 4, 2, &ow, &pad);
  {
    const Layer l =
        add_layer("conv1", {kFilters, 10, 4, 1}, kFilters, 0,
                  RandomWeights(rng, static_cast<size_t>(kFilters) * 10 * 4, 10 * 4),
                  RandomBias(rng, kFilters),
                  [](const Map& m, const std::vector<double>& w, const std::vector<double>& b) {
                    return Conv(m, w, b, kFilters, 10, 4, 2);
                  },
                  true, {1, oh, ow, kFilters});
    mb::Conv2D o;
    o.padding = tflite::PaddingType_SAME;
    o.stride_h = o.stride_w = 2;
    o.fused_activation_function = kRelu;
    builder.AddOperator(tflite::BuiltinOperator_CONV_2D, {x, l.weights, l.bias}, {l.output}, o, 3);
    x = l.output;
  }
  // Two depthwise-separable blocks.
  for (int block = 1; block <= 2; ++block) {
    const std::string n = std::to_string(block);
    // Depthwise weights have the channel last, hence quantized dimension 3. Each output sees 9
    // inputs of its own channel, hence fan_in 9.
    const Layer dw = add_layer("dw" + n, {1, 3, 3, kFilters}, kFilters, 3,
                               RandomWeights(rng, static_cast<size_t>(9) * kFilters, 9),
                               RandomBias(rng, kFilters),
                               [](const Map& m, const std::vector<double>& w,
                                  const std::vector<double>& b) { return Depthwise(m, w, b); },
                               true, {1, oh, ow, kFilters});
    mb::DepthwiseConv2D dwo;
    dwo.padding = tflite::PaddingType_SAME;
    dwo.fused_activation_function = kRelu;
    builder.AddOperator(tflite::BuiltinOperator_DEPTHWISE_CONV_2D, {x, dw.weights, dw.bias},
                        {dw.output}, dwo, 3);
    x = dw.output;
    // The 1x1 convolution mixes the channels, which the depthwise step keeps apart.
    const Layer pw =
        add_layer("pw" + n, {kFilters, 1, 1, kFilters}, kFilters, 0,
                  RandomWeights(rng, static_cast<size_t>(kFilters) * kFilters, kFilters),
                  RandomBias(rng, kFilters),
                  [](const Map& m, const std::vector<double>& w, const std::vector<double>& b) {
                    return Conv(m, w, b, kFilters, 1, 1, 1);
                  },
                  true, {1, oh, ow, kFilters});
    mb::Conv2D pwo;
    pwo.padding = tflite::PaddingType_SAME;
    pwo.fused_activation_function = kRelu;
    builder.AddOperator(tflite::BuiltinOperator_CONV_2D, {x, pw.weights, pw.bias}, {pw.output}, pwo,
                        3);
    x = pw.output;
  }
  // AVERAGE_POOL_2D over the whole map and RESHAPE keep the quantization.
  const int pooled = builder.AddTensor("pool", kInt8, {1, 1, 1, kFilters},
                                       mb::PerTensor(in_q.scale, in_q.zero_point));
  mb::Pool2D po;
  po.padding = tflite::PaddingType_VALID;
  po.filter_height = oh;
  po.filter_width = ow;
  builder.AddOperator(tflite::BuiltinOperator_AVERAGE_POOL_2D, {x}, {pooled}, po, 2);
  // The calibration maps must be pooled as well, since the fully connected layer is calibrated
  // from them. An average stays within the range of its inputs, so in_q remains valid.
  for (Map& m : act) {
    Map p{1, 1, m.c, std::vector<double>(m.c, 0.0)};
    for (int c = 0; c < m.c; ++c) {
      for (int y = 0; y < m.h; ++y) {
        for (int xx = 0; xx < m.w; ++xx) p.v[c] += m.at(y, xx, c);
      }
      p.v[c] /= m.h * m.w;
    }
    m = p;
  }
  const int flat = builder.AddTensor("flatten", kInt8, {1, kFilters},
                                     mb::PerTensor(in_q.scale, in_q.zero_point));
  // act needs no matching step: a 1x1 map already holds its channels as a flat vector.
  builder.AddOperator(tflite::BuiltinOperator_RESHAPE, {pooled}, {flat}, mb::Reshape{{1, kFilters}},
                      1);
  // FULLY_CONNECTED to the classes' logits, weights [classes, filters].
  const Layer fc =
      add_layer("fc", {kClasses, kFilters}, kClasses, 0,
                RandomWeights(rng, static_cast<size_t>(kClasses) * kFilters, kFilters),
                RandomBias(rng, kClasses),
                [](const Map& m, const std::vector<double>& w, const std::vector<double>& b) {
                  // Logits keep their sign, so there is no Relu here and Calibrate gets relu =
                  // false, which lets the range go below 0.
                  Map out{1, 1, kClasses, std::vector<double>(kClasses, 0.0)};
                  for (int o = 0; o < kClasses; ++o) {
                    double acc = b[o];
                    for (int k = 0; k < m.c; ++k)
                      acc += m.v[k] * w[static_cast<size_t>(o) * m.c + k];
                    out.v[o] = acc;
                  }
                  return out;
                },
                false, {1, kClasses});
  mb::FullyConnected fco;
  fco.fused_activation_function = kNone;
  builder.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {flat, fc.weights, fc.bias},
                      {fc.output}, fco, 4);
  // Probabilities have a known range, so no calibration is needed: code -128 is 0 and 127 is
  // 255/256.
  const int probs =
      builder.AddTensor("softmax", kInt8, {1, kClasses}, mb::PerTensor(1.0f / 256.0f, -128));
  builder.AddOperator(tflite::BuiltinOperator_SOFTMAX, {fc.output}, {probs}, mb::Softmax{1.0f}, 2);

  builder.SetInputs({input});
  builder.SetOutputs({probs});
  return builder.Build();
}

}  // namespace kws_model
