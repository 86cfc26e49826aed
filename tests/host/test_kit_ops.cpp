// The kit's operators through the interpreter: models written by the model
// builder, one per operator and type from tables of shapes and options, run
// by MicroInterpreter with AllOpsResolver and compared with references
// computed here (int8 linear operators exactly, with the same rounding steps,
// and within one step of double-precision math; float bit for bit, in the
// kernels' documented order); the refusals of each prepare; and a small int8
// network end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model_builder.h"
#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {
// It sits at file scope because DebugLog is a plain C function that cannot reach the fixture.
// Since the tests of one process share it, SetUp and ExpectRefused empty it before they look at
// it.
std::vector<std::string> g_log;  // every DebugLog call, in order
}  // namespace

// This supplies the platform hook through which the error reporter prints. The text is copied into
// a std::string, so the reporter may reuse its buffer after the call. The refusal tests compare
// one element of the log with a whole message, so they rely on a message arriving in a single
// call.
extern "C" void DebugLog(const char* s) { g_log.push_back(s); }

namespace {

namespace mb = model_builder;
using tflite::ActivationFunctionType;
using tflite::ActivationFunctionType_NONE;
using tflite::ActivationFunctionType_RELU;
using tflite::ActivationFunctionType_RELU6;
using tflite::ActivationFunctionType_RELU_N1_TO_1;
using tflite::BuiltinOperator;
using tflite::PaddingType;
using tflite::PaddingType_SAME;
using tflite::PaddingType_VALID;
using tflite::TensorType;
using tflite::TensorType_FLOAT32;
using tflite::TensorType_INT16;
using tflite::TensorType_INT32;
using tflite::TensorType_INT8;

// ---------------------------------------------------------------------------
// Data and references.

// Deterministic values for the tables' tensors.
class Rng {
 public:
  // The product wraps modulo 2^32, and as the multiplier is odd, different seeds start from
  // different states. The added 1 makes seed 0 start at state 1; a state of 0 would stay 0 through
  // the shifts in Next and yield zeros for ever.
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    // The three shift-and-xor steps change the state in place, and their order and distances fix
    // the sequence. From state 1 the first leaves 8193, the second leaves it as it is, and the
    // third gives 270369.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Both ends can be drawn, and hi must not be below lo. For -128 to 127 the divisor is 256, so a
  // draw of 270369 leaves remainder 33 and gives -95. A range spanning all of int32 would make the
  // divisor 0.
  int32_t Int(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
  }
  // The draw is cut to 65536 levels and divided by 65535, so 0 gives lo and 65535 gives the top of
  // the range. Between -2 and 2 neighbouring values are about 0.00006 apart.
  float Float(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() % 65536u) / 65535.0f;
  }
  // The default covers the whole int8 range, which suits activations. Callers that make weights
  // pass -127 as the lower bound, so that weights stay symmetric around their zero point of 0.
  std::vector<int8_t> Int8s(size_t n, int32_t lo = -128, int32_t hi = 127) {
    std::vector<int8_t> v(n);
    for (auto& x : v) x = static_cast<int8_t>(Int(lo, hi));
    return v;
  }
  // One draw per element, in index order. Adding or removing a draw anywhere shifts all values
  // drawn later from the same generator, and with them the data of the later cases that share it.
  std::vector<float> Floats(size_t n, float lo, float hi) {
    std::vector<float> v(n);
    for (auto& x : v) x = Float(lo, hi);
    return v;
  }

 private:
  uint32_t s_;
};

