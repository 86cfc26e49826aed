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

// Where an instruction sits in an IT block: a hook on it cannot stop the
// emulator before it, so the board checks it from the IT instruction.
struct InIt {
  uint32_t it_address = 0;        // the IT instruction; 0: not in an IT block
  bool operands_written = false;  // an earlier instruction of the block writes its operands
};

struct DivideSite {
  uint32_t address;  // of the SDIV/UDIV
  uint8_t rn, rm;    // dividend, divisor register numbers
  bool is_signed;
  InIt in_it;
};

// A load or store that the core requires aligned: multi-word and exclusive
// accesses always (LDM, STM, LDRD, STRD, LDREX, STREX and their halfword
// forms; VLDR, VSTR, VLDM, VSTM), single halfword and word accesses only
// while CCR.UNALIGN_TRP is set. Its address is R[base] (Align(PC, 4) for the
// PC) + (R[index] << shift) + offset; it must be a multiple of `size`.
struct AlignedAccess {
  static constexpr uint8_t kNoIndex = 0xFF;
  uint32_t address;  // of the instruction
  int32_t offset;
  uint8_t base, index, shift;
  uint8_t size;  // 2 or 4
  bool always;   // faults whatever CCR.UNALIGN_TRP says
  InIt in_it;
  // Its alignment is known as the block starts: the address registers then
  // (start_base, start_index) or a literal word in flash (base_literal,
  // index_literal: its address, 0 when none) equal what the access uses
  // modulo 4 (copies, literal loads, additions of multiples of 4 between).
  bool known_at_start;
  // No earlier instruction of the block writes its address registers: the
  // registers hold its operands all through the block up to it.
  bool start_exact;
  uint8_t start_base = kNoIndex, start_index = kNoIndex;
  uint32_t base_literal = 0, index_literal = 0;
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
  // Load and store instructions other than PC-relative literal loads: the
  // ones that may meet a DMA stream on SRAM.
  uint32_t data_accesses = 0;
  // Cycles spent in the block before each load/store instruction that may
  // reach a device starts, in program order (TBB/TBH included: they read
  // their table; literal loads and SP-based accesses left out).
  std::vector<uint16_t> access_offsets;
  // And the core registers forming each one's address (bit n: rn).
  std::vector<uint16_t> access_registers;
  std::vector<DivideSite> divides;
  // The accesses that must be aligned and that the block itself does not
  // prove aligned (SP-based ones are, and PC-relative ones with an aligned
  // address, and those whose base an earlier check in the block covers), in
  // program order.
  std::vector<AlignedAccess> aligned_accesses;
  // Some of them are checked as the block starts: always, or only while
  // CCR.UNALIGN_TRP is set.
  bool always_checked_at_start = false, single_checked_at_start = false;
  // Run again straight after itself, the block needs none of those checks:
  // each is of a register its own checks leave word-aligned at its end,
  // with an offset the access's size divides.
  bool start_checks_hold_on_repeat = false;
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
