// model_probe: allocates a model the host wrote into this image's flash slot
// (model2c, through the simulator) and reports through semihosting the arena
// AllocateTensors used on the board:
//   arena_used_bytes: N
//   activation_bytes: N
//   kernel_data_bytes: N
// The image holds no model of its own: the slot is a 16-byte header (magic,
// capacity, length) and the model's bytes, zero until the host writes them.
// Exit status 0; 1 for an empty or oversized slot, 2 when the model does not
// allocate in the arena.
#include <stddef.h>
#include <stdint.h>

extern "C" {
#include "semihost.h"
}
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {

// Flash left for the model next to the image's code (512 KB in all).
constexpr uint32_t kModelCapacity = 384 * 1024;
// All of the SRAM but 16 KB for the stack and the image's data, as
// model_cost has.
constexpr uint32_t kArenaSize = 112 * 1024;
alignas(16) uint8_t arena[kArenaSize];

}  // namespace

// Read in place by the kit: the model starts 16 bytes in, 16-byte aligned.
struct ModelSlot {
  uint32_t magic;     // kSlotMagic: tells the host it found the slot
  uint32_t capacity;  // bytes the model may take
  uint32_t length;    // the model's bytes, written by the host
  uint32_t reserved;
  uint8_t model[kModelCapacity];
};
constexpr uint32_t kSlotMagic = 0x4d4f4450;  // "PDOM" in memory: model probe

// The host finds the slot by this name.
extern "C" {
extern const ModelSlot model_probe_slot;
alignas(16)
    __attribute__((used)) const ModelSlot model_probe_slot = {kSlotMagic, kModelCapacity, 0, 0, {}};
}

extern "C" void DebugLog(const char* s) { sh_puts(s); }

int main() {
  // The host rewrites the slot after linking: the compiler must not fold
  // the reads to the zeros it was initialized with.
  const ModelSlot* slot = &model_probe_slot;
  __asm__ volatile("" : "+r"(slot));
  if (slot->length == 0 || slot->length > slot->capacity) sh_exit(1);

  tflite::MicroErrorReporter reporter;
  tflite::ops::micro::AllOpsResolver resolver;
  tflite::MicroInterpreter interpreter(tflite::GetModel(slot->model), resolver, arena, kArenaSize,
                                       &reporter);
  if (interpreter.AllocateTensors() != kTfLiteOk) sh_exit(2);
  sh_puts("arena_used_bytes: ");
  sh_put_u32(static_cast<uint32_t>(interpreter.arena_used_bytes()));
  sh_puts("\nactivation_bytes: ");
  sh_put_u32(static_cast<uint32_t>(interpreter.activation_bytes()));
  sh_puts("\nkernel_data_bytes: ");
  sh_put_u32(static_cast<uint32_t>(interpreter.kernel_data_bytes()));
  sh_puts("\n");
  sh_exit(0);
}