uint32_t Bits(float f) {
  uint32_t u;
  // Copying the bytes reads the representation without breaking the aliasing rules. Comparing bits
  // is stricter than comparing floats: 0.0 and -0.0 differ here, and a NaN equals a NaN with the
  // same bits.
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The values as the bytes of a constant of `type` (for refusals of a wrong
// type, the data still fits the shape).
template <typename T>
std::vector<uint8_t> OfType(TensorType type, const std::vector<T>& v) {
  // Elements are converted one by one, not reinterpreted, so the byte count follows the new type.
  // Bias values up to 20000 do not survive the narrowing to int8, which does no harm because those
  // models are refused before they run.
  switch (type) {
    case TensorType_FLOAT32:
      return mb::Bytes(std::vector<float>(v.begin(), v.end()));
    case TensorType_INT32:
      return mb::Bytes(std::vector<int32_t>(v.begin(), v.end()));
    case TensorType_INT16:
      return mb::Bytes(std::vector<int16_t>(v.begin(), v.end()));
    default:
      return mb::Bytes(std::vector<int8_t>(v.begin(), v.end()));
  }
}

// A shape without dimensions counts as one element, and a dimension of 0 makes the whole count 0.
// For {1, 5, 5, 3} the result is 75. Dimensions must not be negative, as the cast would turn them
// into huge factors.
size_t Count(const std::vector<int32_t>& shape) {
  size_t n = 1;
  for (int32_t d : shape) n *= static_cast<size_t>(d);
  return n;
}

// The fused activation in float, as the kernels apply it after the bias.
float ActivateF(float v, ActivationFunctionType a) {
  // The comparisons are written so that -0.0 and NaN pass through unchanged, because neither is
  // less than a bound. The results are compared by bits, so a form that returned 0.0 for -0.0
  // would not be equivalent.
  switch (a) {
    case ActivationFunctionType_RELU:
      return v < 0.0f ? 0.0f : v;
    case ActivationFunctionType_RELU_N1_TO_1:
      return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    case ActivationFunctionType_RELU6:
      return v < 0.0f ? 0.0f : (v > 6.0f ? 6.0f : v);
    default:
      return v;
  }
}

// The activation's bounds in quantized output values: zp + round(bound /
// scale), halves away from zero, within the int8 range.
void RangeQ(ActivationFunctionType a, double scale, int32_t zp, int32_t* lo, int32_t* hi) {
  // The clamp is done in double before the cast, so a bound far outside int8 cannot overflow the
  // integer. With scale 1/60 and zero point 5, the bounds -1 and 1 become -55 and 65.
  auto q = [&](double v) {
    const double r = zp + std::round(v / scale);
    return static_cast<int32_t>(std::min(127.0, std::max(-128.0, r)));
  };
  *lo = -128;
  *hi = 127;
  // Real zero maps to the zero point, so with zero point 5 both activations start at 5. A plain
  // RELU keeps 127 as its upper end.
  if (a == ActivationFunctionType_RELU || a == ActivationFunctionType_RELU6) *lo = q(0.0);
  // The upper bound can fall beyond int8: with scale 0.04 and zero point 5, six lies 150 steps up
  // at 155, which q cuts to 127. The operator then saturates before it reaches 6.
  if (a == ActivationFunctionType_RELU6) *hi = q(6.0);
  if (a == ActivationFunctionType_RELU_N1_TO_1) *lo = q(-1.0), *hi = q(1.0);
}

// An int8 output of a linear operator: the integer accumulator acc times the
// real multiplier m, + zp, clamped. `fixed` applies m as the format encodes
// it (QuantizeMultiplier, MultiplyByQuantizedMultiplier); `real` rounds the
// double product.
struct Requant {
  int32_t fixed;
  int32_t real;
};
// Both results get the same clamp, so they can be compared after saturation too. With acc 1000, m
// 0.01 and zp 5 each gives 15. Callers expect the kernel to equal `fixed` and to lie within one
// step of `real`, which ties the fixed-point path to the exact mathematics.
Requant RequantRef(int64_t acc, double m, int32_t zp, int32_t lo, int32_t hi) {
  int32_t qm = 0;
  int shift = 0;
  // A multiplier that cannot be encoded marks the running test as failed, but the function carries
  // on with whatever qm and shift hold, since an EXPECT does not return.
  EXPECT_TRUE(tflite::QuantizeMultiplier(m, &qm, &shift));
  // The accumulator is narrowed to int32 here, so the 64-bit sum of the caller must fit. The
  // tables keep it small: 27 products of at most 130 times 127 plus a bias of 20000 stay below
  // half a million.
  const int32_t fixed =
      tflite::MultiplyByQuantizedMultiplier(static_cast<int32_t>(acc), qm, shift) + zp;
  // The zero point is added after rounding, and the order matters at halves. A product of -2.5
  // with zero point 5 rounds to -3 and gives 2, while rounding the sum 2.5 would give 3.
  const double real = std::round(static_cast<double>(acc) * m) + zp;
  // The explicit double in min and max is needed because hi and lo are integers; the cast back
  // follows the clamp, so the value always fits.
  return {std::min(hi, std::max(lo, fixed)),
          static_cast<int32_t>(std::min<double>(hi, std::max<double>(lo, real)))};
}

// Input and output scales for random int8 data through `taps` products of
// weights with scales near 0.017: the results spread over the output range,
// or over the activation's range when it is narrow.
void ScalesFor(ActivationFunctionType a, float taps, float* input_scale, float* output_scale) {
  // The spread is in units of the input scale. Independent products add up by their variances, so
  // it grows with the square root of taps; int8 values drawn evenly over their range deviate by
  // about 74. For 27 taps it is about 477.
  const float spread = 0.017f * std::sqrt(taps) * 74.0f * 73.0f;  // one standard deviation
  // input_scale is read or overwritten depending on the activation. The two bounded ones choose it
  // anew, so that one standard deviation is 0.8 or 4.0 in real units and many results land between
  // the bounds.
  switch (a) {
    case ActivationFunctionType_RELU_N1_TO_1:
      *input_scale = 0.8f / spread;
      *output_scale = 1.0f / 60.0f;
      break;
    case ActivationFunctionType_RELU6:
      *input_scale = 4.0f / spread;
      *output_scale = 6.0f / 150.0f;
      break;
    // Without an upper bound the caller's input scale stays, and the output scale makes one
    // standard deviation 50 steps. With input scale 0.05 and 27 taps that is 0.05 * 477 / 50,
    // about 0.48.
    default:
      *output_scale = *input_scale * spread / 50.0f;
      break;
  }
}

// Most results of an activation without clamp, and a good share of the
// others, lie strictly inside the range: the arithmetic is seen, not the
// clamps alone.
void ExpectSpread(ActivationFunctionType a, size_t inside, size_t total) {
  // `inside` counts results strictly between the clamps. For 100 outputs without activation at
  // least 51 must be inside.
  if (a == ActivationFunctionType_NONE) {
    EXPECT_GT(inside * 2, total);
  } else {
    // For 21 outputs at least 5 must be inside, as 4 * 5 is not above 21. The second check asks
    // for at least one clamped result, so the activation's bounds are exercised as well.
    EXPECT_GT(inside * 5, total);
    EXPECT_LT(inside, total);
  }
}

// ---------------------------------------------------------------------------
// Running a model.

class KitOps : public ::testing::Test {
 protected:
  // The log outlives a single test, and several tests assert that it is empty after a good run, so
  // text left by an earlier test would fail them.
  void SetUp() override { g_log.clear(); }

  // Loads a serialized model into the fixture and leaves a fresh interpreter ready for SetInput
  // and Invoke when the result is kTfLiteOk. Callers check that status first, as a refused model
  // has no usable tensors. The default uses the whole arena; the arena test passes smaller sizes.
  TfLiteStatus Allocate(const std::vector<uint8_t>& blob, size_t arena_size = sizeof(arena_)) {
    EXPECT_LE(blob.size(), sizeof(model_));
    // The interpreter reads the model in place, so the bytes must outlive this call, while callers
    // often pass a temporary. The copy into model_ gives them that lifetime and alignment. The
    // bound keeps an oversized blob from overrunning the buffer, since the EXPECT above only
    // records the failure.
    std::memcpy(model_, blob.data(), std::min(blob.size(), sizeof(model_)));
    // The old interpreter is destroyed before the new one takes over the same arena. The arena
    // itself is not cleared, so a new model starts on the bytes of the previous one.
    interpreter_.reset();
    interpreter_.emplace(tflite::GetModel(model_), resolver_, arena_, arena_size, &reporter_);
    return interpreter_->AllocateTensors();
  }

  template <typename T>
  void SetInput(size_t i, const std::vector<T>& v) {
    // Requires a successful Allocate. The asserts return from this helper, not from the calling
    // test, so after a failure the test goes on with the input unset.
    TfLiteTensor* t = interpreter_->input(i);
    ASSERT_NE(t, nullptr);
    // The check covers the size in bytes, not the tensor's type, and it guards the copy below. The
    // reshape test depends on this when it fills a float tensor with raw int8 bytes.
    ASSERT_EQ(t->bytes, v.size() * sizeof(T));
    std::memcpy(t->data.raw, v.data(), t->bytes);
  }

  template <typename T>
  std::vector<T> Output(size_t i) {
    // The result is a copy, so it stays valid after the next Allocate reuses the arena. A missing
    // tensor gives an empty vector, because a gtest ASSERT cannot be used in a function that
    // returns a value; the callers' comparison of size or contents then fails.
    const TfLiteTensor* t = interpreter_->output(i);
    if (t == nullptr) return {};
    std::vector<T> v(t->bytes / sizeof(T));
    std::memcpy(v.data(), t->data.raw_const, t->bytes);
    return v;
  }

  // The pieces are joined without separators. The text is attached to failed assertions, so that a
  // refusal shows its reason.
  std::string Log() const {
    std::string s;
    for (const std::string& line : g_log) s += line;
    return s;
  }

  // Allocation fails and the first line reported is `message`.
  void ExpectRefused(const std::vector<uint8_t>& blob, const std::string& message) {
    // Earlier allocations of the same test may have logged, and the check below must see this
    // model's first message.
    g_log.clear();
    EXPECT_EQ(Allocate(blob), kTfLiteError);
    // Indexing an empty vector would be undefined, so a silent failure stops here.
    ASSERT_FALSE(g_log.empty());
    // The match is on the full text, numbers included, so a change of wording in a kernel shows up
    // here. Later lines are not compared; they appear in the failure output.
    EXPECT_EQ(g_log[0], message) << Log();
  }

  // The interpreter receives pointers or references to the members declared here, so it comes
  // last: members are destroyed in reverse order, and it goes before what it uses.
  tflite::MicroErrorReporter reporter_;
  tflite::ops::micro::AllOpsResolver resolver_;
  // A model must fit these 65536 bytes. The alignment lets the tensor data inside the serialized
  // model be read in place.
  alignas(16) uint8_t model_[65536];
  alignas(16) uint8_t arena_[65536];
  // It is optional because each model needs a newly constructed interpreter, and none exists
  // before the first Allocate.
  std::optional<tflite::MicroInterpreter> interpreter_;
};

// ---------------------------------------------------------------------------
// CONV_2D and DEPTHWISE_CONV_2D.

struct ConvCase {
  // The name goes into the failure trace, so it should tell the case apart from its neighbours.
  const char* name;
  bool depthwise;
  std::vector<int32_t> input;  // NHWC
  // The kernel's height and width before dilation; OutSize derives the span it really covers.
  int32_t kh, kw;
  int32_t channels;  // CONV_2D: output channels; DEPTHWISE_CONV_2D: depth multiplier
  int32_t stride_h, stride_w, dilation_h, dilation_w;
  PaddingType padding;
  ActivationFunctionType activation;
  // True gives one weight scale per output channel, false a single scale for all weights. The bias
  // follows the same choice.
  bool per_channel;
  // When false, the operator gets two inputs and the accumulator starts at zero.
  bool bias;
};

// Entries 0 and 4 also serve the refusal test, whose expected messages contain their shapes, and
// entry 0 the arena test. Moving or reshaping those two breaks these tests. The numbers follow the
// field order: kernel, channels, strides, dilations.
const ConvCase kConvCases[] = {
    {"conv 3x3 same",
     false,
     {1, 5, 5, 3},
     3,
     3,
     4,
     1,
     1,
     1,
     1,
     PaddingType_SAME,
     ActivationFunctionType_NONE,
     true,
     true},
    {"conv 3x3 valid stride 2 relu",
     false,
     {2, 7, 6, 2},
     3,
     3,
     3,
     2,
     2,
     1,
     1,
     PaddingType_VALID,
     ActivationFunctionType_RELU,
     true,
     true},
    {"conv 2x3 same strides 2x1 dilated relu6",
     false,
     {1, 6, 7, 3},
     2,
     3,
     2,
     2,
     1,
     2,
     2,
     PaddingType_SAME,
     ActivationFunctionType_RELU6,
     true,
     true},
    {"conv 1x1 per tensor no bias relu1",
     false,
     {1, 4, 4, 5},
     1,
     1,
     3,
     1,
     1,
     1,
     1,
     PaddingType_VALID,
     ActivationFunctionType_RELU_N1_TO_1,
     false,
     false},
    {"depthwise 3x3 same",
     true,
     {1, 5, 5, 3},
     3,
     3,
     1,
     1,
     1,
     1,
     1,
     PaddingType_SAME,
     ActivationFunctionType_NONE,
     true,
     true},
    {"depthwise 3x3 multiplier 2 stride 2 relu",
     true,
     {2, 6, 5, 2},
     3,
     3,
     2,
     2,
     2,
     1,
     1,
     PaddingType_SAME,
     ActivationFunctionType_RELU,
     true,
     true},
    {"depthwise 2x2 valid dilated relu6",
     true,
     {1, 6, 6, 4},
     2,
     2,
     1,
     1,
     1,
     2,
     2,
     PaddingType_VALID,
     ActivationFunctionType_RELU6,
     true,
     true},
    {"depthwise per tensor no bias",
     true,
     {1, 4, 3, 2},
     3,
     2,
     3,
     1,
     2,
     1,
     1,
     PaddingType_SAME,
     ActivationFunctionType_NONE,
     false,
     false},
};

int32_t OutSize(int32_t in, int32_t k, int32_t stride, int32_t dilation, PaddingType p,
                int32_t* pad) {
  // Dilation spreads the taps without adding any: 3 taps with dilation 2 span 5 cells.
  const int32_t extent = dilation * (k - 1) + 1;
  if (p == PaddingType_VALID) {
    *pad = 0;
    // Counts the positions where the whole span fits; the input must be at least as long as the
    // span. For 7 cells, 3 taps and stride 2 the result is 3, for 6 cells it is 2.
    return (in - extent) / stride + 1;
  }
  // SAME padding rounds in / stride up, whatever the kernel. The total padding is then halved, and
  // an odd cell falls at the end: 6 cells, span 3 and stride 2 give 3 outputs, one cell of padding
  // in total and 0 in front. A stride longer than the span can make the total negative, hence the
  // max.
  const int32_t out = (in + stride - 1) / stride;
  *pad = std::max(0, ((out - 1) * stride + extent - in) / 2);
  return out;
}

// The geometry of a case: output shape and the taps of each output position.
struct ConvGeometry {
  // All values derive from the case, so model and reference work from the same geometry. The
  // paddings are the cells in front of the input; those behind it are implied by the taps
  // ForEachTap skips.
  int32_t n, h, w, cin, cout, oh, ow, pad_top, pad_left;
  std::vector<int32_t> filter_shape, output_shape;
  int32_t weight_axis;  // the output-channel axis of the weights
};

ConvGeometry Geometry(const ConvCase& c) {
  ConvGeometry g;
  g.n = c.input[0], g.h = c.input[1], g.w = c.input[2], g.cin = c.input[3];
  // Each depthwise input channel yields `channels` outputs, so 2 input channels with multiplier 3
  // give 6. For a normal convolution the count is given directly.
  g.cout = c.depthwise ? g.cin * c.channels : c.channels;
  g.oh = OutSize(g.h, c.kh, c.stride_h, c.dilation_h, c.padding, &g.pad_top);
  g.ow = OutSize(g.w, c.kw, c.stride_w, c.dilation_w, c.padding, &g.pad_left);
  // The layouts differ: normal weights hold the output channel first and the input channel last,
  // depthwise weights have a leading 1 and the output channel last. weight_axis and the index
  // formulas in ForEachTap follow from this.
  g.filter_shape = c.depthwise ? std::vector<int32_t>{1, c.kh, c.kw, g.cout}
                               : std::vector<int32_t>{g.cout, c.kh, c.kw, g.cin};
  g.output_shape = {g.n, g.oh, g.ow, g.cout};
  g.weight_axis = c.depthwise ? 3 : 0;
  return g;
}

// Visits the taps of output (b, oy, ox, oc) in the kernels' order (ky, kx,
// then input channel for CONV_2D), giving input and weight indices.
template <typename F>
void ForEachTap(const ConvCase& c, const ConvGeometry& g, int32_t b, int32_t oy, int32_t ox,
                int32_t oc, F&& f) {
  // Taps outside the input are skipped. This equals padding with real zero, as a padded int8 cell
  // would hold the zero point and add (zp - zp) * weight = 0. The visiting order matters for
  // float, where sums taken in another order can differ in their last bits.
  for (int32_t ky = 0; ky < c.kh; ++ky) {
    // With one row of padding, the first tap of output row 0 falls on row -1 and is dropped.
    const int32_t iy = oy * c.stride_h - g.pad_top + ky * c.dilation_h;
    if (iy < 0 || iy >= g.h) continue;
    for (int32_t kx = 0; kx < c.kw; ++kx) {
      const int32_t ix = ox * c.stride_w - g.pad_left + kx * c.dilation_w;
      if (ix < 0 || ix >= g.w) continue;
      // The index of the pixel's first channel in NHWC order, computed in size_t. Row 1, column 2
      // of a 5-wide, 3-channel image starts at (1 * 5 + 2) * 3 = 21.
      const size_t pixel = ((static_cast<size_t>(b) * g.h + iy) * g.w + ix) * g.cin;
      if (c.depthwise) {
        // The division finds the one input channel an output reads: with multiplier 3, outputs 3
        // to 5 read channel 1. The weights have the output channel as their fastest index.
        f(pixel + oc / c.channels, (static_cast<size_t>(ky) * c.kw + kx) * g.cout + oc);
      } else {
        // A normal convolution sums over all input channels of the pixel, and these lie next to
        // each other in both the input and the weights.
        for (int32_t ic = 0; ic < g.cin; ++ic) {
          f(pixel + ic, ((static_cast<size_t>(oc) * c.kh + ky) * c.kw + kx) * g.cin + ic);
        }
      }
    }
  }
}

template <typename F>
void ForEachOutput(const ConvGeometry& g, F&& f) {
  // The nesting follows memory order, channel fastest. Callers rely on it: they count outputs with
  // a running index or append results to a vector.
  for (int32_t b = 0; b < g.n; ++b)
    for (int32_t oy = 0; oy < g.oh; ++oy)
      for (int32_t ox = 0; ox < g.ow; ++ox)
        for (int32_t oc = 0; oc < g.cout; ++oc) f(b, oy, ox, oc);
}

BuiltinOperator ConvCode(const ConvCase& c) {
  return c.depthwise ? tflite::BuiltinOperator_DEPTHWISE_CONV_2D : tflite::BuiltinOperator_CONV_2D;
}

mb::Options ConvOptions(const ConvCase& c) {
  if (c.depthwise) {
    mb::DepthwiseConv2D o;
    o.padding = c.padding, o.stride_h = c.stride_h, o.stride_w = c.stride_w;
    // For a depthwise case `channels` is the multiplier and belongs to the options. A normal
    // convolution has no such option; its output channels show in the weights' shape.
    o.depth_multiplier = c.channels;
    o.fused_activation_function = c.activation;
    o.dilation_h_factor = c.dilation_h, o.dilation_w_factor = c.dilation_w;
    return o;
  }
  mb::Conv2D o;
  o.padding = c.padding, o.stride_h = c.stride_h, o.stride_w = c.stride_w;
  o.fused_activation_function = c.activation;
  o.dilation_h_factor = c.dilation_h, o.dilation_w_factor = c.dilation_w;
  return o;
}

// An int8 convolution model and its data: per-channel weight scales, bias
// with scale input_scale * weight_scale, an output scale that spreads the
// results over the int8 range.
struct ConvInt8Model {
  std::vector<int8_t> input, weights;
  std::vector<int32_t> bias;
  // The references use these scales, while the model gets weights_quant and bias_quant below. A
  // test that changes the latter therefore leaves the reference values as they were.
  std::vector<float> weight_scales;
  // The input scale is a starting value that ScalesFor replaces for the bounded activations; the
  // output scale is always computed there.
  float input_scale = 0.05f, output_scale = 0;
  // Both zero points differ from 0, so an offset that is left out or has the wrong sign changes
  // the results.
  int32_t input_zp = -3, output_zp = 5;
  // What the model's tensors get; tests of refusals change them.
  TensorType input_type = TensorType_INT8, weights_type = TensorType_INT8;
  TensorType bias_type = TensorType_INT32, output_type = TensorType_INT8;
  // Starts as the geometry's shape. It is held separately, so a refusal test can declare a wrong
  // output while the weights still fit the input.
  std::vector<int32_t> output_shape;
  mb::Quantization weights_quant, bias_quant;
};

// The draws run in a fixed order: input, weights, weight scales, bias. The same case and seed
// therefore always give the same model, and the refusal cases all start from equal data.
ConvInt8Model MakeConvInt8(const ConvCase& c, const ConvGeometry& g, uint32_t seed) {
  Rng rng(seed);
  ConvInt8Model m;
  m.input = rng.Int8s(Count(c.input));
  m.weights = rng.Int8s(Count(g.filter_shape), -127, 127);
  // The number of scales must agree with the quantization chosen below: one per output channel or
  // a single one.
  const size_t scales = c.per_channel ? static_cast<size_t>(g.cout) : 1;
  m.weight_scales = rng.Floats(scales, 0.004f, 0.03f);
  // A depthwise output sums over one input channel, a normal one over all of them, so a 3x3 kernel
  // on 3 channels has 9 or 27 taps.
  const size_t taps = static_cast<size_t>(c.kh * c.kw * (c.depthwise ? 1 : g.cin));
  // This has to come before the bias scales are formed, because it may replace input_scale, and
  // the bias scale is the product of input and weight scale.
  ScalesFor(c.activation, static_cast<float>(taps), &m.input_scale, &m.output_scale);
  std::vector<float> bias_scales;
  for (float s : m.weight_scales) bias_scales.push_back(m.input_scale * s);
  // Without a bias the vector stays empty. The bias quantization is still filled in, but
  // BuildConvInt8 does not use it then.
  if (c.bias) {
    m.bias.resize(static_cast<size_t>(g.cout));
    // The range is of the same order as the sum of products, whose standard deviation for 27 taps
    // is about 28000, so the bias shifts results visibly without pushing them all into the clamps.
    for (auto& b : m.bias) b = rng.Int(-20000, 20000);
  }
  m.output_shape = g.output_shape;
  m.weights_quant = c.per_channel ? mb::PerChannel(m.weight_scales, g.weight_axis)
                                  : mb::PerTensor(m.weight_scales[0], 0);
  // The bias is a vector with one element per output channel, so its channel axis is 0 even where
  // the weights use axis 3.
  m.bias_quant = c.per_channel ? mb::PerChannel(bias_scales, 0) : mb::PerTensor(bias_scales[0], 0);
  return m;
}

std::vector<uint8_t> BuildConvInt8(const ConvCase& c, const ConvGeometry& g,
                                   const ConvInt8Model& m) {
  mb::ModelBuilder b;
  // Types, shapes and quantizations come from the model struct, not from the case, so that a
  // change made by a refusal test reaches the tensors.
  const int x = b.AddTensor("x", m.input_type, c.input, mb::PerTensor(m.input_scale, m.input_zp));
  const int w = b.AddConstant("w", m.weights_type, g.filter_shape,
                              OfType(m.weights_type, m.weights), m.weights_quant);
  int bias = -1;
  if (c.bias) {
    bias = b.AddConstant("b", m.bias_type, {g.cout}, OfType(m.bias_type, m.bias), m.bias_quant);
  }
  const int y =
      b.AddTensor("y", m.output_type, m.output_shape, mb::PerTensor(m.output_scale, m.output_zp));
  // The operator reads its inputs by position: data, weights, then the optional bias.
  std::vector<int32_t> inputs = {x, w};
  if (c.bias) inputs.push_back(bias);
  b.AddOperator(ConvCode(c), inputs, {y}, ConvOptions(c), 3);
  // The weights and bias are not listed as graph inputs; they are constants stored in the model.
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, ConvInt8MatchesTheIntegerReferenceExactly) {
  // Each case takes the next seed, so its data depends on its place in the table but not on how
  // many values the earlier cases drew.
  uint32_t seed = 1;
  for (const ConvCase& c : kConvCases) {
    SCOPED_TRACE(c.name);
    const ConvGeometry g = Geometry(c);
    const ConvInt8Model m = MakeConvInt8(c, g, seed++);
    ASSERT_EQ(Allocate(BuildConvInt8(c, g, m)), kTfLiteOk) << Log();
    SetInput(0, m.input);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<int8_t> out = Output<int8_t>(0);
    ASSERT_EQ(out.size(), Count(g.output_shape));
    int32_t lo, hi;
    // The bounds are the same for all output channels, since the output has a single scale and
    // zero point.
    RangeQ(c.activation, m.output_scale, m.output_zp, &lo, &hi);
    size_t i = 0, inside = 0;
    ForEachOutput(g, [&](int32_t b, int32_t oy, int32_t ox, int32_t oc) {
      // The sum is kept in 64 bits, so the reference itself cannot overflow while it adds. The
      // bias can go in first because the order does not matter for integers.
      int64_t acc = c.bias ? m.bias[static_cast<size_t>(oc)] : 0;
      ForEachTap(c, g, b, oy, ox, oc,
                 [&](size_t xi, size_t wi) { acc += (m.input[xi] - m.input_zp) * m.weights[wi]; });
      // Per-channel weights use the scale of the output channel, otherwise the single scale at
      // index 0.
      const double ws = m.weight_scales[c.per_channel ? static_cast<size_t>(oc) : 0];
      // The product and quotient are formed in double from the stored float scales. Rounding in
      // float on the way could change the encoded multiplier, and with it the exact comparison.
      const double mult = static_cast<double>(m.input_scale) * ws / m.output_scale;
      const Requant r = RequantRef(acc, mult, m.output_zp, lo, hi);
      // Equality with `fixed` checks the rounding steps; the next line checks that those steps
      // stay close to the true value, so a shared misconception in the fixed-point path would
      // show.
      EXPECT_EQ(out[i], r.fixed) << "output " << i;
      EXPECT_LE(std::abs(out[i] - r.real), 1) << "output " << i;
      // Results equal to a bound are not counted, as they may have been clamped.
      if (r.fixed > lo && r.fixed < hi) ++inside;
      ++i;
    });
    ExpectSpread(c.activation, inside, out.size());
    // A model that allocates and runs correctly must not print anything.
    EXPECT_TRUE(g_log.empty()) << Log();
  }
}

TEST_F(KitOps, ConvFloatMatchesThePlainLoopBitForBit) {
  uint32_t seed = 100;
  for (const ConvCase& c : kConvCases) {
    SCOPED_TRACE(c.name);
    const ConvGeometry g = Geometry(c);
    Rng rng(seed++);
    const std::vector<float> input = rng.Floats(Count(c.input), -2.0f, 2.0f);
    const std::vector<float> weights = rng.Floats(Count(g.filter_shape), -0.7f, 0.7f);
    // The bias is drawn even for cases that leave it out. The generator is created anew for each
    // case, so this has no effect on the others.
    const std::vector<float> bias = rng.Floats(static_cast<size_t>(g.cout), -1.0f, 1.0f);
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_FLOAT32, c.input);
    const int w = b.AddConstant("w", TensorType_FLOAT32, g.filter_shape, mb::Bytes(weights));
    std::vector<int32_t> inputs = {x, w};
    if (c.bias) inputs.push_back(b.AddConstant("b", TensorType_FLOAT32, {g.cout}, mb::Bytes(bias)));
    const int y = b.AddTensor("y", TensorType_FLOAT32, g.output_shape);
    b.AddOperator(ConvCode(c), inputs, {y}, ConvOptions(c));
    b.SetInputs({x});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
    SetInput(0, input);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<float> out = Output<float>(0);
    ASSERT_EQ(out.size(), Count(g.output_shape));
    size_t i = 0;
    ForEachOutput(g, [&](int32_t bn, int32_t oy, int32_t ox, int32_t oc) {
      float acc = 0.0f;
      ForEachTap(c, g, bn, oy, ox, oc, [&](size_t xi, size_t wi) {
        // The product is rounded to float on its own before the addition. A fused multiply-add
        // would round once, and its last bits could differ from the two-step result.
        const float p = input[xi] * weights[wi];
        acc = acc + p;
      });
      // In float the bias is added after all products, and the activation comes last. Starting
      // from the bias, as the integer reference does, could give other bits.
      if (c.bias) acc = acc + bias[static_cast<size_t>(oc)];
      EXPECT_EQ(Bits(out[i]), Bits(ActivateF(acc, c.activation))) << "output " << i;
      ++i;
    });
  }
}

TEST_F(KitOps, ConvRefusesWhatItsKernelCannotRun) {
  const ConvCase& conv = kConvCases[0];
  const ConvCase& dw = kConvCases[4];
  struct Case {
    const char* name;
    const ConvCase* c;
    // Applies one change to a valid model, so the expected message can be traced to that change.
    std::function<void(ConvInt8Model&)> change;
    std::string message;
  } cases[] = {
      {"INT16 input", &conv, [](ConvInt8Model& m) { m.input_type = TensorType_INT16; },
       "CONV_2D: input type INT16 (7) not supported, only FLOAT32 or INT8"},
      {"float weights", &conv, [](ConvInt8Model& m) { m.weights_type = TensorType_FLOAT32; },
       "CONV_2D: weights type FLOAT32 (0) not supported, expected INT8"},
      {"INT8 bias", &conv, [](ConvInt8Model& m) { m.bias_type = TensorType_INT8; },
       "CONV_2D: bias type INT8 (9) not supported, expected INT32"},
      {"output too small", &conv,
       [](ConvInt8Model& m) {
         // The correct output is 1x5x5x4, so one row is missing while the channel count still
         // agrees.
         m.output_shape = {1, 4, 5, 4};
       },
       "CONV_2D: output 1x4x5x4 does not fit input 1x5x5x3 and filter 3x3"},
      {"output 3-D", &conv,
       [](ConvInt8Model& m) {
         // The batch dimension is dropped; the check on the number of dimensions must come before
         // any that reads four of them.
         m.output_shape = {5, 5, 4};
       },
       "CONV_2D: input, weights and output must be 4-D, one is 3-D"},
      {"output channels differ", &conv,
       [](ConvInt8Model& m) {
         // The spatial size stays right, so that the channel check is the one that speaks.
         m.output_shape = {1, 5, 5, 5};
       },
       "CONV_2D: weights 4x3x3x3 do not fit 3 input and 5 output channels"},
      {"weights per channel along the wrong axis", &conv,
       [](ConvInt8Model& m) {
         // Three scales fit the input-channel dimension, which has length 3, so the number is
         // consistent with its axis and only the choice of axis is refused.
         m.weights_quant = mb::PerChannel({0.01f, 0.01f, 0.01f}, 3);
         m.bias_quant = mb::PerTensor(5e-4f, 0);
       },
       "CONV_2D: weights need 1 scale or 4 along dimension 0, have 3 along 3"},
      {"weights zero point not 0", &conv,
       [](ConvInt8Model& m) { m.weights_quant.zero_point[2] = 3; },
       "CONV_2D: weights zero point 2 is 3, must be 0"},
      {"bias per tensor with per-channel weights", &conv,
       [](ConvInt8Model& m) { m.bias_quant = mb::PerTensor(m.input_scale * 0.01f, 0); },
       "CONV_2D: bias needs 4 scales, has 1"},
      {"bias that can overflow the accumulator", &conv,
       [](ConvInt8Model& m) { m.bias[2] = 2147483000; },
       "CONV_2D: channel 2 can overflow the int32 accumulator"},
      {"empty input", &dw,
       [](ConvInt8Model& m) {
         // The input keeps its data here; the output's channel count of 0 is what makes a tensor
         // empty.
         m.output_shape = {1, 5, 5, 0};
       },
       "DEPTHWISE_CONV_2D: input, weights and output must not be empty"},
      {"depthwise channels do not fit", &dw,
       [](ConvInt8Model& m) {
         // Three input channels with multiplier 1 give three outputs, not four.
         m.output_shape = {1, 5, 5, 4};
       },
       "DEPTHWISE_CONV_2D: weights 1x3x3x3, depth_multiplier 1 do not fit 3 input and 4 output "
       "channels"},
      {"depthwise weights along the filter height", &dw,
       [](ConvInt8Model& m) { m.weights_quant.quantized_dimension = 1; },
       "DEPTHWISE_CONV_2D: weights need 1 scale or 3 along dimension 3, have 3 along 1"},
  };
  // The geometry comes from the unchanged case, and each pass builds a new model, so no change
  // carries over. The overflow case sets a bias 647 below the int32 maximum, so even a small sum
  // of products could pass the limit.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const ConvGeometry g = Geometry(*k.c);
    ConvInt8Model m = MakeConvInt8(*k.c, g, 7);
    k.change(m);
    ExpectRefused(BuildConvInt8(*k.c, g, m), k.message);
  }
  // A bias whose scale is not input_scale * weight_scale.
  const ConvGeometry g = Geometry(conv);
  ConvInt8Model m = MakeConvInt8(conv, g, 7);
  // Only channel 1 is altered, and its index appears in the message, which shows that the scales
  // are checked one by one.
  m.bias_quant.scale[1] *= 1.5f;
  g_log.clear();
  EXPECT_EQ(Allocate(BuildConvInt8(conv, g, m)), kTfLiteError);
  ASSERT_FALSE(g_log.empty());
  // rfind with position 0 succeeds only if the text begins with the prefix. The rest of the
  // message is left open because it prints scales that depend on the random data.
  EXPECT_EQ(g_log[0].rfind("CONV_2D: bias scale 1 is ", 0), 0u) << Log();
}

