/*
 * Loads a one-subgraph FlatBuffers model into an arena supplied by the caller and runs its
 * operators in list order. AllocateTensors must succeed first: it validates the model, plans which
 * tensors can share memory, writes the tensor and node records, and lets the kernels prepare.
 * Invoke then walks the node records and times them, while input, output and tensor hand out
 * pointers into the tensor records. Shapes, names, scales and constant data are used in place, so
 * the model's memory must stay valid and unmoved as long as the records are used.
 */
#include "tensorflow/lite/micro/micro_interpreter.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#if !defined(__ARM_ARCH_7EM__) || defined(__linux__)
#include <chrono>
#endif

#include "tensorflow/lite/c/builtin_op_data.h"

namespace tflite {
namespace {

static_assert(FLATBUFFERS_LITTLEENDIAN, "shapes are read in place as TfLiteIntArray");
static_assert(sizeof(flatbuffers::uoffset_t) == sizeof(int) && sizeof(int32_t) == sizeof(int),
              "a FlatBuffers int vector must match TfLiteIntArray");
static_assert(sizeof(float) == 4, "scales are read in place as TfLiteFloatArray");

// Stands in for any missing int vector. A tensor without a shape therefore reads as rank 0, which
// matches its computed size of one element.
const TfLiteIntArray kEmptyIntArray = {0};

// Read in place: a FlatBuffers vector is its length followed by its elements.
const TfLiteIntArray* AsIntArray(const flatbuffers::Vector<int32_t>* v) {
  // The result points into the model, so it must not be written or freed through the record that
  // holds it.
  return v != nullptr ? reinterpret_cast<const TfLiteIntArray*>(v) : &kEmptyIntArray;
}

// Rounds v up to a multiple of a, which need not be a power of two: 100 with 16 gives 112, while
// 112 and 0 stay as they are. A v close to the top of size_t wraps, which AllocateKernelData tests
// for.
size_t AlignUp(size_t v, size_t a) { return (v + a - 1) / a * a; }

// Bytes per element; 0 for types the kit cannot size.
size_t ElementSize(TensorType type) {
  // AllocateTensors refuses a tensor whose type gives 0 here. It also uses the size as the
  // alignment that constant data must have, so an INT64 buffer has to start on an 8-byte boundary.
  switch (type) {
    case TensorType_FLOAT32:
    case TensorType_INT32:
      return 4;
    case TensorType_INT64:
    case TensorType_COMPLEX64:
      return 8;
    case TensorType_FLOAT16:
    case TensorType_INT16:
      return 2;
    case TensorType_UINT8:
    case TensorType_INT8:
    case TensorType_BOOL:
      return 1;
    default:
      return 0;
  }
}

// Tensors above this are rejected; keeps the planner's arithmetic in 32 bits.
constexpr uint64_t kMaxTensorBytes = 0x7fffffff;

// Planner scratch, one per tensor, at the arena's start while planning.
struct PlanEntry {
  int32_t first;    // first operator using the tensor, -1: needs no storage
  int32_t last;     // last operator using it
  uint32_t offset;  // in the activation area; kUnplaced until placed
  // Set to 0 for a constant tensor, whose data stays in the model. Other sizes fit because
  // AllocateTensors has already refused anything above kMaxTensorBytes.
  uint32_t bytes;
};
// Cannot clash with a real offset, since packing refuses any placement that ends above
// kMaxTensorBytes.
constexpr uint32_t kUnplaced = 0xffffffffu;

// Records are written over the scratch in decreasing index order: record i
// covers only entries >= i (see AllocateTensors).
static_assert(sizeof(TfLiteTensor) >= sizeof(PlanEntry), "records must cover their scratch");

// Lets kernels report through the C-style context: impl_ carries the interpreter's ErrorReporter,
// set in AllocateTensors. With no reporter the message is dropped.
void ContextReportError(TfLiteContext* context, const char* format, ...) {
  auto* reporter = static_cast<ErrorReporter*>(context->impl_);
  if (reporter == nullptr) return;
  va_list args;
  va_start(args, format);
  reporter->Report(format, args);
  va_end(args);
}

// Falls back to a fixed word for codes without a name, so a message built from an unknown operator
// code still has text for its %s.
const char* OpName(int32_t code) {
  const char* name = EnumNameBuiltinOperator(static_cast<BuiltinOperator>(code));
  return name != nullptr && name[0] != '\0' ? name : "UNKNOWN";
}

const char* OptionsName(BuiltinOptions type) {
  const char* name = EnumNameBuiltinOptions(type);
  return name != nullptr && name[0] != '\0' ? name : "UNKNOWN";
}

const char* TensorName(const Tensor* t) { return t->name() != nullptr ? t->name()->c_str() : ""; }

// Zero point i of a quantization; the int64 values are 8-aligned only when
// the model is, so they are read byte-wise.
int64_t ZeroPointAt(const flatbuffers::Vector<int64_t>* v, flatbuffers::uoffset_t i) {
  // Copying the bytes avoids an unaligned 8-byte load, which some processors fault on. The caller
  // must keep i below the vector's size.
  int64_t z;
  std::memcpy(&z, v->Data() + i * sizeof(int64_t), sizeof z);
  return flatbuffers::EndianScalar(z);
}

// Every parameter struct the interpreter decodes; its alignment is that of
// the operator-parameter region's entries.
union BuiltinData {
  TfLiteConvParams conv;
  TfLiteDepthwiseConvParams depthwise_conv;
  TfLitePoolParams pool;
  TfLiteFullyConnectedParams fully_connected;
  TfLiteSoftmaxParams softmax;
  TfLiteConcatenationParams concatenation;
  TfLiteAddParams add;
  TfLiteMulParams mul;
  TfLiteReshapeParams reshape;
  TfLiteReducerParams reducer;
};
constexpr size_t kParamsAlignment = alignof(BuiltinData);

// Bytes of an operator's parameter struct; 0 for operators without one.
size_t ParamsSize(int32_t code) {
  // This size is used twice, to total the parameter region and to place each struct in it, and
  // ParseOptions writes a struct of that type there. A new operator with parameters needs matching
  // cases here, in ExpectedOptions and in ParseOptions, and its struct in BuiltinData so that the
  // region's alignment covers it.
  switch (code) {
    case BuiltinOperator_CONV_2D: return sizeof(TfLiteConvParams);
    case BuiltinOperator_DEPTHWISE_CONV_2D: return sizeof(TfLiteDepthwiseConvParams);
    case BuiltinOperator_AVERAGE_POOL_2D:
    case BuiltinOperator_MAX_POOL_2D: return sizeof(TfLitePoolParams);
    case BuiltinOperator_FULLY_CONNECTED: return sizeof(TfLiteFullyConnectedParams);
    case BuiltinOperator_SOFTMAX: return sizeof(TfLiteSoftmaxParams);
    case BuiltinOperator_CONCATENATION: return sizeof(TfLiteConcatenationParams);
    case BuiltinOperator_ADD: return sizeof(TfLiteAddParams);
    case BuiltinOperator_MUL: return sizeof(TfLiteMulParams);
    case BuiltinOperator_RESHAPE: return sizeof(TfLiteReshapeParams);
    case BuiltinOperator_MEAN: return sizeof(TfLiteReducerParams);
    default: return 0;
  }
}

// The options table an operator's code calls for; NONE: it has none.
BuiltinOptions ExpectedOptions(int32_t code) {
  // QUANTIZE and DEQUANTIZE appear here but not in ParamsSize: the type of their options table is
  // checked, yet nothing is decoded from it.
  switch (code) {
    case BuiltinOperator_CONV_2D: return BuiltinOptions_Conv2DOptions;
    case BuiltinOperator_DEPTHWISE_CONV_2D: return BuiltinOptions_DepthwiseConv2DOptions;
    case BuiltinOperator_AVERAGE_POOL_2D:
    case BuiltinOperator_MAX_POOL_2D: return BuiltinOptions_Pool2DOptions;
    case BuiltinOperator_FULLY_CONNECTED: return BuiltinOptions_FullyConnectedOptions;
    case BuiltinOperator_SOFTMAX: return BuiltinOptions_SoftmaxOptions;
    case BuiltinOperator_CONCATENATION: return BuiltinOptions_ConcatenationOptions;
    case BuiltinOperator_ADD: return BuiltinOptions_AddOptions;
    case BuiltinOperator_MUL: return BuiltinOptions_MulOptions;
    case BuiltinOperator_RESHAPE: return BuiltinOptions_ReshapeOptions;
    case BuiltinOperator_MEAN: return BuiltinOptions_ReducerOptions;
    case BuiltinOperator_QUANTIZE: return BuiltinOptions_QuantizeOptions;
    case BuiltinOperator_DEQUANTIZE: return BuiltinOptions_DequantizeOptions;
    default: return BuiltinOptions_NONE;
  }
}

// A table with no fields: every accessor returns the format's default. It
// stands in for an operator's missing options table. The vtable (4 bytes:
// its own size, the table's size) comes first, the table's offset back to
// it after.
alignas(4) const uint8_t kEmptyTable[8] = {4, 0, 4, 0, 4, 0, 0, 0};

template <typename T>
const T* OrDefaults(const T* options) {
  // The table begins at byte 4, and its first word, 4, is the distance back to the vtable at byte
  // 0. That vtable is 4 bytes long and so lists no fields, which makes each accessor fall back to
  // its default.
  return options != nullptr ? options : reinterpret_cast<const T*>(kEmptyTable + 4);
}

// The kernel-data region while the nodes are prepared: it grows from the end
// of the records by whole 8-byte steps, up to `capacity` (what the arena
// leaves once the records and the activation area are counted).
struct KernelDataAllocator {
  // Also the provisional start of the activation area, which AllocateTensors shifts up once the
  // final value of used is known.
  uint8_t* start;
  size_t capacity;
  size_t used;
  size_t arena_needed;  // pad + records + activation area
  size_t arena_size;
  ErrorReporter* reporter;
};
constexpr size_t kKernelDataAlignment = 8;

void* AllocateKernelData(TfLiteContext* context, size_t bytes) {
  // Bump allocation with no way to free a block. The allocator is attached to the context only
  // while AllocateTensors runs the prepare calls, so a request made through this function at
  // another time gets null.
  auto* a = static_cast<KernelDataAllocator*>(context->allocator_);
  if (a == nullptr) return nullptr;
  const size_t rounded = AlignUp(bytes, kKernelDataAlignment);
  // The first test catches a request so large that rounding wrapped: SIZE_MAX rounds to 0. The
  // second cannot underflow because used never passes capacity.
  if (rounded < bytes || rounded > a->capacity - a->used) {
    if (a->reporter != nullptr) {
      // The figure counts what is needed up to this request, hence "at least": later nodes may ask
      // for more. With 16 bytes used and a request for 20, the sum is 16 + 24 = 40, which rounds
      // to 48 on top of arena_needed.
      a->reporter->Report("Arena too small: needs at least %u bytes, has %u (kernel data)",
                          static_cast<unsigned>(a->arena_needed +
                                                AlignUp(a->used + rounded,
                                                        MicroInterpreter::kArenaAlignment)),
                          static_cast<unsigned>(a->arena_size));
    }
    return nullptr;
  }
  void* p = a->start + a->used;
  a->used += rounded;
  return p;
}

}  // namespace

// One record per operator, in execution order, stored in the arena right after the tensor records.
// The registration is borrowed from the resolver, so it must stay valid for as long as Invoke can
// run.
struct MicroInterpreter::NodeAndRegistration {
  TfLiteNode node;
  const TfLiteRegistration* registration;
};

// Stores its arguments and checks none of them; a null model or arena is reported by
// AllocateTensors.
MicroInterpreter::MicroInterpreter(const Model* model, const OpResolver& op_resolver,
                                   uint8_t* tensor_arena, size_t tensor_arena_size,
                                   ErrorReporter* error_reporter)
    : model_(model),
      op_resolver_(op_resolver),
      arena_(tensor_arena),
      arena_size_(tensor_arena_size),
      error_reporter_(error_reporter) {}

// Returns kTfLiteError with or without a reporter, so callers can write "return Fail(...)".
// Arguments must match the format exactly: size_t values are cast to unsigned because %u reads an
// unsigned int, which is narrower than size_t on 64-bit hosts.
TfLiteStatus MicroInterpreter::Fail(const char* format, ...) {
  if (error_reporter_ != nullptr) {
    va_list args;
    va_start(args, format);
    error_reporter_->Report(format, args);
    va_end(args);
  }
  return kTfLiteError;
}

// Confirms that every entry of a list indexes an existing tensor, which later code relies on when
// it indexes without a check. Only operator inputs may hold kTfLiteOptionalTensor. A missing list
// passes as empty, and op is -1 for the subgraph's own lists, which selects the message without an
// operator number.
TfLiteStatus MicroInterpreter::CheckIndexList(const flatbuffers::Vector<int32_t>* list,
                                              bool allow_optional, const char* what, int op) {
  if (list == nullptr) return kTfLiteOk;
  const size_t n = subgraph_->tensors() != nullptr ? subgraph_->tensors()->size() : 0;
  for (flatbuffers::uoffset_t i = 0; i < list->size(); ++i) {
    const int32_t t = list->Get(i);
    if (allow_optional && t == kTfLiteOptionalTensor) continue;
    if (t < 0 || static_cast<size_t>(t) >= n) {
      if (op >= 0) {
        return Fail("Operator %d: %s %u is tensor %d, the subgraph has %u tensors", op, what, i, t,
                    static_cast<unsigned>(n));
      }
      return Fail("Subgraph %s %u is tensor %d, the subgraph has %u tensors", what, i, t,
                  static_cast<unsigned>(n));
    }
  }
  return kTfLiteOk;
}

// The format's quantization: one scale and zero point per tensor, or one per
// index of the quantized dimension. INT8 values mean nothing without it.
TfLiteStatus MicroInterpreter::CheckQuantization(const Tensor* t, unsigned index) {
  const char* name = TensorName(t);
  const QuantizationParameters* q = t->quantization();
  const auto* scales = q != nullptr ? q->scale() : nullptr;
  const auto* zero_points = q != nullptr ? q->zero_point() : nullptr;
  const unsigned count = scales != nullptr ? scales->size() : 0;
  const unsigned zero_count = zero_points != nullptr ? zero_points->size() : 0;
  if (q != nullptr && q->details_type() != QuantizationDetails_NONE) {
    return Fail("Tensor %u '%s': custom quantization is not supported", index, name);
  }
  // Equal counts are what allow AllocateTensors to read zero point 0 whenever there is a scale 0.
  if (count != zero_count) {
    return Fail("Tensor %u '%s': %u scales but %u zero points", index, name, count, zero_count);
  }
  if (count == 0) {
    if (t->type() == TensorType_INT8) {
      return Fail("Tensor %u '%s': INT8 without quantization (no scale and zero point)", index,
                  name);
    }
    return kTfLiteOk;
  }
  // The default range is that of int32 because the tensor record narrows the zero point to that
  // type. The 8- and 16-bit types below tighten it to the values they can store.
  int64_t zero_min = INT32_MIN, zero_max = INT32_MAX;
  if (t->type() == TensorType_INT8) zero_min = -128, zero_max = 127;
  if (t->type() == TensorType_UINT8) zero_min = 0, zero_max = 255;
  if (t->type() == TensorType_INT16) zero_min = -32768, zero_max = 32767;
  for (unsigned c = 0; c < count; ++c) {
    const float scale = scales->Get(c);
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for scale <= 0 would let it through.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
      return Fail("Tensor %u '%s': scale %u is %f, must be positive and finite", index, name, c,
                  static_cast<double>(scale));
    }
    const int64_t zero = ZeroPointAt(zero_points, c);
    if (zero < zero_min || zero > zero_max) {
      return Fail("Tensor %u '%s': zero point %u is %lld, outside %lld..%lld of %s", index, name, c,
                  static_cast<long long>(zero), static_cast<long long>(zero_min),
                  static_cast<long long>(zero_max), EnumNameTensorType(t->type()));
    }
  }
  // With several scales there must be exactly one per index of the quantized dimension: shape {8,
  // 3, 3, 16} with dimension 3 needs 16. With a single scale the dimension is not examined.
  if (count > 1) {
    const int32_t dim = q->quantized_dimension();
    const int32_t rank = t->shape() != nullptr ? static_cast<int32_t>(t->shape()->size()) : 0;
    if (dim < 0 || dim >= rank) {
      return Fail("Tensor %u '%s': quantized dimension %d, the tensor has %d dimensions", index,
                  name, dim, rank);
    }
    const int32_t channels = t->shape()->Get(static_cast<flatbuffers::uoffset_t>(dim));
    // The sign is tested first, since a negative dimension cast to unsigned would become a large
    // count.
    if (channels < 0 || static_cast<unsigned>(channels) != count) {
      return Fail("Tensor %u '%s': %u scales for the %d channels of dimension %d", index, name,
                  count, channels, dim);
    }
  }
  return kTfLiteOk;
}

