// Writes the fuzz target's seed models, one file each, into the directory
// given: small networks through every operator of the kit, float32 and int8,
// so that mutations start from models that allocate and run.
//   fuzz_seeds DIR
#include <cstdio>
#include <string>
#include <vector>

#include "model_builder.h"

namespace {

namespace mb = model_builder;
using namespace tflite;  // NOLINT: the schema's enumerators

// Bias tensors follow the TFLite int8 rule: zero point 0 and a scale of input scale times filter
// scale. With q at 0.05, the filter scales 0.01, 0.02 and 0.03 give the bias scales 5e-4, 1e-3 and
// 1.5e-3, so a change to q means recomputing those too.
std::vector<uint8_t> Int8Network() {
  mb::ModelBuilder b;
  const auto q = mb::PerTensor(0.05f, -3);
  const int x = b.AddTensor("x", TensorType_INT8, {1, 6, 6, 2}, q);
  // Three filters of 3x3x2 need 3 * 3 * 3 * 2 = 54 weights, the length of the vector. The scales
  // run along dimension 0, which is the output channel of a CONV_2D filter.
  const int wc =
      b.AddConstant("wc", TensorType_INT8, {3, 3, 3, 2}, mb::Bytes(std::vector<int8_t>(54, 3)),
                    mb::PerChannel({0.01f, 0.02f, 0.03f}, 0));
  const int bc =
      b.AddConstant("bc", TensorType_INT32, {3}, mb::Bytes(std::vector<int32_t>{1, 2, 3}),
                    mb::PerChannel({5e-4f, 1e-3f, 1.5e-3f}, 0));
  const int a1 = b.AddTensor("a1", TensorType_INT8, {1, 6, 6, 3}, q);
  // A depthwise filter keeps its output channels in the last dimension, hence axis 3 here against
  // axis 0 for wc. The shape holds 27 weights.
  const int wd =
      b.AddConstant("wd", TensorType_INT8, {1, 3, 3, 3}, mb::Bytes(std::vector<int8_t>(27, -2)),
                    mb::PerChannel({0.01f, 0.02f, 0.03f}, 3));
  const int bd =
      b.AddConstant("bd", TensorType_INT32, {3}, mb::Bytes(std::vector<int32_t>{4, 5, 6}),
                    mb::PerChannel({5e-4f, 1e-3f, 1.5e-3f}, 0));
  // Stride 2 takes 6x6 to 3x3 only with SAME padding, ceil(6 / 2) = 3; VALID would give 2. The
  // tensors a2, a3 and a4 share q because int8 average pooling and reshape keep the quantization
  // of their input.
  const int a2 = b.AddTensor("a2", TensorType_INT8, {1, 3, 3, 3}, q);
  const int a3 = b.AddTensor("a3", TensorType_INT8, {1, 1, 1, 3}, q);
  const int a4 = b.AddTensor("a4", TensorType_INT8, {1, 3}, q);
  const int wf = b.AddConstant("wf", TensorType_INT8, {4, 3}, mb::Bytes(std::vector<int8_t>(12, 5)),
                               mb::PerTensor(0.02f, 0));
  // One scale serves the whole bias because wf is quantized per tensor: 0.05 * 0.02 = 1e-3.
  const int bf = b.AddConstant("bf", TensorType_INT32, {4}, mb::Bytes(std::vector<int32_t>(4, 7)),
                               mb::PerTensor(1e-3f, 0));
  const int a5 = b.AddTensor("a5", TensorType_INT8, {1, 4}, mb::PerTensor(0.1f, 2));
  // TFLite fixes the int8 softmax output at scale 1/256 and zero point -128, so -128 stands for 0
  // and 127 for 255/256.
  const int y = b.AddTensor("y", TensorType_INT8, {1, 4}, mb::PerTensor(1.0f / 256.0f, -128));
  b.AddOperator(BuiltinOperator_CONV_2D, {x, wc, bc}, {a1}, mb::Conv2D{}, 3);
  mb::DepthwiseConv2D d;
  d.stride_h = d.stride_w = 2;
  b.AddOperator(BuiltinOperator_DEPTHWISE_CONV_2D, {a1, wd, bd}, {a2}, d, 3);
  mb::Pool2D p;
  p.padding = PaddingType_VALID;
  // A 3x3 window on the 3x3 map leaves one cell, (3 - 3) / 3 + 1 = 1, so RESHAPE can flatten {1,
  // 1, 1, 3} to {1, 3}.
  p.filter_height = p.filter_width = p.stride_h = p.stride_w = 3;
  b.AddOperator(BuiltinOperator_AVERAGE_POOL_2D, {a2}, {a3}, p, 2);
  b.AddOperator(BuiltinOperator_RESHAPE, {a3}, {a4}, mb::Reshape{{1, 3}});
  b.AddOperator(BuiltinOperator_FULLY_CONNECTED, {a4, wf, bf}, {a5}, mb::FullyConnected{}, 4);
  b.AddOperator(BuiltinOperator_SOFTMAX, {a5}, {y}, mb::Softmax{}, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

// Both x and a2 are read by two operators: x by CONV_2D and ADD, a2 by ADD and CONCATENATION.
// Their buffers therefore have to outlive their first use, which a plain chain would not ask of
// the memory planner.
std::vector<uint8_t> FloatNetwork() {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_FLOAT32, {1, 4, 4, 2});
  // Two 1x1 filters over two channels: the outputs are 0.5 * x0 - x1 and 2 * x0 + 0.25 * x1. The
  // operator gets no bias tensor, unlike the convolutions of the int8 network.
  const int w = b.AddConstant("w", TensorType_FLOAT32, {2, 1, 1, 2},
                              mb::Bytes(std::vector<float>{0.5f, -1.0f, 2.0f, 0.25f}));
  const int a1 = b.AddTensor("a1", TensorType_FLOAT32, {1, 4, 4, 2});
  const int a2 = b.AddTensor("a2", TensorType_FLOAT32, {1, 4, 4, 2});
  const int a3 = b.AddTensor("a3", TensorType_FLOAT32, {1, 4, 4, 2});
  const int a4 = b.AddTensor("a4", TensorType_FLOAT32, {1, 4, 4, 4});
  const int a5 = b.AddTensor("a5", TensorType_FLOAT32, {1, 2, 2, 4});
  const int axes =
      b.AddConstant("axes", TensorType_INT32, {2}, mb::Bytes(std::vector<int32_t>{1, 2}));
  const int a6 = b.AddTensor("a6", TensorType_FLOAT32, {1, 4});
  const int a7 = b.AddTensor("a7", TensorType_FLOAT32, {1, 4});
  const int a8 = b.AddTensor("a8", TensorType_FLOAT32, {1, 4});
  const int y = b.AddTensor("y", TensorType_FLOAT32, {1, 4});
  b.AddOperator(BuiltinOperator_CONV_2D, {x, w}, {a1}, mb::Conv2D{});
  b.AddOperator(BuiltinOperator_RELU6, {a1}, {a2});
  b.AddOperator(BuiltinOperator_ADD, {a2, x}, {a3}, mb::Add{});
  // Joining on axis 3 adds the channels, 2 + 2 = 4, as a4 declares.
  b.AddOperator(BuiltinOperator_CONCATENATION, {a3, a2}, {a4}, mb::Concatenation{3});
  mb::Pool2D p;
  p.filter_height = p.filter_width = p.stride_h = p.stride_w = 2;
  b.AddOperator(BuiltinOperator_MAX_POOL_2D, {a4}, {a5}, p);
  // Averaging over axes 1 and 2 removes height and width, so {1, 2, 2, 4} becomes {1, 4}.
  b.AddOperator(BuiltinOperator_MEAN, {a5, axes}, {a6}, mb::Reducer{});
  b.AddOperator(BuiltinOperator_MUL, {a6, a6}, {a7}, mb::Mul{});
  b.AddOperator(BuiltinOperator_LOGISTIC, {a7}, {a8});
  b.AddOperator(BuiltinOperator_TANH, {a8}, {y});
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

// The same values pass through several scales. A 1.0 becomes 1.0 / 0.1 + 5 = 15 in q1, and the
// second QUANTIZE, int8 to int8, makes it 1.0 / 0.05 - 7 = 13 in q2.
std::vector<uint8_t> QuantizeChain() {
  mb::ModelBuilder b;
  const int x = b.AddTensor("x", TensorType_FLOAT32, {2, 8});
  const int q1 = b.AddTensor("q1", TensorType_INT8, {2, 8}, mb::PerTensor(0.1f, 5));
  const int q2 = b.AddTensor("q2", TensorType_INT8, {2, 8}, mb::PerTensor(0.05f, -7));
  const int q3 = b.AddTensor("q3", TensorType_INT8, {2, 8}, mb::PerTensor(0.05f, -7));
  const int q4 = b.AddTensor("q4", TensorType_INT8, {2, 8}, mb::PerTensor(1.0f / 256.0f, -128));
  const int q5 = b.AddTensor("q5", TensorType_INT8, {2, 8}, mb::PerTensor(0.02f, 1));
  const int q6 = b.AddTensor("q6", TensorType_INT8, {2, 8}, mb::PerTensor(0.03f, 0));
  // The int8 TANH output is fixed at scale 1/128 and zero point 0, as LOGISTIC is at 1/256 and
  // -128 for q4.
  const int q7 = b.AddTensor("q7", TensorType_INT8, {2, 8}, mb::PerTensor(1.0f / 128.0f, 0));
  const int y = b.AddTensor("y", TensorType_FLOAT32, {2, 8});
  b.AddOperator(BuiltinOperator_QUANTIZE, {x}, {q1});
  b.AddOperator(BuiltinOperator_QUANTIZE, {q1}, {q2});
  b.AddOperator(BuiltinOperator_RELU, {q2}, {q3}, {}, 2);
  b.AddOperator(BuiltinOperator_LOGISTIC, {q3}, {q4}, {}, 2);
  // The operands differ in scale and zero point, so ADD must rescale them; q1 also stays live from
  // the first QUANTIZE up to here.
  b.AddOperator(BuiltinOperator_ADD, {q4, q1}, {q5}, mb::Add{}, 2);
  b.AddOperator(BuiltinOperator_MUL, {q5, q2}, {q6}, mb::Mul{}, 2);
  b.AddOperator(BuiltinOperator_TANH, {q6}, {q7}, {}, 2);
  b.AddOperator(BuiltinOperator_DEQUANTIZE, {q7}, {y}, {}, 2);
  b.SetInputs({x});
  b.SetOutputs({y});
  return b.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  // The three models are built here, before the first file is opened.
  const struct {
    const char* name;
    std::vector<uint8_t> blob;
  } seeds[] = {{"int8_network", Int8Network()},
               {"float_network", FloatNetwork()},
               {"quantize_chain", QuantizeChain()}};
  for (const auto& s : seeds) {
    const std::string path = std::string(argv[1]) + "/" + s.name + ".tflite";
    FILE* f = std::fopen(path.c_str(), "wb");
    // The null test comes first, so fwrite never gets a null stream. A short write also counts as
    // failure, and the first failure ends the program, leaving later seeds unwritten. The
    // directory must exist already, as fopen does not create it.
    if (f == nullptr || std::fwrite(s.blob.data(), 1, s.blob.size(), f) != s.blob.size()) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(f);
  }
  return 0;
}
