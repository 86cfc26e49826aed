// The system half of the chip: resets and their causes in RCC_CSR, RCC's
// peripheral reset bits, the watchdogs, the RTC (calendar, wake-up timer,
// alarm, backup registers), EXTI software interrupts and events, and the
// chip's identity words. Images in tests/target/system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

using namespace f411test;
using f411::kPsPerMs;
using f411::kPsPerS;
using f411::StopReason;

namespace {

// RCC_CSR reset flags.
constexpr uint32_t kBorrstf = 1u << 25, kPinrstf = 1u << 26, kPorrstf = 1u << 27,
                   kSftrstf = 1u << 28, kIwdgrstf = 1u << 29, kWwdgrstf = 1u << 30;
// The three flags a power-on leaves set together, 0x0E000000. Tests OR the flags of later resets
// onto this, because the flags accumulate until software writes RMVF.
constexpr uint32_t kPowerOnFlags = kBorrstf | kPorrstf | kPinrstf;
// The nominal LSI rate: one cycle is 31.25 us. The independent watchdog's expected time-outs are
// computed from it.
constexpr uint32_t kLsiHz = 32000;

// The images leave their findings in backup registers because these outlive a reset, and also
// Standby, where SRAM does not. What each number holds is a convention between an image and its
// test.
uint32_t bkp(const f411::Simulator& sim, int n) {
  return reg(sim, "RTC.BKP" + std::to_string(n) + "R");
}

// Causes in the order they happened. The power-on is itself the first record, so a list of size 1
// means that no reset has happened since the load.
std::vector<std::string> causes(const f411::Simulator& sim) {
  std::vector<std::string> out;
  for (const auto& r : sim.resets()) out.push_back(r.cause);
  return out;
}

// Writes a word through the simulator's memory interface, as a program's store would, so clock
// gating and write protection can make it have no effect. ASSERT_TRUE needs a void function and
// leaves only this one, so a failed write marks the test failed without stopping it.
void poke(f411::Simulator& sim, uint32_t address, uint32_t value) {
  ASSERT_TRUE(sim.write_memory(address, reinterpret_cast<const uint8_t*>(&value), 4));
}
// Reads go to the live registers and can have side effects: reading RTC_TR locks the calendar's
// shadow registers. It returns a value, so it uses EXPECT instead of ASSERT, and a failed read is
// recorded as a failure.
uint32_t peek(f411::Simulator& sim, uint32_t address) {
  uint32_t v = 0;
  EXPECT_TRUE(sim.read_memory(address, reinterpret_cast<uint8_t*>(&v), 4));
  return v;
}

// ---- reset causes -----------------------------------------------------------

struct ResetCase {
  const char* image;
  const char* cause;
  uint32_t flags;  // what the reset adds to CSR
};
// Each row includes PINRSTF, since an internal reset also shows up on the NRST pin. For the pin
// row this adds nothing to the power-on flags, where PINRSTF is set already, so there only the
// recorded cause tells the two resets apart.
const ResetCase kResetCases[] = {
    {"system_reset_software", "software", kSftrstf | kPinrstf},
    {"system_reset_iwdg", "iwdg", kIwdgrstf | kPinrstf},
    {"system_reset_wwdg", "wwdg", kWwdgrstf | kPinrstf},
    {"system_reset_pin", "pin", kPinrstf},
};

// Each image boots twice. It stores what it sees in backup registers, gets reset, and its second
// boot records the flags and register values that the checks below compare. Three images cause
// their own reset; the pin case needs the test to do it.
TEST(ResetCause, EachCauseLeavesItsFlagsForTheNextBoot) {
  for (const ResetCase& c : kResetCases) {
    SCOPED_TRACE(c.image);
    auto sim = load(std::string("system/") + c.image);
    if (std::string(c.cause) == "pin") {
      // The image waits in a loop for NRST.
      sim->run(until(5 * kPsPerMs));
      // Only the power-on is on record, so the second entry checked below must come from the
      // reset() call.
      ASSERT_EQ(sim->resets().size(), 1u);
      sim->reset();
    }
    // until() takes an absolute simulated time, not a duration, so the earlier 5 ms run of the pin
    // case counts towards these 2 s.
    expect_exit(*sim, sim->run(until(2 * kPsPerS)), 0);
    EXPECT_EQ(causes(*sim), (std::vector<std::string>{"power-on", c.cause}));
    EXPECT_EQ(bkp(*sim, 0), 2u) << "boots, counted in a backup register";
    EXPECT_EQ(bkp(*sim, 1), kPowerOnFlags) << "CSR at power-on";
    // For the software case: 0x0E000000 | 0x14000000 = 0x1E000000.
    EXPECT_EQ(bkp(*sim, 2), kPowerOnFlags | c.flags) << "flags add up until RMVF";
    EXPECT_EQ(bkp(*sim, 10), 0x5AA5F00Du) << "SRAM keeps its contents";
    EXPECT_EQ(bkp(*sim, 11), 0u) << "RMVF clears every flag";
    // RCC, PWR and the peripherals start again from their reset values.
    EXPECT_EQ(bkp(*sim, 12), 0u) << "RCC_AHB1ENR";
    EXPECT_EQ(bkp(*sim, 13), 0u) << "RCC_APB1ENR";
    EXPECT_EQ(bkp(*sim, 14), 0x00008000u) << "PWR_CR: DBP cleared";
    EXPECT_EQ(bkp(*sim, 15), 0xA8000000u) << "GPIOA_MODER";
    EXPECT_EQ(bkp(*sim, 16), 0u) << "TIM2_CR1";
    // The JSON state must tell the same story as resets(), with the power-on at time 0.
    const nlohmann::json state = nlohmann::json::parse(sim->state_json({}));
    ASSERT_EQ(state["resets"].size(), 2u);
    EXPECT_EQ(state["resets"][0]["cause"], "power-on");
    EXPECT_EQ(state["resets"][0]["time_ns"], 0u);
    EXPECT_EQ(state["resets"][1]["cause"], c.cause);
    EXPECT_EQ(state["resets"][1]["time_ns"], sim->resets()[1].time_ns);
  }
}

// One power-on plus 1100 calls of reset() make 1101 resets. The list stops growing at 1000, which
// bounds its memory in an endless reset loop, while resets_total goes on counting.
TEST(ResetCause, AResetLoopKeepsTheFirstThousandRecordsAndCountsThemAll) {
  auto sim = load("system/system_identity");
  for (int i = 0; i < 1100; ++i) sim->reset();
  EXPECT_EQ(sim->resets().size(), 1000u);
  EXPECT_EQ(sim->resets().back().cause, "pin");
  const nlohmann::json state = nlohmann::json::parse(sim->state_json({}));
  EXPECT_EQ(state["resets"].size(), 1000u);
  EXPECT_EQ(state["resets_total"], 1101u);
}

// Stop mode leaves RAM and registers alone, so the image goes on after its WFI and stores what it
// finds in variables, with no second reset record. The run is split at 40 ms, before the button
// press, to show that nothing else woke the core by then.
TEST(ResetCause, StopWakesOnlyForAnExtiLineOnTheHsiAndIsReportedOnce) {
  constexpr uint32_t kPllOn = 1u << 24, kSwsMask = 3u << 2;
  auto sim = load("system/system_deep_sleep");
  // The press is queued before the simulation starts: down at 50 ms of simulated time, for 5 ms.
  sim->press_button(50 * kPsPerMs, 5 * kPsPerMs);
  // The capture spans both runs, so a message printed again on a later sleep or wake would show up
  // as an extra line.
  testing::internal::CaptureStderr();
  sim->run(until(40 * kPsPerMs));
  EXPECT_EQ(variable(*sim, "wakes"), 0u) << "SysTick does not wake the core from Stop";
  const f411::RunResult r = sim->run(until(100 * kPsPerMs));
  const std::string err = testing::internal::GetCapturedStderr();
  expect_exit(*sim, r, 0);  // 1 would be LPWRRSTF set
  EXPECT_EQ(variable(*sim, "wakes"), 1u);
  EXPECT_EQ(variable(*sim, "exti_irqs"), 1u) << "B1's EXTI line woke it";
  EXPECT_EQ(variable(*sim, "cr_after") & kPllOn, 0u) << "the PLL is off after Stop";
  EXPECT_EQ(variable(*sim, "cfgr_after") & kSwsMask, 0u) << "the HSI clocks the chip";
  // The press comes at 50 ms, so an earlier end would mean that something else had ended Stop.
  EXPECT_GE(sim->time_ns(), 50000000u);
  EXPECT_EQ(sim->resets().size(), 1u);
  const std::vector<std::string> lines = lines_of(err);
  // ASSERT rather than EXPECT, because lines[0] is read next and must exist.
  ASSERT_EQ(lines.size(), 1u) << err;
  EXPECT_NE(lines[0].find("deep sleep (SCR.SLEEPDEEP) with PWR_CR.PDDS=0: Stop; only EXTI lines "
                          "wake the core"),
            std::string::npos)
      << err;
}

struct StandbyCase {
  const char* image;
  const char* cause;
  bool drive_wkup;     // PA0 driven high at wake_ms
  // Also sets the acceptance window: the second reset must come no earlier than this and at most
  // 200 us later.
  uint64_t wake_ms;    // when the source ends Standby
  uint32_t pwr_csr;    // SBF, WUF at the second boot
  uint32_t rcc_flags;  // what the reset adds to RCC_CSR
};
// PWR_CSR bits: SBF says the chip was in Standby, WUF that a wake-up event arrived.
constexpr uint32_t kSbf = 1u << 1, kWuf = 1u << 0;
// The RTC row takes 128 x 256 / 32000 s = 1.024 s for one ck_spre period. A wake-up adds no
// RCC_CSR flag, while the watchdog row adds its own and leaves WUF clear, because it ends Standby
// by a reset and not by a wake-up event.
const StandbyCase kStandbyCases[] = {
    // ck_spre from the LSI with the reset prescalers: 32000 / 128 / 256 Hz.
    {"system_standby_rtc", "standby", false, 1024, kSbf | kWuf, 0},
    {"system_standby_pin", "standby", true, 50, kSbf | kWuf, 0},
    {"system_standby_iwdg", "iwdg", false, 512, kSbf, kIwdgrstf | kPinrstf},
};

// Leaving Standby restarts the program from its reset vector, so it appears as a second reset
// record and a second boot, not as a return from WFI. Results therefore have to travel in backup
// registers.
TEST(ResetCause, StandbyEndsOnlyWithItsWakeupSourceAndLosesSram) {
  for (const StandbyCase& c : kStandbyCases) {
    SCOPED_TRACE(c.image);
    auto sim = load(std::string("system/") + c.image);
    // Only the pin row needs a stimulus from outside; it is queued before the run so that the edge
    // falls at exactly wake_ms.
    if (c.drive_wkup) ASSERT_TRUE(sim->drive_pin("PA0", c.wake_ms * kPsPerMs, true));
    // Stops 2 ms short of the expected wake-up, at 1022, 48 or 510 ms, to show that nothing ended
    // Standby early.
    sim->run(until((c.wake_ms - 2) * kPsPerMs));
    ASSERT_EQ(sim->resets().size(), 1u) << "still in Standby";
    EXPECT_EQ(bkp(*sim, 0), 1u);
    expect_exit(*sim, sim->run(until(2 * kPsPerS)), 0);
    ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", c.cause}));
    const uint64_t at_ns = sim->resets()[1].time_ns;
    EXPECT_GE(at_ns, c.wake_ms * 1000000);
    EXPECT_LE(at_ns, c.wake_ms * 1000000 + 200000);
    EXPECT_EQ(bkp(*sim, 0), 2u);
    // Register 9 must still be 0: execution never went on past the WFI that entered Standby.
    EXPECT_EQ(bkp(*sim, 9), 0u) << "WFI returned";
    EXPECT_EQ(bkp(*sim, 2) & (kSbf | kWuf), c.pwr_csr);
    EXPECT_EQ(bkp(*sim, 4) & kSbf, 0u) << "CSBF clears SBF";
    // CSR still holds the power-on flags, because the wake-up clears nothing there.
    EXPECT_EQ(bkp(*sim, 3), kPowerOnFlags | c.rcc_flags);
    EXPECT_EQ(bkp(*sim, 10), 0u) << "Standby loses SRAM";
  }
}

// ---- RCC peripheral resets ----------------------------------------------------

struct PeripheralResetCase {
  const char* reg;
  // Can differ from what the program stored, since reserved and read-only bits do not take the
  // write.
  uint32_t written;  // as read back after the write
  uint32_t reset;
};
// In the order of periph_reset.c.
const PeripheralResetCase kPeripheralResets[] = {
    {"GPIOA.MODER", 0xA8000005, 0xA8000000},
    {"GPIOD.MODER", 0x55555555, 0},
    {"GPIOE.ODR", 0x0000A5A5, 0},
    {"TIM5.ARR", 0x00001234, 0xFFFFFFFF},
    {"WWDG.CFR", 0x00000140, 0x0000007F},
    {"USART2.BRR", 0x0000016D, 0},
    {"I2C1.CR2", 0x00000010, 0},
    {"SYSCFG.EXTICR1", 0x00001234, 0},
    {"GPIOB.MODER", 0x55555555, 0x00000280},
    {"GPIOC.ODR", 0x0000A5A5, 0},
    {"GPIOH.MODER", 0x00000005, 0},
    {"CRC.IDR", 0x000000A5, 0},
    {"DMA1.S0PAR", 0x40004404, 0},
    {"DMA2.S7M0AR", 0x20000100, 0},
    {"TIM1.ARR", 0x00001234, 0x0000FFFF},
    {"TIM2.ARR", 0x00001234, 0xFFFFFFFF},
    {"TIM3.PSC", 0x00000055, 0},
    {"TIM4.CCR1", 0x00000077, 0},
    {"TIM9.ARR", 0x00001234, 0x0000FFFF},
    {"TIM10.CCR1", 0x00000042, 0},
    {"TIM11.PSC", 0x00000009, 0},
    {"USART1.BRR", 0x0000016D, 0},
    {"USART6.BRR", 0x0000008B, 0},
    {"PWR.CR", 0x0000C100, 0x00008000},
    {"SPI1.CRCPR", 0x00000011, 0x00000007},
    {"SPI2.CRCPR", 0x00000022, 0x00000007},
    {"SPI3.CRCPR", 0x00000033, 0x00000007},
    {"SPI4.CRCPR", 0x00000044, 0x00000007},
    {"SPI5.CRCPR", 0x00000055, 0x00000007},
    {"I2C2.CR2", 0x00000010, 0},
    {"I2C3.CR2", 0x00000010, 0},
    {"ADC1.HTR", 0x00000123, 0x00000FFF},
    {"ADC1.CCR", 0x00030000, 0},
};

// The image goes through the peripherals in the table's order and stores three readings for each:
// after a write, while the reset bit is set, and after its release. The row index is the only link
// between table and image, so a row added or moved on one side shifts all the later ones.
TEST(PeripheralReset, EachResetBitRestoresItsPeripheralAndHoldsIt) {
  auto sim = load("system/system_periph_reset");
  expect_exit(*sim, sim->run(until(100 * kPsPerMs)), 0);
  for (uint32_t i = 0; i < std::size(kPeripheralResets); ++i) {
    const PeripheralResetCase& c = kPeripheralResets[i];
    SCOPED_TRACE(c.reg);
    EXPECT_EQ(variable(*sim, "written", i), c.written);
    EXPECT_EQ(variable(*sim, "held", i), c.reset) << "a write while held in reset is lost";
    EXPECT_EQ(variable(*sim, "released", i), c.reset);
    // Read from the simulator at the end of the run, so a value that came back after the program's
    // last look would be caught too.
    EXPECT_EQ(reg(*sim, c.reg), c.reset);
  }
}

// Resets a timer, a DMA stream and a USART while each is working. Work already scheduled inside
// the simulator must be dropped with the registers: a leftover event would show up as an extra
// interrupt, another copied word or a stray byte.
TEST(PeripheralReset, ABusyPeripheralStopsWhereItIsAndStaysIdleAfterRelease) {
  auto sim = load("system/system_periph_reset_running");
  std::vector<int> usart1_line;
  // Registered before the run so that bytes from the very start are seen. The callback keeps a
  // reference to the vector.
  sim->on_uart("USART1", [&](uint64_t, int byte) { usart1_line.push_back(byte); });
  expect_exit(*sim, sim->run(until(100 * kPsPerMs)), 0);
  // TIM2: no update interrupt after the reset, the counter stopped at 0.
  EXPECT_GE(variable(*sim, "tim2_irqs_at_reset"), 3u);
  EXPECT_EQ(variable(*sim, "tim2_irqs_after"), variable(*sim, "tim2_irqs_at_reset"));
  EXPECT_EQ(variable(*sim, "tim2_cnt_held"), 0u);
  EXPECT_EQ(variable(*sim, "tim2_cnt_after"), 0u);
  EXPECT_EQ(reg(*sim, "TIM2.CR1"), 0u);
  EXPECT_EQ(reg(*sim, "TIM2.SR"), 0u);
  // DMA2: the copy cut part of the way, no word moved after the reset.
  const uint32_t copied = variable(*sim, "dma_copied_at_reset");
  // Strictly between 0 and 256 words proves that the reset hit the copy in the middle. At either
  // end the check for no further words would prove nothing.
  EXPECT_GT(copied, 0u);
  EXPECT_LT(copied, 256u);
  EXPECT_EQ(variable(*sim, "dma_copied_after"), copied);
  EXPECT_EQ(variable(*sim, "dma_ndtr_held"), 0u);
  EXPECT_EQ(variable(*sim, "dma_cr_after"), 0u);
  EXPECT_EQ(reg(*sim, "DMA2.LISR"), 0u) << "no transfer-complete flag";
  // USART1: the frame under way is lost; the next one, sent after setting
  // the USART up again, arrives.
  EXPECT_EQ(variable(*sim, "usart_sent_after"), 0u);
  // Exactly one byte: had the interrupted frame been completed, another byte would stand before
  // the K.
  EXPECT_EQ(usart1_line, (std::vector<int>{'K'}));
}

// ---- RCC timer clocks -----------------------------------------------------------

TEST(Rcc, TimpreSetsTheApb1AndApb2TimerClocks) {
  // At HCLK 16 MHz, by PPRE1 (TIM5) or PPRE2 (TIM9) /1, /2, /4, /8, /16:
  // without TIMPRE the timers run at PCLKx, twice PCLKx once it is divided;
  // with TIMPRE at HCLK up to /4, then four times PCLKx.
  const uint32_t want_mhz[] = {16, 16, 8, 4, 2, 16, 16, 16, 8, 4};
  auto sim = load("system/system_timpre");
  expect_exit(*sim, sim->run(until(100 * kPsPerMs)), 0);
  for (const char* counts : {"tim5_counts", "tim9_counts"}) {
    // Entries 0 to 4 are without TIMPRE, 5 to 9 with it. For /8, PCLK is 2 MHz: entry 3 expects 2
    // x 2 = 4 MHz and entry 8 expects 4 x 2 = 8 MHz.
    for (uint32_t i = 0; i < std::size(want_mhz); ++i) {
      SCOPED_TRACE(std::string(counts) + "[" + std::to_string(i) + "]");
      // The timer counted for 1 ms of HCLK (a few cycles of set-up either side).
      EXPECT_NEAR(variable(*sim, counts, i), want_mhz[i] * 1000.0, want_mhz[i] * 10.0);
    }
  }
}

// ---- IWDG -------------------------------------------------------------------

struct IwdgCase {
  const char* image;
  // The prescaler field PR divides the LSI by 4 << pr; the counter takes rlr + 1 steps to expire.
  uint32_t pr, rlr;
};
const IwdgCase kIwdgCases[] = {
    {"system_iwdg_pr0_rlr255", 0, 255},
    {"system_iwdg_pr3_rlr100", 3, 100},
    {"system_iwdg_pr6_rlr9", 6, 9},
};

TEST(Iwdg, ResetsAfterReloadTimesPrescalerLsiCyclesUnlessReloaded) {
  for (const IwdgCase& c : kIwdgCases) {
    SCOPED_TRACE(c.image);
    auto sim = load(std::string("system/") + c.image);
    expect_exit(*sim, sim->run(until(5 * kPsPerS)), 0);
    // Boot 1 reloads it for four time-outs and exits: one reset only.
    ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "iwdg"}));
    // The rows give 256 x 4 / 32000 s = 32 ms, 101 x 32 / 32000 s = 101 ms and 10 x 256 / 32000 s
    // = 80 ms. The uint64_t at the front matters: 256 x 4 x 1000000000 does not fit in 32 bits.
    const uint64_t timeout_ns = uint64_t{c.rlr + 1} * (4u << c.pr) * 1000000000u / kLsiHz;
    const uint64_t at = sim->resets()[1].time_ns;
    // The reload that starts the count follows the LSI's 40 us start-up and
    // the PR/RLR updates' 5 LSI cycles (156 us); boot code adds a few us.
    constexpr uint64_t kBeforeReloadNs = 40000 + 5 * 1000000000ull / kLsiHz;
    // The delay before the count starts is 40000 + 156250 = 196250 ns, so the first row cannot
    // reset before 32.196250 ms.
    EXPECT_GE(at, timeout_ns + kBeforeReloadNs);
    EXPECT_LE(at, timeout_ns + kBeforeReloadNs + 50000) << "less than one LSI tick late";
    // PVU is bit 0 and RVU bit 1 of IWDG_SR, so 3 means that both updates were still under way
    // when the image looked.
    EXPECT_EQ(bkp(*sim, 5), 3u) << "PVU and RVU while the updates cross to the LSI domain";
    EXPECT_EQ(bkp(*sim, 2), kPowerOnFlags | kIwdgrstf | kPinrstf);
  }
}

