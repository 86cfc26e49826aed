// The inference kit: the FULLY_CONNECTED arithmetic, the interpreter on the
// embedded sine model and on small generated models, the arena planner, every
// allocation failure with its message, the resolver and the error reporter.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/debug_log.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"
#include "tensorflow/lite/version.h"
#ifdef TFLITE_KIT_HAVE_SINE_MODEL
#include "sine_model.h"
#endif

namespace {
// Shared by all tests of the program, so a test that compares the log must clear it first. One
// report makes two entries, the text and then its line ending, and the expected vectors below list
// them separately.
std::vector<std::string> g_log;  // every DebugLog call, in order
}  // namespace

// Supplies the output hook that the kit calls, with C linkage so that the linker matches it. The
// text is copied into a string, so the entry stays valid when the caller reuses its buffer.
extern "C" void DebugLog(const char* s) { g_log.push_back(s); }

namespace {

using tflite::Span;

// Stores force each product and sum to float, whatever the compiler flags.
float Mul(float a, float b) {
  // Without the volatile store the compiler could fuse this product with the sum in Add and round
  // once instead of twice; the bit comparisons with the kernel would then fail.
  volatile float r = a * b;
  return r;
}
float Add(float a, float b) {
  volatile float r = a + b;
  return r;
}

// Reference dense layer: out[b][o] = act(sum_k in[b][k] * w[o][k] + bias[o]).
std::vector<float> ReferenceDense(const std::vector<float>& in, const std::vector<float>& w,
                                  const std::vector<float>& bias, size_t units,
                                  TfLiteFusedActivation act) {
  // The shape follows from the vector lengths: 256 weights for 16 units give depth 16, and 16
  // inputs then make one batch. units must not be zero, and w must hold at least one weight per
  // unit.
  const size_t depth = w.size() / units;
  const size_t batches = in.size() / depth;
  std::vector<float> out;
  for (size_t b = 0; b < batches; ++b) {
    for (size_t o = 0; o < units; ++o) {
      float acc = 0.0f;
      // Float addition is not associative, so k must increase as it does in the kernel; another
      // order can change the last bits.
      for (size_t k = 0; k < depth; ++k) acc = Add(acc, Mul(in[b * depth + k], w[o * depth + k]));
      // An empty bias means that the layer has none, the same convention as in RunKernel.
      if (!bias.empty()) acc = Add(acc, bias[o]);
      if (act == kTfLiteActRelu && acc < 0) acc = 0;
      if (act == kTfLiteActRelu6) acc = acc < 0 ? 0 : (acc > 6 ? 6 : acc);
      if (act == kTfLiteActRelu1) acc = acc < -1 ? -1 : (acc > 1 ? 1 : acc);
      out.push_back(acc);
    }
  }
  return out;
}

// Comparing patterns is stricter than comparing floats: it tells -0 from +0, and a NaN equals
// itself when its bits agree. memcpy reads the representation without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof(u));
  return u;
}

// Deterministic values in [-2, 2).
std::vector<float> Values(size_t n, uint32_t seed) {
  std::vector<float> v;
  for (size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same sequence on every host, and
    // a shorter request is a prefix of a longer one. Tests rely on this to regenerate a model's
    // weights from the seed alone.
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. From seed 0 the first state
    // is 1013904223, which gives 3960563 / 2^24 = 0.236, then 0.944 - 2 = -1.056.
    v.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 4.0f - 2.0f);
  }
  return v;
}

// out_size is passed apart from units so that a test can offer an output of the wrong length. An
// empty bias reaches the kernel as a null pointer with length 0.
std::vector<float> RunKernel(const std::vector<float>& in, const std::vector<float>& w,
                             const std::vector<float>& bias, size_t units,
                             TfLiteFusedActivation act, size_t out_size, bool* ok) {
  // The fill value lies outside what the tests expect from a layer, so an element the kernel did
  // not write stays recognisable.
  std::vector<float> out(out_size, -999.0f);
  *ok = tflite::FullyConnectedFloat({in.data(), in.size()}, {w.data(), w.size()},
                                    {bias.empty() ? nullptr : bias.data(), bias.size()},
                                    {out.data(), out.size()}, units, act);
  return out;
}

TEST(FullyConnectedKernel, HandPickedCasesGiveExactValues) {
  // a is 1 + 2^-12, so a * a is 1 + 2^-11 + 2^-24. Floats just above 1 are 2^-23 apart, which
  // makes this a tie; it rounds to even, 1 + 2^-11, and subtracting 1 leaves exactly 1/2048.
  const float a = 1.0f + 1.0f / 4096;  // a * a is inexact in float
  struct Case {
    const char* name;
    std::vector<float> in, w, bias;
    size_t units;
    TfLiteFusedActivation act;
    std::vector<float> expected;
  } cases[] = {
      {"dot product plus bias", {1, 2}, {3, 4}, {0.5f}, 1, kTfLiteActNone, {11.5f}},
      {"two units", {1, 2}, {3, 4, -1, 1}, {0, 0}, 2, kTfLiteActNone, {11, 1}},
      {"relu clips negatives", {1}, {-2, 2}, {0.5f, 0.5f}, 2, kTfLiteActRelu, {0, 2.5f}},
      {"relu6 clips at 6", {4}, {2, -1}, {0, 0}, 2, kTfLiteActRelu6, {6, 0}},
      {"relu1 clips at -1 and 1", {3}, {1, -1}, {0, 0}, 2, kTfLiteActRelu1, {1, -1}},
      {"no bias", {1, 1}, {2, 3}, {}, 1, kTfLiteActNone, {5}},
      {"two batches", {1, 2}, {10}, {1}, 1, kTfLiteActNone, {11, 21}},
      // In increasing k the 1 is lost against 1e8; any other order keeps it.
      {"sum in increasing k", {1e8f, 1, -1e8f}, {1, 1, 1}, {0}, 1, kTfLiteActNone, {0}},
      // Product rounded before the bias: a fused a*a-1 would keep 2^-24.
      {"no fused multiply-add", {a}, {a}, {-1}, 1, kTfLiteActNone, {1.0f / 2048}},
  };
  for (const Case& c : cases) {
    bool ok = false;
    // Depth and batch count are implied by the lengths: in "two batches" one weight and one unit
    // give depth 1, so the two inputs are two batches, 1 * 10 + 1 = 11 and 2 * 10 + 1 = 21.
    std::vector<float> out = RunKernel(c.in, c.w, c.bias, c.units, c.act, c.expected.size(), &ok);
    ASSERT_TRUE(ok) << c.name;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(Bits(out[i]), Bits(c.expected[i])) << c.name << " [" << i << "] " << out[i];
    }
  }
}

