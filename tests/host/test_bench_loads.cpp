// The multitasking bench load as a check of the core: PendSV switches between
// tasks, one of them pre-empted in the middle of floating-point work, keep
// every task's registers (lazy FP stacking included), and the run does not
// depend on where emulation runs are cut.
#include <gtest/gtest.h>

#include "simulator.h"
#include "support.h"

namespace {

const char kMultitask[] = "bench/bench_multitask";
constexpr uint64_t kRunPs = 200 * f411::kPsPerMs;

struct Counts {
  uint64_t instructions;
  uint32_t ticks, control_runs, filter_runs, filter_preemptions, switches, fir_mismatches;
  bool operator==(const Counts& o) const {
    return instructions == o.instructions && ticks == o.ticks && control_runs == o.control_runs &&
           filter_runs == o.filter_runs && filter_preemptions == o.filter_preemptions &&
           switches == o.switches && fir_mismatches == o.fir_mismatches;
  }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "instructions " << c.instructions << ", ticks " << c.ticks << ", control "
            << c.control_runs << ", filter " << c.filter_runs << " (pre-empted "
            << c.filter_preemptions << "), switches " << c.switches << ", FIR mismatches "
            << c.fir_mismatches;
}

Counts run_multitask(uint64_t slice_cycles) {
  auto sim = f411test::load(kMultitask);
  f411::RunLimits limits = f411test::until(kRunPs);
  limits.slice_cycles = slice_cycles;
  const f411::RunResult r = sim->run(limits);
  EXPECT_EQ(r.reason, f411::StopReason::kTimeLimit) << sim->halt_reason();
  EXPECT_TRUE(sim->faults_seen().empty());
  using f411test::variable;
  return {sim->instructions(),
          variable(*sim, "ms_ticks"),
          variable(*sim, "control_runs"),
          variable(*sim, "filter_runs"),
          variable(*sim, "filter_preemptions"),
          variable(*sim, "context_switches"),
          variable(*sim, "fir_mismatches")};
}

TEST(MultitaskLoad, PreemptedFloatTaskKeepsItsContext) {
  const Counts c = run_multitask(0);
  // SysTick starts after the clock set-up and the undisturbed reference FIR.
  ASSERT_GE(c.ticks, 190u) << c;
  // control runs once at the start and after every tick; filter every 4
  // ticks, each pass spanning a tick that hands the core to control.
  EXPECT_GE(c.control_runs, c.ticks) << c;
  EXPECT_LE(c.control_runs, c.ticks + 1) << c;
  EXPECT_GE(c.filter_runs, c.ticks / 4) << c;
  EXPECT_LE(c.filter_runs, c.ticks / 4 + 2) << c;
  EXPECT_GE(c.filter_preemptions + 1, c.filter_runs) << c;
  // Every pass of the pre-empted FIR gives the undisturbed result, bit for bit.
  EXPECT_EQ(c.fir_mismatches, 0u) << c;
  // Into and out of control at each tick, and out of filter at the end of
  // each pass.
  EXPECT_GE(c.switches, 2 * c.ticks + c.filter_runs - 1) << c;
}

TEST(MultitaskLoad, RunsCutAnywhereGiveTheSameExecution) {
  const Counts whole = run_multitask(0);
  for (uint64_t slice : {997u, 20011u}) {
    SCOPED_TRACE("slice " + std::to_string(slice));
    EXPECT_EQ(run_multitask(slice), whole);
  }
}

}  // namespace
