// The keyword-spotting-shaped int8 model of tools/kws_model through the kit:
// its bytes are the same on every build and from the kws-model tool; it
// allocates with AllOpsResolver into the layers it describes; Invoke gives
// what a reference forward pass written here gives (read from the model's
// own tensors: int8 linear layers exactly, with the kit's rounding steps, and
// within one step of double-precision math; SOFTMAX exactly in its documented
// order and within one step of double math), probabilities that sum to 1;
// and typical inputs do not saturate its activations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kws_model.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {
// DebugLog appends here, and the tests stream it into their failure messages. SetUp empties it
// last, so a message shows what was reported after construction.
std::string g_log;  // what the kit reported
}  // namespace

// C linkage keeps the plain symbol name that the kit's error reporting links against.
extern "C" void DebugLog(const char* s) { g_log += s; }

namespace {

// SetUp adds kArenaAlignment on top, so aligning the start of the buffer does not eat into these
// 64 KiB.
constexpr size_t kArenaSize = 64 * 1024;

// A xorshift generator: the state is the output, so a seed gives the same sequence on every host
// and a failing input can be reproduced from its seed.
class Rng {
 public:
  // The product wraps modulo 2^32. The + 1 gives seed 0 the state 1, because a xorshift state of 0
  // would stay 0 for good.
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }

 private:
  uint32_t s_;
};

std::vector<int8_t> RandomInput(uint32_t seed) {
  Rng rng(seed);
  std::vector<int8_t> v(static_cast<size_t>(kws_model::kFrames) * kws_model::kFeatures);
  // The remainder is 0..255 and must become signed before 128 is taken off, or small values would
  // wrap as unsigned. For example 200 gives 72 and 0 gives -128.
  for (int8_t& x : v) x = static_cast<int8_t>(static_cast<int32_t>(rng.Next() % 256u) - 128);
  return v;
}

// ---------------------------------------------------------------------------
// The reference: the model's operators evaluated from its flatbuffer.

struct Act {  // an int8 activation and its quantization
  // Activation maps are laid out as [batch, height, width, channels], which Conv and GlobalAverage
  // rely on when they index shape[1] to shape[3].
  std::vector<int32_t> shape;
  std::vector<int8_t> q;
  // A stored value q stands for scale * (q - zp).
  double scale = 1.0;
  int32_t zp = 0;
};

// Per layer: how many outputs, how many whose double-precision value fell
// outside the int8 range before the clamp (above it, for RELU layers), how far the integer result
// was from double math, and the range of values taken.
struct LayerStats {
  size_t outputs = 0;
  size_t saturated = 0;
  double max_double_error = 0.0;
  // The bounds start crossed, so the first value seen sets both of them.
  int32_t lo = 127, hi = -128;
};

std::vector<int32_t> ShapeOf(const tflite::Tensor* t) {
  return std::vector<int32_t>(t->shape()->begin(), t->shape()->end());
}

template <typename T>
const T* DataOf(const tflite::Model* model, const tflite::Tensor* t) {
  // This points into the flatbuffer without copying, so the model's bytes must outlive the
  // pointer. Values wider than a byte are read in the host's byte order.
  return reinterpret_cast<const T*>(model->buffers()->Get(t->buffer())->data()->data());
}

class Reference {
 public:
  // GetModel only reinterprets the bytes. The vector must therefore stay alive and must not be
  // reallocated while this object is in use.
  explicit Reference(const std::vector<uint8_t>& blob) : model_(tflite::GetModel(blob.data())) {}

