// model-inspect: checks a .tflite file and prints its graph, the arena plan of
// its non-constant tensors and, for a one-in one-out model, its sine accuracy.
//
//   model-inspect [--table N] FILE
//
// --table N prints only N rows "x y sin(x)", x evenly spaced over [0, 2*pi],
// for plotting. Exit status 0, or 2 with a one-line message for bad arguments
// or when the file is missing, is no valid TFL3 flatbuffer or asks for
// something this tool does not handle (anything but one subgraph of float
// FULLY_CONNECTED operators). The tensors without data may take at most
// kMaxActivationBytes (1 MiB, eight times the board's 128 KB of RAM) in all;
// a model that asks for more is refused. Names from the model are printed with
// control and non-ASCII bytes escaped (\x1b), so they cannot drive the terminal.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "schema_generated.h"

namespace {

// Control runs one way: main reads the whole file into a byte vector, lets the flatbuffers
// verifier accept it, passes the model to CheckSupported, and then calls PrintTable or Print. The
// code after CheckSupported indexes tensors, buffers and shapes without testing them again, so
// that order must hold. The model is a view into the byte vector, which has to outlive it. Fail
// may be called at any depth; it throws, and main turns the exception into one line and status 2.
// The arena plan is computed for the report alone, since the interpreter gives every tensor a
// vector of its own.
constexpr double kPi = 3.141592653589793;
// Both ends of the interval are grid points, so the spacing is 2*pi / 9999, about 0.00063.
constexpr int kGridPoints = 10000;
constexpr size_t kArenaAlign = 16;
// The usage text spells out this limit and the 1 MiB one as literals, so a change here needs the
// same change there.
constexpr long kMaxTableRows = 1000000;
constexpr size_t kBoardRamBytes = 128 * 1024;
constexpr size_t kMaxActivationBytes = 8 * kBoardRamBytes;
// Partners listed per tensor in the sharing summary; the rest are counted.
constexpr size_t kSharePartnersShown = 3;

constexpr char kUsage[] =
    "usage: model-inspect [--table N] FILE.tflite\n"
    "Verifies a TFL3 model and prints its tensors, operators, arena plan and, for a\n"
    "one-in one-out float model, its accuracy against sin x.\n"
    "\n"
    "  --table N   print only N rows \"x y sin(x)\" (x evenly spaced over [0, 2pi],\n"
    "              y the model's output with the kernel's float arithmetic), no other\n"
    "              text; needs a one-in one-out model; N from 2 to 1000000\n"
    "  -h, --help  print this help and exit\n"
    "\n"
    "Exit status 0, or 2 with a one-line message for bad arguments, a missing or\n"
    "malformed file, or a model this tool does not handle (among them one whose\n"
    "tensors without data need more than 1 MiB, eight times the board's RAM).\n";

// Carries the message without program name, path or newline; main adds all three when it catches
// it.
struct Failure {
  std::string message;
};

// Formats into a fixed buffer, so a message is cut at 255 characters. Being noreturn, it lets
// callers go on after a failed test without an else branch, as if the tested condition held.
[[noreturn]] void Fail(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw Failure{text};
}

// A null vector prints as "[]", just like an empty one, so a caller may pass an optional field
// straight in.
std::string Join(const flatbuffers::Vector<int32_t>* v) {
  std::string s = "[";
  if (v) {
    for (flatbuffers::uoffset_t i = 0; i < v->size(); ++i) {
      if (i) s += ", ";
      s += std::to_string(v->Get(i));
    }
  }
  return s + "]";
}

// Printable ASCII as is (backslash doubled), every other byte as \xNN.
std::string Escaped(const char* text, size_t size) {
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    // Plain char may be signed: byte 0xc3 would then be negative and reach the hex format
    // sign-extended as ffffffc3.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Doubling keeps the output unambiguous: a name that really holds the four characters \x1b
    // prints as \\x1b, while an escape byte prints as \x1b.
    if (c == '\\') {
      s += "\\\\";
    } else if (c >= 0x20 && c < 0x7f) {
      s += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    }
  }
  return s;
}

// The stored length is passed along, so a NUL inside a name shows up as \x00 and does not end the
// text. Names and descriptions are optional in the format; an absent one gives an empty string.
std::string Escaped(const flatbuffers::String* text) {
  return text ? Escaped(text->c_str(), text->size()) : std::string();
}