// Kernel data lies between the parameters and the activation area, and
// arena_used_bytes is the smallest arena that allocates.
TEST_F(KitOps, KernelDataIsCountedInTheArena) {
  const ConvCase& c = kConvCases[0];
  const ConvGeometry g = Geometry(c);
  const ConvInt8Model m = MakeConvInt8(c, g, 3);
  const std::vector<uint8_t> blob = BuildConvInt8(c, g, m);
  ASSERT_EQ(Allocate(blob), kTfLiteOk) << Log();
  // The used size becomes the arena size of the next two allocations, first exactly and then one
  // byte short.
  const size_t used = interpreter_->arena_used_bytes();
  const size_t area = interpreter_->activation_bytes();
  for (size_t i : {size_t{0}, size_t{1}}) {
    const TfLiteTensor* t = i == 0 ? interpreter_->input(0) : interpreter_->output(0);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(t->data.raw_const);
    // The activation area forms the last `area` bytes of the used part. A tensor that starts
    // earlier would overlap the parameters or the kernel data, and one that ends later would lie
    // outside the counted size.
    EXPECT_GE(p, arena_ + used - area);
    EXPECT_LE(p + t->bytes, arena_ + used);
  }
  SetInput(0, m.input);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
  // A copy of the result with the full arena, which survives the reallocation below and serves as
  // the reference for the tight one.
  const std::vector<int8_t> full = Output<int8_t>(0);

  ASSERT_EQ(Allocate(blob, used), kTfLiteOk) << Log();
  SetInput(0, m.input);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
  // Equal results show that the tight layout does not let activations overwrite kernel data.
  EXPECT_EQ(Output<int8_t>(0), full);

  g_log.clear();
  // One byte less must fail cleanly, and the message has to name both the need and the size given.
  EXPECT_EQ(Allocate(blob, used - 1), kTfLiteError);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log[0], "Arena too small: needs at least " + std::to_string(used) + " bytes, has " +
                          std::to_string(used - 1) + " (kernel data)")
      << Log();
}

// ---------------------------------------------------------------------------
// FULLY_CONNECTED.

struct FcCase {
  const char* name;
  std::vector<int32_t> input;
  // depth is the length of one input row. It must divide the input's element count, because the
  // batches are found by division.
  int32_t units, depth;
  ActivationFunctionType activation;
  bool per_channel;
  bool bias;
};

// The input need not be 2-D: {2, 2, 2, 4} holds 32 elements, which at depth 8 make 4 batches. The
// float test runs the same table, and the refusal test takes entry 0, whose sizes appear in its
// messages.
const FcCase kFcCases[] = {
    {"one batch", {1, 12}, 5, 12, ActivationFunctionType_NONE, true, true},
    {"three batches relu", {3, 20}, 7, 20, ActivationFunctionType_RELU, true, true},
    {"4-D input flattened relu6", {2, 2, 2, 4}, 6, 8, ActivationFunctionType_RELU6, true, true},
    {"per tensor no bias relu1", {2, 9}, 4, 9, ActivationFunctionType_RELU_N1_TO_1, false, false},
};

struct FcInt8Model {
  std::vector<int8_t> input, weights;
  std::vector<int32_t> bias;
  std::vector<float> weight_scales;
  // As with the convolutions, ScalesFor may replace the input scale and sets the output scale.
  float input_scale = 0.04f, output_scale = 0;
  int32_t input_zp = 7, output_zp = -9;
  TensorType input_type = TensorType_INT8, bias_type = TensorType_INT32;
  std::vector<int32_t> output_shape;
};

FcInt8Model MakeFcInt8(const FcCase& c, uint32_t seed) {
  Rng rng(seed);
  FcInt8Model m;
  m.input = rng.Int8s(Count(c.input));
  m.weights = rng.Int8s(static_cast<size_t>(c.units * c.depth), -127, 127);
  // One scale per unit, that is per row of the weights, or a single one.
  m.weight_scales = rng.Floats(c.per_channel ? static_cast<size_t>(c.units) : 1, 0.004f, 0.03f);
  // Each output sums over one row of the input, so the number of taps is the depth.
  ScalesFor(c.activation, static_cast<float>(c.depth), &m.input_scale, &m.output_scale);
  if (c.bias) {
    m.bias.resize(static_cast<size_t>(c.units));
    for (auto& b : m.bias) b = rng.Int(-20000, 20000);
  }
  // The output is always 2-D, batches by units. For the 4-D case that is 32 / 8 = 4 batches of 6.
  m.output_shape = {static_cast<int32_t>(Count(c.input)) / c.depth, c.units};
  return m;
}

