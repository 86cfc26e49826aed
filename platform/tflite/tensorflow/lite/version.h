#ifndef TENSORFLOW_LITE_VERSION_H_
#define TENSORFLOW_LITE_VERSION_H_

// Model format version this kit reads.
#define TFLITE_SCHEMA_VERSION (3)

#endif  // TENSORFLOW_LITE_VERSION_H_
