// sine-model: trains the sine network and writes the embedded model sources.
//
//   sine-model [--source FILE] [--header FILE] [--tflite FILE] [--check]
//
// Default outputs are Core/Src/sine_model.cc and Core/Inc/sine_model.h of this
// source tree. --check writes nothing and exits 1 if a byte would change.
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

namespace {

constexpr double kMaxErrorLimit = 0.01;
constexpr double kRmsErrorLimit = 0.004;
constexpr int kGridPoints = 10000;

bool ReadFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *content = s.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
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
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::fprintf(stderr,
               "sine-model: %s differs from the generator's output (first difference at byte "
               "%zu); run `make model`\n",
               path.c_str(), at);
  return false;
}

constexpr char kUsageLine[] =
    "usage: sine-model [--source FILE] [--header FILE] [--tflite FILE] [--check]";

constexpr char kHelp[] =
    "Trains the 1 -> 16 -> 16 -> 1 sine network from a fixed seed (the same bytes on\n"
    "every run) and writes the firmware's model files.\n"
    "\n"
    "  --source FILE  C++ source with the model bytes (default Core/Src/sine_model.cc)\n"
    "  --header FILE  its header (default Core/Inc/sine_model.h)\n"
    "  --tflite FILE  also write the model as a .tflite file\n"
    "  --check        write nothing; exit 1 if the source or header would change\n"
    "  -h, --help     print this help and exit\n"
    "\n"
    "Training progress goes to stderr (rewritten in place on a terminal; with --check\n"
    "only on a terminal). Exit status 0, 1 when training misses its accuracy target,\n"
    "an output cannot be written or --check finds a difference, 2 for bad arguments.\n";

int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "sine-model: %s (see --help)\n", problem.c_str());
  return 2;
}

// Epochs between two progress reports.
constexpr int kProgressEvery = 2000;

}  // namespace

int main(int argc, char** argv) {
  std::string source = SINE_MODEL_ROOT "/Core/Src/sine_model.cc";
  std::string header = SINE_MODEL_ROOT "/Core/Inc/sine_model.h";
  std::string tflite;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::printf("%s\n%s", kUsageLine, kHelp);
      return 0;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--source" || arg == "--header" || arg == "--tflite") {
      if (i + 1 == argc || argv[i + 1][0] == '\0') return BadArguments(arg + " needs a FILE");
      (arg == "--source" ? source : arg == "--header" ? header : tflite) = argv[++i];
    } else {
      return BadArguments("unknown argument '" + arg + "'");
    }
  }

  const bool terminal = isatty(STDERR_FILENO) == 1;
  sine_model::Progress progress;
  if (terminal || !check) {
    progress = [terminal](int epoch, int epochs, double loss) {
      std::fprintf(stderr, "%ssine-model: training epoch %d/%d, loss %.1e%s", terminal ? "\r" : "",
                   epoch, epochs, loss, terminal && epoch < epochs ? "" : "\n");
      std::fflush(stderr);
    };
  }
  const sine_model::Net<float> net =
      sine_model::ToFloat(sine_model::Train(progress, kProgressEvery));
  const sine_model::Accuracy acc = sine_model::Measure(net, kGridPoints);
  std::printf("sine-model: max |y - sin x| %.5f (at x = %.4f), RMS %.5f over %d points\n",
              acc.max_error, acc.max_error_x, acc.rms_error, kGridPoints);
  if (acc.max_error > kMaxErrorLimit || acc.rms_error > kRmsErrorLimit) {
    std::fprintf(stderr, "sine-model: training missed the target (max %.3f, RMS %.3f)\n",
                 kMaxErrorLimit, kRmsErrorLimit);
    return 1;
  }

  const std::vector<uint8_t> blob = sine_model::BuildModel(net);
  const std::string source_text = sine_model::ModelSource(blob);
  const std::string header_text = sine_model::ModelHeader();

  if (check) {
    const bool source_ok = UpToDate(source, source_text);
    const bool header_ok = UpToDate(header, header_text);
    if (!source_ok || !header_ok) return 1;
    std::printf("sine-model: %s and %s are up to date (%zu bytes)\n", source.c_str(),
                header.c_str(), blob.size());
    return 0;
  }

  const std::string blob_text(blob.begin(), blob.end());
  if (!WriteFile(source, source_text) || !WriteFile(header, header_text) ||
      (!tflite.empty() && !WriteFile(tflite, blob_text))) {
    std::fprintf(stderr, "sine-model: cannot write the outputs\n");
    return 1;
  }
  std::printf("sine-model: wrote %s and %s (%zu bytes)\n", source.c_str(), header.c_str(),
              blob.size());
  return 0;
}
