// The int8 firmware image (firmware_int8.elf) on the simulated board: the
// float firmware's console format, every y the one the kit computes on this
// host for that x, and within the int8 model's max error of sin x as the kit
// measures it here over a dense grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "simulator.h"
#include "sine_model_int8.h"
#include "support.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

// The kit's reporter writes here on the host.
extern "C" void DebugLog(const char* s) { std::fputs(s, stderr); }

namespace {

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware_int8.elf"; }

constexpr double kXStep = 0.3141592653589793;
constexpr double kXMax = 6.283185307179586;

std::string fixed3(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}

// The int8 model run through the kit, with the firmware's quantization of x
// and dequantization of y.
class Int8Model {
 public:
  Int8Model()
      : interpreter_(tflite::GetModel(sine_model_int8), resolver_, arena_, sizeof arena_,
                     &reporter_) {}

  bool Allocate() {
    return interpreter_.AllocateTensors() == kTfLiteOk &&
           interpreter_.input(0)->type == kTfLiteInt8 &&
           interpreter_.output(0)->type == kTfLiteInt8;
  }

  float Infer(float x) {
    TfLiteTensor* in = interpreter_.input(0);
    const float x_scaled = x / in->params.scale;
    int32_t q =
        static_cast<int32_t>(x_scaled + (x_scaled < 0.0f ? -0.5f : 0.5f)) + in->params.zero_point;
    q = q < -128 ? -128 : (q > 127 ? 127 : q);
    in->data.int8[0] = static_cast<int8_t>(q);
    EXPECT_EQ(interpreter_.Invoke(), kTfLiteOk);
    const TfLiteTensor* out = interpreter_.output(0);
    return static_cast<float>(out->data.int8[0] - out->params.zero_point) * out->params.scale;
  }

 private:
  tflite::MicroErrorReporter reporter_;
  tflite::ops::micro::AllOpsResolver resolver_;
  alignas(16) uint8_t arena_[4096];
  tflite::MicroInterpreter interpreter_;
};

struct Line {
  std::string x, y;
};

// The step lines of `console`, after the test message and the greeting.
std::vector<Line> step_lines(const std::string& console) {
  std::vector<Line> lines;
  const std::string head = "test uart \n\r\r\nLa valeur de e est 5\n";
  EXPECT_EQ(console.substr(0, head.size()), head);
  const std::string x_label = "\rx_value : ", y_label = " | y_value : ";
  size_t pos = head.size();
  for (;;) {
    const size_t end = console.find('\n', pos);
    if (end == std::string::npos) break;
    const std::string line = console.substr(pos, end - pos);
    const size_t bar = line.find(y_label);
    EXPECT_EQ(line.compare(0, x_label.size(), x_label), 0) << line;
    EXPECT_NE(bar, std::string::npos) << line;
    if (bar == std::string::npos) break;
    lines.push_back(
        {line.substr(x_label.size(), bar - x_label.size()), line.substr(bar + y_label.size())});
    pos = end + 1;
  }
  return lines;
}

TEST(FirmwareInt8, TwoSecondsOfStepsWithinTheModelsMaxError) {
  Int8Model model;
  ASSERT_TRUE(model.Allocate());
  // The model's max error over a dense grid, through the kit.
  constexpr int kPoints = 10000;
  double max_error = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    const float x = static_cast<float>(kXMax * i / (kPoints - 1));
    max_error = std::max(max_error, std::fabs(model.Infer(x) - std::sin(double{x})));
  }
  ASSERT_GT(max_error, 0.0);
  ASSERT_LT(max_error, 0.05);
  // Between grid points sin x moves by at most the grid step; the console
  // rounds y to 0.0005.
  const double bound = max_error + kXMax / (kPoints - 1) + 0.0005;

  f411::Simulator sim(firmware());
  sim.run(f411test::until(2 * f411::kPsPerS));
  EXPECT_FALSE(sim.halted()) << sim.halt_reason();
  const std::vector<Line> lines = step_lines(sim.console());
  ASSERT_GE(lines.size(), 15u) << sim.console();  // one step per 100 ms and its line

  float x = 0.0f;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    x = static_cast<float>(static_cast<double>(x) + kXStep);
    if (static_cast<double>(x) > kXMax) x = static_cast<float>(static_cast<double>(x) - kXMax);
    EXPECT_EQ(lines[i].x, fixed3(x));
    const float y = model.Infer(x);
    EXPECT_EQ(lines[i].y, fixed3(y));
    EXPECT_NEAR(std::stod(lines[i].y), std::sin(double{x}), bound);
  }
  EXPECT_TRUE(sim.faults_seen().empty());
}

}  // namespace
