// Loading a firmware ELF: its loadable segments and its function symbols.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace f411 {

struct ElfSegment {
  uint32_t paddr = 0;  // load address (LMA): where the bytes sit in the image
  std::vector<uint8_t> bytes;
};

struct ElfSymbol {
  uint32_t value = 0;
  uint32_t size = 0;
  bool function = false;
};

struct ElfImage {
  uint32_t entry = 0;
  std::vector<ElfSegment> segments;       // PT_LOAD segments with file bytes
  std::map<std::string, ElfSymbol> symbols;  // by name
  // Function symbols by start address (Thumb bit cleared).
  std::map<uint32_t, std::pair<std::string, uint32_t>> functions;

  // Name of the function containing the address, "" when none.
  std::string function_at(uint32_t address) const;
  // Start address of a function given by name, mangled or demangled.
  bool find_function(const std::string& name, uint32_t& start, uint32_t& size) const;
};

// Reads a 32-bit little-endian ARM executable. Throws ElfError (simulator.h)
// with a one-line message naming the problem.
ElfImage load_elf(const std::string& path);

}  // namespace f411
