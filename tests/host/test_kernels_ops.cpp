// Pooling, activation, elementwise, shape and (de)quantization kernels
// against references written here: float ones doing the same float
// operations in the documented order (bit-exact), int8 ones in double
// precision followed by the same integer rounding (exact) and in plain double
// arithmetic (within one quantization step).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tensorflow/lite/micro/kernels/elementwise_ops.h"
#include "tensorflow/lite/micro/kernels/pooling_ops.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"
#include "tensorflow/lite/micro/kernels/shape_ops.h"

namespace {

using tflite::Int8Range;
using tflite::MultiplyByQuantizedMultiplier;
using tflite::Padding;
using tflite::QuantizeMultiplier;
using tflite::QuantParams;
using tflite::Shape4;
using tflite::Span;

// ---- helpers ----

uint32_t Next(uint32_t* s) {
  *s = *s * 1664525u + 1013904223u;
  // Unsigned overflow wraps the state modulo 2^32 by definition. The low bits of such a generator
  // repeat with short periods, so the bottom eight are dropped and callers get a value below 2^24.
  return *s >> 8;
}

// The seed is taken by value, so the same seed gives the same data on every run. Tests pass seed++
// to get different data for each case.
std::vector<int8_t> RandomInt8(size_t n, uint32_t seed) {
  std::vector<int8_t> v(n);
  // The remainder 0..255 becomes signed before 128 is subtracted. In unsigned arithmetic the lower
  // half would wrap to huge values instead of reaching -128.
  for (auto& x : v) x = static_cast<int8_t>(static_cast<int32_t>(Next(&seed) % 256) - 128);
  return v;
}

std::vector<float> RandomFloat(size_t n, uint32_t seed, float lo, float hi) {
  std::vector<float> v(n);
  // Dividing by 65535 rather than 65536 makes both ends reachable: a remainder of 0 gives lo, and
  // 65535 gives hi up to rounding.
  for (auto& x : v) x = lo + (hi - lo) * static_cast<float>(Next(&seed) % 65536) / 65535.0f;
  return v;
}

template <typename T>
Span<const T> In(const std::vector<T>& v) {
  // The span is only a pointer and a length, so the vector has to outlive it and must not be
  // resized while a kernel uses it.
  return {v.data(), v.size()};
}
template <typename T>
Span<T> Out(std::vector<T>& v) {
  return {v.data(), v.size()};
}

// Rounds half away from zero; magnitudes past 1e9 (saturated anyway) are
// clipped first so that the conversion stays defined.
int64_t RoundAway(double v) {
  v = std::min(1e9, std::max(-1e9, v));
  // The floor is taken of the magnitude and the sign put back afterwards, so ties move outward on
  // both sides: 2.5 gives 3, and -2.5 gives -floor(3.0) = -3. A plain floor(v + 0.5) would give
  // -2.
  return static_cast<int64_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Takes 64 bits so that a rounded value plus a zero point can be added before clamping without
// overflow.
int32_t Sat8(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(127, std::max<int64_t>(-128, v)));
}

QuantParams Q(double scale, int32_t zp) {
  QuantParams q;
  q.scale = scale;
  q.zero_point = zp;
  return q;
}

Shape4 S(int32_t n, int32_t h, int32_t w, int32_t c) {
  Shape4 s;
  s.n = n;
  s.h = h;
  s.w = w;
  s.c = c;
  return s;
}

// The fused activation's range in the output's quantized values.
Int8Range RangeFor(TfLiteFusedActivation act, QuantParams q) {
  // The zero point is added before saturating, so a bound outside int8 lands on the nearest end.
  // With scale 0.05 and zero point -128, relu1 gives -20 - 128 = -148, clamped to -128, and 20 -
  // 128 = -108.
  auto quant = [&](double r) { return Sat8(RoundAway(r / q.scale) + q.zero_point); };
  // No activation leaves the default range as it is, and relu replaces only the lower bound. The
  // other two set both ends.
  Int8Range r;
  if (act == kTfLiteActRelu) r.min = quant(0.0);
  if (act == kTfLiteActRelu6) r = {quant(0.0), quant(6.0)};
  if (act == kTfLiteActRelu1) r = {quant(-1.0), quant(1.0)};
  return r;
}

// The float counterpart of RangeFor: it clamps the real value itself, after the operation has been
// computed.
float ActRef(float v, TfLiteFusedActivation act) {
  if (act == kTfLiteActRelu) return std::max(v, 0.0f);
  if (act == kTfLiteActRelu6) return std::min(std::max(v, 0.0f), 6.0f);
  if (act == kTfLiteActRelu1) return std::min(std::max(v, -1.0f), 1.0f);
  return v;
}

// Goes through the library's own fixed-point multiplier, so comparisons built on it are exact but
// share its rounding. That is why the tests also compare with a plain double result. A failed
// conversion is reported with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value.
int32_t Requant(int32_t x, double m) {
  int32_t qm = 0;
  int shift = 0;
  EXPECT_TRUE(QuantizeMultiplier(m, &qm, &shift));
  return MultiplyByQuantizedMultiplier(x, qm, shift);
}

// Channels vary fastest, then width, height and batch. In a 1x4x4x2 tensor, (0, 1, 2, 1) maps to
// (1 * 4 + 2) * 2 + 1 = 13. The cast on n carries the whole computation into size_t. Coordinates
// are not range checked.
size_t Index(const Shape4& s, int32_t n, int32_t h, int32_t w, int32_t c) {
  return ((static_cast<size_t>(n) * s.h + h) * s.w + w) * s.c + c;
}

// ---- pooling ----

struct PoolCase {
  Shape4 in;
  // Filter height and width, then vertical and horizontal stride, in the order in which PoolParams
  // is initialised from them.
  int32_t fh, fw, sh, sw;
  Padding padding;
  TfLiteFusedActivation act;
};

// Output size and leading pad of one dimension, from the format's formulas.
void RefPoolDim(int32_t in, int32_t f, int32_t s, Padding p, int32_t* out, int32_t* pad) {
  // The divisions are done in double because integer division would drop the fraction that ceil
  // needs. For input 5, filter 2, stride 2, VALID gives ceil(4 / 2) = 2 and SAME gives ceil(2.5) =
  // 3. SAME padding is then (2 * 2 + 2 - 5) / 2 = 0, so an odd padded cell goes to the trailing
  // side. The max covers strides larger than the filter, where the total can be negative.
  if (p == Padding::kValid) {
    *out = static_cast<int32_t>(std::ceil(static_cast<double>(in - f + 1) / s));
    *pad = 0;
  } else {
    *out = static_cast<int32_t>(std::ceil(static_cast<double>(in) / s));
    *pad = std::max(0, ((*out - 1) * s + f - in) / 2);
  }
}

// Visits each output value's window cells that fall inside the input, by
// scanning the whole filter and skipping the padded positions.
template <typename Cell, typename Done>
Shape4 RefPool(const PoolCase& c, Cell cell, Done done) {
  // For each output value, cell runs once per input cell inside the window and done runs once
  // after them. The callbacks keep their running totals outside this function, so done must reset
  // them for the next window. They also divide by the number of cells, so each window needs at
  // least one cell inside the input.
  int32_t oh, ow, pt, pl;
  RefPoolDim(c.in.h, c.fh, c.sh, c.padding, &oh, &pt);
  RefPoolDim(c.in.w, c.fw, c.sw, c.padding, &ow, &pl);
  const Shape4 os = S(c.in.n, oh, ow, c.in.c);
  for (int32_t n = 0; n < c.in.n; ++n)
    for (int32_t y = 0; y < oh; ++y)
      for (int32_t x = 0; x < ow; ++x)
        for (int32_t ch = 0; ch < c.in.c; ++ch) {
          for (int32_t fy = 0; fy < c.fh; ++fy)
            for (int32_t fx = 0; fx < c.fw; ++fx) {
              // The leading pad moves the first window off the input. With a pad of 1 and a filter
              // of 4, window 0 covers rows -1 to 2, and only rows 0 to 2 survive the check below.
              const int32_t iy = y * c.sh - pt + fy, ix = x * c.sw - pl + fx;
              // Padded positions are skipped, not read as zeros, so they neither enter the
              // average's count nor compete for the maximum.
              if (iy < 0 || iy >= c.in.h || ix < 0 || ix >= c.in.w) continue;
              cell(Index(c.in, n, iy, ix, ch));
            }
          // Output indices arrive in ascending order without gaps, which lets the callbacks grow
          // their result vectors by one element at a time.
          done(Index(os, n, y, x, ch));
        }
  return os;
}

// Shared by the geometry, float and int8 tests. A VALID entry must have a filter no larger than
// its input, because RefPoolDim would otherwise return a size of zero or less.
const PoolCase kPoolCases[] = {
    {S(1, 4, 4, 1), 2, 2, 2, 2, Padding::kValid, kTfLiteActNone},
    {S(1, 5, 5, 3), 2, 2, 2, 2, Padding::kSame, kTfLiteActNone},
    {S(2, 5, 7, 2), 3, 3, 1, 1, Padding::kSame, kTfLiteActRelu},
    {S(1, 6, 6, 4), 3, 3, 2, 2, Padding::kSame, kTfLiteActRelu6},
    {S(1, 7, 5, 2), 3, 2, 2, 3, Padding::kValid, kTfLiteActRelu1},
    {S(1, 3, 8, 1), 1, 4, 1, 4, Padding::kSame, kTfLiteActNone},
    {S(1, 4, 4, 2), 4, 4, 1, 1, Padding::kSame, kTfLiteActNone},  // pad 1 top/left, 2 bottom/right
    {S(1, 2, 2, 1), 5, 5, 3, 3, Padding::kSame, kTfLiteActNone},  // filter larger than input
    {S(3, 9, 9, 1), 2, 2, 3, 3, Padding::kValid, kTfLiteActRelu},
};

TEST(Pooling, GeometryFollowsTheFormat) {
  for (const PoolCase& c : kPoolCases) {
    tflite::PoolParams p{c.fh, c.fw, c.sh, c.sw, c.padding, c.act};
    tflite::PoolGeometry g;
    // A refusal has to end the test here, because g would then hold no geometry worth comparing.
    ASSERT_TRUE(tflite::ComputePoolGeometry(c.in, p, &g));
    int32_t oh, ow, pt, pl;
    RefPoolDim(c.in.h, c.fh, c.sh, c.padding, &oh, &pt);
    RefPoolDim(c.in.w, c.fw, c.sw, c.padding, &ow, &pl);
    EXPECT_EQ(g.output.h, oh);
    EXPECT_EQ(g.output.w, ow);
    // Only the leading pads are compared, since they decide where the windows start. The trailing
    // overhang follows from the output size, stride and filter.
    EXPECT_EQ(g.pad_top, pt);
    EXPECT_EQ(g.pad_left, pl);
    EXPECT_EQ(g.output.n, c.in.n);
    EXPECT_EQ(g.output.c, c.in.c);
  }
}

// Float addition is not associative, so bit equality holds only if the kernel adds the cells in
// the same order as RefPool: filter row by row, left to right.
TEST(Pooling, FloatMatchesTheWindowLoopBitForBit) {
  uint32_t seed = 1;
  for (const PoolCase& c : kPoolCases) {
    const auto in = RandomFloat(c.in.elements(), seed++, -8.0f, 8.0f);
    std::vector<float> avg_ref, max_ref;
    // These carry over from one callback to the next. The done callback resets sum and count,
    // while mx needs no reset because a count of zero makes the next cell overwrite it.
    float sum = 0.0f, mx = 0.0f;
    int count = 0;
    const Shape4 os = RefPool(
        c,
        [&](size_t i) {
          sum = sum + in[i];
          // The maximum starts from the window's first cell, not from 0, so that a window of only
          // negative values gets the right answer.
          mx = count == 0 ? in[i] : std::max(mx, in[i]);
          ++count;
        },
        [&](size_t o) {
          // The output shape is known only once RefPool returns, so the reference vectors grow as
          // results come in.
          if (avg_ref.size() <= o) avg_ref.resize(o + 1), max_ref.resize(o + 1);
          avg_ref[o] = ActRef(sum / static_cast<float>(count), c.act);
          max_ref[o] = ActRef(mx, c.act);
          sum = 0.0f;
          count = 0;
        });
    ASSERT_EQ(avg_ref.size(), os.elements());
    tflite::PoolParams p{c.fh, c.fw, c.sh, c.sw, c.padding, c.act};
    // The fill value lies outside the input range of -8 to 8, so an element the kernel never
    // writes shows up as a mismatch.
    std::vector<float> avg(os.elements(), -99.0f), mxo(os.elements(), -99.0f);
    ASSERT_TRUE(tflite::AveragePoolFloat(c.in, In(in), p, Out(avg)));
    ASSERT_TRUE(tflite::MaxPoolFloat(c.in, In(in), p, Out(mxo)));
    for (size_t i = 0; i < avg.size(); ++i) {
      EXPECT_EQ(avg[i], avg_ref[i]) << i;
      EXPECT_EQ(mxo[i], max_ref[i]) << i;
    }
  }
}

// Filter and stride sizes a model file can hold: the largest int32 ones
// once overflowed the SAME geometry (in + stride - 1) and the window's end.
TEST(Pooling, ExtremeFiltersAndStridesStayInRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<float> in = {1, 2, 3, 4, 5, 6};
  struct Case {
    int32_t fh, fw, sh, sw;
    Padding padding;
    bool ok;
    float max;  // of the first output value
  } cases[] = {
      {1, 1, kMax, kMax, Padding::kSame, true, 1},  // one output, from the first cell
      {kMax, kMax, 1, 1, Padding::kSame, true, 6},  // every window covers the input
      {kMax, kMax, kMax, kMax, Padding::kSame, true, 6},
      {kMax, 1, 1, 1, Padding::kValid, false, 0},  // filter larger than the input
      {2, 3, kMax, kMax, Padding::kValid, true, 6},
  };
  // Expected values are written by hand because RefPoolDim would itself overflow: for the second
  // case (2 - 1) * 1 + kMax is past int32. The input rows are 1 2 3 and 4 5 6, so a window
  // covering everything has maximum 6, while a 1x1 filter with a huge stride sees only the 1.
  for (const Case& c : cases) {
    tflite::PoolParams p{c.fh, c.fw, c.sh, c.sw, c.padding, kTfLiteActNone};
    tflite::PoolGeometry g;
    ASSERT_EQ(tflite::ComputePoolGeometry(S(1, 2, 3, 1), p, &g), c.ok) << c.fh << " " << c.sh;
    // A refused geometry gives no output size, so there is nothing to run the kernel on.
    if (!c.ok) continue;
    // The buffer is sized from the computed geometry, so the kernel's acceptance also shows that
    // it agrees with ComputePoolGeometry on the output shape.
    std::vector<float> out(g.output.elements(), -99.0f);
    ASSERT_TRUE(tflite::MaxPoolFloat(S(1, 2, 3, 1), In(in), p, Out(out)));
    EXPECT_EQ(out[0], c.max) << c.fh << " " << c.sh;
  }
}

TEST(Pooling, AverageDoesNotCountPaddedCells) {
  // 3x3 input 1..9, 2x2 SAME stride 2: the right column and bottom row of
  // windows hang over the edge, and only the cells inside are averaged.
  const std::vector<float> in = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> out(4);
  // SAME needs one padded cell per dimension here: (2 - 1) * 2 + 2 - 3 = 1. Half of that rounds
  // down to 0 in front, so the overhang is all on the right and at the bottom, and the last window
  // sees only the 9.
  tflite::PoolParams p{2, 2, 2, 2, Padding::kSame, kTfLiteActNone};
  ASSERT_TRUE(tflite::AveragePoolFloat(S(1, 3, 3, 1), In(in), p, Out(out)));
  // The sums are small integers divided by 4, 2 or 1, so the floats are exact and can be compared
  // with ==.
  EXPECT_EQ(out, (std::vector<float>{(1 + 2 + 4 + 5) / 4.0f, (3 + 6) / 2.0f, (7 + 8) / 2.0f, 9}));
}

TEST(Pooling, Int8MatchesTheReference) {
  uint32_t seed = 100;
  const QuantParams quants[] = {Q(0.05, -128), Q(0.1, 127), Q(0.02, 0), Q(1.0, 5)};
  int qi = 0;
  for (const PoolCase& c : kPoolCases) {
    // The quantizations rotate through the pooling cases, pairing activations with different zero
    // points. The relu6 case gets scale 1.0 and zero point 5, so its range is 5 to 11.
    const QuantParams q = quants[qi++ % 4];
    const Int8Range range = RangeFor(c.act, q);
    const auto in = RandomInt8(c.in.elements(), seed++);
    std::vector<int32_t> avg_ref, max_ref;
    int64_t sum = 0;
    // The int8 maximum starts at the lowest int8 value, so any cell can replace it. Unlike the
    // float test, done must therefore set it back to -128.
    int32_t mx = -128, count = 0;
    double real_sum = 0.0;
    std::vector<double> real_avg;
    const Shape4 os = RefPool(
        c,
        [&](size_t i) {
          // Raw quantized values are summed without removing the zero point. Input and output
          // share one quantization, so the average of the raw values already is the output value.
          sum += in[i];
          mx = std::max<int32_t>(mx, in[i]);
          real_sum += q.scale * (in[i] - q.zero_point);
          ++count;
        },
        [&](size_t o) {
          if (avg_ref.size() <= o) {
            avg_ref.resize(o + 1), max_ref.resize(o + 1), real_avg.resize(o + 1);
          }
          // The average is rounded first and clamped to the activation's range afterwards.
          avg_ref[o] =
              std::min(range.max,
                       std::max(range.min,
                                static_cast<int32_t>(RoundAway(static_cast<double>(sum) / count))));
          max_ref[o] = std::min(range.max, std::max(range.min, mx));
          real_avg[o] = real_sum / count;
          sum = 0;
          mx = -128;
          count = 0;
          real_sum = 0.0;
        });
    // The activation reaches the int8 kernels as the quantized range, so the parameters carry
    // none.
    tflite::PoolParams p{c.fh, c.fw, c.sh, c.sw, c.padding, kTfLiteActNone};
    std::vector<int8_t> avg(os.elements()), mxo(os.elements());
    ASSERT_TRUE(tflite::AveragePoolInt8(c.in, In(in), p, range, Out(avg)));
    ASSERT_TRUE(tflite::MaxPoolInt8(c.in, In(in), p, range, Out(mxo)));
    for (size_t i = 0; i < avg.size(); ++i) {
      EXPECT_EQ(avg[i], avg_ref[i]) << i;
      EXPECT_EQ(mxo[i], max_ref[i]) << i;
      const int64_t exact = std::min<int64_t>(
          range.max, std::max<int64_t>(range.min, RoundAway(real_avg[i] / q.scale) + q.zero_point));
      // The two references may differ on ties, because the zero point changes the sign of what is
      // rounded. A raw average of -2.5 rounds to -3, but with zero point -128 the real value is
      // 125.5 steps, which rounds to 126 and gives -2.
      EXPECT_LE(std::abs(avg[i] - exact), 1) << i;
    }
  }
}

// Each pair has an odd sum, so the average always ends in a half. For -3 and 4 it is 0.5 and must
// give 1; for 3 and -4 it is -0.5 and must give -1. Truncation would return 0 for both.
TEST(Pooling, Int8AverageRoundsHalvesAwayFromZero) {
  struct {
    int8_t a, b;
    int8_t expected;
  } cases[] = {{1, 2, 2},       {-1, -2, -2}, {-128, -127, -128},
               {127, 126, 127}, {-3, 4, 1},   {3, -4, -1}};
  tflite::PoolParams p{1, 2, 1, 1, Padding::kValid, kTfLiteActNone};
  for (const auto& c : cases) {
    const std::vector<int8_t> in = {c.a, c.b};
    std::vector<int8_t> out(1);
    ASSERT_TRUE(tflite::AveragePoolInt8(S(1, 1, 2, 1), In(in), p, Int8Range{}, Out(out)));
    // The casts to int make gtest print numbers; an int8_t would be streamed as a character.
    EXPECT_EQ(out[0], c.expected) << int(c.a) << " " << int(c.b);
  }
}

TEST(Pooling, RejectsWhatDoesNotFitWithoutWriting) {
  const std::vector<float> in(16, 1.0f);
  const std::vector<int8_t> in8(16, 1);
  struct {
    Shape4 shape;
    tflite::PoolParams p;
    size_t out_size;
  } cases[] = {
      {S(1, 4, 4, 1), {5, 1, 1, 1, Padding::kValid, kTfLiteActNone}, 4},  // window too tall
      {S(1, 4, 4, 1), {2, 2, 0, 1, Padding::kSame, kTfLiteActNone}, 4},   // zero stride
      {S(1, 4, 4, 1), {2, 2, 2, 2, Padding::kValid, kTfLiteActNone}, 5},  // output size
      {S(1, 4, 2, 1), {2, 2, 2, 2, Padding::kValid, kTfLiteActNone}, 2},  // input size
      {S(1, 4, 4, 1), {0, 2, 1, 1, Padding::kSame, kTfLiteActNone}, 16},  // empty filter
  };
  // The size errors are isolated from the others. The third case has a 2x2 output but passes 5
  // elements. The fourth passes 16 input values for a shape of 8, while its output size of 2 is
  // right.
  for (const auto& c : cases) {
    std::vector<float> out(c.out_size, -7.0f);
    std::vector<int8_t> out8(c.out_size, -7);
    EXPECT_FALSE(tflite::AveragePoolFloat(c.shape, In(in), c.p, Out(out)));
    EXPECT_FALSE(tflite::MaxPoolFloat(c.shape, In(in), c.p, Out(out)));
    EXPECT_FALSE(tflite::AveragePoolInt8(c.shape, In(in8), c.p, Int8Range{}, Out(out8)));
    EXPECT_FALSE(tflite::MaxPoolInt8(c.shape, In(in8), c.p, Int8Range{}, Out(out8)));
    // All inputs are 1, so pooled results could not reproduce the fill value of -7. A kernel that
    // wrote even part of its output before refusing would be caught.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == -7.0f; }));
    EXPECT_TRUE(std::all_of(out8.begin(), out8.end(), [](int8_t v) { return v == -7; }));
  }
}

// ---- softmax, logistic, tanh ----

TEST(Softmax, FloatMatchesTheRowLoopBitForBit) {
  struct {
    size_t rows, depth;
    float beta, lo, hi;
  } cases[] = {
      {1, 1, 1.0f, -1, 1}, {3, 10, 1.0f, -5, 5}, {2, 7, 0.5f, -20, 20}, {4, 33, 2.0f, -3, 9}};
  uint32_t seed = 7;
  for (const auto& c : cases) {
    const auto in = RandomFloat(c.rows * c.depth, seed++, c.lo, c.hi);
    std::vector<float> out(in.size());
    ASSERT_TRUE(tflite::SoftmaxFloat(In(in), Out(out), c.depth, c.beta));
    for (size_t r = 0; r < c.rows; ++r) {
      const float* x = &in[r * c.depth];
      // Subtracting the row's maximum makes the largest exponent 0. Every term is then at most 1
      // and the sum at least 1, so large inputs cannot overflow the exponential.
      float mx = x[0];
      for (size_t i = 0; i < c.depth; ++i) mx = std::max(mx, x[i]);
      float sum = 0.0f;
      std::vector<float> e(c.depth);
      // Each exponential is stored while being summed, so the later division uses the same float
      // value that went into the sum. The left-to-right order matters for bit equality.
      for (size_t i = 0; i < c.depth; ++i) sum = sum + (e[i] = std::exp((x[i] - mx) * c.beta));
      double dsum = 0.0;
      // The same formula in double bounds the float result's own error, which the bit comparison
      // cannot show.
      for (size_t i = 0; i < c.depth; ++i) dsum += std::exp((double(x[i]) - mx) * c.beta);
      for (size_t i = 0; i < c.depth; ++i) {
        EXPECT_EQ(out[r * c.depth + i], e[i] / sum);
        EXPECT_NEAR(out[r * c.depth + i], std::exp((double(x[i]) - mx) * c.beta) / dsum, 1e-6);
      }
    }
  }
}

TEST(Softmax, Int8WithinOneStepOfTheExactValue) {
  struct {
    QuantParams in;
    float beta;
    size_t depth;
  } cases[] = {{Q(0.1, 0), 1.0f, 10},  {Q(0.05, -128), 1.0f, 16}, {Q(0.5, 127), 1.0f, 5},
               {Q(0.02, 3), 2.0f, 64}, {Q(1.0, 0), 0.7f, 3},      {Q(0.25, -40), 1.0f, 1}};
  uint32_t seed = 11;
  for (const auto& c : cases) {
    const size_t rows = 5;
    auto in = RandomInt8(rows * c.depth, seed++);
    in[0] = 127;  // a row with a dominant value that saturates at 1.0
    tflite::SoftmaxInt8Params p;
    // The parameters depend only on the input scale and beta, so one preparation serves all rows.
    tflite::PrepareSoftmaxInt8(c.in, c.beta, &p);
    std::vector<int8_t> out(in.size());
    ASSERT_TRUE(tflite::SoftmaxInt8(In(in), Out(out), c.depth, p));
    for (size_t r = 0; r < rows; ++r) {
      double dsum = 0.0;
      std::vector<double> real(c.depth);
      for (size_t i = 0; i < c.depth; ++i)
        real[i] = c.in.scale * (in[r * c.depth + i] - c.in.zero_point);
      const double mx = *std::max_element(real.begin(), real.end());
      for (double v : real) dsum += std::exp(c.beta * (v - mx));
      for (size_t i = 0; i < c.depth; ++i) {
        const double prob = std::exp(c.beta * (real[i] - mx)) / dsum;
        // The output has scale 1/256 and zero point -128. A probability of 0.5 gives 128 - 128 =
        // 0, and 1.0 gives 256 - 128 = 128, which saturates at 127.
        const int32_t exact = Sat8(RoundAway(prob * 256.0) - 128);
        EXPECT_LE(std::abs(out[r * c.depth + i] - exact), 1) << r << " " << i;
      }
    }
  }
}

TEST(Activations, FloatLogisticAndTanhMatchTheFloatFormulas) {
  const auto in = RandomFloat(200, 3, -12.0f, 12.0f);
  std::vector<float> lo(in.size()), th(in.size());
  ASSERT_TRUE(tflite::LogisticFloat(In(in), Out(lo)));
  ASSERT_TRUE(tflite::TanhFloat(In(in), Out(th)));
  for (size_t i = 0; i < in.size(); ++i) {
    // The first two checks require the same float formula bit for bit, and the next two hold the
    // results close to the double formula.
    EXPECT_EQ(lo[i], 1.0f / (1.0f + std::exp(-in[i])));
    EXPECT_EQ(th[i], std::tanh(in[i]));
    EXPECT_NEAR(lo[i], 1.0 / (1.0 + std::exp(-double(in[i]))), 1e-6);
    EXPECT_NEAR(th[i], std::tanh(double(in[i])), 1e-6);
  }
}

TEST(Activations, Int8LogisticAndTanhWithinOneStepForEveryInput) {
  const QuantParams inputs[] = {Q(0.1, 0), Q(0.05, -128), Q(0.03, 127), Q(0.5, 10), Q(0.001, -5)};
  std::vector<int8_t> all(256);
  // Covers every int8 value in ascending order, so the tables are tested completely. Their
  // internal layout is not inspected, only the result of applying them.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<int8_t>(i - 128);
  for (const QuantParams& q : inputs) {
    int8_t lut_l[256], lut_t[256];
    tflite::BuildLogisticInt8Lut(q, lut_l);
    tflite::BuildTanhInt8Lut(q, lut_t);
    std::vector<int8_t> lo(256), th(256);
    ASSERT_TRUE(tflite::ApplyInt8Lut(In(all), Out(lo), lut_l));
    ASSERT_TRUE(tflite::ApplyInt8Lut(In(all), Out(th), lut_t));
    for (int i = 0; i < 256; ++i) {
      const double x = q.scale * (all[i] - q.zero_point);
      // The logistic output uses scale 1/256 and zero point -128, so x = 0 gives 0.5 * 256 - 128 =
      // 0.
      const int32_t el = Sat8(RoundAway((1.0 / (1.0 + std::exp(-x))) * 256.0) - 128);
      // The tanh output uses scale 1/128 and zero point 0. Values near 1.0 round to 128 and
      // saturate at 127, while -1.0 fits exactly as -128.
      const int32_t et = Sat8(RoundAway(std::tanh(x) * 128.0));
      EXPECT_LE(std::abs(lo[i] - el), 1) << q.scale << " " << i;
      EXPECT_LE(std::abs(th[i] - et), 1) << q.scale << " " << i;
    }
  }
  // 256 inputs do not fit 3 outputs, so the call must refuse. The table holds only zeros, so any
  // write would replace a 9.
  std::vector<int8_t> short_out(3, 9);
  int8_t lut[256] = {};
  EXPECT_FALSE(tflite::ApplyInt8Lut(In(all), Out(short_out), lut));
  EXPECT_EQ(short_out, (std::vector<int8_t>{9, 9, 9}));
}

// ---- relu ----

TEST(Relu, FloatClampsAtZeroAndSix) {
  // The range reaches below 0 and above 6, so both clamps can take effect.
  const auto in = RandomFloat(100, 5, -10.0f, 10.0f);
  std::vector<float> r(in.size()), r6(in.size());
  ASSERT_TRUE(tflite::ReluFloat(In(in), Out(r)));
  ASSERT_TRUE(tflite::Relu6Float(In(in), Out(r6)));
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(r[i], ActRef(in[i], kTfLiteActRelu));
    EXPECT_EQ(r6[i], ActRef(in[i], kTfLiteActRelu6));
  }
}

