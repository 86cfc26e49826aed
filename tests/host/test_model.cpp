// The embedded sine model: its identity and graph read through the generated
// accessors (defaults included), the alignment of its data, its accuracy under
// the kernel's float arithmetic, byte-identical regeneration, and model-inspect.
// The int8 model: its types and quantization tables against the float model it
// comes from, and its accuracy under integer arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "schema_generated.h"
#include "sine_model.h"
#include "sine_model_int8.h"
#include "support.h"

namespace {

using f411test::CommandResult;
using f411test::lines_of;
using f411test::read_file;
using f411test::temp_dir;

constexpr double kPi = 3.141592653589793;

// A cast onto the array at each call, with no copy or check, so pointers taken from it can be
// compared with offsets into sine_model.
const tflite::Model* Model() { return tflite::GetModel(sine_model); }
const tflite::SubGraph* Main() { return Model()->subgraphs()->Get(0); }

// The temporary stream closes at the end of the statement, so the bytes are on file before a
// command reads them. An empty vector still creates an empty file, which one of the bad-file cases
// uses.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A writable copy, so a test can corrupt its own bytes without touching the embedded array.
std::vector<uint8_t> Blob() {
  return std::vector<uint8_t>(sine_model, sine_model + sine_model_len);
}

// Whether a table stores the field itself rather than leaving it to the default.
template <typename T>
bool Stored(const T* table, flatbuffers::voffset_t field) {
  // An accessor returns the default for an absent field, so it cannot tell a stored default from
  // an omitted one. CheckField looks in the table's vtable instead. The cast is needed because
  // generated types inherit from Table privately.
  return reinterpret_cast<const flatbuffers::Table*>(table)->CheckField(field);
}

// A null vector becomes an empty one, so a missing field shows up as an unequal list and not as a
// crash.
std::vector<int32_t> Ints(const flatbuffers::Vector<int32_t>* v) {
  return v ? std::vector<int32_t>(v->begin(), v->end()) : std::vector<int32_t>{};
}

TEST(SineModelBlob, IdentityAndTopLevelFields) {
  // Bytes 0 to 3 hold the root offset and bytes 4 to 7 the identifier, and both are read below.
  ASSERT_GE(sine_model_len, 8);
  flatbuffers::Verifier verifier(sine_model, sine_model_len);
  EXPECT_TRUE(tflite::VerifyModelBuffer(verifier));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sine_model) + 4, 4), "TFL3");
  // The root offset is little-endian and counts from the start of the file. The top byte is made
  // unsigned before the shift, since shifting it by 24 as an int could run into the sign bit.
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
  // Null means the field is absent, which is different from an empty vector.
  EXPECT_EQ(m->metadata_buffer(), nullptr);
  EXPECT_EQ(m->metadata(), nullptr);
  EXPECT_EQ(Ints(Main()->inputs()), std::vector<int32_t>{0});
  EXPECT_EQ(Ints(Main()->outputs()), std::vector<int32_t>{9});

  const tflite::OperatorCode* code = m->operator_codes()->Get(0);
  EXPECT_EQ(code->builtin_code(), tflite::BuiltinOperator_FULLY_CONNECTED);
  // The number is checked next to the name, so a renumbered enum in the generated header would be
  // noticed even though the names still agree.
  EXPECT_EQ(static_cast<int>(code->builtin_code()), 9);
  EXPECT_EQ(code->version(), 3);
  EXPECT_EQ(code->custom_code(), nullptr);
}

TEST(SineModelBlob, BuffersHoldTheConstantsAlignedTo16) {
  // Buffer 0 unused; 1, 8, 9, 10 for the non-constant tensors; 2..7 the
  // constants of tensors 1..6 (biases 16, 16, 1 and weights 16x1, 16x16, 1x16 floats).
  const size_t expected[11] = {0, 0, 16 * 4, 16 * 4, 1 * 4, 16 * 4, 256 * 4, 16 * 4, 0, 0, 0};
  size_t total = 0;
  // A buffer without data can have a null vector, which counts as size 0 here.
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE("buffer " + std::to_string(i));
    const auto* data = Model()->buffers()->Get(i)->data();
    EXPECT_EQ(data ? data->size() : 0u, expected[i]);
    if (data && data->size() > 0) {
      // This is the offset from the start of the blob, not the address in memory. The address
      // itself is held to 4 bytes at the end of the test.
      EXPECT_EQ((data->data() - sine_model) % 16, 0) << "offset " << data->data() - sine_model;
      total += data->size();
    }
  }
  // 16 + 16 + 1 bias values and 16 + 256 + 16 weights make 321 floats, or 1284 bytes, the total
  // that model-inspect is expected to print as well.
  EXPECT_EQ(total, 321u * 4);
  // The floats are read in place with 4-byte loads.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sine_model) % 4, 0u);
}

