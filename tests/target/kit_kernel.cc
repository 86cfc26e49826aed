// The fully connected kernel on the Cortex-M4F over depths that take the
// eight-wide block path, the element loop and both: results are left in
// `results` for the host to compare bit for bit with its own loop.
#include <stdint.h>

extern "C" {
#include "semihost.h"
}
#include "tensorflow/lite/micro/kernels/fully_connected.h"

namespace {

constexpr uint32_t kDepths[] = {1, 3, 7, 8, 9, 15, 16, 17, 24, 33};
constexpr uint32_t kUnits = 3, kBatches = 2, kMaxDepth = 33;

// Same generator as the host side: values of mixed sign and magnitude so
// that the order of the roundings shows in the last bits.
uint32_t state = 12345u;
float next_value() {
  state = state * 1664525u + 1013904223u;
  const int32_t m = static_cast<int32_t>(state >> 8) - (1 << 23);
  const float scale = (state & 0x80u) != 0 ? 1.0f / 1024.0f : 64.0f;
  return static_cast<float>(m) / static_cast<float>(1 << 23) * scale;
}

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
    for (uint32_t k = 0; k < kBatches * depth; k++) in[k] = next_value();
    for (uint32_t k = 0; k < kUnits * depth; k++) w[k] = next_value();
    for (uint32_t k = 0; k < kUnits; k++) bias[k] = next_value();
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
