// The kit's model format for the common operators: models written by the
// model builder read back through the generated accessors; the interpreter's
// view of each tensor's quantization and of each operator's options; and the
// one-line refusals of what the kit cannot honour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "flatbuffers/flatbuffers.h"
#include "model_builder.h"
#include "tensorflow/lite/c/builtin_op_data.h"
#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/micro/micro_mutable_op_resolver.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {
// One refusal adds two entries, the message and then "\r\n". SetUp and Allocate both clear the
// list, because a global outlives the fixture and would carry lines from one test into the next.
std::vector<std::string> g_log;  // every DebugLog call, in order
}  // namespace

// C linkage lets the library's error reporter find this hook by its plain name. The text is copied
// into a std::string, so the caller may reuse its buffer afterwards.
extern "C" void DebugLog(const char* s) { g_log.push_back(s); }

namespace {

namespace mb = model_builder;
using tflite::ActivationFunctionType_NONE;
using tflite::ActivationFunctionType_RELU;
using tflite::ActivationFunctionType_RELU6;
using tflite::ActivationFunctionType_RELU_N1_TO_1;
using tflite::ActivationFunctionType_TANH;
using tflite::BuiltinOperator;
using tflite::PaddingType_SAME;
using tflite::PaddingType_VALID;
using tflite::TensorType_FLOAT32;
using tflite::TensorType_INT32;
using tflite::TensorType_INT8;

// Test fixture registration: prepares every node by recording the
// parameters the interpreter decoded for it. It computes nothing.
std::vector<const void*> g_prepared;  // node->builtin_data, in operator order

// Runs once for each node while AllocateTensors prepares the graph. It stores the address and not
// the contents, so an entry is good only until the arena is reused by the next Allocate. A node
// without parameters pushes null, which keeps the list index equal to the operator index.
TfLiteStatus RecordParams(TfLiteContext*, TfLiteNode* node) {
  g_prepared.push_back(node->builtin_data);
  return kTfLiteOk;
}

// One registration serves every operator code, since RecordParams looks at nothing but the node.
// The remaining members stay null or zero; the tests allocate tensors and do not invoke the model.
const TfLiteRegistration kRecorder = {RecordParams, nullptr, 0, nullptr, 0};

// One operator of the all-operators model: its code, the options written,
// the check of the table read back and the check of the decoded parameters.
struct OpCase {
  // Drives three things: the recorder's registration in SetUp, the operator code written to the
  // model and the output tensor's name.
  BuiltinOperator code;
  // An entry of -1 stands for an omitted optional input and must read back as -1.
  std::vector<int32_t> inputs;  // tensor indices of the model below
  // std::monostate means that no options table is written, which reads back as
  // BuiltinOptions_NONE.
  mb::Options options;
  // Called on the operator read back from the buffer, before any interpreter is involved.
  std::function<void(const tflite::Operator&)> table;
  std::function<void(const void*)> params;  // null: the operator has no parameters
  // Size of the struct that params casts to. The arena test adds it to the recorded address to
  // find where the next operator's parameters may begin, so it must name the same type as the
  // cast; it is 0 where params is null.
  size_t params_size;
};

// An unchecked cast: the pointer must be non-null and P must be the parameter struct of the
// operator that was recorded. Callers test for null before they get here.
template <typename P>
const P& As(const void* p) {
  return *static_cast<const P*>(p);
}

// Tensors of the all-operators model.
enum : int32_t {
  // These values must follow the order of the AddTensor and AddConstant calls in
  // AllOperatorsModel, which hands out indices in sequence. Inserting a tensor there without a
  // matching entry here shifts every later index.
  kInput = 0,
  kConvWeights,
  kConvBias,
  kDepthwiseWeights,
  kFloatInput,
  // Equals 5, the number of tensors ahead of the outputs, so the operator at position i writes
  // tensor 5 + i.
  kFirstOutput
};

// Four scales because the weights [4,3,3,3] have four channels along dimension 0. All differ, so a
// lost or reordered scale shows up.
const std::vector<float> kConvScales = {0.1f, 0.2f, 0.3f, 0.4f};
const std::vector<float> kBiasScales = {0.005f, 0.01f, 0.015f, 0.02f};
const std::vector<float> kDepthwiseScales = {0.25f, 0.5f, 0.75f, 1.0f};

// Fills n bytes with a ramp that starts at -127 and wraps after 255 values, so -128 does not
// occur: i = 0 gives -127, i = 254 gives 127 and i = 255 gives -127 again. The remainder becomes
// an int before the subtraction, since an unsigned value would wrap below zero.
std::vector<int8_t> WeightValues(size_t n) {
  std::vector<int8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int8_t>(static_cast<int>(i % 255) - 127);
  return v;
}

// Builds the table that drives both the model and the checks on it. Within a case, neighbouring
// numbers mostly differ (stride 2 by 3, dilation 2 by 4), so a swap of width and height fails a
// check instead of passing unseen.
std::vector<OpCase> AllOperators() {
  using namespace tflite;
  // Position matters: case i becomes operator i, writes tensor kFirstOutput + i and owns entry i
  // of g_prepared. The accessor test also needs CONV_2D first and last, and no other code twice,
  // since it expects one operator code fewer than there are cases.
  return {
      {BuiltinOperator_CONV_2D,
       {kInput, kConvWeights, kConvBias},
       mb::Conv2D{PaddingType_VALID, 2, 3, ActivationFunctionType_RELU6, 2, 4},
       [](const Operator& op) {
         // The accessor returns null unless the union's type tag says Conv2DOptions, so this one
         // call checks both the tag and the presence of the table.
         const auto* o = op.builtin_options_as_Conv2DOptions();
         // A fatal assertion leaves just this lambda. That is enough to avoid the null dereference
         // below, and the loop over the operators carries on.
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->padding(), PaddingType_VALID);
         EXPECT_EQ(o->stride_w(), 2);
         EXPECT_EQ(o->stride_h(), 3);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU6);
         EXPECT_EQ(o->dilation_w_factor(), 2);
         EXPECT_EQ(o->dilation_h_factor(), 4);
       },
       [](const void* d) {
         // The same numbers as in the table check, now expected in the interpreter's C struct with
         // the C enums in place of the schema's.
         const auto& p = As<TfLiteConvParams>(d);
         EXPECT_EQ(p.padding, kTfLitePaddingValid);
         EXPECT_EQ(p.stride_width, 2);
         EXPECT_EQ(p.stride_height, 3);
         EXPECT_EQ(p.activation, kTfLiteActRelu6);
         EXPECT_EQ(p.dilation_width_factor, 2);
         EXPECT_EQ(p.dilation_height_factor, 4);
       },
       sizeof(TfLiteConvParams)},
      {BuiltinOperator_DEPTHWISE_CONV_2D,
       {kInput, kDepthwiseWeights, kConvBias},
       mb::DepthwiseConv2D{PaddingType_SAME, 1, 2, 3, ActivationFunctionType_RELU, 3, 1},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_DepthwiseConv2DOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->padding(), PaddingType_SAME);
         EXPECT_EQ(o->stride_w(), 1);
         EXPECT_EQ(o->stride_h(), 2);
         // The multiplier 3 differs from both strides, 1 and 2, so taking it from a neighbouring
         // stride field would be caught.
         EXPECT_EQ(o->depth_multiplier(), 3);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU);
         EXPECT_EQ(o->dilation_w_factor(), 3);
         EXPECT_EQ(o->dilation_h_factor(), 1);
       },
       [](const void* d) {
         const auto& p = As<TfLiteDepthwiseConvParams>(d);
         EXPECT_EQ(p.padding, kTfLitePaddingSame);
         EXPECT_EQ(p.stride_width, 1);
         EXPECT_EQ(p.stride_height, 2);
         EXPECT_EQ(p.depth_multiplier, 3);
         EXPECT_EQ(p.activation, kTfLiteActRelu);
         EXPECT_EQ(p.dilation_width_factor, 3);
         EXPECT_EQ(p.dilation_height_factor, 1);
       },
       sizeof(TfLiteDepthwiseConvParams)},
      {BuiltinOperator_AVERAGE_POOL_2D,
       {kInput},
       mb::Pool2D{PaddingType_SAME, 2, 1, 3, 2, ActivationFunctionType_RELU_N1_TO_1},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_Pool2DOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->padding(), PaddingType_SAME);
         // The builder takes the strides before the filter size: 2, 1, 3, 2 means stride 2 wide by
         // 1 high and filter 3 wide by 2 high.
         EXPECT_EQ(o->stride_w(), 2);
         EXPECT_EQ(o->stride_h(), 1);
         EXPECT_EQ(o->filter_width(), 3);
         EXPECT_EQ(o->filter_height(), 2);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU_N1_TO_1);
       },
       [](const void* d) {
         const auto& p = As<TfLitePoolParams>(d);
         EXPECT_EQ(p.padding, kTfLitePaddingSame);
         EXPECT_EQ(p.stride_width, 2);
         EXPECT_EQ(p.stride_height, 1);
         EXPECT_EQ(p.filter_width, 3);
         EXPECT_EQ(p.filter_height, 2);
         // The schema's RELU_N1_TO_1 corresponds to the C enum's kTfLiteActRelu1; the names differ
         // but both clamp to -1..1.
         EXPECT_EQ(p.activation, kTfLiteActRelu1);
       },
       sizeof(TfLitePoolParams)},
      {BuiltinOperator_MAX_POOL_2D,
       {kInput},
       mb::Pool2D{PaddingType_VALID, 1, 2, 2, 3, ActivationFunctionType_NONE},
       [](const Operator& op) {
         // Both pooling operators share Pool2DOptions and TfLitePoolParams. The values differ from
         // the average pool case in every field, so parameters taken from the wrong operator
         // cannot match.
         const auto* o = op.builtin_options_as_Pool2DOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->padding(), PaddingType_VALID);
         EXPECT_EQ(o->stride_w(), 1);
         EXPECT_EQ(o->stride_h(), 2);
         EXPECT_EQ(o->filter_width(), 2);
         EXPECT_EQ(o->filter_height(), 3);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_NONE);
       },
       [](const void* d) {
         const auto& p = As<TfLitePoolParams>(d);
         EXPECT_EQ(p.padding, kTfLitePaddingValid);
         EXPECT_EQ(p.stride_width, 1);
         EXPECT_EQ(p.stride_height, 2);
         EXPECT_EQ(p.filter_width, 2);
         EXPECT_EQ(p.filter_height, 3);
         EXPECT_EQ(p.activation, kTfLiteActNone);
       },
       sizeof(TfLitePoolParams)},
      // The bias is omitted (-1).
      {BuiltinOperator_FULLY_CONNECTED,
       {kInput, kConvWeights, -1},
       mb::FullyConnected{ActivationFunctionType_RELU,
                          FullyConnectedOptionsWeightsFormat_SHUFFLED4x16INT8, true, true},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_FullyConnectedOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU);
         // All four options here differ from what a missing table yields (no activation, default
         // format, false), so a decoder that ignored the table would fail each check.
         EXPECT_EQ(o->weights_format(), FullyConnectedOptionsWeightsFormat_SHUFFLED4x16INT8);
         EXPECT_TRUE(o->keep_num_dims());
         EXPECT_TRUE(o->asymmetric_quantize_inputs());
       },
       [](const void* d) {
         const auto& p = As<TfLiteFullyConnectedParams>(d);
         EXPECT_EQ(p.activation, kTfLiteActRelu);
         EXPECT_EQ(p.weights_format, kTfLiteFullyConnectedWeightsFormatShuffled4x16Int8);
         EXPECT_TRUE(p.keep_num_dims);
         EXPECT_TRUE(p.asymmetric_quantize_inputs);
       },
       sizeof(TfLiteFullyConnectedParams)},
      {BuiltinOperator_SOFTMAX,
       {kInput},
       mb::Softmax{0.375f},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_SoftmaxOptions();
         ASSERT_NE(o, nullptr);
         // 0.375 is 3/8 and exact in binary, which makes plain equality the right comparison.
         EXPECT_EQ(o->beta(), 0.375f);
       },
       [](const void* d) { EXPECT_EQ(As<TfLiteSoftmaxParams>(d).beta, 0.375f); },
       sizeof(TfLiteSoftmaxParams)},
      {BuiltinOperator_CONCATENATION,
       {kInput, kInput},
       mb::Concatenation{-1, ActivationFunctionType_RELU6},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_ConcatenationOptions();
         ASSERT_NE(o, nullptr);
         // The axis stays -1 in the table as well as in the decoded struct. Turning it into a real
         // dimension index is not part of decoding.
         EXPECT_EQ(o->axis(), -1);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU6);
       },
       [](const void* d) {
         const auto& p = As<TfLiteConcatenationParams>(d);
         EXPECT_EQ(p.axis, -1);
         EXPECT_EQ(p.activation, kTfLiteActRelu6);
       },
       sizeof(TfLiteConcatenationParams)},
      {BuiltinOperator_ADD,
       {kInput, kInput},
       mb::Add{ActivationFunctionType_RELU, false},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_AddOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU);
         // False is the informative value here, because the format's default is true: it can only
         // come from a field that was actually written and read.
         EXPECT_FALSE(o->pot_scale_int16());
       },
       [](const void* d) {
         const auto& p = As<TfLiteAddParams>(d);
         EXPECT_EQ(p.activation, kTfLiteActRelu);
         EXPECT_FALSE(p.pot_scale_int16);
       },
       sizeof(TfLiteAddParams)},
      {BuiltinOperator_MUL,
       {kInput, kInput},
       mb::Mul{ActivationFunctionType_RELU_N1_TO_1},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_MulOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_RELU_N1_TO_1);
       },
       [](const void* d) { EXPECT_EQ(As<TfLiteMulParams>(d).activation, kTfLiteActRelu1); },
       sizeof(TfLiteMulParams)},
      {BuiltinOperator_RESHAPE,
       {kInput},
       mb::Reshape{{1, -1, 6, 2}},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_ReshapeOptions();
         ASSERT_NE(o, nullptr);
         // The shape is a vector nested in the table and can be absent on its own, hence a second
         // null check.
         ASSERT_NE(o->new_shape(), nullptr);
         // The -1 wildcard must come through unresolved, even though the input's shape is known
         // when the model is built.
         EXPECT_EQ(std::vector<int32_t>(o->new_shape()->begin(), o->new_shape()->end()),
                   (std::vector<int32_t>{1, -1, 6, 2}));
       },
       [](const void* d) {
         const auto& p = As<TfLiteReshapeParams>(d);
         // Fatal, since the next line copies four entries from the shape array and that length
         // must be established first.
         ASSERT_EQ(p.num_dimensions, 4);
         EXPECT_EQ(std::vector<int>(p.shape, p.shape + 4), (std::vector<int>{1, -1, 6, 2}));
       },
       sizeof(TfLiteReshapeParams)},
      {BuiltinOperator_MEAN,
       {kInput},
       mb::Reducer{true},
       [](const Operator& op) {
         const auto* o = op.builtin_options_as_ReducerOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_TRUE(o->keep_dims());
       },
       [](const void* d) { EXPECT_TRUE(As<TfLiteReducerParams>(d).keep_dims); },
       sizeof(TfLiteReducerParams)},
      {BuiltinOperator_QUANTIZE,
       {kFloatInput},
       mb::Quantize{},
       [](const Operator& op) { EXPECT_NE(op.builtin_options_as_QuantizeOptions(), nullptr); },
       nullptr,
       0},
      {BuiltinOperator_DEQUANTIZE,
       {kInput},
       mb::Dequantize{},
       [](const Operator& op) { EXPECT_NE(op.builtin_options_as_DequantizeOptions(), nullptr); },
       nullptr,
       0},
      {BuiltinOperator_LOGISTIC,
       {kInput},
       std::monostate{},
       [](const Operator& op) { EXPECT_EQ(op.builtin_options_type(), BuiltinOptions_NONE); },
       nullptr,
       0},
      {BuiltinOperator_TANH,
       {kInput},
       std::monostate{},
       [](const Operator& op) { EXPECT_EQ(op.builtin_options_type(), BuiltinOptions_NONE); },
       nullptr,
       0},
      {BuiltinOperator_RELU,
       {kInput},
       std::monostate{},
       [](const Operator& op) { EXPECT_EQ(op.builtin_options_type(), BuiltinOptions_NONE); },
       nullptr,
       0},
      {BuiltinOperator_RELU6,
       {kInput},
       std::monostate{},
       [](const Operator& op) { EXPECT_EQ(op.builtin_options_type(), BuiltinOptions_NONE); },
       nullptr,
       0},
      // A second CONV_2D shares the operator code, not the options.
      {BuiltinOperator_CONV_2D,
       {kInput, kConvWeights, kConvBias},
       mb::Conv2D{PaddingType_SAME, 1, 1, ActivationFunctionType_NONE, 1, 1},
       [](const Operator& op) {
         // Padding, strides, activation and dilations all differ from the first CONV_2D. If
         // options were kept per operator code and not per operator, one of the two cases would
         // fail.
         const auto* o = op.builtin_options_as_Conv2DOptions();
         ASSERT_NE(o, nullptr);
         EXPECT_EQ(o->padding(), PaddingType_SAME);
         EXPECT_EQ(o->stride_w(), 1);
         EXPECT_EQ(o->fused_activation_function(), ActivationFunctionType_NONE);
       },
       [](const void* d) {
         const auto& p = As<TfLiteConvParams>(d);
         EXPECT_EQ(p.padding, kTfLitePaddingSame);
         EXPECT_EQ(p.stride_width, 1);
         EXPECT_EQ(p.stride_height, 1);
         EXPECT_EQ(p.activation, kTfLiteActNone);
         EXPECT_EQ(p.dilation_width_factor, 1);
       },
       sizeof(TfLiteConvParams)},
  };
}

