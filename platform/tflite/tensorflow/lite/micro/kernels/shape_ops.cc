/*
 * Computes reshaping, concatenation, averaging and conversion between float and int8 on plain
 * spans and 4-D shapes, without touching tensors or the interpreter. The kernels check shapes and
 * sizes before they write and return false on a mismatch, so a failed call leaves the output as it
 * was. Both concatenations take their layout from ConcatLayout and then copy slab by slab; both
 * means walk the input through ForEachMean and SumReduced. Int8 rescaling needs a Requantizer
 * filled by PrepareRequantize first, after which Requantize applies it value by value. No state is
 * kept between calls.
 */
#include "tensorflow/lite/micro/kernels/shape_ops.h"

#include <cmath>
#include <cstring>

#include "tensorflow/lite/micro/kernels/quantization_util.h"

namespace tflite {

namespace {

// Puts the named dimensions into an array in memory order, outermost first, so that an axis number
// can index them.
void Dims(const Shape4& s, int32_t d[4]) {
  d[0] = s.n;
  d[1] = s.h;
  d[2] = s.w;
  d[3] = s.c;
}

// Accepts -4 to 3: -1 becomes 3 and -4 becomes 0. On failure out is left unset.
bool NormaliseAxis(int32_t axis, int* out) {
  if (axis < -4 || axis > 3) return false;
  *out = axis < 0 ? axis + 4 : axis;
  return true;
}

// A mask of the reduced dimensions, or false for a bad axis.
bool AxesMask(Span<const int32_t> axes, bool reduced[4]) {
  // An empty list leaves all flags false, so nothing is reduced, and a repeated axis just sets its
  // flag again.
  for (int i = 0; i < 4; ++i) reduced[i] = false;
  for (size_t i = 0; i < axes.size; ++i) {
    int a = 0;
    if (!NormaliseAxis(axes.data[i], &a)) return false;
    reduced[a] = true;
  }
  return true;
}

// The concatenation's layout: outer blocks (product of the dimensions before
// axis) each made of every input's inner slab (its axis size times the
// product of the dimensions after axis) in turn. Checks the shapes and sizes.
template <typename Input>
bool ConcatLayout(Span<const Input> inputs, int axis, size_t output_size, int* axis4,
                  size_t* outer) {
  // The empty list is refused first, because the first input's shape is read next as the reference
  // for the others.
  if (inputs.size == 0 || !NormaliseAxis(axis, axis4)) return false;
  int32_t first[4];
  Dims(inputs.data[0].shape, first);
  size_t total = 0;
  for (size_t i = 0; i < inputs.size; ++i) {
    int32_t d[4];
    Dims(inputs.data[i].shape, d);
    for (int k = 0; k < 4; ++k) {
      // Every extent must be positive, so an input that is empty along any dimension is refused,
      // even along the joined axis.
      if (d[k] <= 0 || (k != *axis4 && d[k] != first[k])) return false;
    }
    // The span must hold exactly what its shape promises, since the copy loops step through it by
    // shape alone.
    if (inputs.data[i].data.size != inputs.data[i].shape.elements()) return false;
    total += inputs.data[i].data.size;
  }
  if (total != output_size) return false;
  *outer = 1;
  // Joining 1x2x2x3 and 1x2x2x5 on axis 3 gives 1 x 2 x 2 = 4 outer blocks, each with slabs of 3
  // and 5 values: 32 in all. For axis 0 the loop does not run and there is a single block.
  for (int k = 0; k < *axis4; ++k) *outer *= static_cast<size_t>(first[k]);
  return true;
}

// For 1x2x2x3 and axis 1 this is 2 x 2 x 3 = 12. The casts to size_t expect non-negative
// dimensions, which ConcatLayout has ensured for its callers.
size_t Slab(const Shape4& s, int axis4) {
  int32_t d[4];
  Dims(s, d);
  size_t n = 1;
  for (int k = axis4; k < 4; ++k) n *= static_cast<size_t>(d[k]);
  return n;
}

// The reduced dimensions' extents (1 where kept) and the input's element
// strides.
struct Reduction {
  int32_t count[4];  // reduced extent per dimension (1 when kept)
  size_t stride[4];  // input element stride per dimension
};

// Calls visit(out_index, base, reduction) per output value, in output order:
// its input values are at base plus every combination of the reduced
// coordinates times their strides. Checks the axes and sizes first.
template <typename Visit>
bool ForEachMean(const Shape4& s, size_t input_size, Span<const int32_t> axes, size_t output_size,
                 Visit visit) {
  bool reduced[4];
  // An empty input is refused, so no mean is taken over zero values.
  if (!AxesMask(axes, reduced) || input_size != s.elements() || input_size == 0) return false;
  int32_t d[4];
  Dims(s, d);
  Reduction r;
  size_t st = 1;
  size_t outputs = 1;
  int32_t kept[4];
  // Goes from the innermost dimension outwards, as each stride is the product of the extents after
  // it. A 1x2x2x3 input has strides 12, 6, 3, 1; reducing axes 1 and 2 gives counts 1, 2, 2, 1 and
  // 3 outputs.
  for (int k = 3; k >= 0; --k) {
    r.stride[k] = st;
    st *= static_cast<size_t>(d[k]);
    r.count[k] = reduced[k] ? d[k] : 1;
    kept[k] = reduced[k] ? 1 : d[k];
    outputs *= static_cast<size_t>(kept[k]);
  }
  if (output_size != outputs) return false;
  size_t o = 0;
  for (int32_t i0 = 0; i0 < kept[0]; ++i0) {
    for (int32_t i1 = 0; i1 < kept[1]; ++i1) {
      for (int32_t i2 = 0; i2 < kept[2]; ++i2) {
        for (int32_t i3 = 0; i3 < kept[3]; ++i3) {
          // Reduced dimensions have kept extent 1, so their index is 0 here and SumReduced walks
          // them instead. In the 1x2x2x3 case output 1 has base 1 and sums the elements 1, 4, 7
          // and 10.
          const size_t base =
              i0 * r.stride[0] + i1 * r.stride[1] + i2 * r.stride[2] + i3 * r.stride[3];
          visit(o++, base, r);
        }
      }
    }
  }
  return true;
}

// acc + (x - offset) over a reduction's input values, in the input's order.
template <typename Acc, typename T>
Acc SumReduced(const T* in, size_t base, const Reduction& r, Acc acc, Acc offset) {
  // Kept dimensions have a count of 1, so their loops run once and add nothing to the position.
  for (int32_t j0 = 0; j0 < r.count[0]; ++j0) {
    for (int32_t j1 = 0; j1 < r.count[1]; ++j1) {
      for (int32_t j2 = 0; j2 < r.count[2]; ++j2) {
        const T* p = in + base + j0 * r.stride[0] + j1 * r.stride[1] + j2 * r.stride[2];
        for (int32_t j3 = 0; j3 < r.count[3]; ++j3) {
          acc = acc + (static_cast<Acc>(p[j3 * r.stride[3]]) - offset);
        }
      }
    }
  }
  return acc;
}

}  // namespace

// ---- requantization ----

bool PrepareRequantize(QuantParams input, QuantParams output, Requantizer* requantizer) {
  // Built in a local and copied out at the end, so the caller's requantizer is unchanged on
  // failure.
  Requantizer r;
  r.input_zero_point = input.zero_point;
  r.output_zero_point = output.zero_point;
  r.identity = input.scale == output.scale && input.zero_point == output.zero_point;
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones, before the division.
  if (!(output.scale > 0.0) ||
      !QuantizeMultiplier(input.scale / output.scale, &r.multiplier, &r.shift)) {
    return false;
  }
  *requantizer = r;
  return true;
}

int8_t Requantize(int8_t q, const Requantizer& r) {
  if (r.identity) return q;
  // From scale 0.5, zero point 0 to scale 0.25, zero point -10 the ratio is 2: q = 20 becomes 40 -
  // 10 = 30, while q = 100 becomes 190 and is clamped to the int8 maximum.
  const int32_t v = r.output_zero_point +
                    MultiplyByQuantizedMultiplier(q - r.input_zero_point, r.multiplier, r.shift);
  return static_cast<int8_t>(Clamp(v, kInt8Min, kInt8Max));
}

// ---- CONCATENATION ----

bool ConcatenationFloat(Span<const ConcatInput<float>> inputs, int axis, Span<float> output) {
  int axis4 = 0;
  size_t outer = 0;
  if (!ConcatLayout(inputs, axis, output.size, &axis4, &outer)) return false;
  float* out = output.data;
  for (size_t o = 0; o < outer; ++o) {
    for (size_t i = 0; i < inputs.size; ++i) {
      const size_t slab = Slab(inputs.data[i].shape, axis4);
      // Block o of an input starts o slabs into its data, while out simply moves on, because the
      // output is written in one unbroken run.
      std::memcpy(out, inputs.data[i].data.data + o * slab, slab * sizeof(float));
      out += slab;
    }
  }
  return true;
}

bool ConcatenationInt8(Span<const ConcatInputInt8> inputs, int axis, Span<int8_t> output) {
  int axis4 = 0;
  size_t outer = 0;
  if (!ConcatLayout(inputs, axis, output.size, &axis4, &outer)) return false;
  int8_t* out = output.data;
  for (size_t o = 0; o < outer; ++o) {
    for (size_t i = 0; i < inputs.size; ++i) {
      const ConcatInputInt8& in = inputs.data[i];
      const size_t slab = Slab(in.shape, axis4);
      const int8_t* src = in.data.data + o * slab;
      // With equal quantization Requantize would return each value unchanged, so the whole slab is
      // copied at once.
      if (in.requantizer.identity) {
        std::memcpy(out, src, slab);
      } else {
        for (size_t k = 0; k < slab; ++k) out[k] = Requantize(src[k], in.requantizer);
      }
      out += slab;
    }
  }
  return true;
}

// ---- MEAN ----

int MeanOutputDims(const Shape4& input, Span<const int32_t> axes, bool keep_dims, int32_t dims[4]) {
  // Returns the number of entries written to dims, or -1 for a bad axis. Reducing axes 1 and 2 of
  // 1x5x5x8 gives 2 entries, 1 and 8, or 4 entries, 1, 1, 1 and 8, with keep_dims. Reducing
  // everything without keep_dims gives 0.
  bool reduced[4];
  if (!AxesMask(axes, reduced)) return -1;
  int32_t d[4];
  Dims(input, d);
  int rank = 0;
  for (int k = 0; k < 4; ++k) {
    if (!reduced[k]) {
      dims[rank++] = d[k];
    } else if (keep_dims) {
      dims[rank++] = 1;
    }
  }
  return rank;
}

bool MeanFloat(const Shape4& input_shape, Span<const float> input, Span<const int32_t> axes,
               Span<float> output) {
  return ForEachMean(input_shape, input.size, axes, output.size,
                     [&](size_t o, size_t base, const Reduction& r) {
                       const float sum = SumReduced<float>(input.data, base, r, 0.0f, 0.0f);
                       // Kept dimensions count as 1, so the product is the number of values summed
                       // for this output.
                       const int32_t count = r.count[0] * r.count[1] * r.count[2] * r.count[3];
                       output.data[o] = sum / static_cast<float>(count);
                     });
}

bool MeanInt8(const Shape4& input_shape, Span<const int8_t> input, QuantParams input_quant,
              Span<const int32_t> axes, QuantParams output_quant, Span<int8_t> output) {
  bool reduced[4];
  if (!AxesMask(axes, reduced) || !(output_quant.scale > 0.0)) return false;
  int32_t d[4];
  Dims(input_shape, d);
  double count = 1.0;
  for (int k = 0; k < 4; ++k) count *= reduced[k] ? d[k] : 1;
  int32_t multiplier = 0;
  int shift = 0;
  // The division by count is folded into the multiplier, so the sum is scaled and averaged in one
  // step. With scales 0.5 and 0.25 and a count of 4 the ratio is 0.5: a sum of 40 gives 20, which
  // stands for 5.0, the same as the mean 10 at the input's scale.
  if (!(count >= 1.0) ||
      !QuantizeMultiplier(input_quant.scale / (output_quant.scale * count), &multiplier, &shift)) {
    return false;
  }
  return ForEachMean(
      input_shape, input.size, axes, output.size, [&](size_t o, size_t base, const Reduction& r) {
        // The zero point is taken off every value, so the sum is proportional to the real one
        // before it is scaled.
        const int32_t acc = SumReduced<int32_t>(input.data, base, r, 0, input_quant.zero_point);
        const int32_t v =
            output_quant.zero_point + MultiplyByQuantizedMultiplier(acc, multiplier, shift);
        output.data[o] = static_cast<int8_t>(Clamp(v, kInt8Min, kInt8Max));
      });
}

// ---- RESHAPE ----

bool Reshape(Span<const uint8_t> input, Span<uint8_t> output) {
  if (input.size != output.size) return false;
  // Nothing is copied when input and output share a buffer. Otherwise memmove is used, which
  // allows the two ranges to overlap, and a size of 0 never reaches it.
  if (input.data != output.data && input.size > 0)
    std::memmove(output.data, input.data, input.size);
  return true;
}

// ---- QUANTIZE and DEQUANTIZE ----

bool QuantizeFloatToInt8(Span<const float> input, QuantParams output_quant, Span<int8_t> output) {
  if (input.size != output.size || !(output_quant.scale > 0.0)) return false;
  const float scale = static_cast<float>(output_quant.scale);
  for (size_t i = 0; i < input.size; ++i) {
    const float v = input.data[i] / scale;
    int32_t q = 0;
    // NaN fails v == v and keeps q = 0, giving the zero point. The bounds of 512 come before the
    // cast, since converting a float beyond int32_t is undefined; with an int8 zero point they
    // still lie outside the int8 range and clamp to its ends. Halves round away from zero: 1.25 at
    // scale 0.5 is 2.5, so q is 3.
    if (v == v) q = v < -512.0f ? -512 : (v > 512.0f ? 512 : static_cast<int32_t>(std::round(v)));
    output.data[i] = static_cast<int8_t>(Clamp(q + output_quant.zero_point, kInt8Min, kInt8Max));
  }
  return true;
}

bool QuantizeInt8ToInt8(Span<const int8_t> input, const Requantizer& requantizer,
                        Span<int8_t> output) {
  if (input.size != output.size) return false;
  for (size_t i = 0; i < input.size; ++i) output.data[i] = Requantize(input.data[i], requantizer);
  return true;
}

bool DequantizeInt8(Span<const int8_t> input, QuantParams input_quant, Span<float> output) {
  if (input.size != output.size) return false;
  for (size_t i = 0; i < input.size; ++i) {
    // Computed in double and narrowed once at the end. At scale 0.5 and zero point 3 the value 6
    // becomes 0.5 x (6 - 3) = 1.5.
    output.data[i] = static_cast<float>(
        input_quant.scale * static_cast<double>(input.data[i] - input_quant.zero_point));
  }
  return true;
}

}  // namespace tflite
