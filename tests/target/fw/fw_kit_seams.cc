// Link-time replacements of single kit entries (ld --wrap), for images of
// the whole firmware whose allocation or inference must fail.
#include <stddef.h>
#include <stdint.h>

#include "tensorflow/lite/micro/micro_interpreter.h"

extern "C" {

#if defined(SEAM_SMALL_ARENA)
// The constructor with the application's arguments, but a 256-byte arena.
void __real__ZN6tflite16MicroInterpreterC1EPKNS_5ModelERKNS_10OpResolverEPhjPNS_13ErrorReporterE(
    tflite::MicroInterpreter* self, const tflite::Model* model, const tflite::OpResolver& resolver,
    uint8_t* arena, size_t arena_size, tflite::ErrorReporter* reporter);

volatile uint32_t seam_arena_size_asked;

void __wrap__ZN6tflite16MicroInterpreterC1EPKNS_5ModelERKNS_10OpResolverEPhjPNS_13ErrorReporterE(
    tflite::MicroInterpreter* self, const tflite::Model* model, const tflite::OpResolver& resolver,
    uint8_t* arena, size_t arena_size, tflite::ErrorReporter* reporter) {
  seam_arena_size_asked = arena_size;
  __real__ZN6tflite16MicroInterpreterC1EPKNS_5ModelERKNS_10OpResolverEPhjPNS_13ErrorReporterE(
      self, model, resolver, arena, 256, reporter);
}
#endif

#if defined(SEAM_INVOKE_FAILS)
volatile uint32_t seam_invoke_calls;

TfLiteStatus __wrap__ZN6tflite16MicroInterpreter6InvokeEv(tflite::MicroInterpreter* self) {
  (void)self;
  seam_invoke_calls = seam_invoke_calls + 1;
  return kTfLiteError;
}
#endif

}  // extern "C"
