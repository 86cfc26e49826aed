// Resolver holding every kernel of the kit.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_

#include "tensorflow/lite/micro/micro_mutable_op_resolver.h"

namespace tflite {
namespace ops {
namespace micro {

// Every operator of the kit, float32 and int8, with the versions converters
// write for them: FULLY_CONNECTED 1-4, CONV_2D 1-3, DEPTHWISE_CONV_2D 1-3,
// AVERAGE_POOL_2D and MAX_POOL_2D 1-3, RESHAPE 1, SOFTMAX, LOGISTIC, TANH,
// RELU, RELU6 1-3, ADD and MUL 1-4, CONCATENATION 1-3, MEAN 1-3, QUANTIZE
// 1-2, DEQUANTIZE 1-3.
class AllOpsResolver : public MicroMutableOpResolver<TFLITE_REGISTRATIONS_MAX> {
 public:
  AllOpsResolver();
};

}  // namespace micro
}  // namespace ops
}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_
