// The HAL stand-in (platform/hal) on the simulated board: target images in
// tests/target/hal call the HAL as a CubeMX-style firmware would; these
// tests compare the registers, the images' results and the times the board
// sees (LED edges, console bytes) with values worked out from RM0383 and
// the HAL's own definitions.
#include <gtest/gtest.h>

#include <cmath>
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
using f411test::reg;
using f411test::variable;
using f411::kPsPerMs;
using f411::RunLimits;
using f411::Simulator;
using f411::StopReason;

constexpr uint64_t kNsPerUs = 1000;
constexpr uint64_t kNsPerMs = 1000000;

// HAL_StatusTypeDef and the HAL state values.
constexpr uint32_t kHalOk = 0, kHalError = 1, kHalBusy = 2, kHalTimeout = 3;
constexpr uint32_t kUartStateReset = 0x00, kUartStateReady = 0x20;
constexpr uint32_t kI2cStateReady = 0x20;

// The reference clock set-up of the images: HSI -> PLL M 16, N 336, P 4.
constexpr uint64_t kHsiHz = 16000000;
constexpr uint64_t kPllM = 16, kPllN = 336, kPllP = 4, kPllQ = 4;
constexpr uint64_t kSysclkHz = kHsiHz / kPllM * kPllN / kPllP;  // 84 MHz
constexpr uint64_t kPclk1Hz = kSysclkHz / 2;
constexpr uint64_t kPclk2Hz = kSysclkHz;

// Runs the image to its semihosting exit, which must report success.
void run_to_exit(Simulator& sim) {
  const f411::RunResult r = sim.run(until(3000 * kPsPerMs));
  ASSERT_EQ(r.reason, StopReason::kSemihostExit) << sim.semihost_output();
  ASSERT_EQ(r.exit_code, 0) << sim.semihost_output();
}

uint32_t field(uint32_t value, unsigned lsb, unsigned width) {
  return (value >> lsb) & ((1u << width) - 1);
}

// LED pulses (on edge, off edge) in ns, in order.
std::vector<std::pair<uint64_t, uint64_t>> pulses(const Simulator& sim) {
  const std::vector<Simulator::LedEvent> events = sim.led_events();
  std::vector<std::pair<uint64_t, uint64_t>> out;
  for (std::size_t i = 0; i + 1 < events.size(); i += 2) {
    EXPECT_TRUE(events[i].on && !events[i + 1].on) << "LED events out of order at " << i;
    out.emplace_back(events[i].time_ns, events[i + 1].time_ns);
  }
  return out;
}

uint64_t length(const std::pair<uint64_t, uint64_t>& pulse) { return pulse.second - pulse.first; }

// The few instructions between an LED edge and the HAL call it marks.
constexpr uint64_t kMarkSlackNs = 5 * kNsPerUs;

// ---------------------------------------------------------------------------
// HAL_Init and the clock set-up (hal_clock)

