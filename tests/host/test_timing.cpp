// The cycle model of docs/cycle-model.md: per-block instruction timings from
// hand-assembled Thumb-2, the divide cost and the flash accelerator's stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "flash_accel.h"
#include "timing.h"

namespace {

using f411::FlashAccelerator;
using f411::timing::analyse;
using f411::timing::BlockTiming;
using f411::timing::Exit;

// The default block address is word-aligned, so the offsets added to it in the tests decide
// alignment on their own, both for PC-relative literals and for the first instruction of a block.
constexpr uint32_t kFlash = 0x08000000;

// Lays each halfword out low byte first, as Thumb code sits in memory, and passes the size in
// bytes. The buffer dies when this returns, so a BlockTiming must not point into it. A 32-bit
// instruction takes two list entries, leading halfword first.
BlockTiming block(const std::vector<uint16_t>& halfwords, uint32_t address = kFlash) {
  std::vector<uint8_t> b;
  for (uint16_t h : halfwords) {
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(h >> 8));
  }
  return analyse(b.data(), b.size(), address);
}

// One row is analysed as a block of its own, so no neighbour can shorten it by pipelining or
// lengthen it with an address stall.
struct Cost {
  const char* what;
  std::vector<uint16_t> halfwords;  // one instruction
  uint32_t cycles;
  Exit exit;
  bool memory;  // a load/store: its extra cycles count in LSUCNT, not CPICNT
};