// x INT8 [1,4,4,3] per tensor; CONV_2D weights [4,3,3,3] per channel along
// dimension 0 and bias INT32 [4]; DEPTHWISE weights [1,3,3,4] per channel
// along dimension 3; a FLOAT32 input; one INT8 output per operator.
std::vector<uint8_t> AllOperatorsModel(const std::vector<OpCase>& cases) {
  // The order of the calls below fixes the tensor indices that kInput to kFirstOutput name.
  mb::ModelBuilder b;
  b.AddTensor("input", TensorType_INT8, {1, 4, 4, 3}, mb::PerTensor(0.05f, -3));
  // 108 bytes fill 4 * 3 * 3 * 3. The scales run along dimension 0, whose size 4 matches their
  // count.
  b.AddConstant("conv/weights", TensorType_INT8, {4, 3, 3, 3}, mb::Bytes(WeightValues(108)),
                mb::PerChannel(kConvScales, 0));
  // Values chosen to need the full width: -7 has its high bytes set, and 1 << 20 does not fit in
  // 16 bits.
  b.AddConstant("conv/bias", TensorType_INT32, {4},
                mb::Bytes(std::vector<int32_t>{-7, 0, 9, 1 << 20}), mb::PerChannel(kBiasScales, 0));
  // The channels of depthwise weights lie in the last dimension, so the quantized dimension is 3
  // and its size 4 matches the four scales. This is the one constant here whose quantized
  // dimension is not 0.
  b.AddConstant("dw/weights", TensorType_INT8, {1, 3, 3, 4}, mb::Bytes(WeightValues(36)),
                mb::PerChannel(kDepthwiseScales, 3));
  // No quantization argument: the scale and zero point vectors are expected to read back empty.
  b.AddTensor("float_input", TensorType_FLOAT32, {1, 4});
  std::vector<int32_t> outputs;
  for (const OpCase& c : cases) {
    // Output names derive from the operator, for example "out/CONV_2D", so the two convolutions
    // give their outputs the same name. Tensors are therefore told apart by index, not by name.
    const int out = b.AddTensor(std::string("out/") + tflite::EnumNameBuiltinOperator(c.code),
                                TensorType_INT8, {1, 4, 4, 4}, mb::PerTensor(0.125f, 2));
    b.AddOperator(c.code, c.inputs, {out}, c.options);
    outputs.push_back(out);
  }
  b.SetInputs({kInput, kFloatInput});
  // Each operator's result is a model output, so the outputs list is as long as the case list.
  b.SetOutputs(outputs);
  return b.Build();
}