TEST(Relu, Int8RequantizesAndClamps) {
  struct {
    QuantParams in, out;
  } cases[] = {
      {Q(0.05, 0), Q(0.05, -128)}, {Q(0.1, -128), Q(0.03, -128)}, {Q(0.02, 127), Q(0.05, -100)},
      {Q(0.1, 10), Q(0.4, 127)},   {Q(0.5, 0), Q(0.01, 0)},  // saturating at +127
  };
  std::vector<int8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<int8_t>(i - 128);
  for (const auto& c : cases) {
    for (bool relu6 : {false, true}) {
      tflite::ReluInt8Params p;
      ASSERT_TRUE(tflite::PrepareReluInt8(c.in, c.out, relu6, &p));
      std::vector<int8_t> out(256);
      ASSERT_TRUE(tflite::ReluInt8(In(all), Out(out), p));
      // The clamp is in output units: for scale 0.05 and zero point -100, relu6 allows -100 to 20.
      // With zero point 127 both ends of relu6 are 127, so that case expects 127 for every input.
      const Int8Range range = RangeFor(relu6 ? kTfLiteActRelu6 : kTfLiteActRelu, c.out);
      for (int i = 0; i < 256; ++i) {
        // The integer path requantizes first and clamps last. The double check below clamps the
        // real value first and then quantizes it, so the two can differ by a rounding step.
        const int32_t v =
            c.out.zero_point + Requant(all[i] - c.in.zero_point, c.in.scale / c.out.scale);
        EXPECT_EQ(out[i], std::min(range.max, std::max(range.min, v))) << i;
        double real = std::max(0.0, c.in.scale * (all[i] - c.in.zero_point));
        if (relu6) real = std::min(real, 6.0);
        EXPECT_LE(std::abs(out[i] - Sat8(RoundAway(real / c.out.scale) + c.out.zero_point)), 1)
            << i;
      }
    }
  }
}