// Pins the cost of each instruction in isolation; the sequence tests below build on these numbers.
// Multiple transfers cost one cycle plus one per word: push {r4-r7,lr} moves 5 words and costs 6,
// vpop {d8-d15} moves 16 words and costs 17. Integer divides show only their minimum of 2 here,
// because the rest depends on register values that a static analysis cannot see.
TEST(BlockTiming, CostsOneInstruction) {
  const Cost cases[] = {
      {"movs r0,#1", {0x2001}, 1, Exit::kNone, false},
      {"mov r8,r0", {0x4680}, 1, Exit::kNone, false},
      {"movw r0,#0x1234", {0xF241, 0x2034}, 1, Exit::kNone, false},
      {"ubfx r0,r1,#2,#3", {0xF3C1, 0x0082}, 1, Exit::kNone, false},
      {"clz r0,r1", {0xFAB1, 0xF081}, 1, Exit::kNone, false},
      {"mrs r0,msp", {0xF3EF, 0x8008}, 1, Exit::kNone, false},
      {"msr psp,r0", {0xF380, 0x8809}, 1, Exit::kNone, false},
      {"dsb", {0xF3BF, 0x8F4F}, 1, Exit::kNone, false},
      {"cpsie i", {0xB662}, 1, Exit::kNone, false},
      {"mul.w r0,r1,r0", {0xFB01, 0xF000}, 1, Exit::kNone, false},
      {"mla r0,r1,r2,r3", {0xFB01, 0x3002}, 1, Exit::kNone, false},
      {"smull r0,r1,r2,r3", {0xFB82, 0x0103}, 1, Exit::kNone, false},
      {"umlal r0,r1,r2,r3", {0xFBE2, 0x0103}, 1, Exit::kNone, false},
      {"smlabb r0,r1,r2,r3", {0xFB11, 0x3002}, 1, Exit::kNone, false},
      {"sdiv r0,r1,r2 (the rest is the board's)", {0xFB91, 0xF0F2}, 2, Exit::kNone, false},
      {"udiv r3,r4,r5", {0xFBB4, 0xF3F5}, 2, Exit::kNone, false},
      {"ldr r0,[r1]", {0x6808}, 2, Exit::kNone, true},
      {"ldr.w r0,[r1,#4]!", {0xF851, 0x0F04}, 2, Exit::kNone, true},
      {"ldr r0,[pc,#4]", {0x4801}, 2, Exit::kNone, true},
      {"pld [r0] (a hint, no load)", {0xF890, 0xF000}, 1, Exit::kNone, false},
      {"str r0,[r1,#4]", {0x6048}, 1, Exit::kNone, true},
      {"str r0,[sp,#4]", {0x9001}, 1, Exit::kNone, true},
      {"str.w r0,[r1,#4]", {0xF8C1, 0x0004}, 1, Exit::kNone, true},
      {"str.w r0,[r1,#-4]!", {0xF841, 0x0D04}, 1, Exit::kNone, true},
      {"str r0,[r1,r2]", {0x5088}, 2, Exit::kNone, true},
      {"strb r0,[r1,r2]", {0x5488}, 2, Exit::kNone, true},
      {"str.w r0,[r1,r2,lsl #2]", {0xF841, 0x0022}, 2, Exit::kNone, true},
      {"ldrd r0,r1,[r2]", {0xE9D2, 0x0100}, 3, Exit::kNone, true},
      {"strd r0,r1,[r2,#8]", {0xE9C2, 0x0102}, 3, Exit::kNone, true},
      {"ldrex r0,[r1]", {0xE851, 0x0F00}, 2, Exit::kNone, true},
      {"strex r2,r0,[r1]", {0xE841, 0x0200}, 2, Exit::kNone, true},
      {"push {r4-r7,lr}: N 5", {0xB5F0}, 6, Exit::kNone, true},
      {"pop {r4-r7}: N 4", {0xBCF0}, 5, Exit::kNone, true},
      {"ldmia r0!,{r1-r3}", {0xC80E}, 4, Exit::kNone, true},
      {"stmia.w r0,{r1-r5}", {0xE880, 0x003E}, 6, Exit::kNone, true},
      {"push.w {r4-r11,lr}", {0xE92D, 0x4FF0}, 10, Exit::kNone, true},
      {"pop {r4,pc}", {0xBD10}, 3, Exit::kIndirect, true},
      {"pop.w {r4-r11,pc}", {0xE8BD, 0x8FF0}, 10, Exit::kIndirect, true},
      {"ldr.w pc,[sp],#4", {0xF85D, 0xFB04}, 2, Exit::kIndirect, true},
      {"ldr.w pc,[r0,#4]", {0xF8D0, 0xF004}, 2, Exit::kIndirect, true},
      {"bx lr", {0x4770}, 1, Exit::kIndirect, false},
      {"blx r3", {0x4798}, 1, Exit::kIndirect, false},
      {"mov pc,r0", {0x4687}, 1, Exit::kIndirect, false},
      {"add pc,r0", {0x4487}, 1, Exit::kIndirect, false},
      {"tbb [pc,r0]", {0xE8DF, 0xF000}, 2, Exit::kIndirect, true},
      {"tbh [pc,r1,lsl #1]", {0xE8DF, 0xF011}, 2, Exit::kIndirect, true},
      {"b.n", {0xE7FE}, 1, Exit::kDirect, false},
      {"b.w", {0xF7FF, 0xBFFE}, 1, Exit::kDirect, false},
      {"beq.w", {0xF43F, 0xAFFE}, 1, Exit::kDirect, false},
      {"bl", {0xF7FF, 0xFFFE}, 1, Exit::kDirect, false},
      {"cbz r0", {0xB110}, 1, Exit::kDirect, false},
      {"cbnz r1", {0xB911}, 1, Exit::kDirect, false},
      {"vadd.f32", {0xEE30, 0x0A81}, 1, Exit::kNone, false},
      {"vmul.f32", {0xEE20, 0x0A81}, 1, Exit::kNone, false},
      {"vcvt.s32.f32", {0xEEBD, 0x0AE0}, 1, Exit::kNone, false},
      {"vcmpe.f32 s0,#0", {0xEEB5, 0x0AC0}, 1, Exit::kNone, false},
      {"vmov.f32 s0,#1.0", {0xEEB7, 0x0A00}, 1, Exit::kNone, false},
      {"vmla.f32", {0xEE00, 0x0A81}, 3, Exit::kNone, false},
      {"vmls.f32", {0xEE00, 0x0AC1}, 3, Exit::kNone, false},
      {"vnmla.f32", {0xEE10, 0x0AC1}, 3, Exit::kNone, false},
      {"vfma.f32", {0xEEA0, 0x0A81}, 3, Exit::kNone, false},
      {"vfnms.f32", {0xEE90, 0x0A81}, 3, Exit::kNone, false},
      {"vdiv.f32", {0xEE80, 0x0A81}, 14, Exit::kNone, false},
      {"vsqrt.f32", {0xEEB1, 0x0AE0}, 14, Exit::kNone, false},
      {"vmov r0,s0", {0xEE10, 0x0A10}, 1, Exit::kNone, false},
      {"vmov s0,r0", {0xEE00, 0x0A10}, 1, Exit::kNone, false},
      {"vmrs APSR_nzcv,fpscr", {0xEEF1, 0xFA10}, 1, Exit::kNone, false},
      {"vmov r0,r1,d0", {0xEC51, 0x0B10}, 2, Exit::kNone, false},
      {"vmov s0,s1,r0,r1", {0xEC41, 0x0A10}, 2, Exit::kNone, false},
      {"vldr s0,[r0]", {0xED90, 0x0A00}, 2, Exit::kNone, true},
      {"vstr s0,[r1,#8]", {0xED81, 0x0A02}, 2, Exit::kNone, true},
      {"vldmia r0,{s0-s7}: 8 words", {0xEC90, 0x0A08}, 9, Exit::kNone, true},
      {"vldmia r1!,{s0-s3}", {0xECB1, 0x0A04}, 5, Exit::kNone, true},
      {"vpush {s16-s31}", {0xED2D, 0x8A10}, 17, Exit::kNone, true},
      {"vpop {d8-d15}: 16 words", {0xECBD, 0x8B10}, 17, Exit::kNone, true},
      {"wfi", {0xBF30}, 1, Exit::kNone, false},
      {"mcr p15 (no such coprocessor)", {0xEE01, 0x0F10}, 1, Exit::kNone, false},
      {"0xb800 (undefined)", {0xB800}, 1, Exit::kNone, false},
      {"32-bit cut off by the block end", {0xF8D0}, 1, Exit::kNone, false},
  };
  // The access_offsets check below accepts an empty list even for a memory row, so it only rules
  // out wrong entries. TimesOnlyAccessesThatMayReachADevice pins which accesses must be listed.
  for (const Cost& c : cases) {
    const BlockTiming t = block(c.halfwords);
    EXPECT_EQ(t.instructions, 1u) << c.what;
    EXPECT_EQ(t.cycles, c.cycles) << c.what;
    EXPECT_EQ(t.exit, c.exit) << c.what;
    // Everything beyond the first cycle goes to exactly one of the two counters. For pop {r4,pc}
    // at 3 cycles, lsu_extra is 2 and cpi_extra is 0; for vdiv.f32 at 14, cpi_extra is 13 and
    // lsu_extra is 0.
    EXPECT_EQ(t.lsu_extra, c.memory ? c.cycles - 1 : 0) << c.what;
    EXPECT_EQ(t.cpi_extra, c.memory ? 0 : c.cycles - 1) << c.what;
    // Only accesses that may reach a device are timed (not literals, not SP).
    EXPECT_TRUE(t.access_offsets.empty() ||
                (c.memory && t.access_offsets == std::vector<uint16_t>{0}))
        << c.what;
    // Holds for the cut-off row too: the lone halfword 0xF8D0 counts as one instruction of 2
    // bytes, so the analysis must not read past the end of the block.
    EXPECT_EQ(t.size, c.halfwords.size() * 2) << c.what;
  }
}