std::vector<uint8_t> BuildFcInt8(const FcCase& c, const FcInt8Model& m) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", m.input_type, c.input, mb::PerTensor(m.input_scale, m.input_zp));
  const int w = b.AddConstant(
      "w", TensorType_INT8, {c.units, c.depth}, mb::Bytes(m.weights),
      c.per_channel ? mb::PerChannel(m.weight_scales, 0) : mb::PerTensor(m.weight_scales[0], 0));
  std::vector<int32_t> inputs = {x, w};
  if (c.bias) {
    std::vector<float> bias_scales;
    // The bias scales are computed at build time from the current input scale. A change to
    // input_scale after MakeFcInt8 therefore needs no further update, unlike in ConvInt8Model,
    // which stores them.
    for (float s : m.weight_scales) bias_scales.push_back(m.input_scale * s);
    inputs.push_back(b.AddConstant(
        "b", m.bias_type, {c.units}, OfType(m.bias_type, m.bias),
        c.per_channel ? mb::PerChannel(bias_scales, 0) : mb::PerTensor(bias_scales[0], 0)));
  }
  const int y =
      b.AddTensor("y", TensorType_INT8, m.output_shape, mb::PerTensor(m.output_scale, m.output_zp));
  mb::FullyConnected o;
  o.fused_activation_function = c.activation;
  b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, inputs, {y}, o, 4);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, FullyConnectedInt8MatchesTheIntegerReferenceExactly) {
  uint32_t seed = 200;
  for (const FcCase& c : kFcCases) {
    SCOPED_TRACE(c.name);
    const FcInt8Model m = MakeFcInt8(c, seed++);
    ASSERT_EQ(Allocate(BuildFcInt8(c, m)), kTfLiteOk) << Log();
    SetInput(0, m.input);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<int8_t> out = Output<int8_t>(0);
    const size_t batches = Count(c.input) / static_cast<size_t>(c.depth);
    ASSERT_EQ(out.size(), batches * static_cast<size_t>(c.units));
    int32_t lo, hi;
    RangeQ(c.activation, m.output_scale, m.output_zp, &lo, &hi);
    size_t inside = 0;
    for (size_t bt = 0; bt < batches; ++bt) {
      for (size_t o = 0; o < static_cast<size_t>(c.units); ++o) {
        int64_t acc = c.bias ? m.bias[o] : 0;
        for (size_t k = 0; k < static_cast<size_t>(c.depth); ++k) {
          // The weights are stored as one row of `depth` values per unit, so unit o starts at o *
          // depth, just as batch bt starts at bt * depth in the input.
          acc += (m.input[bt * c.depth + k] - m.input_zp) * m.weights[o * c.depth + k];
        }
        const double ws = m.weight_scales[c.per_channel ? o : 0];
        const Requant r = RequantRef(acc, static_cast<double>(m.input_scale) * ws / m.output_scale,
                                     m.output_zp, lo, hi);
        const int32_t got = out[bt * c.units + o];
        EXPECT_EQ(got, r.fixed) << bt << "," << o;
        EXPECT_LE(std::abs(got - r.real), 1) << bt << "," << o;
        if (r.fixed > lo && r.fixed < hi) ++inside;
      }
    }
    ExpectSpread(c.activation, inside, out.size());
  }
}

TEST_F(KitOps, FullyConnectedRefusesMixedTypesAndBadQuantization) {
  const FcCase& c = kFcCases[0];
  struct Case {
    const char* name;
    std::function<void(FcInt8Model&)> change;
    std::string message;
  } cases[] = {
      {"float input with int8 weights", [](FcInt8Model& m) { m.input_type = TensorType_FLOAT32; },
       "FULLY_CONNECTED: type FLOAT32 (0) not supported, only INT8"},
      {"INT8 bias", [](FcInt8Model& m) { m.bias_type = TensorType_INT8; },
       "FULLY_CONNECTED: type INT8 (9) not supported, only INT32"},
      {"output too long",
       [](FcInt8Model& m) {
         // Six elements are not a multiple of the 5 units, so no batch count can fit.
         m.output_shape = {1, 6};
       },
       "FULLY_CONNECTED: shapes do not fit (input 12, weights 5x12, bias 5, output 6 elements)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FcInt8Model m = MakeFcInt8(c, 9);
    k.change(m);
    ExpectRefused(BuildFcInt8(c, m), k.message);
  }
  // Weights per channel along the depth axis.
  mb::ModelBuilder b;
  // The weights are square, 3x3, so three scales would fit either axis; what is refused is the
  // quantized dimension alone.
  const int x = b.AddTensor("x", TensorType_INT8, {1, 3}, mb::PerTensor(0.1f, 0));
  const int w = b.AddConstant("w", TensorType_INT8, {3, 3}, mb::Bytes(std::vector<int8_t>(9, 1)),
                              mb::PerChannel({0.1f, 0.2f, 0.3f}, 1));
  const int y = b.AddTensor("y", TensorType_INT8, {1, 3}, mb::PerTensor(0.1f, 0));
  b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {x, w}, {y}, mb::FullyConnected{}, 4);
  b.SetInputs({x});
  b.SetOutputs({y});
  ExpectRefused(b.Build(),
                "FULLY_CONNECTED: weights need 1 scale or 3 along dimension 0, have 3 "
                "along 1");
  // Weights computed at run time.
  mb::ModelBuilder v;
  // The weights are an ordinary tensor listed among the graph inputs, so the model holds no data
  // for them. The types and shapes are otherwise valid, which leaves the constant check as the one
  // to fail.
  const int vx = v.AddTensor("x", TensorType_INT8, {1, 3}, mb::PerTensor(0.1f, 0));
  const int vw = v.AddTensor("w", TensorType_INT8, {2, 3}, mb::PerTensor(0.1f, 0));
  const int vy = v.AddTensor("y", TensorType_INT8, {1, 2}, mb::PerTensor(0.1f, 0));
  v.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {vx, vw}, {vy}, mb::FullyConnected{}, 4);
  v.SetInputs({vx, vw});
  v.SetOutputs({vy});
  ExpectRefused(v.Build(), "FULLY_CONNECTED: int8 weights and bias must be constant");
}

// ---------------------------------------------------------------------------
// AVERAGE_POOL_2D and MAX_POOL_2D.

struct PoolCase {
  const char* name;
  std::vector<int32_t> input;
  // Window height and width, then vertical and horizontal stride.
  int32_t fh, fw, sh, sw;
  PaddingType padding;
  ActivationFunctionType activation;
};

// Entry 0 is also the base of the refusal test. In the last entry the window covers the 3x4 plane
// exactly, so each channel is reduced to a single value.
const PoolCase kPoolCases[] = {
    {"2x2 stride 2 valid",
     {1, 6, 6, 3},
     2,
     2,
     2,
     2,
     PaddingType_VALID,
     ActivationFunctionType_NONE},
    {"3x3 stride 2 same relu",
     {2, 5, 7, 2},
     3,
     3,
     2,
     2,
     PaddingType_SAME,
     ActivationFunctionType_RELU},
    {"3x2 stride 1 same relu6",
     {1, 4, 5, 4},
     3,
     2,
     1,
     1,
     PaddingType_SAME,
     ActivationFunctionType_RELU6},
    {"whole plane relu1",
     {1, 3, 4, 5},
     3,
     4,
     1,
     1,
     PaddingType_VALID,
     ActivationFunctionType_RELU_N1_TO_1},
};

struct PoolGeometryRef {
  int32_t oh, ow, pad_top, pad_left;
  std::vector<int32_t> output;
};

PoolGeometryRef PoolGeometryOf(const PoolCase& c) {
  PoolGeometryRef g;
  // Pooling shares the size formula of the convolutions with dilation 1. On 5 rows, a window of 3
  // with stride 2 and SAME padding gives 3 outputs and one row of padding in front.
  g.oh = OutSize(c.input[1], c.fh, c.sh, 1, c.padding, &g.pad_top);
  g.ow = OutSize(c.input[2], c.fw, c.sw, 1, c.padding, &g.pad_left);
  g.output = {c.input[0], g.oh, g.ow, c.input[3]};
  return g;
}

// The window's cells inside the input, row by row, for output (b, oy, ox, ch).
template <typename F>
void ForEachCell(const PoolCase& c, const PoolGeometryRef& g, int32_t b, int32_t oy, int32_t ox,
                 int32_t ch, F&& f) {
  // Cells in the padding are not visited, so an average that counts its visits divides by the real
  // cells only. In the corner of the 3x3 SAME case 4 of 9 cells count. A maximum is likewise not
  // affected by padding.
  const int32_t h = c.input[1], w = c.input[2], cs = c.input[3];
  for (int32_t ky = 0; ky < c.fh; ++ky) {
    const int32_t iy = oy * c.sh - g.pad_top + ky;
    if (iy < 0 || iy >= h) continue;
    for (int32_t kx = 0; kx < c.fw; ++kx) {
      const int32_t ix = ox * c.sw - g.pad_left + kx;
      if (ix < 0 || ix >= w) continue;
      f(((static_cast<size_t>(b) * h + iy) * w + ix) * cs + ch);
    }
  }
}

// The output shape is a parameter of its own, so a test can declare one that does not fit the
// window.
std::vector<uint8_t> BuildPool(BuiltinOperator code, const PoolCase& c, TensorType type,
                               mb::Quantization in_q, mb::Quantization out_q,
                               std::vector<int32_t> output_shape) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", type, c.input, in_q);
  const int y = b.AddTensor("y", type, output_shape, out_q);
  mb::Pool2D o;
  o.padding = c.padding, o.stride_h = c.sh, o.stride_w = c.sw;
  o.filter_height = c.fh, o.filter_width = c.fw;
  o.fused_activation_function = c.activation;
  b.AddOperator(code, {x}, {y}, o, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, PoolsMatchTheirReferencesInFloatAndInt8) {
  uint32_t seed = 300;
  // Both operators go through the same cases, each with its own seed, and each case runs first in
  // float and then in int8 on the same fixture.
  for (const bool average : {true, false}) {
    const BuiltinOperator code =
        average ? tflite::BuiltinOperator_AVERAGE_POOL_2D : tflite::BuiltinOperator_MAX_POOL_2D;
    for (const PoolCase& c : kPoolCases) {
      SCOPED_TRACE(std::string(average ? "average " : "max ") + c.name);
      const PoolGeometryRef g = PoolGeometryOf(c);
      Rng rng(seed++);
      // float
      const std::vector<float> xf = rng.Floats(Count(c.input), -8.0f, 8.0f);
      ASSERT_EQ(Allocate(BuildPool(code, c, TensorType_FLOAT32, {}, {}, g.output)), kTfLiteOk)
          << Log();
      SetInput(0, xf);
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      const std::vector<float> of = Output<float>(0);
      ASSERT_EQ(of.size(), Count(g.output));
      // int8, input and output sharing scale 0.1 and zero point -6
      const std::vector<int8_t> xq = rng.Int8s(Count(c.input));
      ASSERT_EQ(Allocate(BuildPool(code, c, TensorType_INT8, mb::PerTensor(0.1f, -6),
                                   mb::PerTensor(0.1f, -6), g.output)),
                kTfLiteOk)
          << Log();
      SetInput(0, xq);
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      const std::vector<int8_t> oq = Output<int8_t>(0);
      ASSERT_EQ(oq.size(), Count(g.output));
      int32_t lo, hi;
      // The scale is the double 0.1 while the tensors hold a float, but the rounded bounds are
      // equal: six lies 60 steps above -6, at 54, in both.
      RangeQ(c.activation, 0.1, -6, &lo, &hi);
      size_t i = 0;
      for (int32_t b = 0; b < c.input[0]; ++b)
        for (int32_t oy = 0; oy < g.oh; ++oy)
          for (int32_t ox = 0; ox < g.ow; ++ox)
            for (int32_t ch = 0; ch < c.input[3]; ++ch, ++i) {
              // The starting values are the least possible ones, so the first cell visited
              // replaces them or equals them.
              float sum = 0.0f, maxf = -INFINITY;
              int32_t sumq = 0, maxq = -128, count = 0;
              ForEachCell(c, g, b, oy, ox, ch, [&](size_t k) {
                // The sum follows the cells row by row, the order the kernel documents, since the
                // float result is compared by bits.
                sum = sum + xf[k];
                maxf = std::max(maxf, xf[k]);
                sumq += xq[k];
                maxq = std::max<int32_t>(maxq, xq[k]);
                ++count;
              });
              const float ref = average ? sum / static_cast<float>(count) : maxf;
              EXPECT_EQ(Bits(of[i]), Bits(ActivateF(ref, c.activation))) << "output " << i;
              // Stored values can be averaged without removing the zero point, because input and
              // output share it and the scale. Halves go away from zero in the stored value: a sum
              // of -6 over 4 cells is -1.5 and becomes -2.
              const double avg = std::round(static_cast<double>(sumq) / count);
              const int32_t refq = average ? static_cast<int32_t>(avg) : maxq;
              // The clamp follows the rounding. It applies to the maximum too, which needs no
              // other arithmetic.
              EXPECT_EQ(oq[i], std::min(hi, std::max(lo, refq))) << "output " << i;
            }
    }
  }
}

TEST_F(KitOps, PoolsRefuseOtherQuantizationsTypesAndShapes) {
  const PoolCase& c = kPoolCases[0];
  const std::vector<int32_t> out = PoolGeometryOf(c).output;
  // Only the scales differ. Pooling does not rescale, so it can accept nothing but equal
  // quantizations.
  ExpectRefused(
      BuildPool(tflite::BuiltinOperator_AVERAGE_POOL_2D, c, TensorType_INT8,
                mb::PerTensor(0.1f, -6), mb::PerTensor(0.2f, -6), out),
      "AVERAGE_POOL_2D: input quantization (0.100000, -6) and output (0.200000, -6) must be the "
      "same");
  ExpectRefused(BuildPool(tflite::BuiltinOperator_MAX_POOL_2D, c, TensorType_INT16,
                          mb::PerTensor(0.1f, 0), mb::PerTensor(0.1f, 0), out),
                "MAX_POOL_2D: input type INT16 (7) not supported, only FLOAT32 or INT8");
  // The window gives 1x3x3x3, so the declared width of 2 is wrong. Float tensors carry no
  // quantization here, which is why both are empty.
  ExpectRefused(
      BuildPool(tflite::BuiltinOperator_MAX_POOL_2D, c, TensorType_FLOAT32, {}, {}, {1, 3, 2, 3}),
      "MAX_POOL_2D: output 1x3x2x3 does not fit input 1x6x6x3 and filter 2x2");
  ExpectRefused(
      BuildPool(tflite::BuiltinOperator_AVERAGE_POOL_2D, c, TensorType_FLOAT32, {}, {}, {3, 3, 3}),
      "AVERAGE_POOL_2D: input and output must be 4-D, are 4-D and 3-D");
}

