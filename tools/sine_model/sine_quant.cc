/*
 * Converts the trained float network to int8 and runs it with integer arithmetic. Quantize finds
 * the hidden activation ranges over the training inputs, turns each range into a scale and zero
 * point, then quantizes the weights and biases against those scales. An inference goes through
 * QuantizeInput, EvaluateInt8 and DequantizeOutput, and MeasureInt8 runs that chain against the
 * library sine. The same Quantization values must serve both Quantize and EvaluateInt8, because
 * the biases are stored in units derived from them.
 */
#include "sine_quant.h"

#include <algorithm>
#include <cmath>

#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace sine_model {
namespace {

// The output's range: [-1, 1] widened so that a model slightly above 1 or
// below -1 is not clipped.
constexpr double kOutputBound = 1.05;

// Asymmetric int8 quantization of [lo, hi], widened to hold 0 so that zero is
// exact: scale (hi - lo) / 255, zero point the q of 0.0, kept in int8.
Quantization FromRange(double lo, double hi) {
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  const float scale = static_cast<float>((hi - lo) / 255.0);
  // Dividing by the stored float scale, not the exact quotient, keeps the zero point consistent
  // with later arithmetic. For [0, 2*pi] the scale is about 0.0246 and the zero point is -128.
  const double zero_point = std::round(tflite::kInt8Min - lo / static_cast<double>(scale));
  return {scale,
          tflite::Clamp(static_cast<int32_t>(zero_point), tflite::kInt8Min, tflite::kInt8Max)};
}

// Per output unit: scale max|w| / 127, q = round(w / scale); biases
// round(b / (input_scale * scale)).
template <int Outputs, int Inputs>
QuantLayer<Outputs, Inputs> QuantizeLayer(const float* w, const float* b, float input_scale) {
  QuantLayer<Outputs, Inputs> layer;
  for (int o = 0; o < Outputs; ++o) {
    double max_abs = 0.0;
    for (int k = 0; k < Inputs; ++k)
      max_abs = std::max(max_abs, std::fabs(double{w[o * Inputs + k]}));
    // A row of zeros gets scale 1, which avoids dividing by zero and leaves its weights at 0. With
    // a largest weight of 0.5, a weight of 0.1 becomes round(25.4) = 25.
    const float scale = max_abs > 0.0 ? static_cast<float>(max_abs / 127.0) : 1.0f;
    layer.weight_scales[o] = scale;
    for (int k = 0; k < Inputs; ++k) {
      const double q = std::round(double{w[o * Inputs + k]} / double{scale});
      layer.weights[o * Inputs + k] = static_cast<int8_t>(std::clamp(q, -127.0, 127.0));
    }
    // A bias shares the unit of an input step times a weight step, so it can be added straight to
    // the accumulator. With scales 0.02 and 0.005, a bias of 0.3 is stored as 3000.
    const double bias_scale = double{input_scale} * double{scale};
    const double q = std::round(double{b[o]} / bias_scale);
    layer.biases[o] = static_cast<int32_t>(std::clamp(q, -2147483648.0, 2147483647.0));
  }
  return layer;
}

// The float network's hidden activations at x, with Evaluate's arithmetic.
void Hidden(const Net<float>& net, float x, float* h1, float* h2) {
  // These steps must stay in line with Evaluate, or the ranges would describe activations the
  // float network does not produce.
  for (int o = 0; o < kHidden; ++o) {
    float acc = 0.0f;
    acc = acc + net.w1[o] * x;
    acc = acc + net.b1[o];
    h1[o] = acc < 0.0f ? 0.0f : acc;
  }
  for (int o = 0; o < kHidden; ++o) {
    float acc = 0.0f;
    for (int k = 0; k < kHidden; ++k) acc = acc + net.w2[o * kHidden + k] * h1[k];
    acc = acc + net.b2[o];
    h2[o] = acc < 0.0f ? 0.0f : acc;
  }
}

template <int Outputs, int Inputs>
void Layer(const QuantLayer<Outputs, Inputs>& layer, const Quantization& in,
           const Quantization& out, bool relu, const int8_t* x, int8_t* y) {
  for (int o = 0; o < Outputs; ++o) {
    int32_t acc = 0;
    for (int k = 0; k < Inputs; ++k) {
      // Only the input needs an offset, since weights have zero point 0. Sixteen products of at
      // most 255 * 127 sum to at most 518160, far inside int32.
      acc += (int32_t{x[k]} - in.zero_point) * int32_t{layer.weights[o * Inputs + k]};
    }
    acc += layer.biases[o];
    // Converts accumulator units into output steps. With scales 0.02, 0.005 and 0.01 the factor is
    // 0.01, so an accumulator of 3000 lands 30 steps above the output zero point.
    const double real_multiplier =
        double{in.scale} * double{layer.weight_scales[o]} / double{out.scale};
    int32_t multiplier = 0;
    int shift = 0;
    tflite::QuantizeMultiplier(real_multiplier, &multiplier, &shift);
    const int32_t v =
        tflite::MultiplyByQuantizedMultiplier(acc, multiplier, shift) + out.zero_point;
    // ReLU in quantized values: nothing below the q of 0.0.
    const int32_t lo = relu ? std::max(out.zero_point, tflite::kInt8Min) : tflite::kInt8Min;
    y[o] = static_cast<int8_t>(tflite::Clamp(v, lo, tflite::kInt8Max));
  }
}

}  // namespace