// Only the total is compared, so each row is chosen to make one pairing rule visible in the sum.
struct Sequence {
  const char* what;
  std::vector<uint16_t> halfwords;
  uint32_t cycles;
};

// Two rules act between neighbours. A single load directly after a single load or an
// immediate-offset store saves a cycle: ldr; ldr is 2 + 1 = 3. An address register written by the
// instruction just before adds one: adds r1,#4; ldr r0,[r1] is 1 + 2 + 1 = 4. A dependent load
// loses the saving and also stalls, so ldr r0,[r1]; ldr r2,[r0] is 2 + 2 + 1 = 5. A register that
// is merely the data of a store does not stall.
TEST(BlockTiming, LoadsPipelineAndAddressesStall) {
  const Sequence cases[] = {
      {"subs r0,#1; bne", {0x3801, 0xD1FD}, 2},
      {"ldr r0,[r1]; ldr r2,[r3]", {0x6808, 0x681A}, 3},
      {"ldr; ldr; ldr", {0x6808, 0x681A, 0x6808}, 4},
      {"ldr r0,[pc]; ldr r0,[pc] (literals)", {0x4801, 0x4801}, 3},
      {"str r0,[r1,#4]; ldr r2,[r3]", {0x6048, 0x681A}, 2},
      {"str r0,[r1,#4]; ldr r2,[r1]: no write-back", {0x6048, 0x680A}, 2},
      {"str r0,[r1,r2]; ldr r2,[r3]: not after a register store", {0x5088, 0x681A}, 4},
      {"ldrd; ldr: not after LDRD", {0xE9D2, 0x0100, 0x681A}, 5},
      {"ldr; ldrd: LDRD does not pipeline", {0x6808, 0xE9D2, 0x0100}, 5},
      {"ldr r0,[r1]; vldr s0,[r1]: VLDR does not pipeline", {0x6808, 0xED91, 0x0A00}, 4},
      {"ldr r0,[r1]; vldr s0,[r0]", {0x6808, 0xED90, 0x0A00}, 5},
      {"ldr r0,[r1]; str r0,[r1]: data, not address", {0x6808, 0x6008}, 3},
      {"ldr r0,[r1]; ldr r2,[r0]: dependent", {0x6808, 0x6802}, 5},
      {"ldr r0,[r1,#4]!; ldr r2,[r1]: written back", {0xF851, 0x0F04, 0x680A}, 5},
      {"str r0,[r1,#-4]!; ldr r2,[r1]", {0xF841, 0x0D04, 0x680A}, 4},
      {"adds r1,#4; ldr r0,[r1]", {0x3104, 0x6808}, 4},
      {"adds r1,#4; str r0,[r1]", {0x3104, 0x6008}, 3},
      {"adds r0,#1; str r0,[r1]: data, not address", {0x3001, 0x6008}, 2},
      {"adds r2,#1; str r0,[r1,r2]: offset register", {0x3201, 0x5088}, 4},
      {"sub sp,#8; str r0,[sp,#4]", {0xB082, 0x9001}, 3},
      {"adds r1,#4; vldr s0,[r1]", {0x3104, 0xED91, 0x0A00}, 4},
      {"vmov r0,s0; str r1,[r0]", {0xEE10, 0x0A10, 0x6001}, 3},
      {"add sp,#8; pop {r4,pc}", {0xB002, 0xBD10}, 5},
      {"sdiv r0,r1,r2; ldr r3,[r0]", {0xFB91, 0xF0F2, 0x6803}, 5},
      {"ldr r0,[r1]; adds r1,#4; ldr r2,[r3]: not adjacent", {0x6808, 0x3104, 0x681A}, 5},
  };
  for (const Sequence& c : cases) EXPECT_EQ(block(c.halfwords).cycles, c.cycles) << c.what;
}

// An IT costs nothing when the instruction before it in the block is 16 bits wide. With cmp r0,#0
// the sum is 1 + 0 + 1 = 2 and folded is 1; with the 32-bit cmp.w it is 3 and folded is 0. At the
// block start there is no earlier instruction to fold into, so the IT is charged.
TEST(BlockTiming, FoldsItAfterA16BitInstruction) {
  struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    uint32_t cycles, folded;
    Exit exit;
  } cases[] = {
      {"cmp r0,#0; it eq; moveq", {0x2800, 0xBF08, 0x2101}, 2, 1, Exit::kNone},
      {"cmp.w r0,#0; it eq; moveq", {0xF1B0, 0x0F00, 0xBF08, 0x2101}, 3, 0, Exit::kNone},
      {"it eq; moveq at the block start", {0xBF08, 0x2101}, 2, 0, Exit::kNone},
      {"cmp; ite eq; moveq; movne: both cost", {0x2800, 0xBF0C, 0x2101, 0x2100}, 3, 1, Exit::kNone},
      {"cmp; it eq; bxeq lr", {0x2800, 0xBF08, 0x4770}, 2, 1, Exit::kIndirect},
  };
  for (const auto& c : cases) {
    const BlockTiming t = block(c.halfwords);
    EXPECT_EQ(t.cycles, c.cycles) << c.what;
    EXPECT_EQ(t.folded, c.folded) << c.what;
    EXPECT_EQ(t.exit, c.exit) << c.what;
    // The identity that ties the counters together: each instruction has one base cycle unless it
    // is folded. In the first row, 3 instructions = 2 cycles - 0 - 0 + 1 folded. A new kind of
    // extra cost must go into one of these counters or this breaks.
    EXPECT_EQ(t.instructions, t.cycles - t.cpi_extra - t.lsu_extra + t.folded) << c.what;
  }
}

