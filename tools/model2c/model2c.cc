// model2c: checks a .tflite model with the inference kit on this host and
// writes it as a C++ array for the firmware.
//
//   model2c MODEL.tflite --name NAME --source F.cc --header F.h
//           [--expect-input TYPE[SHAPE]] [--expect-output TYPE[SHAPE]]
//
// The model passes when the kit's AllocateTensors (every operator and type
// registered in AllOpsResolver, on a large arena) and one Invoke on zeroed
// inputs succeed. Prints the flash the array takes, the operators and the
// arena AllocateTensors uses on the board: the firmware tree's model_probe
// image allocates the model in the simulator and reports it. Without that
// image (or when the model does not fit it) the figure is this host's
// estimate, and the line says so. Exit status 0; 2 with one line on
// stderr for bad arguments, an unreadable or refused model, or a model whose
// one input or output is not the one asked for.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulator.h"
#include "tensorflow/lite/core/api/error_reporter.h"
#include "tensorflow/lite/micro/kernels/all_ops_resolver.h"
#include "tensorflow/lite/micro/micro_interpreter.h"
#include "tensorflow/lite/schema/schema_generated.h"

namespace {

constexpr char kUsage[] =
    "usage: model2c MODEL.tflite --name NAME --source F.cc --header F.h\n"
    "               [--expect-input TYPE[SHAPE]] [--expect-output TYPE[SHAPE]]\n"
    "Checks MODEL with the inference kit (allocation and one Invoke on zeroed inputs)\n"
    "and writes it as the aligned array NAME[] and NAME_len in F.cc and F.h.\n"
    "Prints the array's flash, the operators and the arena the model needs on the\n"
    "board (Cortex-M4).\n"
    "\n"
    "  --expect-input T[S]   the model must have one input of type T and shape S,\n"
    "                        e.g. FLOAT32[1,1]; likewise --expect-output\n"
    "\n"
    "Exit status 0, or 2 with a one-line message.\n";

// Host arena for the check; untouched pages cost nothing.
constexpr size_t kHostArenaBytes = size_t{256} << 20;

// Record sizes of the kit on the Cortex-M4 (arm-none-eabi, 32-bit pointers,
// AAPCS short enums): the interpreter's arena layout with them gives the
// board's figure. tests/host/test_model_cost.cpp holds them against the target
// images' own arena_used_bytes().
struct BoardLayout {
  static constexpr size_t kTensorRecord = 52;  // sizeof(TfLiteTensor)
  static constexpr size_t kNodeRecord = 20;    // TfLiteNode + registration pointer
  static constexpr size_t kParamsAlignment = 4;
  static constexpr size_t kArenaAlignment = tflite::MicroInterpreter::kArenaAlignment;
  // sizeof the builtin parameter struct the interpreter decodes, by operator
  // code (the format's numbers: they never change); other operators have none.
  static size_t ParamsSize(int32_t code) {
    static constexpr struct {
      int32_t code;
      size_t bytes;
    } kParams[] = {
        {3, 24},   // CONV_2D
        {4, 28},   // DEPTHWISE_CONV_2D
        {1, 24},   // AVERAGE_POOL_2D
        {17, 24},  // MAX_POOL_2D
        {9, 4},    // FULLY_CONNECTED
        {25, 4},   // SOFTMAX
        {2, 8},    // CONCATENATION
        {0, 2},    // ADD
        {18, 1},   // MUL
        {22, 36},  // RESHAPE
        {40, 1},   // MEAN
    };
    for (const auto& p : kParams) {
      if (p.code == code) return p.bytes;
    }
    return 0;
  }
};

// The board's figures from model_probe; `note` says why there are none.
struct BoardArena {
  bool measured = false;
  size_t used = 0, activations = 0, kernel_data = 0;
  std::string note;
};

// The probe's flash slot: magic, capacity, length, then the model at +16.
constexpr uint32_t kSlotMagic = 0x4d4f4450;
constexpr uint32_t kSlotModelOffset = 16;
// Simulated time the probe may take; allocation of a large model takes
// milliseconds.
constexpr uint64_t kProbeTimePs = 20 * f411::kPsPerS;

bool Field(const std::string& text, const char* name, size_t* out) {
  const std::string key = std::string(name) + ": ";
  const size_t at = text.find(key);
  if (at == std::string::npos) return false;
  *out = std::strtoul(text.c_str() + at + key.size(), nullptr, 10);
  return true;
}

// Writes the model into model_probe's slot, runs the image in the simulator
// and reads the arena AllocateTensors used on the board.
BoardArena MeasureOnBoard(const std::vector<uint8_t>& blob) {
  BoardArena board;
  const std::string image = std::string(F411_FW_DIR) + "/model_probe.elf";
  std::ifstream probe(image);
  if (!probe) {
    board.note = "no " + image + " (make fw builds it)";
    return board;
  }
  try {
    f411::Simulator sim(image);
    const std::optional<uint32_t> slot = sim.symbol("model_probe_slot");
    const std::optional<uint32_t> magic = slot ? sim.read_word(*slot) : std::nullopt;
    const std::optional<uint32_t> capacity = slot ? sim.read_word(*slot + 4) : std::nullopt;
    if (!magic || *magic != kSlotMagic || !capacity) {
      board.note = image + " has no model slot";
      return board;
    }
    if (blob.size() > *capacity) {
      board.note = "the model is larger than model_probe's " + std::to_string(*capacity) +
                   "-byte flash slot";
      return board;
    }
    const uint32_t length = static_cast<uint32_t>(blob.size());
    uint8_t length_bytes[4];
    std::memcpy(length_bytes, &length, sizeof length);  // both little-endian
    if (!sim.write_memory(*slot + 8, length_bytes, sizeof length_bytes) ||
        !sim.write_memory(*slot + kSlotModelOffset, blob.data(), length)) {
      board.note = "cannot write the model into " + image;
      return board;
    }
    f411::RunLimits limits;
    limits.time_ps = kProbeTimePs;
    const f411::RunResult run = sim.run(limits);
    const std::string& out = sim.semihost_output();
    if (run.reason != f411::StopReason::kSemihostExit || run.exit_code != 0 ||
        !Field(out, "arena_used_bytes", &board.used) ||
        !Field(out, "activation_bytes", &board.activations) ||
        !Field(out, "kernel_data_bytes", &board.kernel_data)) {
      board.note = run.reason == f411::StopReason::kSemihostExit && run.exit_code == 2
                       ? "the model does not allocate in model_probe's arena"
                       : "model_probe did not report the arena";
      return board;
    }
    board.measured = true;
  } catch (const std::exception& e) {
    board.note = e.what();
  }
  return board;
}

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw Failure{text};
}

