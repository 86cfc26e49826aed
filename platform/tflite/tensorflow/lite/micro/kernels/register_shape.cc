// RESHAPE, CONCATENATION, MEAN, QUANTIZE and DEQUANTIZE registrations over
// the kernels of shape_ops.h.
#include "tensorflow/lite/micro/kernels/kernel_util.h"
#include "tensorflow/lite/micro/kernels/micro_ops.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"
#include "tensorflow/lite/micro/kernels/shape_ops.h"

namespace tflite {
namespace ops {
namespace micro {
namespace {

// ---- RESHAPE ----

constexpr char kReshape[] = "RESHAPE";

// A requested shape (the options' new_shape or the constant second input)
// agrees with the output's dimensions; -1 stands for any one of them.
template <typename Int>
bool ShapeAgrees(const Int* shape, int rank, const TfLiteTensor* output) {
  // The rank test comes first so that the loop cannot index past the output's dimensions. A -1 is
  // skipped, not solved for: {-1, 12} agrees with a 2x12 output, {-1, 6} does not. The element
  // count comparison in ReshapePrepare covers what -1 leaves open.
  if (rank != output->dims->size) return false;
  for (int i = 0; i < rank; ++i) {
    if (shape[i] != -1 && shape[i] != output->dims->data[i]) return false;
  }
  return true;
}

// The output's dimensions are already set in the tensor; this only verifies them. The requested
// shape comes from the second input if there is one, otherwise from the options, and if neither
// gives one, the equal element count is enough.
TfLiteStatus ReshapePrepare(TfLiteContext* context, TfLiteNode* node) {
  if (!CheckCounts(context, node, kReshape, 1, 2, 1)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* shape = GetInput(context, node, 1);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, input, kReshape, "input") ||
      !CheckType(context, output, input->type, kReshape, "output")) {
    return kTfLiteError;
  }
  // Together with the equal types this makes the byte sizes agree, which the copy in ReshapeEval
  // depends on. A 2x12 input fits a 4x6 output, as both have 24 elements.
  if (NumElements(input) != NumElements(output)) {
    context->ReportError(context, "RESHAPE: input has %u elements, output %u",
                         static_cast<unsigned>(NumElements(input)),
                         static_cast<unsigned>(NumElements(output)));
    return kTfLiteError;
  }
  // The data is copied as it is: int8 input and output share a quantization.
  if (input->type == kTfLiteInt8 && (input->params.scale != output->params.scale ||
                                     input->params.zero_point != output->params.zero_point)) {
    context->ReportError(context, "RESHAPE: input and output quantization must be the same");
    return kTfLiteError;
  }
  const auto* p = static_cast<const TfLiteReshapeParams*>(node->builtin_data);
  // A shape tensor takes precedence: when it is present, new_shape in the options is not looked
  // at, even if the two differ.
  if (shape != nullptr) {
    if (!CheckType(context, shape, kTfLiteInt32, kReshape, "shape")) return kTfLiteError;
    // Only a constant shape has values to compare during preparation. For a shape computed at run
    // time just its type and its rank of at most 1 are checked, and the output tensor's own
    // dimensions stand.
    if (shape->dims->size > 1 ||
        (shape->allocation_type == kTfLiteMmapRo &&
         !ShapeAgrees(shape->data.i32, static_cast<int>(NumElements(shape)), output))) {
      context->ReportError(context, "RESHAPE: shape input does not match the output's %d-D shape",
                           output->dims->size);
      return kTfLiteError;
    }
  } else if (p != nullptr && p->num_dimensions > 0 &&
             !ShapeAgrees(p->shape, p->num_dimensions, output)) {
    context->ReportError(context, "RESHAPE: new_shape does not match the output's %d-D shape",
                         output->dims->size);
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// Works on raw bytes, so one path serves float and int8. The shape input is not read again,
// because it cannot change the output's dimensions at this point.
TfLiteStatus ReshapeEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  if (!Reshape({reinterpret_cast<const uint8_t*>(input->data.raw_const), input->bytes},
               {reinterpret_cast<uint8_t*>(output->data.raw), output->bytes})) {
    context->ReportError(context, "RESHAPE: sizes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// The 4-D axis (NHWC, lower ranks filling leading dimensions) of axis `axis`
// of a tensor of rank `rank`, negative counted from the end; false when out
// of range.
bool Axis4(int32_t axis, int rank, int* out) {
  // Axis 1 of a 3-D tensor becomes 4 - 3 + 1 = 2, and axis -1 becomes 1 + (-1 + 3) = 3. A rank of
  // 0 has no valid axis and gives false. Callers must limit the rank to 4 first, or the result
  // could be negative.
  if (axis < -rank || axis >= rank) return false;
  *out = 4 - rank + (axis < 0 ? axis + rank : axis);
  return true;
}

// ---- CONCATENATION ----

constexpr char kConcat[] = "CONCATENATION";

// Kept per node: the 4-D axis and one kernel input record per input, whose
// data spans are filled at each invoke (the activation area's final place
// is known only after preparation).
struct ConcatData {
  // Already in the range 0 to 3, with negative axes and lower ranks resolved by Axis4.
  int axis;
  int count;
  // Exactly one of the two pointers is non-null after preparation, and ConcatEval chooses the
  // kernel by it. Both point into the same allocation as this struct, so neither is freed on its
  // own.
  ConcatInput<float>* floats;
  ConcatInputInt8* int8s;
};

// Goes over the inputs twice. The first pass checks types and shapes and adds up the axis before
// anything is allocated; the second fills one record per input, which needs the allocation.
TfLiteStatus ConcatPrepare(TfLiteContext* context, TfLiteNode* node) {
  const int n = node->inputs->size;
  // Every input is required: none may be omitted.
  const int required = n > 0 ? n : 1;
  // The same number is passed as minimum and maximum. With no inputs it is 1, so an empty node is
  // turned away here and the code below can count on at least one input.
  if (!CheckCounts(context, node, kConcat, required, required, 1)) return kTfLiteError;
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, output, kConcat, "output")) return kTfLiteError;
  const auto* p = static_cast<const TfLiteConcatenationParams*>(node->builtin_data);
  if (p->activation != kTfLiteActNone) {
    context->ReportError(context, "CONCATENATION: activation %d not supported",
                         static_cast<int>(p->activation));
    return kTfLiteError;
  }
  const int rank = output->dims->size;
  int axis = 0;
  // The rank test has to come before Axis4, whose result lies in 0 to 3 only for ranks up to 4.
  if (rank > 4 || !Axis4(p->axis, rank, &axis)) {
    context->ReportError(context, "CONCATENATION: axis %d not supported for a %d-D output", p->axis,
                         rank);
    return kTfLiteError;
  }
  // Undoes the shift of Axis4 to index the tensors' own dimensions. For a 3-D output and axis -1,
  // axis is 3 and axis_in_rank is 3 - 1 = 2.
  const int axis_in_rank = axis - (4 - rank);
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    const TfLiteTensor* t = GetInput(context, node, i);
    if (!CheckType(context, t, output->type, kConcat, "input")) return kTfLiteError;
    // Equal rank is settled first, since the loop indexes the input's dimensions by the output's
    // rank. Every dimension but the joined one must match.
    bool fits = t->dims->size == rank;
    for (int d = 0; fits && d < rank; ++d) {
      fits = d == axis_in_rank || t->dims->data[d] == output->dims->data[d];
    }
    if (!fits) {
      context->ReportError(context, "CONCATENATION: input %d does not fit the output's shape", i);
      return kTfLiteError;
    }
    // Inputs of 2x3 and 2x5 joined on axis 1 add up to 3 + 5 = 8, so the output must be 2x8.
    sum += t->dims->data[axis_in_rank];
  }
  if (sum != output->dims->data[axis_in_rank]) {
    context->ReportError(context, "CONCATENATION: inputs add up to %d along axis %d, output has %d",
                         static_cast<int>(sum), static_cast<int>(p->axis),
                         static_cast<int>(output->dims->data[axis_in_rank]));
    return kTfLiteError;
  }
  const bool int8 = output->type == kTfLiteInt8;
  if (int8 && !CheckPerTensor(context, output, kConcat, "output")) return kTfLiteError;
  const size_t record = int8 ? sizeof(ConcatInputInt8) : sizeof(ConcatInput<float>);
  // One allocation holds the struct followed by n records of the chosen type, so there is a single
  // result to test and a single pointer to keep in the node.
  auto* data = static_cast<ConcatData*>(
      AllocateNodeData(context, sizeof(ConcatData) + record * static_cast<size_t>(n), kConcat));
  if (data == nullptr) return kTfLiteError;
  data->axis = axis;
  data->count = n;
  // Both are cleared before one is set, because ConcatEval takes a non-null int8s as the sign of
  // an int8 node.
  data->floats = nullptr;
  data->int8s = nullptr;
  // Pointer arithmetic on ConcatData: data + 1 is the first byte behind the struct, where the
  // records begin.
  void* records = data + 1;
  if (int8) {
    data->int8s = static_cast<ConcatInputInt8*>(records);
  } else {
    data->floats = static_cast<ConcatInput<float>*>(records);
  }
  for (int i = 0; i < n; ++i) {
    const TfLiteTensor* t = GetInput(context, node, i);
    Shape4 shape;
    ToShape4(t, &shape);
    if (!int8) {
      data->floats[i] = ConcatInput<float>{{nullptr, 0}, shape};
      continue;
    }
    // The first pass compared only types and shapes, so each input's quantization is checked here,
    // before Quant reads it.
    if (!CheckPerTensor(context, t, kConcat, "input")) return kTfLiteError;
    ConcatInputInt8& in = data->int8s[i];
    in = ConcatInputInt8{{nullptr, 0}, shape, Requantizer()};
    // Each input may have its own scale and zero point, so each gets its own requantizer to the
    // output's. An input that already matches the output is marked identity and later copied
    // without arithmetic.
    if (!PrepareRequantize(Quant(t), Quant(output), &in.requantizer)) {
      context->ReportError(context,
                           "CONCATENATION: input %d scale / output scale is not "
                           "representable",
                           i);
      return kTfLiteError;
    }
  }
  node->user_data = data;
  return kTfLiteOk;
}

// Writes the current data spans into the node's records before it calls the kernel, so user_data
// is modified at each invoke and the records must not be shared between nodes.
TfLiteStatus ConcatEval(TfLiteContext* context, TfLiteNode* node) {
  auto* data = static_cast<ConcatData*>(node->user_data);
  TfLiteTensor* output = GetOutput(context, node, 0);
  bool ok = false;
  if (data->int8s != nullptr) {
    for (int i = 0; i < data->count; ++i) {
      data->int8s[i].data = ConstSpan<int8_t>(GetInput(context, node, i));
    }
    ok = ConcatenationInt8({data->int8s, static_cast<size_t>(data->count)}, data->axis,
                           MutableSpan<int8_t>(output));
  } else {
    for (int i = 0; i < data->count; ++i) {
      data->floats[i].data = ConstSpan<float>(GetInput(context, node, i));
    }
    ok = ConcatenationFloat({data->floats, static_cast<size_t>(data->count)}, data->axis,
                            MutableSpan<float>(output));
  }
  if (!ok) {
    context->ReportError(context, "CONCATENATION: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// ---- MEAN ----

constexpr char kMean[] = "MEAN";

// Kept per node: the reduced axes as 4-D axes (count of them, right after
// the struct in the same allocation).
struct MeanData {
  // The number of axes as listed in the model, repeated ones included; the kernel's mask collapses
  // repeats.
  size_t count;
  int32_t* axes;
};

// Translates the axes to 4-D, then derives the only output shape that fits them and compares it
// with the output tensor. For int8 it also tries out the scale ratio, so that an unusable one
// fails here and not at the first invoke.
TfLiteStatus MeanPrepare(TfLiteContext* context, TfLiteNode* node) {
  if (!CheckCounts(context, node, kMean, 2, 2, 1)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* axes = GetInput(context, node, 1);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, input, kMean, "input") ||
      !CheckType(context, output, input->type, kMean, "output") ||
      !CheckType(context, axes, kTfLiteInt32, kMean, "axes")) {
    return kTfLiteError;
  }
  // The axes are copied and the output shape is checked during preparation, so their values must
  // be known by now. MeanEval uses the copy and does not read this input again.
  if (axes->allocation_type != kTfLiteMmapRo || axes->dims->size > 1) {
    context->ReportError(context, "MEAN: axes must be a constant vector");
    return kTfLiteError;
  }
  const int rank = input->dims->size;
  // Keeps the results of Axis4 within 0 to 3, which index reduced[4], and the number of entries
  // within want[4].
  if (rank > 4) {
    context->ReportError(context, "MEAN: %d-D input not supported, at most 4-D", rank);
    return kTfLiteError;
  }
  const size_t n = NumElements(axes);
  // Room for n axes is added behind the struct. With n = 0 nothing is reduced and the expected
  // output shape is the input's own.
  auto* data = static_cast<MeanData*>(
      AllocateNodeData(context, sizeof(MeanData) + n * sizeof(int32_t), kMean));
  if (data == nullptr) return kTfLiteError;
  data->count = n;
  data->axes = reinterpret_cast<int32_t*>(data + 1);
  bool reduced[4] = {false, false, false, false};
  for (size_t i = 0; i < n; ++i) {
    int a = 0;
    if (!Axis4(axes->data.i32[i], rank, &a)) {
      context->ReportError(context, "MEAN: axis %d out of range for a %d-D input",
                           static_cast<int>(axes->data.i32[i]), rank);
      return kTfLiteError;
    }
    // Stored in 4-D form, since the kernel sees the input as a Shape4: axis 1 of a 3-D input is
    // kept as 2. The flag makes a repeated axis harmless, as its extent enters count only once
    // below.
    data->axes[i] = a;
    reduced[a] = true;
  }
  // The output: the input's dimensions, reduced ones 1 (keep_dims) or gone.
  const auto* p = static_cast<const TfLiteReducerParams*>(node->builtin_data);
  int32_t want[4];
  int want_rank = 0;
  // A double, so that the product of the extents cannot overflow an int32_t.
  double count = 1.0;
  for (int d = 0; d < rank; ++d) {
    // The loop runs over the input's own dimensions, the flags over 4-D ones, hence the shift by 4
    // - rank. For a 1x5x5x8 input with axes 1 and 2, count is 25 and the expected output is 1x8,
    // or 1x1x1x8 with keep_dims.
    const bool r = reduced[4 - rank + d];
    if (r) count *= input->dims->data[d];
    if (!r) {
      want[want_rank++] = input->dims->data[d];
    } else if (p->keep_dims) {
      want[want_rank++] = 1;
    }
  }
  bool fits = output->dims->size == want_rank;
  for (int d = 0; fits && d < want_rank; ++d) fits = output->dims->data[d] == want[d];
  if (!fits) {
    context->ReportError(context,
                         "MEAN: output shape does not match the reduced input (keep_dims %d)",
                         p->keep_dims ? 1 : 0);
    return kTfLiteError;
  }
  if (input->type == kTfLiteInt8) {
    int32_t multiplier = 0;
    int shift = 0;
    if (!CheckPerTensor(context, input, kMean, "input") ||
        !CheckPerTensor(context, output, kMean, "output")) {
      return kTfLiteError;
    }
    // A trial only: multiplier and shift are dropped, and MeanInt8 derives them again from the
    // same values. With scales 0.5 and 0.25 and a count of 25 the ratio is 0.5 / (0.25 x 25) =
    // 0.08.
    if (!QuantizeMultiplier(Quant(input).scale / (Quant(output).scale * count), &multiplier,
                            &shift)) {
      context->ReportError(context,
                           "MEAN: input scale / (output scale x count) is not "
                           "representable");
      return kTfLiteError;
    }
  }
  node->user_data = data;
  return kTfLiteOk;
}

// The axes handed on are the translated ones, which match the 4-D shape whatever rank the input
// has. The output's rank does not matter here, as the kernel works with its element count alone.
TfLiteStatus MeanEval(TfLiteContext* context, TfLiteNode* node) {
  const auto* data = static_cast<const MeanData*>(node->user_data);
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  Shape4 in;
  ToShape4(input, &in);
  const Span<const int32_t> axes = {data->axes, data->count};
  const bool ok = input->type == kTfLiteInt8
                      ? MeanInt8(in, ConstSpan<int8_t>(input), Quant(input), axes, Quant(output),
                                 MutableSpan<int8_t>(output))
                      : MeanFloat(in, ConstSpan<float>(input), axes, MutableSpan<float>(output));
  if (!ok) {
    context->ReportError(context, "MEAN: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// ---- QUANTIZE and DEQUANTIZE ----

TfLiteStatus QuantizePrepare(TfLiteContext* context, TfLiteNode* node) {
  constexpr char kOp[] = "QUANTIZE";
  if (!CheckCounts(context, node, kOp, 1, 1, 1)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckFloatOrInt8(context, input, kOp, "input") ||
      !CheckType(context, output, kTfLiteInt8, kOp, "output") ||
      !CheckPerTensor(context, output, kOp, "output")) {
    return kTfLiteError;
  }
  if (!SameShape(input, output)) {
    context->ReportError(context, "QUANTIZE: input and output shapes differ");
    return kTfLiteError;
  }
  // A float input needs no prepared data: QuantizeEval takes the scale and zero point straight
  // from the output tensor, and user_data is left alone.
  if (input->type == kTfLiteFloat32) return kTfLiteOk;
  if (!CheckPerTensor(context, input, kOp, "input")) return kTfLiteError;
  // Int8 to int8 changes one quantization into another; the fixed-point multiplier for it is
  // worked out once here and reused at each invoke.
  auto* data = static_cast<Requantizer*>(AllocateNodeData(context, sizeof(Requantizer), kOp));
  if (data == nullptr) return kTfLiteError;
  *data = Requantizer();
  if (!PrepareRequantize(Quant(input), Quant(output), data)) {
    context->ReportError(context, "QUANTIZE: input scale / output scale is not representable");
    return kTfLiteError;
  }
  node->user_data = data;
  return kTfLiteOk;
}

// user_data is set only for int8 input. The conditional evaluates just the chosen branch, so it is
// not dereferenced for float.
TfLiteStatus QuantizeEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  const bool ok =
      input->type == kTfLiteFloat32
          ? QuantizeFloatToInt8(ConstSpan<float>(input), Quant(output), MutableSpan<int8_t>(output))
          : QuantizeInt8ToInt8(ConstSpan<int8_t>(input),
                               *static_cast<const Requantizer*>(node->user_data),
                               MutableSpan<int8_t>(output));
  if (!ok) {
    context->ReportError(context, "QUANTIZE: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

// Keeps nothing in the node, because DequantizeEval reads the scale and zero point from the input
// tensor each time.
TfLiteStatus DequantizePrepare(TfLiteContext* context, TfLiteNode* node) {
  constexpr char kOp[] = "DEQUANTIZE";
  if (!CheckCounts(context, node, kOp, 1, 1, 1)) return kTfLiteError;
  const TfLiteTensor* input = GetInput(context, node, 0);
  const TfLiteTensor* output = GetOutput(context, node, 0);
  if (!CheckType(context, input, kTfLiteInt8, kOp, "input") ||
      !CheckType(context, output, kTfLiteFloat32, kOp, "output") ||
      !CheckPerTensor(context, input, kOp, "input")) {
    return kTfLiteError;
  }
  if (!SameShape(input, output)) {
    context->ReportError(context, "DEQUANTIZE: input and output shapes differ");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

TfLiteStatus DequantizeEval(TfLiteContext* context, TfLiteNode* node) {
  const TfLiteTensor* input = GetInput(context, node, 0);
  TfLiteTensor* output = GetOutput(context, node, 0);
  if (!DequantizeInt8(ConstSpan<int8_t>(input), Quant(input), MutableSpan<float>(output))) {
    context->ReportError(context, "DEQUANTIZE: shapes do not fit");
    return kTfLiteError;
  }
  return kTfLiteOk;
}

}  // namespace

// As with the other registrations here, the static object is built on the first call and shared by
// all later ones, so a caller's change to it would be seen everywhere.
TfLiteRegistration* Register_CONCATENATION() {
  static TfLiteRegistration r = {ConcatPrepare, ConcatEval, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_MEAN() {
  static TfLiteRegistration r = {MeanPrepare, MeanEval, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_QUANTIZE() {
  static TfLiteRegistration r = {QuantizePrepare, QuantizeEval, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_DEQUANTIZE() {
  static TfLiteRegistration r = {DequantizePrepare, DequantizeEval, 0, nullptr, 0};
  return &r;
}

TfLiteRegistration* Register_RESHAPE() {
  static TfLiteRegistration r = {ReshapePrepare, ReshapeEval, 0, nullptr, 0};
  return &r;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