// Checks one longer block as a whole. The two numbers after "at" are the cycle at which the
// instruction starts, counted from the block start, and its cost, so each start is the sum of the
// costs above it.
TEST(BlockTiming, ListsAccessesDividesAndCounterShares) {
  const BlockTiming t = block(
      {
          0x2001,          // 0x00 movs r0,#1           at 0, 1
          0x6811,          // 0x02 ldr r1,[r2]          at 1, 2
          0xEE80, 0x0A81,  // 0x04 vdiv.f32 s0,s1,s2    at 3, 14
          0x6019,          // 0x08 str r1,[r3]          at 17, 1
          0xFB91, 0xF0F2,  // 0x0a sdiv r0,r1,r2        at 18, 2
          0xFBB4, 0xF3F5,  // 0x0e udiv r3,r4,r5        at 20, 2
          0x681C,          // 0x12 ldr r4,[r3]          at 22, 3 (r3 just written)
          0xB510,          // 0x14 push {r4,lr}         at 25, 3
      },
      0x20000100);
  EXPECT_EQ(t.instructions, 8u);
  EXPECT_EQ(t.cycles, 28u);
  // Entries are cycle offsets, not byte offsets: the load at byte 0x02 starts at cycle 1, the
  // store at byte 0x08 at cycle 17.
  EXPECT_EQ(t.access_offsets, (std::vector<uint16_t>{1, 17, 22}));  // not the push
  // vdiv.f32 is not listed, since its 14 cycles are fixed. An integer divide is recorded with its
  // address and operand registers, which is what a caller needs to price it from the run-time
  // values with divide_cycles.
  ASSERT_EQ(t.divides.size(), 2u);
  EXPECT_EQ(t.divides[0].address, 0x2000010Au);
  EXPECT_EQ(t.divides[0].rn, 1);
  EXPECT_EQ(t.divides[0].rm, 2);
  EXPECT_TRUE(t.divides[0].is_signed);
  EXPECT_EQ(t.divides[1].address, 0x2000010Eu);
  EXPECT_EQ(t.divides[1].rn, 4);
  EXPECT_EQ(t.divides[1].rm, 5);
  EXPECT_FALSE(t.divides[1].is_signed);
  // Together with the next line this accounts for the total: 8 base cycles + 15 + 5 = 28.
  EXPECT_EQ(t.cpi_extra, 13u + 1 + 1);  // vdiv, two divides at 2
  // In order: ldr r1 has 1, str none, ldr r4 has 2 because the udiv before it wrote r3 and the
  // address stall counts here as well, and push {r4,lr} has 2 for its two words.
  EXPECT_EQ(t.lsu_extra, 1u + 0 + 2 + 2);
  EXPECT_EQ(t.folded, 0u);
  EXPECT_TRUE(t.literal_loads.empty());
  EXPECT_EQ(t.exit, Exit::kNone);
}

// The base is the instruction address plus 4, rounded down to a word. The block starts at a
// halfword address to exercise the rounding: the vldr at 0x102 sees 0x106, which rounds to 0x104,
// and adding 8 gives 0x10C.
TEST(BlockTiming, ComputesLiteralAddressesFromTheAlignedPc) {
  const BlockTiming t = block(
      {
          0xED9F, 0x0A02,  // 0x102 vldr s0,[pc,#8]       0x104 + 8
          0x4801,          // 0x106 ldr r0,[pc,#4]        0x108 + 4
          0xF85F, 0x0008,  // 0x108 ldr.w r0,[pc,#-8]     0x10c - 8
          0xE9DF, 0x0104,  // 0x10c ldrd r0,r1,[pc,#16]   0x110 + 16
          0xF89F, 0x0003,  // 0x110 ldrb.w r0,[pc,#3]     0x114 + 3
          0xF89F, 0xF008,  // 0x114 pld [pc,#8]: not a load
          0x6811,          // 0x118 ldr r1,[r2]: not PC-relative
      },
      kFlash + 0x102);
  // The list keeps program order and duplicates: two loads read 0x10C and both appear. LDRD reads
  // two words but adds only the address of the first.
  EXPECT_EQ(t.literal_loads, (std::vector<uint32_t>{kFlash + 0x10C, kFlash + 0x10C, kFlash + 0x104,
                                                    kFlash + 0x120, kFlash + 0x117}));
  // Of the six, only ldr r1,[r2] may reach a device.
  EXPECT_EQ(t.access_offsets, (std::vector<uint16_t>{11}));
}

