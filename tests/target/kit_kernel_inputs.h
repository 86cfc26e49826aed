// Inputs of the kernel test, shared by the target image (kit_kernel.cc) and
// the host test that checks its results: the layer shapes, and a generator of
// values of mixed sign and magnitude so that the order of the roundings
// shows in the last bits.
#pragma once

#include <stdint.h>

namespace kit_kernel {

constexpr uint32_t kDepths[] = {1, 3, 7, 8, 9, 15, 16, 17, 24, 33};
constexpr uint32_t kUnits = 3, kBatches = 2, kMaxDepth = 33;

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
