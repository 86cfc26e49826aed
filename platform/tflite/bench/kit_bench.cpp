// Prints the kit's arena figures for the sine model on this host: bytes in use
// after allocation, and the smallest arena (16-aligned start) that allocates.
#include <cstdio>

#include "sine_model.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_interpreter.h"

extern "C" void DebugLog(const char*) {}

namespace {

alignas(16) uint8_t arena[4096];

bool Allocates(size_t size, size_t* used, size_t* area) {
  static tflite::ops::micro::AllOpsResolver resolver;
  tflite::MicroInterpreter interpreter(tflite::GetModel(sine_model), resolver, arena, size,
                                       nullptr);
  if (interpreter.AllocateTensors() != kTfLiteOk) return false;
  if (used != nullptr) *used = interpreter.arena_used_bytes();
  if (area != nullptr) *area = interpreter.activation_bytes();
  return true;
}

}  // namespace

int main() {
  size_t used = 0, area = 0;
  if (!Allocates(2048, &used, &area)) {
    std::printf("kit: the sine model does not allocate in 2048 bytes\n");
    return 1;
  }
  // Allocation succeeds for every size from the smallest one up.
  size_t lo = 0, hi = 2048;
  while (lo + 1 < hi) {
    size_t mid = (lo + hi) / 2;
    if (Allocates(mid, nullptr, nullptr)) hi = mid;
    else lo = mid;
  }
  std::printf("  arena_used_bytes() after allocation: %zu (activation area %zu)\n", used, area);
  std::printf("  smallest arena that allocates:       %zu\n", hi);
  return 0;
}
