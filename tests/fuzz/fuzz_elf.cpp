// libFuzzer target: the simulator's ELF loader on arbitrary bytes. Every
// input either loads or is refused with ElfError; nothing else may escape,
// crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "elf_image.h"
#include "fuzz_support.h"
#include "simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  const std::string path = file.write(data, size);
  if (path.empty()) return 0;
  try {
    const f411::ElfImage image = f411::load_elf(path);
    // The lookups the simulator makes on every loaded image.
    (void)image.function_at(image.entry);
    uint32_t start = 0, length = 0;
    (void)image.find_function("main", start, length);
    for (const auto& [name, symbol] : image.symbols) (void)image.function_at(symbol.value);
  } catch (const f411::ElfError&) {
    // A refused file: the expected outcome for most inputs.
  }
  return 0;
}
