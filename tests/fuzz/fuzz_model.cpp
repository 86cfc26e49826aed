// libFuzzer target: mutated models go through the FlatBuffers verifier, and
// those it accepts through AllocateTensors and Invoke. Any crash or sanitizer
// report is a bug of the kit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "flatbuffers/flatbuffers.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

// The reporter's formatting runs on every message; the text goes nowhere.
extern "C" void DebugLog(const char* s) {
  volatile size_t n = std::strlen(s);
  (void)n;
}

namespace {

constexpr size_t kMaxModel = 1 << 16;
alignas(16) uint8_t model_copy[kMaxModel];
// Room for the seed networks' records, kernel data and activations.
alignas(16) uint8_t arena[16384];

void Run(const tflite::Model* model, size_t arena_size, size_t arena_shift) {
  static tflite::MicroErrorReporter reporter;
  static tflite::ops::micro::AllOpsResolver resolver;
  tflite::MicroInterpreter interpreter(model, resolver, arena + arena_shift,
                                       arena_size - arena_shift, &reporter);
  interpreter.Invoke();  // before allocation: must fail cleanly
  if (interpreter.AllocateTensors() != kTfLiteOk) return;
  for (size_t i = 0; i < interpreter.inputs_size(); ++i) {
    TfLiteTensor* t = interpreter.input(i);
    if (t != nullptr && t->data.raw != nullptr && t->allocation_type == kTfLiteArenaRw) {
      for (size_t b = 0; b < t->bytes; ++b) t->data.raw[b] = static_cast<char>(b * 37 + 1);
    }
  }
  interpreter.Invoke();
  for (size_t i = 0; i < interpreter.outputs_size(); ++i) {
    const TfLiteTensor* t = interpreter.output(i);
    volatile char sink = 0;
    if (t != nullptr && t->data.raw_const != nullptr) {
      for (size_t b = 0; b < t->bytes; ++b) sink = sink ^ t->data.raw_const[b];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxModel) return 0;
  // The kit reads the blob in place and wants it 4-aligned, as in flash.
  std::memcpy(model_copy, data, size);
  flatbuffers::Verifier verifier(model_copy, size);
  if (!tflite::VerifyModelBuffer(verifier)) return 0;
  const tflite::Model* model = tflite::GetModel(model_copy);
  Run(model, sizeof(arena), 0);
  // A short, misaligned arena exercises the size checks.
  Run(model, 300 + size % 700, size % 16);
  return 0;
}