// Element count of a tensor whose dimensions CheckSupported accepted; only
// called once CheckSupported knows its byte size fits kMaxActivationBytes or
// its data.
size_t Elements(const tflite::Tensor* t) {
  // Starting at 1 makes an empty shape, a scalar, count as one element.
  size_t n = 1;
  for (int32_t d : *t->shape()) n *= static_cast<size_t>(d);
  return n;
}

// Bytes of a float tensor of this shape, or false when that overflows size_t.
bool CheckedBytes(const tflite::Tensor* t, size_t* bytes) {
  // Starts from the size of one FLOAT32, so the product is in bytes.
  size_t n = 4;
  for (int32_t d : *t->shape()) {
    const size_t dim = static_cast<size_t>(d);
    // Tests by division before multiplying, because the product itself would wrap around. With a
    // 64-bit size_t, three dimensions of 2^20 give 2^62 and pass; a fourth finds 2^62 > SIZE_MAX /
    // 2^20 and fails. The divisor is not zero, since CheckSupported refuses dimensions below 1
    // before it calls this.
    if (n > SIZE_MAX / dim) return false;
    n *= dim;
  }
  *bytes = n;
  return true;
}

// Absent data and empty data both give 0, and that 0 is what marks a tensor as living in the arena
// and not being a constant. The tensor's buffer index must already be known to be in range.
size_t DataBytes(const tflite::Model* model, const tflite::Tensor* t) {
  const auto* data = model->buffers()->Get(t->buffer())->data();
  return data ? data->size() : 0;
}

