// Cycle timing of the core: the timing images measure loops, straight
// sequences, exceptions and flash accesses with DWT.CYCCNT and SysTick, and
// every expectation here is built term by term from the cycle table of
// docs/cycle-model.md. Per-iteration figures come from two runs of the same
// loop, TIMING_N1 and TIMING_N2 iterations long, so the measuring code
// cancels out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator.h"
#include "support.h"

namespace {

using f411::RunResult;
using f411::Simulator;
using f411::StopReason;
using f411test::expect_exit;
using f411test::load;
using f411test::until;
using f411test::variable;

// ---- the cycle table, zero wait states ----
constexpr uint32_t kAlu = 1;            // data processing, moves, compares, NOP
constexpr uint32_t kMul = 1;            // MUL, MULS
constexpr uint32_t kLoad = 2;           // LDR not pipelined
constexpr uint32_t kLoadPipelined = 1;  // LDR right after a load or an immediate-offset store
constexpr uint32_t kAddressStall = 1;   // address register written by the instruction before
constexpr uint32_t kStoreImm = 1;       // STR with an immediate offset
constexpr uint32_t kBarrier = 1;        // DSB, ISB
constexpr uint32_t kItFolded = 0;       // IT after a 16-bit instruction of the same block
constexpr uint32_t kNotTaken = 1;       // conditional branch not taken
constexpr uint32_t kVdiv = 14, kVmla = 3, kVmul = 1;
constexpr uint32_t kEntry = 12, kReturn = 10, kTailChain = 6;
constexpr uint32_t kExcReturnInsn = 1;  // BX LR of an EXC_RETURN: its cycles without P

// P: the refill after a taken branch.
constexpr uint32_t refill(bool wide_target_off_word, bool target_from_register) {
  return 1 + (wide_target_off_word ? 1 : 0) + (target_from_register ? 1 : 0);
}
constexpr uint32_t kP = refill(false, false);              // to a 16-bit (or word-aligned) target
constexpr uint32_t taken(uint32_t p) { return 1 + p; }     // B, BL, BX taken
constexpr uint32_t multiple(uint32_t n) { return 1 + n; }  // LDM, STM, PUSH, POP without PC
constexpr uint32_t pop_pc(uint32_t n, uint32_t p) { return 1 + n + p; }

// SDIV/UDIV: 2 + floor(10 q / 32), q the quotient's significant bits.
uint32_t significant_bits(uint32_t v) {
  return v ? 32 - static_cast<uint32_t>(__builtin_clz(v)) : 0;
}
uint32_t divide(bool is_signed, uint32_t dividend, uint32_t divisor) {
  auto magnitude = [&](uint32_t v) {
    return is_signed && static_cast<int32_t>(v) < 0 ? 0u - v : v;
  };
  const uint32_t n = magnitude(dividend), d = magnitude(divisor);
  const uint32_t q = d == 0 || n < d ? 0 : significant_bits(n) - significant_bits(d) + 1;
  return 2 + 10 * q / 32;
}

// ---- flash (FLASH_ACR) ----
constexpr uint32_t kLatency = 2;  // 84 MHz
constexpr uint32_t kAcrPrften = 1u << 8, kAcrIcen = 1u << 9, kAcrDcen = 1u << 10;
constexpr uint32_t kAcrArt = kAcrPrften | kAcrIcen | kAcrDcen;

const f411::RunLimits kUntilExit = until(1 * f411::kPsPerS);

// c1 and c2 are the spans of n1 and n2 iterations.
void expect_per_iteration(const std::string& what, uint32_t c1, uint32_t c2, uint32_t n1,
                          uint32_t n2, uint32_t expected) {
  const int64_t diff = static_cast<int64_t>(c2) - static_cast<int64_t>(c1);
  EXPECT_EQ(diff, static_cast<int64_t>(expected) * (n2 - n1))
      << what << ": measured " << static_cast<double>(diff) / (n2 - n1) << " cycles per iteration ("
      << c1 << " for " << n1 << ", " << c2 << " for " << n2 << "), expected " << expected;
}

// Loads an image and runs it to its exit (or the time limit).
std::unique_ptr<Simulator> run_image(const std::string& name, RunResult& result) {
  auto sim = load(name);
  result = sim->run(kUntilExit);
  return sim;
}

// ---- reset clock: loops, divides, straight sequences, SysTick, counters ----

// One run of the image serves every test of the suite.
class CoreTiming : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim_ = run_image("timing/timing_core", result_); }
  static void TearDownTestSuite() { sim_.reset(); }
  void SetUp() override { expect_exit(*sim_, result_, 0); }

  // Two-run spans exported as uint32_t name[2].
  static void expect_loop(const std::string& symbol, uint32_t expected) {
    expect_per_iteration(symbol, variable(*sim_, symbol, 0), variable(*sim_, symbol, 1),
                         variable(*sim_, "timing_n1"), variable(*sim_, "timing_n2"), expected);
  }

  static std::unique_ptr<Simulator> sim_;
  static RunResult result_;
};
std::unique_ptr<Simulator> CoreTiming::sim_;
RunResult CoreTiming::result_;