// ---- add and mul ----

struct BinaryCase {
  Shape4 a, b;
  TfLiteFusedActivation act;
};

const BinaryCase kBinaryCases[] = {
    {S(1, 2, 3, 4), S(1, 2, 3, 4), kTfLiteActNone},
    {S(2, 3, 3, 5), S(1, 1, 1, 5), kTfLiteActRelu},   // per-channel
    {S(1, 1, 1, 1), S(2, 2, 3, 2), kTfLiteActNone},   // scalar on the left
    {S(2, 1, 4, 1), S(1, 3, 1, 2), kTfLiteActRelu6},  // both sides broadcast
    {S(1, 4, 1, 3), S(1, 4, 5, 3), kTfLiteActRelu1},
    {S(3, 1, 1, 1), S(1, 2, 2, 1), kTfLiteActNone},
};

// Meaningful only when the shapes broadcast, that is when each dimension is equal or is 1 on one
// side. It does not check this itself.
Shape4 BroadcastOf(const Shape4& a, const Shape4& b) {
  return S(std::max(a.n, b.n), std::max(a.h, b.h), std::max(a.w, b.w), std::max(a.c, b.c));
}

// op(a at the output coordinate clipped to a's shape, b likewise) in output
// order.
template <typename T, typename Op>
void RefBroadcast(const BinaryCase& c, const std::vector<T>& a, const std::vector<T>& b, Op op) {
  const Shape4 o = BroadcastOf(c.a, c.b);
  for (int32_t n = 0; n < o.n; ++n)
    for (int32_t h = 0; h < o.h; ++h)
      for (int32_t w = 0; w < o.w; ++w)
        for (int32_t ch = 0; ch < o.c; ++ch) {
          // A dimension of size 1 clips every coordinate to 0 and so repeats its single value,
          // while a full dimension keeps the coordinate unchanged. No case distinction is needed.
          const size_t ia = Index(c.a, std::min(n, c.a.n - 1), std::min(h, c.a.h - 1),
                                  std::min(w, c.a.w - 1), std::min(ch, c.a.c - 1));
          const size_t ib = Index(c.b, std::min(n, c.b.n - 1), std::min(h, c.b.h - 1),
                                  std::min(w, c.b.w - 1), std::min(ch, c.b.c - 1));
          op(Index(o, n, h, w, ch), a[ia], b[ib]);
        }
}

