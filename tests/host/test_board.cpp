// The chip's peripherals and the NUCLEO board as firmware meets them: target
// images configure clocks, GPIO, EXTI, TIM5, I2C1 and USART2 by register
// pokes; the tests compare what the images read and what the simulator shows
// with values derived from the register definitions and the clock tree.
#include <gtest/gtest.h>

#include <algorithm>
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

using f411::kPsPerMs;
using f411::kPsPerUs;
using f411::RunLimits;
using f411::RunResult;
using f411::Simulator;
using f411::StopReason;
using f411test::address_of;
using f411test::expect_exit;
using f411test::load;
using f411test::reg;
using f411test::until;
using f411test::variable;

constexpr uint64_t kHsiHz = 16000000;
constexpr uint64_t kNsPerMs = 1000000;

bool bit(uint32_t value, unsigned n) { return (value >> n) & 1; }

bool has_fault_mentioning(const Simulator& sim, const std::string& word) {
  for (const std::string& f : sim.faults_seen())
    if (f.find(word) != std::string::npos) return true;
  return false;
}

// The APB1 timer clock: PCLK1 when the APB1 prescaler is 1, else twice PCLK1.
uint64_t apb1_timer_hz(uint64_t hclk_hz, uint32_t apb1_div) {
  const uint64_t pclk1 = hclk_hz / apb1_div;
  return apb1_div == 1 ? pclk1 : 2 * pclk1;
}

// ---- clock tree: SysTick and USART2 timing ------------------------------

struct ClockCase {
  const char* image;  // clock_timing_<image>
  uint64_t hclk_hz;
  uint32_t apb1_div;
  uint32_t brr;
  uint32_t flash_ws;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.image; }

const ClockCase kClockCases[] = {
    {"hsi16_apb1_brr8b", kHsiHz, 1, 0x8B, 0},
    {"pll84_apb2_brr16d", 84000000, 2, 0x16D, 2},
    {"pll84_apb4_brrb6", 84000000, 4, 0xB6, 2},
    // The 16 MHz divisor on a 42 MHz PCLK1: the bytes follow PCLK1, not 115200.
    {"pll84_apb2_brr8b", 84000000, 2, 0x8B, 2},
    {"pll84_apb2_ws1", 84000000, 2, 0x16D, 1},
};

class ClockTiming : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockTiming, SysTickAndUsartFollowTheProgrammedClocks) {
  const ClockCase& c = GetParam();
  auto sim = load(std::string("clock_timing_") + c.image);
  std::vector<uint64_t> byte_ns;
  sim->on_console([&](uint64_t t, uint8_t) { byte_ns.push_back(t); });

  constexpr uint64_t kFromMs = 20, kToMs = 120;
  ASSERT_EQ(sim->run(until(kFromMs * kPsPerMs)).reason, StopReason::kTimeLimit);
  const uint32_t ticks_before = variable(*sim, "ms_ticks");
  ASSERT_EQ(sim->run(until(kToMs * kPsPerMs)).reason, StopReason::kTimeLimit);
  const uint32_t ticks_after = variable(*sim, "ms_ticks");

  EXPECT_EQ(sim->hclk_hz(), c.hclk_hz);
  // SysTick LOAD = HCLK/1000 - 1: one tick per millisecond of that clock.
  EXPECT_NEAR(static_cast<double>(ticks_after - ticks_before), static_cast<double>(kToMs - kFromMs),
              1.0);

  // 8N1 with 16x oversampling: 10 bits of BRR PCLK1 cycles each.
  EXPECT_EQ(reg(*sim, "USART2.BRR"), c.brr);
  const double pclk1 = static_cast<double>(c.hclk_hz) / c.apb1_div;
  const double frame_ns = 10.0 * c.brr * 1e9 / pclk1;
  ASSERT_EQ(sim->console(), "clock timing\r\n");
  ASSERT_EQ(byte_ns.size(), sim->console().size());
  for (std::size_t i = 1; i < byte_ns.size(); ++i)
    EXPECT_NEAR(static_cast<double>(byte_ns[i] - byte_ns[i - 1]), frame_ns, 2.0)
        << "bytes " << i - 1 << " and " << i;