// ---------------------------------------------------------------------------
// RESHAPE.

TEST_F(KitOps, ReshapeCopiesTheDataUnderItsNewShape) {
  struct Case {
    const char* name;
    TensorType type;
    // `output` is the shape the tensor declares, while new_shape is what the operator is told. A
    // -1 stands for the size that makes the counts agree: 30 elements as {-1, 5} give 6 rows.
    std::vector<int32_t> input, output;
    std::vector<int32_t> new_shape;  // options
    bool shape_input;                // new_shape as a constant second input instead
  } cases[] = {
      {"float 4-D to 2-D by options", TensorType_FLOAT32, {1, 2, 3, 4}, {1, 24}, {1, 24}, false},
      {"int8 with -1 in the options", TensorType_INT8, {2, 3, 5}, {6, 5}, {-1, 5}, false},
      {"int8 by a shape input", TensorType_INT8, {1, 12}, {3, 2, 2}, {3, -1, 2}, true},
      {"float without a shape", TensorType_FLOAT32, {4, 4}, {16}, {}, false},
  };
  Rng rng(400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::ModelBuilder b;
    // Input and output share one quantization, as reshaping moves bytes and cannot rescale.
    const mb::Quantization q =
        c.type == TensorType_INT8 ? mb::PerTensor(0.3f, 4) : mb::Quantization{};
    const int x = b.AddTensor("x", c.type, c.input, q);
    const int y = b.AddTensor("y", c.type, c.output, q);
    std::vector<int32_t> inputs = {x};
    mb::Reshape o;
    if (c.shape_input) {
      // The shape travels as an int32 constant, and the options keep an empty new_shape.
      inputs.push_back(b.AddConstant("shape", TensorType_INT32,
                                     {static_cast<int32_t>(c.new_shape.size())},
                                     mb::Bytes(c.new_shape)));
    } else {
      o.new_shape = c.new_shape;
    }
    b.AddOperator(tflite::BuiltinOperator_RESHAPE, inputs, {y}, o);
    b.SetInputs({x});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
    // The data is made as raw bytes even for float tensors, four per element. Some may form NaNs,
    // which is harmless because the output is read and compared as bytes too.
    const size_t bytes = Count(c.input) * (c.type == TensorType_INT8 ? 1 : 4);
    std::vector<int8_t> data = rng.Int8s(bytes);
    SetInput(0, data);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    EXPECT_EQ(Output<int8_t>(0), data);
  }
}

TEST_F(KitOps, ReshapeRefusesShapesThatDisagree) {
  struct Case {
    const char* name;
    // The input is always {2, 3, 4} with scale 0.3. Each entry breaks one rule: the second keeps
    // 24 elements and swaps the dimensions, the third changes the scale alone.
    std::vector<int32_t> output, new_shape;
    float output_scale;
    std::string message;
  } cases[] = {
      {"element counts differ",
       {1, 20},
       {1, 20},
       0.3f,
       "RESHAPE: input has 24 elements, output 20"},
      {"new_shape differs from the output",
       {4, 6},
       {6, 4},
       0.3f,
       "RESHAPE: new_shape does not match the output's 2-D shape"},
      {"quantization differs",
       {24},
       {24},
       0.6f,
       "RESHAPE: input and output quantization must be the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_INT8, {2, 3, 4}, mb::PerTensor(0.3f, 4));
    const int y = b.AddTensor("y", TensorType_INT8, c.output, mb::PerTensor(c.output_scale, 4));
    mb::Reshape o;
    o.new_shape = c.new_shape;
    b.AddOperator(tflite::BuiltinOperator_RESHAPE, {x}, {y}, o);
    b.SetInputs({x});
    b.SetOutputs({y});
    ExpectRefused(b.Build(), c.message);
  }
}

// ---------------------------------------------------------------------------
// SOFTMAX.

std::vector<uint8_t> BuildUnary(BuiltinOperator code, TensorType type,
                                const std::vector<int32_t>& shape, mb::Quantization in_q,
                                mb::Quantization out_q, mb::Options options = {},
                                std::vector<int32_t> output_shape = {}) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", type, shape, in_q);
  // An empty output_shape means the input's shape, so most callers leave it out and the shape
  // refusals pass their own.
  const int y = b.AddTensor("y", type, output_shape.empty() ? shape : output_shape, out_q);
  b.AddOperator(code, {x}, {y}, options, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, SoftmaxMatchesItsReferences) {
  struct Case {
    const char* name;
    std::vector<int32_t> shape;
    float beta;
    float input_scale;
    int32_t input_zp;
  } cases[] = {
      {"one row of 10", {1, 10}, 1.0f, 0.1f, 0},
      {"4 rows of 7, beta 0.5", {4, 7}, 0.5f, 0.05f, -20},
      {"4-D, sharp", {1, 2, 3, 5}, 2.0f, 0.2f, 10},
  };
  // One generator runs through all cases, so their data depends on the order of the table.
  Rng rng(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The softmax runs over the last dimension, and every row of that length is normalized on its
    // own.
    const size_t depth = static_cast<size_t>(c.shape.back());
    mb::Softmax o;
    o.beta = c.beta;
    // float, bit for bit: max, exp((x - max) * beta), sum in order, divide.
    const std::vector<float> xf = rng.Floats(Count(c.shape), -4.0f, 4.0f);
    ASSERT_EQ(Allocate(BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_FLOAT32, c.shape, {},
                                  {}, o)),
              kTfLiteOk)
        << Log();
    SetInput(0, xf);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<float> of = Output<float>(0);
    ASSERT_EQ(of.size(), xf.size());
    for (size_t row = 0; row < xf.size(); row += depth) {
      // Subtracting the row's maximum makes the largest exponent 0 for a positive beta, so no term
      // exceeds 1 and the sum cannot overflow. The reference must do the same to reach the same
      // bits.
      float max = xf[row];
      for (size_t i = 1; i < depth; ++i) max = std::max(max, xf[row + i]);
      std::vector<float> e(depth);
      float sum = 0.0f;
      for (size_t i = 0; i < depth; ++i) {
        e[i] = std::exp((xf[row + i] - max) * c.beta);
        sum = sum + e[i];
      }
      for (size_t i = 0; i < depth; ++i) EXPECT_EQ(Bits(of[row + i]), Bits(e[i] / sum)) << row + i;
    }
    // int8: within one step of the double-precision softmax.
    const std::vector<int8_t> xq = rng.Int8s(Count(c.shape));
    ASSERT_EQ(Allocate(BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_INT8, c.shape,
                                  mb::PerTensor(c.input_scale, c.input_zp),
                                  mb::PerTensor(1.0f / 256.0f, -128), o)),
              kTfLiteOk)
        << Log();
    SetInput(0, xq);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<int8_t> oq = Output<int8_t>(0);
    ASSERT_EQ(oq.size(), xq.size());
    for (size_t row = 0; row < xq.size(); row += depth) {
      std::vector<double> e(depth);
      double sum = 0.0;
      for (size_t i = 0; i < depth; ++i) {
        // The maximum need not be subtracted here, since the factor cancels in the quotient and
        // double has room: the sharpest case reaches 2.0 * 0.2 * 117 = 46.8 in the exponent.
        e[i] = std::exp(static_cast<double>(c.beta) * c.input_scale * (xq[row + i] - c.input_zp));
        sum += e[i];
      }
      for (size_t i = 0; i < depth; ++i) {
        // A probability of 1 would be 256 steps above -128, which is one more than int8 can hold,
        // so it is cut to 127.
        const double ref = std::min(127.0, std::round(e[i] / sum * 256.0) - 128.0);
        // The int8 result is compared with a tolerance of one step, so the test does not fix the
        // way the kernel approximates the exponential.
        EXPECT_LE(std::abs(oq[row + i] - ref), 1.0) << row + i;
      }
    }
  }
}

TEST_F(KitOps, SoftmaxRefusesOtherOutputQuantizationsAndShapes) {
  // A wrong scale with the right zero point is enough to be refused. The message prints 1/128 and
  // 1/256 with six decimals.
  ExpectRefused(
      BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_INT8, {1, 8}, mb::PerTensor(0.1f, 0),
                 mb::PerTensor(1.0f / 128.0f, -128), mb::Softmax{}),
      "SOFTMAX: output quantization (0.007813, -128) not supported, must be "
      "(0.003906, -128)");
  // Both shapes hold 8 elements, so a check of the count alone would let this pass.
  ExpectRefused(BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_FLOAT32, {1, 8}, {}, {},
                           mb::Softmax{}, {1, 4, 2}),
                "SOFTMAX: input and output shapes differ");
  ExpectRefused(
      BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_INT32, {1, 8}, {}, {}, mb::Softmax{}),
      "SOFTMAX: input type INT32 (2) not supported, only FLOAT32 or INT8");
  mb::Softmax negative;
  // The other settings are valid for int8, which leaves the sign of beta as the reason.
  negative.beta = -1.5f;
  ExpectRefused(BuildUnary(tflite::BuiltinOperator_SOFTMAX, TensorType_INT8, {1, 8},
                           mb::PerTensor(0.1f, 0), mb::PerTensor(1.0f / 256.0f, -128), negative),
                "SOFTMAX: beta -1.500000 not supported for INT8, must be 0 or more");
}

// ---------------------------------------------------------------------------
// LOGISTIC, TANH, RELU and RELU6.

struct UnaryOp {
  BuiltinOperator code;
  float (*f)(float);       // the float kernel's documented expression
  double (*real)(double);  // the exact function
  float out_scale;         // int8 output quantization: fixed for LOGISTIC and TANH
  int32_t out_zp;
};

// The table stores plain function pointers, and std::exp and std::tanh are overloaded, so these
// wrappers give each expression one signature. The float set must use float arithmetic throughout
// to match the kernels by bits.
float LogisticF(float x) { return 1.0f / (1.0f + std::exp(-x)); }
float TanhF(float x) { return std::tanh(x); }
// The order of the arguments counts: std::max returns its first argument when neither is smaller,
// so -0.0 stays -0.0.
float ReluF(float x) { return std::max(x, 0.0f); }
float Relu6F(float x) { return std::min(std::max(x, 0.0f), 6.0f); }
// The double set gives the exact curve for the int8 comparison, where the float rounding of the
// first set would only add noise.
double LogisticD(double x) { return 1.0 / (1.0 + std::exp(-x)); }
double TanhD(double x) { return std::tanh(x); }
double ReluD(double x) { return std::max(x, 0.0); }
double Relu6D(double x) { return std::min(std::max(x, 0.0), 6.0); }

// For the last two entries real zero sits at -100, and six lies 200 steps higher, at 100. This is
// below 127, so RELU6 shows a clamp that differs from int8 saturation.
const UnaryOp kUnaryOps[] = {
    {tflite::BuiltinOperator_LOGISTIC, LogisticF, LogisticD, 1.0f / 256.0f, -128},
    {tflite::BuiltinOperator_TANH, TanhF, TanhD, 1.0f / 128.0f, 0},
    {tflite::BuiltinOperator_RELU, ReluF, ReluD, 0.03f, -100},
    {tflite::BuiltinOperator_RELU6, Relu6F, Relu6D, 0.03f, -100},
};

TEST_F(KitOps, ActivationsMatchTheirReferences) {
  Rng rng(600);
  const std::vector<int32_t> shape = {2, 3, 4, 5};
  for (const UnaryOp& u : kUnaryOps) {
    SCOPED_TRACE(tflite::EnumNameBuiltinOperator(u.code));
    const std::vector<float> xf = rng.Floats(Count(shape), -8.0f, 8.0f);
    ASSERT_EQ(Allocate(BuildUnary(u.code, TensorType_FLOAT32, shape, {}, {})), kTfLiteOk) << Log();
    SetInput(0, xf);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<float> of = Output<float>(0);
    ASSERT_EQ(of.size(), xf.size());
    for (size_t i = 0; i < xf.size(); ++i) EXPECT_EQ(Bits(of[i]), Bits(u.f(xf[i]))) << i;

    // int8: every input value once, at two input quantizations.
    std::vector<int8_t> xq(256);
    // All 256 possible inputs in ascending order, so element i holds i - 128 and a failure names
    // the input value directly.
    for (int i = 0; i < 256; ++i) xq[static_cast<size_t>(i)] = static_cast<int8_t>(i - 128);
    // The first quantization spans -6.55 to 6.2 and reaches beyond 6, the second spans -1.76 to
    // 3.34 and does not. Together they cover RELU6 with and without its upper clamp.
    for (const auto& in : {std::pair<float, int32_t>{0.05f, 3}, {0.02f, -40}}) {
      ASSERT_EQ(
          Allocate(BuildUnary(u.code, TensorType_INT8, {256}, mb::PerTensor(in.first, in.second),
                              mb::PerTensor(u.out_scale, u.out_zp))),
          kTfLiteOk)
          << Log();
      SetInput(0, xq);
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      const std::vector<int8_t> oq = Output<int8_t>(0);
      ASSERT_EQ(oq.size(), xq.size());
      const bool relu =
          u.code == tflite::BuiltinOperator_RELU || u.code == tflite::BuiltinOperator_RELU6;
      for (size_t i = 0; i < 256; ++i) {
        const double real = static_cast<double>(in.first) * (xq[i] - in.second);
        // Rounding comes before the zero point is added, and saturation last, as in RequantRef.
        const double ref =
            std::min(127.0, std::max(-128.0, std::round(u.real(real) / u.out_scale) + u.out_zp));
        // The curved functions are held to one step only; the two linear ones must also match
        // exactly below.
        EXPECT_LE(std::abs(oq[i] - ref), 1.0) << "q " << static_cast<int>(xq[i]);
        if (relu) {
          // Linear: the fixed-point steps exactly.
          const int32_t lo = std::max(-128, u.out_zp);
          const int32_t hi =
              u.code == tflite::BuiltinOperator_RELU6
                  ? std::min<int32_t>(
                        127, u.out_zp + static_cast<int32_t>(std::round(6.0 / u.out_scale)))
                  : 127;
          // The multiplier takes input steps to output steps. For scale 0.05 it is about 1.67, so
          // this path also covers multipliers above 1, while 0.02 gives about 0.67.
          const Requant r = RequantRef(
              xq[i] - in.second, static_cast<double>(in.first) / u.out_scale, u.out_zp, lo, hi);
          EXPECT_EQ(oq[i], r.fixed) << "q " << static_cast<int>(xq[i]);
        }
      }
    }
  }
}

