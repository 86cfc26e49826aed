// The float kernels on the Cortex-M4F over shapes that take each of their
// paths: results are left in `results` and `conv_results` for the host to
// compare bit for bit with its own loop.
#include <stdint.h>

extern "C" {
#include "semihost.h"
}
#include "kit_kernel_inputs.h"
#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/fully_connected.h"

using namespace kit_kernel;

namespace {

Values values;
Values conv_values;
float in[kMaxBatches * kMaxDepth], w[kMaxUnits * kMaxDepth], bias[kMaxUnits];
float conv_in[kConvSide * kConvSide * kConvMaxChannels];
float conv_w[kConvFilters * kConvKernel * kConvKernel * kConvMaxChannels];
float conv_bias[kConvFilters];

}  // namespace

extern "C" {
// Per pass, depth, unit count, case and batch count: batches * units
// results, one after the other.
float results[kFcResults];
// Per channel count: the CONV_2D outputs.
float conv_results[sizeof kConvChannels / sizeof kConvChannels[0]][kConvOutputs];
volatile uint32_t done;
}

// Runs every case over the arrays as filled; false when the kernel refuses.
bool RunCases(uint32_t depth, uint32_t units, uint32_t* r) {
  for (const FcCase& fc : kFcCases) {
    for (uint32_t batches : kBatchCounts) {
      if (*r + batches * units > kFcResults) return false;
      if (!tflite::FullyConnectedFloat({in, batches * depth}, {w, units * depth},
                                       {fc.bias ? bias : nullptr, fc.bias ? units : 0},
                                       {results + *r, batches * units}, units,
                                       static_cast<TfLiteFusedActivation>(fc.activation))) {
        return false;
      }
      *r += batches * units;
    }
  }
  return true;
}

int main() {
  uint32_t r = 0;
  for (uint32_t depth : kDepths) {
    for (uint32_t units : kUnitCounts) {
      for (uint32_t k = 0; k < kMaxBatches * depth; k++) in[k] = values.next();
      for (uint32_t k = 0; k < units * depth; k++) w[k] = values.next();
      for (uint32_t k = 0; k < units; k++) bias[k] = values.next();
      if (!RunCases(depth, units, &r)) sh_exit(1);
    }
  }
  for (uint32_t depth : kZeroDepths) {
    for (uint32_t units : kUnitCounts) {
      for (uint32_t k = 0; k < kMaxBatches * depth; k++) in[k] = zero_input(k);
      for (uint32_t k = 0; k < units * depth; k++) w[k] = zero_weight(k);
      for (uint32_t k = 0; k < units; k++) bias[k] = zero_bias(k);
      if (!RunCases(depth, units, &r)) sh_exit(1);
    }
  }
  uint32_t c = 0;
  for (uint32_t ch : kConvChannels) {
    const uint32_t n_in = kConvSide * kConvSide * ch,
                   n_w = kConvFilters * kConvKernel * kConvKernel * ch;
    for (uint32_t k = 0; k < n_in; k++) conv_in[k] = conv_values.next();
    for (uint32_t k = 0; k < n_w; k++) conv_w[k] = conv_values.next();
    for (uint32_t k = 0; k < kConvFilters; k++) conv_bias[k] = conv_values.next();
    tflite::ConvParams params;
    params.padding = tflite::Padding::kSame;
    const int32_t side = static_cast<int32_t>(kConvSide), chans = static_cast<int32_t>(ch);
    const int32_t filters = static_cast<int32_t>(kConvFilters),
                  kern = static_cast<int32_t>(kConvKernel);
    if (!tflite::Conv2DFloat(params, {1, side, side, chans}, {conv_in, n_in},
                             {filters, kern, kern, chans}, {conv_w, n_w}, {conv_bias, kConvFilters},
                             {1, side, side, filters}, {conv_results[c], kConvOutputs})) {
      sh_exit(2);
    }
    c++;
  }
  done = 1;
  sh_exit(0);
}