// debugger_held() tells the simulator how long the core stood still in a debugger. That time does
// not move time_ns(), but a running watchdog is charged with it; a watchdog frozen through DBGMCU
// is not.
TEST(Iwdg, DebuggerHoldCountsUnlessDbgmcuFreezesIt) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "running");
    // 512 ms time-out.
    auto sim =
        load(frozen ? "system/system_iwdg_pr0_rlr4095_fz" : "system/system_iwdg_pr0_rlr4095");
    sim->run(until(100 * kPsPerMs));
    ASSERT_EQ(sim->resets().size(), 1u);
    // 600 ms is longer than the whole 512 ms time-out (4096 x 4 / 32000 s), so the running
    // watchdog expires whatever it had counted before.
    sim->debugger_held(600 * kPsPerMs);
    sim->run(until(110 * kPsPerMs));
    if (!frozen) {
      ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "iwdg"}));
      EXPECT_LT(sim->resets()[1].time_ns, 101000000u) << "at once after the hold";
    } else {
      EXPECT_EQ(sim->resets().size(), 1u);
      sim->run(until(600 * kPsPerMs));
      ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "iwdg"}));
      // Frozen, it must still count its full 512 ms of simulated time, as if the hold had not
      // happened.
      EXPECT_GT(sim->resets()[1].time_ns, 512000000u);
    }
  }
}

