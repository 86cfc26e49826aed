// Arena figures of the inference kit on the target: bytes used after
// allocation and the smallest arena that still allocates, for the embedded
// sine model; one inference as a smoke check. Reported through semihosting.
#include <stdint.h>

extern "C" {
#include "semihost.h"
}
#include "sine_model.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {
constexpr uint32_t kArenaSize = 2048;
alignas(16) uint8_t arena[kArenaSize];
bool quiet = false;  // silences the reporter while probing arena sizes
}  // namespace

extern "C" void DebugLog(const char* s) {
  if (!quiet) sh_puts(s);
}

int main() {
  tflite::MicroErrorReporter reporter;
  tflite::ops::micro::AllOpsResolver resolver;
  const tflite::Model* model = tflite::GetModel(sine_model);

  tflite::MicroInterpreter full(model, resolver, arena, kArenaSize, &reporter);
  if (full.AllocateTensors() != kTfLiteOk) sh_exit(1);
  const uint32_t used = static_cast<uint32_t>(full.arena_used_bytes());
  full.input(0)->data.f[0] = 1.5707964f;  // pi/2
  if (full.Invoke() != kTfLiteOk) sh_exit(2);
  const float y = full.output(0)->data.f[0];

  // Smallest arena that allocates: allocation succeeds from some size on.
  uint32_t lo = 0, hi = kArenaSize;
  quiet = true;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    tflite::MicroInterpreter probe(model, resolver, arena, mid, &reporter);
    if (probe.AllocateTensors() == kTfLiteOk) hi = mid;
    else lo = mid + 1;
  }
  quiet = false;

  sh_puts("arena_used_bytes: ");
  sh_put_u32(used);
  sh_puts("\nsmallest arena: ");
  sh_put_u32(lo);
  sh_puts("\ny(pi/2) milli: ");
  sh_put_u32(static_cast<uint32_t>(y * 1000.0f + 0.5f));
  sh_puts("\n");
  sh_exit(y > 0.98f && y < 1.02f ? 0 : 3);
}
