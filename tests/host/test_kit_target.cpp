// The inference kit cross-compiled for the Cortex-M4: the embedded model
// allocates, runs and reports its arena figures on the simulated board.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "../target/kit_kernel_inputs.h"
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
  ASSERT_TRUE(
      std::regex_search(out, m, std::regex("arena_used_bytes: ([0-9]+)\nsmallest arena: ([0-9]+)")))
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

// The plain loop: acc = 0, then acc + in[k] * w[k] for k in order, + bias,
// the activation (0 none, 1 RELU, 3 RELU6).
float PlainUnit(const float* in, const float* w, uint32_t depth, const float* bias, int act) {
  float acc = 0.0f;
  for (uint32_t k = 0; k < depth; k++) acc = acc + in[k] * w[k];
  if (bias != nullptr) acc = acc + *bias;
  if (act == 1) return acc < 0.0f ? 0.0f : acc;
  if (act == 3) return acc < 0.0f ? 0.0f : (acc > 6.0f ? 6.0f : acc);
  return acc;
}

TEST(KitOnTarget, KernelMatchesThePlainLoopBitForBitOnEveryPath) {
  f411::Simulator sim(f411test::image("kit_kernel"));
  f411::RunLimits limits;
  limits.time_ps = 1 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  ASSERT_EQ(r.reason, f411::StopReason::kSemihostExit) << sim.semihost_output();
  ASSERT_EQ(r.exit_code, 0);
  ASSERT_EQ(f411test::variable(sim, "done"), 1u);

  using namespace kit_kernel;
  Values values;
  uint32_t word = 0;
  int order_sensitive = 0;  // results a different summation order changes
  int negative_zero_products = 0;
  std::vector<float> in(kMaxBatches * kMaxDepth), w(kMaxUnits * kMaxDepth), bias(kMaxUnits);
  for (int pass = 0; pass < 2; pass++) {
    const std::vector<uint32_t> depths =
        pass == 0 ? std::vector<uint32_t>(std::begin(kDepths), std::end(kDepths))
                  : std::vector<uint32_t>(std::begin(kZeroDepths), std::end(kZeroDepths));
    for (uint32_t depth : depths) {
      for (uint32_t units : kUnitCounts) {
        for (uint32_t k = 0; k < kMaxBatches * depth; k++)
          in[k] = pass == 0 ? values.next() : zero_input(k);
        for (uint32_t k = 0; k < units * depth; k++)
          w[k] = pass == 0 ? values.next() : zero_weight(k);
        for (uint32_t k = 0; k < units; k++) bias[k] = pass == 0 ? values.next() : zero_bias(k);
        for (const FcCase& fc : kFcCases) {
          for (uint32_t batches : kBatchCounts) {
            for (uint32_t b = 0; b < batches; b++) {
              for (uint32_t o = 0; o < units; o++) {
                const float* x = &in[b * depth];
                const float* wo = &w[o * depth];
                const float y =
                    PlainUnit(x, wo, depth, fc.bias ? &bias[o] : nullptr, fc.activation);
                float reversed = 0.0f;
                for (uint32_t k = depth; k-- > 0;) reversed = reversed + x[k] * wo[k];
                if (PlainUnit(x, wo, depth, nullptr, 0) != reversed) order_sensitive++;
                if (pass == 1 && std::signbit(x[0] * wo[0])) negative_zero_products++;
                ASSERT_EQ(f411test::variable(sim, "results", word), bits(y))
                    << "depth " << depth << " units " << units << " activation " << fc.activation
                    << (fc.bias ? " bias" : " no bias") << " batches " << batches << " batch " << b
                    << " unit " << o << (pass == 1 ? " (signed zeros)" : "");
                word++;
              }
            }
          }
        }
      }
    }
  }
  ASSERT_LE(word, kFcResults);
  // The fixture is only meaningful if the order of the sums shows, and the
  // zeros pass starts sums from -0 products.
  EXPECT_GT(order_sensitive, 10);
  EXPECT_GT(negative_zero_products, 10);
}

}  // namespace
