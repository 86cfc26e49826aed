// The DWT's four comparators as the watchpoints: those the program sets
// raise DebugMonitor after the matching access (DEMCR.MON_EN) or only set
// MATCHED; those a debugger claims stop the run on its exact range; both
// share the four comparators as on the chip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator.h"
#include "support.h"

namespace {

using f411::Simulator;
using f411::StopReason;
using f411test::address_of;
using f411test::expect_exit;
using f411test::load;
using f411test::reg;
using f411test::until;
using f411test::variable;

const f411::RunLimits kUntilExit = until(1 * f411::kPsPerS);

std::string image(const std::string& kind) { return "core/core_dwt_watch_" + kind; }

uint32_t label(const Simulator& sim, const std::string& name) {
  return address_of(sim, name) & ~1u;
}

// The access sequence of dwt_watch.S: the label after each access, and
// whether the access writes.
struct Access {
  const char* after;
  bool write;
};
const Access kSequence[] = {
    {"dwt_after_w0", true},  {"dwt_after_w1", true},  {"dwt_after_w2", true},
    {"dwt_after_w3", true},  {"dwt_after_w4", true},  {"dwt_after_r0", false},
    {"dwt_after_r1", false}, {"dwt_after_r2", false},
};

struct Kind {
  const char* name;
  bool reads, writes;  // what the comparator's FUNCTION matches
};
const Kind kKinds[] = {{"read", true, false}, {"write", false, true}, {"access", true, true}};

TEST(DwtWatch, ProgramComparatorsRaiseDebugMonitorAfterTheMatchingAccess) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    auto sim = load(image(k.name));
    expect_exit(*sim, sim->run(kUntilExit), 0);

    // The handler ran once per matching access, each time returning to the
    // instruction after it; the neighbouring word never matched.
    std::vector<uint32_t> expected;
    for (const Access& a : kSequence)
      if (a.write ? k.writes : k.reads) expected.push_back(label(*sim, a.after));
    ASSERT_EQ(variable(*sim, "dwt_hits"), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(variable(*sim, "dwt_hit_pc", static_cast<uint32_t>(i)), expected[i]) << i;
    // MATCHED was set at each entry, and the handler's first read cleared it.
    EXPECT_EQ(variable(*sim, "dwt_matched_first"), expected.size());
    EXPECT_EQ(variable(*sim, "dwt_matched_again"), 0u);

    // Before TRCENA the comparator did nothing.
    EXPECT_EQ(variable(*sim, "dwt_untraced_hits"), 0u);
    EXPECT_EQ(variable(*sim, "dwt_untraced_matched"), 0u);
    // MON_EN clear: two writes set MATCHED when the comparator matches
    // writes, and no DebugMonitor was taken.
    EXPECT_EQ(variable(*sim, "dwt_unmonitored_hits"), 0u);
    EXPECT_EQ(variable(*sim, "dwt_unmonitored_matched"), k.writes ? 1u : 0u);
  }
}

TEST(DwtWatch, PcMatchIsReportedOnceOnStderr) {
  const f411test::CommandResult r =
      f411test::run_f411sim("--quiet --time 1s " + f411test::image(image("write")));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string line = "DWT comparator 3: PC match is not modelled";
  const std::size_t first = r.err.find(line);
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << r.err;
}

// Debugger watchpoints on the words of dwt_hit_pc: `free` work, the next
// fails, and one more works once one is removed.
void expect_comparators_free(Simulator& sim, unsigned free) {
  const uint32_t base = address_of(sim, "dwt_hit_pc");
  for (unsigned i = 0; i < free; ++i)
    EXPECT_TRUE(sim.add_watchpoint(base + 4 * i, 4, Simulator::Watch::kWrite)) << i;
  EXPECT_FALSE(sim.add_watchpoint(base + 4 * free, 4, Simulator::Watch::kWrite));
  ASSERT_TRUE(sim.remove_watchpoint(base, 4, Simulator::Watch::kWrite));
  EXPECT_FALSE(sim.remove_watchpoint(base, 4, Simulator::Watch::kWrite));
  EXPECT_TRUE(sim.add_watchpoint(base + 4 * free, 4, Simulator::Watch::kWrite));
}

TEST(DwtWatch, DebuggerWatchpointsTakeTheFourComparators) {
  auto sim = load(image("write"));
  expect_comparators_free(*sim, 4);
  // Each holds a comparator the debugger programmed: FUNCTION 6 (write).
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(reg(*sim, "DWT.FUNCTION" + std::to_string(n)) & 0xF, 6u) << n;
  // A reset keeps them, as a probe programs them again.
  sim->reset();
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(reg(*sim, "DWT.FUNCTION" + std::to_string(n)) & 0xF, 6u) << n;
  EXPECT_FALSE(sim->add_watchpoint(address_of(*sim, "dwt_hits"), 4, Simulator::Watch::kWrite));
  // And they still stop the run: start-up clears .bss, dwt_hit_pc with it.
  ASSERT_EQ(sim->run(kUntilExit).reason, StopReason::kWatchpoint);
  const uint32_t base = address_of(*sim, "dwt_hit_pc");
  EXPECT_GE(sim->last_watch_hit().address + 3, base + 4);  // the access may start before
  EXPECT_LT(sim->last_watch_hit().address, base + 20);
  EXPECT_EQ(variable(*sim, "dwt_hits"), 0u);  // main has not run
}

TEST(DwtWatch, TheProgramsComparatorLeavesTheDebuggerThree) {
  auto sim = load(image("write"));
  sim->add_breakpoint(label(*sim, "dwt_bytes_phase"));
  ASSERT_EQ(sim->run(kUntilExit).reason, StopReason::kBreakpoint);
  EXPECT_EQ(reg(*sim, "DWT.FUNCTION0") & 0xF, 6u);  // the program's
  expect_comparators_free(*sim, 3);
}

TEST(DwtWatch, DebuggerStopsOnlyForItsExactRange) {
  // dwt_bytes[1..2]: its comparator covers the whole word, the watchpoint
  // two bytes. Of the writes to bytes 0, 0, 2 and 3 only one is in range.
  auto sim = load(image("write"));
  sim->add_breakpoint(label(*sim, "dwt_bytes_phase"));
  ASSERT_EQ(sim->run(kUntilExit).reason, StopReason::kBreakpoint);
  ASSERT_TRUE(sim->remove_breakpoint(label(*sim, "dwt_bytes_phase")));
  const uint32_t bytes = address_of(*sim, "dwt_bytes");
  ASSERT_TRUE(sim->add_watchpoint(bytes + 1, 2, Simulator::Watch::kWrite));
  EXPECT_EQ(reg(*sim, "DWT.MASK1"), 2u);  // the next free comparator, on the word
  std::vector<uint32_t> hits;
  f411::RunResult r;
  while ((r = sim->run(kUntilExit)).reason == StopReason::kWatchpoint) {
    hits.push_back(sim->last_watch_hit().address);
    EXPECT_EQ(sim->function_at(sim->pc()), "dwt_bytes_phase");
  }
  expect_exit(*sim, r, 0);
  EXPECT_EQ(hits, std::vector<uint32_t>{bytes + 2});
}

}  // namespace
