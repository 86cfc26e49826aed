// The embedded sine model: its identity and graph read through the generated
// accessors (defaults included), the alignment of its data, its accuracy under
// the kernel's float arithmetic, byte-identical regeneration, and model-inspect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "schema_generated.h"
#include "sine_model.h"
#include "support.h"

namespace {

using f411test::CommandResult;
using f411test::lines_of;
using f411test::read_file;
using f411test::temp_dir;

constexpr double kPi = 3.141592653589793;

const tflite::Model* Model() { return tflite::GetModel(sine_model); }
const tflite::SubGraph* Main() { return Model()->subgraphs()->Get(0); }

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> Blob() {
  return std::vector<uint8_t>(sine_model, sine_model + sine_model_len);
}

// Whether a table stores the field itself rather than leaving it to the default.
template <typename T>
bool Stored(const T* table, flatbuffers::voffset_t field) {
  return reinterpret_cast<const flatbuffers::Table*>(table)->CheckField(field);
}

std::vector<int32_t> Ints(const flatbuffers::Vector<int32_t>* v) {
  return v ? std::vector<int32_t>(v->begin(), v->end()) : std::vector<int32_t>{};
}

TEST(SineModelBlob, IdentityAndTopLevelFields) {
  ASSERT_GE(sine_model_len, 8);
  flatbuffers::Verifier verifier(sine_model, sine_model_len);
  EXPECT_TRUE(tflite::VerifyModelBuffer(verifier));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sine_model) + 4, 4), "TFL3");
  const uint32_t root = sine_model[0] | sine_model[1] << 8 | sine_model[2] << 16 |
                        static_cast<uint32_t>(sine_model[3]) << 24;
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(Model()), sine_model + root);

  const tflite::Model* m = Model();
  EXPECT_EQ(m->version(), 3u);
  ASSERT_NE(m->description(), nullptr);
  EXPECT_EQ(m->description()->str(), "MLIR Converted.");
  ASSERT_NE(m->operator_codes(), nullptr);
  EXPECT_EQ(m->operator_codes()->size(), 1u);
  ASSERT_NE(m->subgraphs(), nullptr);
  ASSERT_EQ(m->subgraphs()->size(), 1u);
  ASSERT_NE(Main()->name(), nullptr);
  EXPECT_EQ(Main()->name()->str(), "main");
  ASSERT_NE(m->buffers(), nullptr);
  EXPECT_EQ(m->buffers()->size(), 11u);
  EXPECT_EQ(m->metadata_buffer(), nullptr);
  EXPECT_EQ(m->metadata(), nullptr);
  EXPECT_EQ(Ints(Main()->inputs()), std::vector<int32_t>{0});
  EXPECT_EQ(Ints(Main()->outputs()), std::vector<int32_t>{9});

  const tflite::OperatorCode* code = m->operator_codes()->Get(0);
  EXPECT_EQ(code->builtin_code(), tflite::BuiltinOperator_FULLY_CONNECTED);
  EXPECT_EQ(static_cast<int>(code->builtin_code()), 9);
  EXPECT_EQ(code->version(), 3);
  EXPECT_EQ(code->custom_code(), nullptr);
}

TEST(SineModelBlob, BuffersHoldTheConstantsAlignedTo16) {
  // Buffer 0 unused; 1, 8, 9, 10 for the non-constant tensors; 2..7 the
  // constants of tensors 1..6 (biases 16, 16, 1 and weights 16x1, 16x16, 1x16 floats).
  const size_t expected[11] = {0, 0, 16 * 4, 16 * 4, 1 * 4, 16 * 4, 256 * 4, 16 * 4, 0, 0, 0};
  size_t total = 0;
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("buffer " + std::to_string(i));
    const auto* data = Model()->buffers()->Get(i)->data();
    EXPECT_EQ(data ? data->size() : 0u, expected[i]);
    if (data && data->size() > 0) {
      EXPECT_EQ((data->data() - sine_model) % 16, 0) << "offset " << data->data() - sine_model;
      total += data->size();
    }
  }
  EXPECT_EQ(total, 321u * 4);
  // The floats are read in place with 4-byte loads.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sine_model) % 4, 0u);
}