// Each block ends in an LDM, whose base must be word-aligned. The analysis traces that base back
// to a register's value at block entry or to a flash literal, so that alignment can be tested
// once, before the block runs. Only alignment has to survive the trace, which is why steps of 4
// are allowed and steps of 2 are not.
TEST(BlockTiming, KnowsAnAccessAtTheBlockStartThroughCopiesLiteralsAndWordSteps) {
  // The last instruction, ldm r3,{r1,r2}, after what the cases put before it.
  constexpr uint8_t kNo = f411::timing::AlignedAccess::kNoIndex;
  // exact is set only where the base register is untouched since entry; a copy gives false even
  // with no step added. A base from a literal has no start register, so start_base is kNo and
  // literal holds the address to read. For example, ldr r3,[pc,#4] at kFlash reads kFlash + 4 + 4.
  const struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    bool known, exact;
    uint8_t start_base;
    uint32_t literal;  // address of the literal the base comes from
  } cases[] = {
      {"nothing", {0xCB06}, true, true, 3, 0},
      {"mov r3,r0", {0x4603, 0xCB06}, true, false, 0, 0},
      {"movs r3,r0", {0x0003, 0xCB06}, true, false, 0, 0},
      {"mov r3,r0; adds r3,#4", {0x4603, 0x3304, 0xCB06}, true, false, 0, 0},
      {"adds r3,r0,#4", {0x1D03, 0xCB06}, true, false, 0, 0},
      {"ldr r3,[pc,#4]", {0x4B01, 0xCB06}, true, false, kNo, kFlash + 8},
      {"ldr.w r3,[pc,#8]", {0xF8DF, 0x3008, 0xCB06}, true, false, kNo, kFlash + 12},
      // ldr r3,[pc,#4]; mov r2,r3; mov r3,r2
      {"literal, copied twice", {0x4B01, 0x461A, 0x4613, 0xCB06}, true, false, kNo, kFlash + 8},
      // Unknown: a step that is not a multiple of 4, a conditional copy, any
      // other write, a literal read of a byte.
      {"adds r3,#2", {0x3302, 0xCB06}, false, false, kNo, 0},
      {"adds r3,r0,#2", {0x1C83, 0xCB06}, false, false, kNo, 0},
      {"it eq; moveq r3,r0", {0xBF08, 0x4603, 0xCB06}, false, false, kNo, 0},
      {"ldr r3,[r0]", {0x6803, 0xCB06}, false, false, kNo, 0},
      {"ldrb.w r3,[pc,#4]", {0xF89F, 0x3004, 0xCB06}, false, false, kNo, 0},
      {"mov r3,pc", {0x467B, 0xCB06}, false, false, kNo, 0},
  };
  for (const auto& c : cases) {
    const BlockTiming t = block(c.halfwords);
    // Must be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(t.aligned_accesses.empty()) << c.what;
    const auto& a = t.aligned_accesses.back();
    EXPECT_EQ(a.known_at_start, c.known) << c.what;
    EXPECT_EQ(a.start_exact, c.exact) << c.what;
    // The LDM is the only access here that needs alignment unconditionally, so the flag for the
    // whole block has to agree with the flag for this one access.
    EXPECT_EQ(t.always_checked_at_start, c.known) << c.what;
    // For an unknown base the remaining fields carry no meaning, so the values in those rows are
    // not compared.
    if (!c.known) continue;
    EXPECT_EQ(a.start_base, c.start_base) << c.what;
    EXPECT_EQ(a.base_literal, c.literal) << c.what;
  }
  // A literal in SRAM may be stored to before the load: not known.
  const BlockTiming sram = block({0x4B01, 0xCB06}, 0x20000000);
  ASSERT_EQ(sram.aligned_accesses.size(), 1u);
  EXPECT_FALSE(sram.aligned_accesses[0].known_at_start);
}

// Covers a block that runs again straight after itself. The entry check need not be repeated if it
// tests the same register that the accesses use and the block moves it only by whole words: ldm
// r3!,{r1} adds 4, so an aligned r3 is still aligned on the next pass.
TEST(BlockTiming, StartChecksHoldOnRepeatOnlyForBasesItsOwnChecksAlign) {
  const struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    bool holds;
  } cases[] = {
      {"vldmia r3!,{s15}; vldmia r2!,{s13}", {0xECF3, 0x7A01, 0xECF2, 0x6A01}, true},
      {"ldm r3!,{r1}", {0xCB02}, true},
      {"ldrd r0,r1,[r2,#4]", {0xE9D2, 0x0101}, true},
      // r3 is checked, but the start check is of r0, which nothing aligns.
      {"mov r3,r0; ldm r3!,{r1}", {0x4603, 0xCB02}, false},
      {"ldr r3,[pc,#4]; ldm r3!,{r1}", {0x4B01, 0xCB02}, false},
      {"ldr r0,[r1] with the trap", {0x6808}, false},
  };
  for (const auto& c : cases) {
    const BlockTiming t = block(c.halfwords);
    // A precondition of the rows: start_checks_hold_on_repeat matters only if there are start
    // checks. A plain LDR faults on a misaligned address only when the unaligned trap is enabled,
    // hence its separate single_checked_at_start flag.
    EXPECT_TRUE(t.always_checked_at_start || t.single_checked_at_start) << c.what;
    EXPECT_EQ(t.start_checks_hold_on_repeat, c.holds) << c.what;
  }
}