TEST_F(KitOps, ActivationsRefuseOtherTypesQuantizationsAndShapes) {
  // The output quantizations of the first two operators are fixed by their ranges, 0 to 1 and -1
  // to 1. This test gives each the one that belongs to the other.
  ExpectRefused(BuildUnary(tflite::BuiltinOperator_LOGISTIC, TensorType_INT8, {4},
                           mb::PerTensor(0.1f, 0), mb::PerTensor(1.0f / 128.0f, 0)),
                "LOGISTIC: output quantization (0.007813, 0) not supported, must be (0.003906, "
                "-128)");
  ExpectRefused(BuildUnary(tflite::BuiltinOperator_TANH, TensorType_INT8, {4},
                           mb::PerTensor(0.1f, 0), mb::PerTensor(1.0f / 256.0f, -128)),
                "TANH: output quantization (0.003906, -128) not supported, must be (0.007813, 0)");
  ExpectRefused(BuildUnary(tflite::BuiltinOperator_RELU, TensorType_INT16, {4},
                           mb::PerTensor(0.1f, 0), mb::PerTensor(0.1f, 0)),
                "RELU: input type INT16 (7) not supported, only FLOAT32 or INT8");
  ExpectRefused(
      BuildUnary(tflite::BuiltinOperator_RELU6, TensorType_FLOAT32, {4}, {}, {}, {}, {2, 2}),
      "RELU6: input and output shapes differ");
  // Mixed types: float input, int8 output.
  mb::ModelBuilder b;
  // The output's type is checked against the input's, so a float input asks for a float output
  // even though the int8 quantization is the proper one for this operator.
  const int x = b.AddTensor("x", TensorType_FLOAT32, {4});
  const int y = b.AddTensor("y", TensorType_INT8, {4}, mb::PerTensor(1.0f / 256.0f, -128));
  b.AddOperator(tflite::BuiltinOperator_LOGISTIC, {x}, {y});
  b.SetInputs({x});
  b.SetOutputs({y});
  ExpectRefused(b.Build(), "LOGISTIC: output type INT8 (9) not supported, expected FLOAT32");
}

// ---------------------------------------------------------------------------
// ADD and MUL.

struct BinaryCase {
  const char* name;
  // Both input shapes and the expected output shape; the shapes may differ in length.
  std::vector<int32_t> a, b, out;
  ActivationFunctionType activation;
};

// Entry 0 also serves the refusal of INT16. The second entry stretches both inputs at once, each
// along other axes.
const BinaryCase kBinaryCases[] = {
    {"same shapes", {2, 3, 4}, {2, 3, 4}, {2, 3, 4}, ActivationFunctionType_NONE},
    {"both broadcast relu", {1, 3, 1, 4}, {2, 1, 5, 1}, {2, 3, 5, 4}, ActivationFunctionType_RELU},
    {"one element relu6", {1}, {3, 5}, {3, 5}, ActivationFunctionType_RELU6},
    {"lower rank relu1", {4}, {2, 3, 4}, {2, 3, 4}, ActivationFunctionType_RELU_N1_TO_1},
};

// Index into an input of shape s (NHWC-padded) for output coordinates d.
size_t BroadcastIndex(const std::vector<int32_t>& s, const int32_t d[4]) {
  // Shapes are aligned at their last dimension and filled with 1 in front, so {4} becomes {1, 1,
  // 1, 4}. At most four dimensions fit.
  int32_t e[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size(); ++i) e[4 - s.size() + i] = s[i];
  size_t index = 0;
  // A dimension of size 1 is read at 0 for every output position. For shape {1, 3, 1, 4} and
  // position (1, 2, 3, 1) the index runs 0, 2, 2 and ends at 2 * 4 + 1 = 9.
  for (int k = 0; k < 4; ++k) index = index * e[k] + (e[k] == 1 ? 0 : d[k]);
  return index;
}

template <typename F>
void ForEachBroadcast(const BinaryCase& c, F&& f) {
  // The output is padded in the same way, and i counts its elements in memory order while the two
  // input indices may repeat.
  int32_t o[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < c.out.size(); ++i) o[4 - c.out.size() + i] = c.out[i];
  size_t i = 0;
  int32_t d[4];
  for (d[0] = 0; d[0] < o[0]; ++d[0])
    for (d[1] = 0; d[1] < o[1]; ++d[1])
      for (d[2] = 0; d[2] < o[2]; ++d[2])
        for (d[3] = 0; d[3] < o[3]; ++d[3]) f(i++, BroadcastIndex(c.a, d), BroadcastIndex(c.b, d));
}

std::vector<uint8_t> BuildBinary(BuiltinOperator code, const BinaryCase& c, TensorType type,
                                 mb::Quantization qa, mb::Quantization qb, mb::Quantization qo) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("a", type, c.a, qa);
  const int z = b.AddTensor("b", type, c.b, qb);
  const int y = b.AddTensor("y", type, c.out, qo);
  // The two operators have separate option types, although only the activation is set in either.
  if (code == tflite::BuiltinOperator_ADD) {
    mb::Add o;
    o.fused_activation_function = c.activation;
    b.AddOperator(code, {x, z}, {y}, o, 2);
  } else {
    mb::Mul o;
    o.fused_activation_function = c.activation;
    b.AddOperator(code, {x, z}, {y}, o, 2);
  }
  // Both operands are set at run time, so their order here is the order of the SetInput calls.
  b.SetInputs({x, z});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, AddAndMulMatchTheirReferences) {
  Rng rng(700);
  for (const bool mul : {false, true}) {
    const BuiltinOperator code = mul ? tflite::BuiltinOperator_MUL : tflite::BuiltinOperator_ADD;
    for (const BinaryCase& c : kBinaryCases) {
      SCOPED_TRACE(std::string(mul ? "MUL " : "ADD ") + c.name);
      // float, one rounding, then the activation
      const std::vector<float> af = rng.Floats(Count(c.a), -3.0f, 3.0f);
      const std::vector<float> bf = rng.Floats(Count(c.b), -3.0f, 3.0f);
      ASSERT_EQ(Allocate(BuildBinary(code, c, TensorType_FLOAT32, {}, {}, {})), kTfLiteOk) << Log();
      SetInput(0, af);
      SetInput(1, bf);
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      const std::vector<float> of = Output<float>(0);
      ASSERT_EQ(of.size(), Count(c.out));
      ForEachBroadcast(c, [&](size_t i, size_t ia, size_t ib) {
        // A single operation means a single rounding, so there is no order of summation to
        // respect.
        const float v = mul ? af[ia] * bf[ib] : af[ia] + bf[ib];
        EXPECT_EQ(Bits(of[i]), Bits(ActivateF(v, c.activation))) << i;
      });

      // int8
      const float sa = 0.04f, sb = 0.07f, so = mul ? 0.09f : 0.05f;
      const int32_t za = -5, zb = 9, zo = 3;
      const std::vector<int8_t> aq = rng.Int8s(Count(c.a));
      const std::vector<int8_t> bq = rng.Int8s(Count(c.b));
      ASSERT_EQ(Allocate(BuildBinary(code, c, TensorType_INT8, mb::PerTensor(sa, za),
                                     mb::PerTensor(sb, zb), mb::PerTensor(so, zo))),
                kTfLiteOk)
          << Log();
      SetInput(0, aq);
      SetInput(1, bq);
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      const std::vector<int8_t> oq = Output<int8_t>(0);
      ASSERT_EQ(oq.size(), Count(c.out));
      int32_t lo, hi;
      RangeQ(c.activation, so, zo, &lo, &hi);
      // Encoding is wrapped so that a multiplier the format cannot hold is reported at each of its
      // three uses.
      auto encode = [](double m, int32_t* qm, int* shift) {
        EXPECT_TRUE(tflite::QuantizeMultiplier(m, qm, shift));
      };
      ForEachBroadcast(c, [&](size_t i, size_t ia, size_t ib) {
        const int32_t xa = aq[ia] - za, xb = bq[ib] - zb;
        int32_t fixed = 0;
        if (mul) {
          // The product of two offset values has the scale sa * sb, so one multiplier takes it to
          // the output.
          fixed = RequantRef(xa * xb, static_cast<double>(sa) * sb / so, zo, lo, hi).fixed;
        } else {
          // The inputs on a common scale 2 * max(sa, sb) with 20 bits of
          // headroom, the sum requantized to the output's.
          const double twice_max = 2.0 * std::max<double>(sa, sb);
          // The trailing underscore avoids the name of the model builder's namespace alias.
          int32_t ma, mb_, mo;
          int sha, shb, sho;
          // Dividing by twice the larger scale keeps both factors at or below one half: here about
          // 0.286 and 0.5. The sum of the two terms then stays within the range of a single
          // shifted input.
          encode(sa / twice_max, &ma, &sha);
          encode(sb / twice_max, &mb_, &shb);
          // The last factor takes out the 20 bits again. For inputs 10 and 10 steps above their
          // zero points, the common-scale sum is 7.857 * 2^20, and times 2.8 / 2^20 this gives 22,
          // which is (0.4 + 0.7) / 0.05.
          encode(twice_max / ((1 << 20) * static_cast<double>(so)), &mo, &sho);
          // The shift is written as a multiplication because a left shift of a negative value was
          // undefined in older standards. The offsets stay below 256, so the products stay below
          // 2^28 and fit int32.
          const int32_t sum = tflite::MultiplyByQuantizedMultiplier(xa * (1 << 20), ma, sha) +
                              tflite::MultiplyByQuantizedMultiplier(xb * (1 << 20), mb_, shb);
          fixed =
              std::min(hi, std::max(lo, tflite::MultiplyByQuantizedMultiplier(sum, mo, sho) + zo));
        }
        EXPECT_EQ(oq[i], fixed) << i;
        const double ra = static_cast<double>(sa) * xa, rb = static_cast<double>(sb) * xb;
        const double real = mul ? ra * rb : ra + rb;
        const double ref = std::min<double>(hi, std::max<double>(lo, std::round(real / so) + zo));
        // The tolerance applies to the whole chain, which for ADD rounds three times.
        EXPECT_LE(std::abs(oq[i] - ref), 1.0) << i;
      });
    }
  }
}

TEST_F(KitOps, AddAndMulRefuseShapesThatDoNotBroadcastAndMixedTypes) {
  // In both dimensions 2 meets 3 and neither is 1, so no output shape could be right.
  const BinaryCase bad = {"", {2, 3}, {3, 2}, {3, 3}, ActivationFunctionType_NONE};
  ExpectRefused(BuildBinary(tflite::BuiltinOperator_ADD, bad, TensorType_FLOAT32, {}, {}, {}),
                "ADD: input shapes do not broadcast to the output's");
  // These inputs do broadcast, but to {2, 3}; the declared output is what fails.
  const BinaryCase wrong_out = {"", {2, 3}, {1, 3}, {2, 1}, ActivationFunctionType_NONE};
  ExpectRefused(BuildBinary(tflite::BuiltinOperator_MUL, wrong_out, TensorType_FLOAT32, {}, {}, {}),
                "MUL: input shapes do not broadcast to the output's");
  ExpectRefused(BuildBinary(tflite::BuiltinOperator_MUL, kBinaryCases[0], TensorType_INT16,
                            mb::PerTensor(0.1f, 0), mb::PerTensor(0.1f, 0), mb::PerTensor(0.1f, 0)),
                "MUL: input type INT16 (7) not supported, only FLOAT32 or INT8");
  mb::ModelBuilder b;
  const int x = b.AddTensor("a", TensorType_INT8, {4}, mb::PerTensor(0.1f, 0));
  // The first input sets the type the second must have, so the float operand is the one named.
  const int z = b.AddTensor("b", TensorType_FLOAT32, {4});
  const int y = b.AddTensor("y", TensorType_INT8, {4}, mb::PerTensor(0.1f, 0));
  b.AddOperator(tflite::BuiltinOperator_ADD, {x, z}, {y}, mb::Add{});
  b.SetInputs({x, z});
  b.SetOutputs({y});
  ExpectRefused(b.Build(), "ADD: input type FLOAT32 (0) not supported, expected INT8");
}

// ---------------------------------------------------------------------------
// CONCATENATION.