// Everything below relies on these checks: one subgraph, float tensors with
// sane shapes and buffers, FULLY_CONNECTED operators whose shapes fit.
void CheckSupported(const tflite::Model* model) {
  using namespace tflite;
  // Vector fields of a flatbuffer table may be absent even in a file the verifier accepts, hence
  // the null tests before the first use of each.
  if (!model->subgraphs() || model->subgraphs()->size() != 1) {
    Fail("unsupported: %u subgraphs (expected 1)",
         model->subgraphs() ? model->subgraphs()->size() : 0);
  }
  if (!model->buffers() || !model->operator_codes())
    Fail("unsupported: no buffers or no operator codes");
  const SubGraph* g = model->subgraphs()->Get(0);
  if (!g->tensors() || !g->operators() || !g->inputs() || !g->outputs()) {
    Fail("unsupported: subgraph 0 lacks tensors, operators, inputs or outputs");
  }
  const auto* tensors = g->tensors();
  size_t activation_bytes = 0;
  for (flatbuffers::uoffset_t i = 0; i < tensors->size(); ++i) {
    const Tensor* t = tensors->Get(i);
    // The size arithmetic from here on assumes 4-byte elements, so the type is settled first. An
    // int8 model is turned away at this point.
    if (t->type() != TensorType_FLOAT32) {
      Fail("unsupported: tensor %u has type %s (only FLOAT32)", i, EnumNameTensorType(t->type()));
    }
    if (!t->shape()) Fail("unsupported: tensor %u has no shape", i);
    // The lower bound keeps a negative dimension such as -1 from becoming a huge size_t, and rules
    // out zero, which would later be a divisor both in CheckedBytes and as the weights' depth.
    for (int32_t d : *t->shape()) {
      if (d < 1 || d > (1 << 20)) Fail("unsupported: tensor %u has dimension %d", i, d);
    }
    // Has to come before DataBytes, which looks the buffer up by this index.
    if (t->buffer() >= model->buffers()->size()) {
      Fail("unsupported: tensor %u refers to buffer %u of %u", i, t->buffer(),
           model->buffers()->size());
    }
    // Names in messages are cut so that the message keeps its one line whole.
    const std::string name = Escaped(t->name()).substr(0, 64);
    size_t needed = 0;
    if (!CheckedBytes(t, &needed)) {
      Fail("unsupported: tensor %u \"%s\" has shape %s, too large to count its bytes", i,
           name.c_str(), Join(t->shape()).substr(0, 64).c_str());
    }
    const size_t bytes = DataBytes(model, t);
    // Data must match the shape exactly, for example 1024 bytes for [16, 16]. The interpreter
    // relies on it when it copies data->size() bytes into a vector sized from the shape.
    if (bytes != 0 && bytes != needed) {
      Fail("unsupported: tensor %u has %zu bytes of data, its shape needs %zu", i, bytes, needed);
    }
    if (bytes == 0) {
      // Checking the single tensor before adding it bounds the sum: both terms are at most 1 MiB,
      // so the addition below cannot overflow.
      if (needed > kMaxActivationBytes) {
        Fail(
            "unsupported: tensor %u \"%s\" needs %zu bytes, more than the %zu this tool sets "
            "up for a model's tensors without data",
            i, name.c_str(), needed, kMaxActivationBytes);
      }
      activation_bytes += needed;
      if (activation_bytes > kMaxActivationBytes) {
        Fail(
            "unsupported: the tensors without data up to tensor %u \"%s\" need %zu bytes, more "
            "than the %zu this tool sets up for a model",
            i, name.c_str(), activation_bytes, kMaxActivationBytes);
      }
    }
  }
  // Refuses -1 like any other negative index. A caller for which -1 means an omitted tensor has to
  // test for it first.
  auto check_index = [&](int32_t index, const char* what) {
    if (index < 0 || static_cast<flatbuffers::uoffset_t>(index) >= tensors->size()) {
      Fail("unsupported: %s refers to tensor %d of %u", what, index, tensors->size());
    }
  };
  for (int32_t i : *g->inputs()) check_index(i, "subgraph input");
  for (int32_t i : *g->outputs()) check_index(i, "subgraph output");
  for (flatbuffers::uoffset_t n = 0; n < g->operators()->size(); ++n) {
    const Operator* op = g->operators()->Get(n);
    if (op->opcode_index() >= model->operator_codes()->size()) {
      Fail("unsupported: operator %u uses operator code %u of %u", n, op->opcode_index(),
           model->operator_codes()->size());
    }
    const OperatorCode* code = model->operator_codes()->Get(op->opcode_index());
    if (code->builtin_code() != BuiltinOperator_FULLY_CONNECTED || code->custom_code()) {
      // The generated name function returns an empty string for a code outside its enum, so that
      // case is printed as "unknown".
      const char* name = EnumNameBuiltinOperator(code->builtin_code());
      Fail("unsupported: operator %u is %s (only FULLY_CONNECTED)", n,
           code->custom_code() ? Escaped(code->custom_code()).substr(0, 64).c_str()
                               : (*name ? name : "unknown"));
    }
    // The counts are settled before any Get(0) or Get(1) on these vectors. A third input is the
    // bias and may be missing.
    if (!op->inputs() || !op->outputs() || op->inputs()->size() < 2 || op->inputs()->size() > 3 ||
        op->outputs()->size() != 1) {
      Fail("unsupported: operator %u needs inputs (data, weights[, bias]) and one output", n);
    }
    // -1 marks an optional input left out. It is let through here for every position, then refused
    // below for data and weights, which leaves the bias as the one that may be -1.
    for (int32_t i : *op->inputs()) {
      if (i != -1) check_index(i, "an operator input");
    }
    check_index(op->outputs()->Get(0), "an operator output");
    if (op->inputs()->Get(0) == -1 || op->inputs()->Get(1) == -1) {
      Fail("unsupported: operator %u lacks its data or weights", n);
    }
    // An operator without options is accepted; it then runs with no activation, as Run does when
    // the options pointer is null.
    if (op->builtin_options_type() != BuiltinOptions_FullyConnectedOptions &&
        op->builtin_options_type() != BuiltinOptions_NONE) {
      Fail("unsupported: operator %u carries %s", n,
           EnumNameBuiltinOptions(op->builtin_options_type()));
    }
    if (const FullyConnectedOptions* o = op->builtin_options_as_FullyConnectedOptions()) {
      const auto act = o->fused_activation_function();
      // These are the activations Run implements. Accepting another one here needs a matching
      // branch there, or it would be computed as if it were NONE.
      if (act != ActivationFunctionType_NONE && act != ActivationFunctionType_RELU &&
          act != ActivationFunctionType_RELU6 && act != ActivationFunctionType_RELU_N1_TO_1) {
        Fail("unsupported: operator %u has activation %s", n, EnumNameActivationFunctionType(act));
      }
      if (o->weights_format() != FullyConnectedOptionsWeightsFormat_DEFAULT) {
        Fail("unsupported: operator %u has a shuffled weights format", n);
      }
    }
    const Tensor* in = tensors->Get(op->inputs()->Get(0));
    const Tensor* w = tensors->Get(op->inputs()->Get(1));
    const Tensor* out = tensors->Get(op->outputs()->Get(0));
    // The rank is tested before the two dimensions are read as units and depth.
    if (w->shape()->size() != 2 || DataBytes(model, w) == 0) {
      Fail("unsupported: operator %u needs constant weights of rank 2", n);
    }
    const size_t units = w->shape()->Get(0), depth = w->shape()->Get(1);
    // The input is taken as a flat run of rows of depth values, whatever its rank. With weights
    // [16, 16] an input [2, 16] has 32 elements, so 32 % 16 is 0, and the output must hold 32 / 16
    // * 16 = 32 elements. Run's loops stay inside their vectors because of this test.
    if (Elements(in) % depth != 0 || Elements(out) != Elements(in) / depth * units) {
      Fail("unsupported: operator %u: shapes do not fit weights [%zu, %zu]", n, units, depth);
    }
    if (op->inputs()->size() == 3 && op->inputs()->Get(2) != -1) {
      const Tensor* b = tensors->Get(op->inputs()->Get(2));
      // One bias value per unit. A bias tensor without data is refused, so the interpreter never
      // adds a bias that was merely zeroed.
      if (Elements(b) != units || DataBytes(model, b) == 0) {
        Fail("unsupported: operator %u needs a constant bias of %zu values", n, units);
      }
    }
  }
}

