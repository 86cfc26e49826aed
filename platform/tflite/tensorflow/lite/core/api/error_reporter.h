// Log channel of the kit: printf-like messages, formatting left to the sink.
#ifndef TENSORFLOW_LITE_CORE_API_ERROR_REPORTER_H_
#define TENSORFLOW_LITE_CORE_API_ERROR_REPORTER_H_

#include <cstdarg>

namespace tflite {

class ErrorReporter {
 public:
  virtual int Report(const char* format, va_list args) = 0;
  int Report(const char* format, ...);
  // Same as Report; the first argument is ignored.
  int ReportError(void* unused, const char* format, ...);

 protected:
  // Reporters are never destroyed through this base; keeping the destructor
  // non-virtual spares the target a deleting destructor and operator delete.
  ~ErrorReporter() = default;
};

}  // namespace tflite

#define TF_LITE_REPORT_ERROR(reporter, ...)                              \
  do {                                                                   \
    static_cast<tflite::ErrorReporter*>(reporter)->Report(__VA_ARGS__); \
  } while (false)

#endif  // TENSORFLOW_LITE_CORE_API_ERROR_REPORTER_H_
