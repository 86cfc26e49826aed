/*
 * Fills the resolver at construction with the built-in operators, pairing each operator code with
 * its kernel's registration and an inclusive range of versions. The interpreter's later lookups by
 * code and version draw on these entries. Naming every Register function here makes the linker
 * keep all these kernels, whichever ones a model uses.
 */
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"

#include "tensorflow/lite/micro/kernels/fully_connected.h"
#include "tensorflow/lite/micro/kernels/micro_ops.h"

namespace tflite {
namespace ops {
namespace micro {

AllOpsResolver::AllOpsResolver() {
  // The last two arguments are the lowest and highest version accepted: version 4 resolves here,
  // version 5 does not.
  AddBuiltin(BuiltinOperator_FULLY_CONNECTED, Register_FULLY_CONNECTED(), 1, 4);
  AddBuiltin(BuiltinOperator_CONV_2D, Register_CONV_2D(), 1, 3);
  AddBuiltin(BuiltinOperator_DEPTHWISE_CONV_2D, Register_DEPTHWISE_CONV_2D(), 1, 3);
  AddBuiltin(BuiltinOperator_AVERAGE_POOL_2D, Register_AVERAGE_POOL_2D(), 1, 3);
  AddBuiltin(BuiltinOperator_MAX_POOL_2D, Register_MAX_POOL_2D(), 1, 3);
  // Reshape is registered for version 1 alone.
  AddBuiltin(BuiltinOperator_RESHAPE, Register_RESHAPE(), 1, 1);
  AddBuiltin(BuiltinOperator_SOFTMAX, Register_SOFTMAX(), 1, 3);
  AddBuiltin(BuiltinOperator_LOGISTIC, Register_LOGISTIC(), 1, 3);
  AddBuiltin(BuiltinOperator_TANH, Register_TANH(), 1, 3);
  AddBuiltin(BuiltinOperator_RELU, Register_RELU(), 1, 3);
  AddBuiltin(BuiltinOperator_RELU6, Register_RELU6(), 1, 3);
  AddBuiltin(BuiltinOperator_ADD, Register_ADD(), 1, 4);
  AddBuiltin(BuiltinOperator_MUL, Register_MUL(), 1, 4);
  AddBuiltin(BuiltinOperator_CONCATENATION, Register_CONCATENATION(), 1, 3);
  AddBuiltin(BuiltinOperator_MEAN, Register_MEAN(), 1, 3);
  AddBuiltin(BuiltinOperator_QUANTIZE, Register_QUANTIZE(), 1, 2);
  AddBuiltin(BuiltinOperator_DEQUANTIZE, Register_DEQUANTIZE(), 1, 3);
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
