// A keyword-spotting-shaped int8 model written with the model builder:
//   input     INT8 [1, 49, 10, 1]   49 frames x 10 MFCC features
//   CONV_2D   16 filters 10x4, stride 2, SAME, RELU  -> [1, 25, 5, 16]
//   2 x { DEPTHWISE_CONV_2D 3x3, SAME, RELU; CONV_2D 1x1, RELU } -> [1, 25, 5, 16]
//   AVERAGE_POOL_2D 25x5 (the whole map)            -> [1, 1, 1, 16]
//   RESHAPE                                          -> [1, 16]
//   FULLY_CONNECTED to 12 classes                    -> [1, 12]
//   SOFTMAX (scale 1/256, zero point -128)           -> [1, 12]
// Weights are pseudo-random from a fixed seed, quantized per output channel
// (zero point 0); biases int32 with scale input_scale * weight_scale[ch].
// Each activation's scale comes from a double-precision forward pass of the
// same (dequantized) weights over a few pseudo-random inputs, layer by layer,
// so that typical inputs do not saturate. Build() returns the same bytes on
// every call and every run.
#ifndef TOOLS_KWS_MODEL_KWS_MODEL_H_
#define TOOLS_KWS_MODEL_KWS_MODEL_H_

#include <cstdint>
#include <vector>

namespace kws_model {

constexpr int kFrames = 49;
constexpr int kFeatures = 10;
constexpr int kFilters = 16;
constexpr int kClasses = 12;
// Input quantization: real = (q - 0) / 32, [-4, 4).
constexpr float kInputScale = 1.0f / 32.0f;
constexpr int32_t kInputZeroPoint = 0;

std::vector<uint8_t> Build();

}  // namespace kws_model

#endif  // TOOLS_KWS_MODEL_KWS_MODEL_H_