// Keeps the kit's first report as the reason of a refusal.
class FirstReport : public tflite::ErrorReporter {
 public:
  int Report(const char* format, va_list args) override {
    if (!text_.empty()) return 0;
    char buf[512];
    std::vsnprintf(buf, sizeof buf, format, args);
    text_ = buf;
    return 0;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

size_t AlignUp(size_t v, size_t a) { return (v + a - 1) / a * a; }

const char* TypeName(tflite::TensorType type) {
  const char* name = tflite::EnumNameTensorType(type);
  return name != nullptr && name[0] != '\0' ? name : "UNKNOWN";
}

const char* OpName(int32_t code) {
  const char* name = tflite::EnumNameBuiltinOperator(static_cast<tflite::BuiltinOperator>(code));
  return name != nullptr && name[0] != '\0' ? name : "UNKNOWN";
}

// "FLOAT32[1,16]"
std::string Describe(const tflite::Tensor* t) {
  std::string s = TypeName(t->type());
  s += "[";
  if (t->shape() != nullptr) {
    for (flatbuffers::uoffset_t i = 0; i < t->shape()->size(); ++i) {
      if (i != 0) s += ",";
      s += std::to_string(t->shape()->Get(i));
    }
  }
  return s + "]";
}

std::string DescribeList(const tflite::SubGraph* g, const flatbuffers::Vector<int32_t>* list) {
  std::string s;
  if (list == nullptr) return s;
  for (int32_t index : *list) {
    if (!s.empty()) s += " ";
    s += index < 0 ? std::string("-") : Describe(g->tensors()->Get(index));
  }
  return s;
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Upper(const std::string& s) {
  std::string u;
  for (char c : s) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string Source(const std::vector<uint8_t>& blob, const std::string& name,
                   const std::string& header, const std::string& model_path) {
  std::string s = "// Generated by model2c from " + BaseName(model_path) + ". Do not edit.\n";
  s += "#include \"" + BaseName(header) + "\"\n\n";
  s += "// Read in place: tensor data in the flatbuffer is aligned to 16 bytes.\n";
  s += "alignas(16) const unsigned char " + name + "[] = {";
  char hex[8];
  for (size_t i = 0; i < blob.size(); ++i) {
    s += i % 12 == 0 ? "\n    " : " ";
    std::snprintf(hex, sizeof hex, "0x%02x,", blob[i]);
    s += hex;
  }
  s += "\n};\nconst int " + name + "_len = " + std::to_string(blob.size()) + ";\n";
  return s;
}

std::string Header(const std::string& name, const std::string& model_path) {
  const std::string guard = Upper(name) + "_MODEL_DATA_H_";
  return "// Generated by model2c from " + BaseName(model_path) + ". Do not edit.\n#ifndef " +
         guard + "\n#define " + guard + "\n\n// " + BaseName(model_path) +
         " as a TFL3 flatbuffer, used in place.\nextern const unsigned char " + name +
         "[];\nextern const int " + name + "_len;\n\n#endif  // " + guard + "\n";
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) Fail("cannot write %s", path.c_str());
}

// Checks `--expect-input T[S]` against the model's one input or output.
void Expect(const tflite::SubGraph* g, const flatbuffers::Vector<int32_t>* list,
            const std::string& want, const char* what) {
  if (want.empty()) return;
  if (list == nullptr || list->size() != 1) {
    Fail("the model has %u %ss, the firmware needs one %s", list ? list->size() : 0, what,
         want.c_str());
  }
  const std::string have = Describe(g->tensors()->Get(list->Get(0)));
  if (have != want)
    Fail("the model's %s is %s, the firmware needs %s", what, have.c_str(), want.c_str());
}

int Run(int argc, char** argv) {
  std::string model_path, name, source, header, expect_input, expect_output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) Fail("%s needs a value", arg.c_str());
      *out = argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--name") {
      value(&name);
    } else if (arg == "--source") {
      value(&source);
    } else if (arg == "--header") {
      value(&header);
    } else if (arg == "--expect-input") {
      value(&expect_input);
    } else if (arg == "--expect-output") {
      value(&expect_output);
    } else if (!arg.empty() && arg[0] == '-') {
      Fail("unknown option %s (see --help)", arg.c_str());
    } else if (model_path.empty()) {
      model_path = arg;
    } else {
      Fail("more than one model: %s and %s", model_path.c_str(), arg.c_str());
    }
  }
  if (model_path.empty() || name.empty() || source.empty() || header.empty()) {
    Fail("needs MODEL.tflite, --name, --source and --header (see --help)");
  }
  if (!IsIdentifier(name)) Fail("--name %s is no C identifier", name.c_str());