// One tensor's place in the arena. The live range includes both ends, and offset is not meaningful
// until the placing loop of PlanArena has reached the entry.
struct Placement {
  int tensor;
  size_t bytes;
  int first, last;  // operator indices; last == operator count: read after the run
  size_t offset;
};

// Greedy plan: largest tensors first, each at the lowest 16-aligned offset
// where it overlaps no tensor that is live at the same time. That offset is 0
// or the aligned end of such a tensor, so one sweep over the placed tensors
// live together with it, in offset order, finds it.
std::vector<Placement> PlanArena(const tflite::Model* model) {
  const tflite::SubGraph* g = model->subgraphs()->Get(0);
  const int ops = g->operators()->size();
  const int count = g->tensors()->size();
  // The start values lie outside the operator range on the far side, so the first use replaces
  // them through min and max. A last still at -1 afterwards means that nothing reads or writes the
  // tensor and it is no output.
  std::vector<int> first(count, ops + 1), last(count, -1);
  // Subgraph inputs are filled before operator 0 runs, so they are live from 0 even if a later
  // operator is the first to read them.
  for (int32_t in : *g->inputs()) first[in] = 0;
  for (int32_t out : *g->outputs()) last[out] = ops;
  for (int n = 0; n < ops; ++n) {
    const tflite::Operator* op = g->operators()->Get(n);
    // Skips the -1 of an omitted bias, which would index in front of the vectors.
    auto use = [&](int32_t t) {
      if (t < 0) return;
      first[t] = std::min(first[t], n);
      last[t] = std::max(last[t], n);
    };
    for (int32_t in : *op->inputs()) use(in);
    use(op->outputs()->Get(0));
  }
  std::vector<Placement> plan;
  for (int i = 0; i < count; ++i) {
    const tflite::Tensor* t = g->tensors()->Get(i);
    if (DataBytes(model, t) != 0) continue;
    if (last[i] < 0) continue;  // never touched
    // The min matters for a subgraph output that no operator touches and that is no input: its
    // first is still ops + 1 while last is ops, and the range becomes ops..ops.
    plan.push_back({i, Elements(t) * 4, std::min(first[i], last[i]), last[i], 0});
  }
  // Sorting pointers leaves plan itself in tensor order for the report. They stay valid because
  // plan no longer grows.
  std::vector<Placement*> order;
  for (Placement& p : plan) order.push_back(&p);
  // Stable, so tensors of equal size are placed in index order and the plan is the same on every
  // run.
  std::stable_sort(order.begin(), order.end(),
                   [](const Placement* a, const Placement* b) { return a->bytes > b->bytes; });
  std::vector<Placement*> placed, together;
  for (Placement* p : order) {
    together.clear();
    for (Placement* q : placed) {
      // Ranges that meet at one operator count as overlapping: 0..1 and 1..2 do, 0..0 and 1..1 do
      // not. This keeps an operator's output off the bytes of its own inputs.
      if (p->first <= q->last && q->first <= p->last) together.push_back(q);
    }
    std::sort(together.begin(), together.end(),
              [](const Placement* a, const Placement* b) { return a->offset < b->offset; });
    // Example with three chained operators and tensors of 4, 64, 64 and 4 bytes, live 0..0, 0..1,
    // 1..2 and 2..end. The first large one goes to 0 and the second to 64. The input collides with
    // the first large one and moves to 64; the output is live with the second only, fits in front
    // of it and gets 0. That makes 128 bytes instead of 136.
    size_t offset = 0;
    for (const Placement* q : together) {
      if (offset + p->bytes <= q->offset) break;
      // Rounds the end up to the alignment: a tensor of 20 bytes at offset 0 ends at 20, and the
      // next candidate is 35 / 16 * 16 = 32.
      const size_t end = (q->offset + q->bytes + kArenaAlign - 1) / kArenaAlign * kArenaAlign;
      // The max is needed because tensors in this list may overlap one another when they are not
      // live together, so one that starts later can still end earlier.
      offset = std::max(offset, end);
    }
    p->offset = offset;
    placed.push_back(p);
  }
  return plan;
}