// The first three shapes and activations are those of the sine model's layers. Depths 7 and 33 are
// odd, so a loop that handles several elements at a time would also have to get its leftover
// elements right.
TEST(FullyConnectedKernel, MatchesReferenceBitForBit) {
  struct Case {
    size_t batches, depth, units;
    TfLiteFusedActivation act;
  } cases[] = {{1, 1, 16, kTfLiteActRelu}, {1, 16, 16, kTfLiteActRelu}, {1, 16, 1, kTfLiteActNone},
               {3, 7, 5, kTfLiteActRelu6}, {2, 33, 9, kTfLiteActRelu1}};
  // Each vector takes the next seed, so input, weights and bias differ from each other and from
  // case to case, yet repeat from run to run.
  uint32_t seed = 1;
  for (const Case& c : cases) {
    std::vector<float> in = Values(c.batches * c.depth, seed++);
    std::vector<float> w = Values(c.units * c.depth, seed++);
    std::vector<float> bias = Values(c.units, seed++);
    bool ok = false;
    std::vector<float> out = RunKernel(in, w, bias, c.units, c.act, c.batches * c.units, &ok);
    ASSERT_TRUE(ok);
    std::vector<float> ref = ReferenceDense(in, w, bias, c.units, c.act);
    for (size_t i = 0; i < ref.size(); ++i) {
      EXPECT_EQ(Bits(out[i]), Bits(ref[i])) << c.batches << "x" << c.depth << "->" << c.units;
    }
  }
}

