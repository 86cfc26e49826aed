// kws-model --out FILE.tflite: writes the keyword-spotting-shaped int8 model
// (kws_model.h), the same bytes on every run.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kws_model.h"

// Returns 0 on success, 1 if the file cannot be written and 2 for bad arguments.
int main(int argc, char** argv) {
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      // If --out is repeated, the last one counts.
      out = argv[++i];
    } else {
      // An unknown argument, or --out without a value, also drops a path already read, which leads
      // to the usage message.
      out = nullptr;
      break;
    }
  }
  if (out == nullptr) {
    std::fprintf(stderr, "usage: kws-model --out FILE.tflite\n");
    return 2;
  }
  const std::vector<uint8_t> blob = kws_model::Build();
  std::FILE* f = std::fopen(out, "wb");
  if (f == nullptr || std::fwrite(blob.data(), 1, blob.size(), f) != blob.size()) {
    std::fprintf(stderr, "kws-model: cannot write %s\n", out);
    if (f != nullptr) std::fclose(f);
    return 1;
  }
  // Output is buffered, so a write error may show up only on closing.
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "kws-model: cannot write %s\n", out);
    return 1;
  }
  std::printf("kws-model: %s, %zu bytes\n", out, blob.size());
  return 0;
}
