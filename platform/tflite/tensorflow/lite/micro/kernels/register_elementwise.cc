// SOFTMAX, LOGISTIC, TANH, RELU, RELU6, ADD and MUL registrations over the
// kernels of elementwise_ops.h.
#include <algorithm>

#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/elementwise_ops.h"
#include "tensorflow/lite/micro/kernels/kernel_util.h"
#include "tensorflow/lite/micro/kernels/micro_ops.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace tflite {
namespace ops {
namespace micro {
namespace {

// One input and one output of the same type (FLOAT32 or INT8) and shape.
bool CheckUnary(TfLiteContext* context, TfLiteNode* node, const char* op) {
  // The counts are checked before the tensors at position 0 are looked up and read.
  if (!CheckCounts(context, node, op, 1, 1, 1)) return false;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, input, op, "input") ||
      !CheckType(context, output, input->type, op, "output")) {
    return false;
  }
  // The operators using this check produce one output value per input value, so equal shapes are
  // what makes the spans line up.
  if (!SameShape(input, output)) {
    context->ReportError(context, "%s: input and output shapes differ", op);
    return false;
  }
  // The int8 paths work with a single scale and zero point per tensor, so per-channel quantization
  // is refused. Float tensors skip the test because their kernels take no quantization.
  if (input->type == kTfLiteInt8 && (!CheckPerTensor(context, input, op, "input") ||
                                     !CheckPerTensor(context, output, op, "output"))) {
    return false;
  }
  return true;
}

// An int8 output with the quantization the format fixes for the operator.
bool CheckFixedOutput(TfLiteContext* context, const TfLiteTensor* output, const char* op,
                      double scale, int32_t zero_point) {
  // The expected scale is rounded to float before comparing, because the tensor stores a float.
  // Exact equality is workable here: the scales passed in are 1/256 and 1/128, powers of two that
  // float represents exactly. The match matters because the preparations that follow are given the
  // input's quantization and not the output's.
  if (static_cast<double>(output->params.scale) == static_cast<double>(static_cast<float>(scale)) &&
      output->params.zero_point == zero_point) {
    return true;
  }
  context->ReportError(context, "%s: output quantization (%f, %d) not supported, must be (%f, %d)",
                       op, static_cast<double>(output->params.scale),
                       static_cast<int>(output->params.zero_point), scale,
                       static_cast<int>(zero_point));
  return false;
}

// ---- SOFTMAX ----

constexpr char kSoftmax[] = "SOFTMAX";

// For float this is validation only. For int8 it also fixes the output quantization and fills a
// SoftmaxInt8Params, which SoftmaxEval later reads through user_data.
TfLiteStatus SoftmaxPrepare(TfLiteContext* context, TfLiteNode* node) {
  if (!CheckUnary(context, node, kSoftmax)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  // Testing the rank first keeps the index from becoming -1 for a scalar. SoftmaxEval uses this
  // last dimension as its depth without checking it again.
  if (input->dims->size < 1 || input->dims->data[input->dims->size - 1] <= 0) {
    context->ReportError(context, "SOFTMAX: input needs a last dimension of at least 1");
    return kTfLiteError;
  }
  // Float nodes need no kernel data; user_data is not set, and SoftmaxEval takes beta from the
  // operator's options instead.
  if (input->type != kTfLiteInt8) return kTfLiteOk;
  if (!CheckFixedOutput(context, output, kSoftmax, kSoftmaxOutputScale, kSoftmaxOutputZeroPoint)) {
    return kTfLiteError;
  }
  // The table holds exp(-beta * input_scale * d) for d >= 0: a negative
  // beta would overflow it.
  const auto* p = static_cast<const TfLiteSoftmaxParams*>(node->builtin_data);
  // Written as a negated comparison so that a NaN beta is refused along with negative ones.
  if (!(p->beta >= 0.0f)) {
    context->ReportError(context, "SOFTMAX: beta %f not supported for INT8, must be 0 or more",
                         static_cast<double>(p->beta));
    return kTfLiteError;
  }
  auto* data = static_cast<SoftmaxInt8Params*>(
      AllocateNodeData(context, sizeof(SoftmaxInt8Params), kSoftmax));
  if (data == nullptr) return kTfLiteError;
  // Depends on the beta check above, and does the exponential work once here so it is not repeated
  // per invocation.
  PrepareSoftmaxInt8(Quant(input), p->beta, data);
  node->user_data = data;
  return kTfLiteOk;
}

TfLiteStatus SoftmaxEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  // Softmax normalises along the last dimension, so a 2x10 input is handled with depth 10.
  const size_t depth = static_cast<size_t>(input->dims->data[input->dims->size - 1]);
  const auto* p = static_cast<const TfLiteSoftmaxParams*>(node->builtin_data);
  // user_data is dereferenced on the int8 branch alone, as float nodes do not have any.
  const bool ok =
      input->type == kTfLiteInt8
          ? SoftmaxInt8(ConstSpan<int8_t>(input), MutableSpan<int8_t>(output), depth,
                        *static_cast<const SoftmaxInt8Params*>(node->user_data))
          : SoftmaxFloat(ConstSpan<float>(input), MutableSpan<float>(output), depth, p->beta);
  if (!ok) {
    context->ReportError(context, "SOFTMAX: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// ---- LOGISTIC and TANH: int8 through a table built at preparation ----

template <bool kTanh>
TfLiteStatus CurvePrepare(TfLiteContext* context, TfLiteNode* node) {
  // The flag selects the operator name, the required output quantization and the table builder
  // together, so LOGISTIC and TANH share the remaining steps.
  const char* op = kTanh ? "TANH" : "LOGISTIC";
  if (!CheckUnary(context, node, op)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (input->type != kTfLiteInt8) return kTfLiteOk;
  if (!CheckFixedOutput(context, output, op, kTanh ? kTanhOutputScale : kLogisticOutputScale,
                        kTanh ? kTanhOutputZeroPoint : kLogisticOutputZeroPoint)) {
    return kTfLiteError;
  }
  // 256 entries of one byte, one for each value an int8 input can take, so evaluation needs no
  // curve arithmetic.
  auto* lut = static_cast<int8_t*>(AllocateNodeData(context, 256, op));
  if (lut == nullptr) return kTfLiteError;
  if (kTanh) {
    // The builder is told the input's quantization only; the output's was pinned by
    // CheckFixedOutput, which therefore has to run first.
    BuildTanhInt8Lut(Quant(input), lut);
  } else {
    BuildLogisticInt8Lut(Quant(input), lut);
  }
  node->user_data = lut;
  return kTfLiteOk;
}

// Must be registered with the same flag as CurvePrepare. On int8 the flag does not matter here,
// because the table already encodes which curve it is; on float it picks the kernel.
template <bool kTanh>
TfLiteStatus CurveEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  bool ok = false;
  if (input->type == kTfLiteInt8) {
    ok = ApplyInt8Lut(ConstSpan<int8_t>(input), MutableSpan<int8_t>(output),
                      static_cast<const int8_t*>(node->user_data));
  } else if (kTanh) {
    ok = TanhFloat(ConstSpan<float>(input), MutableSpan<float>(output));
  } else {
    ok = LogisticFloat(ConstSpan<float>(input), MutableSpan<float>(output));
  }
  if (!ok) {
    context->ReportError(context, "%s: shapes do not fit", kTanh ? "TANH" : "LOGISTIC");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// ---- RELU and RELU6 ----

template <bool kRelu6>
TfLiteStatus ReluPrepare(TfLiteContext* context, TfLiteNode* node) {
  // Unlike the table operators, RELU and RELU6 accept any per-tensor output quantization that
  // PrepareReluInt8 can express, so there is no fixed output check.
  const char* op = kRelu6 ? "RELU6" : "RELU";
  if (!CheckUnary(context, node, op)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (input->type != kTfLiteInt8) return kTfLiteOk;
  auto* data = static_cast<ReluInt8Params*>(AllocateNodeData(context, sizeof(ReluInt8Params), op));
  // Tested before the assignment below writes through the pointer.
  if (data == nullptr) return kTfLiteError;
  *data = ReluInt8Params();
  // Fails when the ratio of the input scale to the output scale cannot be encoded, and user_data
  // is then left unset.
  if (!PrepareReluInt8(Quant(input), Quant(output), kRelu6, data)) {
    context->ReportError(context, "%s: input scale / output scale is not representable", op);
    return kTfLiteError;
  }
  node->user_data = data;
  return kTfLiteOk;
}

// RELU and RELU6 differ on the float side by kernel; on int8 the difference was settled at
// preparation, when kRelu6 was passed to PrepareReluInt8.
template <bool kRelu6>
TfLiteStatus ReluEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  bool ok = false;
  if (input->type == kTfLiteInt8) {
    ok = ReluInt8(ConstSpan<int8_t>(input), MutableSpan<int8_t>(output),
                  *static_cast<const ReluInt8Params*>(node->user_data));
  } else if (kRelu6) {
    ok = Relu6Float(ConstSpan<float>(input), MutableSpan<float>(output));
  } else {
    ok = ReluFloat(ConstSpan<float>(input), MutableSpan<float>(output));
  }
  if (!ok) {
    context->ReportError(context, "%s: shapes do not fit", kRelu6 ? "RELU6" : "RELU");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// ---- ADD and MUL, broadcasting ----

template <bool kMul>
TfLiteStatus BinaryPrepare(TfLiteContext* context, TfLiteNode* node) {
  // Checks types, activation and broadcasting for both operators, then for int8 folds the three
  // quantizations and the activation into one parameter block.
  const char* op = kMul ? "MUL" : "ADD";
  if (!CheckCounts(context, node, op, 2, 2, 1)) return kTfLiteError;
  const TfLiteTensor* a = GetInput(context, node, 0);
  const TfLiteTensor* b = GetInput(context, node, 1);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, a, op, "input") || !CheckType(context, b, a->type, op, "input") ||
      !CheckType(context, output, a->type, op, "output")) {
    return kTfLiteError;
  }
  // ADD and MUL have separate option structs, so builtin_data must be cast to the one that belongs
  // to the operator.
  const TfLiteFusedActivation activation =
      kMul ? static_cast<const TfLiteMulParams*>(node->builtin_data)->activation
           : static_cast<const TfLiteAddParams*>(node->builtin_data)->activation;
  if (!CheckActivation(context, activation, op)) return kTfLiteError;
  Shape4 as, bs, os;
  const bool ranks = ToShape4(a, &as) && ToShape4(b, &bs) && ToShape4(output, &os);
  const int32_t ad[4] = {as.n, as.h, as.w, as.c}, bd[4] = {bs.n, bs.h, bs.w, bs.c};
  const int32_t od[4] = {os.n, os.h, os.w, os.c};
  // Starting from ranks means the loop is skipped when a shape could not be converted.
  bool fits = ranks;
  for (int i = 0; fits && i < 4; ++i) {
    // Two sizes are compatible when equal or when one is 1, and the output must have the larger.
    // 1x8x8x4 with 1x1x1x4 gives 1x8x8x4, while 2 against 3 is refused.
    fits = (ad[i] == bd[i] || ad[i] == 1 || bd[i] == 1) && od[i] == std::max(ad[i], bd[i]);
  }
  if (!fits) {
    context->ReportError(context, "%s: input shapes do not broadcast to the output's", op);
    return kTfLiteError;
  }
  // The float kernels take their activation straight from the options, so nothing is stored for
  // them.
  if (a->type != kTfLiteInt8) return kTfLiteOk;
  if (!CheckPerTensor(context, a, op, "input") || !CheckPerTensor(context, b, op, "input") ||
      !CheckPerTensor(context, output, op, "output")) {
    return kTfLiteError;
  }
  // Bounds are in the output's quantized values, the scale in which the result is finally clamped.
  const Int8Range range = ActivationRangeInt8(activation, Quant(output));
  bool ok = false;
  // Holds either parameter type untyped until the shared check below passes; BinaryEval casts it
  // back according to the same kMul.
  void* data = nullptr;
  if (kMul) {
    auto* p = static_cast<MulInt8Params*>(AllocateNodeData(context, sizeof(MulInt8Params), op));
    if (p == nullptr) return kTfLiteError;
    *p = MulInt8Params();
    ok = PrepareMulInt8(Quant(a), Quant(b), Quant(output), range, p);
    data = p;
  } else {
    auto* p = static_cast<AddInt8Params*>(AllocateNodeData(context, sizeof(AddInt8Params), op));
    if (p == nullptr) return kTfLiteError;
    *p = AddInt8Params();
    ok = PrepareAddInt8(Quant(a), Quant(b), Quant(output), range, p);
    data = p;
  }
  // The preparation can fail for scales whose ratios do not fit the fixed-point form, and such a
  // node is refused here and not at run time.
  if (!ok) {
    context->ReportError(context, "%s: the scales do not give representable multipliers", op);
    return kTfLiteError;
  }
  node->user_data = data;
  return kTfLiteOk;
}

// The kMul value has to match the one used in BinaryPrepare, since it decides which parameter type
// user_data is read as.
template <bool kMul>
TfLiteStatus BinaryEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* a = GetInput(context, node, 0);
  const TfLiteTensor* b = GetInput(context, node, 1);
  TfLiteTensor* output = GetOutput(context, node, 0);
  // Only the inputs' shapes are rebuilt; the output's was already verified as their broadcast, and
  // the kernels receive it as a flat span.
  Shape4 as, bs;
  ToShape4(a, &as);
  ToShape4(b, &bs);
  bool ok = false;
  if (a->type == kTfLiteInt8) {
    ok = kMul ? MulInt8(as, ConstSpan<int8_t>(a), bs, ConstSpan<int8_t>(b),
                        MutableSpan<int8_t>(output),
                        *static_cast<const MulInt8Params*>(node->user_data))
              : AddInt8(as, ConstSpan<int8_t>(a), bs, ConstSpan<int8_t>(b),
                        MutableSpan<int8_t>(output),
                        *static_cast<const AddInt8Params*>(node->user_data));
  } else if (kMul) {
    // Float applies the activation here from the options, whereas the int8 calls above carry it
    // inside their parameters.
    ok = MulFloat(as, ConstSpan<float>(a), bs, ConstSpan<float>(b), MutableSpan<float>(output),
                  static_cast<const TfLiteMulParams*>(node->builtin_data)->activation);
  } else {
    ok = AddFloat(as, ConstSpan<float>(a), bs, ConstSpan<float>(b), MutableSpan<float>(output),
                  static_cast<const TfLiteAddParams*>(node->builtin_data)->activation);
  }
  if (!ok) {
    context->ReportError(context, "%s: shapes do not fit", kMul ? "MUL" : "ADD");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

}  // namespace

// Prepare and eval are instantiated with the same flag, here and in the registrations below;
// mixing them would pair a node's data with the wrong kernel.
TfLiteRegistration* Register_LOGISTIC() {
  static TfLiteRegistration r = {CurvePrepare<false>, CurveEval<false>, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_TANH() {
  static TfLiteRegistration r = {CurvePrepare<true>, CurveEval<true>, 0, nullptr, 0};
  return &r;
}

// false selects plain RELU, which has no upper bound of 6.
TfLiteRegistration* Register_RELU() {
  static TfLiteRegistration r = {ReluPrepare<false>, ReluEval<false>, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_RELU6() {
  static TfLiteRegistration r = {ReluPrepare<true>, ReluEval<true>, 0, nullptr, 0};
  return &r;
}

// With false, both functions use AddInt8Params and TfLiteAddParams.
TfLiteRegistration* Register_ADD() {
  static TfLiteRegistration r = {BinaryPrepare<false>, BinaryEval<false>, 0, nullptr, 0};
  return &r;
}

// With true, both functions use MulInt8Params and TfLiteMulParams.
TfLiteRegistration* Register_MUL() {
  static TfLiteRegistration r = {BinaryPrepare<true>, BinaryEval<true>, 0, nullptr, 0};
  return &r;
}

// SOFTMAX shares no template with another operator, so its functions are named directly.
TfLiteRegistration* Register_SOFTMAX() {
  static TfLiteRegistration r = {SoftmaxPrepare, SoftmaxEval, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