TEST(SineModelBlob, TensorsAsTabulatedWithDefaultedFields) {
  // The bytes column is the shape's element count times 4. For activations it is the size needed
  // at run time, since their buffers are empty.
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
    // Ties the shape to the byte count: [16, 16] has 256 elements and takes 1024 bytes.
    EXPECT_EQ(elements * 4, rows[i].bytes);
    // Stored by omission: FLOAT32 and not variable come from the defaults.
    EXPECT_FALSE(Stored(t, tflite::Tensor::VT_TYPE));
    EXPECT_EQ(t->type(), tflite::TensorType_FLOAT32);
    EXPECT_FALSE(Stored(t, tflite::Tensor::VT_IS_VARIABLE));
    EXPECT_FALSE(t->is_variable());
    // Constant exactly when its buffer holds data (tensors 1..6).
    const auto* data = Model()->buffers()->Get(t->buffer())->data();
    const bool constant = data && data->size() > 0;
    // The order of the tensors matters to the rest of this file: 1 to 3 are biases, 4 to 6
    // weights, and 0, 7, 8 and 9 activations.
    EXPECT_EQ(constant, i >= 1 && i <= 6);
    if (constant) {
      EXPECT_EQ(data->size(), rows[i].bytes);
    }
    // An empty quantization table: present, no field stored.
    const tflite::QuantizationParameters* q = t->quantization();
    // The table must exist even though it is empty, because the checks that follow read its
    // fields.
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
    // The inputs are listed as activation, weights, bias. The output of one row is the first input
    // of the next, so the three operators form a chain.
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
    // The single operator code has index 0, which is the schema default and is therefore left out
    // of the file.
    EXPECT_FALSE(Stored(op, tflite::Operator::VT_OPCODE_INDEX));
    EXPECT_EQ(op->opcode_index(), 0u);
    EXPECT_EQ(Ints(op->inputs()), rows[i].inputs);
    EXPECT_EQ(Ints(op->outputs()), rows[i].outputs);
    EXPECT_EQ(op->custom_options(), nullptr);
    EXPECT_EQ(op->builtin_options_type(), tflite::BuiltinOptions_FullyConnectedOptions);
    EXPECT_EQ(static_cast<int>(op->builtin_options_type()), 8);
    const FullyConnectedOptions* o = op->builtin_options_as_FullyConnectedOptions();
    ASSERT_NE(o, nullptr);
    // RELU differs from the default and has to be stored. NONE is the default, so the last
    // operator omits it.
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
// 0 in increasing k, bias after the sum, then the activation. Returns every
// tensor's values.
std::vector<std::vector<float>> InferAll(float x) {
  const tflite::SubGraph* g = Main();
  std::vector<std::vector<float>> t(g->tensors()->size());
  for (size_t i = 0; i < t.size(); ++i) {
    const tflite::Tensor* tensor = g->tensors()->Get(i);
    size_t n = 1;
    for (int32_t d : *tensor->shape()) n *= d;
    t[i].assign(n, 0.0f);
    // Constants are copied in as floats, and tensors without data keep their zeros until an
    // operator writes them. The copy trusts the buffer to be as large as the shape says, which the
    // tensor table test checks.
    if (const auto* data = Model()->buffers()->Get(tensor->buffer())->data()) {
      std::memcpy(t[i].data(), data->data(), data->size());
    }
  }
  // Set after the loading loop, which would otherwise overwrite the input with 0.
  t[0][0] = x;
  for (const tflite::Operator* op : *g->operators()) {
    // These references stay valid because t is not resized while the operators run.
    const std::vector<float>& in = t[op->inputs()->Get(0)];
    const std::vector<float>& w = t[op->inputs()->Get(1)];
    const std::vector<float>& b = t[op->inputs()->Get(2)];
    std::vector<float>& out = t[op->outputs()->Get(0)];
    const bool relu = op->builtin_options_as_FullyConnectedOptions()->fused_activation_function() ==
                      tflite::ActivationFunctionType_RELU;
    for (size_t o = 0; o < out.size(); ++o) {
      // Volatile forces the product and the sum to be stored as floats one at a time. Without it
      // the compiler could fuse them into one multiply-add or keep extra precision, and the low
      // bits would depend on the host.
      volatile float acc = 0.0f;  // one rounding per operation
      for (size_t k = 0; k < in.size(); ++k) {
        volatile float product = w[o * in.size() + k] * in[k];
        acc = acc + product;
      }
      acc = acc + b[o];
      // Negative sums become 0 under RELU. The final operator has no activation, so it can return
      // the negative half of the sine.
      out[o] = relu && acc < 0.0f ? 0.0f : acc;
    }
  }
  return t;
}

// Tensor 9 is the graph's output and has one element. InferAll is used directly where the hidden
// layers are needed too.
float Infer(float x) { return InferAll(x)[9][0]; }

TEST(SineModelAccuracy, DenseGridOverZeroToTwoPi) {
  constexpr int kPoints = 10000;
  double max_error = 0.0, sum_sq = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    // Dividing by kPoints - 1 puts both ends on the grid: i = 0 gives 0 and i = 9999 gives 2 pi.
    const float x = static_cast<float>(2 * kPi * i / (kPoints - 1));
    // The sine is taken of the float that the model received, so rounding x to float is not
    // charged to the model.
    const double err = std::fabs(double{Infer(x)} - std::sin(double{x}));
    max_error = std::max(max_error, err);
    sum_sq += err * err;
  }
  EXPECT_LE(max_error, 0.01);
  // The root mean square bounds the typical error, which the maximum alone would leave open up to
  // 0.01 everywhere.
  EXPECT_LE(std::sqrt(sum_sq / kPoints), 0.004);
  // The extremes and zero crossings individually.
  for (double x : {0.0, 1.75e-7, kPi / 10, kPi / 4, kPi / 2, kPi, 1.5 * kPi, 2 * kPi}) {
    EXPECT_NEAR(Infer(static_cast<float>(x)), std::sin(x), 0.01) << "x = " << x;
  }
}