TEST(FullyConnectedKernel, RejectsSizesThatDoNotFitAndWritesNothing) {
  struct Case {
    size_t in, w, bias, out, units;
  } cases[] = {{2, 6, 3, 3, 3},   // depth 2, batches 1: fits (control)
               {3, 6, 3, 3, 3},   // input not a multiple of depth
               {2, 6, 2, 3, 3},   // bias length
               {2, 6, 3, 4, 3},   // output length
               {2, 7, 3, 3, 3},   // weights not a multiple of units
               {2, 6, 3, 3, 0}};  // no units
  // Case 0 is the only one that fits. Without it, a kernel that refused everything would pass this
  // test.
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case& c = cases[i];
    std::vector<float> in(c.in, 1), w(c.w, 1), bias(c.bias, 1);
    bool ok = true;
    std::vector<float> out = RunKernel(in, w, bias, c.units, kTfLiteActNone, c.out, &ok);
    EXPECT_EQ(ok, i == 0) << "case " << i;
    if (i != 0) {
      for (float v : out) EXPECT_EQ(v, -999.0f) << "case " << i;
    } else {
      // Everything is 1 and the depth is 2, so each output is 1 * 1 + 1 * 1 + 1 = 3.
      for (float v : out) EXPECT_EQ(v, 3.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// Small models built with the FlatBuffers builder: x[1,depth] -> FC -> y[1,units]
// (tensors: 0 input, 1 weights [units, depth], 2 bias [units], 3 output).

struct ModelOptions {
  // The defaults describe a model that allocates and runs; a failure test changes one field, so
  // the reported error can be traced to that change.
  int subgraphs = 1;
  tflite::BuiltinOperator op = tflite::BuiltinOperator_FULLY_CONNECTED;
  int version = 1;
  tflite::TensorType input_type = tflite::TensorType_FLOAT32;
  int depth = 2, units = 3;
  std::vector<int> weights_shape;  // empty: {units, depth}
  std::vector<int> output_shape;   // empty: {1, units}
  int bias_length = -1;            // -1: units
  std::vector<int> op_inputs = {0, 1, 2};
  std::vector<int> op_outputs = {3};
  // Index into the model's buffer list. 2 holds the weights; 3 selects the shorter bias data, and
  // 9 lies past the five buffers.
  uint32_t weights_buffer = 2;
  tflite::ActivationFunctionType activation = tflite::ActivationFunctionType_RELU;
  // Leaves the field out of the model altogether, which is a different encoding from a vector with
  // no entries; the interpreter must report it as 0 subgraphs.
  bool no_subgraph_vector = false;
};

std::vector<uint8_t> FloatBytes(const std::vector<float>& v) {
  std::vector<uint8_t> b(v.size() * 4);
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// FlatBuffers are written from the inside out: a child must be complete before the table that
// refers to it is started. Hence the order buffers, tensors, operators, subgraphs, operator codes,
// model.
std::vector<uint8_t> BuildModel(const ModelOptions& o) {
  flatbuffers::FlatBufferBuilder fbb;
  const int bias_length = o.bias_length < 0 ? o.units : o.bias_length;
  std::vector<int> wshape = o.weights_shape.empty() ? std::vector<int>{o.units, o.depth}
                                                    : o.weights_shape;
  // The data is sized from the shape actually used, so a changed weights_shape still has matching
  // bytes and fails for its dimensions: {3, 4} brings 12 floats, {6} brings 6.
  size_t wcount = 1;
  for (int d : wshape) wcount *= static_cast<size_t>(d);
  std::vector<flatbuffers::Offset<tflite::Buffer>> buffers;
  auto data_buffer = [&](const std::vector<uint8_t>& bytes) {
    // A byte vector has no alignment of its own beyond its length field, but these bytes are read
    // in place as floats. The call must directly precede the CreateVector it applies to, and it
    // holds only if the finished blob is itself placed on a 16-byte boundary.
    fbb.ForceVectorAlignment(bytes.size(), 1, 16);
    return tflite::CreateBuffer(fbb, fbb.CreateVector(bytes));
  };
  // The position in this list is the index that tensors store. Buffers 1 and 4 carry no data,
  // which marks the input and output as tensors to be placed in the arena rather than constants.
  buffers.push_back(tflite::CreateBuffer(fbb));                      // 0: empty
  buffers.push_back(tflite::CreateBuffer(fbb));                      // 1: input
  buffers.push_back(data_buffer(FloatBytes(Values(wcount, 7))));      // 2: weights
  buffers.push_back(data_buffer(FloatBytes(Values(bias_length, 8))));  // 3: bias
  buffers.push_back(tflite::CreateBuffer(fbb));                      // 4: output
  // An INT8 tensor carries the quantization it needs to be read at all.
  auto tensor = [&](std::vector<int> shape, tflite::TensorType type, uint32_t buffer,
                    const char* name) {
    // A zero offset means that the field is absent, so float tensors carry no quantization table.
    flatbuffers::Offset<tflite::QuantizationParameters> q = 0;
    if (type == tflite::TensorType_INT8) {
      q = tflite::CreateQuantizationParameters(fbb, 0, 0,
                                               fbb.CreateVector(std::vector<float>{0.5f}),
                                               fbb.CreateVector(std::vector<int64_t>{0}));
    }
    return tflite::CreateTensor(fbb, fbb.CreateVector(shape), type, buffer, fbb.CreateString(name),
                                q);
  };
  std::vector<int> oshape = o.output_shape.empty() ? std::vector<int>{1, o.units} : o.output_shape;
  // Each call writes its own tensors and operator, while the buffers are shared by index. A model
  // with two subgraphs is therefore the same graph twice.
  auto make_subgraph = [&]() {
    std::vector<flatbuffers::Offset<tflite::Tensor>> tensors = {
        tensor({1, o.depth}, o.input_type, 1, "x"),
        tensor(wshape, tflite::TensorType_FLOAT32, o.weights_buffer, "w"),
        tensor({bias_length}, tflite::TensorType_FLOAT32, 3, "b"),
        tensor(oshape, tflite::TensorType_FLOAT32, 4, "y")};
    // The options are of the FULLY_CONNECTED kind even when o.op names another operator; the FLOOR
    // case expects its error from the operator lookup.
    auto options = tflite::CreateFullyConnectedOptions(fbb, o.activation);
    std::vector<flatbuffers::Offset<tflite::Operator>> ops = {tflite::CreateOperator(
        fbb, 0, fbb.CreateVector(o.op_inputs), fbb.CreateVector(o.op_outputs),
        tflite::BuiltinOptions_FullyConnectedOptions, options.Union())};
    std::vector<int> in = {0}, out = {3};
    return tflite::CreateSubGraph(fbb, fbb.CreateVector(tensors), fbb.CreateVector(in),
                                  fbb.CreateVector(out), fbb.CreateVector(ops),
                                  fbb.CreateString("main"));
  };
  std::vector<flatbuffers::Offset<tflite::SubGraph>> subgraphs;
  for (int i = 0; i < o.subgraphs; ++i) subgraphs.push_back(make_subgraph());
  // The only entry, so the opcode index 0 stored in each operator refers to it. The third argument
  // is the custom name, absent for a builtin.
  std::vector<flatbuffers::Offset<tflite::OperatorCode>> codes = {
      tflite::CreateOperatorCode(fbb, o.op, 0, o.version)};
  // With no_subgraph_vector the subgraphs built above stay in the blob, but the model does not
  // refer to them.
  auto model = tflite::CreateModel(
      fbb, TFLITE_SCHEMA_VERSION, fbb.CreateVector(codes),
      o.no_subgraph_vector ? 0 : fbb.CreateVector(subgraphs), fbb.CreateString("test"),
      fbb.CreateVector(buffers));
  tflite::FinishModelBuffer(fbb, model);
  // The bytes are copied out because the builder frees its memory when this function returns.
  return std::vector<uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
}

// The verifier checks structure: offsets, bounds and the file identifier. It does not check
// meaning, so a model with tensor index 42 passes here, and its error has to come from the
// interpreter.
bool Verifies(const std::vector<uint8_t>& blob) {
  flatbuffers::Verifier verifier(blob.data(), blob.size());
  return tflite::VerifyModelBuffer(verifier);
}

std::string Joined() {
  std::string s;
  for (const std::string& line : g_log) s += line;
  return s;
}

// The interpreter is declared last and so destroyed first, before the reporter, resolver, model
// bytes and arena that it was given. Tests that need special arena sizes or offsets build further
// interpreters over the same storage.
class KitModel : public ::testing::Test {
 protected:
  // Messages from an earlier test would otherwise appear in this one's comparisons.
  void SetUp() override { g_log.clear(); }

  // Allocates `blob` (copied 16-aligned) in an arena of `arena_size` bytes.
  TfLiteStatus Allocate(const std::vector<uint8_t>& blob, size_t arena_size) {
    // The blob must be at most 8192 bytes and arena_size at most 4096. Copying here also supplies
    // the 16-byte alignment on which the weights' position in the blob depends.
    std::memcpy(model_storage_, blob.data(), blob.size());
    interpreter_.reset();
    // A new interpreter for each call, so no state of an earlier allocation carries over. The log
    // is left alone; a caller that compares it clears it before calling.
    interpreter_.emplace(tflite::GetModel(model_storage_), resolver_, arena_, arena_size,
                         &reporter_);
    return interpreter_->AllocateTensors();
  }

  tflite::MicroErrorReporter reporter_;
  tflite::ops::micro::AllOpsResolver resolver_;
  alignas(16) uint8_t model_storage_[8192];
  alignas(16) uint8_t arena_[4096];
  std::optional<tflite::MicroInterpreter> interpreter_;
};

TEST_F(KitModel, SmallModelComputesTheReferenceLayer) {
  ModelOptions o;
  std::vector<uint8_t> blob = BuildModel(o);
  ASSERT_TRUE(Verifies(blob));
  ASSERT_EQ(Allocate(blob, sizeof(arena_)), kTfLiteOk) << Joined();
  std::vector<float> x = {0.75f, -1.25f};
  TfLiteTensor* in = interpreter_->input(0);
  ASSERT_NE(in, nullptr);
  std::memcpy(in->data.f, x.data(), 8);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Joined();
  // Seeds 7 and 8 and the counts 6 and 3 repeat what BuildModel used for 3 units of depth 2, so
  // these are the model's own weights and bias. Changing a seed there means changing it here.
  std::vector<float> ref = ReferenceDense(x, Values(6, 7), Values(3, 8), 3, kTfLiteActRelu);
  const TfLiteTensor* out = interpreter_->output(0);
  ASSERT_EQ(out->bytes, 12u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(out->data.f[i]), Bits(ref[i])) << i;
  // Success must be silent: neither allocation nor Invoke may report anything.
  EXPECT_TRUE(g_log.empty()) << Joined();
}

TEST_F(KitModel, FailuresAreReportedWithTheirReason) {
  struct Case {
    const char* name;
    std::function<void(ModelOptions&)> change;
    // The comparison is exact, in order and count. Errors found while a node prepares take four
    // entries, the kernel's reason and then the node that failed; errors found outside it take
    // two. A missing second dimension is printed as 0, hence "weights 6x0".
    std::vector<std::string> messages;  // each DebugLog text, line endings included
  } cases[] = {
      {"two subgraphs", [](ModelOptions& o) { o.subgraphs = 2; },
       {"Only 1 subgraph is supported, the model has 2", "\r\n"}},
      {"no subgraph", [](ModelOptions& o) { o.no_subgraph_vector = true; },
       {"Only 1 subgraph is supported, the model has 0", "\r\n"}},
      {"operator version 5", [](ModelOptions& o) { o.version = 5; },
       {"Didn't find op for builtin opcode 'FULLY_CONNECTED' version '5'", "\r\n"}},
      {"operator version 0", [](ModelOptions& o) { o.version = 0; },
       {"Didn't find op for builtin opcode 'FULLY_CONNECTED' version '0'", "\r\n"}},
      {"unknown operator", [](ModelOptions& o) { o.op = tflite::BuiltinOperator_FLOOR; },
       {"Didn't find op for builtin opcode 'FLOOR' version '1'", "\r\n"}},
      {"INT8 input", [](ModelOptions& o) { o.input_type = tflite::TensorType_INT8; },
       {"FULLY_CONNECTED: type INT8 (9) not supported, only FLOAT32", "\r\n",
        "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"weights depth differs from the input",
       [](ModelOptions& o) { o.weights_shape = {3, 4}; },
       {"FULLY_CONNECTED: shapes do not fit (input 2, weights 3x4, bias 3, output 3 elements)",
        "\r\n", "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"output too long", [](ModelOptions& o) { o.output_shape = {1, 4}; },
       {"FULLY_CONNECTED: shapes do not fit (input 2, weights 3x2, bias 3, output 4 elements)",
        "\r\n", "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"bias too short", [](ModelOptions& o) { o.bias_length = 2; },
       {"FULLY_CONNECTED: shapes do not fit (input 2, weights 3x2, bias 2, output 3 elements)",
        "\r\n", "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"weights not 2-D", [](ModelOptions& o) { o.weights_shape = {6}; },
       {"FULLY_CONNECTED: shapes do not fit (input 2, weights 6x0, bias 3, output 3 elements)",
        "\r\n", "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"tensor index out of range", [](ModelOptions& o) { o.op_inputs = {0, 42, 2}; },
       {"Operator 0: input 1 is tensor 42, the subgraph has 4 tensors", "\r\n"}},
      {"negative output index", [](ModelOptions& o) { o.op_outputs = {-1}; },
       {"Operator 0: output 0 is tensor -1, the subgraph has 4 tensors", "\r\n"}},
      {"one input only", [](ModelOptions& o) { o.op_inputs = {0}; },
       {"FULLY_CONNECTED: expected 2 or 3 inputs, got 1", "\r\n",
        "Node FULLY_CONNECTED (number 0) failed to prepare", "\r\n"}},
      {"buffer index out of range", [](ModelOptions& o) { o.weights_buffer = 9; },
       {"Tensor 1 refers to buffer 9, the model has 5 buffers", "\r\n"}},
      {"buffer size differs from the shape", [](ModelOptions& o) { o.weights_buffer = 3; },
       {"Tensor 1: buffer 3 holds 12 bytes, its shape needs 24", "\r\n"}},
      {"operator writes a constant", [](ModelOptions& o) { o.op_outputs = {1}; },
       {"Operator 0 writes constant tensor 1", "\r\n"}},
      {"unknown activation",
       [](ModelOptions& o) { o.activation = static_cast<tflite::ActivationFunctionType>(48); },
       {"Operator 0 (FULLY_CONNECTED): unknown fused activation 48", "\r\n"}},
      {"tanh activation", [](ModelOptions& o) { o.activation = tflite::ActivationFunctionType_TANH; },
       {"Operator 0 (FULLY_CONNECTED): fused activation TANH is not supported", "\r\n"}},
  };
  for (const Case& c : cases) {
    ModelOptions o;
    c.change(o);
    std::vector<uint8_t> blob = BuildModel(o);
    // Shows that the blob is well formed, so the failure that follows is about the model's content
    // and not about damaged bytes.
    ASSERT_TRUE(Verifies(blob)) << c.name;
    g_log.clear();
    EXPECT_EQ(Allocate(blob, sizeof(arena_)), kTfLiteError) << c.name;
    EXPECT_EQ(g_log, c.messages) << c.name;
    // Nothing runs after a failed allocation.
    g_log.clear();
    // A failed allocation leaves the interpreter unusable but still answering: Invoke returns an
    // error, no bytes count as used and there is no input tensor.
    EXPECT_EQ(interpreter_->Invoke(), kTfLiteError) << c.name;
    EXPECT_EQ(interpreter_->arena_used_bytes(), 0u) << c.name;
    EXPECT_EQ(interpreter_->input(0), nullptr) << c.name;
  }
}

TEST_F(KitModel, InvokeBeforeAllocationFails) {
  std::vector<uint8_t> blob = BuildModel(ModelOptions{});
  std::memcpy(model_storage_, blob.data(), blob.size());
  tflite::MicroInterpreter interpreter(tflite::GetModel(model_storage_), resolver_, arena_,
                                       sizeof(arena_), &reporter_);
  EXPECT_EQ(interpreter.Invoke(), kTfLiteError);
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "Invoke() called before AllocateTensors() succeeded", "\r\n"}));
  // The refused Invoke has no lasting effect: the same interpreter can still be allocated and then
  // runs.
  ASSERT_EQ(interpreter.AllocateTensors(), kTfLiteOk);
  EXPECT_EQ(interpreter.Invoke(), kTfLiteOk);
}

TEST_F(KitModel, ArenaTooSmallSaysHowManyBytesAreNeeded) {
  std::vector<uint8_t> blob = BuildModel(ModelOptions{});
  ASSERT_EQ(Allocate(blob, sizeof(arena_)), kTfLiteOk);
  // Measured in a roomy arena and then used as the exact requirement for the smaller ones below.
  const size_t used = interpreter_->arena_used_bytes();
  // Records for 4 tensors and 1 node, then input (16 after alignment) and
  // output live together: 16 + 16.
  EXPECT_EQ(interpreter_->activation_bytes(), 32u);
  EXPECT_GE(used, 4 * sizeof(TfLiteTensor) + 32);
  EXPECT_EQ(used % 16, 0u);
  const std::string needed = "Arena too small: needs " + std::to_string(used) + " bytes, has ";
  // One byte short, one alignment step short and far too small: each time the message must give
  // the full requirement, so planning has to finish although the result does not fit.
  for (size_t size : {used - 1, used - 16, size_t{64}}) {
    g_log.clear();
    EXPECT_EQ(Allocate(blob, size), kTfLiteError) << size;
    EXPECT_EQ(g_log, (std::vector<std::string>{needed + std::to_string(size), "\r\n"}));
  }
  // Too small even for the planner's scratch: a lower bound only.
  g_log.clear();
  EXPECT_EQ(Allocate(blob, 16), kTfLiteError);
  ASSERT_EQ(g_log.size(), 2u);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
  // number open.
  EXPECT_EQ(g_log[0].rfind("Arena too small: needs more than ", 0), 0u) << g_log[0];
  g_log.clear();
  // The reported size is sufficient as well as necessary: exactly that many bytes succeed.
  EXPECT_EQ(Allocate(blob, used), kTfLiteOk) << Joined();
  // An arena starting off a 16-byte boundary loses the bytes up to it.
  tflite::MicroInterpreter shifted(tflite::GetModel(model_storage_), resolver_, arena_ + 4, used,
                                   &reporter_);
  EXPECT_EQ(shifted.AllocateTensors(), kTfLiteError);
  // arena_ is 16-aligned, so from arena_ + 4 the next boundary is 12 bytes on. The skipped bytes
  // count as used, which is why used fails above, used + 12 succeeds, and the reported figure
  // grows by 12.
  tflite::MicroInterpreter shifted_ok(tflite::GetModel(model_storage_), resolver_, arena_ + 4,
                                      used + 12, &reporter_);
  ASSERT_EQ(shifted_ok.AllocateTensors(), kTfLiteOk);
  EXPECT_EQ(shifted_ok.arena_used_bytes(), used + 12);
}

TEST_F(KitModel, AccessorsOutOfRangeReportAndReturnNull) {
  ASSERT_EQ(Allocate(BuildModel(ModelOptions{}), sizeof(arena_)), kTfLiteOk);
  struct Case {
    // Held as a callable so that the access happens inside the loop, after the log is cleared.
    // Indices 1 and 4 are the first ones past the end of their lists.
    std::function<TfLiteTensor*()> call;
    const char* message;
  } cases[] = {
      {[&] { return interpreter_->input(1); }, "Input index 1 out of range (1 inputs)"},
      {[&] { return interpreter_->output(5); }, "Output index 5 out of range (1 outputs)"},
      {[&] { return interpreter_->tensor(4); }, "Tensor index 4 out of range (4 tensors)"},
  };
  for (const Case& c : cases) {
    g_log.clear();
    EXPECT_EQ(c.call(), nullptr) << c.message;
    EXPECT_EQ(g_log, (std::vector<std::string>{c.message, "\r\n"}));
  }
}

#ifdef TFLITE_KIT_HAVE_SINE_MODEL
// ---------------------------------------------------------------------------
// The embedded sine model.

const float* ConstData(const tflite::Model* model, int tensor) {
  // Follows the tensor to its buffer index and from there to the bytes. The pointer leads into the
  // blob itself, and the tensor must have constant data: inputs and computed tensors do not.
  const auto* t = model->subgraphs()->Get(0)->tensors()->Get(tensor);
  return reinterpret_cast<const float*>(model->buffers()->Get(t->buffer())->data()->data());
}

// y of the sine model, computed from its weights with the reference layer.
float ReferenceSine(float x) {
  const tflite::Model* m = tflite::GetModel(sine_model);
  auto vec = [&](int t, size_t n) { return std::vector<float>(ConstData(m, t), ConstData(m, t) + n); };
  // Tensors 4, 5 and 6 are the weights and 1, 2 and 3 the biases of the three layers, with 1 to
  // 16, 16 to 16 and 16 to 1 values. The lengths are written out here and must match the embedded
  // model; vec does not check them.
  std::vector<float> h1 = ReferenceDense({x}, vec(4, 16), vec(1, 16), 16, kTfLiteActRelu);
  std::vector<float> h2 = ReferenceDense(h1, vec(5, 256), vec(2, 16), 16, kTfLiteActRelu);
  return ReferenceDense(h2, vec(6, 16), vec(3, 1), 1, kTfLiteActNone)[0];
}

// The model is used directly from the embedded array, without a copy. interpreter_ must stay the
// last member: its initializer takes the resolver, arena and reporter, and members are initialized
// in declaration order.
class SineModel : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    // A fatal failure here keeps the test body from running on an interpreter without tensors.
    ASSERT_EQ(interpreter_.AllocateTensors(), kTfLiteOk) << Joined();
  }
  tflite::MicroErrorReporter reporter_;
  tflite::ops::micro::AllOpsResolver resolver_;
  alignas(16) uint8_t arena_[2048];
  tflite::MicroInterpreter interpreter_{tflite::GetModel(sine_model), resolver_, arena_,
                                        sizeof(arena_), &reporter_};
};

TEST_F(SineModel, OutputsEqualTheReferenceBitForBit) {
  TfLiteTensor* in = interpreter_.input(0);
  TfLiteTensor* out = interpreter_.output(0);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->type, kTfLiteFloat32);
  EXPECT_EQ(in->bytes, 4u);
  EXPECT_EQ(out->bytes, 4u);
  std::vector<float> xs = {0.0f, 1.7484555e-07f, 0.31415927f, 0.7853982f, 1.5707964f,
                           3.1415927f, 4.712389f, 6.2831855f, 10.0f, -1.0f};
  // 201 points in steps of 2 pi / 200 cover one full period with both ends; 10 and -1 in the list
  // above lie outside it.
  for (int i = 0; i <= 200; ++i) xs.push_back(static_cast<float>(i) * 6.2831855f / 200);
  for (float x : xs) {
    // x has to be written before every Invoke, because the run reuses the input's storage. The two
    // tensor pointers themselves stay valid from run to run.
    in->data.f[0] = x;
    ASSERT_EQ(interpreter_.Invoke(), kTfLiteOk) << x;
    EXPECT_EQ(Bits(out->data.f[0]), Bits(ReferenceSine(x))) << "x = " << x;
  }
  EXPECT_TRUE(g_log.empty()) << Joined();
}

TEST_F(SineModel, PlannerSharesStorageInA128ByteArea) {
  ASSERT_EQ(interpreter_.tensors_size(), 10u);
  // The peak is at operator 1, which reads the 16 floats of tensor 7 and writes the 16 of tensor
  // 8: 64 + 64 = 128 bytes. The one-float input and output fit into space that is free at the
  // time.
  EXPECT_EQ(interpreter_.activation_bytes(), 128u);
  TfLiteTensor* t[10];
  for (int i = 0; i < 10; ++i) t[i] = interpreter_.tensor(i);
  // The input is finished with after operator 0, before tensor 8 is written, so the two may share.
  // In the same way the output can take the place of tensor 7, which operator 1 reads last.
  EXPECT_EQ(t[0]->data.raw, t[8]->data.raw);
  EXPECT_EQ(t[9]->data.raw, t[7]->data.raw);
  // 7 and 8 are live together (operator 1): disjoint, and together the area.
  const char* lo = std::min(t[7]->data.raw, t[8]->data.raw);
  const char* hi = std::max(t[7]->data.raw, t[8]->data.raw);
  EXPECT_EQ(hi - lo, 64);
  // The area follows the records at the end of what is used.
  const char* area = reinterpret_cast<const char*>(arena_) + interpreter_.arena_used_bytes() - 128;
  EXPECT_EQ(lo, area);
  for (int i : {0, 7, 8, 9}) {
    EXPECT_EQ(t[i]->allocation_type, kTfLiteArenaRw) << i;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t[i]->data.raw) % 16, 0u) << i;
  }
  // Constants are used where they lie in the blob.
  const char* blob = reinterpret_cast<const char*>(sine_model);
  // Entry 0 is a placeholder that keeps the index equal to the tensor number. The others are float
  // counts times 4: 16 gives 64, 1 gives 4, and 16 * 16 gives 1024.
  const size_t sizes[] = {0, 64, 64, 4, 64, 1024, 64};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(t[i]->allocation_type, kTfLiteMmapRo) << i;
    // Equal addresses prove that the weights were not copied, so they cost no arena space and the
    // blob must outlive the interpreter.
    EXPECT_EQ(t[i]->data.raw_const, reinterpret_cast<const char*>(ConstData(
                                        tflite::GetModel(sine_model), i)))
        << i;
    EXPECT_GE(t[i]->data.raw_const, blob);
    EXPECT_LE(t[i]->data.raw_const + t[i]->bytes, blob + sine_model_len);
    EXPECT_EQ(t[i]->bytes, sizes[i]) << i;
  }
  EXPECT_STREQ(t[9]->name, "Identity");
  ASSERT_EQ(t[5]->dims->size, 2);
  EXPECT_EQ(t[5]->dims->data[0], 16);
  EXPECT_EQ(t[5]->dims->data[1], 16);
}