// Accesses based on PC or SP are left out. One instruction gives at most one entry here, so ldmia
// r0!,{r1,r2} counts once although it moves two words.
TEST(BlockTiming, TimesOnlyAccessesThatMayReachADevice) {
  const struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    bool timed;
  } cases[] = {
      {"ldr r0,[pc,#4]", {0x4801}, false},     {"ldr r0,[sp,#4]", {0x9801}, false},
      {"push {r4,lr}", {0xB510}, false},       {"pop {r4,pc}", {0xBD10}, false},
      {"ldr r0,[r1]", {0x6808}, true},         {"str r0,[r1,#4]", {0x6048}, true},
      {"ldmia r0!,{r1,r2}", {0xC806}, true},   {"ldrb.w r0,[r1,#1]", {0xF891, 0x0001}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(block(c.halfwords).access_offsets.size(), c.timed ? 1u : 0u) << c.what;
}

// Only the first instruction matters. A 32-bit one at a halfword address spans two words, so a
// branch landing there needs a second fetch: wide at kFlash + 2 gives 2. In narrow the 16-bit movs
// comes first, so the wide load behind it does not raise the value.
TEST(BlockTiming, LandingRefillDependsOnWidthAndAlignment) {
  const std::vector<uint16_t> wide = {0xF8D1, 0x0004}, narrow = {0x2001, 0xF8D1, 0x0004};
  EXPECT_EQ(block(wide, kFlash + 2).landing_refill, 2);
  EXPECT_EQ(block(wide, kFlash + 4).landing_refill, 1);
  EXPECT_EQ(block(narrow, kFlash + 2).landing_refill, 1);
  EXPECT_EQ(block(narrow, kFlash).landing_refill, 1);
}

// The sleep flags are set only when the WFI or WFE is the last instruction, as the row with movs
// behind it shows. An instruction that raises an exception adds no cycle of its own, so movs; svc
// is 1 and bkpt alone is 0. None of these is a branch, so exit stays kNone.
TEST(BlockTiming, FlagsSleepAndExceptionAtTheEnd) {
  struct {
    const char* what;
    std::vector<uint16_t> halfwords;
    bool wfi, wfe, exception;
    uint32_t cycles;
  } cases[] = {
      {"wfi", {0xBF30}, true, false, false, 1},
      {"movs; wfi.w", {0x2001, 0xF3AF, 0x8003}, true, false, false, 2},
      {"wfe", {0xBF20}, false, true, false, 1},
      {"wfi; movs: not the last", {0xBF30, 0x2001}, false, false, false, 2},
      {"sev", {0xBF40}, false, false, false, 1},
      {"movs; svc #0: the entry is the cost", {0x2001, 0xDF00}, false, false, true, 1},
      {"bkpt", {0xBE00}, false, false, true, 0},
      {"udf #0", {0xDE00}, false, false, true, 0},
      {"udf.w #0", {0xF7F0, 0xA000}, false, false, true, 0},
  };
  for (const auto& c : cases) {
    const BlockTiming t = block(c.halfwords);
    EXPECT_EQ(t.ends_in_wfi, c.wfi) << c.what;
    EXPECT_EQ(t.ends_in_wfe, c.wfe) << c.what;
    EXPECT_EQ(t.ends_in_exception, c.exception) << c.what;
    EXPECT_EQ(t.cycles, c.cycles) << c.what;
    EXPECT_EQ(t.exit, Exit::kNone) << c.what;
  }
}

// The second argument is the target's landing_refill, 1 or 2. A bx to a 32-bit instruction at a
// halfword address therefore adds 2 + 1 = 3 cycles, while a b.n to the same place adds 2.
TEST(Timing, RefillAddsOneForTargetsFromRegisters) {
  using f411::timing::refill;
  EXPECT_EQ(refill(Exit::kDirect, 1), 1u);
  EXPECT_EQ(refill(Exit::kDirect, 2), 2u);
  EXPECT_EQ(refill(Exit::kIndirect, 1), 2u);
  EXPECT_EQ(refill(Exit::kIndirect, 2), 3u);
}

// The cost grows from 2 to 12 with the length of the quotient: 1000 / 10 = 100 has 7 bits and
// costs 4, 0xFFFFFFFF / 1 has 32 bits and costs 12. A zero quotient or a zero divisor costs the
// minimum. Signed divides go by magnitude, so 0xFFFFFFFF / 1 is -1 / 1 and costs 2, and 0xFFFFFF9C
// / 7 is -100 / 7 with quotient 14 and costs 3. 0x80000000 / -1 overflows a signed result but
// still counts as 32 bits.
TEST(Timing, DivideCostFollowsTheQuotientBits) {
  struct {
    uint32_t dividend, divisor;
    bool is_signed;
    uint32_t cycles;
  } cases[] = {
      {0, 1, false, 2},           {5, 0, false, 2},           {3, 7, false, 2},
      {7, 7, false, 2},           {1000, 10, false, 4},       {0xFFFF, 1, false, 7},
      {0x7FFFFFFF, 1, false, 11}, {0xFFFFFFFF, 1, false, 12}, {0x80000000, 1, false, 12},
      {0xFFFFFFFF, 1, true, 2},   {0x80000000, 1, true, 12},  {0x80000000, 0xFFFFFFFF, true, 12},
      {0xFFFFFF9C, 7, true, 3},   {3, 0xFFFFFFF9, true, 2},   {5, 0, true, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f411::timing::divide_cycles(c.dividend, c.divisor, c.is_signed), c.cycles)
        << std::hex << c.dividend << " / " << c.divisor << (c.is_signed ? " signed" : "");
}

// Flash accelerator. `away` is a line far from every other used here, so
// fetching it leaves the line the core executes from.
constexpr uint32_t kAway = kFlash + 0x40000;

// Gives each test a fresh accelerator with nothing cached. The three flags are positional both
// here and in configure, so swapping two of them still compiles.
FlashAccelerator accelerator(uint32_t latency, bool prefetch, bool icache, bool dcache) {
  FlashAccelerator f;
  f.configure({latency, prefetch, icache, dcache});
  return f;
}

// fetch takes an address, a size in bytes and whether execution fell through from the previous
// fetch, and returns stall cycles. Lines are 16 bytes, so 48 bytes cost 3 x 3 = 9. The repeat pays
// in full because the core has moved on to the last line, 0x120. The fetch at 0x20C ends at 0x213
// and so touches two lines.
TEST(FlashAccelerator, WithoutCachesEveryLineCostsTheLatency) {
  FlashAccelerator f = accelerator(3, false, false, false);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 48, false), 9u);  // three lines
  EXPECT_EQ(f.fetch(kFlash + 0x100, 48, false), 9u);  // again: nothing kept
  EXPECT_EQ(f.fetch(kFlash + 0x20C, 8, false), 6u);   // straddles two lines
  EXPECT_EQ(f.fetch(kFlash + 0x220, 4, true), 3u);    // next line, no prefetch
  EXPECT_EQ(f.data_read(kFlash + 0x300), 3u);
  EXPECT_EQ(f.data_read(kFlash + 0x300), 3u);
}

