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

// Core registers as bits of a mask: r0-r12, SP (13), LR (14), APSR (15),
// PRIMASK and FAULTMASK (16). kAllRegisters: any of them.
constexpr uint32_t kApsrBit = 1u << 15, kMaskRegsBit = 1u << 16, kAllRegisters = 0x1FFFF;
// The registers an instruction may write (a superset; the PC is left out):
// decoded for the 16-bit instructions and BL and B, kAllRegisters for
// every other 32-bit one. Flags are not decoded: APSR only when it is the
// instruction's destination (MSR) or unknown.
uint32_t written_registers(uint16_t hw1, uint16_t hw2, bool wide);

struct BlockInfo {
  uint32_t size = 0;          // bytes
  uint32_t instructions = 0;  // instructions in the block
  bool stores = false;        // some instruction may write memory
  bool fp = false;            // some instruction uses the FPU
  bool ends_in_it = false;    // an IT block reaches past the last instruction
  bool lowers_sp = false;     // some instruction may move SP down (push, sub sp, ...)
  int32_t first_fp = -1;      // byte offset of the first FPU instruction (-1: none)
  // The registers its instructions may write, and APSR (written_registers).
  uint32_t writes = kApsrBit;
};

// Decodes the block of `size` bytes at `code` (little-endian halfwords).
BlockInfo analyse(const uint8_t* code, std::size_t size);

// ---- the IT state (ITSTATE[7:0], kept in EPSR) ----
// After one instruction of an IT block.
inline uint8_t it_advance(uint8_t it) {
  return (it & 0x07) == 0 ? 0 : static_cast<uint8_t>((it & 0xE0) | ((it << 1) & 0x1F));
}
// The IT instruction itself (16-bit 0xBFxy with a non-zero mask).
inline bool is_it(uint16_t hw1) { return (hw1 & 0xFF00) == 0xBF00 && (hw1 & 0x000F) != 0; }
// State before the instruction `size` bytes after `code`, when the first
// instruction there starts with state `it`.
uint8_t it_after(const uint8_t* code, std::size_t size, uint8_t it);
// Whether condition `cond` (0-14) holds for the APSR flags.
bool condition_passed(unsigned cond, uint32_t apsr);
// The IT bits placed in an xPSR value, and read back from one.
inline uint32_t it_to_xpsr(uint8_t it) {
  return (static_cast<uint32_t>(it & 3) << 25) | (static_cast<uint32_t>(it >> 2) << 10);
}
inline uint8_t it_from_xpsr(uint32_t xpsr) {
  return static_cast<uint8_t>(((xpsr >> 25) & 3) | (((xpsr >> 10) & 0x3F) << 2));
}

}  // namespace f411::thumb