TEST_F(SineModel, SmallestArenaIsTheBytesInUse) {
  const size_t used = interpreter_.arena_used_bytes();
  EXPECT_GE(used, 10 * sizeof(TfLiteTensor) + 128);
  // Records of 10 tensors and 3 nodes, the nodes' FULLY_CONNECTED parameters,
  // at most two alignment gaps, and the 128-byte area.
  EXPECT_LE(used,
            10 * sizeof(TfLiteTensor) +
                3 * (sizeof(TfLiteNode) + sizeof(void*) + sizeof(TfLiteFullyConnectedParams)) +
                2 * 15 + 128);
  // A buffer of its own, because the fixture's interpreter still has its records in arena_.
  alignas(16) uint8_t small[2048];
  tflite::MicroInterpreter exact(tflite::GetModel(sine_model), resolver_, small, used, &reporter_);
  EXPECT_EQ(exact.AllocateTensors(), kTfLiteOk) << Joined();
  // Reuses the memory of exact, which must therefore not be used after this point.
  tflite::MicroInterpreter short_one(tflite::GetModel(sine_model), resolver_, small, used - 1,
                                     &reporter_);
  g_log.clear();
  EXPECT_EQ(short_one.AllocateTensors(), kTfLiteError);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Arena too small: needs " + std::to_string(used) +
                                                 " bytes, has " + std::to_string(used - 1),
                                             "\r\n"}));
}

