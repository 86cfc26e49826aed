// model2c (a model as a C++ array, checked by the kit, with the board's arena)
// and the model_cost image (one Invoke, each node's cycles), over the sine
// model and a model written by the test-model builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "kws_model.h"
#include "model_builder.h"
#include "simulator.h"
#include "sine_model.h"
#include "support.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_interpreter.h"

namespace {

using f411test::CommandResult;
using f411test::read_file;
using f411test::run_command;

// Outside the nodes the image's CYCCNT reads see only the call, the status
// check and the counter's start: tens of cycles, where a node takes hundreds.
constexpr uint32_t kMaxOutsideNodes = 200;

std::vector<uint8_t> SineBlob() { return {sine_model, sine_model + sine_model_len}; }

// 4 -> 24 (RELU) -> 12 -> 3 float network; weights i/100 - 0.3, biases 0.01 i.
std::vector<uint8_t> BuilderBlob(int inputs = 4) {
  using model_builder::Bytes;
  model_builder::ModelBuilder b;
  const int units[] = {24, 12, 3};
  int x = b.AddTensor("x", tflite::TensorType_FLOAT32, {1, inputs});
  b.SetInputs({x});
  int depth = inputs;
  for (int layer = 0; layer < 3; ++layer) {
    std::vector<float> w(static_cast<size_t>(units[layer] * depth)), bias(units[layer]);
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(i % 60) / 100.0f - 0.3f;
    for (size_t i = 0; i < bias.size(); ++i) bias[i] = 0.01f * static_cast<float>(i);
    const std::string n = std::to_string(layer);
    const int wt =
        b.AddConstant("w" + n, tflite::TensorType_FLOAT32, {units[layer], depth}, Bytes(w));
    const int bt = b.AddConstant("b" + n, tflite::TensorType_FLOAT32, {units[layer]}, Bytes(bias));
    const int y = b.AddTensor("y" + n, tflite::TensorType_FLOAT32, {1, units[layer]});
    model_builder::FullyConnected options;
    if (layer == 0) options.fused_activation_function = tflite::ActivationFunctionType_RELU;
    b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {x, wt, bt}, {y}, options);
    x = y;
    depth = units[layer];
  }
  b.SetOutputs({x});
  return b.Build();
}

// int8 [1,32] -> 16 (RELU) -> 8 with per-channel weight scales, the bias
// scale input_scale * weight_scale[ch]: the kernels prepare per-channel
// multipliers, which the arena holds.
std::vector<uint8_t> Int8PerChannelBlob() {
  using model_builder::Bytes;
  using model_builder::PerChannel;
  using model_builder::PerTensor;
  model_builder::ModelBuilder b;
  constexpr float kInScale = 1.0f / 64.0f;
  int x = b.AddTensor("x", tflite::TensorType_INT8, {1, 32}, PerTensor(kInScale, -3));
  b.SetInputs({x});
  float in_scale = kInScale;
  int depth = 32;
  for (const int units : {16, 8}) {
    std::vector<int8_t> w(static_cast<size_t>(units * depth));
    for (size_t i = 0; i < w.size(); ++i)
      w[i] = static_cast<int8_t>(static_cast<int>(i * 37 % 255) - 127);
    std::vector<float> scales, bias_scales;
    std::vector<int32_t> bias;
    for (int ch = 0; ch < units; ++ch) {
      scales.push_back(0.002f * static_cast<float>(ch + 1));
      bias_scales.push_back(in_scale * scales.back());
      bias.push_back(ch * 50 - 200);
    }
    const std::string n = std::to_string(units);
    const int wt = b.AddConstant("w" + n, tflite::TensorType_INT8, {units, depth}, Bytes(w),
                                 PerChannel(scales, 0));
    const int bt = b.AddConstant("b" + n, tflite::TensorType_INT32, {units}, Bytes(bias),
                                 PerChannel(bias_scales, 0));
    const float out_scale = 0.05f;
    const int y = b.AddTensor("y" + n, tflite::TensorType_INT8, {1, units},
                              PerTensor(out_scale, units == 16 ? -128 : 5));
    model_builder::FullyConnected options;
    if (units == 16) options.fused_activation_function = tflite::ActivationFunctionType_RELU;
    b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {x, wt, bt}, {y}, options);
    x = y;
    depth = units;
    in_scale = out_scale;
  }
  b.SetOutputs({x});
  return b.Build();
}

