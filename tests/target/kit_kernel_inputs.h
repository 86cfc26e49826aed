// Inputs of the kernel test, shared by the target image (kit_kernel.cc) and
// the host test that checks its results: the layer shapes, and a generator of
// values of mixed sign and magnitude so that the order of the roundings
// shows in the last bits.
#pragma once

#include <stdint.h>

namespace kit_kernel {

// FULLY_CONNECTED float: every depth with every unit count, activation and
// bias case and batch count; the depths and unit counts take each of the
// kernel's paths (depth 1, 16-wide blocks, their tails, units one at a time
// or in pairs, an odd unit left over).
constexpr uint32_t kDepths[] = {1, 3, 7, 8, 9, 15, 16, 17, 24, 32, 33, 48};
constexpr uint32_t kUnitCounts[] = {1, 3, 4, 11};
constexpr uint32_t kBatchCounts[] = {1, 2};
constexpr uint32_t kMaxDepth = 48, kMaxUnits = 11, kMaxBatches = 2;
// Activation (TfLiteFusedActivation: 0 none, 1 RELU, 3 RELU6) and bias.
struct FcCase {
  int activation;
  bool bias;
};
constexpr FcCase kFcCases[] = {{0, true}, {1, true}, {1, false}, {0, false}, {3, true}};
// Then the same over signed zeros (products and biases of +0 and -0), where
// only the order and the start of the sums decide the sign of a zero
// result.
constexpr uint32_t kZeroDepths[] = {1, 16, 17};
inline float zero_input(uint32_t k) { return k % 3 == 1 ? 0.0f : -0.0f; }
inline float zero_weight(uint32_t k) { return k % 2 == 0 ? 1.5f : -2.0f; }
inline float zero_bias(uint32_t k) { return k % 2 == 0 ? -0.0f : 0.0f; }
// Results the image leaves: the sum over both passes of units * batches per
// case.
constexpr uint32_t kFcResults = 4352;

class Values {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    const int32_t m = static_cast<int32_t>(state_ >> 8) - (1 << 23);
    const float scale = (state_ & 0x80u) != 0 ? 1.0f / 1024.0f : 64.0f;
    return static_cast<float>(m) / static_cast<float>(1 << 23) * scale;
  }

 private:
  uint32_t state_ = 12345u;
};

// CONV_2D float: input 1x5x5xC, 2 filters 3x3xC, stride 1, SAME; channel
// counts that take the eight-wide block path, the element loop and both.
constexpr uint32_t kConvChannels[] = {1, 5, 8, 9, 17};
constexpr uint32_t kConvSide = 5, kConvFilters = 2, kConvKernel = 3, kConvMaxChannels = 17;
constexpr uint32_t kConvOutputs = kConvSide * kConvSide * kConvFilters;

}  // namespace kit_kernel
