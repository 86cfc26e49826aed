// Registrations of the kit's operators, float32 and int8 each
// (FULLY_CONNECTED's is declared with its kernel in fully_connected.h). Every prepare checks the
// node's tensors and options, refusing what its kernel cannot run with a
// one-line report naming the operator, and computes once what the kernel
// needs into kernel data; every invoke runs the pure kernel over spans.
#ifndef TENSORFLOW_LITE_MICRO_KERNELS_MICRO_OPS_H_
#define TENSORFLOW_LITE_MICRO_KERNELS_MICRO_OPS_H_

#include "tensorflow/lite/c/common.h"

namespace tflite {
namespace ops {
namespace micro {

TfLiteRegistration* Register_FULLY_CONNECTED();
TfLiteRegistration* Register_CONV_2D();
TfLiteRegistration* Register_DEPTHWISE_CONV_2D();
TfLiteRegistration* Register_AVERAGE_POOL_2D();
TfLiteRegistration* Register_MAX_POOL_2D();
TfLiteRegistration* Register_RESHAPE();
TfLiteRegistration* Register_SOFTMAX();
TfLiteRegistration* Register_LOGISTIC();
TfLiteRegistration* Register_TANH();
TfLiteRegistration* Register_RELU();
TfLiteRegistration* Register_RELU6();
TfLiteRegistration* Register_ADD();
TfLiteRegistration* Register_MUL();
TfLiteRegistration* Register_CONCATENATION();
TfLiteRegistration* Register_MEAN();
TfLiteRegistration* Register_QUANTIZE();
TfLiteRegistration* Register_DEQUANTIZE();

}  // namespace micro
}  // namespace ops
}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_KERNELS_MICRO_OPS_H_