TEST_F(SineModel, InputNoLongerHoldsXAfterInvoke) {
  TfLiteTensor* in = interpreter_.input(0);
  // The final check also needs inputs for which unit 0 of the second layer does not happen to
  // equal x, so a new value here must meet that condition.
  for (float x : {0.5f, 1.0f, 2.0f}) {
    in->data.f[0] = x;
    ASSERT_EQ(interpreter_.Invoke(), kTfLiteOk);
    // Its bytes now hold unit 0 of the second layer (tensor 8).
    EXPECT_EQ(Bits(in->data.f[0]), Bits(interpreter_.tensor(8)->data.f[0])) << x;
    EXPECT_NE(in->data.f[0], x);
  }
}
#endif  // TFLITE_KIT_HAVE_SINE_MODEL

// ---------------------------------------------------------------------------
// Resolver.

TEST(AllOpsResolver, RegistersEveryKernelWithItsVersions) {
  tflite::ops::micro::AllOpsResolver resolver;
  EXPECT_EQ(resolver.capacity(), 128u);
  // Each version takes an entry of its own, so adding an operator or raising a version range
  // changes this count.
  EXPECT_EQ(resolver.GetRegistrationLength(), 51u);  // 17 operators, their versions
  for (int v = 0; v <= 6; ++v) {
    const TfLiteRegistration* r = resolver.FindOp(tflite::BuiltinOperator_FULLY_CONNECTED, v);
    // Versions 1 to 4 are found; 0, 5 and 6 give null. The interpreter's "Didn't find op" cases
    // for versions 0 and 5 rest on these limits.
    EXPECT_EQ(r != nullptr, v >= 1 && v <= 4) << v;
    if (r != nullptr) {
      EXPECT_EQ(r->version, v);
      EXPECT_EQ(r->builtin_code, tflite::BuiltinOperator_FULLY_CONNECTED);
    }
  }
  EXPECT_NE(resolver.FindOp(tflite::BuiltinOperator_CONV_2D, 1), nullptr);
  EXPECT_EQ(resolver.FindOp(tflite::BuiltinOperator_CONV_2D, 4), nullptr);
  EXPECT_EQ(resolver.FindOp(tflite::BuiltinOperator_FLOOR, 1), nullptr);
  // The overload with a name searches custom operators, so the name of a builtin is not found
  // there.
  EXPECT_EQ(resolver.FindOp("FULLY_CONNECTED", 1), nullptr);
}

