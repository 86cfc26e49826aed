// Resolver over a fixed table of registrations; no heap.
#ifndef TENSORFLOW_LITE_MICRO_MICRO_MUTABLE_OP_RESOLVER_H_
#define TENSORFLOW_LITE_MICRO_MICRO_MUTABLE_OP_RESOLVER_H_

#include <cstring>

#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/core/api/op_resolver.h"
#include "tensorflow/lite/schema/schema_generated.h"

#ifndef TFLITE_REGISTRATIONS_MAX
// Used only when the build has not already defined a value, and it sets the table size of a
// resolver declared without a template argument.
#define TFLITE_REGISTRATIONS_MAX (128)
#endif

namespace tflite {

template <unsigned int tOpCount = TFLITE_REGISTRATIONS_MAX>
class MicroMutableOpResolver : public OpResolver {
 public:
  // Scans in insertion order, so of two entries with the same operator and version the earlier one
  // wins. The returned pointer aims into this object's own table and is good only while the
  // resolver lives.
  const TfLiteRegistration* FindOp(tflite::BuiltinOperator op, int version) const override {
    for (unsigned int i = 0; i < registrations_len_; ++i) {
      const TfLiteRegistration& r = registrations_[i];
      // The version must match exactly: an operator registered for 1 to 2 is not found for 3.
      if (r.custom_name == nullptr && r.builtin_code == static_cast<int32_t>(op) &&
          r.version == version) {
        return &r;
      }
    }
    return nullptr;
  }

  const TfLiteRegistration* FindOp(const char* op, int version) const override {
    if (op == nullptr) return nullptr;
    for (unsigned int i = 0; i < registrations_len_; ++i) {
      const TfLiteRegistration& r = registrations_[i];
      // A null custom_name marks a builtin entry, so it has to be ruled out before strcmp reads
      // it.
      if (r.custom_name != nullptr && std::strcmp(r.custom_name, op) == 0 &&
          r.version == version) {
        return &r;
      }
    }
    return nullptr;
  }

  // Registers `registration` once per version in [min_version, max_version].
  // Returns kTfLiteError, adding nothing more, once the table is full.
  TfLiteStatus AddBuiltin(tflite::BuiltinOperator op, const TfLiteRegistration* registration,
                          int min_version = 1, int max_version = 1) {
    // One slot per version: 1 to 3 takes three. With two slots left, versions 1 and 2 stay
    // registered and the call fails at 3. A minimum above the maximum adds nothing and returns
    // kTfLiteOk.
    for (int v = min_version; v <= max_version; ++v) {
      if (registrations_len_ >= tOpCount) return kTfLiteError;
      TfLiteRegistration& r = registrations_[registrations_len_++];
      // Copies the whole struct first, so that the fields set below override the caller's values.
      r = *registration;
      r.builtin_code = static_cast<int32_t>(op);
      r.custom_name = nullptr;
      r.version = v;
    }
    return kTfLiteOk;
  }

  TfLiteStatus AddCustom(const char* name, const TfLiteRegistration* registration,
                         int min_version = 1, int max_version = 1) {
    for (int v = min_version; v <= max_version; ++v) {
      if (registrations_len_ >= tOpCount) return kTfLiteError;
      TfLiteRegistration& r = registrations_[registrations_len_++];
      r = *registration;
      r.builtin_code = -1;
      // Keeps the pointer, not the characters, so the name must outlive the resolver.
      r.custom_name = name;
      r.version = v;
    }
    return kTfLiteOk;
  }

  unsigned int GetRegistrationLength() const { return registrations_len_; }
  static constexpr unsigned int capacity() { return tOpCount; }

 private:
  TfLiteRegistration registrations_[tOpCount] = {};
  // Entries below this index are filled; the lookups never read past it.
  unsigned int registrations_len_ = 0;
};

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_MICRO_MUTABLE_OP_RESOLVER_H_
