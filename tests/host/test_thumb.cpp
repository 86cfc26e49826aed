// Static block analysis decides which loops may be skipped ahead and where a
// run may stop; a wrong answer would corrupt execution.
#include <gtest/gtest.h>

#include <vector>

#include "simulator.h"
#include "thumb.h"

namespace {

// Lays halfwords out as the little-endian bytes that analyse() takes, low byte first: 0x6808
// becomes 08 68. A 32-bit instruction is given as two halfwords, the leading one first, as in
// 0xF8D1, 0x0004. Both BlockAnalysis tests pass their rows through here.
std::vector<uint8_t> code(const std::vector<uint16_t>& halfwords) {
  std::vector<uint8_t> b;
  for (uint16_t h : halfwords) {
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(h >> 8));
  }
  return b;
}

// One block and the BlockInfo expected for it. The count is of instructions, not halfwords: the
// two halfwords of str.w count as 1, while ite with its two moves counts as 3.
struct Case {
  const char* what;
  std::vector<uint16_t> halfwords;
  uint32_t instructions;
  // Rows fill these four by position, so a swapped pair still compiles. They are independent:
  // vpush sets stores, fp and lowers_sp together, while pop leaves lowers_sp false because it
  // raises sp. ends_in_it means that the block stops before the IT instruction has covered all its
  // followers: 0xBF0C covers two, so one move after it gives true.
  bool stores, fp, ends_in_it, lowers_sp;
};

