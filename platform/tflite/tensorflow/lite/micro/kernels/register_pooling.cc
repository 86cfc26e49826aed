// AVERAGE_POOL_2D and MAX_POOL_2D registrations over the kernels of
// pooling_ops.h.
#include "tensorflow/lite/micro/kernels/conv_ops.h"
#include "tensorflow/lite/micro/kernels/kernel_util.h"
#include "tensorflow/lite/micro/kernels/micro_ops.h"
#include "tensorflow/lite/micro/kernels/pooling_ops.h"

namespace tflite {
namespace ops {
namespace micro {
namespace {

// Kept per node: the window and, for int8, the activation's range.
struct PoolData {
  // Copied from the builtin options once in prepare; PoolEval reads the window from here and not
  // from builtin_data.
  PoolParams params;
  // Set only for int8 input. In a float node it stays value-initialised, and PoolEval does not
  // pass it to the float kernels.
  Int8Range range;
};

// The template flag changes only the name used in messages: both ops go through the same checks
// and store the same PoolData. The checks run from counts to types to shapes, because each step
// reads fields that the step before has vetted.
template <bool kAverage>
TfLiteStatus PoolPrepare(TfLiteContext* context, TfLiteNode* node) {
  const char* op = kAverage ? "AVERAGE_POOL_2D" : "MAX_POOL_2D";
  if (!CheckCounts(context, node, op, 1, 1, 1)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, input, op, "input") ||
      !CheckType(context, output, input->type, op, "output")) {
    return kTfLiteError;
  }
  const auto* p = static_cast<const TfLitePoolParams*>(node->builtin_data);
  if (!CheckActivation(context, p->activation, op)) return kTfLiteError;
  // Pooling needs batch, height, width and channel dimensions of its own, so lower ranks are
  // refused here, not padded to 4-D as CONCATENATION and MEAN do.
  if (input->dims->size != 4 || output->dims->size != 4) {
    context->ReportError(context, "%s: input and output must be 4-D, are %d-D and %d-D", op,
                         input->dims->size, output->dims->size);
    return kTfLiteError;
  }
  // The int8 kernels average and compare quantized values: input and output
  // share one quantization.
  if (input->type == kTfLiteInt8 && (!CheckPerTensor(context, input, op, "input") ||
                                     !CheckPerTensor(context, output, op, "output"))) {
    return kTfLiteError;
  }
  // The scales are compared exactly, so even a difference in the last bit is refused. PoolEval
  // hands the kernels no scale or zero point, so they could not rescale between two quantizations.
  if (input->type == kTfLiteInt8 && (input->params.scale != output->params.scale ||
                                     input->params.zero_point != output->params.zero_point)) {
    context->ReportError(
        context, "%s: input quantization (%f, %d) and output (%f, %d) must be the same", op,
        static_cast<double>(input->params.scale), static_cast<int>(input->params.zero_point),
        static_cast<double>(output->params.scale), static_cast<int>(output->params.zero_point));
    return kTfLiteError;
  }
  auto* data = static_cast<PoolData*>(AllocateNodeData(context, sizeof(PoolData), op));
  if (data == nullptr) return kTfLiteError;
  *data = PoolData();
  data->params.filter_h = p->filter_height;
  data->params.filter_w = p->filter_width;
  data->params.stride_h = p->stride_height;
  data->params.stride_w = p->stride_width;
  data->params.padding = ToPadding(p->padding);
  data->params.activation = p->activation;
  Shape4 in, out;
  ToShape4(input, &in);
  ToShape4(output, &out);
  PoolGeometry g;
  // The expected output shape is recomputed from input and window and compared with the output
  // tensor in all four dimensions. The || order matters: g is read only once ComputePoolGeometry
  // has succeeded.
  if (!ComputePoolGeometry(in, data->params, &g) || g.output.n != out.n || g.output.h != out.h ||
      g.output.w != out.w || g.output.c != out.c) {
    context->ReportError(
        context, "%s: output %dx%dx%dx%d does not fit input %dx%dx%dx%d and filter %dx%d", op,
        out.n, out.h, out.w, out.c, in.n, in.h, in.w, in.c, p->filter_height, p->filter_width);
    return kTfLiteError;
  }
  // The output's quantization is used, but the input's would give the same range, since the check
  // above made them equal.
  if (input->type == kTfLiteInt8) data->range = ActivationRangeInt8(p->activation, Quant(output));
  // Stored last, so that a node whose preparation failed is never given half-checked data.
  node->user_data = data;
  return kTfLiteOk;
}

// Relies on a successful PoolPrepare: user_data is dereferenced without a test, and any type other
// than int8 is taken to be float because prepare let only those two through.
template <bool kAverage>
TfLiteStatus PoolEval(TfLiteContext* context, TfLiteNode* node) {
  const auto* data = static_cast<const PoolData*>(node->user_data);
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  Shape4 in;
  ToShape4(input, &in);
  bool ok = false;
  if (input->type == kTfLiteInt8) {
    ok = kAverage ? AveragePoolInt8(in, ConstSpan<int8_t>(input), data->params, data->range,
                                    MutableSpan<int8_t>(output))
                  : MaxPoolInt8(in, ConstSpan<int8_t>(input), data->params, data->range,
                                MutableSpan<int8_t>(output));
  } else {
    ok = kAverage
             ? AveragePoolFloat(in, ConstSpan<float>(input), data->params,
                                MutableSpan<float>(output))
             : MaxPoolFloat(in, ConstSpan<float>(input), data->params, MutableSpan<float>(output));
  }
  // The kernels report a mismatch of shapes or buffer sizes by returning false; it becomes an
  // interpreter error here.
  if (!ok) {
    context->ReportError(context, "%s: shapes do not fit",
                         kAverage ? "AVERAGE_POOL_2D" : "MAX_POOL_2D");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

}  // namespace

// The registration is a function-local static, so the returned pointer stays valid for the whole
// program and every call yields the same object.
TfLiteRegistration* Register_AVERAGE_POOL_2D() {
  static TfLiteRegistration r = {PoolPrepare<true>, PoolEval<true>, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_MAX_POOL_2D() {
  static TfLiteRegistration r = {PoolPrepare<false>, PoolEval<false>, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