// Inference with the FULLY_CONNECTED kernel's float arithmetic. The tensors
// are set up once: constants copied from the model, the others (at most
// kMaxActivationBytes, checked by CheckSupported) zeroed. Before each run the
// tensors without data that the run writes (an operator output, the input) are
// zeroed again and constants it writes copied again; the rest, unused or only
// read, still hold what they were set up with and are not touched.
class Interpreter {
 public:
  // Needs a model that passed CheckSupported and has a subgraph input; both callers make sure of
  // it with OneInOneOut. The model is kept by pointer and must outlive the interpreter.
  explicit Interpreter(const tflite::Model* model)
      : model_(model), graph_(model->subgraphs()->Get(0)), values_(graph_->tensors()->size()) {
    std::vector<bool> written(values_.size(), false);
    written[graph_->inputs()->Get(0)] = true;
    for (const tflite::Operator* op : *graph_->operators()) written[op->outputs()->Get(0)] = true;
    for (flatbuffers::uoffset_t i = 0; i < graph_->tensors()->size(); ++i) {
      const tflite::Tensor* t = graph_->tensors()->Get(i);
      // Also sizes the vectors of constants, which Restore then fills.
      values_[i].assign(Elements(t), 0.0f);
      if (DataBytes(model_, t) == 0) {
        if (written[i]) activations_.push_back(i);
      } else {
        Restore(i);
        if (written[i]) rewritten_.push_back(i);
      }
    }
  }

  // The result depends on x alone, since whatever an earlier call wrote is reset first. Operators
  // run in their stored order, and one that reads an activation before another operator has
  // written it sees zeros. The call changes values_, so one interpreter cannot serve two runs at
  // once.
  float Run(float x) {
    for (size_t i : activations_) std::fill(values_[i].begin(), values_[i].end(), 0.0f);
    for (size_t i : rewritten_) Restore(i);
    // Must follow the two resets, which would otherwise overwrite x.
    values_[graph_->inputs()->Get(0)][0] = x;
    for (const tflite::Operator* op : *graph_->operators()) {
      const tflite::Tensor* w = graph_->tensors()->Get(op->inputs()->Get(1));
      const size_t units = w->shape()->Get(0), depth = w->shape()->Get(1);
      const std::vector<float>& in = values_[op->inputs()->Get(0)];
      const std::vector<float>& weights = values_[op->inputs()->Get(1)];
      const bool has_bias = op->inputs()->size() == 3 && op->inputs()->Get(2) != -1;
      std::vector<float>& out = values_[op->outputs()->Get(0)];
      const auto* options = op->builtin_options_as_FullyConnectedOptions();
      const auto act =
          options ? options->fused_activation_function() : tflite::ActivationFunctionType_NONE;
      // One pass per input row: 32 input values at depth 16 make two.
      for (size_t b = 0; b < in.size() / depth; ++b) {
        for (size_t o = 0; o < units; ++o) {
          float acc = 0.0f;
          // Weights are stored row by row, one row per unit: at depth 16, unit 2 and input 3 use
          // weights[35]. The sum stays in float and in this order, because a wider type or another
          // order would round differently.
          for (size_t k = 0; k < depth; ++k) acc = acc + weights[o * depth + k] * in[b * depth + k];
          // The bias goes in before the activation, so clamping applies to the complete sum.
          if (has_bias) acc = acc + values_[op->inputs()->Get(2)][o];
          if (act == tflite::ActivationFunctionType_RELU) acc = std::max(acc, 0.0f);
          if (act == tflite::ActivationFunctionType_RELU6) {
            acc = std::min(std::max(acc, 0.0f), 6.0f);
          }
          if (act == tflite::ActivationFunctionType_RELU_N1_TO_1) {
            acc = std::min(std::max(acc, -1.0f), 1.0f);
          }
          out[b * units + o] = acc;
        }
      }
    }
    return values_[graph_->outputs()->Get(0)][0];
  }