  // Flash read access: up to 30 MHz of HCLK per cycle of latency + 1.
  const bool too_fast = c.hclk_hz > (c.flash_ws + 1) * 30000000ull;
  EXPECT_EQ(has_fault_mentioning(*sim, "flash"), too_fast);
  EXPECT_EQ(sim->faults_seen().empty(), !too_fast);
}

INSTANTIATE_TEST_SUITE_P(Configurations, ClockTiming, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                           return std::string(info.param.image);
                         });

// ---- PLL lock range -------------------------------------------------------

struct PllCase {
  uint32_t m, n;
};

void PrintTo(const PllCase& c, std::ostream* os) { *os << "M=" << c.m << " N=" << c.n; }

// From HSI: the VCO input (16 MHz / M) must be 1..2 MHz and the VCO output
// (input x N) 100..432 MHz.
bool pll_can_lock(const PllCase& c) {
  const uint64_t in_x_m = kHsiHz, out_x_m = kHsiHz * c.n;
  return in_x_m >= 1000000ull * c.m && in_x_m <= 2000000ull * c.m &&
         out_x_m >= 100000000ull * c.m && out_x_m <= 432000000ull * c.m;
}

const PllCase kPllCases[] = {
    {16, 336},  // 1 MHz in, 336 MHz out: the usual 84 MHz setting
    {8, 168},   // 2 MHz in: top of the input range
    {16, 100},  // 100 MHz out: bottom of the output range
    {16, 432},  // 432 MHz out: top of the output range
    {17, 336},  // M too large: 0.94 MHz in
    {4, 100},   // M too small: 4 MHz in (the output, 400 MHz, would do)
    {16, 99},   // 99 MHz out
    {16, 433},  // 433 MHz out
    {8, 217},   // 434 MHz out from a 2 MHz input
};

class PllLock : public testing::TestWithParam<PllCase> {};

TEST_P(PllLock, LocksOnlyInsideTheVcoRanges) {
  const PllCase& c = GetParam();
  auto sim = load("pll_m" + std::to_string(c.m) + "_n" + std::to_string(c.n));
  const bool locks = pll_can_lock(c);
  const RunResult r = sim->run(until(1 * f411::kPsPerS));
  expect_exit(*sim, r, locks ? 0 : 1);

  const uint32_t pllcfgr = reg(*sim, "RCC.PLLCFGR");
  EXPECT_EQ(pllcfgr & 0x3F, c.m) << "PLLM";
  EXPECT_EQ((pllcfgr >> 6) & 0x1FF, c.n) << "PLLN";
  EXPECT_EQ(variable(*sim, "pll_locked"), locks ? 1u : 0u);
  const uint32_t cr = reg(*sim, "RCC.CR");
  EXPECT_TRUE(bit(cr, 24)) << "PLLON";
  EXPECT_EQ(bit(cr, 25), locks) << "PLLRDY";
}

INSTANTIATE_TEST_SUITE_P(Factors, PllLock, testing::ValuesIn(kPllCases),
                         [](const testing::TestParamInfo<PllCase>& info) {
                           return "M" + std::to_string(info.param.m) + "N" +
                                  std::to_string(info.param.n);
                         });

// ---- clock gating ---------------------------------------------------------

struct GateCase {
  const char* reg;  // as in the register dump
  uint32_t reset;   // its reset value (RM0383)
  bool gated;       // false: no RCC enable bit
};

// In the order of clock_gating.c's gate_cases.
const GateCase kGateCases[] = {
    {"GPIOA.MODER", 0xA8000000, true},    {"GPIOC.ODR", 0x00000000, true},
    {"GPIOH.PUPDR", 0x00000000, true},    {"TIM5.ARR", 0xFFFFFFFF, true},
    {"SYSCFG.EXTICR4", 0x00000000, true}, {"USART2.BRR", 0x00000000, true},
    {"I2C1.CR2", 0x00000000, true},       {"EXTI.IMR", 0x00000000, false},
};

