#include "timing.h"

#include <algorithm>

namespace f411::timing {
namespace {

// What the block model needs to know of one instruction.
enum class Kind : uint8_t {
  kPlain,     // no memory access
  kLoad,      // LDR/LDRB/LDRH/LDRSB/LDRSH of one register: pipelines after kLoad/kStoreImm
  kStoreImm,  // STR/STRB/STRH, immediate offset
  kMemory,    // any other load or store
  kTable,     // TBB/TBH: reads its table, fixed cost
};

struct Op {
  uint8_t cycles = 1;  // zero wait states, before pipelining and stalls
  Kind kind = Kind::kPlain;
  Exit exit = Exit::kNone;
  uint16_t address = 0;  // core registers forming the address
  uint16_t writes = 0;   // core registers written
  bool it = false, wfi = false, wfe = false, exception = false;
  bool divide = false, is_signed = false, literal = false;
  uint8_t rn = 0, rm = 0;
  uint32_t literal_address = 0;
  // An access that must be aligned (align_size 0: none), and its address.
  uint8_t align_size = 0;
  bool align_always = false;
  uint8_t align_base = 0, align_index = AlignedAccess::kNoIndex, align_shift = 0;
  int32_t align_offset = 0;
  // The base register written back by a multiple of 4 (it stays aligned),
  // and registers the instruction leaves word-aligned (ADD Rd, SP, #imm).
  uint16_t writeback = 0, aligns = 0;
};

constexpr uint16_t bit(unsigned r) { return static_cast<uint16_t>(1u << r); }
constexpr unsigned kSp = 13, kLr = 14, kPc = 15;

unsigned popcount(unsigned v) { return static_cast<unsigned>(__builtin_popcount(v)); }

void memory(Op& op, Kind kind, unsigned cycles, uint16_t address, uint16_t writes) {
  op.kind = kind;
  op.cycles = static_cast<uint8_t>(cycles);
  op.address = address;
  op.writes = writes;
}

// The alignment the access of `op` needs and how its address is formed.
void aligned(Op& op, unsigned size, bool always, unsigned base, int32_t offset,
             unsigned index = AlignedAccess::kNoIndex, unsigned shift = 0) {
  op.align_size = static_cast<uint8_t>(size);
  op.align_always = always;
  op.align_base = static_cast<uint8_t>(base);
  op.align_offset = offset;
  op.align_index = static_cast<uint8_t>(index);
  op.align_shift = static_cast<uint8_t>(shift);
}

// PC-relative load of the instruction at `pc`: Align(PC, 4) ± imm, PC = pc + 4.
void literal(Op& op, uint32_t pc, uint32_t imm, bool add) {
  const uint32_t base = (pc + 4) & ~3u;
  op.literal = true;
  op.literal_address = add ? base + imm : base - imm;
}

Op decode16(uint16_t h, uint32_t pc) {
  Op op;
  const unsigned lo = h & 7, mid = (h >> 3) & 7, hi = (h >> 8) & 7;
  switch (h >> 12) {
    case 0x0:
    case 0x1:  // shifts by immediate, ADD/SUB register or 3-bit immediate
      op.writes = bit(lo);
      break;
    case 0x2:
    case 0x3:  // MOV/CMP/ADD/SUB 8-bit immediate
      if ((h & 0xF800) != 0x2800) op.writes = bit(hi);
      break;
    case 0x4:
      if ((h & 0xFC00) == 0x4000) {  // data processing; TST, CMP, CMN write nothing
        const unsigned opc = (h >> 6) & 0xF;
        if (opc != 0x8 && opc != 0xA && opc != 0xB) op.writes = bit(lo);
      } else if ((h & 0xFC00) == 0x4400) {  // high registers, BX, BLX
        const unsigned rdn = ((h >> 4) & 8) | lo;
        switch ((h >> 8) & 3) {
          case 0:  // ADD Rdn, Rm
          case 2:  // MOV Rd, Rm
            if (rdn == kPc)
              op.exit = Exit::kIndirect;
            else
              op.writes = bit(rdn);
            break;
          case 1:  // CMP
            break;
          case 3:  // BX, BLX
            op.exit = Exit::kIndirect;
            if (h & 0x80) op.writes = bit(kLr);
            break;
        }
      } else {  // LDR Rt, [pc, #imm8*4]
        memory(op, Kind::kLoad, 2, bit(kPc), bit(hi));
        literal(op, pc, (h & 0xFFu) * 4, true);
        aligned(op, 4, false, kPc, static_cast<int32_t>((h & 0xFFu) * 4));
      }
      break;
    case 0x5: {  // register offset: STR, STRH, STRB, LDRSB, LDR, LDRH, LDRB, LDRSH
      const uint16_t address = bit(mid) | bit((h >> 6) & 7);
      const unsigned opcode = (h >> 9) & 7;
      if (opcode < 3)
        memory(op, Kind::kMemory, 2, address, 0);
      else
        memory(op, Kind::kLoad, 2, address, bit(lo));
      static constexpr uint8_t kSize[8] = {4, 2, 0, 0, 4, 2, 0, 2};
      if (kSize[opcode]) aligned(op, kSize[opcode], false, mid, 0, (h >> 6) & 7);
      break;
    }
    case 0x6:
    case 0x7:
    case 0x8:  // STR/LDR, STRB/LDRB, STRH/LDRH with a 5-bit immediate
      if (h & 0x800)
        memory(op, Kind::kLoad, 2, bit(mid), bit(lo));
      else
        memory(op, Kind::kStoreImm, 1, bit(mid), 0);
      if ((h >> 12) == 0x6) aligned(op, 4, false, mid, static_cast<int32_t>(((h >> 6) & 0x1F) * 4));
      if ((h >> 12) == 0x8) aligned(op, 2, false, mid, static_cast<int32_t>(((h >> 6) & 0x1F) * 2));
      break;
    case 0x9:  // STR/LDR [sp, #imm8*4]
      if (h & 0x800)
        memory(op, Kind::kLoad, 2, bit(kSp), bit(hi));
      else
        memory(op, Kind::kStoreImm, 1, bit(kSp), 0);
      aligned(op, 4, false, kSp, static_cast<int32_t>((h & 0xFFu) * 4));
      break;
    case 0xA:  // ADR, ADD Rd, sp, #imm
      op.writes = bit(hi);
      if (h & 0x800) op.aligns = bit(hi);
      break;
    case 0xB:
      if ((h & 0xFF00) == 0xB000) {  // ADD/SUB sp, sp, #imm
        op.writes = bit(kSp);
      } else if ((h & 0xF500) == 0xB100) {  // CBZ, CBNZ
        op.exit = Exit::kDirect;
      } else if ((h & 0xFF00) == 0xB200 || ((h & 0xFF00) == 0xBA00 && (h & 0xC0) != 0x80)) {
        // SXTH, SXTB, UXTH, UXTB; REV, REV16, REVSH
        op.writes = bit(lo);
      } else if ((h & 0xFE00) == 0xB400) {  // PUSH
        memory(op, Kind::kMemory, 1 + popcount(h & 0x1FF), bit(kSp), bit(kSp));
        aligned(op, 4, true, kSp, -4 * static_cast<int32_t>(popcount(h & 0x1FF)));
      } else if ((h & 0xFE00) == 0xBC00) {  // POP
        memory(op, Kind::kMemory, 1 + popcount(h & 0x1FF), bit(kSp),
               static_cast<uint16_t>(bit(kSp) | (h & 0xFF)));
        aligned(op, 4, true, kSp, 0);
        if (h & 0x100) op.exit = Exit::kIndirect;
      } else if ((h & 0xFF00) == 0xBE00) {  // BKPT
        op.cycles = 0;
        op.exception = true;
      } else if ((h & 0xFF00) == 0xBF00) {
        if (h & 0xF)
          op.it = true;
        else if (h == 0xBF20)
          op.wfe = true;
        else if (h == 0xBF30)
          op.wfi = true;
      }
      break;
    case 0xC: {  // STM Rn!, {list}; LDM Rn(!), {list}: writes back unless Rn is loaded
      const unsigned n = popcount(h & 0xFF);
      if (h & 0x800)
        memory(op, Kind::kMemory, 1 + n, bit(hi), static_cast<uint16_t>((h & 0xFF) | bit(hi)));
      else
        memory(op, Kind::kMemory, 1 + n, bit(hi), bit(hi));
      aligned(op, 4, true, hi, 0);
      if (!((h & 0x800) && (h & bit(hi)))) op.writeback = bit(hi);  // none when it is loaded
      break;
    }
    case 0xD:  // B<cond>; cond 1110 is UDF, 1111 SVC
      if ((h & 0xE00) == 0xE00) {
        op.cycles = 0;
        op.exception = true;
      } else {
        op.exit = Exit::kDirect;
      }
      break;
    case 0xE:  // B
      op.exit = Exit::kDirect;
      break;
    default:
      break;
  }
  return op;
}

// Loads and stores of one register (0xF800-0xF9FF): word, halfword, byte,
// with a 12-bit or 8-bit immediate (indexed forms write the base back), a
// shifted register, or PC-relative.
Op decode_single(uint16_t h1, uint16_t h2, uint32_t pc) {
  Op op;
  const bool load = h1 & 0x10, sign = h1 & 0x100;
  const unsigned size = (h1 >> 5) & 3, rn = h1 & 0xF, rt = h2 >> 12;
  if (size == 3) return op;
  uint16_t address = bit(rn), writeback = 0;
  bool reg_offset = false;
  int32_t offset = 0;
  if (rn == kPc) {
    if (!load) return op;
    offset = (h1 & 0x80) ? static_cast<int32_t>(h2 & 0xFFF) : -static_cast<int32_t>(h2 & 0xFFF);
  } else if (h1 & 0x80) {
    offset = static_cast<int32_t>(h2 & 0xFFF);  // 12-bit immediate
  } else if (h2 & 0x800) {  // 8-bit immediate, P U W
    if (h2 & 0x100) writeback = bit(rn);
    if (h2 & 0x400)
      offset = (h2 & 0x200) ? static_cast<int32_t>(h2 & 0xFF) : -static_cast<int32_t>(h2 & 0xFF);
  } else if ((h2 & 0xFC0) == 0) {  // register, LSL #0-3
    address |= bit(h2 & 0xF);
    reg_offset = true;
  } else {
    return op;
  }
  // Halfword and word accesses (not PLD/PLI, which are byte and halfword loads to the PC).
  const unsigned bytes = size == 2 ? 4 : size == 1 ? 2 : 0;
  auto check = [&] {
    if (bytes)
      aligned(op, bytes, false, rn, offset, reg_offset ? h2 & 0xF : AlignedAccess::kNoIndex,
              reg_offset ? (h2 >> 4) & 3 : 0);
  };
  if (!load) {
    if (sign) return op;
    if (reg_offset)
      memory(op, Kind::kMemory, 2, address, 0);
    else
      memory(op, Kind::kStoreImm, 1, address, writeback);
    check();
    return op;
  }
  if (sign && size == 2) return op;
  if (rt == kPc) {
    if (size != 2) return op;  // PLD, PLI and the other hints: no load
    memory(op, Kind::kMemory, 2, address, writeback);
    op.exit = Exit::kIndirect;
  } else {
    memory(op, Kind::kLoad, 2, address, static_cast<uint16_t>(bit(rt) | writeback));
  }
  check();
  if (rn == kPc) literal(op, pc, h2 & 0xFFFu, h1 & 0x80);
  return op;
}

// Branches and miscellaneous control (0xF000-0xF7FF with hw2 bit 15 set).
Op decode_branch(uint16_t h1, uint16_t h2) {
  Op op;
  const unsigned op1 = (h2 >> 12) & 7, opc = (h1 >> 4) & 0x7F;
  if (op1 & 1) {  // B (T4), BL
    op.exit = Exit::kDirect;
    if (op1 & 4) op.writes = bit(kLr);
    return op;
  }
  if (op1 & 4) return op;  // BLX immediate: no ARM state on M-profile
  if ((opc & 0x38) != 0x38) {
    op.exit = Exit::kDirect;  // B<cond> (T3)
  } else if (opc == 0x7F && op1 == 2) {
    op.cycles = 0;  // UDF.W
    op.exception = true;
  } else if (op1 != 0) {
  } else if ((opc & 0x7E) == 0x38) {  // MSR; MSP and PSP may be SP
    const unsigned sysm = h2 & 0xFF;
    if (sysm == 8 || sysm == 9) op.writes = bit(kSp);
  } else if (opc == 0x3A) {  // hints
    if ((h2 & 0x7FF) == 2) op.wfe = true;
    if ((h2 & 0x7FF) == 3) op.wfi = true;
  } else if ((opc & 0x7E) == 0x3E) {  // MRS
    op.writes = bit((h2 >> 8) & 0xF);
  }
  return op;
}

// Coprocessor space: the FPU is coprocessors 10 and 11 with hw1[12] clear.
Op decode_fp(uint16_t h1, uint16_t h2, uint32_t pc) {
  Op op;
  if ((h1 & 0x1000) || ((h2 >> 9) & 7) != 5) return op;
  const unsigned rn = h1 & 0xF, rt = h2 >> 12;
  if (!(h1 & 0x200)) {  // extension register loads and stores, 64-bit moves
    const bool p = h1 & 0x100, u = h1 & 0x80, w = h1 & 0x20, l = h1 & 0x10;
    if ((h1 & 0xFFE0) == 0xEC40) {  // VMOV of two core registers
      op.cycles = 2;
      if (l) op.writes = static_cast<uint16_t>(bit(rt) | bit(rn));
    } else if (p && !w) {  // VLDR, VSTR
      memory(op, Kind::kMemory, 2, bit(rn), 0);
      if (l && rn == kPc) literal(op, pc, (h2 & 0xFFu) * 4, u);
      const int32_t imm = static_cast<int32_t>((h2 & 0xFFu) * 4);
      aligned(op, 4, true, rn, u ? imm : -imm);
    } else if (p != u) {  // VLDM/VSTM IA or DB, VPUSH, VPOP: imm8 is the word count
      memory(op, Kind::kMemory, 1 + (h2 & 0xFFu), bit(rn), w ? bit(rn) : 0);
      aligned(op, 4, true, rn, p ? -static_cast<int32_t>((h2 & 0xFFu) * 4) : 0);
      if (w) op.writeback = bit(rn);
    }
    return op;
  }
  if (h1 & 0x100) return op;
  if (h2 & 0x10) {  // VMOV core <-> single or scalar, VMRS, VMSR
    if ((h1 & 0x10) && rt != kPc) op.writes = bit(rt);
    return op;
  }
  // opc1 without D: VMLA/VMLS 0, VNMLA/VNMLS 1, VFNMA/VFNMS 9, VFMA/VFMS A.
  switch ((h1 >> 4) & 0xB) {
    case 0x0:
    case 0x1:
    case 0x9:
    case 0xA:
      op.cycles = 3;
      break;
    case 0x8:  // VDIV
      op.cycles = 14;
      break;
    case 0xB:  // VSQRT among VMOV, VABS, VNEG, VCMP, VCVT
      if ((h1 & 0xF) == 1 && ((h2 >> 6) & 3) == 3) op.cycles = 14;
      break;
    default:  // VMUL, VNMUL, VADD, VSUB
      break;
  }
  return op;
}

Op decode32(uint16_t h1, uint16_t h2, uint32_t pc) {
  Op op;
  const unsigned rn = h1 & 0xF, rt = h2 >> 12, rd = (h2 >> 8) & 0xF;
  if ((h1 & 0xFE40) == 0xE800) {  // LDM, STM (IA, DB), PUSH.W, POP.W
    const unsigned mode = (h1 >> 7) & 3;
    if (mode == 1 || mode == 2) {
      const bool l = h1 & 0x10, w = h1 & 0x20;
      memory(op, Kind::kMemory, 1 + popcount(h2), bit(rn),
             static_cast<uint16_t>((l ? h2 : 0) | (w ? bit(rn) : 0)));
      if (l && (h2 & 0x8000)) op.exit = Exit::kIndirect;
      aligned(op, 4, true, rn, mode == 2 ? -4 * static_cast<int32_t>(popcount(h2)) : 0);
      if (w && !(l && (h2 & bit(rn)))) op.writeback = bit(rn);
    }
    return op;
  }
  if ((h1 & 0xFE40) == 0xE840) {  // LDRD, STRD, exclusives, TBB, TBH
    const bool p = h1 & 0x100, u = h1 & 0x80, w = h1 & 0x20, l = h1 & 0x10;
    if (p || w) {
      memory(op, Kind::kMemory, 3, bit(rn),
             static_cast<uint16_t>((l ? bit(rt) | bit(rd) : 0) | (w ? bit(rn) : 0)));
      if (l && rn == kPc) literal(op, pc, (h2 & 0xFFu) * 4, u);
      const int32_t imm = static_cast<int32_t>((h2 & 0xFFu) * 4);
      aligned(op, 4, true, rn, p ? (u ? imm : -imm) : 0);
      if (w && !(l && (rt == rn || rd == rn))) op.writeback = bit(rn);
    } else if (!u) {  // LDREX, STREX (status in Rd)
      memory(op, Kind::kMemory, 2, bit(rn), l ? bit(rt) : bit(rd));
      aligned(op, 4, true, rn, static_cast<int32_t>((h2 & 0xFFu) * 4));
    } else {
      const unsigned op3 = (h2 >> 4) & 0xF;
      if (l && op3 <= 1) {
        op.kind = Kind::kTable;
        op.cycles = 2;
        op.address = static_cast<uint16_t>(bit(rn) | bit(h2 & 0xF));
        op.exit = Exit::kIndirect;
      } else if (op3 == 4 || op3 == 5) {  // LDREXB/H, STREXB/H (status in hw2[3:0])
        memory(op, Kind::kMemory, 2, bit(rn), l ? bit(rt) : bit(h2 & 0xF));
        if (op3 == 5) aligned(op, 2, true, rn, 0);
      }
    }
    return op;
  }
  if ((h1 & 0xFE00) == 0xEA00) {  // data processing, shifted register (compares: Rd = pc)
    op.writes = bit(rd);
    return op;
  }
  if ((h1 & 0xEC00) == 0xEC00) return decode_fp(h1, h2, pc);
  if ((h1 & 0xF800) == 0xF000) {
    if (h2 & 0x8000) return decode_branch(h1, h2);
    op.writes = bit(rd);  // data processing with an immediate
    return op;
  }
  if ((h1 & 0xFE00) == 0xF800) return decode_single(h1, h2, pc);
  if ((h1 & 0xFF00) == 0xFA00 || (h1 & 0xFF80) == 0xFB00) {
    // data processing (register), multiplies and MACs
    op.writes = bit(rd);
  } else if ((h1 & 0xFF80) == 0xFB80) {  // long multiplies, SDIV, UDIV
    const unsigned op1 = (h1 >> 4) & 7;
    if (((h2 >> 4) & 0xF) == 0xF && (op1 == 1 || op1 == 3)) {
      op.cycles = 2;
      op.divide = true;
      op.is_signed = op1 == 1;
      op.rn = static_cast<uint8_t>(rn);
      op.rm = static_cast<uint8_t>(h2 & 0xF);
      op.writes = bit(rd);
    } else {
      op.writes = static_cast<uint16_t>(bit(rt) | bit(rd));
    }
  }
  return op;
}

bool is_32bit(uint16_t hw1) { return (hw1 >> 11) >= 0x1D; }

}  // namespace

BlockTiming analyse(const uint8_t* code, std::size_t size, uint32_t address) {
  BlockTiming t;
  t.size = static_cast<uint32_t>(size);
  Op prev;
  bool have_prev = false, prev_narrow = false;
  // Registers known word-aligned at this point of the block (SP always is),
  // and the instructions left in an IT block (which may not execute).
  uint16_t word_aligned = bit(kSp);
  unsigned it_left = 0;
  uint32_t it_address = 0;     // of the IT instruction of that block
  uint16_t it_written = 0;     // registers its instructions so far may write
  uint16_t block_written = 0;  // registers the block's instructions so far write
  // Where each register's value at this point comes from, modulo 4: a
  // register as the block started (0-14), a literal word in flash (its
  // address in literal_of), or unknown.
  constexpr uint8_t kUnknown = 0xFF, kLiteral = 0xFE;
  uint8_t origin[16];
  uint32_t literal_of[16] = {};
  for (unsigned r = 0; r < 16; ++r) origin[r] = r == kPc ? kUnknown : static_cast<uint8_t>(r);
  auto in_flash = [](uint32_t a) { return a < 0x80000u || a - 0x08000000u < 0x80000u; };
  std::size_t off = 0;
  while (off + 2 <= size) {
    const uint32_t pc = address + static_cast<uint32_t>(off);
    const uint16_t hw1 = static_cast<uint16_t>(code[off] | (code[off + 1] << 8));
    const bool wide = is_32bit(hw1);
    Op op;  // a 32-bit instruction cut off by the end of the block stays unknown
    if (!wide)
      op = decode16(hw1, pc);
    else if (off + 4 <= size)
      op = decode32(hw1, static_cast<uint16_t>(code[off + 2] | (code[off + 3] << 8)), pc);
    op.writes &= static_cast<uint16_t>(~bit(kPc));
    if (off == 0) t.landing_refill = (wide && (pc & 2)) ? 2 : 1;

    uint32_t cycles = op.cycles;
    if (op.it) cycles = have_prev && prev_narrow ? 0 : 1;
    if (op.kind != Kind::kPlain && op.kind != Kind::kTable && have_prev) {
      // The stack pointer a PUSH, POP or other SP-based access writes back
      // reaches the next address without a stall (push; pop).
      const uint16_t writeback = prev.address == bit(kSp) ? bit(kSp) : 0;
      const bool depends = (prev.writes & ~writeback & op.address) != 0;
      if (op.kind == Kind::kLoad && !depends &&
          (prev.kind == Kind::kLoad || prev.kind == Kind::kStoreImm))
        cycles = 1;
      if (depends) ++cycles;
    }

    if (op.kind != Kind::kPlain) {
      // Literal pools and the stack are memory, never a device register.
      if (!op.literal && op.address != bit(kSp)) {
        t.access_offsets.push_back(static_cast<uint16_t>(std::min<uint32_t>(t.cycles, 0xFFFF)));
        t.access_registers.push_back(op.address);
      }
      t.lsu_extra += cycles - 1;
      if (!op.literal) ++t.data_accesses;
    } else if (cycles > 1) {
      t.cpi_extra += cycles - 1;
    }
    if (op.it && cycles == 0) ++t.folded;
    const bool conditional = it_left > 0;
    if (conditional) --it_left;
    InIt in_it;
    if (conditional) in_it.it_address = it_address;
    if (op.divide) {
      in_it.operands_written = (it_written & bit(op.rm)) != 0;
      t.divides.push_back(DivideSite{pc, op.rn, op.rm, op.is_signed, in_it});
    }
    bool known_at_start = false, start_exact = false;
    uint8_t start_base = AlignedAccess::kNoIndex, start_index = AlignedAccess::kNoIndex;
    uint32_t base_literal = 0, index_literal = 0;
    if (op.align_size) {
      uint16_t operands = op.align_base == kPc ? 0 : bit(op.align_base);
      if (op.align_index != AlignedAccess::kNoIndex) operands |= bit(op.align_index);
      in_it.operands_written = (it_written & operands) != 0;
      start_exact = (block_written & operands) == 0;
      // The origins of its address registers, modulo 4.
      auto source = [&](uint8_t r, uint8_t& reg, uint32_t& lit) {
        if (r == AlignedAccess::kNoIndex) return true;
        if (origin[r] == kLiteral) {
          lit = literal_of[r];
          return true;
        }
        reg = origin[r];
        return origin[r] != kUnknown;
      };
      known_at_start = op.align_base == kPc
                           ? start_exact && source(op.align_index, start_index, index_literal)
                           : source(op.align_base, start_base, base_literal) &&
                                 source(op.align_index, start_index, index_literal);
    }
    if (conditional) it_written |= op.writes;
    block_written |= op.writes;
    // Origins after the instruction: a write back by a multiple of 4 keeps
    // one; copies, literal loads and additions of multiples of 4 pass one on
    // (only when the instruction surely executes); other writes lose it.
    {
      uint8_t to = kUnknown, from = kUnknown;
      uint32_t lit = 0;
      if (!wide && (hw1 & 0xFF00) == 0x4600) {  // MOV Rd, Rm
        to = static_cast<uint8_t>(((hw1 >> 4) & 8) | (hw1 & 7));
        from = static_cast<uint8_t>((hw1 >> 3) & 0xF);
      } else if (!wide && (hw1 & 0xFFC0) == 0x0000) {  // MOVS Rd, Rm (LSLS #0)
        to = hw1 & 7;
        from = (hw1 >> 3) & 7;
      } else if (!wide && (hw1 & 0xFC00) == 0x1C00 && ((hw1 >> 6) & 3) == 0) {
        to = hw1 & 7;  // ADDS/SUBS Rd, Rn, #0 or #4
        from = (hw1 >> 3) & 7;
      } else if (!wide && (hw1 & 0xF000) == 0x3000 && (hw1 & 3) == 0) {
        to = from = (hw1 >> 8) & 7;  // ADDS/SUBS Rdn, #imm8 (a multiple of 4)
      } else if (op.literal && !wide && (hw1 & 0xF800) == 0x4800) {  // LDR Rt, [pc, #imm]
        to = (hw1 >> 8) & 7;
        from = kLiteral;
        lit = op.literal_address;
      } else if (op.literal && wide && (hw1 & 0xFF7F) == 0xF85F && off + 4 <= size) {
        to = code[off + 3] >> 4;  // LDR.W Rt, [pc, #imm]
        from = kLiteral;
        lit = op.literal_address;
      }
      if (from == kPc || to >= kPc || (from == kLiteral && !in_flash(lit))) to = kUnknown;
      const uint8_t carried = from == kLiteral || from == kUnknown ? from : origin[from];
      const uint32_t carried_lit = from == kLiteral ? lit : from < 16 ? literal_of[from] : 0;
      for (unsigned r = 0; r < 16; ++r)
        if ((op.writes & ~op.writeback) & bit(r)) origin[r] = kUnknown;
      if (to != kUnknown && !conditional && op.writes == bit(to)) {
        origin[to] = carried;
        literal_of[to] = carried_lit;
      } else if (to != kUnknown) {
        origin[to] = kUnknown;
      }
    }
    if (op.it) {
      it_left = 4 - static_cast<unsigned>(__builtin_ctz(hw1 & 0xF));
      it_address = pc;
      it_written = 0;
    }
    if (op.align_size) {
      bool proven;
      if (op.align_base == kPc)
        proven = (((pc + 4) & ~3u) + static_cast<uint32_t>(op.align_offset)) % op.align_size == 0;
      else
        proven = op.align_index == AlignedAccess::kNoIndex && (word_aligned & bit(op.align_base)) &&
                 static_cast<uint32_t>(op.align_offset) % op.align_size == 0;
      if (!proven && known_at_start)
        (op.align_always ? t.always_checked_at_start : t.single_checked_at_start) = true;
      if (!proven)
        t.aligned_accesses.push_back(
            AlignedAccess{pc, op.align_offset, op.align_base, op.align_index, op.align_shift,
                          op.align_size, op.align_always, in_it, known_at_start, start_exact,
                          start_base, start_index, base_literal, index_literal});
    }
    // What the block knows afterwards: an executed check of a word access
    // that always faults proves its base aligned (and its writeback keeps it
    // so); other writes forget.
    const bool checks_base = op.align_always && op.align_size == 4 && !conditional &&
                             op.align_base != kPc && op.align_index == AlignedAccess::kNoIndex &&
                             op.align_offset % 4 == 0;
    word_aligned &= static_cast<uint16_t>(~(op.writes & ~op.writeback));
    if (checks_base && !(op.writes & ~op.writeback & bit(op.align_base)))
      word_aligned |= bit(op.align_base);
    if (!conditional) word_aligned |= op.aligns;
    word_aligned |= bit(kSp);
    if (op.literal) t.literal_loads.push_back(op.literal_address);
    t.cycles += cycles;
    ++t.instructions;

    t.exit = op.exit;
    t.ends_in_wfi = op.wfi;
    t.ends_in_wfe = op.wfe;
    t.ends_in_exception = op.exception;
    prev = op;
    have_prev = true;
    prev_narrow = !wide;
    off += wide ? 4 : 2;
  }
  t.start_checks_hold_on_repeat = it_left == 0;
  for (const AlignedAccess& a : t.aligned_accesses)
    if (a.known_at_start &&
        (a.base == kPc || a.start_base == AlignedAccess::kNoIndex ||
         a.index != AlignedAccess::kNoIndex || !(word_aligned & bit(a.start_base)) ||
         static_cast<uint32_t>(a.offset) % a.size != 0))
      t.start_checks_hold_on_repeat = false;
  return t;
}

uint32_t divide_cycles(uint32_t dividend, uint32_t divisor, bool is_signed) {
  uint32_t a = dividend, b = divisor;
  if (is_signed) {  // magnitudes; 0x80000000 stays 2^31
    if (a & 0x80000000u) a = 0u - a;
    if (b & 0x80000000u) b = 0u - b;
  }
  if (b == 0 || a < b) return 2;
  const uint32_t q = static_cast<uint32_t>(__builtin_clz(b) - __builtin_clz(a)) + 1;
  return 2 + 10 * q / 32;
}

}  // namespace f411::timing
