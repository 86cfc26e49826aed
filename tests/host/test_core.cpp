// The simulator as a library: the target test images run to their end and
// the test reads back what they observed (semihosting output, symbols) and
// what the simulator saw (halt, registers, time).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulator.h"
#include "support.h"

namespace {

using f411test::load;
using f411test::until;
using f411test::address_of;
using f411test::variable;
using f411test::reg;
using f411test::expect_exit;
using f411::RunLimits;
using f411::RunResult;
using f411::Simulator;
using f411::StopReason;

// These are bits of the combined CFSR word. BusFault status starts at bit 8 and UsageFault status
// at bit 16, so NOCP, bit 3 of the UsageFault part, is bit 19.
constexpr uint32_t kCfsrPreciserr = 1u << 9;
constexpr uint32_t kCfsrBfarvalid = 1u << 15;
constexpr uint32_t kCfsrNocp = 1u << 19;
constexpr uint32_t kHfsrForced = 1u << 30;
constexpr uint32_t kHardFaultException = 3;

// Generous bound for images that end on their own.
const RunLimits kUntilExit = until(1 * f411::kPsPerS);

// A NUL-terminated string in guest memory.
std::string string_at(const Simulator& sim, uint32_t address) {
  // Memory is read a word at a time and split low byte first: 0x00006968 yields 'h', 'i', then the
  // terminator. The whole word holding the terminator must be readable.
  std::string s;
  for (;; address += 4) {
    const std::optional<uint32_t> w = sim.read_word(address);
    // Without this a string with no terminator would have no defined end; the exception fails the
    // calling test.
    if (!w) throw std::runtime_error("string runs outside guest memory");
    for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>((*w >> (8 * i)) & 0xFF);
      if (c == '\0') return s;
      s += c;
    }
  }
}

TEST(FloatIrq, ResultsSurviveThousandsOfInterruptsThatTrashTheFrame) {
  auto sim = load("float_irq");
  const RunResult r = sim->run(kUntilExit);
  expect_exit(*sim, r, 0);
  EXPECT_NE(sim->semihost_output().find("results identical"), std::string::npos)
      << sim->semihost_output();

  const uint32_t ticks = variable(*sim, "irq_ticks");
  // A floor on the tick count, so that "results identical" cannot come from a run that was hardly
  // interrupted.
  EXPECT_GE(ticks, 1000u);
  // The count the image printed must match the variable left in its memory.
  EXPECT_NE(sim->semihost_output().find("float_irq: " + std::to_string(ticks) + " ticks\n"),
            std::string::npos)
      << sim->semihost_output();
}

// The image records the handler count at each stage and the test reads it back afterwards: 0 while
// masked, with the tick pending, then exactly 1 after cpsie. Pending is a single bit, so ticks
// missed while masked do not add up.
TEST(Primask, HoldsSysTickOffUntilCpsie) {
  auto sim = load("primask");
  const RunResult r = sim->run(kUntilExit);
  expect_exit(*sim, r, 0);
  EXPECT_EQ(variable(*sim, "primask_while_masked"), 0u) << "handler ran with PRIMASK set";
  EXPECT_EQ(variable(*sim, "primask_pending"), 1u) << "ICSR.PENDSTSET not set while masked";
  EXPECT_EQ(variable(*sim, "primask_after_cpsie"), 1u)
      << "the pended tick is taken once, right after cpsie i";
  EXPECT_FALSE(sim->primask());
}

TEST(UnmappedLoad, HaltsInHardFaultWithBusFaultRecorded) {
  auto sim = load("unmapped_load");
  const RunResult r = sim->run(kUntilExit);
  // The image does not exit by itself here: the run has to end because the simulator saw the core
  // halt.
  ASSERT_EQ(r.reason, StopReason::kHalted) << sim->semihost_output();
  EXPECT_TRUE(sim->halted());
  EXPECT_NE(sim->halt_reason().find("HardFault_Handler"), std::string::npos) << sim->halt_reason();
  EXPECT_EQ(sim->function_at(sim->pc()), "HardFault_Handler");
  // Bit 0 of a function's address marks Thumb state and is not part of the location, so it is
  // masked on both sides. Equality means the core stopped at the handler's first instruction.
  EXPECT_EQ(sim->pc() & ~1u, address_of(*sim, "HardFault_Handler") & ~1u);
  EXPECT_EQ(sim->ipsr(), kHardFaultException);

  EXPECT_TRUE(reg(*sim, "SCB.HFSR") & kHfsrForced);
  const uint32_t cfsr = reg(*sim, "SCB.CFSR");
  EXPECT_TRUE(cfsr & kCfsrPreciserr) << std::hex << cfsr;
  EXPECT_TRUE(cfsr & kCfsrBfarvalid) << std::hex << cfsr;
  EXPECT_EQ(reg(*sim, "SCB.BFAR"), variable(*sim, "fault_address"));
}

// Until CPACR grants access to the FPU, an FP instruction raises a UsageFault, which becomes a
// HardFault when its own handler is not enabled. A count of exactly 1 together with exit status 0
// shows that the repeated instruction did not fault again.
TEST(FpBeforeCpacr, RaisesNocpUsageFaultEscalatedToHardFault) {
  auto sim = load("fp_before_cpacr");
  const RunResult r = sim->run(kUntilExit);
  expect_exit(*sim, r, 0);
  EXPECT_EQ(variable(*sim, "hardfaults"), 1u);
  EXPECT_TRUE(variable(*sim, "seen_cfsr") & kCfsrNocp) << sim->semihost_output();
  EXPECT_TRUE(variable(*sim, "seen_hfsr") & kHfsrForced) << sim->semihost_output();
  // The frame's return address is the FP instruction, which then ran again.
  EXPECT_EQ(variable(*sim, "fault_pc"), address_of(*sim, "fp_insn") & ~1u);
}

