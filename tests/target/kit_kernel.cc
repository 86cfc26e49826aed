// The fully connected kernel on the Cortex-M4F over depths that take the
// eight-wide block path, the element loop and both: results are left in
// `results` for the host to compare bit for bit with its own loop.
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
float in[kBatches * kMaxDepth], w[kUnits * kMaxDepth], bias[kUnits];
float conv_in[kConvSide * kConvSide * kConvMaxChannels];
float conv_w[kConvFilters * kConvKernel * kConvKernel * kConvMaxChannels];
float conv_bias[kConvFilters];

}  // namespace

extern "C" {
// Per depth, per activation (none, relu): batches * units results.
float results[sizeof kDepths / sizeof kDepths[0]][2][kBatches * kUnits];
// Per channel count: the CONV_2D outputs.
float conv_results[sizeof kConvChannels / sizeof kConvChannels[0]][kConvOutputs];
volatile uint32_t done;
}

int main() {
  uint32_t i = 0;
  for (uint32_t depth : kDepths) {
    for (uint32_t k = 0; k < kBatches * depth; k++) in[k] = values.next();
    for (uint32_t k = 0; k < kUnits * depth; k++) w[k] = values.next();
    for (uint32_t k = 0; k < kUnits; k++) bias[k] = values.next();
    const TfLiteFusedActivation acts[2] = {kTfLiteActNone, kTfLiteActRelu};
    for (uint32_t a = 0; a < 2; a++) {
      if (!tflite::FullyConnectedFloat({in, kBatches * depth}, {w, kUnits * depth}, {bias, kUnits},
                                       {results[i][a], kBatches * kUnits}, kUnits, acts[a])) {
        sh_exit(1);
      }
    }
    i++;
  }
  uint32_t c = 0;
  for (uint32_t ch : kConvChannels) {
    const uint32_t n_in = kConvSide * kConvSide * ch, n_w = kConvFilters * kConvKernel * kConvKernel * ch;
    for (uint32_t k = 0; k < n_in; k++) conv_in[k] = values.next();
    for (uint32_t k = 0; k < n_w; k++) conv_w[k] = values.next();
    for (uint32_t k = 0; k < kConvFilters; k++) conv_bias[k] = values.next();
    tflite::ConvParams params;
    params.padding = tflite::Padding::kSame;
    const int32_t side = static_cast<int32_t>(kConvSide), chans = static_cast<int32_t>(ch);
    const int32_t filters = static_cast<int32_t>(kConvFilters), kern = static_cast<int32_t>(kConvKernel);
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