// Checks the structure of the buffer: offsets, bounds and required fields. It does not judge the
// values, so a model with a zero scale or an unknown padding still passes.
bool Verifies(const std::vector<uint8_t>& blob) {
  flatbuffers::Verifier verifier(blob.data(), blob.size());
  return tflite::VerifyModelBuffer(verifier);
}

// An absent vector reads as an empty one, so a row expecting {} accepts either way of writing no
// scales.
std::vector<float> Floats(const flatbuffers::Vector<float>* v) {
  return v != nullptr ? std::vector<float>(v->begin(), v->end()) : std::vector<float>{};
}
std::vector<int64_t> Longs(const flatbuffers::Vector<int64_t>* v) {
  return v != nullptr ? std::vector<int64_t>(v->begin(), v->end()) : std::vector<int64_t>{};
}

// Checks the builder alone, without an interpreter: first the buffer as a whole, then operators
// and options, then tensors with their quantization and constant data, and last the graph's inputs
// and outputs.
TEST(ModelBuilder, EveryOperatorAndQuantizationReadsBackThroughTheAccessors) {
  const std::vector<OpCase> cases = AllOperators();
  const std::vector<uint8_t> blob = AllOperatorsModel(cases);
  // Must come before GetModel, which only casts the bytes; the accessors below follow offsets
  // without checking them.
  ASSERT_TRUE(Verifies(blob));
  ASSERT_TRUE(tflite::ModelBufferHasIdentifier(blob.data()));
  // Points into blob, as do all the tables reached from it, so blob has to outlive them.
  const tflite::Model* model = tflite::GetModel(blob.data());
  EXPECT_EQ(model->version(), 3u);
  ASSERT_EQ(model->subgraphs()->size(), 1u);
  const tflite::SubGraph* sg = model->subgraphs()->Get(0);
  // Fatal because the loop below indexes the operators by case number.
  ASSERT_EQ(sg->operators()->size(), cases.size());
  // One code per distinct operator: the two CONV_2D share theirs.
  EXPECT_EQ(model->operator_codes()->size(), cases.size() - 1);

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(tflite::EnumNameBuiltinOperator(cases[i].code));
    const tflite::Operator* op = sg->operators()->Get(static_cast<unsigned>(i));
    // Operators name their code indirectly, through an index into a table shared by the whole
    // model, which is what allows two operators to use one entry.
    const tflite::OperatorCode* code = model->operator_codes()->Get(op->opcode_index());
    EXPECT_EQ(code->builtin_code(), cases[i].code);
    EXPECT_EQ(code->version(), 1);
    EXPECT_EQ(std::vector<int32_t>(op->inputs()->begin(), op->inputs()->end()), cases[i].inputs);
    ASSERT_EQ(op->outputs()->size(), 1u);
    // For example, the third operator (i = 2) writes tensor 5 + 2 = 7.
    EXPECT_EQ(op->outputs()->Get(0), kFirstOutput + static_cast<int32_t>(i));
    cases[i].table(*op);
  }
  // The count above shows that one entry was saved; this shows that the first and last operators,
  // both CONV_2D, are the ones that share it.
  EXPECT_EQ(sg->operators()->Get(0)->opcode_index(),
            sg->operators()->Get(static_cast<unsigned>(cases.size() - 1))->opcode_index());

  // Tensors: quantization as written, constants in their own 16-aligned buffers.
  struct TensorRow {
    // Position in the subgraph's tensor list, in the numbering of the enum above.
    int32_t index;
    const char* name;
    tflite::TensorType type;
    std::vector<int32_t> shape;
    std::vector<float> scales;
    std::vector<int64_t> zero_points;
    int32_t quantized_dimension;
    std::vector<uint8_t> data;  // empty: not constant
  } rows[] = {
      {kInput, "input", TensorType_INT8, {1, 4, 4, 3}, {0.05f}, {-3}, 0, {}},
      {kConvWeights,
       "conv/weights",
       TensorType_INT8,
       {4, 3, 3, 3},
       kConvScales,
       {0, 0, 0, 0},
       0,
       mb::Bytes(WeightValues(108))},
      {kConvBias,
       "conv/bias",
       TensorType_INT32,
       {4},
       kBiasScales,
       {0, 0, 0, 0},
       0,
       mb::Bytes(std::vector<int32_t>{-7, 0, 9, 1 << 20})},
      {kDepthwiseWeights,
       "dw/weights",
       TensorType_INT8,
       {1, 3, 3, 4},
       kDepthwiseScales,
       {0, 0, 0, 0},
       3,
       mb::Bytes(WeightValues(36))},
      {kFloatInput, "float_input", TensorType_FLOAT32, {1, 4}, {}, {}, 0, {}},
      {kFirstOutput, "out/CONV_2D", TensorType_INT8, {1, 4, 4, 4}, {0.125f}, {2}, 0, {}},
  };
  // Five fixed tensors plus one output per operator: 5 + 18 = 23. Fatal, because the rows index
  // into this list.
  ASSERT_EQ(sg->tensors()->size(), kFirstOutput + cases.size());
  for (const TensorRow& r : rows) {
    SCOPED_TRACE(r.name);
    const tflite::Tensor* t = sg->tensors()->Get(static_cast<unsigned>(r.index));
    EXPECT_EQ(t->name()->str(), r.name);
    EXPECT_EQ(t->type(), r.type);
    EXPECT_EQ(std::vector<int32_t>(t->shape()->begin(), t->shape()->end()), r.shape);
    // The quantization table is expected even for the float tensor; there it is the vectors inside
    // that are empty.
    ASSERT_NE(t->quantization(), nullptr);
    EXPECT_EQ(Floats(t->quantization()->scale()), r.scales);
    EXPECT_EQ(Longs(t->quantization()->zero_point()), r.zero_points);
    EXPECT_EQ(t->quantization()->quantized_dimension(), r.quantized_dimension);
    EXPECT_EQ(t->quantization()->details_type(), tflite::QuantizationDetails_NONE);
    const auto* data = model->buffers()->Get(t->buffer())->data();
    // Tensors without data all refer to buffer 0, which the format reserves as the empty buffer. A
    // constant must therefore have a non-zero index.
    if (r.data.empty()) {
      EXPECT_EQ(t->buffer(), 0u);
      // Both an absent vector and one of length zero count as no data.
      EXPECT_TRUE(data == nullptr || data->size() == 0);
    } else {
      EXPECT_NE(t->buffer(), 0u);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(data->begin(), data->end()), r.data);
      // Measured from the start of the blob, not as an address, so the result does not depend on
      // where the heap placed it. Data aligned this way is aligned in memory once the blob sits on
      // a 16-byte boundary.
      EXPECT_EQ((data->data() - blob.data()) % 16, 0);
    }
  }
  EXPECT_EQ(std::vector<int32_t>(sg->inputs()->begin(), sg->inputs()->end()),
            (std::vector<int32_t>{kInput, kFloatInput}));
  EXPECT_EQ(sg->outputs()->size(), cases.size());
}

