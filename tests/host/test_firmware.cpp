// The firmware image on the simulated board: the console from reset, with
// the x sequence of the loop (double-precision step and wrap, stored in
// single precision) and y close to sin x.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "simulator.h"
#include "support.h"

namespace {

std::string firmware() { return std::string(F411_FW_DIR) + "/firmware.elf"; }

TEST(Firmware, ConsoleFromResetShowsTheMessagesAndTheSteps) {
  f411::Simulator sim(firmware());
  const int kSteps = 24;  // one step per 100 ms plus its line's transmit time
  f411::RunLimits limits;
  limits.lines = 3 + kSteps;  // two in the test message, the greeting, the steps
  limits.time_ps = 5 * f411::kPsPerS;
  const f411::RunResult r = sim.run(limits);
  ASSERT_EQ(r.reason, f411::StopReason::kLineLimit) << sim.console();

  const std::string head = "test uart \n\r\r\nLa valeur de e est 5\n";
  const std::string& out = sim.console();
  ASSERT_EQ(out.substr(0, head.size()), head);

  std::size_t pos = head.size();
  float x = 0.0f;
  for (int step = 1; step <= kSteps; ++step) {
    x = static_cast<float>(static_cast<double>(x) + 0.3141592653589793);
    if (static_cast<double>(x) > 6.283185307179586)
      x = static_cast<float>(static_cast<double>(x) - 6.283185307179586);
    char xs[32];
    std::snprintf(xs, sizeof xs, "%.3f", static_cast<double>(x));
    const std::string prefix = std::string("\rx_value : ") + xs + " | y_value : ";
    ASSERT_EQ(out.compare(pos, prefix.size(), prefix), 0)
        << "step " << step << ": " << out.substr(pos, 40);
    pos += prefix.size();
    const std::size_t end = out.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    const std::string ys = out.substr(pos, end - pos);
    const std::size_t point = ys.find('.');
    ASSERT_NE(point, std::string::npos) << ys;
    EXPECT_EQ(ys.size() - point - 1, 3u) << ys;  // fixed, three decimals
    EXPECT_NEAR(std::stod(ys), std::sin(static_cast<double>(x)), 0.0105) << "step " << step;
    pos = end + 1;
  }
  EXPECT_EQ(pos, out.size());  // the last carriage return still waits in the buffer
}

TEST(Firmware, BringUpLeavesTheBoardAsTheLoopExpects) {
  f411::Simulator sim(firmware());
  sim.run(f411test::until(300 * f411::kPsPerMs));
  EXPECT_FALSE(sim.halted()) << sim.halt_reason();
  EXPECT_EQ(sim.hclk_hz(), 84000000u);
  EXPECT_EQ(f411test::variable(sim, "SystemCoreClock"), 84000000u);
  EXPECT_EQ(f411test::reg(sim, "SysTick.LOAD"), 84000000u / 1000 - 1);
  EXPECT_EQ((f411test::reg(sim, "SCB.AIRCR") >> 8) & 7, 7u);  // no pre-emption bits
  EXPECT_EQ(f411test::reg(sim, "SCB.VTOR"), 0u);
  EXPECT_EQ(f411test::reg(sim, "TIM5.CNT"), 0u);
  EXPECT_FALSE(sim.led());
  EXPECT_TRUE(sim.faults_seen().empty());
}

}  // namespace