TEST(HalClock, InitAndClockConfigReachThe84MHzTree) {
  auto sim = load("hal/hal_clock");
  run_to_exit(*sim);
  EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();

  EXPECT_EQ(variable(*sim, "init_status"), kHalOk);
  // HAL_Init: 1 ms tick from the reset clock (HSI), priority TICK_INT_PRIORITY 0.
  EXPECT_EQ(variable(*sim, "init_systick_load"), kHsiHz / 1000 - 1);
  EXPECT_EQ(variable(*sim, "init_tick_prio"), 0u);
  EXPECT_EQ(variable(*sim, "hal_version"), 0x01080100u);
  // NVIC_PRIORITYGROUP_4: AIRCR.PRIGROUP = 3, all 4 bits pre-emption.
  EXPECT_EQ(field(reg(*sim, "SCB.AIRCR"), 8, 3), 3u);

  EXPECT_EQ(variable(*sim, "osc_status"), kHalOk);
  EXPECT_EQ(variable(*sim, "clk_status"), kHalOk);

  const uint32_t cfgr = reg(*sim, "RCC.CFGR");
  EXPECT_EQ(field(cfgr, 0, 2), 2u) << "SW: PLL";
  EXPECT_EQ(field(cfgr, 2, 2), 2u) << "SWS: PLL";
  EXPECT_EQ(field(cfgr, 4, 4), 0u) << "HPRE: /1";
  EXPECT_EQ(field(cfgr, 10, 3), 4u) << "PPRE1: /2";
  EXPECT_EQ(field(cfgr, 13, 3), 0u) << "PPRE2: /1";
  const uint32_t pllcfgr = reg(*sim, "RCC.PLLCFGR");
  EXPECT_EQ(field(pllcfgr, 0, 6), kPllM);
  EXPECT_EQ(field(pllcfgr, 6, 9), kPllN);
  EXPECT_EQ(field(pllcfgr, 16, 2), kPllP / 2 - 1);
  EXPECT_EQ(field(pllcfgr, 22, 1), 0u) << "PLLSRC: HSI";
  EXPECT_EQ(field(pllcfgr, 24, 4), kPllQ);
  EXPECT_EQ(field(reg(*sim, "RCC.CR"), 25, 1), 1u) << "PLLRDY";

  // Two wait states (84 MHz / 30 MHz per state, rounded up, minus one),
  // prefetch, instruction and data caches from HAL_Init.
  const uint32_t acr = reg(*sim, "FLASH.ACR");
  EXPECT_EQ(field(acr, 0, 4), 2u);
  EXPECT_EQ(field(acr, 8, 1), 1u) << "PRFTEN";
  EXPECT_EQ(field(acr, 9, 1), 1u) << "ICEN";
  EXPECT_EQ(field(acr, 10, 1), 1u) << "DCEN";
  EXPECT_EQ(field(reg(*sim, "PWR.CR"), 14, 2), 3u) << "VOS: scale 1";

  // The tick restarted at the new HCLK.
  EXPECT_EQ(reg(*sim, "SysTick.LOAD"), kSysclkHz / 1000 - 1);
  EXPECT_EQ(field(reg(*sim, "SysTick.CTRL"), 0, 3), 7u) << "ENABLE, TICKINT, CLKSOURCE";
  EXPECT_EQ(variable(*sim, "SystemCoreClock"), kSysclkHz);
  EXPECT_EQ(sim->hclk_hz(), kSysclkHz);
  EXPECT_EQ(variable(*sim, "sysclk_hz"), kSysclkHz);
  EXPECT_EQ(variable(*sim, "hclk_hz"), kSysclkHz);
  EXPECT_EQ(variable(*sim, "pclk1_hz"), kPclk1Hz);
  EXPECT_EQ(variable(*sim, "pclk2_hz"), kPclk2Hz);

  // A tick priority beyond the 4 priority bits is refused and not kept.
  EXPECT_EQ(variable(*sim, "bad_prio_status"), kHalError);
  EXPECT_EQ(variable(*sim, "tick_prio_after"), 0u);
}

TEST(HalClock, OscConfigTimesOutWhenThePllNeverLocks) {
  auto sim = load("hal/hal_clock");
  ASSERT_TRUE(sim->inject_fault("pll-no-lock"));
  run_to_exit(*sim);

  EXPECT_EQ(variable(*sim, "osc_status"), kHalTimeout);
  // PLL_TIMEOUT_VALUE 2: HAL_TIMEOUT once more than 2 ticks have passed,
  // so after 2 to 3 ms.
  const auto marks = pulses(*sim);
  ASSERT_GE(marks.size(), 1u);
  EXPECT_GT(length(marks[0]), 2 * kNsPerMs);
  EXPECT_LE(length(marks[0]), 3 * kNsPerMs + kMarkSlackNs);

  // The switch to a PLL that is not ready is refused; the core stays on HSI.
  EXPECT_EQ(variable(*sim, "clk_status"), kHalError);
  EXPECT_EQ(field(reg(*sim, "RCC.CFGR"), 2, 2), 0u) << "SWS: HSI";
  EXPECT_EQ(variable(*sim, "SystemCoreClock"), kHsiHz);
  EXPECT_EQ(variable(*sim, "sysclk_hz"), kHsiHz);
  EXPECT_EQ(reg(*sim, "SysTick.LOAD"), kHsiHz / 1000 - 1);
}

// ---------------------------------------------------------------------------
// HAL_Delay, at 84 MHz and, with the PLL held unlocked, at 16 MHz

class HalDelay : public testing::TestWithParam<const char*> {};

