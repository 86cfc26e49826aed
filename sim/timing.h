// The Cortex-M4 cycle model of a translated block (docs/cycle-model.md): the
// cycles of its instructions at zero wait states, how it leaves, and what the
// board must add at run time (taken-branch refills, divides, flash stalls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace f411::timing {

// How the last instruction of a block may leave it.
enum class Exit : uint8_t {
  kNone,      // falls through (no branch at the end)
  kDirect,    // B, BL, CBZ/CBNZ, conditional B: target in the instruction
  kIndirect,  // BX, BLX Rm, POP/LDM with PC, LDR PC, MOV/ADD PC, TBB/TBH, other PC writes
};

struct DivideSite {
  uint32_t address;  // of the SDIV/UDIV
  uint8_t rn, rm;    // dividend, divisor register numbers
  bool is_signed;
};

struct BlockTiming {
  uint32_t size = 0;  // bytes analysed
  uint32_t instructions = 0;
  // Cycles of the block executed straight through with zero wait states:
  // every exit branch counted not taken (its base cost: B 1, CBZ 1, BX 1, TBB 2,
  // POP{..pc} 1+N, LDR pc 2), every divide at 2. The board adds P when the exit
  // is taken and the divide extra.
  uint32_t cycles = 0;
  Exit exit = Exit::kNone;
  // P component of a branch landing on this block's first instruction: 2 when it
  // is a 32-bit instruction at an address with bit 1 set, else 1.
  uint8_t landing_refill = 1;
  // DWT counter contributions of one pass: cycles beyond the first of
  // non-load/store multi-cycle instructions, of loads/stores, and folded ITs.
  uint32_t cpi_extra = 0, lsu_extra = 0, folded = 0;
  // Cycles spent in the block before each load/store instruction that may
  // reach a device starts, in program order (TBB/TBH included: they read
  // their table; literal loads and SP-based accesses left out).
  std::vector<uint16_t> access_offsets;
  // And the core registers forming each one's address (bit n: rn).
  std::vector<uint16_t> access_registers;
  std::vector<DivideSite> divides;
  // Addresses of PC-relative literal loads (LDR/LDRB/LDRH/LDRSB/LDRSH/LDRD/VLDR
  // [pc, #imm], LDR pc too): Align(PC, 4) + imm.
  std::vector<uint32_t> literal_loads;
  bool ends_in_wfi = false, ends_in_wfe = false;  // last instruction
  // The last instruction is SVC, BKPT or UDF: it costs nothing itself (0 in
  // `cycles`), its time is the exception entry the board charges.
  bool ends_in_exception = false;
};

// `code` holds `size` bytes of Thumb-2 at guest address `address`.
BlockTiming analyse(const uint8_t* code, std::size_t size, uint32_t address);

// SDIV/UDIV cycles: 2 + floor(10 q / 32) with q the quotient's significant bits
// (0 for a zero divisor or a dividend smaller than the divisor, magnitudes when signed).
uint32_t divide_cycles(uint32_t dividend, uint32_t divisor, bool is_signed);

// P for a taken exit into a block whose landing_refill is given.
inline uint32_t refill(Exit e, uint8_t landing_refill) {
  return landing_refill + (e == Exit::kIndirect ? 1 : 0);
}

}  // namespace f411::timing
