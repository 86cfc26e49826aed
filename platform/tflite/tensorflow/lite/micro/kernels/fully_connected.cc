#include "tensorflow/lite/micro/kernels/fully_connected.h"

#include "tensorflow/lite/micro/kernels/float_dot.h"

#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/kernel_util.h"

namespace tflite {

float ApplyActivation(float v, TfLiteFusedActivation activation) {
  switch (activation) {
    case kTfLiteActRelu:
      return v < 0.0f ? 0.0f : v;
    case kTfLiteActRelu1:
      return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    case kTfLiteActRelu6:
      return v < 0.0f ? 0.0f : (v > 6.0f ? 6.0f : v);
    default:
      return v;
  }
}

namespace {

// acc = 0; acc = acc + a[k] * b[k] for k = 0..n-1 (float_dot.h).
inline float Dot(const float* a, const float* b, size_t n) { return DotAccumulate(0.0f, a, b, n); }

}  // namespace

namespace {

template <TfLiteFusedActivation kActivation, bool kHasBias>
void FullyConnectedRows(const float* in, const float* weights, const float* bias, float* out,
                        size_t batches, size_t units, size_t depth) {
  for (size_t b = 0; b < batches; ++b, in += depth) {
    const float* w = weights;
    for (size_t o = 0; o < units; ++o, w += depth) {
      float acc = Dot(in, w, depth);
      if (kHasBias) acc = acc + bias[o];
      *out++ = ApplyActivation(acc, kActivation);
    }
  }
}

template <TfLiteFusedActivation kActivation>
void FullyConnectedRows(const float* in, const float* weights, const float* bias, float* out,
                        size_t batches, size_t units, size_t depth) {
  if (bias != nullptr) {
    FullyConnectedRows<kActivation, true>(in, weights, bias, out, batches, units, depth);
  } else {
    FullyConnectedRows<kActivation, false>(in, weights, bias, out, batches, units, depth);
  }
}

}  // namespace

bool FullyConnectedFloat(Span<const float> input, Span<const float> weights, Span<const float> bias,
                         Span<float> output, size_t units, TfLiteFusedActivation activation) {
  if (units == 0 || weights.size % units != 0) return false;
  const size_t depth = weights.size / units;
  if (depth == 0 || input.size % depth != 0) return false;
  const size_t batches = input.size / depth;
  if (output.size != batches * units) return false;
  if (bias.data != nullptr && bias.size != units) return false;

  // One loop per activation, so that the choice is made once per call.
  const float* in = input.data;
  const float* w = weights.data;
  switch (activation) {
    case kTfLiteActRelu:
      FullyConnectedRows<kTfLiteActRelu>(in, w, bias.data, output.data, batches, units, depth);
      break;
    case kTfLiteActRelu1:
      FullyConnectedRows<kTfLiteActRelu1>(in, w, bias.data, output.data, batches, units, depth);
      break;
    case kTfLiteActRelu6:
      FullyConnectedRows<kTfLiteActRelu6>(in, w, bias.data, output.data, batches, units, depth);
      break;
    default:
      FullyConnectedRows<kTfLiteActNone>(in, w, bias.data, output.data, batches, units, depth);
      break;
  }
  return true;
}

namespace ops {
namespace micro {
namespace {

enum { kInput = 0, kWeights = 1, kBias = 2 };
constexpr char kOp[] = "FULLY_CONNECTED";

// What int8 prepare computes once: the requantization of every unit (or one
// for per-tensor weights) and the activation's range.
struct Int8Data {
  int32_t input_zp;
  int32_t output_zp;
  Int8Range range;
  ChannelMultipliers channels;
};

TfLiteStatus Prepare(TfLiteContext* context, TfLiteNode* node) {
  if (node->inputs->size != 2 && node->inputs->size != 3) {
    context->ReportError(context, "FULLY_CONNECTED: expected 2 or 3 inputs, got %d",
                         node->inputs->size);
    return kTfLiteError;
  }
  if (node->outputs->size != 1) {
    context->ReportError(context, "FULLY_CONNECTED: expected 1 output, got %d",
                         node->outputs->size);
    return kTfLiteError;
  }
  const TfLiteTensor* input = GetInput(context, node, kInput);
  const TfLiteTensor* weights = GetInput(context, node, kWeights);
  const TfLiteTensor* bias = GetInput(context, node, kBias);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (input == nullptr || weights == nullptr) {
    context->ReportError(context, "FULLY_CONNECTED: input and weights are required");
    return kTfLiteError;
  }
  // The weights decide the kernel: FLOAT32 throughout, or INT8 with an INT32
  // bias.
  if (weights->type != kTfLiteFloat32 && weights->type != kTfLiteInt8) {
    context->ReportError(context,
                         "FULLY_CONNECTED: type %s (%d) not supported, only FLOAT32 or INT8",
                         TfLiteTypeGetName(weights->type), static_cast<int>(weights->type));
    return kTfLiteError;
  }
  const bool int8 = weights->type == kTfLiteInt8;
  const TfLiteType data_type = int8 ? kTfLiteInt8 : kTfLiteFloat32;
  const struct {
    const TfLiteTensor* t;
    TfLiteType type;
  } expected[] = {
      {input, data_type}, {bias, int8 ? kTfLiteInt32 : kTfLiteFloat32}, {output, data_type}};
  for (const auto& e : expected) {
    if (e.t != nullptr && e.t->type != e.type) {
      context->ReportError(context, "FULLY_CONNECTED: type %s (%d) not supported, only %s",
                           TfLiteTypeGetName(e.t->type), static_cast<int>(e.t->type),
                           TfLiteTypeGetName(e.type));
      return kTfLiteError;
    }
  }
  const auto* params = static_cast<const TfLiteFullyConnectedParams*>(node->builtin_data);
  if (params->weights_format != kTfLiteFullyConnectedWeightsFormatDefault) {
    context->ReportError(context, "FULLY_CONNECTED: weights format %d not supported",
                         static_cast<int>(params->weights_format));
    return kTfLiteError;
  }
  switch (params->activation) {
    case kTfLiteActNone:
    case kTfLiteActRelu:
    case kTfLiteActRelu1:
    case kTfLiteActRelu6:
      break;
    default:
      context->ReportError(context, "FULLY_CONNECTED: activation %d not supported",
                           static_cast<int>(params->activation));
      return kTfLiteError;
  }
  // weights [units, depth]; input [batches * depth]; bias [units]; output
  // [batches * units].
  const TfLiteIntArray* wd = weights->dims;
  const bool fits = [&] {
    if (wd->size != 2 || wd->data[0] <= 0 || wd->data[1] <= 0) return false;
    const size_t units = static_cast<size_t>(wd->data[0]);
    const size_t depth = static_cast<size_t>(wd->data[1]);
    if (NumElements(input) == 0 || NumElements(input) % depth != 0) return false;
    const size_t batches = NumElements(input) / depth;
    if (bias != nullptr && NumElements(bias) != units) return false;
    return NumElements(output) == batches * units;
  }();
  if (!fits) {
    context->ReportError(context,
                         "FULLY_CONNECTED: shapes do not fit (input %u, weights %dx%d, bias %u, "
                         "output %u elements)",
                         static_cast<unsigned>(NumElements(input)), wd->size > 0 ? wd->data[0] : 0,
                         wd->size > 1 ? wd->data[1] : 0,
                         static_cast<unsigned>(bias != nullptr ? NumElements(bias) : 0),
                         static_cast<unsigned>(NumElements(output)));
    return kTfLiteError;
  }
  if (!int8) return kTfLiteOk;

  auto* data = static_cast<Int8Data*>(AllocateNodeData(context, sizeof(Int8Data), kOp));
  if (data == nullptr) return kTfLiteError;
  if (!PrepareChannelMultipliers(context, kOp, input, weights, bias, output, wd->data[0], 0,
                                 &data->channels)) {
    return kTfLiteError;
  }
  data->input_zp = input->params.zero_point;
  data->output_zp = output->params.zero_point;
  data->range = ActivationRangeInt8(params->activation, Quant(output));
  node->user_data = data;
  return kTfLiteOk;
}

TfLiteStatus Eval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, kInput);
  const TfLiteTensor* weights = GetInput(context, node, kWeights);
  const TfLiteTensor* bias = GetInput(context, node, kBias);
  TfLiteTensor* output = GetOutput(context, node, 0);
  const auto* params = static_cast<const TfLiteFullyConnectedParams*>(node->builtin_data);
  const size_t units = static_cast<size_t>(weights->dims->data[0]);
  bool ok = false;
  if (weights->type == kTfLiteInt8) {
    const auto* data = static_cast<const Int8Data*>(node->user_data);
    const Span<const int32_t> no_bias = {nullptr, 0};
    ok = FullyConnectedInt8(ConstSpan<int8_t>(input), data->input_zp, ConstSpan<int8_t>(weights),
                            bias != nullptr ? ConstSpan<int32_t>(bias) : no_bias,
                            MutableSpan<int8_t>(output), units, data->channels.multipliers(),
                            data->channels.shifts(), data->output_zp, data->range);
  } else {
    const Span<const float> no_bias = {nullptr, 0};
    ok = FullyConnectedFloat(ConstSpan<float>(input), ConstSpan<float>(weights),
                             bias != nullptr ? ConstSpan<float>(bias) : no_bias,
                             MutableSpan<float>(output), units, params->activation);
  }
  if (!ok) {
    context->ReportError(context, "FULLY_CONNECTED: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

}  // namespace

TfLiteRegistration* Register_FULLY_CONNECTED() {
  static TfLiteRegistration r = {Prepare, Eval, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
