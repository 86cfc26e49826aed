// Static facts about Thumb-2 code that the simulator needs per translated
// block: how many instructions it holds, whether it stores to memory or uses
// the floating-point unit, and whether an IT block runs past its end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace f411::thumb {

inline bool is_32bit(uint16_t first_halfword) { return (first_halfword >> 11) >= 0x1D; }

// Instruction touching coprocessor 10 or 11 (the FPU).
bool is_fp(uint16_t hw1, uint16_t hw2);
// Instruction that may write memory.
bool is_store(uint16_t hw1, uint16_t hw2, bool wide);
// Instruction that may write SP.
bool writes_sp(uint16_t hw1, uint16_t hw2, bool wide);

struct BlockInfo {
  uint32_t size = 0;          // bytes
  uint32_t instructions = 0;  // instructions in the block
  bool stores = false;        // some instruction may write memory
  bool fp = false;            // some instruction uses the FPU
  bool ends_in_it = false;    // an IT block reaches past the last instruction
  bool lowers_sp = false;     // some instruction may move SP down (push, sub sp, ...)
};

// Decodes the block of `size` bytes at `code` (little-endian halfwords).
BlockInfo analyse(const uint8_t* code, std::size_t size);

}  // namespace f411::thumb