// Call Allocate before touching interpreter_; it copies a model into the fixture's storage and
// builds an interpreter over it. The interpreter is the last member and so is destroyed first,
// while the reporter, resolvers, model and arena it was given still exist.
class KitFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_prepared.clear();
    // The list holds 18 entries, CONV_2D among them twice, which stays within the resolver's 32
    // slots. A longer operator list may need more.
    for (const OpCase& c : AllOperators()) recorder_.AddBuiltin(c.code, &kRecorder);
  }

  // Allocates `blob`, copied `offset` bytes past a 16-byte boundary, with the
  // recording resolver or the kit's own.
  TfLiteStatus Allocate(const std::vector<uint8_t>& blob, bool kit_resolver = false,
                        size_t offset = 0) {
    // The copy needs room for the model and its offset together, 16384 bytes in all.
    EXPECT_LE(blob.size() + offset, sizeof(model_storage_));
    std::memcpy(model_storage_ + offset, blob.data(), blob.size());
    model_ = model_storage_ + offset;
    // Ends the previous interpreter before the logs are cleared, so that whatever its destruction
    // might print is not counted against the new model.
    interpreter_.reset();
    g_log.clear();
    g_prepared.clear();
    // The two resolvers have unrelated types, so one branch is cast to the common base to give the
    // conditional a type. Both branches are lvalues, so the reference binds to the member itself
    // and not to a copy.
    const tflite::OpResolver& resolver =
        kit_resolver ? static_cast<const tflite::OpResolver&>(kit_) : recorder_;
    interpreter_.emplace(tflite::GetModel(model_), resolver, arena_, sizeof(arena_), &reporter_);
    // On failure the interpreter stays in place, which lets a caller still ask how much of the
    // arena it used.
    return interpreter_->AllocateTensors();
  }

  // Joins the pieces into one text for failure messages, since a message and its line ending
  // arrive as separate calls.
  std::string Log() const {
    std::string s;
    for (const std::string& line : g_log) s += line;
    return s;
  }

  // Tells whether a range begins at or after the model and ends within the fixture's storage. The
  // upper limit is the end of the storage and not of the model, whose length is not kept.
  bool InModel(const void* p, size_t bytes) const {
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= model_ && b + bytes <= model_storage_ + sizeof(model_storage_);
  }

  tflite::MicroErrorReporter reporter_;
  // Maps every listed operator to kRecorder, so a model is judged by the interpreter's own checks
  // without any kernel taking part.
  tflite::MicroMutableOpResolver<32> recorder_;
  tflite::ops::micro::AllOpsResolver kit_;
  // The alignment makes the offset given to Allocate the exact misalignment of the model: offset 4
  // places it 4 bytes past a 16-byte boundary.
  alignas(16) uint8_t model_storage_[16384];
  alignas(16) uint8_t arena_[16384];
  // Start of the copied model, which is model_storage_ plus the offset. It is null until the first
  // Allocate.
  const uint8_t* model_ = nullptr;
  // Optional because the interpreter needs its model at construction, and one test may allocate
  // several models in turn.
  std::optional<tflite::MicroInterpreter> interpreter_;
};

