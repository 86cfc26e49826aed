#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"

#include "tensorflow/lite/micro/kernels/fully_connected.h"

namespace tflite {
namespace ops {
namespace micro {

AllOpsResolver::AllOpsResolver() {
  AddBuiltin(BuiltinOperator_FULLY_CONNECTED, Register_FULLY_CONNECTED(), 1, 4);
}

}  // namespace micro
}  // namespace ops
}  // namespace tflite
