// model-accuracy: runs a sine model through the inference kit on this host
// over evenly spaced x covering [0, 2*pi] and prints its deviation from sin x.
//
//   model-accuracy [--points N] FILE.tflite
//
// The model has one input and one output of one element each, float32 or
// int8; int8 x is quantized as the firmware does it (round to nearest, halves
// away from zero, saturated) and y dequantized with the output's parameters.
// Prints "max_error E at x X", "rms_error R" and "points N". Exit status 0;
// 2 with one line on stderr for bad arguments or a model the kit refuses.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tensorflow/lite/core/api/error_reporter.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

// The kit's reporter output; this tool reports through its own reporter.
extern "C" void DebugLog(const char* s) { std::fputs(s, stderr); }

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kArenaBytes = 64 * 1024;

// Keeps the kit's first report for the one-line error.
class KeepFirst : public tflite::ErrorReporter {
 public:
  int Report(const char* format, va_list args) override {
    if (first_.empty()) {
      char text[256];
      std::vsnprintf(text, sizeof text, format, args);
      first_ = text;
    }
    return 0;
  }
  const std::string& first() const { return first_; }

 private:
  std::string first_;
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "model-accuracy: %s\n", what.c_str());
  return 2;
}

bool OneElement(const TfLiteTensor* t) {
  if (t == nullptr || (t->type != kTfLiteFloat32 && t->type != kTfLiteInt8)) return false;
  int elements = 1;
  for (int i = 0; i < t->dims->size; ++i) elements *= t->dims->data[i];
  return elements == 1;
}

}  // namespace

int main(int argc, char** argv) {
  int points = 10000;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--points" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 2 || n > 10000000) return Fail("--points takes 2 or more");
      points = static_cast<int>(n);
    } else if (path.empty() && !arg.empty() && arg[0] != '-') {
      path = arg;
    } else {
      return Fail("usage: model-accuracy [--points N] FILE.tflite");
    }
  }
  if (path.empty()) return Fail("usage: model-accuracy [--points N] FILE.tflite");

  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path + ": cannot open");
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  // Read in place from 16-byte aligned storage, as the firmware's arrays are.
  struct alignas(16) Block {
    char bytes[16];
  };
  std::vector<Block> blob(bytes.size() / 16 + 1);
  std::memcpy(blob.data(), bytes.data(), bytes.size());
  flatbuffers::Verifier verifier(reinterpret_cast<const uint8_t*>(blob.data()), bytes.size());
  if (!tflite::VerifyModelBuffer(verifier)) return Fail(path + ": not a valid TFL3 model");

  KeepFirst reporter;
  tflite::ops::micro::AllOpsResolver resolver;
  std::vector<Block> arena(kArenaBytes / 16);
  tflite::MicroInterpreter interpreter(tflite::GetModel(blob.data()), resolver,
                                       reinterpret_cast<uint8_t*>(arena.data()), kArenaBytes,
                                       &reporter);
  if (interpreter.AllocateTensors() != kTfLiteOk) {
    return Fail(path + ": the kit refuses the model: " + reporter.first());
  }
  TfLiteTensor* input = interpreter.input(0);
  const TfLiteTensor* output = interpreter.output(0);
  if (!OneElement(input) || !OneElement(output)) {
    return Fail(path + ": needs one float32 or int8 input and output of one element");
  }

  double max_error = 0.0, max_x = 0.0, sum_sq = 0.0;
  for (int i = 0; i < points; ++i) {
    const float x = static_cast<float>(kTwoPi * i / (points - 1));
    if (input->type == kTfLiteInt8) {
      const float x_scaled = x / input->params.scale;
      int32_t q = static_cast<int32_t>(x_scaled + (x_scaled < 0.0f ? -0.5f : 0.5f)) +
                  input->params.zero_point;
      q = q < -128 ? -128 : (q > 127 ? 127 : q);
      input->data.int8[0] = static_cast<int8_t>(q);
    } else {
      input->data.f[0] = x;
    }
    if (interpreter.Invoke() != kTfLiteOk) {
      return Fail(path + ": Invoke failed: " + reporter.first());
    }
    const float y = output->type == kTfLiteInt8
                        ? static_cast<float>(output->data.int8[0] - output->params.zero_point) *
                              output->params.scale
                        : output->data.f[0];
    const double err = std::fabs(double{y} - std::sin(double{x}));
    sum_sq += err * err;
    if (err > max_error) {
      max_error = err;
      max_x = x;
    }
  }
  std::printf("max_error %.5f at x %.4f\nrms_error %.5f\npoints %d\n", max_error, max_x,
              std::sqrt(sum_sq / points), points);
  return 0;
}