// Several rows are near twins that must be told apart: 0x5488 stores and 0x5688 loads, one bit
// away. The second halfword of vadd (0x0A20) names coprocessor 10, the FPU, and that of mcr
// (0x0F10) names 15, which must not count as fp.
TEST(BlockAnalysis, ClassifiesInstructions) {
  const Case cases[] = {
      {"ldr r0,[r1]; cmp r0,#0; beq", {0x6808, 0x2800, 0xD0FC}, 3, false, false, false, false},
      {"str r0,[r1]", {0x6008}, 1, true, false, false, false},
      {"strb r0,[r1,r2]", {0x5488}, 1, true, false, false, false},
      {"ldrsb r0,[r1,r2] (a load)", {0x5688}, 1, false, false, false, false},
      {"push {r4,lr}", {0xB510}, 1, true, false, false, true},
      {"pop {r4,pc}", {0xBD10}, 1, false, false, false, false},
      {"sub sp,#8", {0xB082}, 1, false, false, false, true},
      {"str.w r0,[r1,#4]", {0xF8C1, 0x0004}, 1, true, false, false, false},
      {"ldr.w r0,[r1,#4]", {0xF8D1, 0x0004}, 1, false, false, false, false},
      {"strd r2,r3,[r0]", {0xE9C0, 0x2300}, 1, true, false, false, false},
      {"push.w {r4-r11,lr}", {0xE92D, 0x4FF0}, 1, true, false, false, true},
      {"ldm r0,{r1,r2}", {0xC806}, 1, false, false, false, false},
      {"vadd.f32 s0,s0,s1", {0xEE30, 0x0A20}, 1, false, true, false, false},
      {"vstr s0,[r0]", {0xED80, 0x0A00}, 1, true, true, false, false},
      {"vpush {s16}", {0xED2D, 0x8A01}, 1, true, true, false, true},
      {"vmrs APSR_nzcv,fpscr", {0xEEF1, 0xFA10}, 1, false, true, false, false},
      {"mcr p15 (not the FPU)", {0xEE01, 0x0F10}, 1, false, false, false, false},
      {"ite eq; moveq; movne", {0xBF0C, 0x2001, 0x2000}, 3, false, false, false, false},
      {"ite eq; moveq (block ends inside)", {0xBF0C, 0x2001}, 2, false, false, true, false},
      {"itttt eq at the end", {0x2000, 0xBF01}, 2, false, false, true, false},
      {"nop; b.n", {0xBF00, 0xE7FD}, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = code(c.halfwords);
    // The length is in bytes: a block of three halfwords passes 6.
    const f411::thumb::BlockInfo info = f411::thumb::analyse(b.data(), b.size());
    EXPECT_EQ(info.instructions, c.instructions) << c.what;
    EXPECT_EQ(info.stores, c.stores) << c.what;
    EXPECT_EQ(info.fp, c.fp) << c.what;
    EXPECT_EQ(info.ends_in_it, c.ends_in_it) << c.what;
    EXPECT_EQ(info.lowers_sp, c.lowers_sp) << c.what;
  }
}

// The waiting-loop detector compares only the registers a loop's blocks may
// write: a register missing here would let a loop that changes it look idle.
TEST(BlockAnalysis, WrittenRegistersCoverEveryDestination) {
  using f411::thumb::kAllRegisters;
  using f411::thumb::kMaskRegsBit;
  // Bit n stands for register n, so pop {r4,pc} expects bits 13 and 4, 0x2010. A write to pc has
  // no bit here: mov pc,lr expects 0.
  auto r = [](int n) { return 1u << n; };
  const uint32_t sp = r(13), lr = r(14);
  const struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    // The expected mask without the APSR bit, which the comparison below adds. It may name more
    // than is really written: cmp r0,r4 lists r0, and the 32-bit rows other than the branches
    // expect kAllRegisters.
    uint32_t writes;
  } cases[] = {
      {"lsls r2,r1,#3", {0x00CA}, r(2)},
      {"adds r0,r1,r2", {0x1888}, r(0)},
      {"movs r3,#1", {0x2301}, r(3)},
      {"ands r1,r2", {0x4011}, r(1)},
      {"cmp r0,r4 (counted as written)", {0x42A0}, r(0)},
      {"mov r8,r0", {0x4680}, r(8)},
      {"mov sp,r0", {0x4685}, sp},
      {"add r10,r1", {0x448A}, r(10)},
      {"mov pc,lr (a branch)", {0x46F7}, 0},
      {"cmp r8,r1", {0x4588}, 0},
      {"bx lr", {0x4770}, 0},
      {"blx r3", {0x4798}, lr},
      {"ldr r2,[pc,#8]", {0x4A02}, r(2)},
      {"ldrsb r0,[r1,r2]", {0x5688}, r(0)},
      {"ldr r0,[r3]", {0x6818}, r(0)},
      {"ldrb r5,[r6,#1]", {0x7875}, r(5)},
      {"ldrh r1,[r2,#2]", {0x8851}, r(1)},
      {"ldr r1,[sp,#4]", {0x9901}, r(1)},
      {"adr r6,...", {0xA601}, r(6)},
      {"add r0,sp,#8", {0xA802}, r(0)},
      {"sub sp,#8", {0xB082}, sp},
      {"cbz r0,...", {0xB108}, 0},
      {"cbnz r1,...", {0xB9F9}, 0},
      {"uxtb r0,r1", {0xB2C8}, r(0)},
      {"rev r2,r3", {0xBA1A}, r(2)},
      {"pop {r4,pc}", {0xBD10}, sp | r(4)},
      {"cpsid i", {0xB672}, kMaskRegsBit},
      {"cpsie i", {0xB662}, kMaskRegsBit},
      {"bkpt 0xab (semihosting)", {0xBEAB}, kAllRegisters},
      {"ldm r0!,{r1,r2}", {0xC806}, r(0) | r(1) | r(2)},
      {"it eq", {0xBF08}, 0},
      {"wfi", {0xBF30}, 0},
      {"beq", {0xD0FC}, 0},
      {"svc 0", {0xDF00}, 0},
      {"b.n", {0xE7FD}, 0},
      {"bl", {0xF7FF, 0xFFED}, lr},
      {"b.w", {0xF000, 0xB800}, 0},
      {"beq.w", {0xF000, 0x8000}, 0},
      {"msr primask,r0", {0xF380, 0x8810}, kAllRegisters},
      {"mrs r0,primask", {0xF3EF, 0x8010}, kAllRegisters},
      {"ldr.w r0,[r1,#4]", {0xF8D1, 0x0004}, kAllRegisters},
      {"adds.w r0,r1,#1", {0xF111, 0x0001}, kAllRegisters},
      {"umull r0,r1,r2,r3", {0xFBA2, 0x0103}, kAllRegisters},
      {"vmov r0,s0", {0xEE10, 0x0A10}, kAllRegisters},
      {"ldm.w r0,{r1,r2}", {0xE890, 0x0006}, kAllRegisters},
      {"a 32-bit instruction cut off at the end", {0xF000}, kAllRegisters},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> b = code(c.halfwords);
    const f411::thumb::BlockInfo info = f411::thumb::analyse(b.data(), b.size());
    // The APSR bit is expected even for instructions that leave the flags alone, such as b.n. The
    // match is exact, so an analysis that becomes more precise fails here too until its row is
    // changed.
    EXPECT_EQ(info.writes, c.writes | f411::thumb::kApsrBit) << c.what;
  }
}

TEST(Duration, ParsesUnitsAndRejectsMalformedText) {
  struct {
    const char* text;
    // In picoseconds: 2.5s is 2.5 x 10^12. nullopt means the text must be refused, which differs
    // from zero: "0s" gives 0, "" gives nullopt.
    std::optional<uint64_t> ps;
  } cases[] = {
      {"250ms", 250000000000ull},
      {"2.5s", 2500000000000ull},
      {"10us", 10000000ull},
      {"100ns", 100000ull},
      {"0s", 0ull},
      {"1.5", std::nullopt},
      {"ms", std::nullopt},
      {"5 ms", std::nullopt},
      {"-1s", std::nullopt},
      {"1.2.3s", std::nullopt},
      {"3h", std::nullopt},
      {"", std::nullopt},
  };
  // Comparing optionals checks presence as well as value, so malformed text that parses to some
  // number fails as surely as a wrong result.
  for (const auto& c : cases) EXPECT_EQ(f411::parse_duration(c.text), c.ps) << c.text;
}

}  // namespace