TEST(AddMul, FloatBroadcastsBitForBit) {
  uint32_t seed = 21;
  for (const BinaryCase& c : kBinaryCases) {
    const auto a = RandomFloat(c.a.elements(), seed++, -4.0f, 4.0f);
    const auto b = RandomFloat(c.b.elements(), seed++, -4.0f, 4.0f);
    const size_t n = BroadcastOf(c.a, c.b).elements();
    std::vector<float> sum(n), prod(n), sum_ref(n), prod_ref(n);
    ASSERT_TRUE(tflite::AddFloat(c.a, In(a), c.b, In(b), Out(sum), c.act));
    ASSERT_TRUE(tflite::MulFloat(c.a, In(a), c.b, In(b), Out(prod), c.act));
    RefBroadcast(c, a, b, [&](size_t o, float x, float y) {
      // The activation is applied to the finished sum or product, not to the operands.
      sum_ref[o] = ActRef(x + y, c.act);
      prod_ref[o] = ActRef(x * y, c.act);
    });
    EXPECT_EQ(sum, sum_ref);
    EXPECT_EQ(prod, prod_ref);
  }
}

struct QuantTriple {
  QuantParams a, b, out;
};

const QuantTriple kBinaryQuants[] = {
    {Q(0.05, 0), Q(0.05, 0), Q(0.1, 0)},
    {Q(0.1, -128), Q(0.02, 127), Q(0.08, -10)},
    {Q(0.01, 127), Q(0.3, -128), Q(0.05, 127)},
    {Q(0.2, 5), Q(0.2, -5), Q(0.01, 0)},  // saturating output
};

