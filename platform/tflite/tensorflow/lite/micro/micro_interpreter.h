// Runs one model over a caller-supplied arena. Nothing is taken from the heap.
//
// Arena layout after AllocateTensors (the start is rounded up to 16 bytes):
//   [tensor records][node records][operator parameters] pad to 16
//   [kernel data] pad to 16
//   [activation area: storage of the non-constant tensors]
// Operator parameters: the builtin_data struct (c/builtin_op_data.h) of each
// operator that has one, in operator order, decoded from its options table.
// Kernel data: what each kernel's prepare computed once for its node (int8
// multipliers and shifts, lookup tables), taken in operator order through
// TfLiteContext::AllocatePersistentBuffer, 8-byte aligned.
// Tensor records carry each tensor's quantization as views into the model.
// The activation area is planned once from the tensors' lifetimes over the
// operator list (subgraph inputs live from the first operator, outputs to the
// last); tensors whose lifetimes do not overlap share bytes. Every tensor
// starts on a 16-byte boundary of the area. Constant tensors point into the
// model, which must therefore outlive the interpreter.
#ifndef TENSORFLOW_LITE_MICRO_MICRO_INTERPRETER_H_
#define TENSORFLOW_LITE_MICRO_MICRO_INTERPRETER_H_

#include <cstddef>
#include <cstdint>

#include "tensorflow/lite/c/common.h"
#include "tensorflow/lite/core/api/error_reporter.h"
#include "tensorflow/lite/core/api/op_resolver.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace tflite {

class MicroInterpreter {
 public:
  static constexpr size_t kArenaAlignment = 16;

  // Keeps all five for its life; allocates nothing yet.
  MicroInterpreter(const Model* model, const OpResolver& op_resolver, uint8_t* tensor_arena,
                   size_t tensor_arena_size, ErrorReporter* error_reporter);

  // Checks the model against the resolver and the kernels, lays out the arena.
  // On failure reports why (for a short arena: how many bytes were needed).
  TfLiteStatus AllocateTensors();
  // Runs the operators in order; fails, reported, before a successful
  // AllocateTensors or when a kernel fails.
  TfLiteStatus Invoke();

  // nullptr (reported) when out of range or before allocation.
  TfLiteTensor* input(size_t index);
  TfLiteTensor* output(size_t index);
  TfLiteTensor* tensor(size_t index);

  size_t inputs_size() const;
  size_t outputs_size() const;
  size_t tensors_size() const { return allocated_ ? tensors_count_ : 0; }
  size_t operators_size() const { return allocated_ ? nodes_count_ : 0; }

  // Bytes of the arena in use once allocated (records, activation area and
  // the alignment of the arena's start); 0 before.
  size_t arena_used_bytes() const { return allocated_ ? used_bytes_ : 0; }
  // Bytes of the activation area alone; 0 before allocation.
  size_t activation_bytes() const { return allocated_ ? activation_bytes_ : 0; }
  // Bytes the kernels prepared for themselves (tables, multipliers); 0 before.
  size_t kernel_data_bytes() const { return allocated_ ? kernel_data_bytes_ : 0; }

  // Nodes whose cycles Invoke records; later ones read 0.
  static constexpr size_t kMaxTimedNodes = 128;
  // What node i's invoke took in the last Invoke that ran it, counted back to
  // back from the loop's start so that the nodes add up to the loop: on the
  // Cortex-M4 core clock cycles from DWT CYCCNT (Invoke starts the counter
  // when it is off), on a host std::chrono::steady_clock nanoseconds. 0 when
  // out of range or before an Invoke.
  uint32_t node_cycles(size_t i) const {
    return i < operators_size() && i < kMaxTimedNodes ? node_cycles_[i] : 0;
  }
  // The operator's name ("FULLY_CONNECTED", a custom operator's own name);
  // "" when out of range or before allocation.
  const char* node_name(size_t i);

  TfLiteStatus initialization_status() const { return kTfLiteOk; }
  ErrorReporter* error_reporter() const { return error_reporter_; }

 private:
  struct NodeAndRegistration;

  TfLiteStatus Fail(const char* format, ...);
  TfLiteStatus CheckModel(const SubGraph** subgraph);
  TfLiteStatus CheckQuantization(const Tensor* t, unsigned index);
  TfLiteStatus ParseOptions(const Operator* op, int32_t code, unsigned index, void* params);
  TfLiteStatus CheckIndexList(const flatbuffers::Vector<int32_t>* list, bool allow_optional,
                              const char* what, int op);

  const Model* model_;
  const OpResolver& op_resolver_;
  uint8_t* arena_;
  size_t arena_size_;
  ErrorReporter* error_reporter_;

  const SubGraph* subgraph_ = nullptr;
  TfLiteContext context_ = {};
  TfLiteTensor* tensors_ = nullptr;
  NodeAndRegistration* nodes_ = nullptr;
  size_t tensors_count_ = 0;
  size_t nodes_count_ = 0;
  size_t used_bytes_ = 0;
  size_t activation_bytes_ = 0;
  size_t kernel_data_bytes_ = 0;
  bool allocated_ = false;
  uint32_t node_cycles_[kMaxTimedNodes] = {};
};

}  // namespace tflite

#endif  // TENSORFLOW_LITE_MICRO_MICRO_INTERPRETER_H_