TEST_F(KitOps, ConcatenationJoinsAlongTheAxisRequantizingInt8Inputs) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> inputs;
    // A negative axis counts from the end; the options carry it as written, and the reference
    // resolves it.
    int32_t axis;
    std::vector<int32_t> output;
  } cases[] = {
      {"last axis", {{2, 3, 2}, {2, 3, 4}}, -1, {2, 3, 6}},
      {"middle axis of three", {{2, 1, 3}, {2, 2, 3}, {2, 3, 3}}, 1, {2, 6, 3}},
      {"first axis 4-D", {{1, 2, 2, 2}, {2, 2, 2, 2}}, 0, {3, 2, 2, 2}},
  };
  Rng rng(800);
  // Indexed by input. Entry 0 is also the output's quantization, which makes the later inputs the
  // ones that need requantizing.
  const float scales[] = {0.1f, 0.05f, 0.2f};
  const int32_t zps[] = {4, -7, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rank = static_cast<int>(c.output.size());
    const int axis = c.axis < 0 ? c.axis + rank : c.axis;
    for (const bool int8 : {false, true}) {
      mb::ModelBuilder b;
      std::vector<int32_t> ids;
      for (size_t i = 0; i < c.inputs.size(); ++i) {
        // The first input shares the output's quantization: copied as is.
        ids.push_back(b.AddTensor("x" + std::to_string(i),
                                  int8 ? TensorType_INT8 : TensorType_FLOAT32, c.inputs[i],
                                  int8 ? mb::PerTensor(scales[i], zps[i]) : mb::Quantization{}));
      }
      const int y = b.AddTensor("y", int8 ? TensorType_INT8 : TensorType_FLOAT32, c.output,
                                int8 ? mb::PerTensor(scales[0], zps[0]) : mb::Quantization{});
      mb::Concatenation o;
      o.axis = c.axis;
      b.AddOperator(tflite::BuiltinOperator_CONCATENATION, ids, {y}, o, 2);
      b.SetInputs(ids);
      b.SetOutputs({y});
      ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
      // Each pass fills one of the two, by type. The data is kept because the reference reads it
      // after Invoke.
      std::vector<std::vector<float>> fs;
      std::vector<std::vector<int8_t>> qs;
      for (size_t i = 0; i < c.inputs.size(); ++i) {
        if (int8) {
          qs.push_back(rng.Int8s(Count(c.inputs[i])));
          SetInput(i, qs.back());
        } else {
          fs.push_back(rng.Floats(Count(c.inputs[i]), -5.0f, 5.0f));
          SetInput(i, fs.back());
        }
      }
      ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
      // Reference: outer blocks, each input's slab in turn.
      size_t outer = 1;
      // The number of blocks before the axis. For {2, 3, 6} joined at the last axis there are 6,
      // and each takes 2 values from the first input and 4 from the second.
      for (int d = 0; d < axis; ++d) outer *= static_cast<size_t>(c.output[d]);
      std::vector<float> ref_f;
      std::vector<int8_t> ref_q;
      for (size_t o_i = 0; o_i < outer; ++o_i) {
        for (size_t i = 0; i < c.inputs.size(); ++i) {
          // An input's share of one block covers its axis dimension and everything behind it. The
          // other dimensions agree, so the division leaves no remainder.
          const size_t slab = Count(c.inputs[i]) / outer;
          for (size_t k = 0; k < slab; ++k) {
            if (!int8) {
              ref_f.push_back(fs[i][o_i * slab + k]);
              continue;
            }
            const int32_t q = qs[i][o_i * slab + k];
            int32_t v = q;
            if (i != 0) {
              // With scales 0.05 and 0.1 and zero points -7 and 4, a stored 3 is 10 steps from
              // zero, becomes 5 steps of the output and ends at 9.
              const Requant r = RequantRef(q - zps[i], static_cast<double>(scales[i]) / scales[0],
                                           zps[0], -128, 127);
              v = r.fixed;
              // This compares the reference with exact mathematics; the kernel's output is then
              // compared with the reference.
              EXPECT_LE(std::abs(r.fixed - r.real), 1);
            }
            ref_q.push_back(static_cast<int8_t>(v));
          }
        }
      }
      if (int8) {
        EXPECT_EQ(Output<int8_t>(0), ref_q);
      } else {
        const std::vector<float> out = Output<float>(0);
        ASSERT_EQ(out.size(), ref_f.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(Bits(out[i]), Bits(ref_f[i])) << i;
      }
    }
  }
}

TEST_F(KitOps, ConcatenationRefusesMismatchedShapesAxesAndActivations) {
  struct Case {
    const char* name;
    // The first input is fixed at {2, 2}. The entries change one property each, so the other
    // checks have nothing to report.
    std::vector<int32_t> second, output;
    int32_t axis;
    ActivationFunctionType activation;
    std::string message;
  } cases[] = {
      {"other dimension differs",
       {3, 4},
       {2, 6},
       1,
       ActivationFunctionType_NONE,
       "CONCATENATION: input 1 does not fit the output's shape"},
      {"sizes do not add up",
       {2, 4},
       {2, 7},
       1,
       ActivationFunctionType_NONE,
       "CONCATENATION: inputs add up to 6 along axis 1, output has 7"},
      {"axis out of range",
       {2, 4},
       {2, 6},
       2,
       ActivationFunctionType_NONE,
       "CONCATENATION: axis 2 not supported for a 2-D output"},
      {"fused activation",
       {2, 4},
       {2, 6},
       1,
       ActivationFunctionType_RELU,
       "CONCATENATION: activation 1 not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mb::ModelBuilder b;
    const int x0 = b.AddTensor("x0", TensorType_FLOAT32, {2, 2});
    const int x1 = b.AddTensor("x1", TensorType_FLOAT32, c.second);
    const int y = b.AddTensor("y", TensorType_FLOAT32, c.output);
    mb::Concatenation o;
    o.axis = c.axis;
    o.fused_activation_function = c.activation;
    b.AddOperator(tflite::BuiltinOperator_CONCATENATION, {x0, x1}, {y}, o);
    b.SetInputs({x0, x1});
    b.SetOutputs({y});
    ExpectRefused(b.Build(), c.message);
  }
  // An omitted input.
  mb::ModelBuilder b;
  const int x0 = b.AddTensor("x0", TensorType_FLOAT32, {2, 2});
  const int y = b.AddTensor("y", TensorType_FLOAT32, {2, 2});
  // An index of -1 marks an input as left out. The braces set the first option field, the axis.
  b.AddOperator(tflite::BuiltinOperator_CONCATENATION, {x0, -1}, {y}, mb::Concatenation{1});
  b.SetInputs({x0});
  b.SetOutputs({y});
  ExpectRefused(b.Build(), "CONCATENATION: input 1 is required");
}

// ---------------------------------------------------------------------------
// MEAN.

std::vector<uint8_t> BuildMean(TensorType type, const std::vector<int32_t>& input,
                               const std::vector<int32_t>& axes, bool keep_dims,
                               const std::vector<int32_t>& output, mb::Quantization qi = {},
                               mb::Quantization qo = {}) {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", type, input, qi);
  // The axes are stored as a constant, so the kernel knows them when it prepares.
  const int a =
      b.AddConstant("axes", TensorType_INT32, {static_cast<int32_t>(axes.size())}, mb::Bytes(axes));
  const int y = b.AddTensor("y", type, output, qo);
  mb::Reducer o;
  o.keep_dims = keep_dims;
  b.AddOperator(tflite::BuiltinOperator_MEAN, {x, a}, {y}, o, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

TEST_F(KitOps, MeanAveragesTheReducedAxes) {
  // The cases cover both settings of keep_dims, negative axes and an axis named twice.
  struct Case {
    const char* name;
    std::vector<int32_t> input, axes;
    bool keep_dims;
    std::vector<int32_t> output;
  } cases[] = {
      {"spatial mean kept", {2, 3, 4, 5}, {1, 2}, true, {2, 1, 1, 5}},
      {"spatial mean dropped", {1, 4, 4, 3}, {1, 2}, false, {1, 3}},
      {"last axis negative", {3, 7}, {-1}, false, {3}},
      {"first and last, duplicate", {4, 2, 3}, {0, 2, -1}, true, {1, 2, 1}},
  };
  Rng rng(900);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rank = static_cast<int>(c.input.size());
    // Flags make a repeated axis harmless: {0, 2, -1} in three dimensions marks axis 2 twice and
    // still divides by its length once. The array allows up to four dimensions.
    bool reduced[4] = {false, false, false, false};
    for (int32_t a : c.axes) reduced[a < 0 ? a + rank : a] = true;
    // Output index of each input element, and the count per output.
    std::vector<size_t> target(Count(c.input));
    for (size_t i = 0; i < target.size(); ++i) {
      // The flat index is taken apart from the last dimension forward. Only kept dimensions add to
      // the output index, and only they enlarge its stride. In {3, 7} reduced along the last axis,
      // element 9 has coordinates (1, 2) and goes to output 1.
      size_t rest = i, out = 0, stride = 1;
      for (int d = rank - 1; d >= 0; --d) {
        const size_t coord = rest % static_cast<size_t>(c.input[d]);
        rest /= static_cast<size_t>(c.input[d]);
        if (!reduced[d]) {
          out += coord * stride;
          stride *= static_cast<size_t>(c.input[d]);
        }
      }
      target[i] = out;
    }
    const size_t outputs = Count(c.output);
    // Every output collects the same number of elements, so one count serves all. Dimensions kept
    // with size 1 change neither the count nor the index.
    const size_t count = target.size() / outputs;

    const std::vector<float> xf = rng.Floats(target.size(), -4.0f, 4.0f);
    ASSERT_EQ(Allocate(BuildMean(TensorType_FLOAT32, c.input, c.axes, c.keep_dims, c.output)),
              kTfLiteOk)
        << Log();
    SetInput(0, xf);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<float> of = Output<float>(0);
    ASSERT_EQ(of.size(), outputs);
    std::vector<float> sums(outputs, 0.0f);
    // Elements join their sum in input order, which fixes the float rounding; the division by the
    // count comes once at the end.
    for (size_t i = 0; i < xf.size(); ++i) sums[target[i]] = sums[target[i]] + xf[i];
    for (size_t o = 0; o < outputs; ++o) {
      EXPECT_EQ(Bits(of[o]), Bits(sums[o] / static_cast<float>(count))) << o;
    }

    const float si = 0.06f, so = 0.02f;
    const int32_t zi = -11, zo = 6;
    const std::vector<int8_t> xq = rng.Int8s(target.size());
    ASSERT_EQ(Allocate(BuildMean(TensorType_INT8, c.input, c.axes, c.keep_dims, c.output,
                                 mb::PerTensor(si, zi), mb::PerTensor(so, zo))),
              kTfLiteOk)
        << Log();
    SetInput(0, xq);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<int8_t> oq = Output<int8_t>(0);
    ASSERT_EQ(oq.size(), outputs);
    std::vector<int64_t> acc(outputs, 0);
    // The zero point is removed from each element, so the sum needs no correction that depends on
    // the count.
    for (size_t i = 0; i < xq.size(); ++i) acc[target[i]] += xq[i] - zi;
    for (size_t o = 0; o < outputs; ++o) {
      // The division by the count is part of the multiplier, so the result is rounded once instead
      // of twice. Averaging 12 values here gives 0.06 / (0.02 * 12) = 0.25.
      const Requant r = RequantRef(
          acc[o], static_cast<double>(si) / (static_cast<double>(so) * count), zo, -128, 127);
      EXPECT_EQ(oq[o], r.fixed) << o;
      EXPECT_LE(std::abs(oq[o] - r.real), 1) << o;
    }
  }
}

TEST_F(KitOps, MeanRefusesAxesAndShapesThatDisagree) {
  ExpectRefused(BuildMean(TensorType_FLOAT32, {2, 3}, {2}, false, {2}),
                "MEAN: axis 2 out of range for a 2-D input");
  // With keep_dims the output would have to be {2, 1}; {2} is the shape without it.
  ExpectRefused(BuildMean(TensorType_FLOAT32, {2, 3}, {1}, true, {2}),
                "MEAN: output shape does not match the reduced input (keep_dims 1)");
  ExpectRefused(BuildMean(TensorType_INT16, {2, 3}, {1}, false, {2}, mb::PerTensor(0.1f, 0),
                          mb::PerTensor(0.1f, 0)),
                "MEAN: input type INT16 (7) not supported, only FLOAT32 or INT8");
  // Axes computed at run time.
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_FLOAT32, {2, 3});
  // The axes are a graph input here, so their values are unknown when the tensors are allocated,
  // and the output shape could not be checked.
  const int a = b.AddTensor("axes", TensorType_INT32, {1});
  const int y = b.AddTensor("y", TensorType_FLOAT32, {2});
  b.AddOperator(tflite::BuiltinOperator_MEAN, {x, a}, {y}, mb::Reducer{});
  b.SetInputs({x, a});
  b.SetOutputs({y});
  ExpectRefused(b.Build(), "MEAN: axes must be a constant vector");
}

// ---------------------------------------------------------------------------
// QUANTIZE and DEQUANTIZE.

TEST_F(KitOps, QuantizeAndDequantizeFollowTheAffineMapping) {
  Rng rng(1000);
  const std::vector<int32_t> shape = {3, 17};
  const float scale = 0.037f;
  const int32_t zp = -12;
  // float -> int8: round(x / scale) half away from zero, + zp, saturated.
  std::vector<float> xf = rng.Floats(Count(shape), -6.0f, 6.0f);
  xf[0] = 2.5f * scale;  // near halves: rounded away from zero
  xf[1] = -2.5f * scale;
  {
    // The builder can go out of scope before Invoke, because Allocate keeps its own copy of the
    // model.
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_FLOAT32, shape);
    const int y = b.AddTensor("y", TensorType_INT8, shape, mb::PerTensor(scale, zp));
    b.AddOperator(tflite::BuiltinOperator_QUANTIZE, {x}, {y});
    b.SetInputs({x});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
  }
  SetInput(0, xf);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
  const std::vector<int8_t> q = Output<int8_t>(0);
  ASSERT_EQ(q.size(), xf.size());
  for (size_t i = 0; i < xf.size(); ++i) {
    // The quotient is formed in float and only then widened for rounding. Near a half, a division
    // in double could fall on the other side and round to the neighbouring step.
    const double r = std::round(static_cast<double>(xf[i] / scale)) + zp;
    EXPECT_EQ(q[i], std::min(127.0, std::max(-128.0, r))) << i;
  }

  // int8 -> int8: requantized to another scale and zero point.
  const std::vector<int8_t> xq = rng.Int8s(Count(shape));
  {
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_INT8, shape, mb::PerTensor(scale, zp));
    const int y = b.AddTensor("y", TensorType_INT8, shape, mb::PerTensor(0.05f, 20));
    // The same operator accepts int8 input and then changes the quantization instead of converting
    // from float.
    b.AddOperator(tflite::BuiltinOperator_QUANTIZE, {x}, {y});
    b.SetInputs({x});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
  }
  SetInput(0, xq);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
  const std::vector<int8_t> rq = Output<int8_t>(0);
  for (size_t i = 0; i < xq.size(); ++i) {
    // The multiplier is 0.037 / 0.05, about 0.74, so neighbouring inputs may share an output
    // value.
    const Requant r = RequantRef(xq[i] - zp, static_cast<double>(scale) / 0.05f, 20, -128, 127);
    EXPECT_EQ(rq[i], r.fixed) << i;
    EXPECT_LE(std::abs(rq[i] - r.real), 1) << i;
  }

  // int8 -> float: float(scale * (q - zp)) with the product in double.
  {
    mb::ModelBuilder b;
    const int x = b.AddTensor("x", TensorType_INT8, shape, mb::PerTensor(scale, zp));
    const int y = b.AddTensor("y", TensorType_FLOAT32, shape);
    b.AddOperator(tflite::BuiltinOperator_DEQUANTIZE, {x}, {y});
    b.SetInputs({x});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
  }
  SetInput(0, xq);
  ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
  const std::vector<float> df = Output<float>(0);
  ASSERT_EQ(df.size(), xq.size());
  for (size_t i = 0; i < xq.size(); ++i) {
    // The difference is an exact integer and the product is taken in double, so the cast to float
    // is where the result gets its final rounding.
    const float ref = static_cast<float>(static_cast<double>(scale) * (xq[i] - zp));
    EXPECT_EQ(Bits(df[i]), Bits(ref)) << i;
  }
}