 private:
  // Valid for tensors with data only, as data would be null otherwise. Copying bytes avoids
  // reading the file through a float pointer, which would depend on how the data happens to be
  // aligned.
  void Restore(size_t i) {
    const auto* data = model_->buffers()->Get(graph_->tensors()->Get(i)->buffer())->data();
    std::memcpy(values_[i].data(), data->data(), data->size());
  }

  const tflite::Model* model_;
  const tflite::SubGraph* graph_;
  // Has to be declared after graph_: members are initialized in declaration order, and its size
  // comes from graph_.
  std::vector<std::vector<float>> values_;
  // Tensor indices, fixed by the constructor. A tensor is in at most one of the two lists,
  // depending on whether it has data.
  std::vector<size_t> activations_, rewritten_;
};

// Counts elements and ignores rank, so shapes [], [1] and [1, 1] all qualify. The list sizes are
// tested first, which protects the Get(0) calls.
bool OneInOneOut(const tflite::Model* model) {
  const tflite::SubGraph* g = model->subgraphs()->Get(0);
  return g->inputs()->size() == 1 && g->outputs()->size() == 1 &&
         Elements(g->tensors()->Get(g->inputs()->Get(0))) == 1 &&
         Elements(g->tensors()->Get(g->outputs()->Get(0))) == 1;
}

// Rows "x y sin(x)" at `rows` evenly spaced points of [0, 2*pi].
void PrintTable(const tflite::Model* model, long rows) {
  // Fails before the first row, so standard output stays empty for a model that does not fit.
  if (!OneInOneOut(model)) Fail("--table needs a model with one input and one output value");
  Interpreter interpreter(model);
  for (long i = 0; i < rows; ++i) {
    // Dividing by rows - 1 puts the last row on 2*pi: 5 rows give 0, pi/2, pi, 3*pi/2 and 2*pi. It
    // needs at least 2 rows, which main enforces.
    const float x = static_cast<float>(2 * kPi * i / (rows - 1));
    // The sine is taken of the rounded float x, the very value the model received. Nine
    // significant digits are enough to read a float back exactly.
    std::printf("%.9g %.9g %.9g\n", x, interpreter.Run(x), std::sin(double{x}));
  }
}