TEST(ClockGating, WritesToAGatedPeripheralAreLostAndItReadsZero) {
  auto sim = load("clock_gating");
  testing::internal::CaptureStderr();
  const f411::RunResult run = sim->run(until(1 * f411::kPsPerS));
  const std::vector<std::string> lines = f411test::lines_of(testing::internal::GetCapturedStderr());
  expect_exit(*sim, run, 0);
  // Each gated peripheral is reported once, at its first access (a write).
  std::size_t reported = 0;
  for (const GateCase& c : kGateCases) {
    const std::string device = std::string(c.reg).substr(0, std::string(c.reg).find('.'));
    const std::string line = device + " written at offset ";
    const auto n = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find("f411sim: " + line) == 0 &&
             l.find("while its clock is off") != std::string::npos;
    });
    EXPECT_EQ(n, c.gated ? 1 : 0) << device;
    reported += c.gated;
  }
  EXPECT_EQ(lines.size(), reported);
  for (uint32_t i = 0; i < std::size(kGateCases); ++i) {
    const GateCase& c = kGateCases[i];
    SCOPED_TRACE(c.reg);
    const uint32_t value = variable(*sim, "gate_value", i);
    ASSERT_NE(value, c.reset) << "the write must be told apart from the reset value";
    const uint32_t gated = variable(*sim, "gate_result", 3 * i);
    const uint32_t enabled = variable(*sim, "gate_result", 3 * i + 1);
    const uint32_t rewritten = variable(*sim, "gate_result", 3 * i + 2);
    if (c.gated) {
      EXPECT_EQ(gated, 0u) << "read with the clock off";
      EXPECT_EQ(enabled, c.reset) << "the write with the clock off stuck";
    } else {
      EXPECT_EQ(gated, value);
      EXPECT_EQ(enabled, value);
    }
    EXPECT_EQ(rewritten, value);
    // The image wrote the register of this name.
    EXPECT_EQ(reg(*sim, c.reg), value);
  }
}

// ---- GPIO reset values ----------------------------------------------------

constexpr int kGpioRegs = 7;
const char* const kGpioRegNames[kGpioRegs] = {"MODER", "OTYPER", "OSPEEDR", "PUPDR",
                                              "ODR",   "AFRL",   "AFRH"};

struct PortReset {
  const char* port;
  uint32_t values[kGpioRegs];  // in kGpioRegNames order
};

// RM0383: PA13/PA14 (SWDIO/SWCLK) and PA15 (JTDI) are in AF mode with their
// pulls, PA13/PA14 very high speed; PB3 (JTDO/SWO) and PB4 (NJTRST) in AF
// mode, PB3 very high speed, PB4 pulled up. Everything else is 0.
const PortReset kPortResets[] = {
    {"GPIOA", {0xA8000000, 0, 0x0C000000, 0x64000000, 0, 0, 0}},
    {"GPIOB", {0x00000280, 0, 0x000000C0, 0x00000100, 0, 0, 0}},
    {"GPIOC", {0, 0, 0, 0, 0, 0, 0}},
    {"GPIOH", {0, 0, 0, 0, 0, 0, 0}},
};

TEST(GpioReset, PortsReadTheirResetValuesOnceClocked) {
  auto sim = load("gpio_reset");
  expect_exit(*sim, sim->run(until(1 * f411::kPsPerS)), 0);
  for (uint32_t p = 0; p < std::size(kPortResets); ++p) {
    for (uint32_t r = 0; r < kGpioRegs; ++r) {
      const std::string name = std::string(kPortResets[p].port) + "." + kGpioRegNames[r];
      SCOPED_TRACE(name);
      EXPECT_EQ(variable(*sim, "gpio_gated", p * kGpioRegs + r), 0u) << "clock off";
      EXPECT_EQ(variable(*sim, "gpio_enabled", p * kGpioRegs + r), kPortResets[p].values[r]);
      EXPECT_EQ(reg(*sim, name), kPortResets[p].values[r]);
    }
  }
}

