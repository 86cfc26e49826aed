#include "thumb.h"

namespace f411::thumb {

bool is_fp(uint16_t hw1, uint16_t hw2) {
  // Coprocessor space 111x 11xx: coprocessor number in hw2[11:8]; 10 and 11
  // are the floating-point unit.
  if ((hw1 & 0xEC00) != 0xEC00) return false;
  return ((hw2 >> 9) & 7) == 5;
}

bool is_store(uint16_t hw1, uint16_t hw2, bool wide) {
  (void)hw2;
  if (!wide) {
    const uint16_t op7 = hw1 & 0xFE00;
    if (op7 == 0x5000 || op7 == 0x5200 || op7 == 0x5400) return true;  // STR/STRH/STRB (register)
    const uint16_t op5 = hw1 & 0xF800;
    if (op5 == 0x6000 || op5 == 0x7000 || op5 == 0x8000) return true;  // STR/STRB/STRH (immediate)
    if (op5 == 0x9000 || op5 == 0xC000) return true;                   // STR SP-relative, STM
    if ((hw1 & 0xFE00) == 0xB400) return true;                         // PUSH
    return false;
  }
  if ((hw1 & 0xFE50) == 0xE800) return true;  // STM, STMDB (PUSH.W)
  if ((hw1 & 0xFE50) == 0xE840) return true;  // STRD, STREX and friends
  if ((hw1 & 0xFF10) == 0xF800) return true;  // STR, STRB, STRH (wide)
  // Coprocessor stores (VSTR, VSTM, VPUSH, STC), but not the two-register moves.
  if ((hw1 & 0xEE10) == 0xEC00 && (hw1 & 0xEFE0) != 0xEC40) return true;
  return false;
}

bool writes_sp(uint16_t hw1, uint16_t hw2, bool wide) {
  if (!wide) {
    if ((hw1 & 0xFE00) == 0xB400) return true;  // PUSH
    if ((hw1 & 0xFF80) == 0xB080) return true;  // SUB SP, SP, #imm
    if ((hw1 & 0xFF87) == 0x4685) return true;  // MOV SP, Rm
    if ((hw1 & 0xFF87) == 0x4485) return true;  // ADD SP, Rm
    return false;
  }
  if ((hw1 & 0xFFDF) == 0xE90D || (hw1 & 0xFFDF) == 0xE92D) return true;   // STMDB SP(!)
  if ((hw1 & 0xFFBF) == 0xED2D) return true;                               // VPUSH / VSTMDB SP!
  if (hw1 == 0xF84D) return true;                                          // STR Rt, [SP, #-imm]!
  if ((hw1 & 0xFBEF) == 0xF1AD && ((hw2 >> 8) & 0xF) == 0xD) return true;  // SUB.W SP, SP, #imm
  if ((hw1 & 0xFBFF) == 0xF2AD && ((hw2 >> 8) & 0xF) == 0xD) return true;  // SUBW SP, SP, #imm
  if ((hw1 & 0xFFE0) == 0xEBA0 && ((hw2 >> 8) & 0xF) == 0xD) return true;  // SUB.W SP, Rn, Rm
  if ((hw1 & 0xFFF0) == 0xF380) return true;                               // MSR (MSP, PSP)
  return false;
}

uint32_t written_registers(uint16_t hw1, uint16_t hw2, bool wide) {
  constexpr uint32_t kSp = 1u << 13, kLr = 1u << 14;
  if (wide) {
    if ((hw1 & 0xF800) != 0xF000) return kAllRegisters;
    if ((hw2 & 0xD000) == 0xD000) return kLr;  // BL
    if ((hw2 & 0xD000) == 0x9000) return 0;    // B.W
    // B<c>.W; the same space with cond 111x holds MSR, MRS and the hints.
    if ((hw2 & 0xD000) == 0x8000 && ((hw1 >> 6) & 0xE) != 0xE) return 0;
    return kAllRegisters;
  }
  const uint32_t low = 1u << (hw1 & 7), high8 = 1u << ((hw1 >> 8) & 7);
  switch (hw1 >> 12) {
    case 0x0:
    case 0x1:  // shifts by immediate, ADD/SUB with three registers or imm3
      return low;
    case 0x2:
    case 0x3:  // MOV/CMP/ADD/SUB with imm8
      return high8;
    case 0x4:
      if ((hw1 & 0xFC00) == 0x4000) return low;                     // data processing
      if ((hw1 & 0xF800) == 0x4800) return high8;                   // LDR literal
      if ((hw1 & 0xFF00) == 0x4500) return 0;                       // CMP high registers
      if ((hw1 & 0xFF00) == 0x4700) return (hw1 & 0x80) ? kLr : 0;  // BX, BLX
      // ADD, MOV with high registers: Rd is D:Rd (the PC is left out).
      return (1u << (((hw1 >> 4) & 8) | (hw1 & 7))) & 0x7FFF;
    case 0x5:
    case 0x6:
    case 0x7:
    case 0x8:  // loads and stores, register or immediate offset
      return low;
    case 0x9:  // LDR/STR SP-relative
    case 0xA:  // ADR, ADD Rd, SP, #imm
      return high8;
    case 0xB:
      if ((hw1 & 0xFF00) == 0xB000) return kSp;                              // ADD/SUB SP, #imm
      if ((hw1 & 0xF500) == 0xB100) return 0;                                // CBZ, CBNZ
      if ((hw1 & 0xFF00) == 0xB200 || (hw1 & 0xFF00) == 0xBA00) return low;  // extends, REV
      if ((hw1 & 0xFE00) == 0xB400) return kSp;                              // PUSH
      if ((hw1 & 0xFE00) == 0xBC00) return kSp | (hw1 & 0xFF);               // POP
      if ((hw1 & 0xFFE8) == 0xB660) return kMaskRegsBit;                     // CPS
      if ((hw1 & 0xFF00) == 0xBF00) return 0;                                // IT, hints
      return kAllRegisters;  // BKPT (semihosting writes r0), the rest
    case 0xC:                // STM, LDM: the base and the list
      return high8 | (hw1 & 0xFF);
    default:  // B<c>, UDF, SVC, B
      return 0;
  }
}

BlockInfo analyse(const uint8_t* code, std::size_t size) {
  BlockInfo info;
  info.size = static_cast<uint32_t>(size);
  std::size_t pc = 0;
  int it_left = 0;  // instructions still covered by an IT block
  while (pc + 2 <= size) {
    const uint16_t hw1 = static_cast<uint16_t>(code[pc] | (code[pc + 1] << 8));
    const bool wide = is_32bit(hw1);
    uint16_t hw2 = 0;
    if (wide && pc + 4 <= size) hw2 = static_cast<uint16_t>(code[pc + 2] | (code[pc + 3] << 8));
    ++info.instructions;
    if (is_store(hw1, hw2, wide)) info.stores = true;
    if (wide && is_fp(hw1, hw2) && !info.fp) {
      info.fp = true;
      info.first_fp = static_cast<int32_t>(pc);
    }
    if (writes_sp(hw1, hw2, wide)) info.lowers_sp = true;
    info.writes |= written_registers(hw1, hw2, wide);
    if (it_left > 0) {
      --it_left;
    } else if (!wide && (hw1 & 0xFF00) == 0xBF00 && (hw1 & 0x000F) != 0) {
      const unsigned mask = hw1 & 0xF;
      it_left = 4 - __builtin_ctz(mask);
    }
    pc += wide ? 4 : 2;
  }
  info.ends_in_it = it_left > 0;
  return info;
}

uint8_t it_after(const uint8_t* code, std::size_t size, uint8_t it) {
  for (std::size_t pc = 0; pc + 2 <= size;) {
    const uint16_t hw1 = static_cast<uint16_t>(code[pc] | (code[pc + 1] << 8));
    if (it)
      it = it_advance(it);
    else if (is_it(hw1))
      it = static_cast<uint8_t>(hw1 & 0xFF);
    pc += is_32bit(hw1) ? 4 : 2;
  }
  return it;
}

bool condition_passed(unsigned cond, uint32_t apsr) {
  const bool n = apsr >> 31 & 1, z = apsr >> 30 & 1, c = apsr >> 29 & 1, v = apsr >> 28 & 1;
  bool r = false;
  switch (cond >> 1) {
    case 0:
      r = z;
      break;  // EQ / NE
    case 1:
      r = c;
      break;  // CS / CC
    case 2:
      r = n;
      break;  // MI / PL
    case 3:
      r = v;
      break;  // VS / VC
    case 4:
      r = c && !z;
      break;  // HI / LS
    case 5:
      r = n == v;
      break;  // GE / LT
    case 6:
      r = n == v && !z;
      break;  // GT / LE
    default:
      return true;  // AL
  }
  return (cond & 1) ? !r : r;
}

}  // namespace f411::thumb
