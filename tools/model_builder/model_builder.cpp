/*
 * Collects tensors, operators and operator codes in plain vectors, then serializes them in one
 * pass into a TFL3 flatbuffer. The Add methods only append and return the position of the new
 * entry, and those positions are the numbers that the operators, the subgraph's inputs and outputs
 * and the operator codes refer to. Build walks the vectors in the same order, so each index handed
 * out earlier stays right in the finished model. Operator options travel as a variant until Build,
 * where a visitor turns the held alternative into its FlatBuffers table and union tag.
 */
#include "model_builder.h"

#include <utility>

namespace model_builder {

// Both lists get exactly one element: PerTensor(0.05f, -3) holds scale {0.05} and zero_point {-3},
// with dimension 0.
Quantization PerTensor(float scale, int64_t zero_point) {
  return Quantization{{scale}, {zero_point}, 0};
}

Quantization PerChannel(std::vector<float> scales, int32_t quantized_dimension) {
  Quantization q;
  // The count has to be read before the move below empties `scales`; four scales give four zero
  // points.
  q.zero_point.assign(scales.size(), 0);
  q.scale = std::move(scales);
  q.quantized_dimension = quantized_dimension;
  return q;
}

int ModelBuilder::AddTensor(const std::string& name, tflite::TensorType type,
                            std::vector<int32_t> shape, Quantization quantization) {
  // The empty data list makes Build leave this tensor on buffer 0.
  tensors_.push_back({name, type, std::move(shape), {}, std::move(quantization), false});
  return static_cast<int>(tensors_.size() - 1);
}

int ModelBuilder::AddConstant(const std::string& name, tflite::TensorType type,
                              std::vector<int32_t> shape, std::vector<uint8_t> data,
                              Quantization quantization) {
  tensors_.push_back(
      {name, type, std::move(shape), std::move(data), std::move(quantization), false});
  return static_cast<int>(tensors_.size() - 1);
}

int ModelBuilder::AddVariable(const std::string& name, tflite::TensorType type,
                              std::vector<int32_t> shape, Quantization quantization) {
  tensors_.push_back({name, type, std::move(shape), {}, std::move(quantization), true});
  return static_cast<int>(tensors_.size() - 1);
}

int ModelBuilder::AddOperator(tflite::BuiltinOperator code, std::vector<int32_t> inputs,
                              std::vector<int32_t> outputs, Options options, int version) {
  int opcode_index = -1;
  for (size_t i = 0; i < codes_.size(); ++i) {
    // At most one entry can match, since a pair is appended only when the search finds none;
    // running on past a match is harmless.
    if (codes_[i].code == code && codes_[i].version == version) opcode_index = static_cast<int>(i);
  }
  if (opcode_index < 0) {
    // Adding CONV_2D, ADD, CONV_2D, all at version 1, yields opcode indices 0, 1, 0; a CONV_2D at
    // version 2 would then get 2.
    codes_.push_back({code, version});
    opcode_index = static_cast<int>(codes_.size() - 1);
  }
  operators_.push_back({opcode_index, std::move(inputs), std::move(outputs), std::move(options)});
  return static_cast<int>(operators_.size() - 1);
}

namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

// The options table of one operator and its union type.
struct WrittenOptions {
  // The tag tells a reader how to interpret `table`, so the two must be set together.
  tflite::BuiltinOptions type = tflite::BuiltinOptions_NONE;
  Offset<void> table = 0;
};

// Visitor for std::visit with one overload per alternative of Options; a new alternative without
// an overload does not compile. It holds the builder by reference because the offsets it returns
// are meaningful only inside that same buffer.
struct OptionsWriter {
  FlatBufferBuilder& fbb;

