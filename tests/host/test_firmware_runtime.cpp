// The firmware's runtime units on the simulated board: system calls and heap
// (syscalls.c, sysmem.c) and the core exception handlers (stm32f4xx_it.c),
// each in an image over the firmware's own start-up and linker script; and
// the heap and stack of the firmware image itself.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "support.h"

using namespace f411test;
using f411::RunResult;
using f411::StopReason;

namespace {

constexpr uint64_t kPsPerMs = 1000000000ull;
constexpr uint32_t kRamStart = 0x20000000u;
constexpr uint32_t kRamTop = kRamStart + 128u * 1024u;
constexpr uint32_t kStackReserve = 0x400u;
constexpr uint32_t kHeapLimit = kRamTop - kStackReserve;
constexpr uint32_t kSbrkFailed = 0xFFFFFFFFu;  // (void*)-1
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr uint32_t kEnomem = 12, kEinval = 22, kSIfchr = 0020000;

std::string sent_bytes(const f411::Simulator& sim) {
  std::string s;
  const uint32_t n = variable(sim, "out_count");
  for (uint32_t i = 0; i < n && i < 64; i++) s += static_cast<char>(variable(sim, "out_bytes", i));
  return s;
}

}  // namespace

TEST(FirmwareSyscalls, HeapBreakStartsAtEndAndStopsAtTheStackReserve) {
  auto sim = load("fw/fw_syscalls");
  sim->run(until(20 * kPsPerMs));
  ASSERT_EQ(variable(*sim, "checks_done"), 1u) << sim->function_at(sim->pc());
  const uint32_t end = address_of(*sim, "_end");
  ASSERT_GT(end, kRamStart);
  ASSERT_LT(end, kHeapLimit);

  EXPECT_EQ(variable(*sim, "sbrk_first"), end);
  EXPECT_EQ(variable(*sim, "sbrk_second"), end);   // increment 0 moves nothing
  EXPECT_EQ(variable(*sim, "sbrk_exact"), end);    // returns the old break
  EXPECT_EQ(variable(*sim, "sbrk_at_limit"), kHeapLimit);
  EXPECT_EQ(variable(*sim, "sbrk_over"), kSbrkFailed);
  EXPECT_EQ(variable(*sim, "sbrk_over_errno"), kEnomem);
  EXPECT_EQ(variable(*sim, "sbrk_after"), kHeapLimit);
}

TEST(FirmwareSyscalls, WriteSendsEveryDescriptorInOrderAndReturnsTheCount) {
  auto sim = load("fw/fw_syscalls");
  sim->run(until(20 * kPsPerMs));
  ASSERT_EQ(variable(*sim, "checks_done"), 1u);
  struct Case {
    int fd;
    std::string text;
  };
  const Case cases[] = {{1, "out:1\n"}, {2, "err:2\r\n"}, {7, "seven"}};
  std::string expected;
  for (size_t i = 0; i < 3; i++) {
    expected += cases[i].text;
    EXPECT_EQ(variable(*sim, "write_ret", i), cases[i].text.size()) << "fd " << cases[i].fd;
  }
  EXPECT_EQ(variable(*sim, "count_after_writes"), expected.size());
  EXPECT_EQ(sent_bytes(*sim), expected);
  // len 0: returns 0, sends nothing.
  EXPECT_EQ(variable(*sim, "write_ret", 3), 0u);
  EXPECT_EQ(variable(*sim, "count_after_empty"), expected.size());
}

TEST(FirmwareSyscalls, DescriptorsAreTerminalsAndProcessStubsFail) {
  auto sim = load("fw/fw_syscalls");
  sim->run(until(20 * kPsPerMs));
  ASSERT_EQ(variable(*sim, "checks_done"), 1u);
  for (uint32_t i = 0; i < 3; i++) {  // descriptors 0, 1, 9
    EXPECT_EQ(variable(*sim, "fstat_ret", i), 0u) << i;
    EXPECT_EQ(variable(*sim, "fstat_mode", i), kSIfchr) << i;
    EXPECT_EQ(variable(*sim, "isatty_ret", i), 1u) << i;
  }
  EXPECT_EQ(variable(*sim, "kill_r_ret"), kMinusOne);
  EXPECT_EQ(variable(*sim, "kill_r_errno"), kEinval);
  EXPECT_EQ(variable(*sim, "kill_ret"), kMinusOne);
  EXPECT_EQ(variable(*sim, "kill_errno"), kEinval);
  EXPECT_EQ(variable(*sim, "getpid_ret"), 1u);
}