TEST(SineModelBlob, TensorsAsTabulatedWithDefaultedFields) {
  struct Row {
    const char* name;
    std::vector<int32_t> shape;
    uint32_t buffer;
    size_t bytes;
  };
  const Row rows[] = {
      {"dense_3_input", {1, 1}, 1, 4},
      {"sequential_1/dense_3/BiasAdd/ReadVariableOp", {16}, 2, 64},
      {"sequential_1/dense_4/BiasAdd/ReadVariableOp", {16}, 3, 64},
      {"sequential_1/dense_5/BiasAdd/ReadVariableOp", {1}, 4, 4},
      {"sequential_1/dense_3/MatMul", {16, 1}, 5, 64},
      {"sequential_1/dense_4/MatMul", {16, 16}, 6, 1024},
      {"sequential_1/dense_5/MatMul", {1, 16}, 7, 64},
      {"sequential_1/dense_3/Relu", {1, 16}, 8, 64},
      {"sequential_1/dense_4/Relu", {1, 16}, 9, 64},
      {"Identity", {1, 1}, 10, 4},
  };
  const auto* tensors = Main()->tensors();
  ASSERT_EQ(tensors->size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("tensor " + std::to_string(i));
    const tflite::Tensor* t = tensors->Get(i);
    ASSERT_NE(t->name(), nullptr);
    EXPECT_EQ(t->name()->str(), rows[i].name);
    EXPECT_EQ(Ints(t->shape()), rows[i].shape);
    EXPECT_EQ(t->buffer(), rows[i].buffer);
    size_t elements = 1;
    for (int32_t d : *t->shape()) elements *= d;
    EXPECT_EQ(elements * 4, rows[i].bytes);
    // Stored by omission: FLOAT32 and not variable come from the defaults.
    EXPECT_FALSE(Stored(t, tflite::Tensor::VT_TYPE));
    EXPECT_EQ(t->type(), tflite::TensorType_FLOAT32);
    EXPECT_FALSE(Stored(t, tflite::Tensor::VT_IS_VARIABLE));
    EXPECT_FALSE(t->is_variable());
    // Constant exactly when its buffer holds data (tensors 1..6).
    const auto* data = Model()->buffers()->Get(t->buffer())->data();
    const bool constant = data && data->size() > 0;
    EXPECT_EQ(constant, i >= 1 && i <= 6);
    if (constant) {
      EXPECT_EQ(data->size(), rows[i].bytes);
    }
    // An empty quantization table: present, no field stored.
    const tflite::QuantizationParameters* q = t->quantization();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->min(), nullptr);
    EXPECT_EQ(q->max(), nullptr);
    EXPECT_EQ(q->scale(), nullptr);
    EXPECT_EQ(q->zero_point(), nullptr);
  }
}

TEST(SineModelBlob, OperatorsAsTabulatedWithDefaultedFields) {
  using tflite::FullyConnectedOptions;
  struct Row {
    std::vector<int32_t> inputs, outputs;
    tflite::ActivationFunctionType activation;
    bool activation_stored;
  };
  const Row rows[] = {
      {{0, 4, 1}, {7}, tflite::ActivationFunctionType_RELU, true},
      {{7, 5, 2}, {8}, tflite::ActivationFunctionType_RELU, true},
      {{8, 6, 3}, {9}, tflite::ActivationFunctionType_NONE, false},  // empty options table
  };
  const auto* ops = Main()->operators();
  ASSERT_EQ(ops->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("operator " + std::to_string(i));
    const tflite::Operator* op = ops->Get(i);
    EXPECT_FALSE(Stored(op, tflite::Operator::VT_OPCODE_INDEX));
    EXPECT_EQ(op->opcode_index(), 0u);
    EXPECT_EQ(Ints(op->inputs()), rows[i].inputs);
    EXPECT_EQ(Ints(op->outputs()), rows[i].outputs);
    EXPECT_EQ(op->custom_options(), nullptr);
    EXPECT_EQ(op->builtin_options_type(), tflite::BuiltinOptions_FullyConnectedOptions);
    EXPECT_EQ(static_cast<int>(op->builtin_options_type()), 8);
    const FullyConnectedOptions* o = op->builtin_options_as_FullyConnectedOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Stored(o, FullyConnectedOptions::VT_FUSED_ACTIVATION_FUNCTION),
              rows[i].activation_stored);
    EXPECT_EQ(o->fused_activation_function(), rows[i].activation);
    EXPECT_FALSE(Stored(o, FullyConnectedOptions::VT_WEIGHTS_FORMAT));
    EXPECT_EQ(o->weights_format(), tflite::FullyConnectedOptionsWeightsFormat_DEFAULT);
    EXPECT_FALSE(Stored(o, FullyConnectedOptions::VT_KEEP_NUM_DIMS));
    EXPECT_FALSE(o->keep_num_dims());
    EXPECT_FALSE(Stored(o, FullyConnectedOptions::VT_ASYMMETRIC_QUANTIZE_INPUTS));
    EXPECT_FALSE(o->asymmetric_quantize_inputs());
  }
}

