// The fully connected kernel on the Cortex-M4F over depths that take the
// eight-wide block path, the element loop and both: results are left in
// `results` for the host to compare bit for bit with its own loop.
#include <stdint.h>

extern "C" {
#include "semihost.h"
}
#include "kit_kernel_inputs.h"
#include "tensorflow/lite/micro/kernels/fully_connected.h"

using namespace kit_kernel;

namespace {

Values values;
float in[kBatches * kMaxDepth], w[kUnits * kMaxDepth], bias[kUnits];

}  // namespace

extern "C" {
// Per depth, per activation (none, relu): batches * units results.
float results[sizeof kDepths / sizeof kDepths[0]][2][kBatches * kUnits];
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
  done = 1;
  sh_exit(0);
}