// The int8 model: the same graph with int8 activations and weights, int32 biases.
const tflite::Model* Int8Model() { return tflite::GetModel(sine_model_int8); }
const tflite::SubGraph* Int8Main() { return Int8Model()->subgraphs()->Get(0); }
const tflite::Tensor* Int8Tensor(int i) { return Int8Main()->tensors()->Get(i); }

// Like Ints but for other element types, here the float scales and int64 zero points. Null gives
// an empty vector, so a size check catches a missing table entry.
template <typename T>
std::vector<T> Values(const flatbuffers::Vector<T>* v) {
  return v ? std::vector<T>(v->begin(), v->end()) : std::vector<T>{};
}

// The constant data of tensor i of the int8 model, little-endian.
std::vector<int32_t> Int8Constants(int i) {
  // Widens int8 and int32 constants to one type, so that callers can do integer arithmetic on
  // either without caring how they are stored.
  const tflite::Tensor* t = Int8Tensor(i);
  const auto* data = Int8Model()->buffers()->Get(t->buffer())->data();
  std::vector<int32_t> values;
  // Activations have no stored data and give an empty vector.
  if (!data) return values;
  if (t->type() == tflite::TensorType_INT8) {
    // The buffer holds unsigned bytes, so the cast restores the sign: 0x81 becomes -127, not 129.
    for (uint8_t b : *data) values.push_back(static_cast<int8_t>(b));
  } else {
    // Four bytes make one value, least significant first, so FE FF FF FF is -2. Assembling them
    // from bytes works at any alignment and byte order of the host.
    for (size_t k = 0; k + 3 < data->size(); k += 4) {
      values.push_back(static_cast<int32_t>(data->Get(k) | data->Get(k + 1) << 8 |
                                            data->Get(k + 2) << 16 |
                                            static_cast<uint32_t>(data->Get(k + 3)) << 24));
    }
  }
  return values;
}

// The float model's constants of tensor i.
std::vector<float> FloatConstants(int i) {
  // For the constant tensors 1 to 6 only: an activation may have no data to read.
  const auto* data = Model()->buffers()->Get(Main()->tensors()->Get(i)->buffer())->data();
  std::vector<float> values(data->size() / 4);
  std::memcpy(values.data(), data->data(), data->size());
  return values;
}