// Where PrintTable fails on a model that is not one-in one-out, this leaves out the accuracy
// section and still succeeds.
void Print(const char* path, const std::vector<uint8_t>& file, const tflite::Model* model) {
  using namespace tflite;
  const SubGraph* g = model->subgraphs()->Get(0);
  std::printf("%s: %zu bytes, identifier TFL3, schema version %u, description \"%s\"\n", path,
              file.size(), model->version(), Escaped(model->description()).c_str());
  // Counts buffers, not tensors, so data that several tensors refer to is added once.
  size_t data_buffers = 0, data_bytes = 0;
  for (const Buffer* b : *model->buffers()) {
    if (b->data() && b->data()->size()) {
      ++data_buffers;
      data_bytes += b->data()->size();
    }
  }
  std::printf("buffers: %u (%zu with data, %zu bytes)\n", model->buffers()->size(), data_buffers,
              data_bytes);
  std::printf("subgraph 0 \"%s\": %u tensors, %u operators, inputs %s, outputs %s\n",
              Escaped(g->name()).c_str(), g->tensors()->size(), g->operators()->size(),
              Join(g->inputs()).c_str(), Join(g->outputs()).c_str());

  std::printf("\ntensors:\n  %5s  %-8s %-9s %6s %6s  %-8s  %s\n", "index", "type", "shape",
              "buffer", "bytes", "kind", "name");
  for (flatbuffers::uoffset_t i = 0; i < g->tensors()->size(); ++i) {
    const Tensor* t = g->tensors()->Get(i);
    // Column widths here must match the heading printed above; the operator and plan tables pair
    // up in the same way.
    std::printf("  %5u  %-8s %-9s %6u %6zu  %-8s  %s\n", i, EnumNameTensorType(t->type()),
                Join(t->shape()).c_str(), t->buffer(), Elements(t) * 4,
                DataBytes(model, t) ? "constant" : "arena", Escaped(t->name()).c_str());
  }

  std::printf("\noperators:\n  %5s  %-16s %7s  %-10s %-8s %s\n", "index", "opcode", "version",
              "inputs", "outputs", "options");
  for (flatbuffers::uoffset_t n = 0; n < g->operators()->size(); ++n) {
    const Operator* op = g->operators()->Get(n);
    const OperatorCode* code = model->operator_codes()->Get(op->opcode_index());
    // Stays "none" for an operator stored without options.
    std::string options = "none";
    if (const FullyConnectedOptions* o = op->builtin_options_as_FullyConnectedOptions()) {
      options = std::string("activation ") +
                EnumNameActivationFunctionType(o->fused_activation_function()) + ", weights " +
                EnumNameFullyConnectedOptionsWeightsFormat(o->weights_format()) +
                ", keep_num_dims " + (o->keep_num_dims() ? "true" : "false");
    }
    std::printf("  %5u  %-16s %7d  %-10s %-8s %s\n", n,
                EnumNameBuiltinOperator(code->builtin_code()), code->version(),
                Join(op->inputs()).c_str(), Join(op->outputs()).c_str(), options.c_str());
  }

  const std::vector<Placement> plan = PlanArena(model);
  const int ops = g->operators()->size();
  // area is the highest end of any placement, unshared the plain sum of sizes; the difference is
  // what sharing saves, alignment gaps included.
  size_t area = 0, unshared = 0;
  std::printf("\narena plan (non-constant tensors; live from operator to operator):\n");
  std::printf("  %6s %6s  %-9s %6s\n", "tensor", "bytes", "live", "offset");
  for (const Placement& p : plan) {
    const std::string live = std::to_string(p.first) + ".." +
                             (p.last == ops ? std::string("end") : std::to_string(p.last));
    std::printf("  %6d %6zu  %-9s %6zu\n", p.tensor, p.bytes, live.c_str(), p.offset);
    area = std::max(area, p.offset + p.bytes);
    unshared += p.bytes;
  }
  std::printf("  activation area: %zu bytes (%zu without sharing)\n", area, unshared);
  // One line per tensor that shares bytes: its first few partners by index
  // and how many there are, so the text grows with the tensors, not the pairs.
  for (const Placement& p : plan) {
    std::string partners;
    size_t shares = 0;
    for (const Placement& q : plan) {
      // Byte ranges exclude their end, unlike live ranges: 0 to 64 and 64 to 68 share nothing.
      if (q.tensor == p.tensor || !(p.offset < q.offset + q.bytes && q.offset < p.offset + p.bytes))
        continue;
      if (shares < kSharePartnersShown) {
        partners += (shares ? ", tensor " : "tensor ") + std::to_string(q.tensor);
      }
      // Keeps counting past the partners that are listed, so the number printed is the total: with
      // five partners the line names three and ends in "(5 tensors)".
      ++shares;
    }
    if (shares == 0) continue;
    if (shares > kSharePartnersShown) {
      partners += " \u2026 (" + std::to_string(shares) + " tensors)";
    }
    std::printf("  tensor %d shares bytes with %s\n", p.tensor, partners.c_str());
  }

  if (!OneInOneOut(model)) return;
  Interpreter interpreter(model);
  std::printf("\naccuracy against sin x:\n  %-6s %9s %9s\n", "x", "y", "sin x");
  const struct {
    const char* label;
    double x;
  } points[] = {{"0", 0.0},  {"pi/10", kPi / 10},  {"pi/4", kPi / 4}, {"pi/2", kPi / 2},
                {"pi", kPi}, {"3pi/2", 1.5 * kPi}, {"2pi", 2 * kPi}};
  for (const auto& p : points) {
    const float x = static_cast<float>(p.x);
    // The reference here is the sine of the double value; the gap to the rounded x is far below
    // the four decimals shown.
    std::printf("  %-6s %9.4f %9.4f\n", p.label, interpreter.Run(x), std::sin(p.x));
  }
  double max_error = 0.0, max_x = 0.0, sum_sq = 0.0;
  for (int i = 0; i < kGridPoints; ++i) {
    const float x = static_cast<float>(2 * kPi * i / (kGridPoints - 1));
    // Both operands are double, so the subtraction adds no float rounding to the error being
    // measured.
    const double err = std::fabs(double{interpreter.Run(x)} - std::sin(double{x}));
    sum_sq += err * err;
    // The strict comparison keeps the smallest x when several points share the largest error.
    if (err > max_error) {
      max_error = err;
      max_x = x;
    }
  }
  std::printf("  max |y - sin x| %.4f at x = %.4f, RMS %.4f over %d points of [0, 2pi]\n",
              max_error, max_x, std::sqrt(sum_sq / kGridPoints), kGridPoints);
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  // 0 stands for no --table; an accepted value is at least 2, so the two cannot be confused.
  long table_rows = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--table") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "model-inspect: --table needs a number of rows\n");
        return 2;
      }
      const char* text = argv[++i];
      char* end = nullptr;
      // strtol sets errno on overflow but does not reset it on success, so a stale value would
      // reject a good number.
      errno = 0;
      table_rows = std::strtol(text, &end, 10);
      // end == text catches input without digits, and a character left at end catches trailing
      // text such as "12x".
      if (errno != 0 || end == text || *end != '\0' || table_rows < 2 ||
          table_rows > kMaxTableRows) {
        std::fprintf(stderr, "model-inspect: --table needs a whole number of rows from 2 to %ld, "
                     "not '%s'\n", kMaxTableRows, text);
        return 2;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here; it is taken as a file name.
      std::fprintf(stderr, "model-inspect: unknown option '%s' (see --help)\n", arg.c_str());
      return 2;
    } else if (path) {
      std::fprintf(stderr, "model-inspect: one model file only, got '%s' and '%s'\n", path,
                   arg.c_str());
      return 2;
    } else {
      path = argv[i];
    }
  }
  if (!path) {
    std::fprintf(stderr, "model-inspect: no model file given; usage: model-inspect [--table N] "
                 "FILE.tflite\n");
    return 2;
  }
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot open: %s", std::strerror(errno));
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The identifier occupies bytes 4 to 7, so the test below needs at least 8 bytes to read.
    if (file.size() < 8)
      Fail("truncated: %zu bytes, shorter than a flatbuffer header", file.size());
    // Tested ahead of the verifier so that a file of another kind gets a message showing what it
    // holds in place of the identifier.
    if (!tflite::ModelBufferHasIdentifier(file.data())) {
      std::string id;
      for (int i = 4; i < 8; ++i) {
        char c[8];
        std::snprintf(c, sizeof c, file[i] >= 0x20 && file[i] < 0x7f ? "%c" : "\\x%02x", file[i]);
        id += c;
      }
      Fail("wrong file identifier \"%s\" (expected \"TFL3\")", id.c_str());
    }
    flatbuffers::Verifier verifier(file.data(), file.size());
    // The verifier proves that offsets and lengths stay inside the file. It knows nothing of
    // indices from one table into another, which is why CheckSupported still has to follow.
    if (!tflite::VerifyModelBuffer(verifier)) {
      Fail("not a valid model flatbuffer: the verifier rejects it (truncated or corrupt)");
    }
    const tflite::Model* model = tflite::GetModel(file.data());
    CheckSupported(model);
    if (table_rows) {
      PrintTable(model, table_rows);
    } else {
      Print(path, file, model);
    }
  } catch (const Failure& f) {
    // Every Fail call comes before the first line of output, so a failed run prints this line and
    // nothing on standard output.
    std::fprintf(stderr, "model-inspect: %s: %s\n", path, f.message.c_str());
    return 2;
  }
  return 0;
}
