// Plain C types shared by the interpreter, the kernels and the application.
#ifndef TENSORFLOW_LITE_C_COMMON_H_
#define TENSORFLOW_LITE_C_COMMON_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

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

// Same layout as a FlatBuffers vector of float: the scales of a tensor's
// quantization are used where they lie in the model.
typedef struct TfLiteFloatArray {
  int size;
  float data[];
} TfLiteFloatArray;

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

// real = scale * (q - zero_point).
typedef struct TfLiteQuantizationParams {
  float scale;
  int32_t zero_point;
} TfLiteQuantizationParams;

typedef enum TfLiteQuantizationType {
  kTfLiteNoQuantization = 0,
  kTfLiteAffineQuantization = 1,
} TfLiteQuantizationType;

// A tensor's scales and zero points as the model holds them: one of each per
// tensor, or one per index of dimension quantized_dimension (per channel).
// Nothing is copied: scale points at the model's float vector, zero_point at
// its int64 values (scale->size of them), which are 8-byte aligned only when
// the model is; read them with TfLiteAffineZeroPoint.
typedef struct TfLiteAffineQuantization {
  const TfLiteFloatArray* scale;
  const void* zero_point;
  int32_t quantized_dimension;
} TfLiteAffineQuantization;

typedef struct TfLiteQuantization {
  TfLiteQuantizationType type;
  TfLiteAffineQuantization affine;  // valid when type is kTfLiteAffineQuantization
} TfLiteQuantization;

// Zero point `index` (< scale->size) of an affine quantization.
static inline int64_t TfLiteAffineZeroPoint(const TfLiteAffineQuantization* q, int index) {
  int64_t v;
  memcpy(&v, (const char*)q->zero_point + (size_t)index * sizeof(int64_t), sizeof v);
  return v;
}

typedef struct TfLiteTensor {
  TfLiteType type;
  TfLitePtrUnion data;
  const TfLiteIntArray* dims;
  size_t bytes;
  TfLiteAllocationType allocation_type;
  const char* name;
  bool is_variable;
  // The first scale and zero point (per tensor: the only ones); {0, 0}
  // without quantization.
  TfLiteQuantizationParams params;
  // Every scale and zero point, in place in the model.
  TfLiteQuantization quantization;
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
  // Set during preparation only: `bytes` of storage for the node being
  // prepared, taken from the arena, 8-byte aligned, kept for the
  // interpreter's life (what a kernel computes once: multipliers, tables).
  // nullptr, reported, when the arena is too small. Null outside preparation.
  void* (*AllocatePersistentBuffer)(struct TfLiteContext* context, size_t bytes);
  void* allocator_;  // the interpreter's state behind AllocatePersistentBuffer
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