// Reads entry 0, which is the whole story for activations. Weights and biases have one scale per
// output unit, so their lists are read through Values instead.
float Scale(int tensor) { return Int8Tensor(tensor)->quantization()->scale()->Get(0); }
int64_t ZeroPoint(int tensor) { return Int8Tensor(tensor)->quantization()->zero_point()->Get(0); }

// The layers as (input, weights, bias, output) tensors, as both models wire them.
struct LayerTensors {
  // Tensor indices, valid in both models because they keep the same numbering.
  int input, weights, bias, output;
};
// The order here is weights before bias, as in the operators' own input lists. The rows must stay
// in execution order, since InferInt8 fills the output of one before reading it as the input of
// the next.
constexpr LayerTensors kLayers[] = {{0, 4, 1, 7}, {7, 5, 2, 8}, {8, 6, 3, 9}};

TEST(SineModelInt8Blob, TheFloatGraphWithInt8AndInt32Tensors) {
  flatbuffers::Verifier verifier(sine_model_int8, sine_model_int8_len);
  ASSERT_TRUE(tflite::VerifyModelBuffer(verifier));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sine_model_int8) + 4, 4), "TFL3");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sine_model_int8) % 4, 0u);
  const tflite::Model* m = Int8Model();
  ASSERT_EQ(m->operator_codes()->size(), 1u);
  EXPECT_EQ(m->operator_codes()->Get(0)->builtin_code(), tflite::BuiltinOperator_FULLY_CONNECTED);
  // The float model declares version 3 of the same operator, so this is one of the few places
  // where the two graphs differ.
  EXPECT_EQ(m->operator_codes()->Get(0)->version(), 4);
  ASSERT_EQ(m->subgraphs()->size(), 1u);
  // The wiring is compared with the float model rather than with literals, so the table checked
  // for that model covers this one too.
  EXPECT_EQ(Ints(Int8Main()->inputs()), Ints(Main()->inputs()));
  EXPECT_EQ(Ints(Int8Main()->outputs()), Ints(Main()->outputs()));

  ASSERT_EQ(Int8Main()->operators()->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("operator " + std::to_string(i));
    const tflite::Operator* q = Int8Main()->operators()->Get(i);
    const tflite::Operator* f = Main()->operators()->Get(i);
    EXPECT_EQ(Ints(q->inputs()), Ints(f->inputs()));
    EXPECT_EQ(Ints(q->outputs()), Ints(f->outputs()));
    ASSERT_NE(q->builtin_options_as_FullyConnectedOptions(), nullptr);
    EXPECT_EQ(q->builtin_options_as_FullyConnectedOptions()->fused_activation_function(),
              f->builtin_options_as_FullyConnectedOptions()->fused_activation_function());
  }

  ASSERT_EQ(Int8Main()->tensors()->size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("tensor " + std::to_string(i));
    const tflite::Tensor* q = Int8Tensor(i);
    const tflite::Tensor* f = Main()->tensors()->Get(i);
    EXPECT_EQ(q->name()->str(), f->name()->str());
    EXPECT_EQ(Ints(q->shape()), Ints(f->shape()));
    EXPECT_EQ(q->buffer(), f->buffer());
    const bool bias = i >= 1 && i <= 3;
    EXPECT_EQ(q->type(), bias ? tflite::TensorType_INT32 : tflite::TensorType_INT8);
    size_t elements = 1;
    for (int32_t d : *q->shape()) elements *= d;
    const auto* data = Int8Model()->buffers()->Get(q->buffer())->data();
    const bool constant = i >= 1 && i <= 6;
    // Biases take 4 bytes per element and weights 1: the 16 x 16 weights shrink from 1024 bytes to
    // 256, while a bias of 16 values stays at 64.
    EXPECT_EQ(data ? data->size() : 0u, constant ? elements * (bias ? 4 : 1) : 0u);
    if (bias && data) {
      // Biases are 32-bit values, so they need 4-byte alignment within the blob. The int8 weights
      // have no such need.
      EXPECT_EQ((data->data() - sine_model_int8) % 4, 0);
    }
    // Weights and biases carry one scale per output unit, activations one.
    const size_t channels = constant ? static_cast<size_t>(q->shape()->Get(0)) : 1u;
    ASSERT_NE(q->quantization(), nullptr);
    EXPECT_EQ(Values(q->quantization()->scale()).size(), channels);
    EXPECT_EQ(Values(q->quantization()->zero_point()).size(), channels);
  }
}