TEST(FirmwareSyscalls, AbortStaysInExitWithTheTickRunning) {
  auto sim = load("fw/fw_syscalls");
  sim->run(until(20 * kPsPerMs));
  ASSERT_EQ(variable(*sim, "checks_done"), 1u);
  const uint32_t tick1 = variable(*sim, "uwTick");
  EXPECT_EQ(sim->function_at(sim->pc()), "_exit");
  const RunResult r = sim->run(until(60 * kPsPerMs));
  EXPECT_EQ(r.reason, StopReason::kTimeLimit);
  EXPECT_FALSE(sim->halted());
  EXPECT_EQ(sim->function_at(sim->pc()), "_exit");
  const uint32_t tick2 = variable(*sim, "uwTick");
  // 40 ms more of a 1 ms tick.
  EXPECT_GE(tick2, tick1 + 39u);
  EXPECT_LE(tick2, tick1 + 41u);
}

TEST(FirmwareHandlers, SvcReturnsToTheNextInstructionAndChangesNothing) {
  auto sim = load("fw/fw_handlers");
  sim->run(until(50 * kPsPerMs));
  EXPECT_EQ(variable(*sim, "svc_returned"), 1u);
  const uint32_t values[6] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
  for (uint32_t i = 0; i < 6; i++) {
    EXPECT_EQ(variable(*sim, "svc_regs_before", i), values[i]) << "r" << (4 + i);
    EXPECT_EQ(variable(*sim, "svc_regs_after", i), values[i]) << "r" << (4 + i);
  }
  EXPECT_EQ(variable(*sim, "svc_sp_after"), variable(*sim, "svc_sp_before"));
}

TEST(FirmwareHandlers, UnmappedLoadStopsInHardFaultWithTheTickFrozen) {
  auto sim = load("fw/fw_handlers");
  const RunResult r = sim->run(until(50 * kPsPerMs));
  ASSERT_EQ(r.reason, StopReason::kHalted);
  EXPECT_TRUE(sim->halted());
  EXPECT_EQ(sim->function_at(sim->pc()), "HardFault_Handler");
  EXPECT_EQ(variable(*sim, "after_fault"), 0u);
  const uint32_t before = variable(*sim, "ticks_before_fault");
  ASSERT_GE(before, 5u);  // the tick ran before the fault
  const uint32_t tick1 = variable(*sim, "uwTick");
  EXPECT_LE(tick1 - before, 1u);
  sim->run(until(100 * kPsPerMs));
  EXPECT_TRUE(sim->halted());
  EXPECT_EQ(sim->function_at(sim->pc()), "HardFault_Handler");
  EXPECT_EQ(variable(*sim, "uwTick"), tick1);
}

TEST(FirmwareImage, StdoutBufferComesFromTheHeapAtTheGreeting) {
  auto sim = std::make_unique<f411::Simulator>(std::string(F411_FW_DIR) + "/firmware.elf");
  const uint32_t end = address_of(*sim, "_end");
  const uint32_t brk_addr = address_of(*sim, "__sbrk_heap_end");
  const auto break_after_lines = [&](uint64_t lines) {
    f411::RunLimits limits;
    limits.lines = lines;
    EXPECT_EQ(sim->run(limits).reason, StopReason::kLineLimit) << lines;
    return sim->read_word(brk_addr).value();
  };
  // The test message (two line feeds): the static initialisers and the
  // standard error stream have taken their blocks already.
  const uint32_t before_greeting = break_after_lines(2);
  EXPECT_GT(before_greeting, end);
  // The greeting takes the standard output's 1024-byte buffer (with the
  // allocator's header) and, for its number, the stream's cached punctuation
  // data: a few hundred bytes at most besides the buffer.
  const uint32_t after_greeting = break_after_lines(3);
  EXPECT_GE(after_greeting - before_greeting, 1024u);
  EXPECT_LE(after_greeting - before_greeting, 1024u + 512u);
  // One cycle of 20 steps: the formatter's scratch blocks, then no more.
  const uint32_t after_cycle = break_after_lines(3 + 20);
  EXPECT_GE(after_cycle, after_greeting);
  EXPECT_LT(after_cycle - after_greeting, 1024u);
  for (uint64_t ms : {3000u, 6000u}) {
    sim->run(until(ms * kPsPerMs));
    ASSERT_FALSE(sim->halted()) << sim->halt_reason();
    EXPECT_EQ(sim->read_word(brk_addr).value(), after_cycle) << ms << " ms";
    EXPECT_LT(after_cycle, kHeapLimit);
    EXPECT_GT(sim->stack_min(), after_cycle) << ms << " ms";
  }
}
