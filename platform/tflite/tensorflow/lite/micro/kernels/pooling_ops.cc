/*
 * Runs average and max pooling over NHWC data held in flat spans, in float and int8. The four
 * kernels share one traversal: ForEachWindow gets the geometry from ComputePoolGeometry, checks it
 * against the span sizes, then calls the kernel's lambda once per output value with a window
 * already clipped to the input. The lambda reduces that window for one channel, using At to find
 * the cells, and stores the result at the running index it is handed. A false return comes before
 * the first store, so a refused call leaves the output untouched.
 */
#include "tensorflow/lite/micro/kernels/pooling_ops.h"

#include <limits>

#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace tflite {

namespace {

// Handles one axis, so ComputePoolGeometry calls it for height and again for width. With in = 5,
// filter = 3, stride = 2, VALID gives out = 2 and pad = 0, while SAME gives out = 3, total = 4 - 5
// + 3 = 2 and pad = 1.
bool OutputSize(int32_t in, int32_t filter, int32_t stride, Padding padding, int32_t* out,
                int32_t* pad) {
  if (in <= 0 || filter <= 0 || stride <= 0) return false;
  if (padding == Padding::kValid) {
    // Division truncates towards zero, so without this test in = 2, filter = 3, stride = 2 would
    // yield one output cell for a window that does not fit.
    if (in < filter) return false;
    *out = (in - filter) / stride + 1;
    *pad = 0;
    return true;
  }
  // ceil(in / stride), and the padding, in terms that stay within int32 for
  // any positive sizes ((out - 1) * stride < in).
  *out = (in - 1) / stride + 1;
  // Subtracting in before adding filter keeps the intermediate negative, so a very large filter
  // cannot overflow the sum. The total itself can be negative when the stride exceeds the filter:
  // in = 4, filter = 1, stride = 2 gives 2 - 4 + 1 = -1, hence the clamp to 0.
  const int32_t total = ((*out - 1) * stride - in) + filter;
  *pad = total > 0 ? total / 2 : 0;
  return true;
}

// The input rows/columns [y0, y1) x [x0, x1) of a window that lie inside the
// input.
struct Window {
  int32_t y0, y1, x0, x1;
};

// Calls visit(window, batch_base, channel, out_index) for every output value,
// in output order, once the shapes and sizes have been checked.
template <typename Visit>
bool ForEachWindow(const Shape4& in, size_t input_size, const PoolParams& p, size_t output_size,
                   Visit visit) {
  PoolGeometry g;
  if (!ComputePoolGeometry(in, p, &g)) return false;
  // The lambdas index both spans without bounds checks, so the sizes must match the shapes
  // exactly.
  if (input_size != in.elements() || output_size != g.output.elements()) return false;
  // Advances once per visit with the channel innermost, which makes it the flat NHWC index of the
  // output value.
  size_t o = 0;
  for (int32_t b = 0; b < in.n; ++b) {
    for (int32_t oy = 0; oy < g.output.h; ++oy) {
      // Negative when the window starts in the padding. For height 5, filter 3, stride 2 and pad 1
      // the starts are -1, 1 and 3, which clip to rows [0, 2), [1, 4) and [3, 5).
      const int32_t oy0 = oy * p.stride_h - g.pad_top;
      Window win;
      win.y0 = oy0 < 0 ? 0 : oy0;
      // Compares against in.h - filter_h instead of testing oy0 + filter_h, a sum that could
      // overflow for a huge filter.
      win.y1 = oy0 > in.h - p.filter_h ? in.h : oy0 + p.filter_h;
      for (int32_t ox = 0; ox < g.output.w; ++ox) {
        const int32_t ox0 = ox * p.stride_w - g.pad_left;
        win.x0 = ox0 < 0 ? 0 : ox0;
        win.x1 = ox0 > in.w - p.filter_w ? in.w : ox0 + p.filter_w;
        const size_t base = static_cast<size_t>(b) * in.h * in.w * in.c;
        for (int32_t c = 0; c < in.c; ++c) visit(win, base, c, o++);
      }
    }
  }
  return true;
}

// Widening y first carries the whole index computation in size_t. With w = 4, c = 3 and base 0,
// the cell y = 1, x = 2, channel 1 is at (4 + 2) * 3 + 1 = 19.
inline size_t At(const Shape4& in, size_t base, int32_t y, int32_t x, int32_t c) {
  return base + (static_cast<size_t>(y) * in.w + x) * in.c + c;
}

}  // namespace