TEST(SineModelInt8Blob, ActivationRangesFromTheDataAndTheFloatNetwork) {
  // x over [0, 2 pi]: zero point -128, 255 steps to 2 pi.
  EXPECT_EQ(ZeroPoint(0), -128);
  // The values -128 to 127 span 255 steps, so the scale is 2 pi / 255, about 0.0246 per step.
  EXPECT_NEAR(Scale(0) * 255.0, 2 * kPi, 1e-5);
  // y: [-1, 1] inside the range, with a margin under 10 %.
  const double y_lo = (-128 - ZeroPoint(9)) * double{Scale(9)};
  const double y_hi = (127 - ZeroPoint(9)) * double{Scale(9)};
  // The bounds are strict, so both peaks of the sine lie inside the range and the output can
  // overshoot a little before it clamps. A total width under 2.2 stops the margin from costing too
  // much resolution.
  EXPECT_LT(y_lo, -1.0);
  EXPECT_GT(y_hi, 1.0);
  EXPECT_LT(y_hi - y_lo, 2.2);
  // The hidden layers: from 0 (ReLU) to the float network's largest value
  // over the 512 training inputs.
  double max7 = 0.0, max8 = 0.0;
  for (int s = 0; s < 512; ++s) {
    // Dividing by 511 spreads 512 samples over the interval with both ends included.
    const std::vector<std::vector<float>> t = InferAll(static_cast<float>(2 * kPi * s / 511));
    // Tensors 7 and 8 hold values after the RELU, so nothing is below 0 and the maxima can start
    // there.
    for (float v : t[7]) max7 = std::max(max7, double{v});
    for (float v : t[8]) max8 = std::max(max8, double{v});
  }
  const struct {
    int tensor;
    double max;
  } hidden[] = {{7, max7}, {8, max8}};
  for (const auto& h : hidden) {
    SCOPED_TRACE("tensor " + std::to_string(h.tensor));
    EXPECT_EQ(ZeroPoint(h.tensor), -128);
    // The tolerance is relative, because the stored scale is a float and is rounded in proportion
    // to its size.
    EXPECT_NEAR(Scale(h.tensor) * 255.0, h.max, h.max * 1e-6);
  }
}

TEST(SineModelInt8Blob, PerChannelWeightsAndInt32BiasesFromTheFloatModel) {
  for (const LayerTensors& l : kLayers) {
    SCOPED_TRACE("weights tensor " + std::to_string(l.weights));
    const std::vector<float> w_scale = Values(Int8Tensor(l.weights)->quantization()->scale());
    const std::vector<int64_t> w_zero = Values(Int8Tensor(l.weights)->quantization()->zero_point());
    const std::vector<float> b_scale = Values(Int8Tensor(l.bias)->quantization()->scale());
    const std::vector<int64_t> b_zero = Values(Int8Tensor(l.bias)->quantization()->zero_point());
    const std::vector<int32_t> w_q = Int8Constants(l.weights);
    const std::vector<int32_t> b_q = Int8Constants(l.bias);
    const std::vector<float> w = FloatConstants(l.weights);
    const std::vector<float> b = FloatConstants(l.bias);
    // One scale per output unit, so the count of scales gives the rows and the rest of the weights
    // the columns: 16 by 1, 16 by 16 and 1 by 16 for the three layers.
    const size_t rows = w_scale.size();
    ASSERT_EQ(rows, b.size());
    ASSERT_EQ(w_q.size(), w.size());
    ASSERT_EQ(b_scale.size(), rows);
    const size_t cols = w.size() / rows;
    const double in_scale = Scale(l.input);
    for (size_t o = 0; o < rows; ++o) {
      SCOPED_TRACE("unit " + std::to_string(o));
      EXPECT_EQ(w_zero[o], 0);
      EXPECT_EQ(b_zero[o], 0);
      double max_abs = 0.0;
      int32_t max_q = 0;
      for (size_t k = 0; k < cols; ++k) {
        // Index o * cols + k walks the row of unit o, the part of the weights that shares
        // w_scale[o].
        max_abs = std::max(max_abs, std::fabs(double{w[o * cols + k]}));
        max_q = std::max(max_q, std::abs(w_q[o * cols + k]));
        // Each weight the nearest step of its row's scale.
        EXPECT_LE(std::fabs(w_q[o * cols + k] * double{w_scale[o]} - w[o * cols + k]),
                  0.5 * w_scale[o] * (1 + 1e-6));
      }
      // The largest magnitude in the row maps to 127. If that is 0.635, the scale is 0.005, and a
      // weight of 0.0123 is 2.46 steps, stored as 2. Its error of 0.0023 is under half a step,
      // 0.0025.
      EXPECT_NEAR(w_scale[o], max_abs / 127.0, max_abs / 127.0 * 1e-7);
      // The range is symmetric, so -128 does not occur and the zero point can be 0. The largest
      // weight must land exactly on 127 or -127, which also means that a row of zeros would fail.
      EXPECT_EQ(max_q, 127);
      // A bias counts in units of input scale times weight scale, the same units as the products,
      // so it can be added to the accumulator without conversion. The comparison is exact: the
      // stored float has to be this product rounded once.
      EXPECT_EQ(b_scale[o], static_cast<float>(in_scale * double{w_scale[o]}));
      const double bias_step = in_scale * double{w_scale[o]};
      // Allows half a bias step, plus a sliver for the rounding of the scales themselves.
      EXPECT_LE(std::fabs(b_q[o] * bias_step - b[o]), 0.5 * bias_step * (1 + 1e-6));
    }
  }
}

