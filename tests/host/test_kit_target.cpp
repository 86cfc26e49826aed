// The inference kit cross-compiled for the Cortex-M4: the embedded model
// allocates, runs and reports its arena figures on the simulated board.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "simulator.h"
#include "support.h"

namespace {

TEST(KitOnTarget, AllocatesAndInfersInTheArena) {
  f411::Simulator sim(f411test::image("kit_arena"));
  f411::RunLimits limits;
  limits.time_ps = 10 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  ASSERT_EQ(r.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  EXPECT_EQ(r.exit_code, 0) << sim.semihost_output();  // y(pi/2) within 0.02 of 1
  std::smatch m;
  const std::string out = sim.semihost_output();
  ASSERT_TRUE(std::regex_search(out, m, std::regex("arena_used_bytes: ([0-9]+)\nsmallest arena: ([0-9]+)")))
      << out;
  const unsigned used = std::stoul(m[1]), smallest = std::stoul(m[2]);
  // The 128-byte activation area lies inside what is used, all within the
  // firmware's 2048-byte arena, and no arena smaller than the use allocates.
  EXPECT_GE(used, 128u);
  EXPECT_LE(used, 2048u);
  EXPECT_GE(smallest, 128u);
  EXPECT_LE(smallest, used);
}

}  // namespace