// The line being executed is held even with prefetch and caches off, whether it is re-entered by
// falling through or by a branch. The last fetch covers 0x10A to 0x111: its first line is free and
// only 0x110 is paid for.
TEST(FlashAccelerator, TheCurrentLineCostsNothingAgain) {
  FlashAccelerator f = accelerator(3, false, false, false);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 6, false), 3u);
  EXPECT_EQ(f.fetch(kFlash + 0x106, 4, true), 0u);    // falls through within the line
  EXPECT_EQ(f.fetch(kFlash + 0x100, 10, false), 0u);  // loops back within it
  EXPECT_EQ(f.fetch(kFlash + 0x10A, 8, true), 3u);    // runs into the next line
}

TEST(FlashAccelerator, LatencyZeroIsFree) {
  FlashAccelerator f = accelerator(0, false, false, false);
  EXPECT_EQ(f.fetch(kFlash, 64, false), 0u);
  EXPECT_EQ(f.data_read(kFlash), 0u);
  // Repeated with everything enabled, at addresses not used before, so the zero comes from the
  // latency and not from a cache hit.
  f.configure({0, true, true, true});
  EXPECT_EQ(f.fetch(kFlash + 0x1000, 64, false), 0u);
  EXPECT_EQ(f.data_read(kFlash + 0x1000), 0u);
}

TEST(FlashAccelerator, ICacheMakesTheSecondPassFree) {
  FlashAccelerator f = accelerator(2, false, true, false);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 48, false), 6u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 48, false), 0u);
  // Moves the core off its current line, so the free pass that follows can only come from the
  // cache.
  EXPECT_EQ(f.fetch(kAway, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 48, false), 0u);
}

// With a latency of 1 and one line per fetch, each result reads as miss (1) or hit (0).
TEST(FlashAccelerator, ICacheReplacesTheLeastRecentlyUsedOf64Lines) {
  FlashAccelerator f = accelerator(1, false, true, false);
  auto line = [](uint32_t i) { return kFlash + 0x1000 + 16 * i; };
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(f.fetch(line(i), 16, false), 1u) << i;
  EXPECT_EQ(f.fetch(line(0), 16, false), 0u);   // line 0 is now the most recent
  EXPECT_EQ(f.fetch(line(64), 16, false), 1u);  // the 65th evicts line 1
  EXPECT_EQ(f.fetch(line(0), 16, false), 0u);
  for (uint32_t i = 2; i <= 64; ++i) EXPECT_EQ(f.fetch(line(i), 16, false), 0u) << i;
  EXPECT_EQ(f.fetch(line(1), 16, false), 1u);
}

TEST(FlashAccelerator, ICacheEvictsAsAnLruListOverALongMixOfLines) {
  // Fetches of 100 lines in a scrambled order with runs of repeats, against
  // a plain recency list of 64 lines: the same line is free again, a listed
  // one is free and becomes the most recent, another costs the latency and
  // pushes out the least recent.
  FlashAccelerator f = accelerator(1, false, true, false);
  std::vector<uint32_t> recency;  // most recent first
  // ~0u matches no line number, so the very first fetch counts as a new line.
  uint32_t current = ~0u, x = 12345, misses = 0;
  for (int n = 0; n < 20000; ++n) {
    // Unsigned wrap-around keeps this generator well defined, and the fixed seed gives the same
    // sequence on every run, so a failing fetch number can be reproduced.
    x = x * 1103515245u + 12345u;
    const uint32_t line = (x >> 16) % 100 < 70 ? (x >> 16) % 40 : (x >> 16) % 100;
    uint32_t expected = 0;
    // A repeat needs no list update, because the current line is already at the front.
    if (line != current) {
      auto it = std::find(recency.begin(), recency.end(), line);
      if (it == recency.end()) {
        expected = 1;
        // Drops the oldest entry before the insert below, so the list never exceeds 64.
        if (recency.size() == 64) recency.pop_back();
      } else {
        recency.erase(it);
      }
      recency.insert(recency.begin(), line);
    }
    current = line;
    misses += expected;
    // Two bytes at the start of a line never cross into the next one. ASSERT stops at the first
    // mismatch, since model and accelerator could disagree on everything after it.
    ASSERT_EQ(f.fetch(kFlash + 16 * line, 2, false), expected) << "fetch " << n;
  }
  EXPECT_GT(misses, 1000u);  // the mix does evict
}