// The int8 graph as stored, in integer arithmetic with the requantization in
// double precision: acc = sum((x - x_zp) * w) + bias, q = round(acc * M) + zp
// for M = s_in * s_w / s_out, clamped to the ReLU range and int8.
double InferInt8(double x) {
  // Indexed by tensor number. Only the activations 0, 7, 8 and 9 are filled, and constants are
  // read from the model when a layer needs them.
  std::vector<int32_t> t[10];
  // Quantizes the input as round(x / scale) + zero point. With a scale of about 0.0246 and a zero
  // point of -128, x = 1 is 40.6 steps, so 41 - 128 = -87. Inputs outside the range stick at its
  // ends.
  t[0] = {std::clamp(
      static_cast<int32_t>(std::round(x / Scale(0))) + static_cast<int32_t>(ZeroPoint(0)), -128,
      127)};
  for (int i = 0; i < 3; ++i) {
    const LayerTensors& l = kLayers[i];
    const std::vector<int32_t> w = Int8Constants(l.weights), b = Int8Constants(l.bias);
    const std::vector<float> w_scale = Values(Int8Tensor(l.weights)->quantization()->scale());
    const int32_t in_zp = static_cast<int32_t>(ZeroPoint(l.input));
    const int32_t out_zp = static_cast<int32_t>(ZeroPoint(l.output));
    const bool relu = Int8Main()
                          ->operators()
                          ->Get(i)
                          ->builtin_options_as_FullyConnectedOptions()
                          ->fused_activation_function() == tflite::ActivationFunctionType_RELU;
    const std::vector<int32_t>& in = t[l.input];
    // Starts out empty and grows by one value per unit, so a tensor must be the output of a single
    // layer.
    std::vector<int32_t>& out = t[l.output];
    for (size_t o = 0; o < b.size(); ++o) {
      // Sixteen products of at most 255 * 127 add up to 518160, which leaves an int32 ample room
      // for the bias.
      int32_t acc = b[o];
      for (size_t k = 0; k < in.size(); ++k) acc += (in[k] - in_zp) * w[o * in.size() + k];
      // Turns accumulator units into output steps. It depends on the unit, since w_scale does.
      const double m = double{Scale(l.input)} * w_scale[o] / Scale(l.output);
      const int32_t q = static_cast<int32_t>(std::round(acc * m)) + out_zp;
      // For a RELU the lower bound is the zero point, which stands for real 0. Otherwise it is the
      // int8 minimum.
      out.push_back(std::clamp(q, relu ? out_zp : -128, 127));
    }
  }
  // Converts the stored output back to a real number, so callers can compare it directly with the
  // sine.
  return (t[9][0] - ZeroPoint(9)) * double{Scale(9)};
}