TEST_F(CoreTiming, LoopIterationsCostTheSumOfTheirInstructions) {
  // Every loop starts word-aligned: bne's refill is 1 even to a 32-bit
  // instruction.
  const uint32_t bne = taken(kP);
  struct Case {
    const char* symbol;
    uint32_t cycles;
  };
  const Case cases[] = {
      // subs, bne
      {"cyc_subs_bne", kAlu + bne},
      // ldr, ldr pipelined behind it, subs, bne
      {"cyc_ldr_pair", kLoad + kLoadPipelined + kAlu + bne},
      // ldr, ldr from the address just loaded (no pipelining, stall), subs, bne
      {"cyc_ldr_chase", kLoad + kLoad + kAddressStall + kAlu + bne},
      // vdiv, subs, bne
      {"cyc_vdiv", kVdiv + kAlu + bne},
      // vmla, subs, bne
      {"cyc_vmla", kVmla + kAlu + bne},
      // vmul, subs, bne
      {"cyc_vmul", kVmul + kAlu + bne},
      // ldm of 4, stm of 4, subs, bne
      {"cyc_ldm_stm", multiple(4) + multiple(4) + kAlu + bne},
      // bl to a 16-bit push, push {r4-r7, lr}, pop {r4-r7, pc} (target from
      // memory), subs, bne
      {"cyc_call", taken(kP) + multiple(5) + pop_pc(5, refill(false, true)) + kAlu + bne},
      // add.w at a word-aligned address, subs, bne
      {"cyc_wide_aligned", kAlu + kAlu + bne},
      // add.w half-way into a word (two fetches), subs, bne
      {"cyc_wide_unaligned", kAlu + kAlu + taken(refill(true, false))},
      // cmp, it (folded), moveq, subs, bne
      {"cyc_it_fold", kAlu + kItFolded + kAlu + kAlu + bne},
  };
  for (const Case& c : cases) expect_loop(c.symbol, c.cycles);
}

TEST_F(CoreTiming, DividesStopEarlyBySizeOfQuotient) {
  struct Case {
    bool is_signed;
    uint32_t dividend, divisor;
  };
  const Case cases[] = {
      {false, 7, 3},                                   // 2 quotient bits: 2
      {false, 0xFFFFFFFFu, 1},                         // 32 bits: 12
      {false, 1000, 1},                                // 10 bits
      {false, 5, 7},                                   // dividend < divisor
      {false, 100, 0},                                 // divide by zero gives 0
      {true, static_cast<uint32_t>(-1000), 7},         // magnitudes: 8 bits
      {true, 0x80000000u, static_cast<uint32_t>(-1)},  // |INT_MIN|: 32 bits
      {true, static_cast<uint32_t>(-0x7FFFFFFF), static_cast<uint32_t>(-3)},  // 30 bits
      {true, 12345, static_cast<uint32_t>(-1)},                               // 14 bits
  };
  constexpr uint32_t kCases = sizeof cases / sizeof cases[0];
  ASSERT_EQ(variable(*sim_, "div_case_count"), kCases);
  for (uint32_t i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(variable(*sim_, "div_cases", 3 * i + 0), c.is_signed ? 1u : 0u) << "case " << i;
    ASSERT_EQ(variable(*sim_, "div_cases", 3 * i + 1), c.dividend) << "case " << i;
    ASSERT_EQ(variable(*sim_, "div_cases", 3 * i + 2), c.divisor) << "case " << i;
    // divide, subs, bne
    const uint32_t cycles = divide(c.is_signed, c.dividend, c.divisor) + kAlu + taken(kP);
    const std::string what =
        c.is_signed ? "sdiv " + std::to_string(static_cast<int32_t>(c.dividend)) + " / " +
                          std::to_string(static_cast<int32_t>(c.divisor))
                    : "udiv " + std::to_string(c.dividend) + " / " + std::to_string(c.divisor);
    expect_per_iteration(what, variable(*sim_, "div_cycles", 2 * i),
                         variable(*sim_, "div_cycles", 2 * i + 1), variable(*sim_, "timing_n1"),
                         variable(*sim_, "timing_n2"), cycles);
  }
}