// The third argument of fetch decides here: only falling through may use the prefetched line.
// Within one fetch the lines follow each other, so 64 bytes stall for the first line alone, 3
// cycles instead of 12.
TEST(FlashAccelerator, PrefetchHidesTheNextLineUnlessABranchIsTaken) {
  FlashAccelerator f = accelerator(3, true, false, false);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 3u);
  EXPECT_EQ(f.fetch(kFlash + 0x110, 16, true), 0u);   // fell through into the prefetched line
  EXPECT_EQ(f.fetch(kFlash + 0x120, 16, false), 3u);  // a branch to it discards the buffer
  EXPECT_EQ(f.fetch(kFlash + 0x200, 64, false), 3u);  // only the first of four lines stalls
  EXPECT_EQ(f.fetch(kFlash + 0x200, 64, false), 3u);  // and again without a cache
}

TEST(FlashAccelerator, OnlyLinesReadFromTheArrayFillTheICache) {
  FlashAccelerator f = accelerator(3, true, true, false);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 32, false), 3u);  // second line from the prefetch buffer
  EXPECT_EQ(f.fetch(kAway, 16, false), 3u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 0u);  // cached
  // Leaves 0x100 again, so neither the current line nor a line prefetched behind it can serve the
  // next fetch of 0x110.
  EXPECT_EQ(f.fetch(kAway + 0x100, 16, false), 3u);
  EXPECT_EQ(f.fetch(kFlash + 0x110, 16, false), 3u);  // was never cached
}

TEST(FlashAccelerator, DCacheHoldsEightLines) {
  FlashAccelerator f = accelerator(2, false, false, true);
  auto line = [](uint32_t i) { return kFlash + 0x2000 + 16 * i; };
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(f.data_read(line(i)), 2u) << i;
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(f.data_read(line(i) + 12), 0u) << i;
  EXPECT_EQ(f.data_read(line(8)), 2u);  // evicts line 0
  for (uint32_t i = 1; i <= 8; ++i) EXPECT_EQ(f.data_read(line(i)), 0u) << i;
  EXPECT_EQ(f.data_read(line(0)), 2u);
}

// Tries both orders: a line brought in by a data read still costs a fetch, and a line brought in
// by a fetch still costs a data read.
TEST(FlashAccelerator, FetchesAndDataReadsUseTheirOwnCaches) {
  FlashAccelerator f = accelerator(2, false, true, true);
  EXPECT_EQ(f.data_read(kFlash + 0x3000), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x3000, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x3100, 16, false), 2u);
  EXPECT_EQ(f.data_read(kFlash + 0x3100), 2u);
}

// Addresses from 0 and from kFlash must map to the same cache lines. The alias fills the
// instruction cache and the flash address hits it; the data cache is tried the other way round.
TEST(FlashAccelerator, BootAliasIsTheSameFlash) {
  FlashAccelerator f = accelerator(2, false, true, true);
  EXPECT_EQ(f.fetch(0x00000100, 16, false), 2u);
  EXPECT_EQ(f.fetch(kAway, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 0u);
  EXPECT_EQ(f.data_read(kFlash + 0x300), 2u);
  EXPECT_EQ(f.data_read(0x00000304), 0u);
}

// Disabling a cache stops it from answering but does not empty it. The kAway fetches use a new
// address each time, so the line under test is not the current one when it is fetched again.
TEST(FlashAccelerator, CachesKeepContentsAcrossConfigurationUntilReset) {
  FlashAccelerator f = accelerator(2, false, true, true);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 2u);
  EXPECT_EQ(f.data_read(kFlash + 0x400), 2u);
  f.configure({2, false, false, false});
  EXPECT_EQ(f.fetch(kAway, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 2u);  // disabled: from the array
  EXPECT_EQ(f.data_read(kFlash + 0x400), 2u);
  f.configure({2, false, true, true});
  EXPECT_EQ(f.fetch(kAway + 0x100, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 0u);  // still cached
  EXPECT_EQ(f.data_read(kFlash + 0x400), 0u);
  f.reset_icache();
  f.reset_dcache();
  EXPECT_EQ(f.fetch(kAway + 0x200, 16, false), 2u);
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 2u);
  EXPECT_EQ(f.data_read(kFlash + 0x400), 2u);
  // The two reads just above filled both caches again, so the misses at the end show that reset
  // itself empties them. It must also forget the current line, which was 0x100.
  f.reset();
  EXPECT_EQ(f.config().latency, 0u);
  EXPECT_FALSE(f.config().icache);
  // Needed because reset also cleared the configuration: with a latency of 0, the reads below
  // would cost nothing whatever the caches held.
  f.configure({2, false, true, true});
  EXPECT_EQ(f.fetch(kFlash + 0x100, 16, false), 2u);  // reset emptied the cache
  EXPECT_EQ(f.data_read(kFlash + 0x400), 2u);
}

}  // namespace