TEST(SineModelInt8Accuracy, DenseGridOverZeroToTwoPi) {
  constexpr int kPoints = 10000;
  double max_error = 0.0, sum_sq = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    // The same grid as for the float model, kept in double because InferInt8 does its own
    // quantization of x.
    const double x = 2 * kPi * i / (kPoints - 1);
    const double err = std::fabs(InferInt8(x) - std::sin(x));
    max_error = std::max(max_error, err);
    sum_sq += err * err;
  }
  // The generator's targets for the int8 model.
  EXPECT_LE(max_error, 0.05);
  EXPECT_LE(std::sqrt(sum_sq / kPoints), 0.02);
  // Worse than the float model by no more than a few output steps.
  for (double x : {0.0, kPi / 10, kPi / 4, kPi / 2, kPi, 1.5 * kPi, 2 * kPi}) {
    // One output step is between 2 / 255 and 2.2 / 255, so four steps plus 0.0125 allow a
    // difference of about 0.044 to 0.047.
    EXPECT_NEAR(InferInt8(x), Infer(static_cast<float>(x)), 4 * Scale(9) + 0.0125) << "x = " << x;
  }
}

// SINE_MODEL_REGEN_DIR holds this test run's regeneration: the CTest
// fixture SineModelGenerator.Regenerate trains once and writes it there.
std::string Regeneration() { return std::string(" --reference-dir ") + SINE_MODEL_REGEN_DIR; }

TEST(SineModelGenerator, CommittedFilesMatchARegeneration) {
  const CommandResult r =
      f411test::run_command(std::string(SINE_MODEL_PATH) + " --check" + Regeneration());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Nothing on the error stream is part of passing, so a warning would fail this test as well.
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("match the regeneration"), std::string::npos) << r.out;
}

// Without a reference the check trains itself; a missing reference is an
// error, not a pass.
TEST(SineModelGenerator, ReferenceDirMustHoldTheRegeneration) {
  const std::string empty = temp_dir();
  const CommandResult r =
      f411test::run_command(std::string(SINE_MODEL_PATH) + " --check --reference-dir " + empty);
  // Exit code 2 means that the check could not be carried out. A difference between files gives 1,
  // as the test below expects.
  EXPECT_EQ(r.exit_code, 2);
  ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find(empty + "/sine_model.cc"), std::string::npos) << r.err;
  const CommandResult no_check =
      f411test::run_command(std::string(SINE_MODEL_PATH) + Regeneration());
  // The option has a meaning only for a comparison, so giving it alone is an error even though the
  // directory is a good one.
  EXPECT_EQ(no_check.exit_code, 2);
  EXPECT_NE(no_check.err.find("--reference-dir needs --check"), std::string::npos) << no_check.err;
}

TEST(SineModelGenerator, CheckFailsWhenAByteWouldChange) {
  const std::string root = F411_SOURCE_ROOT;
  // The order matches options below: entry i of one belongs to entry i of the other, with sources
  // at even and headers at odd positions.
  const char* const names[] = {"Src/sine_model.cc", "Inc/sine_model.h", "Src/sine_model_int8.cc",
                               "Inc/sine_model_int8.h"};
  const char* const options[] = {"--source", "--header", "--int8-source", "--int8-header"};
  std::string committed[4];
  for (int i = 0; i < 4; ++i) {
    committed[i] = read_file(root + "/Core/" + names[i]);
    // The edits below index into the text and would have nothing to work on in an empty file.
    ASSERT_FALSE(committed[i].empty()) << names[i];
  }
  // One hex digit of the first blob byte in each source, the last character
  // of each header; one --check against the regeneration sees all four.
  const std::string dir = temp_dir();
  std::string command = std::string(SINE_MODEL_PATH) + " --check" + Regeneration();
  std::string changed[4];
  for (int i = 0; i < 4; ++i) {
    changed[i] = committed[i];
    if (i % 2 == 0) {
      // The offset 3 skips "0x" and the first digit and lands on the second. Flipping the lowest
      // bit of the character changes the digit, for example c to b, and keeps the file's length.
      changed[i][changed[i].find("0x") + 3] ^= 1;
    } else {
      changed[i].back() = ' ';
    }
    // "Src/" and "Inc/" are both four characters long, so substr(4) leaves the bare file name.
    const std::string path = dir + "/" + std::string(names[i]).substr(4);
    std::ofstream(path) << changed[i];
    command += std::string(" ") + options[i] + " " + path;
  }
  const CommandResult r = f411test::run_command(command);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = lines_of(r.err);
  // One line per changed file, in the order of the list above. The loop below relies on that order
  // when it pairs lines[i] with names[i].
  ASSERT_EQ(lines.size(), 4u) << r.err;
  for (int i = 0; i < 4; ++i) {
    const std::string file = std::string(names[i]).substr(4);
    SCOPED_TRACE(file);
    EXPECT_NE(lines[i].find(dir + "/" + file + " differs"), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find("make model"), std::string::npos) << lines[i];
    // --check writes nothing.
    EXPECT_EQ(read_file(dir + "/" + file), changed[i]);
  }
}