  std::ifstream in(model_path, std::ios::binary);
  if (!in) Fail("cannot read %s", model_path.c_str());
  const std::vector<uint8_t> blob{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  if (blob.empty()) Fail("%s is empty", model_path.c_str());

  // The kit reads the model in place: give it the alignment the array gets.
  std::unique_ptr<uint8_t[]> aligned(new uint8_t[blob.size() + 16]);
  uint8_t* data = aligned.get() + (16 - reinterpret_cast<uintptr_t>(aligned.get()) % 16) % 16;
  std::memcpy(data, blob.data(), blob.size());
  flatbuffers::Verifier verifier(data, blob.size());
  if (!tflite::VerifyModelBuffer(verifier)) Fail("%s is no valid TFL3 model", model_path.c_str());
  const tflite::Model* model = tflite::GetModel(data);

  FirstReport reporter;
  tflite::ops::micro::AllOpsResolver resolver;
  std::unique_ptr<uint8_t[]> arena(new uint8_t[kHostArenaBytes]);
  tflite::MicroInterpreter interpreter(model, resolver, arena.get(), kHostArenaBytes, &reporter);
  if (interpreter.AllocateTensors() != kTfLiteOk) {
    Fail("the kit refuses %s: %s", model_path.c_str(), reporter.text().c_str());
  }
  for (size_t i = 0; i < interpreter.inputs_size(); ++i) {
    TfLiteTensor* t = interpreter.input(i);
    std::memset(t->data.raw, 0, t->bytes);
  }
  if (interpreter.Invoke() != kTfLiteOk) {
    Fail("the kit cannot run %s: %s", model_path.c_str(), reporter.text().c_str());
  }

  const tflite::SubGraph* g = model->subgraphs()->Get(0);
  Expect(g, g->inputs(), expect_input, "input");
  Expect(g, g->outputs(), expect_output, "output");

  WriteFile(source, Source(blob, name, header, model_path));
  WriteFile(header, Header(name, model_path));

  // This host's estimate of the board's arena: the same layout with the
  // target's record sizes; the activation area does not depend on them, the
  // kernels' prepared data is measured here, with 64-bit pointers.
  const size_t tensors = g->tensors()->size();
  const size_t ops = g->operators()->size();
  size_t params = 0;
  for (const tflite::Operator* op : *g->operators()) {
    const int32_t code = model->operator_codes()->Get(op->opcode_index())->builtin_code();
    const size_t size = BoardLayout::ParamsSize(code);
    if (size != 0) params = AlignUp(params, BoardLayout::kParamsAlignment) + size;
  }
  const size_t records =
      AlignUp(AlignUp(tensors * BoardLayout::kTensorRecord + ops * BoardLayout::kNodeRecord,
                      BoardLayout::kParamsAlignment) +
                  params,
              BoardLayout::kArenaAlignment);
  const size_t estimate =
      records + interpreter.kernel_data_bytes() + interpreter.activation_bytes();
  const BoardArena board = MeasureOnBoard(blob);

  std::printf("model %s: %s\n", name.c_str(), model_path.c_str());
  std::printf("flash: %zu bytes (%s[], 16-byte aligned)\n", blob.size(), name.c_str());
  std::printf("operators: %zu\n", ops);
  for (size_t i = 0; i < ops; ++i) {
    const tflite::Operator* op = g->operators()->Get(static_cast<flatbuffers::uoffset_t>(i));
    const int32_t code = model->operator_codes()->Get(op->opcode_index())->builtin_code();
    std::printf("  %zu %s %s -> %s\n", i, OpName(code), DescribeList(g, op->inputs()).c_str(),
                DescribeList(g, op->outputs()).c_str());
  }
  if (board.measured) {
    std::printf(
        "arena on the board (Cortex-M4): %zu bytes (activations %zu, kernel data %zu, records "
        "%zu), measured by model_probe in the simulator\n",
        board.used, board.activations, board.kernel_data,
        board.used - board.activations - board.kernel_data);
  } else {
    // Prepared structures that hold pointers are larger here: with kernel
    // data the estimate is an upper bound.
    std::fprintf(stderr, "model2c: %s: the board's arena is this host's estimate\n",
                 board.note.c_str());
    std::printf(
        "arena on the board (Cortex-M4): %zu bytes (activations %zu, kernel data %zu, records "
        "%zu), %s: this host's estimate (%s)\n",
        estimate, interpreter.activation_bytes(), interpreter.kernel_data_bytes(), records,
        interpreter.kernel_data_bytes() ? "at most" : "estimated", board.note.c_str());
  }
  std::printf("arena on this host: %zu bytes\n", interpreter.arena_used_bytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "model2c: %s\n", f.message.c_str());
    return 2;
  }
}