  // A zero offset makes FlatBuffers leave the options field out of the operator table.
  WrittenOptions operator()(const std::monostate&) const { return {}; }
  WrittenOptions operator()(const Conv2D& o) const {
    return {tflite::BuiltinOptions_Conv2DOptions,
            tflite::CreateConv2DOptions(fbb, o.padding, o.stride_w, o.stride_h,
                                        o.fused_activation_function, o.dilation_w_factor,
                                        o.dilation_h_factor)
                .Union()};
  }
  WrittenOptions operator()(const DepthwiseConv2D& o) const {
    // Arguments are positional, and depth_multiplier comes before the activation here.
    return {tflite::BuiltinOptions_DepthwiseConv2DOptions,
            tflite::CreateDepthwiseConv2DOptions(fbb, o.padding, o.stride_w, o.stride_h,
                                                 o.depth_multiplier, o.fused_activation_function,
                                                 o.dilation_w_factor, o.dilation_h_factor)
                .Union()};
  }
  WrittenOptions operator()(const Pool2D& o) const {
    // Strides go before filter sizes, width before height; all four are int32_t, so a swap would
    // compile unnoticed.
    return {tflite::BuiltinOptions_Pool2DOptions,
            tflite::CreatePool2DOptions(fbb, o.padding, o.stride_w, o.stride_h, o.filter_width,
                                        o.filter_height, o.fused_activation_function)
                .Union()};
  }
  WrittenOptions operator()(const FullyConnected& o) const {
    return {tflite::BuiltinOptions_FullyConnectedOptions,
            tflite::CreateFullyConnectedOptions(fbb, o.fused_activation_function, o.weights_format,
                                                o.keep_num_dims, o.asymmetric_quantize_inputs)
                .Union()};
  }
  WrittenOptions operator()(const Softmax& o) const {
    return {tflite::BuiltinOptions_SoftmaxOptions,
            tflite::CreateSoftmaxOptions(fbb, o.beta).Union()};
  }
  WrittenOptions operator()(const Concatenation& o) const {
    return {tflite::BuiltinOptions_ConcatenationOptions,
            tflite::CreateConcatenationOptions(fbb, o.axis, o.fused_activation_function).Union()};
  }
  WrittenOptions operator()(const Add& o) const {
    return {tflite::BuiltinOptions_AddOptions,
            tflite::CreateAddOptions(fbb, o.fused_activation_function, o.pot_scale_int16).Union()};
  }
  WrittenOptions operator()(const Mul& o) const {
    return {tflite::BuiltinOptions_MulOptions,
            tflite::CreateMulOptions(fbb, o.fused_activation_function).Union()};
  }
  WrittenOptions operator()(const Reshape& o) const {
    return {tflite::BuiltinOptions_ReshapeOptions,
            tflite::CreateReshapeOptionsDirect(fbb, &o.new_shape).Union()};
  }
  WrittenOptions operator()(const Reducer& o) const {
    return {tflite::BuiltinOptions_ReducerOptions,
            tflite::CreateReducerOptions(fbb, o.keep_dims).Union()};
  }
  // There are no fields to write, but the tag and an empty table are still emitted, unlike for
  // std::monostate.
  WrittenOptions operator()(const Quantize&) const {
    return {tflite::BuiltinOptions_QuantizeOptions, tflite::CreateQuantizeOptions(fbb).Union()};
  }
  WrittenOptions operator()(const Dequantize&) const {
    return {tflite::BuiltinOptions_DequantizeOptions, tflite::CreateDequantizeOptions(fbb).Union()};
  }
};

}  // namespace

std::vector<uint8_t> ModelBuilder::Build() const {
  // 4096 is only the initial size; the builder grows as needed. FlatBuffers does not allow one
  // table to be started inside another, so everything below is written children first, the model
  // last.
  FlatBufferBuilder fbb(4096);

  // Buffer 0 is the conventional empty one; constants follow in tensor order.
  std::vector<Offset<tflite::Buffer>> buffers = {tflite::CreateBuffer(fbb)};
  std::vector<Offset<tflite::Tensor>> tensors;
  for (const TensorEntry& t : tensors_) {
    uint32_t buffer = 0;
    if (!t.data.empty()) {
      // Taken before the push_back, so it is the index the new buffer will have. For tensors x (no
      // data), w and bias (both with data) the indices are 0, 1 and 2.
      buffer = static_cast<uint32_t>(buffers.size());
      buffers.push_back(tflite::CreateBufferDirect(fbb, &t.data));  // 16-aligned data
    }
    const Quantization& q = t.quantization;
    // The two leading nulls are min and max. A null pointer omits a vector, whereas a pointer to
    // an empty one would write a vector of length zero.
    const auto quantization = tflite::CreateQuantizationParametersDirect(
        fbb, nullptr, nullptr, q.scale.empty() ? nullptr : &q.scale,
        q.zero_point.empty() ? nullptr : &q.zero_point, tflite::QuantizationDetails_NONE, 0,
        q.quantized_dimension);
    // The shape is passed by address even when empty, so a scalar gets a present shape vector of
    // length zero.
    tensors.push_back(tflite::CreateTensorDirect(fbb, &t.shape, t.type, buffer, t.name.c_str(),
                                                 quantization, t.is_variable));
  }

  std::vector<Offset<tflite::Operator>> operators;
  for (const OperatorEntry& op : operators_) {
    const WrittenOptions options = std::visit(OptionsWriter{fbb}, op.options);
    operators.push_back(tflite::CreateOperatorDirect(fbb, static_cast<uint32_t>(op.opcode_index),
                                                     &op.inputs, &op.outputs, options.type,
                                                     options.table));
  }

  const auto subgraph =
      tflite::CreateSubGraphDirect(fbb, &tensors, &inputs_, &outputs_, &operators, "main");
  std::vector<Offset<tflite::OperatorCode>> codes;
  // Written in the order of codes_, which is what makes the stored opcode_index values valid. The
  // 0 is a null offset: no custom code name.
  for (const CodeEntry& c : codes_)
    codes.push_back(tflite::CreateOperatorCode(fbb, c.code, 0, c.version));
  const std::vector<Offset<tflite::SubGraph>> subgraphs = {subgraph};
  const auto model =
      tflite::CreateModelDirect(fbb, 3, &codes, &subgraphs, "model_builder", &buffers);
  // Writes the root offset and the file identifier; the buffer pointer below may be read only once
  // the buffer is finished.
  tflite::FinishModelBuffer(fbb, model);
  // Copies the bytes out because `fbb` frees its memory on return. FlatBuffers builds from the end
  // of its allocation downwards, so the data starts at GetBufferPointer.
  return std::vector<uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
}

}  // namespace model_builder