  // Runs every operator; returns the tensors by index (activations only).
  std::vector<Act> Run(const std::vector<int8_t>& input, std::vector<LayerStats>* stats) {
    const tflite::SubGraph* g = model_->subgraphs()->Get(0);
    // The vector gets its full size here and is not resized later, so the references to acts[x]
    // and acts[y] passed to the layer functions stay valid.
    std::vector<Act> acts(g->tensors()->size());
    const int in = g->inputs()->Get(0);
    acts[in] = Blank(in);
    // The input replaces the zeros from Blank. Its length must equal the product of the tensor's
    // shape, because the layers index it without a bounds check.
    acts[in].q = input;
    stats->assign(g->operators()->size(), LayerStats());
    // Operators run in stored order, so the input of an operator must be the graph input or the
    // output of an earlier operator.
    for (flatbuffers::uoffset_t i = 0; i < g->operators()->size(); ++i) {
      const tflite::Operator* op = g->operators()->Get(i);
      const auto code = model_->operator_codes()->Get(op->opcode_index())->builtin_code();
      // Input 0 is the activation. The layers that have weights and a bias fetch them themselves
      // from inputs 1 and 2.
      const int x = op->inputs()->Get(0), y = op->outputs()->Get(0);
      acts[y] = Blank(y);
      LayerStats& st = (*stats)[i];
      switch (code) {
        case tflite::BuiltinOperator_CONV_2D:
        case tflite::BuiltinOperator_DEPTHWISE_CONV_2D:
          Conv(op, code == tflite::BuiltinOperator_DEPTHWISE_CONV_2D, acts[x], &acts[y], &st);
          break;
        case tflite::BuiltinOperator_FULLY_CONNECTED:
          FullyConnected(op, acts[x], &acts[y], &st);
          break;
        case tflite::BuiltinOperator_AVERAGE_POOL_2D:
          GlobalAverage(acts[x], &acts[y], &st);
          break;
        case tflite::BuiltinOperator_RESHAPE:
          // Reshaping leaves the flat order of the values alone, and Blank has already given the
          // output its new shape.
          acts[y].q = acts[x].q;
          break;
        case tflite::BuiltinOperator_SOFTMAX:
          Softmax(op->builtin_options_as_SoftmaxOptions()->beta(), acts[x], &acts[y], &st);
          break;
        default:
          // This fails the test without leaving Run: the output stays at the zeros from Blank and
          // later operators still execute.
          ADD_FAILURE() << "the reference has no operator "
                        << tflite::EnumNameBuiltinOperator(code);
      }
      for (int8_t v : acts[y].q) {
        st.lo = std::min<int32_t>(st.lo, v);
        st.hi = std::max<int32_t>(st.hi, v);
      }
    }
    return acts;
  }

 private:
  const tflite::Tensor* T(int i) const { return model_->subgraphs()->Get(0)->tensors()->Get(i); }

  // Sizes and zero-fills an activation from its tensor. The tensor needs a scale and a zero point,
  // and only the first of each is read, so this suits tensors quantized as a whole and not
  // per-channel weights.
  Act Blank(int i) const {
    Act a;
    a.shape = ShapeOf(T(i));
    size_t n = 1;
    for (int32_t d : a.shape) n *= static_cast<size_t>(d);
    a.q.assign(n, 0);
    a.scale = T(i)->quantization()->scale()->Get(0);
    a.zp = static_cast<int32_t>(T(i)->quantization()->zero_point()->Get(0));
    return a;
  }

  // acc (exact in int64, which must fit int32) requantized as the kit does,
  // checked against the double-precision value of the same accumulator.
  int8_t Requantize(int64_t acc, double input_scale, float weight_scale, const Act& out, bool relu,
                    LayerStats* st) const {
    // A RELU cuts at real 0, which is stored as the zero point. With zp = -20 the lowest output is
    // -20; with zp = -128 the RELU bound and the int8 bound coincide.
    const int32_t lo = relu ? std::max(out.zp, -128) : -128;
    // The accumulator is cast to int32 below, so a sum outside that range has to show up as a
    // failure here instead of as a wrapped value.
    EXPECT_GE(acc, INT32_MIN);
    EXPECT_LE(acc, INT32_MAX);
    // One unit of acc is worth input_scale * weight_scale, and dividing by the output scale turns
    // it into output steps. With 0.5 * 0.25 / 2 = 0.0625, an acc of 100 is 6.25 steps above the
    // zero point.
    const double m = input_scale * static_cast<double>(weight_scale) / out.scale;
    int32_t mult = 0;
    int shift = 0;
    // Splits m into a 32-bit fixed-point fraction and a power-of-two shift, so that the next step
    // needs integers only.
    EXPECT_TRUE(tflite::QuantizeMultiplier(m, &mult, &shift));
    const int32_t q =
        tflite::MultiplyByQuantizedMultiplier(static_cast<int32_t>(acc), mult, shift) + out.zp;
    // The zero point is added before rounding here but after it in the integer path, so a tie can
    // fall the other way. With zp = -128 and 2.5 steps, exact is -125.5 and rounds to -126, while
    // rounding 2.5 up to 3 first gives -125. The tests therefore allow a distance of one step.
    const double exact = out.zp + static_cast<double>(acc) * m;
    // Below a RELU's zero point is the activation, not saturation.
    if (exact > 127.5 || (!relu && exact < -128.5)) ++st->saturated;
    const double want = std::clamp(std::round(exact), static_cast<double>(lo), 127.0);
    const int32_t got = tflite::Clamp(q, lo, 127);
    st->max_double_error = std::max(st->max_double_error, std::fabs(got - want));
    ++st->outputs;
    return static_cast<int8_t>(got);
  }