TEST(ModelInspect, BadFilesGetOneLineAndExit2) {
  const std::string dir = temp_dir();
  // Starts from a good model and changes just the identifier in bytes 4 to 7, so no other check
  // can be the reason for the refusal.
  std::vector<uint8_t> wrong_id = Blob();
  std::memcpy(&wrong_id[4], "TFL2", 4);
  std::vector<uint8_t> garbage(64, 0);  // root offset 0, identifier right
  std::memcpy(&garbage[4], "TFL3", 4);

  // Mutators overwrite a stored field in place, so the file keeps its length and offsets and still
  // passes the verifier. The refusal then has to come from the tool's own check of the operators.
  std::vector<uint8_t> conv = Blob();
  tflite::GetMutableModel(conv.data())
      ->mutable_operator_codes()
      ->GetMutableObject(0)
      ->mutate_builtin_code(tflite::BuiltinOperator_CONV_2D);
  // The model has 11 buffers, so index 99 points past the end. To the verifier it is a plain
  // number and not an offset, so the tool must compare it with the count itself.
  std::vector<uint8_t> bad_buffer = Blob();
  tflite::GetMutableModel(bad_buffer.data())
      ->mutable_subgraphs()
      ->GetMutableObject(0)
      ->mutable_tensors()
      ->GetMutableObject(3)
      ->mutate_buffer(99);
  // 16 * 15 * 4 is 960 bytes, while the buffer still holds 1024.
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
    // False leaves the file uncreated, which is different from creating it with no bytes: one
    // cannot be opened, the other is too short.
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
    // Searching backwards from position 0 can match only there, so this tests that the line starts
    // with the tool's name and the path.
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
  // The activations need 4 + 64 + 64 + 4 = 136 bytes. Tensor 0 is finished before tensor 8 is
  // written, and tensor 7 before tensor 9, so the two small ones can reuse the bytes of the large
  // ones and 128 suffice.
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
  // Cut at the heading, so that lines earlier in the report cannot be taken for table rows.
  const std::vector<std::string> lines = lines_of(r.out.substr(table));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    bool found = false;
    for (const std::string& line : lines) {
      char label[16];
      double y, s;
      // The width 15 leaves room for the terminator in label. Lines that do not hold a word and
      // two numbers convert fewer than 3 items and are skipped.
      if (std::sscanf(line.c_str(), " %15s %lf %lf", label, &y, &s) == 3 &&
          std::string(label) == row.label) {
        found = true;
        // 0.00005 is half a unit in the fourth decimal, the most that rounding to four places can
        // change a value.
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
  // With --table the output consists of rows alone, with no heading, so the line count equals the
  // number asked for.
  ASSERT_EQ(rows.size(), 101u) << r.out;
  const double two_pi = 6.283185307179586;
  for (size_t i = 0; i < rows.size(); ++i) {
    double x = 0, y = 0, s = 0;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf %lf %lf", &x, &y, &s), 3) << rows[i];
    // 101 rows make 100 intervals, so both ends are included and row 25 lies at pi / 2.
    EXPECT_NEAR(x, two_pi * static_cast<double>(i) / 100.0, 1e-6) << rows[i];
    EXPECT_NEAR(s, std::sin(x), 1e-6) << rows[i];
    EXPECT_NEAR(y, s, 0.01) << rows[i];  // the model's accuracy target
  }
  // Zero, text and a negative number are refused as counts. The path is the good model from above,
  // so the count must be the cause of the error.
  for (const char* bad : {"--table 0", "--table x", "--table -3"}) {
    const CommandResult e = f411test::run_command(std::string(MODEL_INSPECT_PATH) + " " + bad + " " + path);
    EXPECT_EQ(e.exit_code, 2) << bad;
    EXPECT_EQ(lines_of(e.err).size(), 1u) << bad << ": " << e.err;
  }
}