TEST(AddMul, Int8AddFollowsTheFormatsIntegerSteps) {
  uint32_t seed = 31;
  for (const BinaryCase& c : kBinaryCases) {
    for (const QuantTriple& q : kBinaryQuants) {
      const auto a = RandomInt8(c.a.elements(), seed++);
      const auto b = RandomInt8(c.b.elements(), seed++);
      const Int8Range range = RangeFor(c.act, q.out);
      tflite::AddInt8Params p;
      ASSERT_TRUE(tflite::PrepareAddInt8(q.a, q.b, q.out, range, &p));
      std::vector<int8_t> out(BroadcastOf(c.a, c.b).elements());
      ASSERT_TRUE(tflite::AddInt8(c.a, In(a), c.b, In(b), Out(out), p));
      // Both inputs are scaled relative to twice the larger scale, so neither multiplier exceeds
      // 0.5 and the sum of the two scaled values stays within int32.
      const double twice_max = 2.0 * std::max(q.a.scale, q.b.scale);
      RefBroadcast(c, a, b, [&](size_t o, int8_t x, int8_t y) {
        // The factor 2^20 keeps fractional bits through the first rounding. An offset is at most
        // 255 in size, and 255 * 2^20 is still below 2^31.
        const int32_t sx = Requant((x - q.a.zero_point) * (1 << 20), q.a.scale / twice_max);
        const int32_t sy = Requant((y - q.b.zero_point) * (1 << 20), q.b.scale / twice_max);
        // The last multiplier removes the 2^20 again. In the first quantization set, x = 10 and y
        // = 4 become 5242880 and 2097152. Their sum times 0.1 / (2^20 * 0.1) is 7, which matches
        // the real value 0.7 at scale 0.1.
        const int32_t v =
            q.out.zero_point + Requant(sx + sy, twice_max / (1048576.0 * q.out.scale));
        EXPECT_EQ(out[o], std::min(range.max, std::max(range.min, v))) << o;
        const double real = q.a.scale * (x - q.a.zero_point) + q.b.scale * (y - q.b.zero_point);
        const int64_t exact = std::min<int64_t>(
            range.max,
            std::max<int64_t>(range.min, RoundAway(real / q.out.scale) + q.out.zero_point));
        EXPECT_LE(std::abs(out[o] - exact), 1) << o;
      });
    }
  }
}