// The operator lines both model2c and the image print, from the layer sizes.
std::vector<std::string> BuilderShapes() {
  return {"FLOAT32[1,4] FLOAT32[24,4] FLOAT32[24] -> FLOAT32[1,24]",
          "FLOAT32[1,24] FLOAT32[12,24] FLOAT32[12] -> FLOAT32[1,12]",
          "FLOAT32[1,12] FLOAT32[3,12] FLOAT32[3] -> FLOAT32[1,3]"};
}

std::vector<std::string> SineShapes() {
  return {"FLOAT32[1,1] FLOAT32[16,1] FLOAT32[16] -> FLOAT32[1,16]",
          "FLOAT32[1,16] FLOAT32[16,16] FLOAT32[16] -> FLOAT32[1,16]",
          "FLOAT32[1,16] FLOAT32[1,16] FLOAT32[1] -> FLOAT32[1,1]"};
}

std::string WriteModel(const std::string& dir, const std::string& name,
                       const std::vector<uint8_t>& blob) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
  return path;
}

CommandResult Model2c(const std::string& args) {
  return run_command(std::string(MODEL2C_PATH) + " " + args);
}

// The bytes of the array in model2c's source.
std::vector<uint8_t> ArrayBytes(const std::string& source) {
  std::vector<uint8_t> bytes;
  const std::string body = source.substr(source.find("[] = {"));
  const std::regex hex("0x([0-9a-f]{2}),");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), hex); it != std::sregex_iterator();
       ++it) {
    bytes.push_back(static_cast<uint8_t>(std::stoul((*it)[1], nullptr, 16)));
  }
  return bytes;
}

unsigned Figure(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) {
    ADD_FAILURE() << "no match for '" << pattern << "' in:\n" << text;
    return 0;
  }
  return static_cast<unsigned>(std::stoul(m[1]));
}

struct ModelCase {
  const char* file;
  std::vector<uint8_t> (*blob)();
  std::vector<std::string> (*shapes)();
};
std::vector<uint8_t> DefaultBuilderBlob() { return BuilderBlob(); }
const ModelCase kModels[] = {{"sine.tflite", SineBlob, SineShapes},
                             {"builder.tflite", DefaultBuilderBlob, BuilderShapes}};

TEST(Model2c, WritesTheArrayAndDescribesTheModel) {
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.file);
    const std::string dir = f411test::temp_dir();
    const std::vector<uint8_t> blob = c.blob();
    const std::string model = WriteModel(dir, c.file, blob);
    const CommandResult r =
        Model2c(model + " --name user_model --source " + dir + "/m.cc --header " + dir + "/m.h");
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const std::string source = read_file(dir + "/m.cc"), header = read_file(dir + "/m.h");
    EXPECT_NE(source.find("#include \"m.h\""), std::string::npos) << source;
    EXPECT_NE(source.find("alignas(16) const unsigned char user_model[] = {"), std::string::npos);
    EXPECT_EQ(ArrayBytes(source), blob);
    EXPECT_NE(source.find("const int user_model_len = " + std::to_string(blob.size()) + ";"),
              std::string::npos);
    EXPECT_NE(header.find("extern const unsigned char user_model[];"), std::string::npos) << header;
    EXPECT_NE(header.find("extern const int user_model_len;"), std::string::npos) << header;

    EXPECT_EQ(Figure(r.out, "flash: ([0-9]+) bytes"), blob.size());
    const std::vector<std::string> shapes = c.shapes();
    EXPECT_EQ(Figure(r.out, "operators: ([0-9]+)"), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
      const std::string line = "  " + std::to_string(i) + " FULLY_CONNECTED " + shapes[i] + "\n";
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "in:\n" << r.out;
    }
  }
}