// ---- WWDG -------------------------------------------------------------------

TEST(Wwdg, EarlyWakeupAtSixtyFourThenResetAndWindowViolation) {
  auto sim = load("system/system_wwdg");
  expect_exit(*sim, sim->run(until(2 * kPsPerS)), 0);
  ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "wwdg", "wwdg"}));
  // PCLK1 16 MHz, WDGTB 3: a tick is 4096 x 8 cycles, 2.048 ms; T6 clears
  // after 0x7F - 0x3F = 64 ticks.
  const uint64_t first = sim->resets()[1].time_ns;
  // 64 x 2.048 ms = 131.072 ms, with 200 us allowed for the boot code that runs before the
  // watchdog starts.
  EXPECT_GE(first, 64u * 2048000u);
  EXPECT_LE(first, 64u * 2048000u + 200000u);
  EXPECT_EQ(bkp(*sim, 8), 0x40u) << "the early wake-up comes at 0x40";
  EXPECT_EQ(bkp(*sim, 9), 1u) << "with EWIF";
  // Refreshed above the window right after boot 1's start.
  EXPECT_LT(sim->resets()[2].time_ns - first, 1000000u);
  // Registers 2 and 3 hold the same value because the second watchdog reset sets flags that are
  // already set.
  EXPECT_EQ(bkp(*sim, 2), kPowerOnFlags | kWwdgrstf | kPinrstf);
  EXPECT_EQ(bkp(*sim, 3), kPowerOnFlags | kWwdgrstf | kPinrstf);
  // Boot 2 refreshed inside the window for longer than one count-down.
  EXPECT_GT(sim->time_ns() - sim->resets()[2].time_ns, 48u * 256000u * 4);
}

