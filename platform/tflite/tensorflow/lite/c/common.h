// Plain C types shared by the interpreter, the kernels and the application.
#ifndef TENSORFLOW_LITE_C_COMMON_H_
#define TENSORFLOW_LITE_C_COMMON_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum TfLiteStatus { kTfLiteOk = 0, kTfLiteError = 1 } TfLiteStatus;

// Element types, numbered as the model format numbers them.
typedef enum {
  kTfLiteFloat32 = 0,
  kTfLiteFloat16 = 1,
  kTfLiteInt32 = 2,
  kTfLiteUInt8 = 3,
  kTfLiteInt64 = 4,
  kTfLiteString = 5,
  kTfLiteBool = 6,
  kTfLiteInt16 = 7,
  kTfLiteComplex64 = 8,
  kTfLiteInt8 = 9,
} TfLiteType;

// Same layout as a FlatBuffers vector of int32 (length, then elements), so
// shapes and operator index lists are used where they lie in the model.
typedef struct TfLiteIntArray {
  int size;
  int data[];
} TfLiteIntArray;

typedef union TfLitePtrUnion {
  int32_t* i32;
  int64_t* i64;
  float* f;
  int16_t* i16;
  uint8_t* uint8;
  int8_t* int8;
  bool* b;
  char* raw;
  const char* raw_const;
} TfLitePtrUnion;

typedef enum TfLiteAllocationType {
  kTfLiteMemNone = 0,
  kTfLiteMmapRo,     // constant data, in place in the model
  kTfLiteArenaRw,    // activation storage in the arena
} TfLiteAllocationType;

typedef struct TfLiteTensor {
  TfLiteType type;
  TfLitePtrUnion data;
  const TfLiteIntArray* dims;
  size_t bytes;
  TfLiteAllocationType allocation_type;
  const char* name;
  bool is_variable;
} TfLiteTensor;

typedef enum {
  kTfLiteActNone = 0,
  kTfLiteActRelu,
  kTfLiteActRelu1,  // min(max(-1, x), 1)
  kTfLiteActRelu6,  // min(max(0, x), 6)
  kTfLiteActTanh,
  kTfLiteActSignBit,
  kTfLiteActSigmoid,
} TfLiteFusedActivation;

typedef enum {
  kTfLiteFullyConnectedWeightsFormatDefault = 0,
  kTfLiteFullyConnectedWeightsFormatShuffled4x16Int8 = 1,
} TfLiteFullyConnectedWeightsFormat;

typedef struct {
  TfLiteFusedActivation activation;
  TfLiteFullyConnectedWeightsFormat weights_format;
  bool keep_num_dims;
  bool asymmetric_quantize_inputs;
} TfLiteFullyConnectedParams;

// Index -1 in an operator's inputs marks an omitted optional input.
#define kTfLiteOptionalTensor (-1)

typedef struct TfLiteNode {
  const TfLiteIntArray* inputs;
  const TfLiteIntArray* outputs;
  void* user_data;
  void* builtin_data;
} TfLiteNode;

typedef struct TfLiteContext {
  size_t tensors_size;
  TfLiteTensor* tensors;
  void* impl_;  // the interpreter's error reporter
  void (*ReportError)(struct TfLiteContext* context, const char* format, ...);
} TfLiteContext;

typedef struct TfLiteRegistration {
  // Checks types and shapes once, at allocation.
  TfLiteStatus (*prepare)(TfLiteContext* context, TfLiteNode* node);
  // Runs the operator.
  TfLiteStatus (*invoke)(TfLiteContext* context, TfLiteNode* node);
  int32_t builtin_code;
  const char* custom_name;
  int version;
} TfLiteRegistration;

// Name of an element type ("FLOAT32", "INT8", ...), "Unknown type" otherwise.
const char* TfLiteTypeGetName(TfLiteType type);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // TENSORFLOW_LITE_C_COMMON_H_