TEST(Model2c, RefusesWithOneLineAndWritesNothing) {
  const std::string dir = f411test::temp_dir();
  const std::string sine = WriteModel(dir, "sine.tflite", SineBlob());
  const std::string wide = WriteModel(dir, "wide.tflite", BuilderBlob());
  const std::string garbage = WriteModel(dir, "garbage.tflite", std::vector<uint8_t>(64, 0x5a));
  model_builder::ModelBuilder lookup;  // EMBEDDING_LOOKUP: no kernel in the kit
  const int ids = lookup.AddTensor("ids", tflite::TensorType_INT32, {2});
  const int table = lookup.AddConstant("table", tflite::TensorType_FLOAT32, {4, 2},
                                       model_builder::Bytes(std::vector<float>(8, 1.0f)));
  const int out = lookup.AddTensor("out", tflite::TensorType_FLOAT32, {2, 2});
  lookup.AddOperator(static_cast<tflite::BuiltinOperator>(7), {ids, table}, {out});
  lookup.SetInputs({ids});
  lookup.SetOutputs({out});
  const std::string unknown_op = WriteModel(dir, "lookup.tflite", lookup.Build());
  const std::string files = " --source " + dir + "/m.cc --header " + dir + "/m.h";

  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {dir + "/missing.tflite --name m" + files, "cannot read"},
      {garbage + " --name m" + files, "no valid TFL3 model"},
      {unknown_op + " --name m" + files, "the kit refuses"},
      {wide + " --name m --expect-input FLOAT32[1,1]" + files,
       "input is FLOAT32[1,4], the firmware needs FLOAT32[1,1]"},
      {sine + " --name m --expect-output INT8[1,1]" + files,
       "output is FLOAT32[1,1], the firmware needs INT8[1,1]"},
      {sine + " --name 2fast" + files, "no C identifier"},
      {sine + " --name m --source " + dir + "/m.cc", "needs MODEL.tflite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandResult r = Model2c(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(f411test::lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("model2c: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(read_file(dir + "/m.cc").empty());
  }
}

// model2c's board figure against the kit_arena image's own arena_used_bytes()
// for the sine model; ModelCost checks a second model.
TEST(Model2c, BoardArenaIsTheTargetsFigure) {
  f411::Simulator sim(f411test::image("kit_arena"));
  f411::RunLimits limits;
  limits.time_ps = 10 * f411::kPsPerS;
  const f411::RunResult run = sim.run(limits);
  ASSERT_EQ(run.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  const unsigned target = Figure(sim.semihost_output(), "arena_used_bytes: ([0-9]+)");

  const std::string dir = f411test::temp_dir();
  const CommandResult r = Model2c(WriteModel(dir, "sine.tflite", SineBlob()) +
                                  " --name m --source " + dir + "/m.cc --header " + dir + "/m.h");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Figure(r.out, "arena on the board \\(Cortex-M4\\): ([0-9]+) bytes"), target);
  // The host's records hold 64-bit pointers: its figure is another one.
  EXPECT_GT(Figure(r.out, "arena on this host: ([0-9]+) bytes"), target);
}