// Decodes the options of operator `index` into its parameter struct at
// `params` (ParamsSize(code) bytes); refuses values the kernels cannot
// honour. A missing options table reads as the format's defaults.
TfLiteStatus MicroInterpreter::ParseOptions(const Operator* op, int32_t code, unsigned index,
                                            void* params) {
  const char* name = OpName(code);
  const BuiltinOptions expected = ExpectedOptions(code);
  const BuiltinOptions given = op->builtin_options_type();
  // A table of another type is refused here. One marked NONE passes, and the typed accessors below
  // then return null, which OrDefaults turns into the defaults.
  if (expected != BuiltinOptions_NONE && given != BuiltinOptions_NONE && given != expected) {
    return Fail("Operator %u (%s): options are %s (%d), expected %s", index, name,
                OptionsName(given), static_cast<int>(given), OptionsName(expected));
  }
  // The kernels apply a fused activation as a clamp of their result: TANH
  // and SIGN_BIT have none.
  auto activation = [&](ActivationFunctionType a, TfLiteFusedActivation* out) {
    // Reports the problem itself and returns false, as do the two helpers below, so a caller only
    // has to pass the failure on.
    switch (a) {
      case ActivationFunctionType_NONE: *out = kTfLiteActNone; return true;
      case ActivationFunctionType_RELU: *out = kTfLiteActRelu; return true;
      case ActivationFunctionType_RELU_N1_TO_1: *out = kTfLiteActRelu1; return true;
      case ActivationFunctionType_RELU6: *out = kTfLiteActRelu6; return true;
      case ActivationFunctionType_TANH:
      case ActivationFunctionType_SIGN_BIT:
        Fail("Operator %u (%s): fused activation %s is not supported", index, name,
             EnumNameActivationFunctionType(a));
        return false;
      default:
        Fail("Operator %u (%s): unknown fused activation %d", index, name, static_cast<int>(a));
        return false;
    }
  };
  auto padding = [&](PaddingType p, TfLitePadding* out) {
    switch (p) {
      case PaddingType_SAME: *out = kTfLitePaddingSame; return true;
      case PaddingType_VALID: *out = kTfLitePaddingValid; return true;
      default:
        Fail("Operator %u (%s): unknown padding %d", index, name, static_cast<int>(p));
        return false;
    }
  };
  auto at_least = [&](const char* option, int32_t v, int32_t min) {
    if (v >= min) return true;
    Fail("Operator %u (%s): %s %d is not supported, must be at least %d", index, name, option, v,
         min);
    return false;
  };

  switch (code) {
    case BuiltinOperator_CONV_2D: {
      const auto* o = OrDefaults(op->builtin_options_as_Conv2DOptions());
      auto* p = static_cast<TfLiteConvParams*>(params);
      // The && chain stops at the first bad option, so one message is reported. The fields below
      // are filled in even then; the caller must discard the struct on kTfLiteError. With no
      // options table the strides default to 0, so the operator is refused here.
      const bool ok = padding(o->padding(), &p->padding) &&
                      at_least("stride_w", o->stride_w(), 1) &&
                      at_least("stride_h", o->stride_h(), 1) &&
                      activation(o->fused_activation_function(), &p->activation) &&
                      at_least("dilation_w_factor", o->dilation_w_factor(), 1) &&
                      at_least("dilation_h_factor", o->dilation_h_factor(), 1);
      p->stride_width = o->stride_w();
      p->stride_height = o->stride_h();
      p->dilation_width_factor = o->dilation_w_factor();
      p->dilation_height_factor = o->dilation_h_factor();
      return ok ? kTfLiteOk : kTfLiteError;
    }
    case BuiltinOperator_DEPTHWISE_CONV_2D: {
      const auto* o = OrDefaults(op->builtin_options_as_DepthwiseConv2DOptions());
      auto* p = static_cast<TfLiteDepthwiseConvParams*>(params);
      // Differs from CONV_2D in depth_multiplier, for which 0 is accepted.
      const bool ok = padding(o->padding(), &p->padding) &&
                      at_least("stride_w", o->stride_w(), 1) &&
                      at_least("stride_h", o->stride_h(), 1) &&
                      at_least("depth_multiplier", o->depth_multiplier(), 0) &&
                      activation(o->fused_activation_function(), &p->activation) &&
                      at_least("dilation_w_factor", o->dilation_w_factor(), 1) &&
                      at_least("dilation_h_factor", o->dilation_h_factor(), 1);
      p->stride_width = o->stride_w();
      p->stride_height = o->stride_h();
      p->depth_multiplier = o->depth_multiplier();
      p->dilation_width_factor = o->dilation_w_factor();
      p->dilation_height_factor = o->dilation_h_factor();
      return ok ? kTfLiteOk : kTfLiteError;
    }
    case BuiltinOperator_AVERAGE_POOL_2D:
    case BuiltinOperator_MAX_POOL_2D: {
      const auto* o = OrDefaults(op->builtin_options_as_Pool2DOptions());
      auto* p = static_cast<TfLitePoolParams*>(params);
      // The filter size comes from the options because pooling has no weight tensor to take it
      // from. As with the strides, a default of 0 is refused.
      const bool ok = padding(o->padding(), &p->padding) &&
                      at_least("stride_w", o->stride_w(), 1) &&
                      at_least("stride_h", o->stride_h(), 1) &&
                      at_least("filter_width", o->filter_width(), 1) &&
                      at_least("filter_height", o->filter_height(), 1) &&
                      activation(o->fused_activation_function(), &p->activation);
      p->stride_width = o->stride_w();
      p->stride_height = o->stride_h();
      p->filter_width = o->filter_width();
      p->filter_height = o->filter_height();
      return ok ? kTfLiteOk : kTfLiteError;
    }
    case BuiltinOperator_FULLY_CONNECTED: {
      const auto* o = OrDefaults(op->builtin_options_as_FullyConnectedOptions());
      auto* p = static_cast<TfLiteFullyConnectedParams*>(params);
      if (!activation(o->fused_activation_function(), &p->activation)) return kTfLiteError;
      switch (o->weights_format()) {
        case FullyConnectedOptionsWeightsFormat_DEFAULT:
          p->weights_format = kTfLiteFullyConnectedWeightsFormatDefault;
          break;
        case FullyConnectedOptionsWeightsFormat_SHUFFLED4x16INT8:
          p->weights_format = kTfLiteFullyConnectedWeightsFormatShuffled4x16Int8;
          break;
        default:
          return Fail("Operator %u (%s): unknown weights format %d", index, name,
                      static_cast<int>(o->weights_format()));
      }
      p->keep_num_dims = o->keep_num_dims();
      p->asymmetric_quantize_inputs = o->asymmetric_quantize_inputs();
      return kTfLiteOk;
    }
    case BuiltinOperator_SOFTMAX: {
      const auto* o = OrDefaults(op->builtin_options_as_SoftmaxOptions());
      auto* p = static_cast<TfLiteSoftmaxParams*>(params);
      p->beta = o->beta();
      // Infinity and NaN are refused; zero and negative values pass.
      if (!std::isfinite(p->beta)) {
        return Fail("Operator %u (%s): beta %f is not supported, must be finite", index, name,
                    static_cast<double>(p->beta));
      }
      return kTfLiteOk;
    }
    case BuiltinOperator_CONCATENATION: {
      const auto* o = OrDefaults(op->builtin_options_as_ConcatenationOptions());
      auto* p = static_cast<TfLiteConcatenationParams*>(params);
      // The axis is handed on as stored, including negative values that count from the end.
      p->axis = o->axis();
      if (!activation(o->fused_activation_function(), &p->activation)) return kTfLiteError;
      return kTfLiteOk;
    }
    case BuiltinOperator_ADD: {
      const auto* o = OrDefaults(op->builtin_options_as_AddOptions());
      auto* p = static_cast<TfLiteAddParams*>(params);
      p->pot_scale_int16 = o->pot_scale_int16();
      if (!activation(o->fused_activation_function(), &p->activation)) return kTfLiteError;
      return kTfLiteOk;
    }
    case BuiltinOperator_MUL: {
      const auto* o = OrDefaults(op->builtin_options_as_MulOptions());
      auto* p = static_cast<TfLiteMulParams*>(params);
      if (!activation(o->fused_activation_function(), &p->activation)) return kTfLiteError;
      return kTfLiteOk;
    }
    case BuiltinOperator_RESHAPE: {
      const auto* o = OrDefaults(op->builtin_options_as_ReshapeOptions());
      auto* p = static_cast<TfLiteReshapeParams*>(params);
      const auto* shape = o->new_shape();
      const unsigned dims = shape != nullptr ? shape->size() : 0;
      // Must come before the copy, since p->shape is a fixed array of that many entries. A missing
      // new_shape gives num_dimensions 0.
      if (dims > TFLITE_RESHAPE_PARAMS_MAX_DIMENSION_COUNT) {
        return Fail("Operator %u (%s): new_shape has %u dimensions, at most %d", index, name, dims,
                    TFLITE_RESHAPE_PARAMS_MAX_DIMENSION_COUNT);
      }
      for (unsigned d = 0; d < dims; ++d) {
        p->shape[d] = shape->Get(d);
        // -1: the one dimension inferred from the element count.
        if (p->shape[d] < -1) {
          return Fail("Operator %u (%s): new_shape dimension %u is %d, must be -1 or more", index,
                      name, d, p->shape[d]);
        }
      }
      p->num_dimensions = static_cast<int>(dims);
      return kTfLiteOk;
    }
    case BuiltinOperator_MEAN: {
      const auto* o = OrDefaults(op->builtin_options_as_ReducerOptions());
      static_cast<TfLiteReducerParams*>(params)->keep_dims = o->keep_dims();
      return kTfLiteOk;
    }
    default:
      return kTfLiteOk;
  }
}