// Reference FULLY_CONNECTED in float, run over the graph as stored: sums from
// 0 in increasing k, bias after the sum, then the activation.
float Infer(float x) {
  const tflite::SubGraph* g = Main();
  std::vector<std::vector<float>> t(g->tensors()->size());
  for (size_t i = 0; i < t.size(); ++i) {
    const tflite::Tensor* tensor = g->tensors()->Get(i);
    size_t n = 1;
    for (int32_t d : *tensor->shape()) n *= d;
    t[i].assign(n, 0.0f);
    if (const auto* data = Model()->buffers()->Get(tensor->buffer())->data()) {
      std::memcpy(t[i].data(), data->data(), data->size());
    }
  }
  t[0][0] = x;
  for (const tflite::Operator* op : *g->operators()) {
    const std::vector<float>& in = t[op->inputs()->Get(0)];
    const std::vector<float>& w = t[op->inputs()->Get(1)];
    const std::vector<float>& b = t[op->inputs()->Get(2)];
    std::vector<float>& out = t[op->outputs()->Get(0)];
    const bool relu = op->builtin_options_as_FullyConnectedOptions()->fused_activation_function() ==
                      tflite::ActivationFunctionType_RELU;
    for (size_t o = 0; o < out.size(); ++o) {
      volatile float acc = 0.0f;  // one rounding per operation
      for (size_t k = 0; k < in.size(); ++k) {
        volatile float product = w[o * in.size() + k] * in[k];
        acc = acc + product;
      }
      acc = acc + b[o];
      out[o] = relu && acc < 0.0f ? 0.0f : acc;
    }
  }
  return t[9][0];
}

TEST(SineModelAccuracy, DenseGridOverZeroToTwoPi) {
  constexpr int kPoints = 10000;
  double max_error = 0.0, sum_sq = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    const float x = static_cast<float>(2 * kPi * i / (kPoints - 1));
    const double err = std::fabs(double{Infer(x)} - std::sin(double{x}));
    max_error = std::max(max_error, err);
    sum_sq += err * err;
  }
  EXPECT_LE(max_error, 0.01);
  EXPECT_LE(std::sqrt(sum_sq / kPoints), 0.004);
  // The extremes and zero crossings individually.
  for (double x : {0.0, 1.75e-7, kPi / 10, kPi / 4, kPi / 2, kPi, 1.5 * kPi, 2 * kPi}) {
    EXPECT_NEAR(Infer(static_cast<float>(x)), std::sin(x), 0.01) << "x = " << x;
  }
}