TEST_F(CoreTiming, CycleCounterReadsBracketAStraightSequence) {
  // A CYCCNT load samples at its start: the span is the first load (after a
  // nop: not pipelined) plus everything up to the second.
  EXPECT_EQ(variable(*sim_, "straight_empty"), kLoad);
  // ldr CYCCNT, adds, muls, ldr, ldr pipelined, str, mov, ldr through the
  // register the mov wrote.
  EXPECT_EQ(variable(*sim_, "straight_mix"), kLoad + kAlu + kMul + kLoad + kLoadPipelined +
                                                 kStoreImm + kAlu + kLoad + kAddressStall);
}

TEST_F(CoreTiming, SysTickCountsTheSameCyclesAsCyccnt) {
  const uint32_t n1 = variable(*sim_, "timing_n1"), n2 = variable(*sim_, "timing_n2");
  // both_subs_bne[run][0] CYCCNT, [run][1] SysTick.
  const uint32_t cyc1 = variable(*sim_, "both_subs_bne", 0),
                 tick1 = variable(*sim_, "both_subs_bne", 1);
  const uint32_t cyc2 = variable(*sim_, "both_subs_bne", 2),
                 tick2 = variable(*sim_, "both_subs_bne", 3);
  // subs, bne
  expect_per_iteration("subs/bne by SysTick", tick1, tick2, n1, n2, kAlu + taken(kP));
  expect_per_iteration("subs/bne by CYCCNT", cyc1, cyc2, n1, n2, kAlu + taken(kP));
  EXPECT_EQ(tick1, cyc1) << n1 << " iterations";
  EXPECT_EQ(tick2, cyc2) << n2 << " iterations";
}

TEST_F(CoreTiming, EventCountersAddUpToTheInstructionsExecuted) {
  const uint32_t n1 = variable(*sim_, "counter_n1"), n2 = variable(*sim_, "counter_n2");
  enum { kCyc, kCpi, kExc, kSleep, kLsu, kFold, kCounters };
  const char* const names[kCounters] = {"CYCCNT",   "CPICNT", "EXCCNT",
                                        "SLEEPCNT", "LSUCNT", "FOLDCNT"};
  struct Case {
    const char* symbol;
    uint32_t per_iteration[kCounters];
    uint32_t instructions;
  };
  const uint32_t bne = taken(kP);
  const Case cases[] = {
      // ldr (1 beyond its first cycle), ldr pipelined, subs, bne (refill)
      {"cnt_ldr_pair", {kLoad + kLoadPipelined + kAlu + bne, kP, 0, 0, kLoad - 1, 0}, 4},
      // vdiv (13 beyond its first), subs, bne
      {"cnt_vdiv", {kVdiv + kAlu + bne, kVdiv - 1 + kP, 0, 0, 0, 0}, 3},
      // cmp, it (folded), moveq, subs, bne
      {"cnt_it_fold", {kAlu + kItFolded + kAlu + kAlu + bne, kP, 0, 0, 0, 1}, 5},
  };
  for (const Case& c : cases) {
    uint32_t per[kCounters];
    for (int k = 0; k < kCounters; ++k) {
      // The 8-bit counters: the difference modulo 256.
      const uint32_t mask = k == kCyc ? 0xFFFFFFFFu : 0xFFu;
      const uint32_t d1 = variable(*sim_, c.symbol, k),
                     d2 = variable(*sim_, c.symbol, kCounters + k);
      const uint32_t diff = (d2 - d1) & mask;
      EXPECT_EQ(diff, c.per_iteration[k] * (n2 - n1))
          << c.symbol << " " << names[k] << ": " << d1 << " over " << n1 << " iterations, " << d2
          << " over " << n2 << ", expected " << c.per_iteration[k] << " per iteration";
      per[k] = diff / (n2 - n1);
    }
    EXPECT_EQ(per[kCyc] - per[kCpi] - per[kExc] - per[kSleep] - per[kLsu] + per[kFold],
              c.instructions)
        << c.symbol << ": instructions per iteration from the counters";
  }
}

// ---- exceptions ----

