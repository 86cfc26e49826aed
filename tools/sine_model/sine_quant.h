// The sine network in int8: per-tensor activations, per-channel weights,
// int32 biases, and one inference with the model format's integer arithmetic.
#ifndef TOOLS_SINE_MODEL_SINE_QUANT_H_
#define TOOLS_SINE_MODEL_SINE_QUANT_H_

#include <array>
#include <cstdint>

#include "sine_net.h"

namespace sine_model {

// real = scale * (q - zero_point).
struct Quantization {
  float scale;
  int32_t zero_point;
};

// One FULLY_CONNECTED layer: weights [outputs][inputs] with one scale per
// output unit (zero point 0), biases of scale input_scale * weight_scale[o]
// (zero point 0).
template <int Outputs, int Inputs>
struct QuantLayer {
  std::array<int8_t, Outputs * Inputs> weights;
  std::array<float, Outputs> weight_scales;
  std::array<int32_t, Outputs> biases;
};

struct QuantNet {
  Quantization input;    // x over [0, 2*pi]
  Quantization hidden1;  // the first ReLU layer's range over the training inputs
  Quantization hidden2;  // the second's
  Quantization output;   // y over [-1, 1] with a margin
  QuantLayer<kHidden, 1> layer1;
  QuantLayer<kHidden, kHidden> layer2;
  QuantLayer<1, kHidden> layer3;
};

// The int8 model of the trained float network; the same bytes on every run.
QuantNet Quantize(const Net<float>& net);

// x quantized with the input's parameters, saturated to int8.
int8_t QuantizeInput(const QuantNet& net, float x);
float DequantizeOutput(const QuantNet& net, int8_t q);

// One integer inference, as the int8 FULLY_CONNECTED kernel computes it:
// acc = sum((x - x_zp) * w) + bias in int32, the multiplier of
// input_scale * weight_scale / output_scale (QuantizeMultiplier of the double
// product and quotient of the stored float scales) applied with
// MultiplyByQuantizedMultiplier, the output zero point added, clamped to the
// ReLU range and to int8.
int8_t EvaluateInt8(const QuantNet& net, int8_t x);

// Deviation from sin x of the dequantized output over `points` evenly spaced
// inputs covering [0, 2*pi].
Accuracy MeasureInt8(const QuantNet& net, int points);

}  // namespace sine_model

#endif  // TOOLS_SINE_MODEL_SINE_QUANT_H_