  void Conv(const tflite::Operator* op, bool depthwise, const Act& in, Act* out,
            LayerStats* st) const {
    const tflite::Tensor* wt = T(op->inputs()->Get(1));
    const int8_t* w = DataOf<int8_t>(model_, wt);
    const int32_t* bias = DataOf<int32_t>(model_, T(op->inputs()->Get(2)));
    const auto* scales = wt->quantization()->scale();
    const std::vector<int32_t> ws = ShapeOf(wt);  // OHWI, or [1, kh, kw, c]
    int stride_h, stride_w;
    tflite::PaddingType padding;
    tflite::ActivationFunctionType act;
    if (depthwise) {
      const auto* o = op->builtin_options_as_DepthwiseConv2DOptions();
      stride_h = o->stride_h(), stride_w = o->stride_w(), padding = o->padding();
      act = o->fused_activation_function();
      // With a multiplier of 1, output channel oc reads input channel oc, which the depthwise
      // branch below assumes.
      EXPECT_EQ(o->depth_multiplier(), 1);
    } else {
      const auto* o = op->builtin_options_as_Conv2DOptions();
      stride_h = o->stride_h(), stride_w = o->stride_w(), padding = o->padding();
      act = o->fused_activation_function();
    }
    EXPECT_EQ(padding, tflite::PaddingType_SAME);
    const int ih = in.shape[1], iw = in.shape[2], ic_n = in.shape[3];
    const int kh = ws[1], kw = ws[2];
    const int oh = out->shape[1], ow = out->shape[2], oc_n = out->shape[3];
    // SAME padding gives the input size divided by the stride, rounded up: 49 rows at stride 2
    // make 25.
    EXPECT_EQ(oh, (ih + stride_h - 1) / stride_h);
    EXPECT_EQ(ow, (iw + stride_w - 1) / stride_w);
    // Half of the missing rows go on top, rounded down, so an odd one ends up at the bottom. For
    // 49 rows, stride 2 and a kernel of 10, (24 * 2 + 10 - 49) / 2 = 9 / 2 gives 4 above. The max
    // covers kernels smaller than the stride, where nothing is missing.
    const int pad_t = std::max(0, ((oh - 1) * stride_h + kh - ih) / 2);
    const int pad_l = std::max(0, ((ow - 1) * stride_w + kw - iw) / 2);
    const bool relu = act == tflite::ActivationFunctionType_RELU;
    EXPECT_TRUE(relu || act == tflite::ActivationFunctionType_NONE);
    for (int oy = 0; oy < oh; ++oy) {
      for (int ox = 0; ox < ow; ++ox) {
        for (int oc = 0; oc < oc_n; ++oc) {
          // The sum is kept in 64 bits so that Requantize can test whether it fits 32 bits.
          int64_t acc = bias[oc];
          for (int ky = 0; ky < kh; ++ky) {
            const int iy = oy * stride_h - pad_t + ky;
            // A padded position counts as real 0, that is in.zp, and would add (zp - zp) * w = 0.
            // Skipping it gives the same sum.
            if (iy < 0 || iy >= ih) continue;
            for (int kx = 0; kx < kw; ++kx) {
              const int ix = ox * stride_w - pad_l + kx;
              if (ix < 0 || ix >= iw) continue;
              // Index of channel 0 at pixel (iy, ix), with channels varying fastest.
              const size_t base = (static_cast<size_t>(iy) * iw + ix) * ic_n;
              if (depthwise) {
                acc +=
                    (in.q[base + oc] - in.zp) * w[(static_cast<size_t>(ky) * kw + kx) * oc_n + oc];
              } else {
                for (int ic = 0; ic < ic_n; ++ic) {
                  acc += (in.q[base + ic] - in.zp) *
                         w[((static_cast<size_t>(oc) * kh + ky) * kw + kx) * ic_n + ic];
                }
              }
            }
          }
          // Weights are scaled per output channel, so the multiplier changes with oc while the
          // input and output scales stay fixed.
          out->q[(static_cast<size_t>(oy) * ow + ox) * oc_n + oc] =
              Requantize(acc, in.scale, scales->Get(oc), *out, relu, st);
        }
      }
    }
  }

