/*
 * Tests whether a node's tensors, counts, types and activation suit a kernel, and turns int8
 * scales into integer multipliers and shifts. The checks share one convention: on a mismatch they
 * report one line through the context and return false, so a caller can stop at once without
 * reporting again. PrepareChannelMultipliers is where most of this meets: it validates the scales,
 * then bounds the accumulator from the constant weights and bias, and only then takes arena memory
 * for its result. Later steps rely on earlier ones, because the scale arrays are indexed only
 * after their counts have been checked. The code keeps no state of its own; results live in the
 * caller's structs and in the arena.
 */
#include "tensorflow/lite/micro/kernels/kernel_util.h"

#include <cmath>

#include "tensorflow/lite/micro/kernels/conv_ops.h"

namespace tflite {
namespace ops {
namespace micro {

// The product starts at 1, so a tensor without dimensions counts one element, while a single zero
// dimension makes the result 0.
size_t NumElements(const TfLiteTensor* t) {
  size_t n = 1;
  for (int d = 0; d < t->dims->size; ++d) n *= static_cast<size_t>(t->dims->data[d]);
  return n;
}

bool ToShape4(const TfLiteTensor* t, Shape4* shape) {
  const int rank = t->dims->size;
  if (rank > 4) return false;
  int32_t d[4] = {1, 1, 1, 1};
  // Dimensions are aligned to the right: {5, 7} has rank 2, fills d[2] and d[3], and becomes n=1,
  // h=1, w=5, c=7. Above rank 4 the function has already returned and *shape is untouched.
  for (int i = 0; i < rank; ++i) d[4 - rank + i] = t->dims->data[i];
  shape->n = d[0];
  shape->h = d[1];
  shape->w = d[2];
  shape->c = d[3];
  return true;
}

// Reads the single pair in params, not the affine arrays that QuantCount looks at, so it describes
// the whole tensor only when there is one scale.
QuantParams Quant(const TfLiteTensor* t) {
  QuantParams q;
  q.scale = static_cast<double>(t->params.scale);
  q.zero_point = t->params.zero_point;
  return q;
}

int QuantCount(const TfLiteTensor* t) {
  if (t->quantization.type != kTfLiteAffineQuantization ||
      t->quantization.affine.scale == nullptr) {
    return 0;
  }
  return t->quantization.affine.scale->size;
}

bool CheckCounts(TfLiteContext* context, const TfLiteNode* node, const char* op, int min_inputs,
                 int max_inputs, int outputs) {
  const int n = node->inputs->size;
  if (n < min_inputs || n > max_inputs) {
    if (min_inputs == max_inputs) {
      context->ReportError(context, "%s: expected %d inputs, got %d", op, min_inputs, n);
    } else {
      context->ReportError(context, "%s: expected %d to %d inputs, got %d", op, min_inputs,
                           max_inputs, n);
    }
    return false;
  }
  // Only the first min_inputs entries must be real tensors. An optional input beyond them may be
  // -1, which GetInput later turns into nullptr.
  for (int i = 0; i < min_inputs; ++i) {
    if (node->inputs->data[i] < 0) {
      context->ReportError(context, "%s: input %d is required", op, i);
      return false;
    }
  }
  if (node->outputs->size != outputs) {
    context->ReportError(context, "%s: expected %d output, got %d", op, outputs,
                         node->outputs->size);
    return false;
  }
  return true;
}

bool CheckType(TfLiteContext* context, const TfLiteTensor* t, TfLiteType type, const char* op,
               const char* what) {
  if (t->type == type) return true;
  context->ReportError(context, "%s: %s type %s (%d) not supported, expected %s", op, what,
                       TfLiteTypeGetName(t->type), static_cast<int>(t->type),
                       TfLiteTypeGetName(type));
  return false;
}

bool CheckFloatOrInt8(TfLiteContext* context, const TfLiteTensor* t, const char* op,
                      const char* what) {
  if (t->type == kTfLiteFloat32 || t->type == kTfLiteInt8) return true;
  context->ReportError(context, "%s: %s type %s (%d) not supported, only FLOAT32 or INT8", op, what,
                       TfLiteTypeGetName(t->type), static_cast<int>(t->type));
  return false;
}

bool CheckPerTensor(TfLiteContext* context, const TfLiteTensor* t, const char* op,
                    const char* what) {
  if (QuantCount(t) == 1) return true;
  context->ReportError(context, "%s: %s needs one scale and zero point, has %d", op, what,
                       QuantCount(t));
  return false;
}

bool CheckActivation(TfLiteContext* context, TfLiteFusedActivation a, const char* op) {
  switch (a) {
    case kTfLiteActNone:
    case kTfLiteActRelu:
    case kTfLiteActRelu1:
    case kTfLiteActRelu6:
      return true;
    // ApplyActivation passes values through unchanged for these activations, so accepting one here
    // would silently drop it from the result.
    default:
      context->ReportError(context, "%s: activation %d not supported", op, static_cast<int>(a));
      return false;
  }
}

// Ranks must match as well: {1, 4} and {4} differ although both hold four elements.
bool SameShape(const TfLiteTensor* a, const TfLiteTensor* b) {
  if (a->dims->size != b->dims->size) return false;
  for (int i = 0; i < a->dims->size; ++i) {
    if (a->dims->data[i] != b->dims->data[i]) return false;
  }
  return true;
}

// A context without an allocator and an exhausted arena both end in nullptr, already reported.
void* AllocateNodeData(TfLiteContext* context, size_t bytes, const char* op) {
  void* p = context->AllocatePersistentBuffer != nullptr
                ? context->AllocatePersistentBuffer(context, bytes)
                : nullptr;
  if (p == nullptr) {
    context->ReportError(context, "%s: no arena left for %u bytes of kernel data", op,
                         static_cast<unsigned>(bytes));
  }
  return p;
}

Padding ToPadding(TfLitePadding p) {
  return p == kTfLitePaddingSame ? Padding::kSame : Padding::kValid;
}

namespace {

// Per output channel, 255 * sum |w| + |bias| <= INT32_MAX. Channel of weight
// element i: (i / inner) % channels, inner the product of the dimensions
// after `axis`.
bool AccumulatorFits(TfLiteContext* context, const char* op, const TfLiteTensor* weights,
                     const TfLiteTensor* bias, int channels, int axis) {
  // Guards the indexing below: with dims[axis] equal to channels, the blocks of all channels
  // together cover the weights exactly once.
  if (axis < 0 || axis >= weights->dims->size || weights->dims->data[axis] != channels) {
    context->ReportError(context, "%s: weights have no %d channels along dimension %d", op,
                         channels, axis);
    return false;
  }
  // For dims {4, 16} and axis 0, inner is 16 and channel 2 is the single block 32..47. For {1, 3,
  // 3, 8} and axis 3, inner is 1 and channel 2 is elements 2, 10, 18 and so on.
  size_t inner = 1;
  for (int d = axis + 1; d < weights->dims->size; ++d) {
    inner *= static_cast<size_t>(weights->dims->data[d]);
  }
  const size_t n = NumElements(weights);
  const size_t c = static_cast<size_t>(channels);
  for (size_t ch = 0; ch < c; ++ch) {
    int64_t bound = bias != nullptr ? bias->data.i32[ch] : 0;
    // The negation is done in 64 bits, so a bias of INT32_MIN becomes 2147483648 and is refused
    // instead of overflowing.
    if (bound < 0) bound = -bound;
    // Elements of channel ch: blocks of `inner` starting at ch * inner, every
    // c * inner.
    for (size_t start = ch * inner; start < n && bound <= INT32_MAX; start += c * inner) {
      for (size_t k = start; k < start + inner; ++k) {
        const int32_t w = weights->data.int8[k];
        // Widening w first lets -128 become 128. One weight adds at most 255 * 128 = 32640, so
        // without bias 65793 such weights still fit (2147483520) and one more does not.
        bound += 255 * (w < 0 ? -w : w);
      }
    }
    if (bound > INT32_MAX) {
      context->ReportError(context, "%s: channel %u can overflow the int32 accumulator", op,
                           static_cast<unsigned>(ch));
      return false;
    }
  }
  return true;
}

}  // namespace

bool PrepareChannelMultipliers(TfLiteContext* context, const char* op, const TfLiteTensor* input,
                               const TfLiteTensor* weights, const TfLiteTensor* bias,
                               const TfLiteTensor* output, int channels, int axis,
                               ChannelMultipliers* out) {
  if (!CheckPerTensor(context, input, op, "input") ||
      !CheckPerTensor(context, output, op, "output")) {
    return false;
  }
  const int count = QuantCount(weights);
  const TfLiteAffineQuantization& wq = weights->quantization.affine;
  // A single scale is accepted whatever its quantized_dimension says. A count of 1 or more also
  // means wq.scale is not null, which the loops below depend on.
  if (count != 1 && (count != channels || wq.quantized_dimension != axis)) {
    context->ReportError(context,
                         "%s: weights need 1 scale or %d along dimension %d, have %d along %d", op,
                         channels, axis, count, static_cast<int>(wq.quantized_dimension));
    return false;
  }
  for (int c = 0; c < count; ++c) {
    if (TfLiteAffineZeroPoint(&wq, c) != 0) {
      context->ReportError(context, "%s: weights zero point %d is %lld, must be 0", op, c,
                           static_cast<long long>(TfLiteAffineZeroPoint(&wq, c)));
      return false;
    }
  }
  const double input_scale = static_cast<double>(input->params.scale);
  if (bias != nullptr) {
    const TfLiteAffineQuantization& bq = bias->quantization.affine;
    // Must come before the loop, which indexes the bias scales up to count.
    if (QuantCount(bias) != count) {
      context->ReportError(context, "%s: bias needs %d scales, has %d", op, count,
                           QuantCount(bias));
      return false;
    }
    for (int c = 0; c < count; ++c) {
      const double want = input_scale * static_cast<double>(wq.scale->data[c]);
      const double have = static_cast<double>(bq.scale->data[c]);
      // Bias is added straight to the accumulator, so it has to be in the same unit. With input
      // scale 0.5 and weight scale 0.02, want is 0.01 and the allowed difference 1e-7, enough for
      // float rounding but not for 0.01001.
      if (TfLiteAffineZeroPoint(&bq, c) != 0 || std::fabs(have - want) > 1e-5 * want) {
        context->ReportError(context,
                             "%s: bias scale %d is %.9f zero point %lld, must be %.9f (input scale "
                             "times weight scale) and 0",
                             op, c, have, static_cast<long long>(TfLiteAffineZeroPoint(&bq, c)),
                             want);
        return false;
      }
    }
  }
  // The int32 accumulator, sum((x - input_zp) * w) + bias with |x - input_zp|
  // <= 255, must not overflow for any input: bounded per channel from the
  // constant weights and bias.
  if (weights->allocation_type != kTfLiteMmapRo ||
      (bias != nullptr && bias->allocation_type != kTfLiteMmapRo)) {
    context->ReportError(context, "%s: int8 weights and bias must be constant", op);
    return false;
  }
  if (!AccumulatorFits(context, op, weights, bias, channels, axis)) return false;
  const size_t n = static_cast<size_t>(count);
  // One block holds both arrays, n multipliers followed by n shifts: for 8 scales, 64 bytes with
  // the shifts starting at byte 32. It belongs to the arena and is not freed here.
  auto* storage = static_cast<int32_t*>(AllocateNodeData(context, 2 * n * sizeof(int32_t), op));
  if (storage == nullptr) return false;
  out->multiplier = storage;
  out->shift = storage + n;
  out->count = n;
  // May fail after *out has been filled in, so the caller must not use *out when this function
  // returns false.
  if (!QuantizeChannelMultipliers(input_scale, {wq.scale->data, n},
                                  static_cast<double>(output->params.scale), {out->multiplier, n},
                                  {out->shift, n})) {
    context->ReportError(context,
                         "%s: input scale x weight scale / output scale is not "
                         "representable as a multiplier",
                         op);
    return false;
  }
  return true;
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