TfLiteStatus MicroInterpreter::CheckModel(const SubGraph** subgraph) {
  // Has to precede any access through model_, and its success is what makes subgraph_ usable in
  // the rest of AllocateTensors.
  if (model_ == nullptr) return Fail("Model is null");
  const auto* subgraphs = model_->subgraphs();
  const unsigned count = subgraphs != nullptr ? subgraphs->size() : 0;
  if (count != 1) return Fail("Only 1 subgraph is supported, the model has %u", count);
  *subgraph = subgraphs->Get(0);
  return kTfLiteOk;
}

TfLiteStatus MicroInterpreter::AllocateTensors() {
  // Cleared first so that a failure at any later step leaves the interpreter unusable: Invoke
  // refuses to run, and inputs_size and outputs_size return 0.
  allocated_ = false;
  if (CheckModel(&subgraph_) != kTfLiteOk) return kTfLiteError;
  const SubGraph* sg = subgraph_;
  const auto* tensors = sg->tensors();
  const auto* ops = sg->operators();
  const auto* buffers = model_->buffers();
  const auto* opcodes = model_->operator_codes();
  // Missing vectors count as empty, so the loops below skip them and index checks against them
  // fail with a message.
  const size_t n = tensors != nullptr ? tensors->size() : 0;
  const size_t m = ops != nullptr ? ops->size() : 0;
  const size_t n_buffers = buffers != nullptr ? buffers->size() : 0;
  const size_t n_opcodes = opcodes != nullptr ? opcodes->size() : 0;

  // Tensors: types, sizes, buffers.
  for (size_t i = 0; i < n; ++i) {
    const Tensor* t = tensors->Get(static_cast<flatbuffers::uoffset_t>(i));
    const size_t element = ElementSize(t->type());
    if (element == 0) {
      return Fail("Tensor %u has type %s (%d), which is not supported", static_cast<unsigned>(i),
                  EnumNameTensorType(t->type()), static_cast<int>(t->type()));
    }
    // A FLOAT32 tensor of shape {1, 96, 96, 3} comes to 4 * 27648 = 110592 bytes. Testing after
    // each factor keeps the 64-bit product from overflowing, as both operands are then below 2^31.
    uint64_t bytes = element;
    if (t->shape() != nullptr) {
      for (int32_t d : *t->shape()) {
        if (d < 0) return Fail("Tensor %u has a negative dimension %d", static_cast<unsigned>(i), d);
        bytes *= static_cast<uint64_t>(d);
        if (bytes > kMaxTensorBytes) return Fail("Tensor %u is too large", static_cast<unsigned>(i));
      }
    }
    if (t->buffer() >= n_buffers) {
      return Fail("Tensor %u refers to buffer %u, the model has %u buffers",
                  static_cast<unsigned>(i), t->buffer(), static_cast<unsigned>(n_buffers));
    }
    const auto* data = buffers->Get(t->buffer())->data();
    if (data != nullptr && data->size() != 0) {
      // A buffer with data makes the tensor constant, and its length must equal the computed size
      // exactly, since kernels read as many elements as the shape says. An absent or empty buffer
      // marks a tensor that lives in the arena if something uses it.
      if (data->size() != bytes) {
        return Fail("Tensor %u: buffer %u holds %u bytes, its shape needs %u",
                    static_cast<unsigned>(i), t->buffer(), data->size(),
                    static_cast<unsigned>(bytes));
      }
      // Kernels read constants in place through typed pointers, so the model itself has to be
      // loaded at a suitable address.
      if (reinterpret_cast<uintptr_t>(data->data()) % element != 0) {
        return Fail("Tensor %u: data of buffer %u is not aligned to %u bytes",
                    static_cast<unsigned>(i), t->buffer(), static_cast<unsigned>(element));
      }
    }
    if (CheckQuantization(t, static_cast<unsigned>(i)) != kTfLiteOk) return kTfLiteError;
  }
  if (CheckIndexList(sg->inputs(), false, "input", -1) != kTfLiteOk ||
      CheckIndexList(sg->outputs(), false, "output", -1) != kTfLiteOk) {
    return kTfLiteError;
  }

  // Operators: codes, the resolver, index lists; the size of their parameters.
  size_t params_bytes = 0;
  // This pass only checks and totals; nothing is written to the arena until every operator has
  // been accepted. Option values are the exception, as they are decoded later, when their structs
  // have a place.
  for (size_t i = 0; i < m; ++i) {
    const Operator* op = ops->Get(static_cast<flatbuffers::uoffset_t>(i));
    const int index = static_cast<int>(i);
    if (op->opcode_index() >= n_opcodes) {
      return Fail("Operator %d: opcode index %u, the model has %u operator codes", index,
                  op->opcode_index(), static_cast<unsigned>(n_opcodes));
    }
    const OperatorCode* code = opcodes->Get(op->opcode_index());
    if (op_resolver_.FindOp(code->builtin_code(), code->version()) == nullptr) {
      return Fail("Didn't find op for builtin opcode '%s' version '%d'",
                  OpName(code->builtin_code()), code->version());
    }
    if (CheckIndexList(op->inputs(), true, "input", index) != kTfLiteOk ||
        CheckIndexList(op->outputs(), false, "output", index) != kTfLiteOk) {
      return kTfLiteError;
    }
    if (op->outputs() != nullptr) {
      for (int32_t t : *op->outputs()) {
        // The lookups need no bounds checks because the tensor loop verified each buffer index and
        // CheckIndexList has just verified t. An output with constant data is refused because it
        // would have the kernel write into the model.
        const auto* data = buffers->Get(tensors->Get(t)->buffer())->data();
        if (data != nullptr && data->size() != 0) {
          return Fail("Operator %d writes constant tensor %d", index, t);
        }
      }
    }
    const size_t size = ParamsSize(code->builtin_code());
    // Follows the same align-then-add steps as the node loop below. The two must stay in step, or
    // the structs would run past the space reserved for them.
    if (size != 0) params_bytes = AlignUp(params_bytes, kParamsAlignment) + size;
  }

  // Arena: [records][activation area], from the first 16-byte boundary.
  if (arena_ == nullptr) return Fail("Arena is null");
  // An arena starting at an address that ends in hex 4 gets a pad of 12 bytes. An arena no larger
  // than its pad leaves usable at 0 instead of wrapping.
  const size_t pad =
      AlignUp(reinterpret_cast<uintptr_t>(arena_), kArenaAlignment) - reinterpret_cast<uintptr_t>(arena_);
  const size_t usable = arena_size_ > pad ? arena_size_ - pad : 0;
  uint8_t* base = arena_ + pad;
  // The records area holds the tensor records, then the node records, then the parameter structs,
  // and its rounded size makes the activation area start on an aligned address.
  const size_t params_start =
      AlignUp(n * sizeof(TfLiteTensor) + m * sizeof(NodeAndRegistration), kParamsAlignment);
  const size_t records = AlignUp(params_start + params_bytes, kArenaAlignment);
  // Only the scratch must fit at this point. The exact need is unknown until the tensors are
  // packed, so the message says "more than".
  if (n * sizeof(PlanEntry) > usable) {
    return Fail("Arena too small: needs more than %u bytes, has %u",
                static_cast<unsigned>(pad + records), static_cast<unsigned>(arena_size_));
  }

  // Lifetimes over the operator list. Constant tensors need no storage.
  auto* plan = reinterpret_cast<PlanEntry*>(base);
  // An empty operator list still yields operator 0, so subgraph inputs and outputs get a valid
  // lifetime and storage.
  const int32_t last_op = m > 0 ? static_cast<int32_t>(m - 1) : 0;
  for (size_t i = 0; i < n; ++i) {
    const Tensor* t = tensors->Get(static_cast<flatbuffers::uoffset_t>(i));
    uint64_t bytes = ElementSize(t->type());
    if (t->shape() != nullptr) {
      for (int32_t d : *t->shape()) bytes *= static_cast<uint64_t>(d);
    }
    // The product cannot overflow, since the same sizes passed the limit in the first tensor loop.
    // A tensor that nothing uses keeps first at -1 and gets no storage.
    plan[i] = {-1, -1, kUnplaced, static_cast<uint32_t>(bytes)};
    const auto* data = buffers->Get(t->buffer())->data();
    if (data != nullptr && data->size() != 0) plan[i].bytes = 0;
  }
  // Widens the lifetime of t to include operator at. A tensor written by operator 2 and read by
  // operators 3 and 5 ends with first 2 and last 5, both inclusive. Constants return early and
  // keep first at -1.
  auto use = [&](int32_t t, int32_t at) {
    PlanEntry& e = plan[t];
    const auto* data = buffers->Get(tensors->Get(t)->buffer())->data();
    if (data != nullptr && data->size() != 0) return;
    if (e.first < 0 || at < e.first) e.first = at;
    if (at > e.last) e.last = at;
  };
  for (size_t i = 0; i < m; ++i) {
    const Operator* op = ops->Get(static_cast<flatbuffers::uoffset_t>(i));
    for (const auto* list : {op->inputs(), op->outputs()}) {
      if (list == nullptr) continue;
      for (int32_t t : *list) {
        // Negative entries are optional inputs left out by the model; the earlier checks allow no
        // other negative index.
        if (t >= 0) use(t, static_cast<int32_t>(i));
      }
    }
  }
  if (sg->inputs() != nullptr) {
    // An input must hold its data before operator 0 runs, but its memory is free after its last
    // reader. A later tensor may overwrite it, so the caller should fill the inputs again before
    // each Invoke.
    for (int32_t t : *sg->inputs()) use(t, 0);
  }
  if (sg->outputs() != nullptr) {
    // Holding outputs until the last operator keeps any later result from being placed over them
    // before the caller reads them.
    for (int32_t t : *sg->outputs()) use(t, last_op);
  }
  for (size_t i = 0; i < n; ++i) {
    if (tensors->Get(static_cast<flatbuffers::uoffset_t>(i))->is_variable()) {
      // Together the two calls span the whole list, so a variable tensor shares memory with no
      // other placed tensor that has bytes, and its contents carry over from one Invoke to the
      // next.
      use(static_cast<int32_t>(i), 0);
      use(static_cast<int32_t>(i), last_op);
    }
  }

  // Greedy packing: largest first (ties: lower index), each at the lowest
  // 16-aligned offset clear of every placed tensor alive at the same time.
  size_t area = 0;
  for (;;) {
    size_t pick = n;
    for (size_t i = 0; i < n; ++i) {
      if (plan[i].first < 0 || plan[i].offset != kUnplaced) continue;
      // The strict comparison keeps the lower index on equal sizes, which makes the layout
      // repeatable. Each outer round places one tensor, so the loop ends after at most n
      // placements.
      if (pick == n || plan[i].bytes > plan[pick].bytes) pick = i;
    }
    if (pick == n) break;
    PlanEntry& p = plan[pick];
    uint64_t offset = 0;
    // Raising the offset past one tensor can make it collide with another that was already passed
    // over, so the scan repeats until nothing moves. The offset only ever grows, which ensures an
    // end.
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j = 0; j < n; ++j) {
        const PlanEntry& q = plan[j];
        if (q.offset == kUnplaced || q.last < p.first || q.first > p.last) continue;
        // Take A with 100 bytes alive in operators 0 to 1, B with 60 in 1 to 2, and C with 40 in 2
        // to 3. A goes to 0, and B meets A and moves to 112. C is not alive with A and ends below
        // B, so it reuses offset 0. The area is 172 bytes, rounded to 176.
        if (offset < uint64_t{q.offset} + q.bytes && uint64_t{q.offset} < offset + p.bytes) {
          offset = AlignUp(uint64_t{q.offset} + q.bytes, kArenaAlignment);
          moved = true;
        }
      }
    }
    // Keeps the offset within the 32 bits of PlanEntry and below kUnplaced.
    if (offset + p.bytes > kMaxTensorBytes) return Fail("Activation area too large");
    p.offset = static_cast<uint32_t>(offset);
    if (offset + p.bytes > area) area = static_cast<size_t>(offset + p.bytes);
  }
  area = AlignUp(area, kArenaAlignment);
  if (records + area > usable) {
    return Fail("Arena too small: needs %u bytes, has %u", static_cast<unsigned>(pad + records + area),
                static_cast<unsigned>(arena_size_));
  }

  // Tensor records, over the scratch: record i overlaps scratch entries >= i
  // only, so going down from the last, each entry is read before it is hit.
  auto* tensor_records = reinterpret_cast<TfLiteTensor*>(base);
  uint8_t* activations = base + records;
  for (size_t k = n; k-- > 0;) {
    // Copied before the write below, because the record may cover this very entry: record 0 always
    // covers entry 0.
    const PlanEntry e = plan[k];
    const Tensor* t = tensors->Get(static_cast<flatbuffers::uoffset_t>(k));
    const auto* data = buffers->Get(t->buffer())->data();
    TfLiteTensor record = {};
    // A plain cast, so the schema's type numbers and the TfLiteType values must stay equal.
    record.type = static_cast<TfLiteType>(t->type());
    record.dims = AsIntArray(t->shape());
    record.name = TensorName(t);
    record.is_variable = t->is_variable();
    // Checked above: scales and zero points come in equal numbers.
    const QuantizationParameters* q = t->quantization();
    if (q != nullptr && q->scale() != nullptr && q->scale()->size() != 0) {
      // The params pair holds the first scale and zero point, which is all that a per-tensor
      // kernel needs. The affine view below points at the full per-channel arrays inside the
      // model.
      record.params.scale = q->scale()->Get(0);
      record.params.zero_point = static_cast<int32_t>(ZeroPointAt(q->zero_point(), 0));
      record.quantization.type = kTfLiteAffineQuantization;
      record.quantization.affine.scale = reinterpret_cast<const TfLiteFloatArray*>(q->scale());
      // Points at the raw int64 bytes, which may not be 8-aligned, so readers should load them as
      // ZeroPointAt does.
      record.quantization.affine.zero_point = q->zero_point()->Data();
      record.quantization.affine.quantized_dimension = q->quantized_dimension();
    }
    if (data != nullptr && data->size() != 0) {
      // Constant: used where it lies; kernels never write their inputs.
      record.data.raw_const = reinterpret_cast<const char*>(data->data());
      record.bytes = data->size();
      record.allocation_type = kTfLiteMmapRo;
    } else {
      record.bytes = e.bytes;
      // A tensor that nothing uses fails this test and keeps a null data pointer and the zero
      // allocation type.
      if (e.offset != kUnplaced) {
        record.data.raw = reinterpret_cast<char*>(activations + e.offset);
        record.allocation_type = kTfLiteArenaRw;
      }
    }
    std::memcpy(&tensor_records[k], &record, sizeof(record));
  }

  // Node records and their parameters.
  auto* nodes = reinterpret_cast<NodeAndRegistration*>(base + n * sizeof(TfLiteTensor));
  size_t params_offset = 0;
  for (size_t i = 0; i < m; ++i) {
    const Operator* op = ops->Get(static_cast<flatbuffers::uoffset_t>(i));
    const OperatorCode* code = opcodes->Get(op->opcode_index());
    NodeAndRegistration& nr = nodes[i];
    nr = {};
    // The first operator pass found this code and version in the resolver, so the lookup is not
    // tested again.
    nr.registration = op_resolver_.FindOp(code->builtin_code(), code->version());
    nr.node.inputs = AsIntArray(op->inputs());
    nr.node.outputs = AsIntArray(op->outputs());
    const size_t size = ParamsSize(code->builtin_code());
    if (size != 0) {
      params_offset = AlignUp(params_offset, kParamsAlignment);
      void* params = base + params_start + params_offset;
      params_offset += size;
      // Clears fields that ParseOptions leaves alone, such as the entries of a RESHAPE shape
      // beyond num_dimensions.
      std::memset(params, 0, size);
      nr.node.builtin_data = params;
    }
    // Runs for operators without parameters too, since the type of their options table still has
    // to be checked; builtin_data is then null and is not touched.
    if (ParseOptions(op, code->builtin_code(), static_cast<unsigned>(i), nr.node.builtin_data) !=
        kTfLiteOk) {
      return kTfLiteError;
    }
  }

  context_ = {};
  context_.tensors_size = n;
  context_.tensors = tensor_records;
  // ContextReportError casts impl_ back to ErrorReporter, so nothing else may be stored there.
  context_.impl_ = error_reporter_;
  context_.ReportError = ContextReportError;
  tensors_ = tensor_records;
  nodes_ = nodes;
  tensors_count_ = n;
  nodes_count_ = m;

  // Kernels prepare with the activations provisionally right after the
  // records; their kernel data grows from there, and the activation area then
  // moves up past it.
  KernelDataAllocator kernel_data = {activations,
                                     (usable - records - area) / kArenaAlignment * kArenaAlignment, 0,
                                     pad + records + area, arena_size_, error_reporter_};
  // Prepare may allocate through the context but must not keep a tensor's arena data pointer or
  // write through it. The kernel data grows over the provisional activation area, and the tensors
  // move afterwards.
  context_.AllocatePersistentBuffer = AllocateKernelData;
  context_.allocator_ = &kernel_data;
  for (size_t i = 0; i < m; ++i) {
    NodeAndRegistration& nr = nodes_[i];
    if (nr.registration->prepare != nullptr &&
        nr.registration->prepare(&context_, &nr.node) != kTfLiteOk) {
      // The allocator is a local variable, so the context must let go of it on this path as well
      // as after the loop.
      context_.AllocatePersistentBuffer = nullptr;
      context_.allocator_ = nullptr;
      return Fail("Node %s (number %u) failed to prepare", OpName(nr.registration->builtin_code),
                  static_cast<unsigned>(i));
    }
  }
  context_.AllocatePersistentBuffer = nullptr;
  context_.allocator_ = nullptr;
  // The capacity keeps records + kernel data + area within the arena.
  const size_t kernel_bytes = AlignUp(kernel_data.used, kArenaAlignment);
  if (kernel_bytes != 0) {
    for (size_t k = 0; k < n; ++k) {
      if (tensor_records[k].allocation_type == kTfLiteArenaRw) {
        // Shifting every arena tensor by the same aligned amount preserves the planned layout and
        // its alignment. If the kernels took 40 bytes, each pointer moves up by 48. Constants
        // point into the model and stay put.
        tensor_records[k].data.raw += kernel_bytes;
      }
    }
  }

  // Counts from the arena's first byte, pad included, so an arena of this size at the same
  // alignment would be just enough for this model and these kernels.
  used_bytes_ = pad + records + kernel_bytes + area;
  activation_bytes_ = area;
  kernel_data_bytes_ = kernel_bytes;
  allocated_ = true;
  return kTfLiteOk;
}