// Writes `bytes` to `path` unless it already holds them, so that an
// unchanged model leaves its build up to date.
void WriteIfChanged(const std::string& path, const std::string& bytes) {
  if (std::filesystem::exists(path) && read_file(path) == bytes) return;
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fw tree's model_cost image for a model, built in a tree of the calling
// test's own per model (`tree` plus the model's file name) and run in the
// simulator: model2c's output in the build and the image's report. The model
// lives in the tree, and the tree is configured only when it is new or its
// arguments changed: a second run with the same model and sources rebuilds
// nothing, a changed model or source rebuilds what depends on it.
struct CostRun {
  std::string model2c_out;  // model2c's report on the model, as the build runs it
  std::string embedded;     // the generated source the image embeds
  std::string out;
};
void BuildAndRunModelCost(const std::string& tree_prefix, const std::string& file,
                          const std::vector<uint8_t>& blob, CostRun* cost) {
  const std::string tree = tree_prefix + "_" + std::filesystem::path(file).stem().string();
  std::filesystem::create_directories(tree);
  const std::string model = tree + "/" + file;
  WriteIfChanged(model, std::string(blob.begin(), blob.end()));
  const std::string args =
      "-Wno-dev --log-level=WARNING -DCMAKE_BUILD_TYPE=Release"
      " -DCMAKE_TOOLCHAIN_FILE=" F411_SOURCE_DIR "/cmake/arm-none-eabi.cmake -DF411_COST_MODEL=" +
      model + " -DF411_MODEL2C=" MODEL2C_PATH;
  const std::string stamp = tree + "/configure-args";
  if (!std::filesystem::exists(tree + "/CMakeCache.txt") || !std::filesystem::exists(stamp) ||
      read_file(stamp) != args) {
    const CommandResult configure =
        run_command("cmake -S " F411_SOURCE_DIR " -B " + tree + " " + args);
    ASSERT_EQ(configure.exit_code, 0) << configure.err;
    WriteIfChanged(stamp, args);
  }
  const CommandResult build = run_command("cmake --build " + tree + " -j 4 --target model_cost");
  ASSERT_EQ(build.exit_code, 0) << build.out << build.err;
  cost->embedded = read_file(tree + "/tools/model_cost/model/model_cost_model.cc");
  // The build prints model2c's report only when the model changed; the same
  // model2c on the same model reports the same figures.
  const CommandResult m2c = Model2c(model + " --name model_cost_model --source " + tree +
                                    "/report.cc --header " + tree + "/report.h");
  ASSERT_EQ(m2c.exit_code, 0) << m2c.err;
  cost->model2c_out = m2c.out;

  f411::Simulator sim(tree + "/model_cost.elf");
  f411::RunLimits limits;
  limits.time_ps = 10 * f411::kPsPerS;
  const f411::RunResult run = sim.run(limits);
  cost->out = sim.semihost_output();
  ASSERT_EQ(run.reason, f411::StopReason::kSemihostExit) << cost->out;
  ASSERT_EQ(run.exit_code, 0) << cost->out;
}

TEST(ModelCost, NodeCyclesAddUpToTheInvoke) {
  const std::string tree = std::string(F411_HOST_DIR) + "/test_model_cost_fw";
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> blob = c.blob();
    CostRun cost;
    BuildAndRunModelCost(tree, c.file, blob, &cost);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ArrayBytes(cost.embedded), blob);
    const unsigned board_arena =
        Figure(cost.model2c_out, "arena on the board \\(Cortex-M4\\): ([0-9]+) bytes");
    const std::string& out = cost.out;

    const std::regex row(" *([0-9]+) (\\S+) +([0-9]+) +([0-9]+)\\.([0-9])% +[0-9]+  (.*)");
    const std::vector<std::string> shapes = c.shapes();
    uint64_t sum = 0, tenths = 0;
    size_t rows = 0;
    for (const std::string& line : f411test::lines_of(out)) {
      std::smatch m;
      if (!std::regex_match(line, m, row)) continue;
      ASSERT_LT(rows, shapes.size()) << out;
      EXPECT_EQ(std::stoul(m[1]), rows);
      EXPECT_EQ(m[2], "FULLY_CONNECTED");
      EXPECT_GT(std::stoul(m[3]), 0u);
      EXPECT_EQ(m[6], shapes[rows]);
      sum += std::stoul(m[3]);
      tenths += std::stoul(m[4]) * 10 + std::stoul(m[5]);
      ++rows;
    }
    EXPECT_EQ(rows, shapes.size()) << out;
    const unsigned invoke = Figure(out, "invoke: ([0-9]+) cycles");
    EXPECT_EQ(Figure(out, "cycles \\(nodes ([0-9]+)"), sum);
    EXPECT_LE(sum, invoke);
    EXPECT_LE(invoke - sum, kMaxOutsideNodes) << out;
    EXPECT_EQ(Figure(out, "outside the nodes ([0-9]+)\\)"), invoke - sum);
    // The shares, each rounded to a tenth, add up to the nodes' part.
    const double part = 1000.0 * static_cast<double>(sum) / invoke;
    EXPECT_NEAR(static_cast<double>(tenths), part, 0.5 * static_cast<double>(rows) + 0.5) << out;
    EXPECT_EQ(Figure(out, "arena used: ([0-9]+) bytes"), board_arena);
    EXPECT_EQ(Figure(out, "flash: ([0-9]+) bytes"), blob.size());
  }
}

