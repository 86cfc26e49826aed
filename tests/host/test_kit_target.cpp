// The inference kit cross-compiled for the Cortex-M4: the embedded model
// allocates, runs and reports its arena figures on the simulated board.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <vector>
#include <string>

#include "simulator.h"
#include "../target/kit_kernel_inputs.h"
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

namespace {

// The target's kernel against a plain loop on the host, bit for bit, with
// the inputs the image (tests/target/kit_kernel.cc) makes.

uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(KitOnTarget, KernelMatchesThePlainLoopBitForBitAtEveryDepth) {
  f411::Simulator sim(f411test::image("kit_kernel"));
  f411::RunLimits limits;
  limits.time_ps = 1 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  ASSERT_EQ(r.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  ASSERT_EQ(r.exit_code, 0);
  ASSERT_EQ(f411test::variable(sim, "done"), 1u);

  using kit_kernel::kBatches;
  using kit_kernel::kUnits;
  kit_kernel::Values values;
  uint32_t word = 0;
  int order_sensitive = 0;  // results a different summation order changes
  for (uint32_t depth : kit_kernel::kDepths) {
    std::vector<float> in(kBatches * depth), w(kUnits * depth), bias(kUnits);
    for (float& v : in) v = values.next();
    for (float& v : w) v = values.next();
    for (float& v : bias) v = values.next();
    for (int relu = 0; relu < 2; relu++) {
      for (uint32_t b = 0; b < kBatches; b++) {
        for (uint32_t o = 0; o < kUnits; o++) {
          float acc = 0.0f, reversed = 0.0f;
          for (uint32_t k = 0; k < depth; k++) acc = acc + in[b * depth + k] * w[o * depth + k];
          for (uint32_t k = depth; k-- > 0;) reversed = reversed + in[b * depth + k] * w[o * depth + k];
          if (acc != reversed) order_sensitive++;
          acc = acc + bias[o];
          if (relu && acc < 0.0f) acc = 0.0f;
          EXPECT_EQ(f411test::variable(sim, "results", word), bits(acc))
              << "depth " << depth << (relu ? " relu" : "") << " batch " << b << " unit " << o;
          word++;
        }
      }
    }
  }
  // The fixture is only meaningful if the order of the sums shows.
  EXPECT_GT(order_sensitive, 10);
}

}  // namespace
