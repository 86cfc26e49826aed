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
// inside the run, sliced ones between runs; each stop lands on the same
// instruction count and time either way.
TEST(Slicing, BreakpointInTheTickHandlerStopsAlikeHoweverRunsAreCut) {
  struct Stop {
    uint64_t instructions, time_ns;
    uint32_t pc;
    bool operator==(const Stop& o) const {
      return instructions == o.instructions && time_ns == o.time_ns && pc == o.pc;
    }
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
  EXPECT_GT(whole.size(), 200u);
  EXPECT_TRUE(stops(20000) == whole);
}

}  // namespace