namespace {

#if defined(__ARM_ARCH_7EM__) && !defined(__linux__)
// Cortex-M4: DWT CYCCNT counts core clock cycles while DEMCR.TRCENA and
// DWT_CTRL.CYCCNTENA are set.
volatile uint32_t* const kDemcr = reinterpret_cast<volatile uint32_t*>(0xE000EDFCu);
volatile uint32_t* const kDwtCtrl = reinterpret_cast<volatile uint32_t*>(0xE0001000u);
volatile uint32_t* const kDwtCyccnt = reinterpret_cast<volatile uint32_t*>(0xE0001004u);
constexpr uint32_t kDemcrTrcena = 1u << 24;
constexpr uint32_t kDwtCtrlCyccntena = 1u << 0;

void StartCycleCounter() {
  // Trace must be enabled before the DWT registers are used, so this order matters. The counter is
  // not reset, because Invoke only uses differences between two readings.
  if ((*kDemcr & kDemcrTrcena) == 0) *kDemcr |= kDemcrTrcena;
  if ((*kDwtCtrl & kDwtCtrlCyccntena) == 0) *kDwtCtrl |= kDwtCtrlCyccntena;
}
uint32_t CycleCount() { return *kDwtCyccnt; }
#else
// A host: steady-clock nanoseconds, modulo 2^32 as CYCCNT wraps.
void StartCycleCounter() {}
uint32_t CycleCount() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
#endif

}  // namespace