bool ComputePoolGeometry(const Shape4& input, const PoolParams& params, PoolGeometry* geometry) {
  PoolGeometry g;
  // Height and width are checked in OutputSize; batch and channels have no window, so they are
  // checked here.
  if (input.n <= 0 || input.c <= 0) return false;
  if (!OutputSize(input.h, params.filter_h, params.stride_h, params.padding, &g.output.h,
                  &g.pad_top) ||
      !OutputSize(input.w, params.filter_w, params.stride_w, params.padding, &g.output.w,
                  &g.pad_left)) {
    return false;
  }
  // Pooling keeps batches and channels. The result is built in a local, so the caller's geometry
  // is unchanged on failure.
  g.output.n = input.n;
  g.output.c = input.c;
  *geometry = g;
  return true;
}

bool AveragePoolFloat(const Shape4& input_shape, Span<const float> input, const PoolParams& params,
                      Span<float> output) {
  const float* in = input.data;
  return ForEachWindow(input_shape, input.size, params, output.size,
                       [&](const Window& w, size_t base, int32_t c, size_t o) {
                         float sum = 0.0f;
                         for (int32_t y = w.y0; y < w.y1; ++y) {
                           for (int32_t x = w.x0; x < w.x1; ++x) {
                             sum = sum + in[At(input_shape, base, y, x, c)];
                           }
                         }
                         // At least 1: the padding is smaller than the filter and the last window
                         // starts inside the input, so the division has a nonzero divisor.
                         const int32_t count = (w.y1 - w.y0) * (w.x1 - w.x0);
                         output.data[o] =
                             ApplyActivation(sum / static_cast<float>(count), params.activation);
                       });
}

bool MaxPoolFloat(const Shape4& input_shape, Span<const float> input, const PoolParams& params,
                  Span<float> output) {
  const float* in = input.data;
  return ForEachWindow(input_shape, input.size, params, output.size,
                       [&](const Window& w, size_t base, int32_t c, size_t o) {
                         // lowest() is the most negative finite float; min() would be a small
                         // positive number and would win over negative cells.
                         float m = std::numeric_limits<float>::lowest();
                         for (int32_t y = w.y0; y < w.y1; ++y) {
                           for (int32_t x = w.x0; x < w.x1; ++x) {
                             const float v = in[At(input_shape, base, y, x, c)];
                             // A NaN cell compares false and is passed over.
                             if (v > m) m = v;
                           }
                         }
                         output.data[o] = ApplyActivation(m, params.activation);
                       });
}

bool AveragePoolInt8(const Shape4& input_shape, Span<const int8_t> input, const PoolParams& params,
                     Int8Range range, Span<int8_t> output) {
  const int8_t* in = input.data;
  return ForEachWindow(
      input_shape, input.size, params, output.size,
      [&](const Window& w, size_t base, int32_t c, size_t o) {
        int32_t sum = 0;
        for (int32_t y = w.y0; y < w.y1; ++y) {
          for (int32_t x = w.x0; x < w.x1; ++x) {
            sum += in[At(input_shape, base, y, x, c)];
          }
        }
        const int32_t count = (w.y1 - w.y0) * (w.x1 - w.x0);
        // Integer division truncates, so half the count is added with the sum's sign: 7 / 2
        // becomes (7 + 1) / 2 = 4 and -7 / 2 becomes (-7 - 1) / 2 = -4.
        const int32_t avg = sum > 0 ? (sum + count / 2) / count : (sum - count / 2) / count;
        // The inner clamp applies the activation; the outer one keeps the narrowing cast lossless
        // even if range reaches beyond int8.
        output.data[o] =
            static_cast<int8_t>(Clamp(Clamp(avg, range.min, range.max), kInt8Min, kInt8Max));
      });
}

bool MaxPoolInt8(const Shape4& input_shape, Span<const int8_t> input, const PoolParams& params,
                 Int8Range range, Span<int8_t> output) {
  const int8_t* in = input.data;
  return ForEachWindow(input_shape, input.size, params, output.size,
                       [&](const Window& w, size_t base, int32_t c, size_t o) {
                         // The smallest int8 value, so a window holding nothing but -128 still
                         // gives the right maximum.
                         int32_t m = kInt8Min;
                         for (int32_t y = w.y0; y < w.y1; ++y) {
                           for (int32_t x = w.x0; x < w.x1; ++x) {
                             const int32_t v = in[At(input_shape, base, y, x, c)];
                             if (v > m) m = v;
                           }
                         }
                         output.data[o] = static_cast<int8_t>(
                             Clamp(Clamp(m, range.min, range.max), kInt8Min, kInt8Max));
                       });
}

}  // namespace tflite