// int8 models, whose kernels prepare structures with pointers (32-bit on the
// board, 64-bit here): model2c's board figure, from the probe image, is what
// the model_cost image measures after its AllocateTensors.
TEST(ModelCost, Model2cBoardArenaIsTheImagesForInt8Models) {
  const std::string tree = std::string(F411_HOST_DIR) + "/test_model_cost_fw_int8";
  const std::string dir = f411test::temp_dir();
  const struct {
    const char* file;
    std::vector<uint8_t> (*blob)();
  } cases[] = {{"kws.tflite", kws_model::Build}, {"fc_int8.tflite", Int8PerChannelBlob}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> blob = c.blob();
    const std::string model = WriteModel(dir, c.file, blob);
    const CommandResult r =
        Model2c(model + " --name m --source " + dir + "/m.cc --header " + dir + "/m.h");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::regex line(
        "arena on the board \\(Cortex-M4\\): ([0-9]+) bytes \\(activations ([0-9]+), kernel "
        "data ([0-9]+), records ([0-9]+)\\), measured by model_probe in the simulator\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, line)) << r.out;
    const unsigned board = static_cast<unsigned>(std::stoul(m[1]));
    EXPECT_GT(std::stoul(m[3]), 0u) << r.out;  // per-channel multipliers
    EXPECT_EQ(std::stoul(m[2]) + std::stoul(m[3]) + std::stoul(m[4]), board) << r.out;

    CostRun cost;
    BuildAndRunModelCost(tree, c.file, blob, &cost);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ArrayBytes(cost.embedded), blob);
    EXPECT_EQ(Figure(cost.out, "arena used: ([0-9]+) bytes"), board) << cost.out;
    EXPECT_EQ(Figure(cost.model2c_out, "arena on the board \\(Cortex-M4\\): ([0-9]+) bytes"),
              board);
  }
}

// On the host the kit counts steady-clock nanoseconds per node, inside what
// the same clock sees around the Invoke.
TEST(NodeCycles, HostInterpreterNamesAndTimesEachNode) {
  struct : tflite::ErrorReporter {
    int Report(const char*, va_list) override { return 0; }
  } quiet;
  const std::vector<uint8_t> blob = BuilderBlob();
  alignas(16) static uint8_t model[4096];
  ASSERT_LE(blob.size(), sizeof model);
  std::copy(blob.begin(), blob.end(), model);
  alignas(16) static uint8_t arena[16384];
  tflite::ops::micro::AllOpsResolver resolver;
  tflite::MicroInterpreter interpreter(tflite::GetModel(model), resolver, arena, sizeof arena,
                                       &quiet);
  EXPECT_STREQ(interpreter.node_name(0), "");  // before allocation
  ASSERT_EQ(interpreter.AllocateTensors(), kTfLiteOk);
  ASSERT_EQ(interpreter.operators_size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(interpreter.node_name(i), "FULLY_CONNECTED");
    EXPECT_EQ(interpreter.node_cycles(i), 0u);  // before an Invoke
  }
  EXPECT_STREQ(interpreter.node_name(3), "");
  std::fill_n(interpreter.input(0)->data.f, 4, 0.5f);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(interpreter.Invoke(), kTfLiteOk);
  const auto around =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
          .count();
  uint64_t sum = 0;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(interpreter.node_cycles(i), 0u) << i;
    sum += interpreter.node_cycles(i);
  }
  EXPECT_LE(sum, static_cast<uint64_t>(around));
  EXPECT_EQ(interpreter.node_cycles(3), 0u);
}