// ---- EXTI line 13 on B1 ---------------------------------------------------

constexpr unsigned kButtonPin = 13;     // PC13, EXTI line 13
constexpr unsigned kExti15To10Bit = 8;  // IRQ 40 in ISER1/ISPR1

TEST(ExtiButton, WithTheNvicLineOffThePressOnlyPends) {
  auto sim = load("exti_button_nvic_off");
  ASSERT_EQ(sim->run(until(5 * kPsPerMs)).reason, StopReason::kTimeLimit);
  ASSERT_EQ(variable(*sim, "exti_ready"), 1u);
  EXPECT_TRUE(bit(reg(*sim, "GPIOC.IDR"), kButtonPin)) << "the board pulls B1's line up";
  EXPECT_EQ(reg(*sim, "SYSCFG.EXTICR4"), 2u << 4) << "line 13 from port C";
  EXPECT_TRUE(bit(reg(*sim, "EXTI.FTSR"), kButtonPin));
  EXPECT_TRUE(bit(reg(*sim, "EXTI.IMR"), kButtonPin));
  EXPECT_FALSE(bit(reg(*sim, "EXTI.PR"), kButtonPin)) << "pending before any press";

  sim->press_button(10 * kPsPerMs, 20 * kPsPerMs);
  ASSERT_EQ(sim->run(until(20 * kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_FALSE(bit(reg(*sim, "GPIOC.IDR"), kButtonPin)) << "pressed: the line is low";
  ASSERT_EQ(sim->run(until(50 * kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_TRUE(bit(reg(*sim, "GPIOC.IDR"), kButtonPin)) << "released again";

  EXPECT_EQ(variable(*sim, "pc13_low_seen"), 1u);
  EXPECT_TRUE(bit(variable(*sim, "exti_pr_seen"), kButtonPin));
  EXPECT_TRUE(bit(reg(*sim, "EXTI.PR"), kButtonPin));
  EXPECT_TRUE(bit(reg(*sim, "NVIC.ISPR1"), kExti15To10Bit));
  EXPECT_FALSE(bit(reg(*sim, "NVIC.ISER1"), kExti15To10Bit));
  EXPECT_EQ(variable(*sim, "exti_irq_count"), 0u);
}

TEST(ExtiButton, WithTheNvicLineOnEachPressRunsTheHandlerOnce) {
  auto sim = load("exti_button_nvic_on");
  sim->press_button(10 * kPsPerMs, 5 * kPsPerMs);
  sim->press_button(30 * kPsPerMs, 5 * kPsPerMs);

  ASSERT_EQ(sim->run(until(10 * kPsPerMs - 10 * kPsPerUs)).reason, StopReason::kTimeLimit);
  ASSERT_EQ(variable(*sim, "exti_ready"), 1u);
  EXPECT_TRUE(bit(reg(*sim, "NVIC.ISER1"), kExti15To10Bit));
  EXPECT_EQ(variable(*sim, "exti_irq_count"), 0u);
  // 10 us is 160 cycles at 16 MHz: ample for the entry and the handler.
  ASSERT_EQ(sim->run(until(10 * kPsPerMs + 10 * kPsPerUs)).reason, StopReason::kTimeLimit);
  EXPECT_EQ(variable(*sim, "exti_irq_count"), 1u) << "the falling edge at 10 ms";
  ASSERT_EQ(sim->run(until(25 * kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_EQ(variable(*sim, "exti_irq_count"), 1u) << "the release (rising edge) at 15 ms";
  ASSERT_EQ(sim->run(until(50 * kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_EQ(variable(*sim, "exti_irq_count"), 2u);

  EXPECT_TRUE(bit(variable(*sim, "exti_pr_in_handler"), kButtonPin));
  EXPECT_FALSE(bit(reg(*sim, "EXTI.PR"), kButtonPin)) << "the handler cleared it";
  EXPECT_FALSE(bit(reg(*sim, "NVIC.ISPR1"), kExti15To10Bit));
}

// ---- host input between runs ---------------------------------------------

// The board keeps the devices' next events between scans; a byte the host
// sends between runs, to a program that only polls USART2's SR, must still
// arrive at its time and come back one frame later.
TEST(HostInput, ConsoleBytesSentBetweenRunsArriveAtTheirTime) {
  auto sim = load("echo");
  std::vector<std::pair<uint64_t, uint8_t>> out;
  sim->on_console([&](uint64_t ns, uint8_t b) { out.emplace_back(ns, b); });
  ASSERT_EQ(sim->run(until(5 * kPsPerMs)).reason, StopReason::kTimeLimit);
  ASSERT_EQ(out.size(), 6u) << "the greeting";
  sim->send_console(6 * kPsPerMs, "k");
  ASSERT_EQ(sim->run(until(8 * kPsPerMs)).reason, StopReason::kTimeLimit);
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out.back().second, 'k');
  // Received in one 10-bit frame at 115200 baud (86.8 us), sent in another.
  EXPECT_GE(out.back().first, 6 * kNsPerMs + 2 * 86800);
  EXPECT_LT(out.back().first, 6 * kNsPerMs + 2 * 86800 + 2000) << "polled within 2 us";
}

// ---- LED LD2 --------------------------------------------------------------

TEST(Led, ToggledFromSysTickGivesEventsEveryPeriod) {
  auto sim = load("led_blink");
  constexpr uint64_t kPeriodNs = 10 * kNsPerMs;  // 10 SysTick periods of 84000 cycles
  constexpr uint64_t kRunNs = 105 * kNsPerMs;
  ASSERT_EQ(sim->run(until(kRunNs * f411::kPsPerNs)).reason, StopReason::kTimeLimit);

  const std::vector<Simulator::LedEvent> events = sim->led_events();
  // SysTick starts within the first millisecond (after the PLL locks): ten
  // toggles by 105 ms.
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(variable(*sim, "led_toggles"), events.size());
  EXPECT_GE(events[0].time_ns, kPeriodNs);
  EXPECT_LT(events[0].time_ns, kPeriodNs + kNsPerMs);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].on, i % 2 == 0) << "event " << i;
    if (i > 0) {
      EXPECT_NEAR(static_cast<double>(events[i].time_ns - events[i - 1].time_ns),
                  static_cast<double>(kPeriodNs), 100.0)
          << "events " << i - 1 << " and " << i;
    }
  }
  EXPECT_EQ(sim->led(), events.back().on);
  EXPECT_EQ(bit(reg(*sim, "GPIOA.ODR"), 5), events.back().on);
}

// ---- TIM5 -----------------------------------------------------------------

struct TimerCase {
  const char* image;  // tim5_<image>
  uint64_t hclk_hz;
  uint32_t apb1_div;
  uint32_t psc;
  bool ug;  // EGR.UG after writing PSC
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.image; }

// Counts per second: the APB1 timer clock over PSC + 1 once UG has loaded
// PSC; without UG the prescaler keeps its reset value 0 until the first
// update, which a 32-bit counter from 0 does not reach here.
double tim5_rate(const TimerCase& c) {
  const double clk = static_cast<double>(apb1_timer_hz(c.hclk_hz, c.apb1_div));
  return c.ug ? clk / (c.psc + 1) : clk;
}

const TimerCase kTimerCases[] = {
    {"pll84_apb2_psc83", 84000000, 2, 83, true},
    {"pll84_apb2_psc0", 84000000, 2, 0, true},
    {"pll84_apb4_psc8399", 84000000, 4, 8399, true},
    {"hsi16_apb1_psc15", kHsiHz, 1, 15, true},
    {"hsi16_apb2_psc15", kHsiHz, 2, 15, true},
    {"pll84_apb2_psc83_no_ug", 84000000, 2, 83, false},
};

class Tim5Count : public testing::TestWithParam<TimerCase> {};

TEST_P(Tim5Count, CounterHoldsUntilCenThenCountsAtTheTimerClockOverPsc) {
  const TimerCase& c = GetParam();
  auto sim = load(std::string("tim5_") + c.image);
  const double per_ms = tim5_rate(c) / 1000;

  ASSERT_EQ(sim->run(until(3 * kPsPerMs)).reason, StopReason::kTimeLimit);
  EXPECT_EQ(reg(*sim, "TIM5.CNT"), 0u) << "CEN is still 0";
  EXPECT_FALSE(bit(reg(*sim, "TIM5.CR1"), 0));
  EXPECT_EQ(reg(*sim, "TIM5.PSC"), c.psc);

  // Read from outside at two known times.
  constexpr uint64_t kT1Ms = 20, kT2Ms = 30;
  ASSERT_EQ(sim->run(until(kT1Ms * kPsPerMs)).reason, StopReason::kTimeLimit);
  const uint32_t cnt1 = reg(*sim, "TIM5.CNT");
  ASSERT_EQ(sim->run(until(kT2Ms * kPsPerMs)).reason, StopReason::kTimeLimit);
  const uint32_t cnt2 = reg(*sim, "TIM5.CNT");
  EXPECT_TRUE(bit(reg(*sim, "TIM5.CR1"), 0));
  // The run stops within a few cycles after each limit.
  EXPECT_NEAR(static_cast<double>(cnt2 - cnt1), per_ms * (kT2Ms - kT1Ms), 1.0 + per_ms / 1000);

  // Read by the firmware at each SysTick tick: 0 through the tick that sets
  // CEN, then one millisecond's count per tick.
  const uint32_t cen_tick = variable(*sim, "tim5_cen_tick");
  constexpr uint32_t kSamples = 12;
  for (uint32_t t = 1; t <= cen_tick; ++t)
    EXPECT_EQ(variable(*sim, "tim5_samples", t - 1), 0u) << "tick " << t;
  // CEN was set a few instructions after the sample of its tick.
  const uint32_t first = variable(*sim, "tim5_samples", cen_tick);
  EXPECT_LE(first, per_ms + 1);
  EXPECT_GE(first, per_ms * 0.99 - 1);
  for (uint32_t t = cen_tick + 2; t <= kSamples; ++t)
    EXPECT_NEAR(static_cast<double>(variable(*sim, "tim5_samples", t - 1) -
                                    variable(*sim, "tim5_samples", t - 2)),
                per_ms, 1.0)
        << "ticks " << t - 1 << " and " << t;
}

INSTANTIATE_TEST_SUITE_P(Configurations, Tim5Count, testing::ValuesIn(kTimerCases),
                         [](const testing::TestParamInfo<TimerCase>& info) {
                           return std::string(info.param.image);
                         });

// ---- I2C1 -----------------------------------------------------------------

class I2cFreq : public testing::TestWithParam<uint32_t> {};

TEST_P(I2cFreq, EnablingWithFreqOutside2To50MHzIsAFault) {
  const uint32_t freq = GetParam();
  auto sim = load("i2c_freq_" + std::to_string(freq));
  expect_exit(*sim, sim->run(until(1 * f411::kPsPerS)), 0);
  EXPECT_EQ(reg(*sim, "I2C1.CR2") & 0x3F, freq);
  EXPECT_TRUE(bit(reg(*sim, "I2C1.CR1"), 0)) << "PE";
  const bool out_of_range = freq < 2 || freq > 50;
  EXPECT_EQ(has_fault_mentioning(*sim, "I2C1"), out_of_range);
  EXPECT_EQ(sim->faults_seen().empty(), !out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, I2cFreq, testing::Values(1u, 2u, 16u, 50u, 51u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "FREQ" + std::to_string(info.param);
                         });

}  // namespace