TEST(AddMul, Int8MulRequantizesTheProduct) {
  uint32_t seed = 41;
  for (const BinaryCase& c : kBinaryCases) {
    for (const QuantTriple& q : kBinaryQuants) {
      const auto a = RandomInt8(c.a.elements(), seed++);
      const auto b = RandomInt8(c.b.elements(), seed++);
      const Int8Range range = RangeFor(c.act, q.out);
      tflite::MulInt8Params p;
      ASSERT_TRUE(tflite::PrepareMulInt8(q.a, q.b, q.out, range, &p));
      std::vector<int8_t> out(BroadcastOf(c.a, c.b).elements());
      ASSERT_TRUE(tflite::MulInt8(c.a, In(a), c.b, In(b), Out(out), p));
      RefBroadcast(c, a, b, [&](size_t o, int8_t x, int8_t y) {
        // Both offsets are at most 255 in size, so the product, at most 65025, needs no scaling
        // before it is multiplied.
        const int32_t prod = (x - q.a.zero_point) * (y - q.b.zero_point);
        // One multiplier combines all three scales. With the last set, x = 10 and y = 0 give 5 * 5
        // = 25; the factor is 0.2 * 0.2 / 0.01 = 4, so the output is 100.
        const int32_t v = q.out.zero_point + Requant(prod, q.a.scale * q.b.scale / q.out.scale);
        EXPECT_EQ(out[o], std::min(range.max, std::max(range.min, v))) << o;
        const double real = q.a.scale * (x - q.a.zero_point) * q.b.scale * (y - q.b.zero_point);
        const int64_t exact = std::min<int64_t>(
            range.max,
            std::max<int64_t>(range.min, RoundAway(real / q.out.scale) + q.out.zero_point));
        EXPECT_LE(std::abs(out[o] - exact), 1) << o;
      });
    }
  }
}

TEST(AddMul, RejectsShapesThatDoNotBroadcast) {
  struct {
    Shape4 a, b;
    size_t out;
  } cases[] = {{S(1, 2, 2, 3), S(1, 2, 2, 2), 12},
               {S(1, 3, 1, 1), S(1, 2, 1, 1), 6},
               {S(1, 2, 2, 2), S(1, 1, 1, 2), 7}};
  // The first two pairs differ in a dimension where neither side is 1. The third pair does
  // broadcast, to 8 values, but is given room for only 7.
  for (const auto& c : cases) {
    const std::vector<float> a(c.a.elements(), 1.0f), b(c.b.elements(), 1.0f);
    const std::vector<int8_t> a8(c.a.elements(), 1), b8(c.b.elements(), 1);
    std::vector<float> out(c.out, -3.0f);
    std::vector<int8_t> out8(c.out, -3);
    tflite::AddInt8Params ap;
    tflite::MulInt8Params mp;
    // The parameters are prepared from valid scales, so the refusals below can come only from the
    // shapes or the output size.
    ASSERT_TRUE(tflite::PrepareAddInt8(Q(0.1, 0), Q(0.1, 0), Q(0.1, 0), Int8Range{}, &ap));
    ASSERT_TRUE(tflite::PrepareMulInt8(Q(0.1, 0), Q(0.1, 0), Q(0.1, 0), Int8Range{}, &mp));
    EXPECT_FALSE(tflite::AddFloat(c.a, In(a), c.b, In(b), Out(out), kTfLiteActNone));
    EXPECT_FALSE(tflite::MulFloat(c.a, In(a), c.b, In(b), Out(out), kTfLiteActNone));
    EXPECT_FALSE(tflite::AddInt8(c.a, In(a8), c.b, In(b8), Out(out8), ap));
    EXPECT_FALSE(tflite::MulInt8(c.a, In(a8), c.b, In(b8), Out(out8), mp));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == -3.0f; }));
    EXPECT_TRUE(std::all_of(out8.begin(), out8.end(), [](int8_t v) { return v == -3; }));
  }
}

// ---- concatenation ----

int32_t Dim(const Shape4& s, int k) { return k == 0 ? s.n : k == 1 ? s.h : k == 2 ? s.w : s.c; }

// The value's position along axis selects the input (and its coordinate in
// it); the other coordinates are shared.
template <typename T, typename Input, typename Put>
void RefConcat(const std::vector<Input>& inputs, int axis, Put put) {
  // Negative axes count from the end, so -1 is 3 and -3 is 1. The result indexes arrays of four,
  // so the axis must lie in -4..3.
  const int a = axis < 0 ? axis + 4 : axis;
  Shape4 o = inputs[0].shape;
  int32_t total = 0;
  for (const auto& in : inputs) total += Dim(in.shape, a);
  // Pointers to the four fields let the axis number choose which dimension receives the total.
  int32_t* od[4] = {&o.n, &o.h, &o.w, &o.c};
  *od[a] = total;
  for (int32_t n = 0; n < o.n; ++n)
    for (int32_t h = 0; h < o.h; ++h)
      for (int32_t w = 0; w < o.w; ++w)
        for (int32_t c = 0; c < o.c; ++c) {
          int32_t crd[4] = {n, h, w, c};
          // Walks along the inputs, subtracting each length that lies before the position. With
          // channel counts 3, 1 and 2, output channel 4 becomes 1, then 0, and so selects channel
          // 0 of the third input. The loop stops because the position is below the total.
          size_t which = 0;
          while (crd[a] >= Dim(inputs[which].shape, a)) crd[a] -= Dim(inputs[which++].shape, a);
          put(Index(o, n, h, w, c), which,
              inputs[which].data.data[Index(inputs[which].shape, crd[0], crd[1], crd[2], crd[3])]);
        }
}

struct ConcatCase {
  int axis;
  std::vector<Shape4> shapes;
};

const std::vector<ConcatCase>& ConcatCases() {
  static const std::vector<ConcatCase> cases = {
      {3, {S(1, 2, 2, 3), S(1, 2, 2, 1), S(1, 2, 2, 2)}},
      {-1, {S(2, 1, 3, 2), S(2, 1, 3, 4)}},
      {0, {S(1, 2, 3, 2), S(2, 2, 3, 2)}},
      {1, {S(2, 1, 2, 3), S(2, 3, 2, 3)}},
      {2, {S(1, 2, 1, 2), S(1, 2, 2, 2), S(1, 2, 3, 2)}},
      {-3, {S(1, 4, 1, 1)}},
  };
  return cases;
}