TEST_P(HalDelay, LastsTheRequestedTicksPlusAtMostOne) {
  auto sim = load("hal/hal_clock");
  if (*GetParam()) {
    ASSERT_TRUE(sim->inject_fault(GetParam()));
  }
  run_to_exit(*sim);
  const auto marks = pulses(*sim);
  ASSERT_EQ(marks.size(), 4u);

  // HAL_Delay(n) waits n + 1 tick increments from a tick read at a random
  // phase: between n and n + 1 ms.
  struct Case {
    const char* what;
    std::size_t mark;
    uint64_t min_ns, max_ns;
  };
  const Case cases[] = {
      {"HAL_Delay(100)", 1, 100 * kNsPerMs, 101 * kNsPerMs + kMarkSlackNs},
      {"HAL_Delay(0)", 2, 1, 1 * kNsPerMs + kMarkSlackNs},
      {"HAL_Delay(100) across the uwTick wrap", 3, 100 * kNsPerMs, 101 * kNsPerMs + kMarkSlackNs},
  };
  for (const Case& c : cases) {
    EXPECT_GE(length(marks[c.mark]), c.min_ns) << c.what;
    EXPECT_LE(length(marks[c.mark]), c.max_ns) << c.what;
  }

  // The third delay started 41 ticks before the wrap and ended past it.
  const uint32_t before = variable(*sim, "tick_before_wrap");
  const uint32_t after = variable(*sim, "tick_after_wrap");
  EXPECT_GE(before, 0xFFFFFFFFu - 41u);
  EXPECT_LT(after, before) << "uwTick wrapped";
  EXPECT_GE(static_cast<uint32_t>(after - before), 101u);
  EXPECT_LE(static_cast<uint32_t>(after - before), 102u);
}

INSTANTIATE_TEST_SUITE_P(Clocks, HalDelay, testing::Values("", "pll-no-lock"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return *info.param ? std::string("Hsi16MHz") : std::string("Pll84MHz");
                         });

// ---------------------------------------------------------------------------
// UART on the console (hal_uart)

// USART_BRR at 16x oversampling: USARTDIV = pclk / (16 * baud) in 12.4 fixed
// point, rounded to the nearest sixteenth.
uint32_t brr16(double pclk, double baud) {
  const double div = pclk / (16 * baud);
  const double mantissa = std::floor(div);
  const double sixteenths = std::round((div - mantissa) * 16);
  return static_cast<uint32_t>(mantissa * 16 + sixteenths);
}

TEST(HalUart, TransmitAndReceiveOnTheConsoleAt115200) {
  auto sim = load("hal/hal_uart");
  std::vector<uint64_t> byte_ns;
  sim->on_console([&](uint64_t t, uint8_t) { byte_ns.push_back(t); });
  sim->send_console(20 * kPsPerMs, "ping");
  run_to_exit(*sim);
  const uint64_t exit_ns = sim->time_ns();
  EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();

  EXPECT_EQ(variable(*sim, "clock_status"), kHalOk);
  EXPECT_EQ(variable(*sim, "init_status"), kHalOk);
  EXPECT_EQ(variable(*sim, "msp_init_calls"), 1u);
  // 42 MHz / (16 * 115200) = 22.786: mantissa 22, fraction 13/16.
  EXPECT_EQ(reg(*sim, "USART2.BRR"), brr16(kPclk1Hz, 115200));
  EXPECT_EQ(reg(*sim, "USART2.BRR"), (22u << 4) | 13u);
  const uint32_t cr1 = reg(*sim, "USART2.CR1");
  EXPECT_EQ(field(cr1, 13, 1), 1u) << "UE";
  EXPECT_EQ(field(cr1, 2, 2), 3u) << "TE, RE";
  EXPECT_EQ(field(cr1, 9, 4), 0u) << "8 bits, no parity";
  EXPECT_EQ(field(cr1, 15, 1), 0u) << "16x oversampling";
  EXPECT_EQ(field(reg(*sim, "USART2.CR2"), 12, 2), 0u) << "1 stop bit";
  // PA2/PA3 in AF7 from HAL_UART_MspInit.
  EXPECT_EQ(field(reg(*sim, "GPIOA.MODER"), 4, 4), 0xAu);
  EXPECT_EQ(field(reg(*sim, "GPIOA.AFRL"), 8, 8), 0x77u);

  // The handle never initialised: HAL_BUSY at once, nothing sent.
  EXPECT_EQ(variable(*sim, "uninit_status"), kHalBusy);
  EXPECT_EQ(variable(*sim, "uninit_state"), kUartStateReset);
  const auto marks = pulses(*sim);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_LT(length(marks[0]), kMarkSlackNs);

  EXPECT_EQ(variable(*sim, "rx_status"), kHalOk);
  // Nothing more comes: HAL_TIMEOUT after more than 5 ticks, and the
  // receiver is ready again.
  EXPECT_EQ(variable(*sim, "rx_timeout_status"), kHalTimeout);
  EXPECT_GT(length(marks[1]), 5 * kNsPerMs);
  EXPECT_LE(length(marks[1]), 6 * kNsPerMs + kMarkSlackNs);
  EXPECT_EQ(variable(*sim, "rx_state_after_timeout"), kUartStateReady);

  EXPECT_EQ(variable(*sim, "tx_status"), kHalOk);
  ASSERT_EQ(sim->console(), "HAL says: ping\r\n");
  ASSERT_EQ(byte_ns.size(), sim->console().size());
  // 8N1: 10 bits of BRR PCLK1 cycles each, back to back.
  const double frame_ns = 10.0 * reg(*sim, "USART2.BRR") * 1e9 / kPclk1Hz;
  for (std::size_t i = 1; i < byte_ns.size(); ++i)
    EXPECT_NEAR(static_cast<double>(byte_ns[i] - byte_ns[i - 1]), frame_ns, 2.0) << "byte " << i;
  // HAL_UART_Transmit returned once the last stop bit had ended (TC), and
  // the image exited right after it.
  EXPECT_EQ(variable(*sim, "tc_after_tx"), 1u);
  EXPECT_LE(byte_ns.back(), exit_ns);
  EXPECT_LT(exit_ns - byte_ns.back(), 10 * kNsPerUs);
}

