// model_cost: allocates the embedded model (model2c's output), fills its
// inputs with zeros, runs one Invoke and reports through semihosting, per
// node, the operator, its cycles, their share of the Invoke, the arena bytes
// it touches and the shapes; then the Invoke's cycles, the arena used beside
// the most any one node touches, and the model's flash.
//
// The Invoke's cycles are read from DWT CYCCNT around the call; the nodes'
// cycles are the interpreter's, which count back to back from the loop's
// start, so the difference is the call and the loop's entry and exit.
// Exit status 0; 1 when the model does not allocate, 2 when Invoke fails.
#include <stdint.h>
#include <string.h>

extern "C" {
#include "semihost.h"
}
#include "model_cost_model.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_error_reporter.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {

// All of the SRAM but 16 KB for the stack and the image's data.
constexpr uint32_t kArenaSize = 112 * 1024;
alignas(16) uint8_t arena[kArenaSize];

volatile uint32_t* const kDemcr = reinterpret_cast<volatile uint32_t*>(0xE000EDFC);
volatile uint32_t* const kDwtCtrl = reinterpret_cast<volatile uint32_t*>(0xE0001000);
volatile uint32_t* const kDwtCyccnt = reinterpret_cast<volatile uint32_t*>(0xE0001004);

size_t column = 0;  // characters written on the current line

void Put(const char* s) {
  sh_puts(s);
  for (; *s != '\0'; ++s) column = *s == '\n' ? 0 : column + 1;
}

void PutU32(uint32_t v) {
  char text[11];
  char* p = text + sizeof text;
  *--p = '\0';
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  Put(p);
}

// Pads the line with spaces up to `to`, at least one.
void Tab(size_t to) {
  do {
    Put(" ");
  } while (column < to);
}

// Right-aligns `v` to end at column `to`.
void PutRight(uint32_t v, size_t to) {
  size_t digits = 1;
  for (uint32_t x = v; x >= 10; x /= 10) ++digits;
  while (column + digits < to) Put(" ");
  PutU32(v);
}

// "FLOAT32[1,16]"
void PutTensor(const tflite::Tensor* t) {
  const char* type = tflite::EnumNameTensorType(t->type());
  Put(type != nullptr && type[0] != '\0' ? type : "UNKNOWN");
  Put("[");
  if (t->shape() != nullptr) {
    for (flatbuffers::uoffset_t i = 0; i < t->shape()->size(); ++i) {
      if (i != 0) Put(",");
      const int32_t d = t->shape()->Get(i);
      if (d < 0) Put("-");
      PutU32(static_cast<uint32_t>(d < 0 ? -d : d));
    }
  }
  Put("]");
}

void PutTensors(const tflite::SubGraph* g, const flatbuffers::Vector<int32_t>* list) {
  if (list == nullptr) return;
  for (flatbuffers::uoffset_t i = 0; i < list->size(); ++i) {
    if (i != 0) Put(" ");
    const int32_t index = list->Get(i);
    if (index < 0) {
      Put("-");
    } else {
      PutTensor(g->tensors()->Get(index));
    }
  }
}

// part/whole as "12.3%", rounded to the nearest tenth.
void PutShare(uint32_t part, uint32_t whole, size_t to) {
  const uint32_t tenths =
      whole == 0 ? 0 : static_cast<uint32_t>((uint64_t{part} * 1000 + whole / 2) / whole);
  PutRight(tenths / 10, to - 3);
  Put(".");
  PutU32(tenths % 10);
  Put("%");
}

// Bytes of the node's distinct input and output tensors that live in the
// arena; constants stay in the model's flash and are not counted.
uint32_t ArenaBytes(tflite::MicroInterpreter& interpreter, const tflite::Operator* op) {
  const flatbuffers::Vector<int32_t>* lists[] = {op->inputs(), op->outputs()};
  uint32_t bytes = 0;
  for (size_t l = 0; l < 2; ++l) {
    if (lists[l] == nullptr) continue;
    for (flatbuffers::uoffset_t i = 0; i < lists[l]->size(); ++i) {
      const int32_t index = lists[l]->Get(i);
      if (index < 0) continue;
      // A tensor named twice by the node is touched once.
      bool seen = false;
      for (size_t m = 0; m <= l && !seen; ++m) {
        if (lists[m] == nullptr) continue;
        const flatbuffers::uoffset_t end = m == l ? i : lists[m]->size();
        for (flatbuffers::uoffset_t j = 0; j < end && !seen; ++j) seen = lists[m]->Get(j) == index;
      }
      if (seen) continue;
      const TfLiteTensor* t = interpreter.tensor(static_cast<size_t>(index));
      if (t != nullptr && t->allocation_type == kTfLiteArenaRw) {
        bytes += static_cast<uint32_t>(t->bytes);
      }
    }
  }
  return bytes;
}

}  // namespace

extern "C" void DebugLog(const char* s) { sh_puts(s); }

int main() {
  tflite::MicroErrorReporter reporter;
  tflite::ops::micro::AllOpsResolver resolver;
  const tflite::Model* model = tflite::GetModel(model_cost_model);
  tflite::MicroInterpreter interpreter(model, resolver, arena, kArenaSize, &reporter);
  if (interpreter.AllocateTensors() != kTfLiteOk) sh_exit(1);
  for (size_t i = 0; i < interpreter.inputs_size(); ++i) {
    TfLiteTensor* t = interpreter.input(i);
    memset(t->data.raw, 0, t->bytes);
  }

  *kDemcr |= 1u << 24;   // TRCENA
  *kDwtCtrl |= 1u << 0;  // CYCCNTENA
  const uint32_t start = *kDwtCyccnt;
  const TfLiteStatus status = interpreter.Invoke();
  const uint32_t invoke = *kDwtCyccnt - start;
  if (status != kTfLiteOk) sh_exit(2);

  const tflite::SubGraph* g = model->subgraphs()->Get(0);
  Put("model-cost: " MODEL_COST_NAME "\n");
  Put("node");
  Tab(5);
  Put("operator");
  Tab(26);
  Put("cycles");
  Tab(38);
  Put("share");
  Tab(48);
  Put("arena");
  Tab(55);
  Put("shapes\n");
  uint32_t nodes = 0;
  uint32_t peak = 0;
  for (size_t i = 0; i < interpreter.operators_size(); ++i) {
    const uint32_t cycles = interpreter.node_cycles(i);
    nodes += cycles;
    const tflite::Operator* op = g->operators()->Get(static_cast<flatbuffers::uoffset_t>(i));
    PutRight(static_cast<uint32_t>(i), 4);
    Tab(5);
    Put(interpreter.node_name(i));
    PutRight(cycles, 32);
    PutShare(cycles, invoke, 43);
    const uint32_t touched = ArenaBytes(interpreter, op);
    if (touched > peak) peak = touched;
    PutRight(touched, 53);
    Tab(55);
    PutTensors(g, op->inputs());
    Put(" -> ");
    PutTensors(g, op->outputs());
    Put("\n");
  }
  Put("invoke: ");
  PutU32(invoke);
  Put(" cycles (nodes ");
  PutU32(nodes);
  Put(", outside the nodes ");
  PutU32(invoke - nodes);
  Put(")\narena used: ");
  PutU32(static_cast<uint32_t>(interpreter.arena_used_bytes()));
  Put(" bytes of ");
  PutU32(kArenaSize);
  Put(", one node touches at most ");
  PutU32(peak);
  Put("\nflash: ");
  PutU32(static_cast<uint32_t>(model_cost_model_len));
  Put(" bytes (the model)\n");
  sh_exit(0);
}