// The test drives the registers itself; the image only provides a sleeping core. WDGA is never set
// here, so the counter can run down without causing a reset.
TEST(Wwdg, CountsOnlyWhileItsApb1ClockIsEnabled) {
  constexpr uint32_t kApb1enr = 0x40023840, kWwdgen = 1u << 11, kCr = 0x40002C00;
  // 4096 cycles at 16 MHz are 256 us, or 256000000 ps.
  constexpr uint64_t kTickPs = 4096 * kPsPerS / 16000000;  // WDGTB 0 at PCLK1 16 MHz
  auto sim = load("system/system_rtc_idle");
  sim->run(until(10 * kPsPerMs));
  // The clock is enabled at this very moment, so t0 is also the start of the first tick. time_ns()
  // is turned into the picoseconds that until() takes.
  const uint64_t t0 = sim->time_ns() * 1000;
  poke(*sim, kApb1enr, peek(*sim, kApb1enr) | kWwdgen);
  EXPECT_EQ(peek(*sim, kCr), 0x7Fu) << "held at its reset value while gated";
  // Stopping half a tick past the 20th keeps the reading clear of a tick boundary. The expected
  // value is 0x7F - 20 = 0x6B.
  sim->run(until(t0 + 20 * kTickPs + kTickPs / 2));
  EXPECT_EQ(peek(*sim, kCr), 0x7Fu - 20);
  poke(*sim, kApb1enr, peek(*sim, kApb1enr) & ~kWwdgen);
  // About 279 ticks' worth of time passes with the clock off. The 7-bit counter repeats after 128,
  // and 279 is no multiple of that, so a counter that had kept running would not read 0x6B again
  // by chance.
  sim->run(until(t0 + 300 * kTickPs));
  poke(*sim, kApb1enr, peek(*sim, kApb1enr) | kWwdgen);
  EXPECT_EQ(peek(*sim, kCr), 0x7Fu - 20) << "no ticks while gated";
}