// ---------------------------------------------------------------------------
// GPIO EXTI, NVIC, I2C1 and TIM5 (hal_periph)

// One run serves the three tests: B1 pressed at 50 ms for 5 ms.
class HalPeriph : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = load("hal/hal_periph");
    sim_->press_button(50 * kPsPerMs, 5 * kPsPerMs);
    const f411::RunResult r = sim_->run(until(3000 * kPsPerMs));
    ran_ = r.reason == StopReason::kSemihostExit && r.exit_code == 0;
  }
  static void TearDownTestSuite() { sim_.reset(); }
  void SetUp() override { ASSERT_TRUE(ran_) << sim_->semihost_output(); }
  static std::unique_ptr<Simulator> sim_;
  static bool ran_;
};

std::unique_ptr<Simulator> HalPeriph::sim_;
bool HalPeriph::ran_ = false;

TEST_F(HalPeriph, ButtonInterruptOnFallingEdgeOfPC13) {
  const Simulator& sim = *sim_;
  EXPECT_TRUE(sim.faults_seen().empty()) << sim.faults_seen().front();
  EXPECT_EQ(variable(sim, "clock_status"), kHalOk);
  // Line 13 is routed by EXTICR4 bits 7:4; port C is 2.
  EXPECT_EQ(reg(sim, "SYSCFG.EXTICR4"), 2u << 4);
  EXPECT_EQ(field(reg(sim, "RCC.APB2ENR"), 14, 1), 1u) << "SYSCFGEN";
  EXPECT_EQ(reg(sim, "EXTI.FTSR"), 1u << 13);
  EXPECT_EQ(reg(sim, "EXTI.IMR"), 1u << 13);
  EXPECT_EQ(reg(sim, "EXTI.RTSR"), 0u);
  EXPECT_EQ(reg(sim, "EXTI.EMR"), 0u);
  EXPECT_EQ(field(reg(sim, "GPIOC.MODER"), 26, 2), 0u) << "PC13 input";
  // EXTI15_10 is IRQ 40: ISER1 bit 8; priority byte 0 of IPR10, pre-emption
  // 2 in the top 4 bits.
  EXPECT_EQ(field(reg(sim, "NVIC.ISER1"), 8, 1), 1u);
  EXPECT_EQ(field(reg(sim, "NVIC.IPR10"), 0, 8), 2u << 4);

  EXPECT_EQ(variable(sim, "button_level_idle"), 1u) << "pulled up while released";
  EXPECT_EQ(variable(sim, "button_presses"), 1u);
  EXPECT_EQ(variable(sim, "button_pin"), 1u << 13);
  EXPECT_EQ(variable(sim, "button_level"), 0u) << "low while pressed";
  EXPECT_EQ(field(reg(sim, "EXTI.PR"), 13, 1), 0u) << "pending bit cleared by the handler";
}

