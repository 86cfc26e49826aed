// The simulator's debugging interface: breakpoints, single steps and
// watchpoints must leave the firmware's execution exactly as it is without
// them, and stop where a debugger expects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support.h"

namespace {

using f411::StopReason;

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

TEST(Debug, BreakpointsStopBeforeTheInstructionAndChangeNothing) {
  const uint64_t kUntil = 350 * f411::kPsPerMs;  // bring-up and three step lines
  f411::Simulator plain(firmware());
  plain.run(f411test::until(kUntil));

  f411::Simulator sim(firmware());
  const uint32_t tick_fn = f411test::address_of(sim, "HAL_IncTick") & ~1u;
  const uint32_t invoke = f411test::address_of(sim, "_ZN6tflite16MicroInterpreter6InvokeEv") & ~1u;
  sim.add_breakpoint(tick_fn);
  sim.add_breakpoint(invoke);
  int ticks = 0, invokes = 0;
  uint64_t last_instructions = 0;
  for (;;) {
    const f411::RunResult r = sim.run(f411test::until(kUntil));
    if (r.reason != StopReason::kBreakpoint) {
      EXPECT_EQ(r.reason, StopReason::kTimeLimit);
      break;
    }
    const uint32_t pc = sim.pc();
    ASSERT_TRUE(pc == tick_fn || pc == invoke) << std::hex << pc;
    (pc == tick_fn ? ticks : invokes)++;
    EXPECT_GT(sim.instructions(), last_instructions);  // every stop made progress
    last_instructions = sim.instructions();
  }
  EXPECT_GE(ticks, 340);
  EXPECT_LE(ticks, 350);
  EXPECT_EQ(invokes, 4);  // steps at about 0, 104, 208 and 312 ms
  // Same instructions, same time, same console bytes as the undisturbed run.
  EXPECT_EQ(sim.instructions(), plain.instructions());
  EXPECT_EQ(sim.time_ns(), plain.time_ns());
  EXPECT_EQ(sim.console(), plain.console());
  EXPECT_EQ(f411test::variable(sim, "uwTick"), f411test::variable(plain, "uwTick"));
}

TEST(Debug, ABreakpointInsideAWaitingLoopStopsEveryPass) {
  // Where bench_tick waits for the next tick: a run's end between ticks.
  auto probe = f411test::load("bench_tick");
  probe->run(f411test::until(5 * f411::kPsPerMs + 500 * f411::kPsPerUs));
  const uint32_t in_loop = probe->pc() & ~1u;

  auto sim = f411test::load("bench_tick");
  sim->add_breakpoint(in_loop);
  ASSERT_EQ(sim->run(f411test::until(10 * f411::kPsPerMs)).reason, StopReason::kBreakpoint);
  // The loop is not skipped ahead past the breakpoint: each pass stops there.
  for (int pass = 0; pass < 50; ++pass) {
    const uint64_t instructions = sim->instructions(), ns = sim->time_ns();
    ASSERT_EQ(sim->run(f411test::until(10 * f411::kPsPerMs)).reason, StopReason::kBreakpoint);
    EXPECT_EQ(sim->pc() & ~1u, in_loop);
    EXPECT_LE(sim->instructions() - instructions, 10u) << "pass " << pass;
    EXPECT_LT(sim->time_ns() - ns, 1000u) << "pass " << pass;
  }
}

TEST(Debug, StepsExecuteOneInstructionEach) {
  f411::Simulator sim(firmware());
  const uint32_t reset = f411test::address_of(sim, "Reset_Handler") & ~1u;
  ASSERT_EQ(sim.pc(), reset);
  f411::RunLimits step;
  step.step = true;
  uint32_t prev_pc = sim.pc();
  for (int i = 1; i <= 200; ++i) {
    ASSERT_EQ(sim.run(step).reason, StopReason::kStep) << i;
    EXPECT_EQ(sim.instructions(), static_cast<uint64_t>(i)) << i;
    EXPECT_NE(sim.pc(), prev_pc) << i;  // no instruction of start-up branches to itself
    prev_pc = sim.pc();
  }
  // The first two set the stack pointer from the vector table's word.
  f411::Simulator again(firmware());
  again.run(step);
  again.run(step);
  EXPECT_EQ(again.core_register(13).value(), 0x20020000u);
}

TEST(Debug, WatchpointStopsAfterTheStoreAtTheNextInstruction) {
  f411::Simulator sim(firmware());
  const uint32_t tick = f411test::address_of(sim, "uwTick");
  sim.add_watchpoint(tick, 4, f411::Simulator::Watch::kWrite);
  // The first write is the start-up code clearing .bss.
  ASSERT_EQ(sim.run(f411test::until(f411::kPsPerS)).reason, StopReason::kWatchpoint);
  EXPECT_EQ(sim.function_at(sim.pc()), "Reset_Handler");
  EXPECT_EQ(sim.read_word(tick).value(), 0u);
  uint32_t expected = 1;
  for (int i = 0; i < 5; ++i, ++expected) {
    ASSERT_EQ(sim.run(f411test::until(f411::kPsPerS)).reason, StopReason::kWatchpoint);
    EXPECT_EQ(sim.last_watch_hit().address, tick);
    EXPECT_EQ(sim.read_word(tick).value(), expected);
    EXPECT_EQ(sim.function_at(sim.pc()), "HAL_IncTick");  // still inside the handler
    EXPECT_NE(sim.ipsr(), 0u);
  }
  // A read watchpoint on the same word stops in the code that polls it.
  ASSERT_TRUE(sim.remove_watchpoint(tick, 4, f411::Simulator::Watch::kWrite));
  sim.add_watchpoint(tick, 4, f411::Simulator::Watch::kRead);
  ASSERT_EQ(sim.run(f411test::until(f411::kPsPerS)).reason, StopReason::kWatchpoint);
  EXPECT_EQ(sim.last_watch_hit().kind, f411::Simulator::Watch::kRead);
  ASSERT_TRUE(sim.remove_watchpoint(tick, 4, f411::Simulator::Watch::kRead));
  EXPECT_EQ(sim.run(f411test::until(sim.time_ns() * 1000 + 10 * f411::kPsPerMs)).reason,
            StopReason::kTimeLimit);
}

TEST(Debug, MemoryAndRegistersAsTheDebuggerSeesThem) {
  f411::Simulator sim(firmware());
  sim.run(f411test::until(10 * f411::kPsPerMs));
  // Flash through its alias at 0 and at its address; a device register.
  uint8_t at0[8], at8[8];
  ASSERT_TRUE(sim.read_memory(0, at0, 8));
  ASSERT_TRUE(sim.read_memory(0x08000000, at8, 8));
  EXPECT_EQ(0, std::memcmp(at0, at8, 8));
  uint8_t cfgr[4];
  ASSERT_TRUE(sim.read_memory(0x40023808, cfgr, 4));
  EXPECT_EQ(cfgr[0] & 0xF, 0xA);  // SW = SWS = PLL
  // Nothing behind these: refused, not a crash.
  uint8_t b[4];
  EXPECT_FALSE(sim.read_memory(0xFFFFFFFC, b, 4));
  EXPECT_FALSE(sim.read_memory(0x60000000, b, 4));
  // A variable written by the debugger is what the firmware then sees.
  const uint32_t tick = f411test::address_of(sim, "uwTick");
  const uint8_t big[4] = {0x00, 0x00, 0x10, 0x00};  // 0x100000
  ASSERT_TRUE(sim.write_memory(tick, big, 4));
  sim.run(f411test::until(15 * f411::kPsPerMs));
  EXPECT_GE(f411test::variable(sim, "uwTick"), 0x100000u + 4u);
  // Registers: PC and xPSR's Thumb bit; an FP register written and read back.
  EXPECT_EQ(sim.core_register(15).value(), sim.pc());
  EXPECT_TRUE(sim.core_register(16).value() & (1u << 24));
  ASSERT_TRUE(sim.set_core_register(33, 0x3FC00000u));  // s1 = 1.5
  EXPECT_EQ(sim.core_register(33).value(), 0x3FC00000u);
  EXPECT_FALSE(sim.core_register(64).has_value());
  // Reset: back at the reset vector, clocks from reset, time going on.
  const uint64_t before = sim.time_ns();
  sim.reset();
  EXPECT_EQ(sim.pc(), f411test::address_of(sim, "Reset_Handler") & ~1u);
  EXPECT_EQ(sim.core_register(13).value(), 0x20020000u);
  EXPECT_EQ(sim.hclk_hz(), 16000000u);
  EXPECT_EQ(sim.time_ns(), before);
  sim.run(f411test::until((before + 20'000'000) * 1000));
  EXPECT_EQ(sim.hclk_hz(), 84000000u);  // the firmware brought the clocks up again
  EXPECT_TRUE(sim.faults_seen().empty());
}

}  // namespace