  void FullyConnected(const tflite::Operator* op, const Act& in, Act* out, LayerStats* st) const {
    const tflite::Tensor* wt = T(op->inputs()->Get(1));
    const int8_t* w = DataOf<int8_t>(model_, wt);
    const int32_t* bias = DataOf<int32_t>(model_, T(op->inputs()->Get(2)));
    const int units = ShapeOf(wt)[0], k_n = ShapeOf(wt)[1];
    // The layer takes the whole input as one flat vector, so the weight columns must match its
    // length. This holds for a batch of 1.
    EXPECT_EQ(static_cast<size_t>(k_n), in.q.size());
    const auto act = op->builtin_options_as_FullyConnectedOptions()->fused_activation_function();
    const bool relu = act == tflite::ActivationFunctionType_RELU;
    EXPECT_TRUE(relu || act == tflite::ActivationFunctionType_NONE);
    for (int o = 0; o < units; ++o) {
      int64_t acc = bias[o];
      for (int k = 0; k < k_n; ++k) acc += (in.q[k] - in.zp) * w[static_cast<size_t>(o) * k_n + k];
      out->q[o] = Requantize(acc, in.scale, wt->quantization()->scale()->Get(o), *out, relu, st);
    }
  }

  // The one window covers the whole map: sum / count, halves away from zero.
  static void GlobalAverage(const Act& in, Act* out, LayerStats* st) {
    // With equal scale and zero point on both sides, the mean of the stored values is already the
    // stored mean, and no requantization is needed.
    EXPECT_EQ(in.scale, out->scale);
    EXPECT_EQ(in.zp, out->zp);
    const int c_n = in.shape[3];
    const int32_t count = in.shape[1] * in.shape[2];
    for (int c = 0; c < c_n; ++c) {
      int32_t sum = 0;
      for (int32_t i = 0; i < count; ++i) sum += in.q[static_cast<size_t>(i) * c_n + c];
      // Integer division truncates toward zero, so half the count is added with the sign of the
      // sum first. For a count of 125, a sum of 63 gives (63 + 62) / 125 = 1, 62 gives 0 and -63
      // gives -1.
      const int32_t avg = sum > 0 ? (sum + count / 2) / count : (sum - count / 2) / count;
      const double exact = static_cast<double>(sum) / count;
      st->max_double_error = std::max(st->max_double_error, std::fabs(avg - exact));
      ++st->outputs;
      out->q[c] = static_cast<int8_t>(avg);
    }
  }

  // In SoftmaxInt8's documented order: e[d] = exp(-beta * scale * d) in
  // double stored as float, the float sum in index order, round(e * (256 /
  // sum)) - 128. Checked against the double-precision softmax.
  static void Softmax(float beta, const Act& in, Act* out, LayerStats* st) {
    EXPECT_EQ(out->scale, 1.0 / 256.0);
    EXPECT_EQ(out->zp, -128);
    // Exponents are taken relative to the largest input, so they are at most 0. The largest term
    // is exactly 1 and the sum is at least 1.
    int32_t max = -128;
    for (int8_t v : in.q) max = std::max<int32_t>(max, v);
    const double step = static_cast<double>(beta) * in.scale;
    std::vector<float> e;
    float sum = 0.0f;
    double sum_d = 0.0;
    for (int8_t v : in.q) {
      e.push_back(static_cast<float>(std::exp(-step * (max - v))));
      sum = sum + e.back();
      // The double sum is taken relative to the zero point instead of the maximum. The common
      // factor cancels when exact is divided by sum_d.
      sum_d += std::exp(beta * in.scale * (v - in.zp));
    }
    const float to_output = 256.0f / sum;
    for (size_t i = 0; i < in.q.size(); ++i) {
      const int32_t q = static_cast<int32_t>(std::round(e[i] * to_output)) - 128;
      // A class that takes the whole sum reaches 256 - 128 = 128, one more than int8 holds, so the
      // clamp is needed.
      out->q[i] = static_cast<int8_t>(tflite::Clamp(q, -128, 127));
      const double exact = std::exp(beta * in.scale * (in.q[i] - in.zp)) / sum_d * 256.0 - 128.0;
      st->max_double_error =
          std::max(st->max_double_error,
                   std::fabs(out->q[i] - std::clamp(std::round(exact), -128.0, 127.0)));
      ++st->outputs;
    }
  }

