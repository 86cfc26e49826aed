// Results must not depend on where emulation runs are cut: every stop, event
// and resumption must leave the program exactly where it would have been.
#include <gtest/gtest.h>

#include "simulator.h"
#include "support.h"

namespace {

struct Outcome {
  uint64_t instructions, time_ns;
  std::string console, semihost;
  int exit_code;
};

// A test image by name, or the firmware.
std::string path(const std::string& image) {
  return image == "firmware" ? std::string(F411_FW_DIR) + "/firmware.elf" : f411test::image(image);
}

Outcome run(const std::string& image, uint64_t slice_cycles, uint64_t time_ps) {
  f411::Simulator sim(path(image));
  f411::RunLimits limits;
  limits.slice_cycles = slice_cycles;
  limits.time_ps = time_ps;
  const f411::RunResult r = sim.run(limits);
  return {sim.instructions(), sim.time_ns(), sim.console(), sim.semihost_output(), r.exit_code};
}

TEST(Slicing, RunsCutAnywhereGiveTheSameExecution) {
  struct {
    const char* image;
    uint64_t time_ps;
    std::vector<uint64_t> slices;
  } cases[] = {
      // FPU, soft-double, IT blocks, thousands of ticks.
      {"float_irq", f411::kNever, {3, 29, 1000}},
      // Clock switch, console, tick waits (short slices defeat the idle skip).
      {"demo", 210 * f411::kPsPerMs, {997, 20000}},
      // Whole runs meet SysTick's deadlines inside the run, sliced ones stop
      // there: inferences, console lines, a tick interrupting the wait.
      {"firmware", 210 * f411::kPsPerMs, {20000}},
  };
  for (const auto& c : cases) {
    const Outcome whole = run(c.image, 0, c.time_ps);
    for (uint64_t slice : c.slices) {
      const Outcome cut = run(c.image, slice, c.time_ps);
      EXPECT_EQ(cut.instructions, whole.instructions) << c.image << " slice " << slice;
      EXPECT_EQ(cut.time_ns, whole.time_ns) << c.image << " slice " << slice;
      EXPECT_EQ(cut.console, whole.console) << c.image << " slice " << slice;
      EXPECT_EQ(cut.semihost, whole.semihost) << c.image << " slice " << slice;
      EXPECT_EQ(cut.exit_code, whole.exit_code) << c.image << " slice " << slice;
    }
  }
}

// Stops at a breakpoint in the tick's handler: whole runs take the tick
// inside the run, sliced ones between runs. A pending exception is taken at
// the end of a block, and where the emulator's blocks start depends on where
// runs resumed (a run resumed inside a loop translates its blocks from
// there), so a tick may be taken a few instructions apart; each stop is on the
// same instruction, within a block of the other, and nothing drifts (one
// cycle more per tick on either path adds up past the bound).
TEST(Slicing, BreakpointInTheTickHandlerStopsAlikeHoweverRunsAreCut) {
  struct Stop {
    uint64_t instructions, time_ns;
    uint32_t pc;
  };
  const auto stops = [](uint64_t slice_cycles) {
    f411::Simulator sim(path("firmware"));
    const std::optional<uint32_t> handler = sim.symbol("SysTick_Handler");
    EXPECT_TRUE(handler.has_value());
    if (!handler) return std::vector<Stop>{};
    sim.add_breakpoint(*handler & ~1u);
    f411::RunLimits limits;
    limits.slice_cycles = slice_cycles;
    limits.time_ps = 250 * f411::kPsPerMs;
    std::vector<Stop> seen;
    for (int i = 0; i < 300; ++i) {
      if (sim.run(limits).reason != f411::StopReason::kBreakpoint) break;
      seen.push_back({sim.instructions(), sim.time_ns(), sim.pc()});
    }
    return seen;
  };
  const std::vector<Stop> whole = stops(0);
  const std::vector<Stop> cut = stops(20000);
  EXPECT_GT(whole.size(), 200u);
  ASSERT_EQ(cut.size(), whole.size());
  int exact = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(cut[i].pc, whole[i].pc) << i;
    const auto apart = [](uint64_t a, uint64_t b) { return a > b ? a - b : b - a; };
    EXPECT_LE(apart(cut[i].instructions, whole[i].instructions), 8u) << i;
    EXPECT_LE(apart(cut[i].time_ns, whole[i].time_ns), 200u) << i;  // 16 cycles at 84 MHz
    exact += cut[i].instructions == whole[i].instructions && cut[i].time_ns == whole[i].time_ns;
  }
  // Most ticks land on the same block either way.
  EXPECT_GT(exact, static_cast<int>(whole.size()) * 9 / 10);
}

}  // namespace