TEST_F(KitFormat, EachOperatorsOptionsAreDecodedIntoItsParametersInTheArena) {
  const std::vector<OpCase> cases = AllOperators();
  ASSERT_EQ(Allocate(AllOperatorsModel(cases)), kTfLiteOk) << Log();
  EXPECT_TRUE(g_log.empty()) << Log();
  // One entry per operator, nulls included; the loop below relies on the matching indices.
  ASSERT_EQ(g_prepared.size(), cases.size());
  // The parameters lie between the records' start and the activation area,
  // in operator order, each aligned for its struct and clear of the next.
  const uint8_t* region_end =
      arena_ + interpreter_->arena_used_bytes() - interpreter_->activation_bytes();
  // Carries the end of the last parameter block from one operator to the next. Operators without
  // parameters leave it unchanged.
  const uint8_t* previous_end = arena_;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(tflite::EnumNameBuiltinOperator(cases[i].code));
    const void* data = g_prepared[i];
    // Operators without a parameter struct must get a null pointer and not an empty block.
    if (!cases[i].params) {
      EXPECT_EQ(data, nullptr);
      continue;
    }
    ASSERT_NE(data, nullptr);
    const auto* p = static_cast<const uint8_t*>(data);
    // Order and overlap are checked together: if one block starts at offset 64 and is 24 bytes
    // long, the next may start at 88 or later.
    EXPECT_GE(p, previous_end);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(int), 0u);
    previous_end = p + cases[i].params_size;
    EXPECT_LE(previous_end, region_end);
    cases[i].params(data);
  }
}

