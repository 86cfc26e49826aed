/*
 * Packs variable arguments into a va_list for the virtual Report, which the concrete sink
 * implements.
 */
#include "tensorflow/lite/core/api/error_reporter.h"

namespace tflite {

int ErrorReporter::Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // A va_list argument selects the virtual overload, because an exact match beats the ellipsis, so
  // this does not call itself.
  int code = Report(format, args);
  va_end(args);
  return code;
}

int ErrorReporter::ReportError(void*, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int code = Report(format, args);
  va_end(args);
  return code;
}

}  // namespace tflite