TEST(MicroMutableOpResolver, StopsAtItsCapacity) {
  tflite::MicroMutableOpResolver<5> resolver;
  // An empty registration is enough, since the test only looks entries up and never runs one.
  const TfLiteRegistration reg = {};
  EXPECT_EQ(resolver.AddBuiltin(tflite::BuiltinOperator_ADD, &reg, 1, 3), kTfLiteOk);
  EXPECT_EQ(resolver.AddCustom("mine", &reg, 1, 2), kTfLiteOk);
  // ADD took versions 1 to 3 and "mine" 1 to 2, which fills the 5 places. The refused entry must
  // leave the count at 5 and the earlier entries findable.
  EXPECT_EQ(resolver.AddBuiltin(tflite::BuiltinOperator_FLOOR, &reg), kTfLiteError);
  EXPECT_EQ(resolver.GetRegistrationLength(), 5u);
  EXPECT_NE(resolver.FindOp("mine", 2), nullptr);
  EXPECT_EQ(resolver.FindOp("mine", 3), nullptr);
  EXPECT_NE(resolver.FindOp(tflite::BuiltinOperator_ADD, 3), nullptr);
  EXPECT_EQ(resolver.FindOp(tflite::BuiltinOperator_FLOOR, 1), nullptr);
}

// ---------------------------------------------------------------------------
// Reporter.