// Uses operators for which the defaults are acceptable. CONV_2D is not among them, since its
// default stride of 0 is refused, as the refusal cases show.
TEST_F(KitFormat, MissingOptionsTablesReadAsTheFormatsDefaults) {
  struct Case {
    BuiltinOperator code;
    std::function<void(const void*)> check;
  } cases[] = {
      {tflite::BuiltinOperator_FULLY_CONNECTED,
       [](const void* d) {
         const auto& p = As<TfLiteFullyConnectedParams>(d);
         EXPECT_EQ(p.activation, kTfLiteActNone);
         EXPECT_EQ(p.weights_format, kTfLiteFullyConnectedWeightsFormatDefault);
         EXPECT_FALSE(p.keep_num_dims);
       }},
      // pot_scale_int16 defaults to true in the format.
      {tflite::BuiltinOperator_ADD,
       [](const void* d) {
         EXPECT_TRUE(As<TfLiteAddParams>(d).pot_scale_int16);
         EXPECT_EQ(As<TfLiteAddParams>(d).activation, kTfLiteActNone);
       }},
      {tflite::BuiltinOperator_SOFTMAX,
       [](const void* d) { EXPECT_EQ(As<TfLiteSoftmaxParams>(d).beta, 0.0f); }},
      {tflite::BuiltinOperator_RESHAPE,
       [](const void* d) { EXPECT_EQ(As<TfLiteReshapeParams>(d).num_dimensions, 0); }},
      {tflite::BuiltinOperator_MEAN,
       [](const void* d) { EXPECT_FALSE(As<TfLiteReducerParams>(d).keep_dims); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tflite::EnumNameBuiltinOperator(c.code));
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_FLOAT32, {1, 4});
    const int y = b.AddTensor("y", TensorType_FLOAT32, {1, 4});
    // Without an options argument no table is written. Two inputs go to every operator, also to
    // those that take one, because the recorder does not look at the inputs.
    b.AddOperator(c.code, {x, x}, {y});
    b.SetInputs({x});
    b.SetOutputs({y});
    const std::vector<uint8_t> blob = b.Build();
    // Confirms the premise: if the builder wrote a table after all, the checks below would no
    // longer be about missing ones.
    ASSERT_EQ(
        tflite::GetModel(blob.data())->subgraphs()->Get(0)->operators()->Get(0)->builtin_options(),
        nullptr);
    ASSERT_EQ(Allocate(blob), kTfLiteOk) << Log();
    ASSERT_EQ(g_prepared.size(), 1u);
    // A missing table still yields a parameter struct, filled with defaults; null is kept for
    // operators that have no parameters.
    ASSERT_NE(g_prepared[0], nullptr);
    c.check(g_prepared[0]);
  }
}

// The per-channel model: x per tensor, weights per channel (dimension 0),
// bias per channel, an activation-like tensor with distinct zero points,
// and a float tensor without quantization.
std::vector<uint8_t> QuantizedModel() {
  // Tensor indices follow the calls: x 0, w 1, b 2, z 3, f 4, y 5 and sum 6. The rows of the test
  // below use these numbers.
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_INT8, {1, 2, 2, 3}, mb::PerTensor(0.05f, -3));
  const int w = b.AddConstant("w", TensorType_INT8, {4, 1, 1, 3}, mb::Bytes(WeightValues(12)),
                              mb::PerChannel(kConvScales, 0));
  const int bias =
      b.AddConstant("b", TensorType_INT32, {4}, mb::Bytes(std::vector<int32_t>{1, 2, 3, 4}),
                    mb::PerChannel(kBiasScales, 0));
  // Three channels along dimension 1 of the [2,3] tensor. The zero points include both limits of
  // INT8, -128 and 127, which must be accepted; one step beyond either is refused.
  mb::Quantization spread{{0.5f, 0.25f, 2.0f}, {-128, 5, 127}, 1};
  const int z = b.AddTensor("z", TensorType_INT8, {2, 3}, spread);
  const int f = b.AddTensor("f", TensorType_FLOAT32, {2});
  const int y = b.AddTensor("y", TensorType_INT8, {1, 2, 2, 4}, mb::PerTensor(0.125f, 7));
  b.AddOperator(tflite::BuiltinOperator_CONV_2D, {x, w, bias}, {y}, mb::Conv2D{});
  const int sum = b.AddTensor("sum", TensorType_INT8, {2, 3}, mb::PerTensor(1.0f, 0));
  // Gives z and f a consumer in the graph. The mix of INT8 and float does not matter, as the
  // recorder computes nothing.
  b.AddOperator(tflite::BuiltinOperator_ADD, {z, f}, {sum}, mb::Add{});
  b.SetInputs({x, z, f});
  b.SetOutputs({y});
  return b.Build();
}

// Checks two views of the same quantization: the single scale and zero point in params, and the
// affine form with one entry per channel, which must point into the model's bytes.
TEST_F(KitFormat, TensorsExposeTheirQuantizationInPlace) {
  struct Row {
    size_t index;
    TfLiteQuantizationType type;
    // Holds the first channel's scale for a per-channel tensor, for example 0.1 for the weights;
    // zero_point likewise takes the first entry, -128 for z.
    float scale;  // params
    int32_t zero_point;
    std::vector<float> scales;
    std::vector<int64_t> zero_points;
    int32_t quantized_dimension;
  } rows[] = {
      {0, kTfLiteAffineQuantization, 0.05f, -3, {0.05f}, {-3}, 0},
      {1, kTfLiteAffineQuantization, 0.1f, 0, kConvScales, {0, 0, 0, 0}, 0},
      {2, kTfLiteAffineQuantization, 0.005f, 0, kBiasScales, {0, 0, 0, 0}, 0},
      {3, kTfLiteAffineQuantization, 0.5f, -128, {0.5f, 0.25f, 2.0f}, {-128, 5, 127}, 1},
      {4, kTfLiteNoQuantization, 0.0f, 0, {}, {}, 0},
      {5, kTfLiteAffineQuantization, 0.125f, 7, {0.125f}, {7}, 0},
  };
  const std::vector<uint8_t> blob = QuantizedModel();
  // At offset 4 the int64 zero points lie off an 8-byte boundary.
  for (size_t offset : {0, 4}) {
    SCOPED_TRACE(offset);
    ASSERT_EQ(Allocate(blob, false, offset), kTfLiteOk) << Log();
    // Read from the fixture's copy and not from blob, since the pointer comparisons below hold
    // only for the bytes the interpreter was given.
    const tflite::SubGraph* sg = tflite::GetModel(model_)->subgraphs()->Get(0);
    for (const Row& r : rows) {
      SCOPED_TRACE(r.index);
      const TfLiteTensor* t = interpreter_->tensor(r.index);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->params.scale, r.scale);
      EXPECT_EQ(t->params.zero_point, r.zero_point);
      // Fatal, because the affine member has meaning only when the type says so.
      ASSERT_EQ(t->quantization.type, r.type);
      // The float tensor has no affine data to look at, so its checks end here.
      if (r.type == kTfLiteNoQuantization) continue;
      const TfLiteAffineQuantization& q = t->quantization.affine;
      ASSERT_NE(q.scale, nullptr);
      ASSERT_EQ(q.scale->size, static_cast<int>(r.scales.size()));
      EXPECT_EQ(std::vector<float>(q.scale->data, q.scale->data + q.scale->size), r.scales);
      std::vector<int64_t> zero_points;
      // Zero points go through the accessor because their storage may be misaligned for int64, as
      // it is at offset 4; reading them through a plain int64 pointer would be undefined behaviour
      // there.
      for (int c = 0; c < q.scale->size; ++c) zero_points.push_back(TfLiteAffineZeroPoint(&q, c));
      EXPECT_EQ(zero_points, r.zero_points);
      EXPECT_EQ(q.quantized_dimension, r.quantized_dimension);
      // Views of the model's own vectors, not copies.
      const tflite::QuantizationParameters* mq =
          sg->tensors()->Get(static_cast<unsigned>(r.index))->quantization();
      EXPECT_EQ(static_cast<const void*>(q.scale->data), mq->scale()->data());
      // Data() yields the raw byte address, so the comparison does not form a possibly misaligned
      // int64 pointer.
      EXPECT_EQ(q.zero_point, static_cast<const void*>(mq->zero_point()->Data()));
      EXPECT_TRUE(InModel(q.scale->data, r.scales.size() * sizeof(float)));
    }
  }
}