TEST(RccSwitch, ReadyBitsAndSwsFollowTheWrites) {
  auto sim = load("rcc_switch");
  // This image is meant to keep running, so the time limit is the expected end and an exit means
  // that a wait failed.
  const RunResult r = sim->run(until(20 * f411::kPsPerMs));
  ASSERT_EQ(r.reason, StopReason::kTimeLimit)
      << "exit " << r.exit_code << ": a ready bit never came";
  ASSERT_EQ(variable(*sim, "rcc_switched"), 1u);

  EXPECT_EQ(variable(*sim, "rcc_hsirdy_at_reset"), 1u);
  EXPECT_EQ(variable(*sim, "rcc_sws_at_reset"), 0u) << "SWS is HSI after reset";
  // The PLL needs time to lock, so the first read after switching it on must still show it not
  // ready, and the image must poll at least once.
  EXPECT_EQ(variable(*sim, "rcc_pllrdy_after_on"), 0u) << "PLL locked at once";
  EXPECT_GT(variable(*sim, "rcc_pll_polls"), 0u);
  EXPECT_EQ(variable(*sim, "rcc_pllrdy_final"), 1u);
  EXPECT_EQ(variable(*sim, "rcc_sws_while_locking"), 0u) << "SWS left HSI before PLLRDY";
  EXPECT_EQ(variable(*sim, "rcc_sws_before_switch"), 0u);
  EXPECT_EQ(variable(*sim, "rcc_sws_after_switch"), 2u) << "SWS shows the PLL";

  EXPECT_EQ(sim->hclk_hz(), 84000000u);
  EXPECT_EQ((reg(*sim, "RCC.CFGR") >> 2) & 3u, 2u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();
}

TEST(RccSwitch, SysTickAt84MHzTicksEveryMillisecond) {
  auto sim = load("rcc_switch");
  constexpr uint64_t kStartMs = 10, kSpanMs = 200;
  // The first 10 ms get the clock switch out of the way, so that only ticks at 84 MHz are counted.
  ASSERT_EQ(sim->run(until(kStartMs * f411::kPsPerMs)).reason, StopReason::kTimeLimit);
  ASSERT_EQ(variable(*sim, "rcc_switched"), 1u);
  const uint32_t before = variable(*sim, "ms_ticks");

  // Limits are absolute simulated times, not spans: this run resumes at 10 ms and ends at 210 ms.
  ASSERT_EQ(sim->run(until((kStartMs + kSpanMs) * f411::kPsPerMs)).reason, StopReason::kTimeLimit);
  // The limit ends the run at the first instruction boundary past it.
  EXPECT_GE(sim->time_ns(), (kStartMs + kSpanMs) * 1000000u);
  EXPECT_LT(sim->time_ns(), (kStartMs + kSpanMs) * 1000000u + 1000u);
  const uint32_t after = variable(*sim, "ms_ticks");
  // The window's edges need not line up with the ticks, so one more or one fewer is accepted.
  EXPECT_NEAR(static_cast<double>(after - before), static_cast<double>(kSpanMs), 1.0);
}

TEST(UsartSpacing, ConsoleGetsTheImagesTextAtItsStopBits) {
  auto sim = load("usart_spacing");
  std::vector<std::pair<uint64_t, uint8_t>> bytes;
  // The callback has to be registered before run() to see the first byte.
  sim->on_console([&](uint64_t t, uint8_t b) { bytes.emplace_back(t, b); });
  const RunResult r = sim->run(kUntilExit);
  expect_exit(*sim, r, 0);

  // The expected text comes from the image's own memory, so changing the message does not require
  // changing the test.
  const std::string text = string_at(*sim, address_of(*sim, "usart_message"));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(sim->console(), text);
  // Sizes must match before the loop indexes both, and since the text is not empty, bytes.back()
  // below is valid.
  ASSERT_EQ(bytes.size(), text.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i].second, uint8_t(text[i]));
  // The image exits only after the last stop bit (it waits for TC).
  EXPECT_LE(bytes.back().first, sim->time_ns());
}

// Each code gets a new simulator, so no state carries over from the image before.
TEST(SemihostExit, CodePassesThrough) {
  for (const int code : {0, 3, 7, 42, 255}) {
    SCOPED_TRACE("exit_" + std::to_string(code));
    auto sim = load("exit_" + std::to_string(code));
    expect_exit(*sim, sim->run(kUntilExit), code);
  }
}

TEST(ParseDuration, AcceptsUnitsAndRejectsMalformedText) {
  // Fractions are scaled exactly: 2.5s is 2500 ms and 0.5us is 500 ns.
  const std::vector<std::pair<std::string, uint64_t>> good = {
      {"250ms", 250 * f411::kPsPerMs}, {"2.5s", 2500 * f411::kPsPerMs},
      {"10us", 10 * f411::kPsPerUs},   {"100ns", 100 * f411::kPsPerNs},
      {"0.5us", 500 * f411::kPsPerNs},
  };
  for (const auto& [text, ps] : good) {
    const std::optional<uint64_t> v = f411::parse_duration(text);
    ASSERT_TRUE(v.has_value()) << text;
    EXPECT_EQ(*v, ps) << text;
  }
  // Rejected in turn: no text, no number, an unknown unit, two decimal points, a sign, a space
  // before the unit, and the unit before the number.
  for (const std::string bad : {"", "ms", "12parsecs", "1.2.3s", "-5ms", "5 ms", "s5"})
    EXPECT_FALSE(f411::parse_duration(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