TfLiteStatus MicroInterpreter::Invoke() {
  // The node records may be absent or half written until AllocateTensors succeeds. After that,
  // Invoke can be called repeatedly without allocating again.
  if (!allocated_) return Fail("Invoke() called before AllocateTensors() succeeded");
  StartCycleCounter();
  // Each node runs from the previous one's end: no cycle of the loop is lost.
  // (Locals: a kernel could write any memory, so members would be reloaded
  // after every call.)
  NodeAndRegistration* const nodes = nodes_;
  const size_t count = nodes_count_;
  TfLiteContext* const context = &context_;
  uint32_t* const cycles = node_cycles_;
  uint32_t mark = CycleCount();
  for (size_t i = 0; i < count; ++i) {
    NodeAndRegistration& nr = nodes[i];
    const auto invoke = nr.registration->invoke;
    // A kernel without an invoke function counts as a failure. The run stops at the first failing
    // node, so later tensors and later cycle counts keep what they held before.
    if (invoke == nullptr || invoke(context, &nr.node) != kTfLiteOk) {
      return Fail("Node %s (number %u) failed to invoke", OpName(nr.registration->builtin_code),
                  static_cast<unsigned>(i));
    }
    const uint32_t now = CycleCount();
    // Unsigned subtraction stays right across one wrap of the counter: from 0xFFFFFFF0 to 0x10
    // gives 32. A node that runs for 2^32 counts or more loses whole wraps. Nodes past
    // kMaxTimedNodes run but are not recorded.
    if (i < kMaxTimedNodes) cycles[i] = now - mark;
    mark = now;
  }
  return kTfLiteOk;
}