// A CONV_2D over x [1,2,2,3] with weights [4,1,1,3] and bias [4]; each case
// changes one thing.
struct ConvCase {
  // The default values together form a model that is accepted, so a case that alters one member
  // can be refused for that reason alone.
  BuiltinOperator code = tflite::BuiltinOperator_CONV_2D;
  mb::Options options = mb::Conv2D{};
  mb::Quantization x = mb::PerTensor(0.05f, -3);
  mb::Quantization w = mb::PerChannel(kConvScales, 0);
};

// Builds a graph with one operator, which is why the refusals speak of operator 0, with x as
// tensor 0 and conv/w as tensor 1. The three inputs stay the same whatever the operator code is.
std::vector<uint8_t> ConvModel(const ConvCase& s) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_INT8, {1, 2, 2, 3}, s.x);
  const int w =
      b.AddConstant("conv/w", TensorType_INT8, {4, 1, 1, 3}, mb::Bytes(WeightValues(12)), s.w);
  const int bias =
      b.AddConstant("conv/b", TensorType_INT32, {4}, mb::Bytes(std::vector<int32_t>{1, 2, 3, 4}),
                    mb::PerChannel(kBiasScales, 0));
  const int y = b.AddTensor("y", TensorType_INT8, {1, 2, 2, 4}, mb::PerTensor(0.125f, 7));
  b.AddOperator(s.code, {x, w, bias}, {y}, s.options);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

// The control for the refusal cases: if the baseline itself were refused, their errors would prove
// nothing about the change they make.
TEST_F(KitFormat, TheUnchangedModelIsAccepted) {
  ASSERT_EQ(Allocate(ConvModel(ConvCase{})), kTfLiteOk) << Log();
  EXPECT_TRUE(g_log.empty()) << Log();
}

