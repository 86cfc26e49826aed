// CONCATENATION, MEAN, RESHAPE, QUANTIZE and DEQUANTIZE, float and int8, as
// pure functions over spans.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_SHAPE_OPS_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_SHAPE_OPS_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/micro/kernels/kernel_types.h"

namespace tflite {

// Axes below index the four NHWC dimensions 0..3 (n, h, w, c); a tensor of
// rank r < 4 has its axis a at 4 - r + a. Negative axes count from the end
// (-1 is c).

// ---- int8 -> int8 requantization ----
// q_out = saturate(output_zp + MultiplyByQuantizedMultiplier(q - input_zp, M,
// shift)) with M = input_scale / output_scale; identical quantizations copy.
struct Requantizer {
  int32_t input_zero_point = 0, output_zero_point = 0;
  int32_t multiplier = 0;
  int shift = 0;
  bool identity = true;
};
// Returns false when the scales do not give a representable multiplier.
bool PrepareRequantize(QuantParams input, QuantParams output, Requantizer* requantizer);
int8_t Requantize(int8_t q, const Requantizer& requantizer);

// ---- CONCATENATION ----
template <typename T>
struct ConcatInput {
  Span<const T> data;
  Shape4 shape;
};
struct ConcatInputInt8 {
  Span<const int8_t> data;
  Shape4 shape;
  Requantizer requantizer;  // this input's quantization to the output's
};
// The inputs agree in every dimension but axis; the output is their
// concatenation along it (output.size = the sum of the inputs' sizes).
bool ConcatenationFloat(Span<const ConcatInput<float>> inputs, int axis, Span<float> output);
bool ConcatenationInt8(Span<const ConcatInputInt8> inputs, int axis, Span<int8_t> output);

// ---- MEAN ----
// The shape after reducing axes (duplicates allowed): with keep_dims the
// reduced dimensions become 1 and the rank stays 4; without, they are dropped.
// Writes the dimensions to dims and returns the rank, or -1 for a bad axis.
int MeanOutputDims(const Shape4& input, Span<const int32_t> axes, bool keep_dims, int32_t dims[4]);

// Each output value is the mean of the input values that share its kept
// coordinates; keep_dims changes only the shape, not the values' order. Float:
// sum = 0; sum = sum + x for the reduced values in the input's order;
// output = sum / count, all in float.
bool MeanFloat(const Shape4& input_shape, Span<const float> input, Span<const int32_t> axes,
               Span<float> output);
// int8: acc = sum(q - input_zp) in int32, output = saturate(output_zp +
// MultiplyByQuantizedMultiplier(acc, M, shift)) with M = input_scale /
// (output_scale * count).
bool MeanInt8(const Shape4& input_shape, Span<const int8_t> input, QuantParams input_quant,
              Span<const int32_t> axes, QuantParams output_quant, Span<int8_t> output);

// ---- RESHAPE ----
// The data unchanged: a copy unless output and input are the same buffer.
bool Reshape(Span<const uint8_t> input, Span<uint8_t> output);

// ---- QUANTIZE and DEQUANTIZE ----
// q = saturate(round(x / scale) + zero_point): the division in float (x /
// float(scale)), rounded half away from zero; NaN gives the zero point.
bool QuantizeFloatToInt8(Span<const float> input, QuantParams output_quant, Span<int8_t> output);
// int8 -> int8 with a requantizer prepared from the two quantizations.
bool QuantizeInt8ToInt8(Span<const int8_t> input, const Requantizer& requantizer,
                        Span<int8_t> output);
// x = float(scale * (q - zero_point)), the product in double.
bool DequantizeInt8(Span<const int8_t> input, QuantParams input_quant, Span<float> output);

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_SHAPE_OPS_H_
