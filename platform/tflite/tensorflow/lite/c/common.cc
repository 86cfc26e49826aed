/*
 * Maps tensor element types to string literals, which stay valid for the program's life and are
 * not to be freed.
 */
#include "tensorflow/lite/c/common.h"

extern "C" const char* TfLiteTypeGetName(TfLiteType type) {
  switch (type) {
    case kTfLiteFloat32: return "FLOAT32";
    case kTfLiteFloat16: return "FLOAT16";
    case kTfLiteInt32: return "INT32";
    case kTfLiteUInt8: return "UINT8";
    case kTfLiteInt64: return "INT64";
    case kTfLiteString: return "STRING";
    case kTfLiteBool: return "BOOL";
    case kTfLiteInt16: return "INT16";
    case kTfLiteComplex64: return "COMPLEX64";
    case kTfLiteInt8: return "INT8";
  }
  // Reached by values outside the enum; without a default case, compilers can warn of an
  // enumerator missing above.
  return "Unknown type";
}