std::string Format(const char* format, ...) {
  // Collects the variable arguments into the va_list that FormatText takes. As with printf, each
  // argument must have the type its conversion reads, which is why the null string below is cast
  // to const char*.
  char buf[256];
  va_list args;
  va_start(args, format);
  size_t n = tflite::FormatText(buf, sizeof(buf), format, args);
  va_end(args);
  // The returned length excludes the terminator.
  EXPECT_EQ(n, std::strlen(buf));
  return buf;
}

TEST(MicroErrorReporter, FormatsItsConversions) {
  struct Case {
    // The rows include the edges: INT_MIN, whose magnitude does not fit in an int; 9.9999999,
    // where rounding carries into a new digit; 1e20, which switches to exponent form; and an
    // unknown conversion, which is printed unchanged.
    std::string got;
    const char* expected;
  } cases[] = {
      {Format("plain text"), "plain text"},
      {Format("%d|%i", -42, 7), "-42|7"},
      {Format("%d", INT_MIN), "-2147483648"},
      {Format("%u", 4000000000u), "4000000000"},
      {Format("%x", 0xbeefu), "beef"},
      {Format("%ld %lu", -5L, 6UL), "-5 6"},
      {Format("%c%c", 'o', 'k'), "ok"},
      {Format("<%s>", "text"), "<text>"},
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Format("%f", 1.5), "1.500000"},
      {Format("%f", -0.25), "-0.250000"},
      {Format("%f", 0.31415927f), "0.314159"},
      {Format("%.3f", 2.0005), "2.001"},
      {Format("%.0f", 7.25), "7"},
      {Format("%f", 9.9999999), "10.000000"},
      {Format("%f", 1e20), "1.000000e+20"},
      {Format("100%%"), "100%"},
      {Format("%q"), "%q"},
      {Format("Invoke failed on x_val: %f\n", 3.14159), "Invoke failed on x_val: 3.141590\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(MicroErrorReporter, SendsTheTextThenALineEnding) {
  tflite::MicroErrorReporter micro;
  tflite::ErrorReporter* reporter = &micro;
  g_log.clear();
  TF_LITE_REPORT_ERROR(reporter, "test uart \n\r");
  // The line ending is added even when the text brings its own, and as a separate DebugLog call.
  EXPECT_EQ(g_log, (std::vector<std::string>{"test uart \n\r", "\r\n"}));
  g_log.clear();
  EXPECT_EQ(reporter->Report("%s failed", "AllocateTensors()"), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"AllocateTensors() failed", "\r\n"}));
}