TEST(Wwdg, DebuggerHoldCountsUnlessDbgmcuFreezesIt) {
  constexpr uint32_t kApb1enr = 0x40023840, kWwdgen = 1u << 11, kCr = 0x40002C00, kCfr = 0x40002C04,
                     kApb1Fz = 0xE0042008, kWwdgStop = 1u << 11;
  // WDGTB 3 at PCLK1 16 MHz: a tick every 2.048 ms; T from 0x7F to 0x3F in
  // 64 ticks, 131.072 ms.
  constexpr uint64_t kTimeoutNs = 64 * 4096 * 8 * 1000000000ull / 16000000;
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "running");
    auto sim = load("system/system_rtc_idle");
    sim->run(until(10 * kPsPerMs));
    const uint64_t t0_ns = sim->time_ns();
    // The freeze bit has to be in place before the hold is reported.
    if (frozen) poke(*sim, kApb1Fz, kWwdgStop);
    poke(*sim, kApb1enr, peek(*sim, kApb1enr) | kWwdgen);
    // WDGTB is 3 and the window 0x7F. The prescaler is set before the CR write, because WDGA
    // starts the time-out and it should run at 2.048 ms a tick from the beginning.
    poke(*sim, kCfr, (3u << 7) | 0x7F);
    poke(*sim, kCr, 0x80 | 0x7F);  // WDGA, T = 0x7F
    sim->run(until(20 * kPsPerMs));
    ASSERT_EQ(sim->resets().size(), 1u);
    sim->debugger_held(200 * kPsPerMs);  // longer than the time-out
    sim->run(until(21 * kPsPerMs));
    if (!frozen) {
      ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "wwdg"}));
      // The hold is reported at 20 ms, so the reset has to follow within 1 ms of simulated time.
      EXPECT_LT(sim->resets()[1].time_ns, 21000000u) << "at once after the hold";
    } else {
      EXPECT_EQ(sim->resets().size(), 1u) << "frozen while held";
      sim->run(until(300 * kPsPerMs));
      ASSERT_EQ(causes(*sim), (std::vector<std::string>{"power-on", "wwdg"}));
      // The tolerance of 2.1 ms is just over one 2.048 ms tick. With the 200 ms hold counted in,
      // the result would be far outside it.
      EXPECT_NEAR(static_cast<double>(sim->resets()[1].time_ns - t0_ns),
                  static_cast<double>(kTimeoutNs), 2.1e6)
          << "the time-out counts only the time the core ran";
    }
  }
}

// ---- RTC --------------------------------------------------------------------

struct RtcCase {
  const char* image;
  uint32_t prer;
  uint64_t startup_ms;  // before the calendar runs
};
// Both prescaler pairs divide their clock to 1 Hz: 125 x 256 = 32000 for the LSI and 128 x 256 =
// 32768 for the crystal.
const RtcCase kRtcCases[] = {
    {"system_rtc_lsi", (124u << 16) | 255u, 0},
    {"system_rtc_lse", (127u << 16) | 255u, 2000},  // the crystal's 2 s start-up
};

// The image sets the calendar to 23:59:58 on 28 February 2024 and sleeps between wake-ups one
// second apart. The four wake-ups thus cross midnight into a leap day, where the alarm also fires.
TEST(Rtc, CountsSecondsAndWakesTheCoreThroughItsWakeupTimerAndAlarm) {
  for (const RtcCase& c : kRtcCases) {
    SCOPED_TRACE(c.image);
    auto sim = load(std::string("system/") + c.image);
    expect_exit(*sim, sim->run(until(10 * kPsPerS)), 0);
    EXPECT_EQ(variable(*sim, "rtc_prer"), c.prer);
    EXPECT_EQ(variable(*sim, "rtc_tr_start"), 0x00235958u);
    EXPECT_EQ(variable(*sim, "rtc_dr_start"), 0x00246228u);
    const uint32_t want_tr[] = {0x00235959, 0x00000000, 0x00000001, 0x00000002};
    for (uint32_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(variable(*sim, "wake_tr", i), want_tr[i]);
      // The sub-second counter runs down and reloads with 255, so 255 places the wake-up in the
      // first 1/256 s of the new second.
      EXPECT_EQ(variable(*sim, "wake_ssr", i), 255u) << "just after the second ticked";
      // The first wake-up has no predecessor to compare with. For the others the unsigned
      // difference stays right even if the cycle counter wraps in between.
      if (i > 0) {
        // One second of the 16 MHz HSI between wake-ups.
        const uint32_t d = variable(*sim, "wake_cycles", i) - variable(*sim, "wake_cycles", i - 1);
        EXPECT_NEAR(d, 16000000.0, 100.0);
      }
    }
    EXPECT_EQ(variable(*sim, "wakeups"), 4u);
    EXPECT_EQ(variable(*sim, "sleeps"), 4u) << "each WFI ended by the RTC";
    EXPECT_EQ(variable(*sim, "alarms"), 1u);
    EXPECT_EQ(variable(*sim, "alarm_tr"), 0u);
    EXPECT_EQ(variable(*sim, "alarm_dr"), 0x00248229u) << "Thursday 29 February 2024";
    const uint64_t end_ms = sim->time_ns() / 1000000;
    // Four one-second wake-ups after the oscillator's start-up, with 50 ms allowed for the rest of
    // the program.
    EXPECT_GE(end_ms, c.startup_ms + 4000);
    EXPECT_LE(end_ms, c.startup_ms + 4050);
  }
}

