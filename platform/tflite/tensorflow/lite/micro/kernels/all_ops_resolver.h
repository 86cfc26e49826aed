// Resolver holding every kernel of the kit.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_

#include "tensorflow/lite/micro/micro_mutable_op_resolver.h"

namespace tflite {
namespace ops {
namespace micro {

// FULLY_CONNECTED, versions 1 to 4.
class AllOpsResolver : public MicroMutableOpResolver<TFLITE_REGISTRATIONS_MAX> {
 public:
  AllOpsResolver();
};

}  // namespace micro
}  // namespace ops
}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_ALL_OPS_RESOLVER_H_