  const tflite::Model* model_;
};

// ---------------------------------------------------------------------------

class KwsModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blob comes first because the interpreter is built on a model that points into it.
    blob_ = kws_model::Build();
    arena_.assign(kArenaSize + tflite::MicroInterpreter::kArenaAlignment, 0);
    interpreter_.reset(new tflite::MicroInterpreter(tflite::GetModel(blob_.data()), resolver_,
                                                    arena_.data(), arena_.size(), &reporter_));
    g_log.clear();
  }

  std::vector<uint8_t> blob_;
  std::vector<uint8_t> arena_;
  tflite::ops::micro::AllOpsResolver resolver_;
  tflite::MicroErrorReporter reporter_;
  // Declared last and so destroyed first, while the model bytes, arena, resolver and reporter it
  // was given still exist.
  std::unique_ptr<tflite::MicroInterpreter> interpreter_;
};

TEST_F(KwsModel, BytesAreTheSameOnEveryBuildAndFromTheTool) {
  EXPECT_EQ(kws_model::Build(), blob_);
  const std::string path = std::string(F411_HOST_DIR) + "/test_kws_model_out.tflite";
  // A file left by an earlier run must not pass for the output of this one.
  std::remove(path.c_str());
  const std::string cmd = std::string(F411_HOST_DIR) + "/kws-model --out " + path + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses stop the compiler from reading this line as a function declaration.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
  EXPECT_EQ(file, blob_);
  std::remove(path.c_str());
  // Without --out it writes nothing and says how to call it.
  const std::string bad = std::string(F411_HOST_DIR) + "/kws-model 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST_F(KwsModel, AllocatesIntoTheLayersItDescribes) {
  ASSERT_EQ(interpreter_->AllocateTensors(), kTfLiteOk) << g_log;
  struct Node {
    const char* op;
    std::vector<int> output;
  };
  const int f = kws_model::kFilters;
  const std::vector<Node> want = {
      {"CONV_2D", {1, 25, 5, f}},
      {"DEPTHWISE_CONV_2D", {1, 25, 5, f}},
      {"CONV_2D", {1, 25, 5, f}},
      {"DEPTHWISE_CONV_2D", {1, 25, 5, f}},
      {"CONV_2D", {1, 25, 5, f}},
      {"AVERAGE_POOL_2D", {1, 1, 1, f}},
      {"RESHAPE", {1, f}},
      {"FULLY_CONNECTED", {1, kws_model::kClasses}},
      {"SOFTMAX", {1, kws_model::kClasses}},
  };
  // Fatal on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(interpreter_->operators_size(), want.size());
  const tflite::SubGraph* g = tflite::GetModel(blob_.data())->subgraphs()->Get(0);
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(interpreter_->node_name(i), want[i].op);
    const TfLiteTensor* t = interpreter_->tensor(g->operators()->Get(i)->outputs()->Get(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, kTfLiteInt8);
    EXPECT_EQ(std::vector<int>(t->dims->data, t->dims->data + t->dims->size), want[i].output);
  }
  const TfLiteTensor* in = interpreter_->input(0);
  EXPECT_EQ(in->type, kTfLiteInt8);
  EXPECT_EQ(std::vector<int>(in->dims->data, in->dims->data + in->dims->size),
            (std::vector<int>{1, kws_model::kFrames, kws_model::kFeatures, 1}));
  EXPECT_EQ(in->params.scale, kws_model::kInputScale);
  EXPECT_EQ(in->params.zero_point, kws_model::kInputZeroPoint);
  const TfLiteTensor* out = interpreter_->output(0);
  EXPECT_EQ(out->params.scale, 1.0f / 256.0f);
  EXPECT_EQ(out->params.zero_point, -128);
  // Weights per output channel, zero points 0.
  for (size_t i = 0; i < 8; ++i) {
    if (i == 5 || i == 6) continue;  // pool, reshape
    const tflite::Tensor* w = g->tensors()->Get(g->operators()->Get(i)->inputs()->Get(1));
    const int axis = w->quantization()->quantized_dimension();
    // Operators 1 and 3 are depthwise, with weights shaped [1, kh, kw, c], so their channels lie
    // on axis 3. The other layers have the output channel first.
    EXPECT_EQ(axis, i == 1 || i == 3 ? 3 : 0) << i;
    EXPECT_EQ(static_cast<int>(w->quantization()->scale()->size()), w->shape()->Get(axis)) << i;
    for (int64_t zp : *w->quantization()->zero_point()) EXPECT_EQ(zp, 0) << i;
  }
}