TEST(SineModelGenerator, CommittedFilesMatchARegeneration) {
  const CommandResult r = f411test::run_command(std::string(SINE_MODEL_PATH) + " --check");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(SineModelGenerator, CheckFailsWhenAByteWouldChange) {
  const std::string root = F411_SOURCE_ROOT;
  const std::string source = read_file(root + "/Core/Src/sine_model.cc");
  const std::string header = read_file(root + "/Core/Inc/sine_model.h");
  ASSERT_FALSE(source.empty());
  ASSERT_FALSE(header.empty());
  std::string source_changed = source, header_changed = header;
  source_changed[source.find("0x") + 3] ^= 1;  // one hex digit of the first byte
  header_changed.back() = ' ';
  const struct {
    const char* what;
    std::string source, header;
    const char* named;
  } cases[] = {
      {"one byte of the blob", source_changed, header, "sine_model.cc"},
      {"the header's last character", source, header_changed, "sine_model.h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = temp_dir();
    std::ofstream(dir + "/sine_model.cc") << c.source;
    std::ofstream(dir + "/sine_model.h") << c.header;
    const CommandResult r = f411test::run_command(std::string(SINE_MODEL_PATH) + " --check --source " + dir +
                                       "/sine_model.cc --header " + dir + "/sine_model.h");
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("make model"), std::string::npos) << r.err;
    // --check writes nothing.
    EXPECT_EQ(read_file(dir + "/sine_model.cc"), c.source);
  }
}

TEST(ModelInspect, BadFilesGetOneLineAndExit2) {
  const std::string dir = temp_dir();
  std::vector<uint8_t> wrong_id = Blob();
  std::memcpy(&wrong_id[4], "TFL2", 4);
  std::vector<uint8_t> garbage(64, 0);  // root offset 0, identifier right
  std::memcpy(&garbage[4], "TFL3", 4);

  std::vector<uint8_t> conv = Blob();
  tflite::GetMutableModel(conv.data())
      ->mutable_operator_codes()
      ->GetMutableObject(0)
      ->mutate_builtin_code(tflite::BuiltinOperator_CONV_2D);
  std::vector<uint8_t> bad_buffer = Blob();
  tflite::GetMutableModel(bad_buffer.data())
      ->mutable_subgraphs()
      ->GetMutableObject(0)
      ->mutable_tensors()
      ->GetMutableObject(3)
      ->mutate_buffer(99);
  std::vector<uint8_t> bad_shape = Blob();  // [16, 16] -> [16, 15]: 1024 bytes no longer fit
  tflite::GetMutableModel(bad_shape.data())
      ->mutable_subgraphs()
      ->GetMutableObject(0)
      ->mutable_tensors()
      ->GetMutableObject(5)
      ->mutable_shape()
      ->Mutate(1, 15);

  const struct {
    const char* file;
    std::vector<uint8_t> bytes;
    bool create;
    const char* problem;
  } cases[] = {
      {"missing.tflite", {}, false, "cannot open"},
      {"empty.tflite", {}, true, "truncated"},
      {"four.tflite", {0x0c, 0, 0, 0}, true, "truncated"},
      {"cut.tflite", std::vector<uint8_t>(sine_model, sine_model + 200), true, "verifier"},
      {"text.tflite", std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}),
       true, "identifier"},
      {"wrong_id.tflite", wrong_id, true, "identifier \"TFL2\""},
      {"zeros.tflite", garbage, true, "verifier"},
      {"conv.tflite", conv, true, "unsupported: operator 0 is CONV_2D"},
      {"buffer.tflite", bad_buffer, true, "unsupported: tensor 3 refers to buffer 99"},
      {"shape.tflite", bad_shape, true, "unsupported: tensor 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir + "/" + c.file;
    if (c.create) WriteBytes(path, c.bytes);
    const CommandResult r = f411test::run_command(std::string(MODEL_INSPECT_PATH) + " " + path);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("model-inspect: " + path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

TEST(ModelInspect, DescribesTheEmbeddedModel) {
  const std::string path = temp_dir() + "/sine.tflite";
  WriteBytes(path, Blob());
  const CommandResult r = f411test::run_command(std::string(MODEL_INSPECT_PATH) + " " + path);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* text : {
           "description \"MLIR Converted.\"",
           "buffers: 11 (6 with data, 1284 bytes)",
           "subgraph 0 \"main\": 10 tensors, 3 operators, inputs [0], outputs [9]",
           "sequential_1/dense_4/MatMul",
           "activation area: 128 bytes (136 without sharing)",
           "tensor 0 shares bytes with tensor 8",
           "tensor 7 shares bytes with tensor 9",
           "activation NONE, weights DEFAULT, keep_num_dims false",
       }) {
    EXPECT_NE(r.out.find(text), std::string::npos) << "missing: " << text << "\n" << r.out;
  }
  // The accuracy table: one row per x of the table, y close to sin x.
  const struct {
    const char* label;
    double x;
  } rows[] = {{"0", 0},    {"pi/10", kPi / 10},  {"pi/4", kPi / 4}, {"pi/2", kPi / 2},
              {"pi", kPi}, {"3pi/2", 1.5 * kPi}, {"2pi", 2 * kPi}};
  const size_t table = r.out.find("accuracy against sin x:");
  ASSERT_NE(table, std::string::npos) << r.out;
  const std::vector<std::string> lines = lines_of(r.out.substr(table));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    bool found = false;
    for (const std::string& line : lines) {
      char label[16];
      double y, s;
      if (std::sscanf(line.c_str(), " %15s %lf %lf", label, &y, &s) == 3 &&
          std::string(label) == row.label) {
        found = true;
        EXPECT_NEAR(y, Infer(static_cast<float>(row.x)), 0.00005);
        EXPECT_NEAR(s, std::sin(row.x), 0.00005);
      }
    }
    EXPECT_TRUE(found) << r.out;
  }
}

}  // namespace

TEST(ModelInspect, TableGivesEvenlySpacedRowsOfTheModel) {
  const std::string path = temp_dir() + "/sine.tflite";
  WriteBytes(path, Blob());
  const CommandResult r = f411test::run_command(std::string(MODEL_INSPECT_PATH) + " --table 101 " + path);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> rows = lines_of(r.out);
  ASSERT_EQ(rows.size(), 101u) << r.out;
  const double two_pi = 6.283185307179586;
  for (size_t i = 0; i < rows.size(); ++i) {
    double x = 0, y = 0, s = 0;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf %lf %lf", &x, &y, &s), 3) << rows[i];
    EXPECT_NEAR(x, two_pi * static_cast<double>(i) / 100.0, 1e-6) << rows[i];
    EXPECT_NEAR(s, std::sin(x), 1e-6) << rows[i];
    EXPECT_NEAR(y, s, 0.01) << rows[i];  // the model's accuracy target
  }
  for (const char* bad : {"--table 0", "--table x", "--table -3"}) {
    const CommandResult e = f411test::run_command(std::string(MODEL_INSPECT_PATH) + " " + bad + " " + path);
    EXPECT_EQ(e.exit_code, 2) << bad;
    EXPECT_EQ(lines_of(e.err).size(), 1u) << bad << ": " << e.err;
  }
}