TEST(Concatenation, FloatPlacesEveryInputAlongTheAxis) {
  uint32_t seed = 51;
  for (const ConcatCase& c : ConcatCases()) {
    std::vector<std::vector<float>> data;
    std::vector<tflite::ConcatInput<float>> inputs;
    size_t total = 0;
    // All data is created before any span is taken, and it must stay unchanged while inputs refers
    // to it.
    for (const Shape4& s : c.shapes) data.push_back(RandomFloat(s.elements(), seed++, -1, 1));
    for (size_t i = 0; i < c.shapes.size(); ++i) {
      inputs.push_back({In(data[i]), c.shapes[i]});
      total += data[i].size();
    }
    // The two fill values differ, so a position that neither the kernel nor the reference writes
    // still fails the comparison.
    std::vector<float> out(total, -5.0f), ref(total, -6.0f);
    ASSERT_TRUE(tflite::ConcatenationFloat({inputs.data(), inputs.size()}, c.axis, Out(out)));
    RefConcat<float>(inputs, c.axis, [&](size_t o, size_t, float v) { ref[o] = v; });
    EXPECT_EQ(out, ref) << c.axis;
  }
}

TEST(Concatenation, Int8RequantizesInputsToTheOutput) {
  const QuantParams out_q = Q(0.05, -20);
  const QuantParams in_qs[] = {Q(0.05, -20), Q(0.1, -128), Q(0.01, 127)};
  uint32_t seed = 61;
  for (const ConcatCase& c : ConcatCases()) {
    std::vector<std::vector<int8_t>> data;
    std::vector<tflite::ConcatInputInt8> inputs;
    size_t total = 0;
    for (const Shape4& s : c.shapes) data.push_back(RandomInt8(s.elements(), seed++));
    for (size_t i = 0; i < c.shapes.size(); ++i) {
      tflite::ConcatInputInt8 in;
      in.data = In(data[i]);
      in.shape = c.shapes[i];
      // Each input carries its own conversion to the output's quantization. The check below picks
      // the quantization with the same modulo 3, and the two have to stay in step.
      ASSERT_TRUE(tflite::PrepareRequantize(in_qs[i % 3], out_q, &in.requantizer));
      inputs.push_back(in);
      total += data[i].size();
    }
    std::vector<int8_t> out(total);
    ASSERT_TRUE(tflite::ConcatenationInt8({inputs.data(), inputs.size()}, c.axis, Out(out)));
    RefConcat<int8_t>(inputs, c.axis, [&](size_t o, size_t which, int8_t v) {
      const QuantParams& q = in_qs[which % 3];
      const int32_t expect =
          Sat8(out_q.zero_point + Requant(v - q.zero_point, q.scale / out_q.scale));
      EXPECT_EQ(out[o], expect) << o;
      const double real = q.scale * (v - q.zero_point);
      EXPECT_LE(std::abs(out[o] - Sat8(RoundAway(real / out_q.scale) + out_q.zero_point)), 1);
      if (which % 3 == 0) {
        EXPECT_EQ(out[o], v);  // same quantization: copied
      }
    });
  }
}

TEST(Concatenation, RejectsMismatchedShapes) {
  const std::vector<float> a(12, 1.0f), b(8, 2.0f);
  struct {
    Shape4 sa, sb;
    int axis;
    size_t out;
  } cases[] = {{S(1, 2, 2, 3), S(1, 2, 2, 2), 2, 20},   // differ off the axis
               {S(1, 2, 2, 3), S(1, 2, 2, 2), 3, 19},   // output size
               {S(1, 2, 2, 3), S(1, 2, 2, 2), 4, 20},   // axis out of range
               {S(1, 2, 2, 3), S(1, 2, 2, 1), 3, 16}};  // b's data size
  // Apart from the fault noted beside it, each case fits: a has 12 values and b has 8, so 20 is
  // the right total. In the last case 16 matches the two shapes, but b's shape holds 4 values
  // while 8 are passed.
  for (const auto& c : cases) {
    const tflite::ConcatInput<float> inputs[] = {{In(a), c.sa}, {In(b), c.sb}};
    std::vector<float> out(c.out, -1.0f);
    EXPECT_FALSE(tflite::ConcatenationFloat({inputs, 2}, c.axis, Out(out)));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == -1.0f; }));
  }
}

// ---- mean ----

struct MeanCase {
  Shape4 in;
  std::vector<int32_t> axes;
};

const std::vector<MeanCase>& MeanCases() {
  // The last case lists axis 2 twice. It must still be reduced once, giving one average over 5 * 5
  // = 25 values for each of 8 channels.
  static const std::vector<MeanCase> cases = {
      {S(1, 4, 4, 3), {1, 2}},       {S(2, 3, 5, 2), {-1}}, {S(2, 3, 4, 5), {0, 3}},
      {S(1, 2, 3, 4), {0, 1, 2, 3}}, {S(3, 2, 2, 2), {1}},  {S(1, 5, 5, 8), {2, 1, 2}},
  };
  return cases;
}

// Sums each input value into its output cell in the input's order.
template <typename Acc, typename T>
std::vector<Acc> RefMeanSums(const MeanCase& c, const std::vector<T>& in, std::vector<int>* count) {
  // Flags absorb duplicate and negative axes, so the order in which the axes are listed has no
  // effect. Reduced dimensions become 1 in the output shape.
  bool red[4] = {};
  for (int32_t a : c.axes) red[a < 0 ? a + 4 : a] = true;
  const Shape4 o =
      S(red[0] ? 1 : c.in.n, red[1] ? 1 : c.in.h, red[2] ? 1 : c.in.w, red[3] ? 1 : c.in.c);
  std::vector<Acc> sums(o.elements(), Acc(0));
  count->assign(o.elements(), 0);
  for (int32_t n = 0; n < c.in.n; ++n)
    for (int32_t h = 0; h < c.in.h; ++h)
      for (int32_t w = 0; w < c.in.w; ++w)
        for (int32_t ch = 0; ch < c.in.c; ++ch) {
          const size_t oi =
              Index(o, red[0] ? 0 : n, red[1] ? 0 : h, red[2] ? 0 : w, red[3] ? 0 : ch);
          // Values are added in memory order of the input, even when they go to different cells.
          // For float sums this order fixes the result bit for bit.
          sums[oi] = sums[oi] + static_cast<Acc>(in[Index(c.in, n, h, w, ch)]);
          ++(*count)[oi];
        }
  return sums;
}

TEST(Mean, FloatSumsInInputOrderBitForBit) {
  uint32_t seed = 71;
  for (const MeanCase& c : MeanCases()) {
    const auto in = RandomFloat(c.in.elements(), seed++, -3, 5);
    std::vector<int> count;
    const auto sums = RefMeanSums<float>(c, in, &count);
    std::vector<float> out(sums.size());
    ASSERT_TRUE(tflite::MeanFloat(c.in, In(in), In(c.axes), Out(out)));
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i], sums[i] / static_cast<float>(count[i])) << i;
    }
  }
}