const char* MicroInterpreter::node_name(size_t i) {
  // Returns an empty string for an index past the end, so a caller can print the result without a
  // null check. A custom name takes precedence over the built-in one.
  if (i >= operators_size()) return "";
  const TfLiteRegistration* r = nodes_[i].registration;
  if (r->custom_name != nullptr) return r->custom_name;
  return OpName(r->builtin_code);
}

size_t MicroInterpreter::inputs_size() const {
  // The allocated_ test comes first because subgraph_ may not be set before AllocateTensors has
  // run.
  return allocated_ && subgraph_->inputs() != nullptr ? subgraph_->inputs()->size() : 0;
}

size_t MicroInterpreter::outputs_size() const {
  return allocated_ && subgraph_->outputs() != nullptr ? subgraph_->outputs()->size() : 0;
}

TfLiteTensor* MicroInterpreter::input(size_t index) {
  // inputs_size is 0 until allocation succeeds, so this one test also covers a call made too
  // early.
  if (index >= inputs_size()) {
    Fail("Input index %u out of range (%u inputs)", static_cast<unsigned>(index),
         static_cast<unsigned>(inputs_size()));
    return nullptr;
  }
  // Maps a position in the subgraph's input list to a tensor index: with inputs {7, 2}, input(1)
  // is tensor 2. CheckIndexList has already verified the entries.
  return &tensors_[subgraph_->inputs()->Get(static_cast<flatbuffers::uoffset_t>(index))];
}

TfLiteTensor* MicroInterpreter::output(size_t index) {
  // Works as in input, with the subgraph's output list. The pointer refers to a record in the
  // arena, which a later AllocateTensors call writes again.
  if (index >= outputs_size()) {
    Fail("Output index %u out of range (%u outputs)", static_cast<unsigned>(index),
         static_cast<unsigned>(outputs_size()));
    return nullptr;
  }
  return &tensors_[subgraph_->outputs()->Get(static_cast<flatbuffers::uoffset_t>(index))];
}

TfLiteTensor* MicroInterpreter::tensor(size_t index) {
  // Here the index is the tensor's own number in the subgraph, not a position in the input or
  // output list. Intermediate tensors can share memory, so after Invoke their contents may belong
  // to a later tensor.
  if (index >= tensors_size()) {
    Fail("Tensor index %u out of range (%u tensors)", static_cast<unsigned>(index),
         static_cast<unsigned>(tensors_size()));
    return nullptr;
  }
  return &tensors_[index];
}

}  // namespace tflite