// The image is never run: the test pokes registers on a freshly loaded chip. Two locks are tried
// in turn, first DBP for the backup domain as a whole, then the RTC's own write-protection key.
TEST(Rtc, BackupDomainNeedsDbpKeepsThroughResetsAndClearsOnBdrst) {
  constexpr uint32_t kApb1enr = 0x40023840, kPwrCr = 0x40007000, kBdcr = 0x40023870;
  constexpr uint32_t kBkp3 = 0x40002800 + 0x50 + 12, kRtcCr = 0x40002808, kRtcWpr = 0x40002824;
  auto sim = load("system/system_identity");
  // PWR's clock comes first, since DBP is in PWR_CR and could not be set without it.
  poke(*sim, kApb1enr, 1u << 28);  // PWR clock
  poke(*sim, kBkp3, 0x12345678);
  poke(*sim, kBdcr, 1u << 15);
  EXPECT_EQ(peek(*sim, kBkp3), 0u) << "DBP 0: the backup domain ignores writes";
  EXPECT_EQ(peek(*sim, kBdcr), 0u);
  poke(*sim, kPwrCr, peek(*sim, kPwrCr) | (1u << 8));
  poke(*sim, kBkp3, 0x12345678);
  poke(*sim, kRtcCr, 1u << 6);
  EXPECT_EQ(peek(*sim, kRtcCr), 0u) << "RTC registers are locked until the key";
  // The two key bytes must be written in this order. After them, the same RTC_CR write that was
  // lost above takes effect.
  poke(*sim, kRtcWpr, 0xCA);
  poke(*sim, kRtcWpr, 0x53);
  poke(*sim, kRtcCr, 1u << 6);
  EXPECT_EQ(peek(*sim, kRtcCr), 1u << 6);
  poke(*sim, kBdcr, (2u << 8) | (1u << 15));  // RTC on the LSI
  sim->reset();
  EXPECT_EQ(peek(*sim, kBkp3), 0x12345678u) << "kept across a reset";
  EXPECT_EQ(peek(*sim, kBdcr), (2u << 8) | (1u << 15));
  EXPECT_EQ(peek(*sim, kPwrCr) & (1u << 8), 0u) << "PWR itself is reset";
  poke(*sim, kApb1enr, 1u << 28);
  // The reset cleared DBP, so it has to be set again before the BDRST write below can reach the
  // backup domain.
  poke(*sim, kPwrCr, peek(*sim, kPwrCr) | (1u << 8));
  poke(*sim, kBdcr, 1u << 16);  // BDRST
  EXPECT_EQ(peek(*sim, kBkp3), 0u);
  EXPECT_EQ(peek(*sim, kRtcCr), 0u);
  EXPECT_EQ(peek(*sim, kBdcr), 1u << 16);
}

struct AlarmCase {
  const char* what;
  // RTC_ALRMAR in BCD: date or weekday from bit 24, hours from 16, minutes from 8, seconds from 0.
  // A mask bit at the top of a byte takes that field out of the comparison.
  uint32_t alrmar;
  uint64_t second;  // of the calendar, counted from 2000-01-01 00:00:00 (a Monday)
};
// WDSEL makes the top field a weekday instead of a date.
constexpr uint32_t kMsk1 = 1u << 7, kMsk2 = 1u << 15, kMsk3 = 1u << 23, kMsk4 = 1u << 31,
                   kWdsel = 1u << 30;
// The expected second is the first match after the start. 0x02000010 is date 02 at 00:00:10, so
// 86400 + 10 = 86410. With WDSEL the same 02 means Tuesday, the day after the Monday the calendar
// starts on, so 00:00:03 is second 86403.
const AlarmCase kAlarmCases[] = {
    {"every second", kMsk4 | kMsk3 | kMsk2 | kMsk1, 1},
    {"second 05 of any minute", kMsk4 | kMsk3 | kMsk2 | 0x05, 5},
    {"01:30 of any hour", kMsk4 | kMsk3 | 0x0130, 90},
    {"01:00:00 of any day", kMsk4 | 0x010000, 3600},
    {"date 02, 00:00:10", 0x02000010, 86410},
    {"Tuesday 00:00:03", kWdsel | 0x02000003, 86403},
};

TEST(Rtc, AlarmMatchesTheFieldsItsMasksLeave) {
  constexpr uint32_t kIsr = 0x4000280C, kCr = 0x40002808, kAlrmar = 0x4000281C;
  constexpr uint32_t kAlrae = 1u << 8, kAlraf = 1u << 8;
  for (const AlarmCase& c : kAlarmCases) {
    SCOPED_TRACE(c.what);
    auto sim = load("system/system_rtc_idle");
    sim->run(until(10 * kPsPerMs));  // set up, asleep
    ASSERT_FALSE(sim->halted()) << sim->halt_reason();
    poke(*sim, kAlrmar, c.alrmar);
    // The alarm value is written before ALRAE enables the alarm, so no comparison runs against a
    // half-prepared setting.
    poke(*sim, kCr, peek(*sim, kCr) | kAlrae);
    // Shows that the write got past the RTC's protection; otherwise the timing checks would test
    // some other alarm.
    ASSERT_EQ(peek(*sim, kAlrmar), c.alrmar);
    const uint64_t at_ps = c.second * kPsPerS;
    // Half a second either side leaves room for the few milliseconds the image takes to start the
    // calendar, and is still tight enough to name the exact second.
    sim->run(until(at_ps - 500 * kPsPerMs));
    EXPECT_EQ(peek(*sim, kIsr) & kAlraf, 0u) << "half a second early";
    sim->run(until(at_ps + 500 * kPsPerMs));
    EXPECT_EQ(peek(*sim, kIsr) & kAlraf, kAlraf) << "half a second late";
  }
}

struct CalendarCase {
  const char* what;
  bool twelve_hour;             // CR.FMT
  // In TR 0x515958, bit 22 (0x400000) is PM and the rest reads 11:59:58. In DR 0x246228, 0x62 is
  // weekday 3 and month 2, so it reads Wednesday 28 February 2024.
  uint32_t tr, dr;              // set in INIT mode
  // The weekday is a counter of its own that wraps from 7 to 1: 0x23E228 (weekday 7, 28 February)
  // becomes 0x232301 (weekday 1, 1 March).
  uint32_t tr_after, dr_after;  // two seconds later
};
// DR: year 23:16, weekday 15:13, month 12:8, date 5:0 (BCD); TR: PM 22,
// hours 21:16, minutes 14:8, seconds 6:0.
const CalendarCase kCalendarCases[] = {
    {"into a leap day", false, 0x235958, 0x246228, 0x000000, 0x248229},
    {"past a leap day", false, 0x235958, 0x248229, 0x000000, 0x24A301},
    {"no leap day in 2023", false, 0x235958, 0x23E228, 0x000000, 0x232301},
    {"end of a 30-day month", false, 0x235958, 0x25A430, 0x000000, 0x25C501},
    {"end of the century, Sunday to Monday", false, 0x235958, 0x99F231, 0x000000, 0x002101},
    {"12-hour: 11:59:58 AM to noon", true, 0x115958, 0x246228, 0x520000, 0x246228},
    {"12-hour: 11:59:58 PM to midnight", true, 0x515958, 0x246228, 0x120000, 0x248229},
    {"12-hour: 12:59:58 PM to 1 PM", true, 0x525958, 0x246228, 0x410000, 0x246228},
};

