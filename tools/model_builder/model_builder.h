// Writes TFL3 flatbuffers in memory from a list of tensors and operators, for
// host code that needs models: tests, the bench, model generators.
//
//   model_builder::ModelBuilder b;
//   const int x = b.AddTensor("x", tflite::TensorType_INT8, {1, 8, 8, 3},
//                             model_builder::PerTensor(0.05f, -3));
//   const int w = b.AddConstant("w", tflite::TensorType_INT8, {4, 3, 3, 3},
//                               model_builder::Bytes(weights),
//                               model_builder::PerChannel(scales, 0));
//   ...
//   b.AddOperator(tflite::BuiltinOperator_CONV_2D, {x, w, bias}, {y},
//                 model_builder::Conv2D{tflite::PaddingType_SAME, 1, 1});
//   b.SetInputs({x});
//   b.SetOutputs({y});
//   std::vector<uint8_t> blob = b.Build();
//
// Nothing is checked beyond what the FlatBuffers encoding needs: the builder
// also writes the malformed models that tests feed to the kit.
#ifndef TOOLS_MODEL_BUILDER_MODEL_BUILDER_H_
#define TOOLS_MODEL_BUILDER_MODEL_BUILDER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "tensorflow/lite/schema/schema_generated.h"

namespace model_builder {

// real = scale * (q - zero_point). One scale: per tensor; several: one per
// index of dimension quantized_dimension. Empty: no quantization (an empty
// QuantizationParameters table is written, as converters do).
struct Quantization {
  std::vector<float> scale;
  std::vector<int64_t> zero_point;
  int32_t quantized_dimension = 0;
};

Quantization PerTensor(float scale, int64_t zero_point);
// Zero points all 0, as the format wants for per-channel weights.
Quantization PerChannel(std::vector<float> scales, int32_t quantized_dimension);

// Options of each operator the kit reads, with the format's field names.
// Defaults are those of the format except strides and filter sizes (1).
struct Conv2D {
  tflite::PaddingType padding = tflite::PaddingType_SAME;
  int32_t stride_w = 1, stride_h = 1;
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
  int32_t dilation_w_factor = 1, dilation_h_factor = 1;
};
struct DepthwiseConv2D {
  tflite::PaddingType padding = tflite::PaddingType_SAME;
  int32_t stride_w = 1, stride_h = 1;
  int32_t depth_multiplier = 1;
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
  int32_t dilation_w_factor = 1, dilation_h_factor = 1;
};
// AVERAGE_POOL_2D and MAX_POOL_2D.
struct Pool2D {
  tflite::PaddingType padding = tflite::PaddingType_SAME;
  int32_t stride_w = 1, stride_h = 1;
  int32_t filter_width = 1, filter_height = 1;
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
};
struct FullyConnected {
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
  tflite::FullyConnectedOptionsWeightsFormat weights_format =
      tflite::FullyConnectedOptionsWeightsFormat_DEFAULT;
  bool keep_num_dims = false;
  bool asymmetric_quantize_inputs = false;
};
struct Softmax {
  float beta = 1.0f;
};
struct Concatenation {
  int32_t axis = 0;
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
};
struct Add {
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
  bool pot_scale_int16 = true;
};
struct Mul {
  tflite::ActivationFunctionType fused_activation_function = tflite::ActivationFunctionType_NONE;
};
struct Reshape {
  std::vector<int32_t> new_shape;
};
// MEAN.
struct Reducer {
  bool keep_dims = false;
};
struct Quantize {};
struct Dequantize {};

// std::monostate: no options table.
using Options =
    std::variant<std::monostate, Conv2D, DepthwiseConv2D, Pool2D, FullyConnected, Softmax,
                 Concatenation, Add, Mul, Reshape, Reducer, Quantize, Dequantize>;

// The little-endian bytes of `values` (the host is little-endian, as the
// format is).
template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
  static_assert(std::is_arithmetic<T>::value, "plain numbers only");
  static_assert(FLATBUFFERS_LITTLEENDIAN, "the format is little-endian");
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

class ModelBuilder {
 public:
  // A tensor without data (an activation); returns its index.
  int AddTensor(const std::string& name, tflite::TensorType type, std::vector<int32_t> shape,
                Quantization quantization = {});
  // A constant tensor holding `data` (16-byte aligned in the blob); returns
  // its index. Empty data makes it a tensor without data.
  int AddConstant(const std::string& name, tflite::TensorType type, std::vector<int32_t> shape,
                  std::vector<uint8_t> data, Quantization quantization = {});
  // A tensor the interpreter keeps alive over the whole run.
  int AddVariable(const std::string& name, tflite::TensorType type, std::vector<int32_t> shape,
                  Quantization quantization = {});

  // Appends an operator; operator codes are shared by equal (code, version).
  // Returns the operator's index. Input -1 marks an omitted optional input.
  int AddOperator(tflite::BuiltinOperator code, std::vector<int32_t> inputs,
                  std::vector<int32_t> outputs, Options options = {}, int version = 1);

  void SetInputs(std::vector<int32_t> inputs) { inputs_ = std::move(inputs); }
  void SetOutputs(std::vector<int32_t> outputs) { outputs_ = std::move(outputs); }

  // The model: version 3, one subgraph "main", buffer 0 empty and shared by
  // the tensors without data, one buffer per constant, identifier "TFL3".
  std::vector<uint8_t> Build() const;

 private:
  struct TensorEntry {
    std::string name;
    tflite::TensorType type;
    std::vector<int32_t> shape;
    std::vector<uint8_t> data;
    Quantization quantization;
    bool is_variable;
  };
  struct OperatorEntry {
    int opcode_index;
    std::vector<int32_t> inputs, outputs;
    Options options;
  };
  struct CodeEntry {
    tflite::BuiltinOperator code;
    int version;
  };

  std::vector<TensorEntry> tensors_;
  std::vector<OperatorEntry> operators_;
  std::vector<CodeEntry> codes_;
  std::vector<int32_t> inputs_, outputs_;
};

}  // namespace model_builder

#endif  // TOOLS_MODEL_BUILDER_MODEL_BUILDER_H_