TEST(MicroErrorReporter, CutsTextAt255Characters) {
  tflite::MicroErrorReporter micro;
  tflite::ErrorReporter* reporter = &micro;
  std::string long_text;
  // The letters repeat with period 26, so text that was shifted or cut at another place would not
  // equal the expected prefix. None of them is a percent sign, so the text can also serve as the
  // format itself.
  for (int i = 0; i < 300; ++i) long_text += static_cast<char>('a' + i % 26);
  struct Case {
    // The cases take lengths above, at and just below the limit. In the last one 252 letters leave
    // room for three digits, so 123456 ends as "123".
    std::function<void()> report;
    std::string expected;
  } cases[] = {
      {[&] { reporter->Report("%s", long_text.c_str()); }, long_text.substr(0, 255)},
      {[&] { reporter->Report(long_text.c_str()); }, long_text.substr(0, 255)},
      {[&] { reporter->Report("%s", long_text.substr(0, 255).c_str()); }, long_text.substr(0, 255)},
      {[&] { reporter->Report("%s", long_text.substr(0, 254).c_str()); }, long_text.substr(0, 254)},
      // A number crossing the limit is cut too.
      {[&] { reporter->Report("%s%d", long_text.substr(0, 252).c_str(), 123456); },
       long_text.substr(0, 252) + "123"},
  };
  for (const Case& c : cases) {
    g_log.clear();
    c.report();
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], c.expected);
    // Cutting affects the text alone; the line ending still arrives whole, in its own call.
    EXPECT_EQ(g_log[1], "\r\n");
  }
}

}  // namespace