TEST_F(KwsModel, InvokeGivesTheReferenceForwardPass) {
  ASSERT_EQ(interpreter_->AllocateTensors(), kTfLiteOk) << g_log;
  const tflite::SubGraph* g = tflite::GetModel(blob_.data())->subgraphs()->Get(0);
  // Operator 7 is the FULLY_CONNECTED layer, whose output feeds the softmax.
  const int logits = g->operators()->Get(7)->outputs()->Get(0);
  Reference ref(blob_);
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::vector<int8_t> input = RandomInput(seed);
    std::copy(input.begin(), input.end(), interpreter_->input(0)->data.int8);
    ASSERT_EQ(interpreter_->Invoke(), kTfLiteOk) << g_log;
    std::vector<LayerStats> stats;
    const std::vector<Act> acts = ref.Run(input, &stats);
    for (size_t i = 0; i < stats.size(); ++i) {
      EXPECT_LE(stats[i].max_double_error, 1.0) << "layer " << i;
    }
    // The logits (the softmax's input, still in place after the last node)
    // and the probabilities, value for value.
    const int8_t* kit_logits = interpreter_->tensor(logits)->data.int8;
    EXPECT_EQ(std::vector<int8_t>(kit_logits, kit_logits + kws_model::kClasses), acts[logits].q);
    const TfLiteTensor* out = interpreter_->output(0);
    const std::vector<int8_t> probs(out->data.int8, out->data.int8 + kws_model::kClasses);
    EXPECT_EQ(probs, acts[g->outputs()->Get(0)].q);
    // Each value rounds to the nearest 1/256: the sum is within half a step
    // per class of 1.
    double sum = 0.0;
    for (int8_t q : probs) sum += (q + 128) / 256.0;
    EXPECT_NEAR(sum, 1.0, 0.5 * kws_model::kClasses / 256.0);
  }
}

// Only the reference runs here, since saturation is counted on the double-precision value before
// the clamp, which the interpreter does not expose.
TEST_F(KwsModel, TypicalInputsNeitherSaturateNorWasteTheRange) {
  Reference ref(blob_);
  std::vector<LayerStats> total;
  for (uint32_t seed = 10; seed < 16; ++seed) {
    std::vector<LayerStats> stats;
    ref.Run(RandomInput(seed), &stats);
    total.resize(stats.size());
    for (size_t i = 0; i < stats.size(); ++i) {
      total[i].outputs += stats[i].outputs;
      total[i].saturated += stats[i].saturated;
      total[i].lo = std::min(total[i].lo, stats[i].lo);
      total[i].hi = std::max(total[i].hi, stats[i].hi);
    }
  }
  // These are the layers that go through Requantize and so can count saturation. Pooling, reshape
  // and softmax leave that counter at 0.
  for (size_t i : {0u, 1u, 2u, 3u, 4u, 7u}) {  // the requantizing layers
    SCOPED_TRACE(i);
    ASSERT_GT(total[i].outputs, 0u);
    // Multiplying instead of dividing keeps the 1% limit exact in integers: 1000 outputs allow 10
    // saturated ones.
    EXPECT_LE(total[i].saturated * 100, total[i].outputs) << "over 1% saturated";
    EXPECT_GE(total[i].hi - total[i].lo, 64) << "under a quarter of the int8 range used";
  }
}

}  // namespace