// Follows the sequence the RTC asks of software: request INIT, wait for INITF, load format, time
// and date, then leave INIT, which starts the calendar from the loaded values.
TEST(Rtc, CalendarCarriesSecondsIntoDaysMonthsYearsAndTheTwelveHourClock) {
  constexpr uint32_t kTr = 0x40002800, kDr = 0x40002804, kCr = 0x40002808, kIsr = 0x4000280C;
  constexpr uint32_t kFmt = 1u << 6, kInit = 1u << 7, kInitf = 1u << 6, kRsf = 1u << 5;
  for (const CalendarCase& c : kCalendarCases) {
    SCOPED_TRACE(c.what);
    auto sim = load("system/system_rtc_idle");
    sim->run(until(10 * kPsPerMs));
    ASSERT_FALSE(sim->halted()) << sim->halt_reason();
    poke(*sim, kIsr, peek(*sim, kIsr) | kInit);
    // INITF does not come at once, because the request has to cross into the slow RTC clock; 1 ms
    // is many of its cycles.
    sim->run(until(11 * kPsPerMs));
    ASSERT_TRUE(peek(*sim, kIsr) & kInitf);
    const uint32_t cr = peek(*sim, kCr);
    poke(*sim, kCr, c.twelve_hour ? cr | kFmt : cr & ~kFmt);
    poke(*sim, kTr, c.tr);
    poke(*sim, kDr, c.dr);
    // The other bits are written back as read, since the flags in this register are cleared by
    // writing 0.
    poke(*sim, kIsr, peek(*sim, kIsr) & ~kInit);
    EXPECT_EQ(peek(*sim, kTr), c.tr);
    peek(*sim, kDr);  // unlocks the shadow registers the TR read locked
    sim->run(until(12 * kPsPerMs));
    EXPECT_TRUE(peek(*sim, kIsr) & kRsf) << "shadow registers in sync again";
    // The calendar restarts at about 11 ms, so at 2500 ms some 2.49 s have passed: two ticks, well
    // away from the third.
    sim->run(until(2500 * kPsPerMs));
    // TR is read before DR: the TR read holds DR, so both values belong to the same moment.
    EXPECT_EQ(peek(*sim, kTr), c.tr_after);
    EXPECT_EQ(peek(*sim, kDr), c.dr_after);
  }
}

TEST(Rtc, DebuggerHoldCountsUnlessDbgmcuFreezesIt) {
  constexpr uint32_t kTr = 0x40002800, kDr = 0x40002804, kApb1Fz = 0xE0042008;
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "running");
    auto sim = load("system/system_rtc_idle");
    sim->run(until(1500 * kPsPerMs));
    ASSERT_EQ(peek(*sim, kTr), 0x01u);
    // Without this read, the TR read after the hold would return the locked 00:00:01 in both
    // cases.
    peek(*sim, kDr);  // unlocks the shadow registers
    if (frozen) poke(*sim, kApb1Fz, 1u << 10);
    sim->debugger_held(7 * kPsPerS);
    sim->run(until(1600 * kPsPerMs));
    // At 1.6 s of simulated time, a running calendar with the 7 s hold added stands at 8.6 s and
    // shows 08; a frozen one shows 01.
    EXPECT_EQ(peek(*sim, kTr), frozen ? 0x01u : 0x08u);
  }
}