// make fw MODEL= with a model main.cc cannot feed: model2c's one line, no
// firmware. The build directory is this test's own and kept, so that its host
// tree (model2c) is built once; its fw tree is removed before each run.
TEST(ModelCost, MakeFwRefusesAnotherShape) {
  const std::string build = std::string(F411_HOST_DIR) + "/test_make_fw_model";
  std::filesystem::remove_all(build + "/fw");
  const std::string model = WriteModel(f411test::temp_dir(), "wide.tflite", BuilderBlob());
  const CommandResult r = run_command(
      "make --no-print-directory -C " F411_SOURCE_DIR " fw MODEL=" + model + " BUILD=" + build);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("model2c: the model's input is FLOAT32[1,4], the firmware needs "
                       "FLOAT32[1,1]\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(build + "/fw/firmware.elf"));
}

// Without MODEL the make target stops at once with one line.
TEST(ModelCost, MakeWithoutModelSaysSo) {
  const CommandResult r = run_command(
      "make --no-print-directory -C " F411_SOURCE_DIR " model-cost BUILD=" + f411test::temp_dir());
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(f411test::lines_of(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find("MODEL=path/to/model.tflite"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

// Per node, the bytes of its distinct input and output tensors that the host
// interpreter places in the arena, read from the model's operators.
std::vector<unsigned> HostArenaBytes(const std::vector<uint8_t>& blob) {
  struct : tflite::ErrorReporter {
    int Report(const char*, va_list) override { return 0; }
  } quiet;
  alignas(16) static uint8_t model[8192];
  alignas(16) static uint8_t arena[32768];
  std::vector<unsigned> bytes;
  if (blob.size() > sizeof model) {
    ADD_FAILURE() << "model of " << blob.size() << " bytes";
    return bytes;
  }
  std::copy(blob.begin(), blob.end(), model);
  const tflite::Model* m = tflite::GetModel(model);
  tflite::ops::micro::AllOpsResolver resolver;
  tflite::MicroInterpreter interpreter(m, resolver, arena, sizeof arena, &quiet);
  if (interpreter.AllocateTensors() != kTfLiteOk) {
    ADD_FAILURE() << "the host interpreter does not allocate the model";
    return bytes;
  }
  for (const tflite::Operator* op : *m->subgraphs()->Get(0)->operators()) {
    std::vector<int32_t> touched;
    for (const auto* list : {op->inputs(), op->outputs()}) {
      for (const int32_t index : *list) {
        if (index >= 0 && std::find(touched.begin(), touched.end(), index) == touched.end()) {
          touched.push_back(index);
        }
      }
    }
    unsigned sum = 0;
    for (const int32_t index : touched) {
      const TfLiteTensor* t = interpreter.tensor(static_cast<size_t>(index));
      if (t->allocation_type == kTfLiteArenaRw) sum += static_cast<unsigned>(t->bytes);
    }
    bytes.push_back(sum);
  }
  return bytes;
}

// The image's arena column against the host's sums, the peak line against
// their maximum, and the column under its heading. The tree is this test's
// own so that it runs beside the other image tests.
TEST(ModelCost, ArenaBytesPerNodeAreTheTensorsInTheArena) {
  const std::string tree = std::string(F411_HOST_DIR) + "/test_model_cost_arena_fw";
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> blob = c.blob();
    const std::vector<unsigned> expected = HostArenaBytes(blob);
    ASSERT_EQ(expected.size(), c.shapes().size());
    CostRun cost;
    BuildAndRunModelCost(tree, c.file, blob, &cost);
    if (HasFatalFailure()) return;
    const std::string& out = cost.out;

    const std::vector<std::string> lines = f411test::lines_of(out);
    const auto heading = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("node ", 0) == 0; });
    ASSERT_NE(heading, lines.end()) << out;
    const size_t share_end = heading->find("share") + 5, arena_end = heading->find("arena") + 5;
    ASSERT_NE(heading->find("arena"), std::string::npos) << *heading;
    const std::regex row(" *([0-9]+) (\\S+) +[0-9]+ +[0-9]+\\.[0-9]% +([0-9]+)  (.*)");
    size_t rows = 0;
    for (auto line = heading + 1; line != lines.end(); ++line) {
      std::smatch m;
      if (!std::regex_match(*line, m, row)) continue;
      ASSERT_LT(rows, expected.size()) << out;
      EXPECT_EQ(std::stoul(m[3]), expected[rows]) << *line;
      EXPECT_EQ(line->find('%') + 1, share_end) << *line;
      EXPECT_EQ(static_cast<size_t>(m.position(3) + m.length(3)), arena_end) << *line;
      EXPECT_EQ(m[4], c.shapes()[rows]);
      ++rows;
    }
    EXPECT_EQ(rows, expected.size()) << out;
    const unsigned peak = *std::max_element(expected.begin(), expected.end());
    EXPECT_EQ(
        Figure(out, "arena used: [0-9]+ bytes of [0-9]+, one node touches at most ([0-9]+)\n"),
        peak)
        << out;
  }
}

}  // namespace