TEST(Mean, Int8RequantizesTheSum) {
  struct {
    QuantParams in, out;
  } quants[] = {{Q(0.1, 0), Q(0.1, 0)},
                {Q(0.05, -128), Q(0.02, 127)},
                {Q(0.2, 127), Q(0.05, -128)},
                {Q(0.03, 10), Q(0.001, 0)}};  // saturating
  uint32_t seed = 81;
  for (const MeanCase& c : MeanCases()) {
    for (const auto& q : quants) {
      const auto in = RandomInt8(c.in.elements(), seed++);
      std::vector<int> count;
      const auto sums = RefMeanSums<int64_t>(c, in, &count);
      std::vector<int8_t> out(sums.size());
      ASSERT_TRUE(tflite::MeanInt8(c.in, In(in), q.in, In(c.axes), q.out, Out(out)));
      for (size_t i = 0; i < out.size(); ++i) {
        // The zero point is contained once in every summed value, so it is removed count times.
        const int32_t acc = static_cast<int32_t>(sums[i] - int64_t{q.in.zero_point} * count[i]);
        // Division by the count is folded into the multiplier, so the mean is rounded only once.
        // With equal scales, zero offsets and 16 values, a sum of 48 is multiplied by 1/16 and
        // gives 3.
        const int32_t expect =
            Sat8(q.out.zero_point + Requant(acc, q.in.scale / (q.out.scale * count[i])));
        EXPECT_EQ(out[i], expect) << i;
        const double real_mean = q.in.scale * acc / count[i];
        EXPECT_LE(std::abs(out[i] - Sat8(RoundAway(real_mean / q.out.scale) + q.out.zero_point)),
                  1);
      }
    }
  }
}

TEST(Mean, OutputDimsWithAndWithoutKeepDims) {
  int32_t dims[4];
  const std::vector<int32_t> hw = {1, 2}, last = {-1}, bad = {4};
  // The return value is the number of dimensions written. Reduced dimensions stay as 1 when they
  // are kept and disappear otherwise, so only that many entries of dims are compared.
  ASSERT_EQ(tflite::MeanOutputDims(S(2, 3, 4, 5), In(hw), true, dims), 4);
  EXPECT_EQ(std::vector<int32_t>(dims, dims + 4), (std::vector<int32_t>{2, 1, 1, 5}));
  ASSERT_EQ(tflite::MeanOutputDims(S(2, 3, 4, 5), In(hw), false, dims), 2);
  EXPECT_EQ(std::vector<int32_t>(dims, dims + 2), (std::vector<int32_t>{2, 5}));
  ASSERT_EQ(tflite::MeanOutputDims(S(2, 3, 4, 5), In(last), false, dims), 3);
  EXPECT_EQ(std::vector<int32_t>(dims, dims + 3), (std::vector<int32_t>{2, 3, 4}));
  // Axis 4 is outside a four-dimensional shape and is reported as -1 instead of a dimension count.
  EXPECT_EQ(tflite::MeanOutputDims(S(2, 3, 4, 5), In(bad), false, dims), -1);
  const std::vector<float> in(120, 1.0f);
  std::vector<float> out(9, -2.0f);  // 10 expected
  // Reducing height and width of 2x3x4x5 leaves 2 * 5 = 10 values, one more than the buffer has.
  EXPECT_FALSE(tflite::MeanFloat(S(2, 3, 4, 5), In(in), In(hw), Out(out)));
  EXPECT_FALSE(tflite::MeanFloat(S(2, 3, 4, 5), In(in), In(bad), Out(out)));
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == -2.0f; }));
}

// ---- reshape, quantize, dequantize ----

TEST(Reshape, CopiesOrLeavesInPlace) {
  std::vector<uint8_t> in = {1, 2, 3, 4, 5, 6}, out(6, 0), short_out(5, 0);
  ASSERT_TRUE(tflite::Reshape({in.data(), in.size()}, Out(out)));
  EXPECT_EQ(out, in);
  // Input and output are the same buffer here, which must be accepted and leave the bytes
  // unchanged.
  ASSERT_TRUE(tflite::Reshape({in.data(), in.size()}, Out(in)));
  EXPECT_EQ(in, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(tflite::Reshape({in.data(), in.size()}, Out(short_out)));
  EXPECT_EQ(short_out, std::vector<uint8_t>(5, 0));
}

TEST(Quantize, FloatToInt8RoundsAndSaturates) {
  const QuantParams quants[] = {Q(0.05, 0), Q(0.1, -128), Q(0.02, 127), Q(1.0 / 3.0, 7)};
  auto in = RandomFloat(300, 91, -30.0f, 30.0f);
  // 0.025f is exactly half of 0.05f in binary, so the quotient is exactly 0.5. With zero point 0
  // the pair must give 1 and -1.
  in.push_back(0.025f);  // a half step at scale 0.05
  in.push_back(-0.025f);
  // The quotients for these two are far outside any integer type used here, so saturation has to
  // work without relying on an out-of-range float conversion.
  in.push_back(1e30f);
  in.push_back(-1e30f);
  for (const QuantParams& q : quants) {
    std::vector<int8_t> out(in.size());
    ASSERT_TRUE(tflite::QuantizeFloatToInt8(In(in), q, Out(out)));
    for (size_t i = 0; i < in.size(); ++i) {
      // The scale is narrowed to float before dividing, and the exact check depends on that. The
      // double quotient in the second check can fall on the other side of a tie, hence its
      // tolerance of one.
      const float v = in[i] / static_cast<float>(q.scale);
      EXPECT_EQ(out[i], Sat8(RoundAway(v) + q.zero_point)) << i;
      EXPECT_LE(std::abs(out[i] - Sat8(RoundAway(in[i] / q.scale) + q.zero_point)), 1) << i;
    }
  }
}

TEST(Quantize, Int8ToInt8AndDequantize) {
  struct {
    QuantParams in, out;
  } cases[] = {{Q(0.1, 0), Q(0.05, 0)},
               {Q(0.02, -128), Q(0.5, 127)},
               {Q(0.3, 127), Q(0.01, -128)},
               {Q(0.07, 3), Q(0.07, 3)}};
  std::vector<int8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<int8_t>(i - 128);
  for (const auto& c : cases) {
    tflite::Requantizer r;
    ASSERT_TRUE(tflite::PrepareRequantize(c.in, c.out, &r));
    std::vector<int8_t> out(256);
    std::vector<float> deq(256);
    ASSERT_TRUE(tflite::QuantizeInt8ToInt8(In(all), r, Out(out)));
    ASSERT_TRUE(tflite::DequantizeInt8(In(all), c.in, Out(deq)));
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(out[i], Sat8(c.out.zero_point +
                             Requant(all[i] - c.in.zero_point, c.in.scale / c.out.scale)));
      const double real = c.in.scale * (all[i] - c.in.zero_point);
      EXPECT_LE(std::abs(out[i] - Sat8(RoundAway(real / c.out.scale) + c.out.zero_point)), 1);
      // The product is formed in double and rounded to float once. Narrowing the scale first would
      // round twice and could change the last bit.
      EXPECT_EQ(deq[i], static_cast<float>(real));
    }
  }
  std::vector<float> short_f(2, 4.0f);
  // 256 values do not fit 2 outputs, so the call must refuse and leave both elements at 4.
  EXPECT_FALSE(tflite::DequantizeInt8(In(all), Q(0.1, 0), Out(short_f)));
  EXPECT_EQ(short_f, std::vector<float>(2, 4.0f));
}

}  // namespace