TEST(Rtc, ReadingTrOrSsrLocksTrAndDrUntilDrIsRead) {
  // The calendar of system_rtc_idle ticks each second from 00:00:00 on
  // 2000-01-01 (DR 0x2101). Each step reads one register at a time (ms).
  constexpr uint32_t kTr = 0x40002800, kDr = 0x40002804, kCr = 0x40002808, kSsr = 0x40002828;
  constexpr uint32_t kBypshad = 1u << 5;
  struct Read {
    // Absolute simulated time, so the reads of a case must be listed in rising order.
    uint64_t at_ms;
    uint32_t reg;
    uint32_t want;
  };
  struct Case {
    const char* what;
    bool bypass;
    std::vector<Read> reads;
  };
  // In the first case the read at 1500 ms locks the value 01, which is still returned at 3500 ms.
  // Reading DR at 3600 ms releases it, and 3700 ms shows the true 03. SSR at 1500 ms is half of
  // its 256 steps below 255, about 127.
  const Case cases[] = {
      {"TR locks TR until DR",
       false,
       {{1500, kTr, 0x01}, {3500, kTr, 0x01}, {3600, kDr, 0x2101}, {3700, kTr, 0x03}}},
      {"SSR locks TR and DR",
       false,
       {{1500, kSsr, 127}, {2500, kTr, 0x01}, {2600, kDr, 0x2101}, {2700, kTr, 0x02}}},
      {"a DR read alone locks nothing", false, {{1500, kDr, 0x2101}, {2500, kTr, 0x02}}},
      {"BYPSHAD reads the counters", true, {{1500, kTr, 0x01}, {3500, kTr, 0x03}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sim = load("system/system_rtc_idle");
    sim->run(until(10 * kPsPerMs));
    if (c.bypass) poke(*sim, kCr, peek(*sim, kCr) | kBypshad);
    for (const Read& r : c.reads) {
      sim->run(until(r.at_ms * kPsPerMs));
      const uint32_t v = peek(*sim, r.reg);
      // One SSR step is about 3.9 ms, so the image's start-up time can shift the reading slightly;
      // TR and DR must match exactly.
      if (r.reg == kSsr)
        EXPECT_NEAR(v, r.want, 2.0) << "at " << r.at_ms << " ms";
      else
        EXPECT_EQ(v, r.want) << "at " << r.at_ms << " ms";
    }
  }
}

// B1 is pressed twice. The image uses the first press as a time stamp, then switches the same pin
// to tamper detection for the second, so one input exercises both functions.
TEST(Rtc, B1OnRtcAf1TakesATimeStampThenATamperEventErasesTheBackupRegisters) {
  auto sim = load("system/system_rtc_stamp");
  sim->press_button(2500 * kPsPerMs, 50 * kPsPerMs);
  sim->press_button(4500 * kPsPerMs, 50 * kPsPerMs);
  // Stops between the presses at 2.5 s and 4.5 s, so the time stamp is checked before the tamper
  // event can change anything.
  sim->run(until(4 * kPsPerS));
  ASSERT_EQ(variable(*sim, "stamps"), 1u);
  EXPECT_EQ(variable(*sim, "tampers"), 0u);
  EXPECT_EQ(variable(*sim, "stamp_tr"), 0x00120002u) << "2.5 s after 12:00:00";
  EXPECT_EQ(variable(*sim, "stamp_dr"), 0x00002101u) << "Monday 1 January, no year";
  // SS counts down from 255 at 256 Hz: half a second in, about 127.
  EXPECT_NEAR(variable(*sim, "stamp_ssr"), 127.0, 2.0);
  EXPECT_TRUE(variable(*sim, "stamp_isr") & (1u << 11)) << "TSF";
  EXPECT_FALSE(variable(*sim, "stamp_isr") & (1u << 12)) << "no TSOVF";
  expect_exit(*sim, sim->run(until(6 * kPsPerS)), 0);
  EXPECT_EQ(variable(*sim, "tampers"), 1u);
  // Shows that the backup register held a value before the event, so the 0 read afterwards comes
  // from the erase.
  EXPECT_EQ(variable(*sim, "bkp_before"), 0xB00B1E5u);
  EXPECT_EQ(variable(*sim, "bkp_after"), 0u) << "the tamper event erased them";
  EXPECT_TRUE(variable(*sim, "tamper_isr") & (1u << 13)) << "TAMP1F";
  EXPECT_EQ(variable(*sim, "stamps"), 1u) << "the time stamp was off";
}

// ---- EXTI -------------------------------------------------------------------

TEST(Exti, SoftwareInterruptsAndEventsWakeWfe) {
  auto sim = load("system/system_exti_event");
  expect_exit(*sim, sim->run(until(5 * kPsPerS)), 0);
  EXPECT_EQ(variable(*sim, "pvd_irqs"), 1u) << "SWIER with IMR: the line's interrupt";
  EXPECT_EQ(variable(*sim, "pr_after_swier") & (1u << 16), 0u) << "cleared by the handler";
  EXPECT_EQ(variable(*sim, "pending_after_event") & (1u << 16), 0u) << "EMR only: no pending bit";
  // The event came before the WFE, so the instruction finds the event register set and goes on
  // without sleeping. A lost event would leave it waiting far longer than 16 cycles.
  EXPECT_LT(variable(*sim, "event_wfe_cycles"), 16u) << "the event was latched: WFE returns";
  for (uint32_t i = 1; i < 3; ++i) {
    const uint32_t d = variable(*sim, "wake_cycles", i) - variable(*sim, "wake_cycles", i - 1);
    EXPECT_NEAR(d, 16000000.0, 100.0) << "the RTC's wake-up event every second";
  }
  EXPECT_EQ(variable(*sim, "wkup_irqs"), 0u) << "an event, not an interrupt";
}

struct PortCase {
  char port;
  uint32_t base;
  uint32_t ahb1_bit;
  // The value for the line's 4-bit field in SYSCFG_EXTICR1. Port H uses 7, so the code does not
  // follow from the row's position.
  uint32_t exticr_code;
};
const PortCase kPorts[] = {
    {'A', 0x40020000, 0, 0}, {'B', 0x40020400, 1, 1}, {'C', 0x40020800, 2, 2},
    {'D', 0x40020C00, 3, 3}, {'E', 0x40021000, 4, 4}, {'H', 0x40021C00, 7, 7},
};

// For each routing, pin 1 is raised on the six ports in turn, and only the routed port may set the
// pending bit. A fresh simulator per routing makes the pins start low again, so each one gives a
// new rising edge.
TEST(Syscfg, RoutesEachPortToExtiLineOneAndNoOther) {
  constexpr uint32_t kAhb1enr = 0x40023830, kApb2enr = 0x40023844, kSyscfgen = 1u << 14;
  constexpr uint32_t kExticr1 = 0x40013808, kRtsr = 0x40013C08, kPr = 0x40013C14;
  constexpr uint32_t kPin = 1, kLine = 1u << kPin;
  constexpr uint32_t kModer = 0x00, kBsrr = 0x18;
  for (const PortCase& routed : kPorts) {
    SCOPED_TRACE(std::string("line 1 from port ") + routed.port);
    auto sim = load("system/system_rtc_idle");
    sim->run(until(10 * kPsPerMs));
    uint32_t clocks = 0;
    // Bits 0 to 4 and 7, so 0x9F: the ports that are not routed need clocks too, or their pins
    // would not move and the negative checks would prove nothing.
    for (const PortCase& p : kPorts) clocks |= 1u << p.ahb1_bit;
    poke(*sim, kAhb1enr, clocks);
    poke(*sim, kApb2enr, kSyscfgen);
    poke(*sim, kExticr1, routed.exticr_code << (4 * kPin));
    poke(*sim, kRtsr, kLine);
    for (const PortCase& p : kPorts) {
      // Pin 1 as an output, driven high: a rising edge on its IDR bit.
      poke(*sim, p.base + kModer, (peek(*sim, p.base + kModer) & ~(3u << 2)) | (1u << 2));
      poke(*sim, p.base + kBsrr, 1u << kPin);
      EXPECT_EQ(peek(*sim, kPr) & kLine, p.port == routed.port ? kLine : 0u)
          << "pin 1 of port " << p.port;
      // Writing 1 clears the pending bit. Left set by the routed port, it would be read as an edge
      // from the ports after it.
      poke(*sim, kPr, kLine);
    }
  }
}

// ---- identity ---------------------------------------------------------------

TEST(Identity, FlashSizeUniqueIdOptionBytesAndIdcode) {
  auto sim = load("system/system_identity");
  expect_exit(*sim, sim->run(until(10 * kPsPerMs)), 0);
  EXPECT_EQ(variable(*sim, "flash_size_kb"), 512u);
  // Compares what the program read with a direct read of the same three words. value() throws if
  // the address cannot be read.
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(variable(*sim, "unique_id", i), sim->read_word(0x1FFF7A10 + 4 * i).value());
  EXPECT_NE(variable(*sim, "unique_id", 0) | variable(*sim, "unique_id", 1), 0u);
  // The RDP byte 0xAA is in bits 15:8 and the USER byte 0xEC in bits 7:0.
  EXPECT_EQ(variable(*sim, "option_bytes", 0) & 0xFFFF, 0xAAECu) << "RDP level 0, USER";
  EXPECT_EQ(variable(*sim, "option_bytes", 1) & 0x8FFF, 0x0FFFu) << "no sector protected";
  // The low 12 bits, 0x431, are the device ID and the upper half, 0x1000, the revision.
  EXPECT_EQ(variable(*sim, "idcode"), 0x10006431u);
  // Another board gives the same fixed identity.
  auto other = load("system/system_identity");
  EXPECT_EQ(other->read_word(0x1FFF7A10), sim->read_word(0x1FFF7A10));
}

// A jump into system memory has to end the run with a stated reason instead of running on there.
TEST(Identity, AJumpIntoTheBootloaderIsReported) {
  auto sim = load("system/system_bootloader_jump");
  EXPECT_EQ(sim->run(until(10 * kPsPerMs)).reason, StopReason::kHalted);
  EXPECT_NE(sim->halt_reason().find("bootloader"), std::string::npos) << sim->halt_reason();
  // The program counter still points into 0x1FFFxxxx, so the place of the jump can be seen after
  // the halt.
  EXPECT_EQ(sim->pc() >> 16, 0x1FFFu);
}

}  // namespace
