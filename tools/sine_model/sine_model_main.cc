// sine-model: trains the sine network, quantizes it to int8 and writes the
// embedded model sources of both.
//
//   sine-model [--source FILE] [--header FILE] [--tflite FILE]
//              [--int8-source FILE] [--int8-header FILE] [--int8-tflite FILE] [--check]
//              [--reference-dir DIR]
//
// Default outputs are Core/Src/sine_model.cc, Core/Inc/sine_model.h,
// Core/Src/sine_model_int8.cc and Core/Inc/sine_model_int8.h of this source
// tree. --check writes nothing and exits 1 if a byte would change. With
// --reference-dir, --check compares against the four files an earlier run
// wrote into DIR (under their default names) instead of training again: the
// generator is deterministic, so a saved regeneration stands for a new one.
// Training reports its progress on stderr: one line rewritten in place on a
// terminal, plain lines otherwise (with --check only on a terminal, so that
// its stderr holds nothing but the verdict).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "model_blob.h"
#include "sine_net.h"
#include "sine_quant.h"

namespace {

// Turns command line options into target paths, then either compares those files with a saved set
// or runs the full pipeline. The pipeline trains, converts to float, measures, quantizes, measures
// again, and builds both flatbuffers and the four source texts in memory. Each measurement is a
// gate: a miss ends the run before any file is opened for writing, so existing outputs survive a
// bad training. Checking and writing work from the same list of paths and texts, which keeps them
// in agreement. All state is local to main and handed from step to step.
constexpr double kMaxErrorLimit = 0.01;
constexpr double kRmsErrorLimit = 0.004;
// The int8 model: one output step is 2.1 / 255 = 0.008, the input step 0.025.
constexpr double kInt8MaxErrorLimit = 0.05;
constexpr double kInt8RmsErrorLimit = 0.02;
// Used for both models, so their error figures refer to grids of the same size.
constexpr int kGridPoints = 10000;

// Returns false when the file cannot be opened and then leaves content as it was. Binary mode
// matters because the result is compared byte by byte.
bool ReadFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file sets the fail bit of s, as nothing was inserted, but s.str() is still the empty
  // string, and the read counts as a success.
  s << in.rdbuf();
  *content = s.str();
  return true;
}

// Opening truncates, so the old content is gone even if the write then fails. A failed open also
// ends up as false, because the stream stays in its failed state.
bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Without the flush, an error such as a full disk could surface only in the destructor, where
  // nobody sees it.
  return static_cast<bool>(out.flush());
}

// True when `path` already holds `expected`; otherwise says why not.
bool UpToDate(const std::string& path, const std::string& expected) {
  std::string actual;
  if (!ReadFile(path, &actual)) {
    std::fprintf(stderr, "sine-model: %s is missing; run `make model`\n", path.c_str());
    return false;
  }
  if (actual == expected) return true;
  // Ends as the zero-based offset of the first differing byte, or as the shorter length when one
  // text is the start of the other: "abc" against "abcd" gives 3.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::fprintf(stderr,
               "sine-model: %s differs from the generator's output (first difference at byte "
               "%zu); run `make model`\n",
               path.c_str(), at);
  return false;
}

constexpr char kUsageLine[] =
    "usage: sine-model [--source FILE] [--header FILE] [--tflite FILE]\n"
    "                  [--int8-source FILE] [--int8-header FILE] [--int8-tflite FILE] [--check]\n"
    "                  [--reference-dir DIR]";

constexpr char kHelp[] =
    "Trains the 1 -> 16 -> 16 -> 1 sine network from a fixed seed (the same bytes on\n"
    "every run), quantizes it to int8 and writes the firmware's model files.\n"
    "\n"
    "  --source FILE       C++ source with the model bytes (default Core/Src/sine_model.cc)\n"
    "  --header FILE       its header (default Core/Inc/sine_model.h)\n"
    "  --tflite FILE       also write the model as a .tflite file\n"
    "  --int8-source FILE  the int8 model's source (default Core/Src/sine_model_int8.cc)\n"
    "  --int8-header FILE  its header (default Core/Inc/sine_model_int8.h)\n"
    "  --int8-tflite FILE  also write the int8 model as a .tflite file\n"
    "  --check             write nothing; exit 1 if a source or header would change\n"
    "  --reference-dir DIR with --check: compare against DIR/sine_model.cc, sine_model.h,\n"
    "                      sine_model_int8.cc and sine_model_int8.h from an earlier run\n"
    "                      instead of training\n"
    "  -h, --help          print this help and exit\n"
    "\n"
    "Training progress goes to stderr (rewritten in place on a terminal; with --check\n"
    "only on a terminal). Exit status 0, 1 when training misses its accuracy target,\n"
    "the int8 model misses its own, an output cannot be written or --check finds a\n"
    "difference, 2 for bad arguments or an unreadable reference.\n";