class ExceptionTiming : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim_ = run_image("timing/timing_exceptions", result_); }
  static void TearDownTestSuite() { sim_.reset(); }
  void SetUp() override { expect_exit(*sim_, result_, 0); }

  // CYCCNT {before the pending store, PendSV's first instruction, SysTick's
  // first instruction, after the isb}.
  static std::vector<uint32_t> samples(const std::string& symbol) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < 4; ++i) v.push_back(variable(*sim_, symbol, i));
    return v;
  }

  static std::unique_ptr<Simulator> sim_;
  static RunResult result_;
};
std::unique_ptr<Simulator> ExceptionTiming::sim_;
RunResult ExceptionTiming::result_;

constexpr uint32_t kNotRun = 0xFFFFFFFFu;
// Before the exception: the CYCCNT load (after a nop), the store that pends
// it, and the dsb and isb that end the block, after which it is taken.
constexpr uint32_t kUntilTaken = kLoad + kStoreImm + kBarrier + kBarrier;
// A handler: ldr CYCCNT, str, bx lr.
constexpr uint32_t kHandlerRest = kLoad + kStoreImm + kExcReturnInsn;
// Back in the thread: the return lands on the final CYCCNT load.
constexpr uint32_t kAfterReturn = 0;

TEST_F(ExceptionTiming, PendSvEntryAndReturn) {
  const std::vector<uint32_t> t = samples("exc_pendsv");
  ASSERT_NE(t[1], kNotRun) << "PendSV never ran";
  EXPECT_EQ(t[2], kNotRun) << "SysTick ran";
  EXPECT_EQ(t[1] - t[0], kUntilTaken + kEntry) << "to the handler's first instruction";
  EXPECT_EQ(t[3] - t[1], kHandlerRest + kReturn + kAfterReturn)
      << "from the handler's first instruction";
  EXPECT_EQ(t[3] - t[0], kUntilTaken + kEntry + kHandlerRest + kReturn + kAfterReturn)
      << "around the pend";
}

TEST_F(ExceptionTiming, SysTickTailChainsAfterPendSv) {
  const std::vector<uint32_t> t = samples("exc_chain");
  ASSERT_NE(t[1], kNotRun) << "PendSV never ran";
  ASSERT_NE(t[2], kNotRun) << "SysTick never ran";
  EXPECT_EQ(t[1] - t[0], kUntilTaken + kEntry) << "to PendSV";
  EXPECT_EQ(t[2] - t[1], kHandlerRest + kTailChain) << "PendSV to SysTick";
  EXPECT_EQ(t[3] - t[2], kHandlerRest + kReturn + kAfterReturn) << "SysTick to the thread";
  EXPECT_EQ(t[3] - t[0], kUntilTaken + kEntry + kHandlerRest + kTailChain + kHandlerRest + kReturn +
                             kAfterReturn)
      << "around the pend";
}

// ---- flash wait states and the ART accelerator at 84 MHz ----

TEST(FlashTiming, LinesFetchedFromTheArrayCostTheLatency) {
  RunResult result;
  auto sim = run_image("timing/timing_flash", result);
  expect_exit(*sim, result, 0);

  enum Loop : uint32_t { kLine1, kLine2, kLiteral };
  // Cycles of an iteration with no wait states, and the 16-byte lines its
  // body fills.
  const uint32_t bne = taken(kP);
  const uint32_t body[] = {6 * kAlu + kAlu + bne, 14 * kAlu + kAlu + bne, kLoad + kAlu + bne};
  const uint32_t lines[] = {1, 2, 1};

  struct Case {
    const char* name;
    Loop loop;
    bool in_sram;
    uint32_t acr;  // LATENCY 2 and these bits
  };
  const Case cases[] = {
      {"one line, no cache, no prefetch", kLine1, false, 0},
      {"two lines, no cache, no prefetch", kLine2, false, 0},
      {"one line, prefetch", kLine1, false, kAcrPrften},
      {"two lines, prefetch", kLine2, false, kAcrPrften},
      {"one line, instruction cache", kLine1, false, kAcrIcen},
      {"two lines, instruction cache", kLine2, false, kAcrIcen},
      {"one line, ART", kLine1, false, kAcrArt},
      {"two lines, ART", kLine2, false, kAcrArt},
      {"one line in SRAM", kLine1, true, 0},
      {"two lines in SRAM", kLine2, true, 0},
      {"literal load, data cache off", kLiteral, false, kAcrIcen | kAcrPrften},
      {"literal load, data cache on", kLiteral, false, kAcrArt},
      {"literal load in SRAM", kLiteral, true, 0},
  };
  constexpr uint32_t kCases = sizeof cases / sizeof cases[0];
  ASSERT_EQ(variable(*sim, "flash_case_count"), kCases);
  const uint32_t n1 = variable(*sim, "timing_n1"), n2 = variable(*sim, "timing_n2");
  for (uint32_t i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(variable(*sim, "flash_cases", 3 * i + 0), c.loop) << c.name;
    ASSERT_EQ(variable(*sim, "flash_cases", 3 * i + 1), c.in_sram ? 1u : 0u) << c.name;
    ASSERT_EQ(variable(*sim, "flash_cases", 3 * i + 2), kLatency | c.acr) << c.name;

    // Lines read from the flash array per iteration once the loop runs: none
    // from SRAM or with the instruction cache, nor for a one-line loop (its
    // branch lands in the line being executed, which the flash interface
    // holds); with prefetch only the branch target's line (the next ones come
    // from the prefetch buffer, which the taken branch discards); else every
    // line of the body.
    const uint32_t fetches = c.in_sram || (c.acr & kAcrIcen) || lines[c.loop] == 1 ? 0
                             : c.acr & kAcrPrften                                   ? 1
                                                                                    : lines[c.loop];
    // The literal from flash: a data read of the array unless the data cache
    // holds it.
    const uint32_t data_reads = c.loop == kLiteral && !c.in_sram && !(c.acr & kAcrDcen) ? 1 : 0;
    expect_per_iteration(c.name, variable(*sim, "flash_cycles", 2 * i),
                         variable(*sim, "flash_cycles", 2 * i + 1), n1, n2,
                         body[c.loop] + (fetches + data_reads) * kLatency);
  }
}