TEST_F(HalPeriph, I2cTimingFromPclk1) {
  const Simulator& sim = *sim_;
  const uint32_t freq = kPclk1Hz / 1000000;  // 42
  struct Case {
    const char* what;
    uint32_t status, cr2, ccr, trise;
    uint32_t want_ccr, want_trise;
  };
  // Standard mode: CCR = PCLK1 / (2 * 100 kHz), TRISE = 1000 ns * PCLK1 + 1.
  // Fast mode, duty 16:9: CCR = PCLK1 / (25 * 400 kHz) with DUTY and F/S,
  // TRISE = 300 ns * PCLK1 + 1.
  const Case cases[] = {
      {"400 kHz 16:9", variable(sim, "i2c_fast_status"), variable(sim, "i2c_fast_cr2"),
       variable(sim, "i2c_fast_ccr"), variable(sim, "i2c_fast_trise"),
       (1u << 15) | (1u << 14) | static_cast<uint32_t>(kPclk1Hz / (25 * 400000)),
       freq * 300 / 1000 + 1},
      {"100 kHz", variable(sim, "i2c_status"), reg(sim, "I2C1.CR2"), reg(sim, "I2C1.CCR"),
       reg(sim, "I2C1.TRISE"), static_cast<uint32_t>(kPclk1Hz / (2 * 100000)), freq + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, kHalOk) << c.what;
    EXPECT_EQ(field(c.cr2, 0, 6), freq) << c.what;
    EXPECT_EQ(c.ccr, c.want_ccr) << c.what;
    EXPECT_EQ(c.trise, c.want_trise) << c.what;
  }
  EXPECT_EQ(reg(sim, "I2C1.CCR"), 210u);
  EXPECT_EQ(reg(sim, "I2C1.TRISE"), 43u);
  EXPECT_EQ(field(reg(sim, "I2C1.CR1"), 0, 1), 1u) << "PE";
  EXPECT_EQ(reg(sim, "I2C1.OAR1"), 1u << 14) << "7-bit, bit 14 kept at 1";
  // MspInit ran once: the second Init found the handle initialised.
  EXPECT_EQ(variable(sim, "i2c_msp_calls"), 1u);
  // PB8/PB9 open-drain AF4.
  EXPECT_EQ(field(reg(sim, "GPIOB.AFRH"), 0, 8), 0x44u);
  EXPECT_EQ(field(reg(sim, "GPIOB.OTYPER"), 8, 2), 3u);
  // No device answers at 0x51 (the bus has the EEPROM at 0x50 and the
  // sensor at 0x5D): the address is NACKed (AF), the write gives up and the
  // handle is usable again.
  EXPECT_EQ(variable(sim, "i2c_tx_status"), kHalError);
  EXPECT_EQ(variable(sim, "i2c_state_after_tx"), kI2cStateReady);
}

TEST_F(HalPeriph, Tim5InitLeavesTheCounterStoppedAtZero) {
  const Simulator& sim = *sim_;
  EXPECT_EQ(variable(sim, "tim_init_status"), kHalOk);
  EXPECT_EQ(variable(sim, "tim_clock_status"), kHalOk);
  EXPECT_EQ(variable(sim, "tim_master_status"), kHalOk);
  EXPECT_EQ(variable(sim, "tim_cnt_after_init"), 0u);
  EXPECT_EQ(field(variable(sim, "tim_cr1_after_init"), 0, 1), 0u) << "CEN";
  EXPECT_EQ(variable(sim, "tim_cnt_while_stopped"), 0u);
  EXPECT_EQ(reg(sim, "TIM5.ARR"), 0xFFFFFFFFu);
  EXPECT_EQ(reg(sim, "TIM5.PSC"), 83u);
  EXPECT_EQ(reg(sim, "TIM5.SMCR"), 0u) << "internal clock, no slave mode";
  EXPECT_EQ(field(reg(sim, "TIM5.CR2"), 4, 3), 0u) << "TRGO: reset";

  // Started: the APB1 timer clock is 2 * PCLK1 (APB1 divides), / (PSC + 1)
  // = 1 MHz, for HAL_Delay(10), 10 to 11 ms. The prescaler took effect at
  // the update event of the init.
  EXPECT_EQ(variable(sim, "tim_start_status"), kHalOk);
  const uint64_t counter_hz = 2 * kPclk1Hz / (83 + 1);
  const uint32_t cnt = variable(sim, "tim_cnt_after_10ms");
  EXPECT_GE(cnt, counter_hz * 10 / 1000);
  EXPECT_LE(cnt, counter_hz * 11 / 1000 + 5);
  EXPECT_EQ(field(reg(sim, "TIM5.CR1"), 0, 1), 1u) << "CEN";
}

}  // namespace