// Returns the exit status so that main can report and leave in a single return statement.
int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "sine-model: %s (see --help)\n", problem.c_str());
  return 2;
}

// Epochs between two progress reports.
constexpr int kProgressEvery = 2000;

}  // namespace

int main(int argc, char** argv) {
  // SINE_MODEL_ROOT has to expand to a string literal, since it is joined to the path at compile
  // time.
  std::string source = SINE_MODEL_ROOT "/Core/Src/sine_model.cc";
  std::string header = SINE_MODEL_ROOT "/Core/Inc/sine_model.h";
  // Empty means that no .tflite file is wanted; int8_tflite works the same way.
  std::string tflite;
  std::string int8_source = SINE_MODEL_ROOT "/Core/Src/sine_model_int8.cc";
  std::string int8_header = SINE_MODEL_ROOT "/Core/Inc/sine_model_int8.h";
  std::string int8_tflite;
  bool check = false;
  std::string reference_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::printf("%s\n%s", kUsageLine, kHelp);
      return 0;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--reference-dir") {
      // An empty value is refused along with a missing one, because an empty reference_dir would
      // later look as if the option had not been given.
      if (i + 1 == argc || argv[i + 1][0] == '\0') return BadArguments(arg + " needs a DIR");
      reference_dir = argv[++i];
    } else if (arg == "--source" || arg == "--header" || arg == "--tflite" ||
               arg == "--int8-source" || arg == "--int8-header" || arg == "--int8-tflite") {
      if (i + 1 == argc || argv[i + 1][0] == '\0') return BadArguments(arg + " needs a FILE");
      // All branches are std::string variables, so the expression yields a reference and the
      // assignment below changes the chosen one. When an option is repeated, the last value wins.
      std::string& target = arg == "--source"        ? source
                            : arg == "--header"      ? header
                            : arg == "--tflite"      ? tflite
                            : arg == "--int8-source" ? int8_source
                            : arg == "--int8-header" ? int8_header
                                                     : int8_tflite;
      target = argv[++i];
    } else {
      return BadArguments("unknown argument '" + arg + "'");
    }
  }

  if (!reference_dir.empty()) {
    // Tested after the whole command line is read, so the two options may come in either order.
    if (!check) return BadArguments("--reference-dir needs --check");
    // The names inside the reference directory are fixed, while the paths compared with them
    // follow the options. The path members are references to the strings in main and make no
    // copies.
    const struct {
      const std::string& path;
      const char* name;
    } files[] = {{source, "sine_model.cc"},
                 {header, "sine_model.h"},
                 {int8_source, "sine_model_int8.cc"},
                 {int8_header, "sine_model_int8.h"}};
    bool all_ok = true;
    for (const auto& f : files) {
      std::string expected;
      const std::string ref = reference_dir + "/" + f.name;
      if (!ReadFile(ref, &expected)) {
        std::fprintf(stderr, "sine-model: cannot read the reference %s\n", ref.c_str());
        // An unreadable reference ends the run at once with 2, unlike a difference, which gives 1
        // after the remaining files have been compared.
        return 2;
      }
      // UpToDate stands on the left so that it runs for every file; with the operands swapped, the
      // first difference would silence the reports on the others.
      all_ok = UpToDate(f.path, expected) && all_ok;
    }
    if (!all_ok) return 1;
    std::printf("sine-model: %s, %s, %s and %s match the regeneration in %s\n", source.c_str(),
                header.c_str(), int8_source.c_str(), int8_header.c_str(), reference_dir.c_str());
    return 0;
  }

  const bool terminal = isatty(STDERR_FILENO) == 1;
  sine_model::Progress progress;
  // Otherwise progress keeps its default value and Train is handed no reporting function.
  if (terminal || !check) {
    progress = [terminal](int epoch, int epochs, double loss) {
      // On a terminal a report starts with a carriage return and omits the newline until epoch
      // equals epochs, so the reports overwrite one another and the last one closes the line.
      // Elsewhere each report ends in a newline.
      std::fprintf(stderr, "%ssine-model: training epoch %d/%d, loss %.1e%s", terminal ? "\r" : "",
                   epoch, epochs, loss, terminal && epoch < epochs ? "" : "\n");
      std::fflush(stderr);
    };
  }
  // The conversion to float comes before measuring, so the accuracy judged below is that of the
  // weights that get embedded, not of the training result.
  const sine_model::Net<float> net =
      sine_model::ToFloat(sine_model::Train(progress, kProgressEvery));
  const sine_model::Accuracy acc = sine_model::Measure(net, kGridPoints);
  std::printf("sine-model: max |y - sin x| %.5f (at x = %.4f), RMS %.5f over %d points\n",
              acc.max_error, acc.max_error_x, acc.rms_error, kGridPoints);
  // Either figure over its limit is enough to fail. The maximum catches a single bad spot that the
  // RMS would average away.
  if (acc.max_error > kMaxErrorLimit || acc.rms_error > kRmsErrorLimit) {
    std::fprintf(stderr, "sine-model: training missed the target (max %.3f, RMS %.3f)\n",
                 kMaxErrorLimit, kRmsErrorLimit);
    return 1;
  }

  // Starts from the float network that has just passed its limits, so a miss below points at
  // quantization and not at training.
  const sine_model::QuantNet int8_net = sine_model::Quantize(net);
  const sine_model::Accuracy int8_acc = sine_model::MeasureInt8(int8_net, kGridPoints);
  std::printf("sine-model: int8 max |y - sin x| %.5f (at x = %.4f), RMS %.5f over %d points\n",
              int8_acc.max_error, int8_acc.max_error_x, int8_acc.rms_error, kGridPoints);
  if (int8_acc.max_error > kInt8MaxErrorLimit || int8_acc.rms_error > kInt8RmsErrorLimit) {
    std::fprintf(stderr, "sine-model: the int8 model missed the target (max %.3f, RMS %.3f)\n",
                 kInt8MaxErrorLimit, kInt8RmsErrorLimit);
    return 1;
  }

  const std::vector<uint8_t> blob = sine_model::BuildModel(net);
  const std::vector<uint8_t> int8_blob = sine_model::BuildInt8Model(int8_net);
  // The paths are references to the option strings and the texts are owned here. Both the check
  // and the writing loop walk this array.
  const struct {
    const std::string& path;
    std::string text;
  } outputs[] = {
      {source, sine_model::ModelSource(blob)},
      {header, sine_model::ModelHeader()},
      {int8_source, sine_model::Int8ModelSource(int8_blob)},
      {int8_header, sine_model::Int8ModelHeader()},
  };

  // Covers the four sources and headers; .tflite paths given along with --check are neither
  // compared nor written.
  if (check) {
    bool all_ok = true;
    for (const auto& out : outputs) all_ok = UpToDate(out.path, out.text) && all_ok;
    if (!all_ok) return 1;
    std::printf("sine-model: %s, %s, %s and %s are up to date (%zu and %zu bytes)\n",
                source.c_str(), header.c_str(), int8_source.c_str(), int8_header.c_str(),
                blob.size(), int8_blob.size());
    return 0;
  }

  bool written = true;
  // WriteFile comes first in the expression, so one failure does not stop the other files from
  // being written.
  for (const auto& out : outputs) written = WriteFile(out.path, out.text) && written;
  if (!tflite.empty())
    written = WriteFile(tflite, std::string(blob.begin(), blob.end())) && written;
  // The string is built from a pair of iterators, so zero bytes in the model are kept.
  if (!int8_tflite.empty()) {
    written = WriteFile(int8_tflite, std::string(int8_blob.begin(), int8_blob.end())) && written;
  }
  // One message stands for any number of failed writes; files that did succeed stay in place.
  if (!written) {
    std::fprintf(stderr, "sine-model: cannot write the outputs\n");
    return 1;
  }
  std::printf("sine-model: wrote %s and %s (%zu bytes), %s and %s (%zu bytes)\n", source.c_str(),
              header.c_str(), blob.size(), int8_source.c_str(), int8_header.c_str(),
              int8_blob.size());
  return 0;
}
