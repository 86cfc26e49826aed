// Reporter that formats into a 256-byte buffer and hands the text to DebugLog.
#ifndef TENSORFLOW_LITE_MICRO_MICRO_ERROR_REPORTER_H_
#define TENSORFLOW_LITE_MICRO_MICRO_ERROR_REPORTER_H_

#include <cstdarg>
#include <cstddef>

#include "tensorflow/lite/core/api/error_reporter.h"
#include "tensorflow/lite/micro/debug_log.h"

namespace tflite {

// Formats format/args into buf (size >= 1), cutting the text at size - 1
// characters; always zero-terminates. Conversions: %d %i %u %x %c %s %f %%,
// with an optional precision on %f (%.3f); 'l' length modifiers are accepted.
// Returns the length written.
size_t FormatText(char* buf, size_t size, const char* format, va_list args);

class MicroErrorReporter : public ErrorReporter {
 public:
  static constexpr size_t kBufferSize = 256;

  using ErrorReporter::Report;
  // DebugLog(text cut to 255 characters), then DebugLog("\r\n"); returns 0.
  int Report(const char* format, va_list args) override;
};

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_MICRO_ERROR_REPORTER_H_