// ---- a CYCCNT busy wait at 84 MHz seen on the LED ----

TEST(DelayTiming, LedPulseLastsTheDelayWithinOnePollingPass) {
  auto sim = load("timing/timing_delay");
  const RunResult result = sim->run(until(50 * f411::kPsPerMs));
  expect_exit(*sim, result, 0);
  const std::vector<Simulator::LedEvent> events = sim->led_events();
  ASSERT_EQ(events.size(), 4u) << "two pulses: on, off, on, off"
                               << (events.size() == 1 ? " (the first pulse never ended)" : "");
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].on, i % 2 == 0) << i;

  constexpr uint32_t kHclkMhz = 84;
  const uint32_t delay_cycles = kHclkMhz * variable(*sim, "pulse_us");
  // From the LED-on store to the CYCCNT load that takes the start: str, bl,
  // movs, muls, ldr of the address from the literal pool.
  constexpr uint32_t kBefore = kStoreImm + taken(kP) + kAlu + kMul + kLoad;
  // From the CYCCNT load that ends the wait to the LED-off store: ldr, subs,
  // cmp, blo not taken, bx lr (target from a register).
  constexpr uint32_t kAfter = kLoad + kAlu + kAlu + kNotTaken + taken(refill(false, true));
  // One pass of the polling loop: ldr, subs, cmp, blo taken.
  constexpr uint32_t kPass = kLoad + kAlu + kAlu + taken(kP);

  for (std::size_t pulse = 0; pulse < 2; ++pulse) {
    const uint64_t on_ns = events[2 * pulse + 1].time_ns - events[2 * pulse].time_ns;
    SCOPED_TRACE("pulse " + std::to_string(pulse) + ": " + std::to_string(on_ns) + " ns");
    EXPECT_GE(on_ns * kHclkMhz, uint64_t{delay_cycles} * 1000) << "shorter than the delay";
    if (pulse == 0) continue;  // the first pulse also fills the flash caches
    // Whole cycles (time_ns truncates each event time to the nanosecond).
    const uint64_t on_cycles = (on_ns * kHclkMhz + 500) / 1000;
    const uint64_t waited = on_cycles - kBefore - kAfter;
    EXPECT_GE(waited, delay_cycles);
    EXPECT_LT(waited, delay_cycles + kPass);
  }
}

// ---- ITM stimulus port 0 through --itm ----

TEST(Itm, Port0TextGoesToTheItmFile) {
  const std::string file = f411test::temp_dir() + "/itm.txt";
  const f411test::CommandResult r =
      f411test::run_f411sim(f411test::image("timing/timing_itm") + " --time 1s --itm " + file);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(f411test::read_file(file), "itm says hi\n") << r.err;
}

TEST(Itm, DashSendsPort0TextToStderr) {
  const f411test::CommandResult r =
      f411test::run_f411sim(f411test::image("timing/timing_itm") + " --time 1s --itm -");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("itm says hi\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("itm says hi"), std::string::npos) << "on stdout: " << r.out;
}

}  // namespace