// Each case edits a fresh baseline, builds it and compares the complete log. The wording, the
// index and the number format of the messages are therefore all fixed by this table.
TEST_F(KitFormat, RefusalsAreOneLineNamingTheTensorOrTheOperatorAndOption) {
  using namespace tflite;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    // Edits the baseline in place; it replaces options, code or quantization before the model is
    // built.
    std::function<void(ConvCase&)> change;
    // The exact text without its line ending, which is logged separately.
    const char* message;
  } cases[] = {
      // Quantization.
      {"INT8 without quantization", [](ConvCase& s) { s.x = {}; },
       "Tensor 0 'x': INT8 without quantization (no scale and zero point)"},
      {"INT8 weights without quantization", [](ConvCase& s) { s.w = {}; },
       "Tensor 1 'conv/w': INT8 without quantization (no scale and zero point)"},
      {"per-channel count differs from the channels",
       [](ConvCase& s) {
         // Three scales for a dimension of size 4. The zero points shrink along with the scales,
         // so the mismatch reported is the one with the channels.
         s.w = mb::PerChannel({0.1f, 0.2f, 0.3f}, 0);
       },
       "Tensor 1 'conv/w': 3 scales for the 4 channels of dimension 0"},
      {"per-channel along the wrong dimension",
       [](ConvCase& s) { s.w = mb::PerChannel(kConvScales, 3); },
       "Tensor 1 'conv/w': 4 scales for the 3 channels of dimension 3"},
      {"quantized dimension beyond the rank",
       [](ConvCase& s) { s.w = mb::PerChannel(kConvScales, 4); },
       "Tensor 1 'conv/w': quantized dimension 4, the tensor has 4 dimensions"},
      {"negative quantized dimension", [](ConvCase& s) { s.w = mb::PerChannel(kConvScales, -1); },
       "Tensor 1 'conv/w': quantized dimension -1, the tensor has 4 dimensions"},
      {"fewer zero points than scales", [](ConvCase& s) { s.w.zero_point.pop_back(); },
       "Tensor 1 'conv/w': 4 scales but 3 zero points"},
      {"zero scale", [](ConvCase& s) { s.x.scale = {0.0f}; },
       "Tensor 0 'x': scale 0 is 0.000000, must be positive and finite"},
      {"negative channel scale", [](ConvCase& s) { s.w.scale[2] = -0.5f; },
       "Tensor 1 'conv/w': scale 2 is -0.500000, must be positive and finite"},
      {"NaN scale", [nan](ConvCase& s) { s.x.scale = {nan}; },
       "Tensor 0 'x': scale 0 is nan, must be positive and finite"},
      {"infinite scale", [inf](ConvCase& s) { s.w.scale[1] = inf; },
       "Tensor 1 'conv/w': scale 1 is inf, must be positive and finite"},
      {"zero point above INT8", [](ConvCase& s) { s.x.zero_point = {128}; },
       "Tensor 0 'x': zero point 0 is 128, outside -128..127 of INT8"},
      {"zero point below INT8", [](ConvCase& s) { s.w.zero_point[3] = -129; },
       "Tensor 1 'conv/w': zero point 3 is -129, outside -128..127 of INT8"},
      // Options.
      {"unknown padding", [](ConvCase& s) { s.options = mb::Conv2D{static_cast<PaddingType>(7)}; },
       "Operator 0 (CONV_2D): unknown padding 7"},
      {"fused TANH",
       [](ConvCase& s) {
         // TANH is a named activation of the schema, so it is reported by name as not supported; a
         // number without a name is reported as unknown.
         s.options = mb::Conv2D{PaddingType_SAME, 1, 1, ActivationFunctionType_TANH};
       },
       "Operator 0 (CONV_2D): fused activation TANH is not supported"},
      {"fused SIGN_BIT on ADD",
       [](ConvCase& s) {
         s.code = BuiltinOperator_ADD;
         s.options = mb::Add{ActivationFunctionType_SIGN_BIT};
       },
       "Operator 0 (ADD): fused activation SIGN_BIT is not supported"},
      {"unknown activation on MAX_POOL_2D",
       [](ConvCase& s) {
         s.code = BuiltinOperator_MAX_POOL_2D;
         // The cast produces 9, a value the enum has no name for, so the message has to print the
         // number.
         s.options =
             mb::Pool2D{PaddingType_VALID, 1, 1, 2, 2, static_cast<ActivationFunctionType>(9)};
       },
       "Operator 0 (MAX_POOL_2D): unknown fused activation 9"},
      {"zero stride",
       [](ConvCase& s) {
         // The width stride is valid, so the refusal must come from the height and name stride_h.
         s.options = mb::Conv2D{PaddingType_SAME, 1, 0};
       },
       "Operator 0 (CONV_2D): stride_h 0 is not supported, must be at least 1"},
      {"CONV_2D without options (stride 0 by default)",
       [](ConvCase& s) { s.options = std::monostate{}; },
       "Operator 0 (CONV_2D): stride_w 0 is not supported, must be at least 1"},
      {"zero dilation",
       [](ConvCase& s) {
         s.code = BuiltinOperator_DEPTHWISE_CONV_2D;
         // Strides and multiplier are valid here, which leaves the zero dilation in width as the
         // one thing to refuse.
         s.options = mb::DepthwiseConv2D{PaddingType_SAME, 1, 1, 1, ActivationFunctionType_NONE, 0};
       },
       "Operator 0 (DEPTHWISE_CONV_2D): dilation_w_factor 0 is not supported, must be at least 1"},
      {"negative depth multiplier",
       [](ConvCase& s) {
         s.code = BuiltinOperator_DEPTHWISE_CONV_2D;
         // The lower limit is 0 for the multiplier but 1 for strides, dilations and filter sizes,
         // so a negative value is needed here.
         s.options = mb::DepthwiseConv2D{PaddingType_SAME, 1, 1, -2};
       },
       "Operator 0 (DEPTHWISE_CONV_2D): depth_multiplier -2 is not supported, must be at least 0"},
      {"zero filter height",
       [](ConvCase& s) {
         s.code = BuiltinOperator_AVERAGE_POOL_2D;
         // Width 2 passes and height 0 does not, which shows that the two are checked separately.
         s.options = mb::Pool2D{PaddingType_SAME, 1, 1, 2, 0};
       },
       "Operator 0 (AVERAGE_POOL_2D): filter_height 0 is not supported, must be at least 1"},
      {"infinite softmax beta",
       [inf](ConvCase& s) {
         s.code = BuiltinOperator_SOFTMAX;
         // Negative infinity also shows that the sign reaches the message.
         s.options = mb::Softmax{-inf};
       },
       "Operator 0 (SOFTMAX): beta -inf is not supported, must be finite"},
      {"reshape to 9 dimensions",
       [](ConvCase& s) {
         s.code = BuiltinOperator_RESHAPE;
         // The product is 12, the same as the 1 * 2 * 2 * 3 elements of x, so the number of
         // dimensions is the objection and not the element count.
         s.options = mb::Reshape{{1, 1, 1, 1, 1, 1, 1, 1, 12}};
       },
       "Operator 0 (RESHAPE): new_shape has 9 dimensions, at most 8"},
      {"reshape dimension -2",
       [](ConvCase& s) {
         s.code = BuiltinOperator_RESHAPE;
         // -1 is allowed as a wildcard, so -2 is the first value below the limit. The message
         // counts dimensions from 0.
         s.options = mb::Reshape{{1, -2, 6}};
       },
       "Operator 0 (RESHAPE): new_shape dimension 1 is -2, must be -1 or more"},
      {"unknown weights format",
       [](ConvCase& s) {
         s.code = BuiltinOperator_FULLY_CONNECTED;
         s.options = mb::FullyConnected{ActivationFunctionType_NONE,
                                        static_cast<FullyConnectedOptionsWeightsFormat>(3)};
       },
       "Operator 0 (FULLY_CONNECTED): unknown weights format 3"},
      {"options of another operator", [](ConvCase& s) { s.options = mb::Pool2D{}; },
       "Operator 0 (CONV_2D): options are Pool2DOptions (5), expected Conv2DOptions"},
      {"QUANTIZE with DequantizeOptions",
       [](ConvCase& s) {
         s.code = BuiltinOperator_QUANTIZE;
         // Neither table has been given any values, so it is the union's type tag that must give
         // the mistake away.
         s.options = mb::Dequantize{};
       },
       "Operator 0 (QUANTIZE): options are DequantizeOptions (38), expected QuantizeOptions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new baseline for each case, so that changes do not add up.
    ConvCase s;
    c.change(s);
    const std::vector<uint8_t> blob = ConvModel(s);
    // The buffer is well formed in spite of the change, so the error below comes from the
    // interpreter's judgement of the values.
    ASSERT_TRUE(Verifies(blob));
    EXPECT_EQ(Allocate(blob), kTfLiteError);
    // Comparing the whole log shows that there is exactly one message, with its line ending as a
    // separate call and nothing after it.
    EXPECT_EQ(g_log, (std::vector<std::string>{c.message, "\r\n"}));
    // The refusal comes before any node is prepared, so a kernel does not get to see bad options
    // or quantization.
    EXPECT_TRUE(g_prepared.empty());
    // A refused model must leave no part of the arena counted as used.
    EXPECT_EQ(interpreter_->arena_used_bytes(), 0u);
  }
}

TEST_F(KitFormat, EveryListedOperatorIsFoundAndJudgedByItsOwnKernel) {
  // Each listed operator has a kernel: the resolver finds it, and what this
  // fixture's model does not satisfy is refused by the kernel's own
  // preparation, not as an unknown operator.
  for (const OpCase& c : AllOperators()) {
    const char* name = tflite::EnumNameBuiltinOperator(c.code);
    SCOPED_TRACE(name);
    ConvCase s;
    s.code = c.code;
    s.options = c.options;
    // Takes the code and options of the listed case but the fixed tensors of ConvModel, so the
    // inputs listed in the case are not used here.
    const std::vector<uint8_t> blob = ConvModel(s);
    // The status is not examined, because a kernel may accept this graph or refuse it; either
    // outcome shows that it was found.
    Allocate(blob, true);
    // Searches for the resolver's complaint in each line. An empty log passes, and so does a
    // kernel's own refusal.
    for (const std::string& line : g_log) EXPECT_EQ(line.find("Didn't find op"), std::string::npos) << Log();
  }
}

}  // namespace
