// CONV_2D and DEPTHWISE_CONV_2D registrations over the kernels of conv_ops.h.
#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/kernel_util.h"
#include "tensorflow/lite/micro/kernels/micro_ops.h"

namespace tflite {
namespace ops {
namespace micro {
namespace {

// Input positions shared by both operators. The bias may be absent, so its pointer is tested for
// null before use.
enum { kInput = 0, kWeights = 1, kBias = 2 };

// Kept per node: the window, and for int8 the requantization.
struct ConvData {
  ConvParams params;
  // Set by DepthwisePrepare; CONV_2D leaves it at its initial value and does not read it.
  int32_t depth_multiplier;
  // Its multipliers and shifts pointers are obtained from channels below, so channels has to be
  // prepared first and kept for as long as the node runs. Float nodes leave both members at their
  // defaults.
  ConvQuantization quant;
  ChannelMultipliers channels;
};

// Scratch view used during preparation. The tensor pointers are borrowed from the context, and the
// shapes hold meaningful values once CheckConvTensors has returned true.
struct ConvTensors {
  const TfLiteTensor* input;
  const TfLiteTensor* weights;
  const TfLiteTensor* bias;
  TfLiteTensor* output;
  Shape4 input_shape, filter_shape, output_shape;
};

// Counts, types (FLOAT32 throughout, or INT8 with an INT32 bias) and ranks.
bool CheckConvTensors(TfLiteContext* context, TfLiteNode* node, const char* op, ConvTensors* t) {
  // The counts come first because the lookups below rely on the input and output positions
  // existing.
  if (!CheckCounts(context, node, op, 2, 3, 1)) return false;
  t->input = GetInput(context, node, kInput);
  t->weights = GetInput(context, node, kWeights);
  t->bias = GetInput(context, node, kBias);
  t->output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, t->input, op, "input")) return false;
  // The input's type is the reference for the other tensors, and ConvEval later picks the float or
  // int8 kernel from it alone.
  const TfLiteType type = t->input->type;
  if (!CheckType(context, t->weights, type, op, "weights") ||
      !CheckType(context, t->output, type, op, "output") ||
      (t->bias != nullptr &&
       !CheckType(context, t->bias, type == kTfLiteInt8 ? kTfLiteInt32 : kTfLiteFloat32, op,
                  "bias"))) {
    return false;
  }
  const TfLiteTensor* rank4[] = {t->input, t->weights, t->output};
  for (const TfLiteTensor* r : rank4) {
    // Must precede the ToShape4 calls, whose n, h, w and c are then the tensor's own four
    // dimensions.
    if (r->dims->size != 4) {
      context->ReportError(context, "%s: input, weights and output must be 4-D, one is %d-D", op,
                           r->dims->size);
      return false;
    }
  }
  ToShape4(t->input, &t->input_shape);
  ToShape4(t->weights, &t->filter_shape);
  ToShape4(t->output, &t->output_shape);
  // Besides refusing pointless work, this guarantees a nonzero input channel count, which
  // DepthwisePrepare divides by.
  if (NumElements(t->input) == 0 || NumElements(t->weights) == 0 || NumElements(t->output) == 0) {
    context->ReportError(context, "%s: input, weights and output must not be empty", op);
    return false;
  }
  return true;
}

// The output shape the window gives, and the bias length.
bool CheckConvGeometry(TfLiteContext* context, const char* op, const ConvTensors& t,
                       const ConvParams& params) {
  ConvOutput o;
  // The && order matters: o is read only after ComputeConvOutput has succeeded. Channels are left
  // out here because the two operators have different channel rules, which their prepares check
  // themselves before calling this.
  const bool fits =
      ComputeConvOutput(t.input_shape, t.filter_shape.h, t.filter_shape.w, params, &o) &&
      t.output_shape.n == t.input_shape.n && t.output_shape.h == o.h && t.output_shape.w == o.w;
  if (!fits) {
    context->ReportError(
        context, "%s: output %dx%dx%dx%d does not fit input %dx%dx%dx%d and filter %dx%d", op,
        t.output_shape.n, t.output_shape.h, t.output_shape.w, t.output_shape.c, t.input_shape.n,
        t.input_shape.h, t.input_shape.w, t.input_shape.c, t.filter_shape.h, t.filter_shape.w);
    return false;
  }
  // The bias holds one value per output channel, and the kernels receive it as a plain span.
  if (t.bias != nullptr && NumElements(t.bias) != static_cast<size_t>(t.output_shape.c)) {
    context->ReportError(context, "%s: bias has %u elements, the output %d channels", op,
                         static_cast<unsigned>(NumElements(t.bias)), t.output_shape.c);
    return false;
  }
  return true;
}

// The int8 part of ConvData, from the tensors' quantization.
bool PrepareConvQuant(TfLiteContext* context, const char* op, const ConvTensors& t, int axis,
                      TfLiteFusedActivation activation, ConvData* data) {
  // axis is the weights dimension that runs over the output channels: 0 for CONV_2D, 3 for
  // DEPTHWISE_CONV_2D. Passing the wrong one would pair the scales with the wrong channels.
  if (!PrepareChannelMultipliers(context, op, t.input, t.weights, t.bias, t.output,
                                 t.output_shape.c, axis, &data->channels)) {
    return false;
  }
  data->quant.input_zp = t.input->params.zero_point;
  data->quant.output_zp = t.output->params.zero_point;
  // Taken after PrepareChannelMultipliers has succeeded, and from the ConvData that stays with the
  // node, not from a temporary.
  data->quant.multipliers = data->channels.multipliers();
  data->quant.shifts = data->channels.shifts();
  // Expresses the fused activation as bounds in the output's quantized values, so it becomes a
  // clamp at run time.
  data->quant.range = ActivationRangeInt8(activation, Quant(t.output));
  return true;
}

constexpr char kConv[] = "CONV_2D";
constexpr char kDepthwise[] = "DEPTHWISE_CONV_2D";

// Checks run from cheap to dependent: tensors, activation, channels, then the window, which needs
// the filled params, and last the int8 quantization. user_data is set at the very end, so a failed
// prepare does not publish half-filled data.
TfLiteStatus ConvPrepare(TfLiteContext* context, TfLiteNode* node) {
  ConvTensors t;
  if (!CheckConvTensors(context, node, kConv, &t)) return kTfLiteError;
  const auto* p = static_cast<const TfLiteConvParams*>(node->builtin_data);
  if (!CheckActivation(context, p->activation, kConv)) return kTfLiteError;
  // CONV_2D weights are laid out as output channels, height, width, input channels: 8x3x3x3 turns
  // 3 input channels into 8 output channels.
  if (t.filter_shape.c != t.input_shape.c || t.filter_shape.n != t.output_shape.c) {
    context->ReportError(context,
                         "CONV_2D: weights %dx%dx%dx%d do not fit %d input and %d output channels",
                         t.filter_shape.n, t.filter_shape.h, t.filter_shape.w, t.filter_shape.c,
                         t.input_shape.c, t.output_shape.c);
    return kTfLiteError;
  }
  auto* data = static_cast<ConvData*>(AllocateNodeData(context, sizeof(ConvData), kConv));
  // The null test must come before the assignment below, which writes default values through the
  // pointer so that members a float node does not fill are still defined.
  if (data == nullptr) return kTfLiteError;
  *data = ConvData();
  data->params.stride_h = p->stride_height;
  data->params.stride_w = p->stride_width;
  data->params.dilation_h = p->dilation_height_factor;
  data->params.dilation_w = p->dilation_width_factor;
  data->params.padding = ToPadding(p->padding);
  data->params.activation = p->activation;
  if (!CheckConvGeometry(context, kConv, t, data->params)) return kTfLiteError;
  // Axis 0, where CONV_2D weights keep their output channels. Float nodes skip this step and use
  // the activation stored in params.
  if (t.input->type == kTfLiteInt8 &&
      !PrepareConvQuant(context, kConv, t, 0, p->activation, data)) {
    return kTfLiteError;
  }
  node->user_data = data;
  return kTfLiteOk;
}

// Follows the same sequence as ConvPrepare but with the depthwise channel rule, where the weights
// are 1 x height x width x output channels and each input channel feeds a fixed number of outputs.
TfLiteStatus DepthwisePrepare(TfLiteContext* context, TfLiteNode* node) {
  ConvTensors t;
  if (!CheckConvTensors(context, node, kDepthwise, &t)) return kTfLiteError;
  const auto* p = static_cast<const TfLiteDepthwiseConvParams*>(node->builtin_data);
  if (!CheckActivation(context, p->activation, kDepthwise)) return kTfLiteError;
  // The multiplier follows from the channels; an explicit one must agree.
  const bool channels_fit = t.filter_shape.n == 1 && t.filter_shape.c == t.output_shape.c &&
                            t.output_shape.c % t.input_shape.c == 0;
  // With 8 input and 16 output channels the multiplier is 2. The operator's own field may say 2,
  // or 0 to leave it to be derived; any other value is refused below. When the channels do not
  // fit, the 0 is just a placeholder, since the error path is taken anyway.
  const int32_t multiplier = channels_fit ? t.output_shape.c / t.input_shape.c : 0;
  if (!channels_fit || (p->depth_multiplier != 0 && p->depth_multiplier != multiplier)) {
    context->ReportError(context,
                         "DEPTHWISE_CONV_2D: weights %dx%dx%dx%d, depth_multiplier %d do not fit "
                         "%d input and %d output channels",
                         t.filter_shape.n, t.filter_shape.h, t.filter_shape.w, t.filter_shape.c,
                         p->depth_multiplier, t.input_shape.c, t.output_shape.c);
    return kTfLiteError;
  }
  auto* data = static_cast<ConvData*>(AllocateNodeData(context, sizeof(ConvData), kDepthwise));
  if (data == nullptr) return kTfLiteError;
  *data = ConvData();
  data->params.stride_h = p->stride_height;
  data->params.stride_w = p->stride_width;
  data->params.dilation_h = p->dilation_height_factor;
  data->params.dilation_w = p->dilation_width_factor;
  data->params.padding = ToPadding(p->padding);
  data->params.activation = p->activation;
  data->depth_multiplier = multiplier;
  if (!CheckConvGeometry(context, kDepthwise, t, data->params)) return kTfLiteError;
  // Axis 3, the weights' last dimension, holds the output channels here.
  if (t.input->type == kTfLiteInt8 &&
      !PrepareConvQuant(context, kDepthwise, t, 3, p->activation, data)) {
    return kTfLiteError;
  }
  node->user_data = data;
  return kTfLiteOk;
}

// One body serves both operators, with the template flag choosing the kernel. It depends on the
// matching prepare having stored a ConvData in user_data; shapes and data spans are read again
// from the tensors on every invocation.
template <bool kDepthwiseOp>
TfLiteStatus ConvEval(TfLiteContext* context, TfLiteNode* node) {
  const auto* data = static_cast<const ConvData*>(node->user_data);
  const TfLiteTensor* input = GetInput(context, node, kInput);
  const TfLiteTensor* weights = GetInput(context, node, kWeights);
  const TfLiteTensor* bias = GetInput(context, node, kBias);
  TfLiteTensor* output = GetOutput(context, node, 0);
  Shape4 in, filter, out;
  ToShape4(input, &in);
  ToShape4(weights, &filter);
  ToShape4(output, &out);
  bool ok = false;
  if (input->type == kTfLiteInt8) {
    // An absent bias is handed on as a null span of size 0, so the kernels need no separate
    // signature for it.
    const Span<const int32_t> b =
        bias != nullptr ? ConstSpan<int32_t>(bias) : Span<const int32_t>{nullptr, 0};
    ok = kDepthwiseOp
             ? DepthwiseConv2DInt8(data->params, data->depth_multiplier, data->quant, in,
                                   ConstSpan<int8_t>(input), filter, ConstSpan<int8_t>(weights), b,
                                   out, MutableSpan<int8_t>(output))
             : Conv2DInt8(data->params, data->quant, in, ConstSpan<int8_t>(input), filter,
                          ConstSpan<int8_t>(weights), b, out, MutableSpan<int8_t>(output));
  } else {
    const Span<const float> b =
        bias != nullptr ? ConstSpan<float>(bias) : Span<const float>{nullptr, 0};
    ok = kDepthwiseOp ? DepthwiseConv2DFloat(
                            data->params, data->depth_multiplier, in, ConstSpan<float>(input),
                            filter, ConstSpan<float>(weights), b, out, MutableSpan<float>(output))
                      : Conv2DFloat(data->params, in, ConstSpan<float>(input), filter,
                                    ConstSpan<float>(weights), b, out, MutableSpan<float>(output));
  }
  // The kernels report refusal through their return value alone; this turns it into an error
  // naming the operator.
  if (!ok) {
    context->ReportError(context, "%s: shapes do not fit", kDepthwiseOp ? kDepthwise : kConv);
    return kTfLiteError;
  }
  return kTfLiteOk;
}

}  // namespace

// The registration is a function-local static, so the pointer stays valid after the return and
// repeated calls share one object.
TfLiteRegistration* Register_CONV_2D() {
  static TfLiteRegistration r = {ConvPrepare, ConvEval<false>, 0, nullptr, 0};
  return &r;
}

// Differs from CONV_2D in its prepare and in the flag given to ConvEval; the two must agree, since
// the depthwise kernels need the depth_multiplier that DepthwisePrepare stores.
TfLiteRegistration* Register_DEPTHWISE_CONV_2D() {
  static TfLiteRegistration r = {DepthwisePrepare, ConvEval<true>, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