QuantNet Quantize(const Net<float>& net) {
  double max1 = 0.0, max2 = 0.0;
  float h1[kHidden], h2[kHidden];
  for (int s = 0; s < kTrainingSamples; ++s) {
    Hidden(net, static_cast<float>(TrainingInput(s)), h1, h2);
    for (int o = 0; o < kHidden; ++o) {
      // One maximum covers all units of a layer, and no minimum is needed because ReLU outputs are
      // not negative.
      max1 = std::max(max1, double{h1[o]});
      max2 = std::max(max2, double{h2[o]});
    }
  }
  QuantNet q;
  q.input = FromRange(0.0, kTwoPi);
  q.hidden1 = FromRange(0.0, max1);
  q.hidden2 = FromRange(0.0, max2);
  q.output = FromRange(-kOutputBound, kOutputBound);
  // Each layer takes the scale of the tensor feeding it, so the activation ranges have to be
  // settled first.
  q.layer1 = QuantizeLayer<kHidden, 1>(net.w1.data(), net.b1.data(), q.input.scale);
  q.layer2 = QuantizeLayer<kHidden, kHidden>(net.w2.data(), net.b2.data(), q.hidden1.scale);
  q.layer3 = QuantizeLayer<1, kHidden>(net.w3.data(), &net.b3, q.hidden2.scale);
  return q;
}

int8_t QuantizeInput(const QuantNet& net, float x) {
  // Rounded to nearest (halves away from zero) in float, as the firmware does.
  const float v = x / net.input.scale;
  // The cast truncates toward zero, so adding half with the sign of v rounds: 2.5 gives 3 and -2.5
  // gives -3. An input of 2*pi is 255 steps, which becomes 127 after the zero point.
  const int32_t q = static_cast<int32_t>(v + (v < 0.0f ? -0.5f : 0.5f)) + net.input.zero_point;
  return static_cast<int8_t>(tflite::Clamp(q, tflite::kInt8Min, tflite::kInt8Max));
}

float DequantizeOutput(const QuantNet& net, int8_t q) {
  return static_cast<float>(int32_t{q} - net.output.zero_point) * net.output.scale;
}

int8_t EvaluateInt8(const QuantNet& net, int8_t x) {
  int8_t h1[kHidden], h2[kHidden], y;
  // Each layer's output quantization is the next one's input. The last layer runs without ReLU
  // because sin x also takes negative values.
  Layer(net.layer1, net.input, net.hidden1, true, &x, h1);
  Layer(net.layer2, net.hidden1, net.hidden2, true, h1, h2);
  Layer(net.layer3, net.hidden2, net.output, false, h2, &y);
  return y;
}

Accuracy MeasureInt8(const QuantNet& net, int points) {
  Accuracy a{0.0, 0.0, 0.0};
  double sum_sq = 0.0;
  for (int i = 0; i < points; ++i) {
    const float x = static_cast<float>(kTwoPi * i / (points - 1));
    const float y = DequantizeOutput(net, EvaluateInt8(net, QuantizeInput(net, x)));
    // The reference uses x before quantization, so the error includes input rounding, up to about
    // 0.0123 for half an input step.
    const double err = std::fabs(double{y} - std::sin(double{x}));
    sum_sq += err * err;
    if (err > a.max_error) {
      a.max_error = err;
      a.max_error_x = x;
    }
  }
  a.rms_error = std::sqrt(sum_sq / points);
  return a;
}

}  // namespace sine_model