TEST_F(KitOps, QuantizeAndDequantizeRefuseOtherTypes) {
  struct Case {
    BuiltinOperator code;
    TensorType in, out;
    std::vector<int32_t> out_shape;
    std::string message;
  } cases[] = {
      {tflite::BuiltinOperator_QUANTIZE,
       TensorType_FLOAT32,
       TensorType_INT16,
       {4},
       "QUANTIZE: output type INT16 (7) not supported, expected INT8"},
      {tflite::BuiltinOperator_QUANTIZE,
       TensorType_FLOAT32,
       TensorType_INT8,
       {2, 2},
       "QUANTIZE: input and output shapes differ"},
      {tflite::BuiltinOperator_DEQUANTIZE,
       TensorType_INT16,
       TensorType_FLOAT32,
       {4},
       "DEQUANTIZE: input type INT16 (7) not supported, expected INT8"},
      {tflite::BuiltinOperator_DEQUANTIZE,
       TensorType_INT8,
       TensorType_INT8,
       {4},
       "DEQUANTIZE: output type INT8 (9) not supported, expected FLOAT32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    mb::ModelBuilder b;
    // Float tensors stay without quantization while all other types get a plain one, so that the
    // type or the shape is what gets refused.
    auto quant = [](TensorType t) {
      return t == TensorType_FLOAT32 ? mb::Quantization{} : mb::PerTensor(0.1f, 0);
    };
    const int x = b.AddTensor("x", c.in, {4}, quant(c.in));
    const int y = b.AddTensor("y", c.out, c.out_shape, quant(c.out));
    b.AddOperator(c.code, {x}, {y});
    b.SetInputs({x});
    b.SetOutputs({y});
    ExpectRefused(b.Build(), c.message);
  }
}

// ---------------------------------------------------------------------------
// FULLY_CONNECTED in float, through the same table.

TEST_F(KitOps, FullyConnectedFloatMatchesThePlainLoopBitForBit) {
  Rng rng(1100);
  for (const FcCase& c : kFcCases) {
    SCOPED_TRACE(c.name);
    const size_t batches = Count(c.input) / static_cast<size_t>(c.depth);
    const std::vector<float> x = rng.Floats(Count(c.input), -2.0f, 2.0f);
    const std::vector<float> w = rng.Floats(static_cast<size_t>(c.units * c.depth), -1.0f, 1.0f);
    // The bias is drawn for every case, used or not. The generator is shared here, so skipping the
    // draw would change the data of the cases that follow.
    const std::vector<float> bias = rng.Floats(static_cast<size_t>(c.units), -1.0f, 1.0f);
    mb::ModelBuilder b;
    const int xi = b.AddTensor("x", TensorType_FLOAT32, c.input);
    std::vector<int32_t> inputs = {
        xi, b.AddConstant("w", TensorType_FLOAT32, {c.units, c.depth}, mb::Bytes(w))};
    if (c.bias)
      inputs.push_back(b.AddConstant("b", TensorType_FLOAT32, {c.units}, mb::Bytes(bias)));
    const int y = b.AddTensor("y", TensorType_FLOAT32, {static_cast<int32_t>(batches), c.units});
    mb::FullyConnected o;
    o.fused_activation_function = c.activation;
    b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, inputs, {y}, o);
    b.SetInputs({xi});
    b.SetOutputs({y});
    ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
    SetInput(0, x);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();
    const std::vector<float> out = Output<float>(0);
    ASSERT_EQ(out.size(), batches * static_cast<size_t>(c.units));
    for (size_t bt = 0; bt < batches; ++bt) {
      for (size_t u = 0; u < static_cast<size_t>(c.units); ++u) {
        float acc = 0.0f;
        for (size_t k = 0; k < static_cast<size_t>(c.depth); ++k) {
          // Product and sum are rounded separately and the bias comes last, as in the float
          // convolution reference.
          const float p = x[bt * c.depth + k] * w[u * c.depth + k];
          acc = acc + p;
        }
        if (c.bias) acc = acc + bias[u];
        EXPECT_EQ(Bits(out[bt * c.units + u]), Bits(ActivateF(acc, c.activation)))
            << bt << "," << u;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// A small int8 network end to end: CONV_2D -> DEPTHWISE_CONV_2D ->
// AVERAGE_POOL_2D -> RESHAPE -> FULLY_CONNECTED -> SOFTMAX, against the
// layers' references chained (exact up to the logits, softmax within a step).

// The int8 convolution reference of a case over given data.
std::vector<int8_t> ConvInt8Ref(const ConvCase& c, const ConvGeometry& g, const ConvInt8Model& m,
                                const std::vector<int8_t>& input) {
  // Does the arithmetic of the convolution test but returns the values. The input is passed in,
  // and m.input is not read, so one layer's reference can feed the next.
  int32_t lo, hi;
  RangeQ(c.activation, m.output_scale, m.output_zp, &lo, &hi);
  std::vector<int8_t> out;
  ForEachOutput(g, [&](int32_t b, int32_t oy, int32_t ox, int32_t oc) {
    int64_t acc = c.bias ? m.bias[static_cast<size_t>(oc)] : 0;
    ForEachTap(c, g, b, oy, ox, oc,
               [&](size_t xi, size_t wi) { acc += (input[xi] - m.input_zp) * m.weights[wi]; });
    const double ws = m.weight_scales[c.per_channel ? static_cast<size_t>(oc) : 0];
    // RequantRef has clamped the value to bounds inside int8, so the cast loses nothing, and
    // appending follows the memory order of the output.
    out.push_back(static_cast<int8_t>(
        RequantRef(acc, static_cast<double>(m.input_scale) * ws / m.output_scale, m.output_zp, lo,
                   hi)
            .fixed));
  });
  return out;
}

TEST_F(KitOps, SmallInt8NetworkMatchesTheChainedReferences) {
  const ConvCase conv = {"conv",
                         false,
                         {1, 8, 8, 2},
                         3,
                         3,
                         4,
                         1,
                         1,
                         1,
                         1,
                         PaddingType_SAME,
                         ActivationFunctionType_RELU,
                         true,
                         true};
  const ConvCase dw = {
      "dw", true, {1, 8, 8, 4}, 3, 3, 1, 2, 2, 1, 1, PaddingType_SAME, ActivationFunctionType_RELU6,
      true, true};
  // The shapes have to chain by hand: the first layer keeps 8x8 and makes 4 channels, which is the
  // second layer's input, and stride 2 brings that down to 4x4.
  const ConvGeometry gc = Geometry(conv), gd = Geometry(dw);
  ConvInt8Model mc = MakeConvInt8(conv, gc, 21);
  ConvInt8Model md = MakeConvInt8(dw, gd, 22);
  // Each layer reads the previous one's output quantization.
  md.input_scale = mc.output_scale;
  md.input_zp = mc.output_zp;
  for (size_t i = 0; i < md.weight_scales.size(); ++i) {
    // The input scale has just changed, so the bias scales computed by MakeConvInt8 no longer
    // equal input scale times weight scale. The kernel refuses such a mismatch, hence the update.
    // The bias values themselves stay.
    md.bias_quant.scale[i] = md.input_scale * md.weight_scales[i];
  }
  const PoolCase pool = {
      "pool", {1, 4, 4, 4}, 2, 2, 2, 2, PaddingType_VALID, ActivationFunctionType_NONE};
  const FcCase fc = {"fc", {1, 16}, 5, 16, ActivationFunctionType_NONE, true, true};
  FcInt8Model mf = MakeFcInt8(fc, 23);
  // MakeFcInt8 chose its output scale for an input scale of 0.04. The RELU6 layer's output scale,
  // 6 / 150, is the same size, so the logits still spread over the range.
  mf.input_scale = md.output_scale;
  mf.input_zp = md.output_zp;

  mb::ModelBuilder b;
  const int x =
      b.AddTensor("x", TensorType_INT8, conv.input, mb::PerTensor(mc.input_scale, mc.input_zp));
  const int wc = b.AddConstant("wc", TensorType_INT8, gc.filter_shape, mb::Bytes(mc.weights),
                               mc.weights_quant);
  const int bc =
      b.AddConstant("bc", TensorType_INT32, {gc.cout}, mb::Bytes(mc.bias), mc.bias_quant);
  const int a1 = b.AddTensor("a1", TensorType_INT8, gc.output_shape,
                             mb::PerTensor(mc.output_scale, mc.output_zp));
  const int wd = b.AddConstant("wd", TensorType_INT8, gd.filter_shape, mb::Bytes(md.weights),
                               md.weights_quant);
  const int bd =
      b.AddConstant("bd", TensorType_INT32, {gd.cout}, mb::Bytes(md.bias), md.bias_quant);
  // Pooling and reshaping demand equal quantization on both sides, so three tensors in a row share
  // this one.
  const mb::Quantization q2 = mb::PerTensor(md.output_scale, md.output_zp);
  const int a2 = b.AddTensor("a2", TensorType_INT8, gd.output_shape, q2);
  const int a3 = b.AddTensor("a3", TensorType_INT8, {1, 2, 2, 4}, q2);
  const int a4 = b.AddTensor("a4", TensorType_INT8, {1, 16}, q2);
  std::vector<float> fc_bias_scales;
  // This model is assembled by hand, so the bias scales that BuildFcInt8 would compute are formed
  // here, from the updated input scale.
  for (float s : mf.weight_scales) fc_bias_scales.push_back(mf.input_scale * s);
  const int wf = b.AddConstant("wf", TensorType_INT8, {fc.units, fc.depth}, mb::Bytes(mf.weights),
                               mb::PerChannel(mf.weight_scales, 0));
  const int bf = b.AddConstant("bf", TensorType_INT32, {fc.units}, mb::Bytes(mf.bias),
                               mb::PerChannel(fc_bias_scales, 0));
  const int a5 =
      b.AddTensor("a5", TensorType_INT8, {1, 5}, mb::PerTensor(mf.output_scale, mf.output_zp));
  const int y = b.AddTensor("y", TensorType_INT8, {1, 5}, mb::PerTensor(1.0f / 256.0f, -128));
  b.AddOperator(tflite::BuiltinOperator_CONV_2D, {x, wc, bc}, {a1}, ConvOptions(conv), 3);
  b.AddOperator(tflite::BuiltinOperator_DEPTHWISE_CONV_2D, {a1, wd, bd}, {a2}, ConvOptions(dw), 3);
  mb::Pool2D po;
  // These values must agree with `pool`, from which the reference takes its window.
  po.padding = PaddingType_VALID, po.stride_h = 2, po.stride_w = 2;
  po.filter_height = 2, po.filter_width = 2;
  b.AddOperator(tflite::BuiltinOperator_AVERAGE_POOL_2D, {a2}, {a3}, po, 2);
  mb::Reshape ro;
  // The pooled output holds 2 * 2 * 4 = 16 values, which is the depth of the fully connected
  // layer.
  ro.new_shape = {1, 16};
  b.AddOperator(tflite::BuiltinOperator_RESHAPE, {a3}, {a4}, ro);
  b.AddOperator(tflite::BuiltinOperator_FULLY_CONNECTED, {a4, wf, bf}, {a5}, mb::FullyConnected{},
                4);
  b.AddOperator(tflite::BuiltinOperator_SOFTMAX, {a5}, {y}, mb::Softmax{}, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  ASSERT_EQ(Allocate(b.Build()), kTfLiteOk) << Log();
  ASSERT_EQ(interpreter_->operators_size(), 6u);

  Rng rng(24);
  // The same interpreter runs three times with new input, so anything an operator carried over
  // from one run to the next would show as a difference.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const std::vector<int8_t> input = rng.Int8s(Count(conv.input));
    SetInput(0, input);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << Log();

    const std::vector<int8_t> r1 = ConvInt8Ref(conv, gc, mc, input);
    // Each reference reads the previous reference's result, not the model's tensor, so an error in
    // one layer is not hidden by the next.
    const std::vector<int8_t> r2 = ConvInt8Ref(dw, gd, md, r1);
    const PoolGeometryRef gp = PoolGeometryOf(pool);
    std::vector<int8_t> r3;
    for (int32_t oy = 0; oy < gp.oh; ++oy)
      for (int32_t ox = 0; ox < gp.ow; ++ox)
        for (int32_t ch = 0; ch < 4; ++ch) {
          int32_t sum = 0, count = 0;
          ForEachCell(pool, gp, 0, oy, ox, ch, [&](size_t k) { sum += r2[k], ++count; });
          // An average of int8 values lies within int8, so no clamp is needed without an
          // activation.
          r3.push_back(static_cast<int8_t>(std::round(static_cast<double>(sum) / count)));
        }
    std::vector<int8_t> logits;
    for (size_t u = 0; u < 5; ++u) {
      int64_t acc = mf.bias[u];
      // The weights lie in rows of 16, one per unit.
      for (size_t k = 0; k < 16; ++k) acc += (r3[k] - mf.input_zp) * mf.weights[u * 16 + k];
      logits.push_back(static_cast<int8_t>(
          RequantRef(acc,
                     static_cast<double>(mf.input_scale) * mf.weight_scales[u] / mf.output_scale,
                     mf.output_zp, -128, 127)
              .fixed));
    }
    // The logits, read back from their tensor, are exact.
    const TfLiteTensor* t5 = interpreter_->tensor(static_cast<size_t>(a5));
    ASSERT_NE(t5, nullptr);
    EXPECT_EQ(std::vector<int8_t>(t5->data.int8, t5->data.int8 + 5), logits);
    // At least three of the five logits must differ, otherwise saturated or constant values could
    // match without testing much.
    EXPECT_GT(std::set<int8_t>(logits.begin(), logits.end()).size(), 2u);

    const std::vector<int8_t> out = Output<int8_t>(0);
    ASSERT_EQ(out.size(), 5u);
    double sum = 0.0;
    std::vector<double> e(5);
    for (size_t i = 0; i < 5; ++i) {
      // The zero point could be left out, as it adds the same factor to every term, but with it
      // the exponents are the real logits.
      e[i] = std::exp(static_cast<double>(mf.output_scale) * (logits[i] - mf.output_zp));
      sum += e[i];
    }
    for (size_t i = 0; i < 5; ++i) {
      // The reference starts from exact logits, so the step of tolerance belongs to the softmax
      // alone.
      EXPECT_LE(std::abs(out[i] - std::min(127.0, std::round(e[i] / sum * 256.0) - 128.0)), 1.0)
          << i;
    }
  }
}

}  // namespace
