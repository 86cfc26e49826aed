// Unit tests of the chip peripheral models (RCC, FLASH interface, PWR,
// USART) on a fake board whose time the tests move.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/flash_if.h"
#include "devices/pwr.h"
#include "devices/rcc.h"
#include "devices/usart.h"
#include "fake_soc.h"

using f411::ClockTree;
using f411::FlashInterface;
using f411::kPsPerMs;
using f411::kPsPerS;
using f411::kPsPerUs;
using f411::Pwr;
using f411::Rcc;
using f411::Usart;
using f411test::FakeSoc;

namespace {

// Register bits as the reference manual names them.
constexpr uint32_t HSION = 1u << 0, HSIRDY = 1u << 1, HSEON = 1u << 16, HSERDY = 1u << 17,
                   HSEBYP = 1u << 18, PLLON = 1u << 24, PLLRDY = 1u << 25, PLLI2SON = 1u << 26,
                   PLLI2SRDY = 1u << 27;
constexpr uint32_t LSION = 1u << 0, LSIRDY = 1u << 1;  // RCC_CSR
constexpr uint32_t LSEON = 1u << 0, LSERDY = 1u << 1;  // RCC_BDCR
constexpr uint32_t SW_HSE = 1, SW_PLL = 2;
constexpr uint32_t PPRE1_DIV2 = 4u << 10;
// One oscillator's three bits in RCC_CIR lie 8 apart. For the PLL these are flag 4, enable 12 and
// clear 20.
constexpr uint32_t PLLRDYIE = 1u << 12, PLLRDYF = 1u << 4, PLLRDYC = 1u << 20, HSERDYF = 1u << 3;
// Exception numbers start with 16 system exceptions, so interrupt n of the chip is exception 16 +
// n.
constexpr int kRccException = 16 + 5;

constexpr uint32_t PRFTEN = 1u << 8, ICEN = 1u << 9, DCEN = 1u << 10, ICRST = 1u << 11,
                   DCRST = 1u << 12;
constexpr uint32_t FLASH_LOCK = 1u << 31, OPTLOCK = 1u << 0;

constexpr uint32_t VOSRDY = 1u << 14;
// VOS starts at bit 14 of PWR_CR. VOSRDY is also bit 14, but of PWR_CSR.
constexpr uint32_t vos_bits(uint32_t vos) { return vos << 14; }

constexpr uint32_t ORE = 1u << 3, RXNE = 1u << 5, TC = 1u << 6, TXE = 1u << 7;
constexpr uint32_t RE = 1u << 2, TE = 1u << 3, RXNEIE = 1u << 5, TXEIE = 1u << 7, PS = 1u << 9,
                   PCE = 1u << 10, M9 = 1u << 12, UE = 1u << 13, OVER8 = 1u << 15;
constexpr uint32_t stop_bits(uint32_t code) { return code << 12; }
constexpr int kUsart2Exception = 16 + 38;

constexpr uint32_t kMHz = 1000000;

// Bits 3:2 of CFGR tell which clock drives the system now, while SW in bits 1:0 is only the
// request. The two differ while a switch waits for its source.
uint32_t sws(uint32_t cfgr) { return (cfgr >> 2) & 3; }

// Builds a PLLCFGR value. P is stored as p / 2 - 1, so 2, 4, 6 and 8 become 0 to 3. Other values
// of p are not valid here, and 0 would spill over the neighbouring fields.
uint32_t pllcfgr(uint32_t m, uint32_t n, uint32_t p, bool hse, uint32_t q = 7) {
  return m | (n << 6) | ((p / 2 - 1) << 16) | (hse ? 1u << 22 : 0) | (q << 24);
}

// A clock tree without an RCC behind it. PCLK1 runs at half of HCLK and PCLK2 at the full rate, so
// a device that uses the wrong bus clock is off by a factor of two.
ClockTree tree_with_hclk(uint32_t hz) {
  ClockTree t;
  t.sysclk_hz = t.hclk_hz = t.pclk2_hz = t.apb2_timer_hz = hz;
  t.pclk1_hz = hz / 2;
  t.apb1_timer_hz = hz;
  return t;
}

// Frame time in ps for half_bits/2 bits of `cycles` kernel clocks each.
uint64_t frame_ps(uint64_t half_bits, uint64_t cycles, uint64_t hz) {
  // Adding hz before dividing by 2 * hz rounds to the nearest picosecond. For 20 half bits of 365
  // cycles at 42 MHz the result is about 86.9 us.
  return (half_bits * cycles * kPsPerS + hz) / (2 * hz);
}

bool contains(const std::string& s, const std::string& piece) {
  return s.find(piece) != std::string::npos;
}

// ---------------------------------------------------------------------------
// Reset values and dumps, all devices

struct DeviceSet {
  // Must be declared before the devices, which are constructed with a reference to it.
  FakeSoc soc;
  Rcc rcc{soc};
  FlashInterface flash{soc};
  Pwr pwr{soc};
  Usart usart2{soc, "USART2", true};
  // Attaching lets the board run the devices' events and pass on clock changes. The reset then
  // puts each one into its starting state.
  DeviceSet() {
    for (f411::Device* d : all()) {
      soc.attach(*d);
      d->reset();
    }
  }
  std::vector<f411::Device*> all() { return {&rcc, &flash, &pwr, &usart2}; }
  // Finds a device by the name it reports. An unknown name throws, which fails the test instead of
  // checking the wrong device.
  f411::Device& by_name(const std::string& name) {
    for (f411::Device* d : all())
      if (name == d->name()) return *d;
    throw std::invalid_argument(name);
  }
};

struct ResetCase {
  const char* device;
  uint32_t offset;
  uint32_t value;
};

TEST(Devices, RegistersReturnToTheirResetValues) {
  const ResetCase cases[] = {
      {"RCC", Rcc::kCr, (f411::kHsiCal << 8) | (16u << 3) | HSIRDY | HSION},
      {"RCC", Rcc::kPllcfgr, 0x24003010},
      {"RCC", Rcc::kCfgr, 0},
      {"RCC", Rcc::kApb1enr, 0},
      {"RCC", Rcc::kApb1lpenr, 0x10E2C80F},
      {"RCC", Rcc::kCsr, 0x0E000000},
      {"RCC", Rcc::kPlli2scfgr, 0x24003000},
      {"FLASH", FlashInterface::kAcr, 0},
      {"FLASH", FlashInterface::kCr, 0x80000000},
      {"FLASH", FlashInterface::kOptcr, 0x0FFFAAED},
      {"PWR", Pwr::kCr, 0x00008000},
      {"USART2", Usart::kSr, 0x000000C0},
      {"USART2", Usart::kBrr, 0},
  };
  DeviceSet s;
  for (const ResetCase& c : cases) {
    f411::Device& d = s.by_name(c.device);
    EXPECT_EQ(d.read(c.offset, 4), c.value) << c.device << " +" << c.offset << " after reset";
  }
  // Disturb everything, then reset again.
  s.rcc.write(Rcc::kCfgr, 0xFFFFFFF0, 4);
  // Writing the complement tries to flip every bit of each register in the table, so a reset that
  // forgets a writable one is noticed.
  for (const ResetCase& c : cases) s.by_name(c.device).write(c.offset, ~c.value, 4);
  // Gives the start-ups begun by these writes time to finish, so the reset also has to undo what
  // happened after the writes.
  s.soc.advance(10 * kPsPerMs);
  for (f411::Device* d : s.all()) d->reset();
  for (const ResetCase& c : cases) {
    f411::Device& d = s.by_name(c.device);
    EXPECT_EQ(d.read(c.offset, 4), c.value) << c.device << " +" << c.offset << " after reset";
  }
}

TEST(Devices, DumpListsEveryRegisterWithItsCurrentValue) {
  DeviceSet s;
  s.rcc.write(Rcc::kCr, HSION | HSEON | HSEBYP, 4);
  s.rcc.write(Rcc::kCfgr, SW_HSE, 4);
  s.flash.write(FlashInterface::kAcr, 3, 4);
  s.usart2.write(Usart::kBrr, 0x16D, 4);
  // Waits for both the HSE start-up and the regulator, so that the dump can show the switched
  // clock and VOSRDY.
  s.soc.advance(f411::kHseBypassStartupPs + f411::kVosSettlePs);

  f411::RegisterDump dump;
  for (f411::Device* d : s.all()) d->dump(dump);
  // Returns a signed 64-bit number so that -1 for a missing register cannot be confused with any
  // 32-bit value.
  auto value = [&](const std::string& name) -> int64_t {
    for (const auto& [n, v] : dump)
      if (n == name) return v;
    return -1;
  };
  const char* const rcc_regs[] = {
      "CR",        "PLLCFGR",   "CFGR",    "CIR",     "AHB1RSTR", "AHB2RSTR",   "APB1RSTR",
      "APB2RSTR",  "AHB1ENR",   "AHB2ENR", "APB1ENR", "APB2ENR",  "AHB1LPENR",  "AHB2LPENR",
      "APB1LPENR", "APB2LPENR", "BDCR",    "CSR",     "SSCGR",    "PLLI2SCFGR", "DCKCFGR"};
  for (const char* r : rcc_regs) EXPECT_GE(value(std::string("RCC.") + r), 0) << r;
  for (const char* r : {"ACR", "KEYR", "OPTKEYR", "SR", "CR", "OPTCR"})
    EXPECT_GE(value(std::string("FLASH.") + r), 0) << r;
  for (const char* r : {"CR", "CSR"}) EXPECT_GE(value(std::string("PWR.") + r), 0) << r;
  for (const char* r : {"SR", "DR", "BRR", "CR1", "CR2", "CR3", "GTPR"})
    EXPECT_GE(value(std::string("USART2.") + r), 0) << r;

  EXPECT_EQ(sws(static_cast<uint32_t>(value("RCC.CFGR"))), SW_HSE);
  // The dump must give the status bits as a read gives them, with the ready bits up to date.
  EXPECT_EQ(value("RCC.CR"), s.rcc.read(Rcc::kCr, 4));
  EXPECT_EQ(value("FLASH.ACR"), 3);
  EXPECT_EQ(value("PWR.CSR") & VOSRDY, VOSRDY);
  EXPECT_EQ(value("USART2.BRR"), 0x16D);
}

// ---------------------------------------------------------------------------
// RCC

struct RccTest : ::testing::Test {
  // Each test gets a new fixture, so time starts over and the report lists are empty.
  FakeSoc soc;
  Rcc rcc{soc};
  RccTest() {
    soc.attach(rcc);
    rcc.reset();
  }
  uint32_t reg(uint32_t offset) { return rcc.read(offset, 4); }
  // Read-modify-write as firmware does it. On registers with write-1-to-clear bits the value read
  // is written back as well.
  void set(uint32_t offset, uint32_t bits) { rcc.write(offset, reg(offset) | bits, 4); }
  void clear(uint32_t offset, uint32_t bits) { rcc.write(offset, reg(offset) & ~bits, 4); }
  // Starts the HSE from the ST-LINK clock and waits until it runs.
  void run_hse() {
    set(Rcc::kCr, HSEBYP | HSEON);
    soc.advance(f411::kHseBypassStartupPs);
    // A fatal assertion inside a helper ends only the helper. The test body goes on after a
    // failure here.
    ASSERT_TRUE(reg(Rcc::kCr) & HSERDY);
  }
};

// One oscillator: its register, on and ready bits, and the time between them. The PLLI2S row also
// needs a configuration; the main PLL can lock with its reset value, 16 MHz / 16 * 192.
struct OscCase {
  const char* name;
  uint32_t config_reg, config;  // written first (0: nothing)
  uint32_t reg, on, rdy;
  uint64_t startup_ps;
};

TEST_F(RccTest, ReadyBitsFollowTheirOnBitsAfterTheStartUpTime) {
  const OscCase cases[] = {
      {"HSE bypass", 0, 0, Rcc::kCr, HSEON | HSEBYP, HSERDY, f411::kHseBypassStartupPs},
      {"PLL", 0, 0, Rcc::kCr, PLLON, PLLRDY, f411::kPllLockPs},
      {"PLLI2S", Rcc::kPlli2scfgr, (2u << 28) | (192u << 6) | 16, Rcc::kCr, PLLI2SON, PLLI2SRDY,
       f411::kPllI2sLockPs},
      {"LSI", 0, 0, Rcc::kCsr, LSION, LSIRDY, f411::kLsiStartupPs},
      {"LSE", 0, 0, Rcc::kBdcr, LSEON, LSERDY, f411::kLseStartupPs},
  };
  for (const OscCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSoc board;
    Rcc r(board);
    board.attach(r);
    r.reset();
    // Starting at a time other than zero shows that the deadline is counted from the write and not
    // from reset.
    board.advance(3 * kPsPerUs);
    if (c.config_reg) r.write(c.config_reg, c.config, 4);
    const uint64_t t0 = board.now_ps();
    const int reschedules = board.reschedules;
    r.write(c.reg, r.read(c.reg, 4) | c.on, 4);
    // A write that creates an event must tell the board. Otherwise the board would keep waiting
    // for the event time it already knew.
    EXPECT_GT(board.reschedules, reschedules);
    EXPECT_EQ(r.next_event_ps(), t0 + c.startup_ps);
    // One picosecond before the deadline the bit must still be clear, and at the deadline it must
    // be set.
    board.run_to(t0 + c.startup_ps - 1);
    EXPECT_FALSE(r.read(c.reg, 4) & c.rdy);
    board.run_to(t0 + c.startup_ps);
    EXPECT_TRUE(r.read(c.reg, 4) & c.rdy);
    // Switching off clears the ready bit at once.
    r.write(c.reg, r.read(c.reg, 4) & ~c.on, 4);
    EXPECT_FALSE(r.read(c.reg, 4) & c.rdy);
    EXPECT_TRUE(board.reports.empty()) << board.reports.front();
  }
}

TEST_F(RccTest, HsiRestartsAfterTheSystemClockMovedAway) {
  run_hse();
  set(Rcc::kCfgr, SW_HSE);
  ASSERT_EQ(sws(reg(Rcc::kCfgr)), SW_HSE);
  // The HSI can be stopped here only because the HSE drives the system clock now.
  clear(Rcc::kCr, HSION);
  EXPECT_EQ(reg(Rcc::kCr) & (HSION | HSIRDY), 0u);
  const uint64_t t0 = soc.now_ps();
  set(Rcc::kCr, HSION);
  // A restart takes the full start-up time again, although the HSI was ready right after reset.
  soc.run_to(t0 + f411::kHsiStartupPs - 1);
  EXPECT_FALSE(reg(Rcc::kCr) & HSIRDY);
  soc.run_to(t0 + f411::kHsiStartupPs);
  EXPECT_TRUE(reg(Rcc::kCr) & HSIRDY);
}

// The modelled board feeds the HSE pin with a clock and has no crystal, so HSEON without HSEBYP
// never gives a ready clock. The requested switch stays open, and the cause is reported once.
TEST_F(RccTest, HseWithoutBypassNeverBecomesReady) {
  set(Rcc::kCr, HSEON);
  set(Rcc::kCfgr, SW_HSE);
  soc.advance(100 * kPsPerMs);
  EXPECT_FALSE(reg(Rcc::kCr) & HSERDY);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), 0u);
  ASSERT_EQ(soc.reports.size(), 1u);
  EXPECT_TRUE(contains(soc.reports[0], "HSEBYP")) << soc.reports[0];
}

TEST_F(RccTest, SystemClockSwitchWaitsForTheSelectedSource) {
  const uint64_t t0 = soc.now_ps();
  set(Rcc::kCr, HSEON | HSEBYP);
  set(Rcc::kCfgr, SW_HSE);
  // The request is stored, but the HSI goes on driving the system until the HSE is ready.
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), 0u);
  EXPECT_EQ(rcc.tree().sysclk_hz, f411::kHsiHz);
  const int changes = soc.clock_changes;
  soc.run_to(t0 + f411::kHseBypassStartupPs - 1);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), 0u);
  soc.run_to(t0 + f411::kHseBypassStartupPs);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), SW_HSE);
  // The board is told once, at the moment of the switch. Neither the request nor the waiting
  // counts as a clock change.
  EXPECT_EQ(soc.clock_changes, changes + 1);
  EXPECT_EQ(soc.clocks().sysclk_hz, f411::kHseHz);
  EXPECT_EQ(soc.clocks().hclk_hz, f411::kHseHz);
}

TEST_F(RccTest, PllLockStartsOnceItsSourceRuns) {
  rcc.write(Rcc::kPllcfgr, pllcfgr(8, 336, 4, /*hse=*/true), 4);
  const uint64_t t0 = soc.now_ps();
  set(Rcc::kCr, HSEON | HSEBYP | PLLON);
  set(Rcc::kCfgr, SW_PLL);
  // The PLL cannot begin to lock before its source runs, so the two times add up even though both
  // were switched on by the same write.
  const uint64_t locked = t0 + f411::kHseBypassStartupPs + f411::kPllLockPs;
  soc.run_to(locked - 1);
  EXPECT_TRUE(reg(Rcc::kCr) & HSERDY);
  EXPECT_FALSE(reg(Rcc::kCr) & PLLRDY);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), 0u);
  soc.run_to(locked);
  EXPECT_TRUE(reg(Rcc::kCr) & PLLRDY);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), SW_PLL);
  // The expected clock is 8 MHz / 8 * 336 / 4 = 84 MHz.
  EXPECT_EQ(soc.clocks().sysclk_hz, uint64_t{f411::kHseHz} / 8 * 336 / 4);
}

TEST_F(RccTest, ClocksFeedingTheSystemClockCannotBeSwitchedOff) {
  // The HSI drives the system clock, so clearing its enable has no effect.
  clear(Rcc::kCr, HSION);
  EXPECT_EQ(reg(Rcc::kCr) & (HSION | HSIRDY), HSION | HSIRDY);

  set(Rcc::kCr, PLLON);
  soc.advance(f411::kPllLockPs);
  set(Rcc::kCfgr, SW_PLL);
  ASSERT_EQ(sws(reg(Rcc::kCfgr)), SW_PLL);
  // HSI feeds the PLL, the PLL drives SYSCLK.
  clear(Rcc::kCr, HSION | PLLON);
  // Both must survive: the PLL drives the system clock, and the HSI feeds the PLL. Stopping either
  // would leave the core without a clock.
  EXPECT_EQ(reg(Rcc::kCr) & (HSION | HSIRDY | PLLON | PLLRDY), HSION | HSIRDY | PLLON | PLLRDY);

  // Selecting the HSI takes effect at once, because it was running all along. Only then can the
  // PLL be switched off.
  clear(Rcc::kCfgr, 3);
  ASSERT_EQ(sws(reg(Rcc::kCfgr)), 0u);
  clear(Rcc::kCr, PLLON);
  EXPECT_EQ(reg(Rcc::kCr) & (PLLON | PLLRDY), 0u);
}

struct PllCase {
  const char* name;
  uint32_t cfg;
  bool locks;
};

TEST_F(RccTest, PllLocksOnlyWithinItsVcoRange) {
  // The PLL input after division by M must be 1 to 2 MHz, and the multiplied output 100 to 432
  // MHz. With the 16 MHz HSI, M = 8 gives 2 MHz: N = 49 gives 98 and fails, N = 50 gives 100 and
  // locks, N = 217 gives 434 and fails.
  const PllCase cases[] = {
      {"input 0.5 MHz", pllcfgr(32, 336, 4, false), false},
      {"input 4 MHz", pllcfgr(4, 100, 4, false), false},
      {"input 0.5 MHz from HSE", pllcfgr(16, 336, 4, true), false},
      {"PLLM 1", pllcfgr(1, 100, 2, false), false},
      {"PLLM 0", pllcfgr(0, 100, 2, false), false},
      {"output 98 MHz", pllcfgr(8, 49, 2, false), false},
      {"output 434 MHz", pllcfgr(8, 217, 2, false), false},
      {"input 2 MHz, output 100 MHz", pllcfgr(8, 50, 2, false), true},
      {"input 1 MHz, output 432 MHz", pllcfgr(16, 432, 6, false), true},
      {"input 1 MHz from HSE", pllcfgr(8, 200, 2, true), true},
  };
  for (const PllCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSoc board;
    Rcc r(board);
    board.attach(r);
    r.reset();
    r.write(Rcc::kPllcfgr, c.cfg, 4);
    // The HSE is started in every row, so a row that takes it as source fails because of its
    // numbers and not for want of a clock.
    r.write(Rcc::kCr, r.read(Rcc::kCr, 4) | HSEON | HSEBYP | PLLON, 4);
    board.advance(10 * f411::kPllLockPs);
    // Poking the PLL again does not repeat the diagnostic.
    r.write(Rcc::kCr, r.read(Rcc::kCr, 4) | PLLON, 4);
    board.advance(10 * f411::kPllLockPs);
    EXPECT_EQ((r.read(Rcc::kCr, 4) & PLLRDY) != 0, c.locks);
    if (c.locks) {
      EXPECT_TRUE(board.reports.empty());
    } else {
      // Setting PLLON twice still gives one report.
      ASSERT_EQ(board.reports.size(), 1u);
      EXPECT_TRUE(contains(board.reports[0], "PLL never locks")) << board.reports[0];
    }
  }
}

TEST_F(RccTest, PllKeepsTheConfigurationItLockedWith) {
  set(Rcc::kCr, PLLON);
  soc.advance(f411::kPllLockPs);
  set(Rcc::kCfgr, SW_PLL);
  // The clock from the reset configuration, 16 MHz / 16 * 192 / 2 = 96 MHz.
  const uint32_t hz = soc.clocks().sysclk_hz;
  // This would give 16 MHz / 16 * 100 / 2 = 50 MHz. While the PLL is on the write must not change
  // the clock; it is reported instead.
  rcc.write(Rcc::kPllcfgr, pllcfgr(16, 100, 2, false), 4);
  soc.advance(f411::kPllLockPs);
  EXPECT_EQ(soc.clocks().sysclk_hz, hz);
  EXPECT_EQ(soc.reports.size(), 1u);
}

// Walks through a firmware's usual start-up to 84 MHz, with the flash and the regulator attached
// so that they judge the new clock as well.
TEST_F(RccTest, The84MHzConfigurationGivesTheExpectedBusClocks) {
  FlashInterface flash(soc);
  Pwr pwr(soc);
  soc.attach(flash);
  soc.attach(pwr);
  flash.reset();
  pwr.reset();

  // The two wait states must be in place before the switch. With fewer, the flash would raise a
  // fault when HCLK reaches 84 MHz.
  flash.write(FlashInterface::kAcr, PRFTEN | ICEN | DCEN | 2, 4);
  rcc.write(Rcc::kPllcfgr, pllcfgr(16, 336, 4, /*hse=*/false), 4);
  set(Rcc::kCr, PLLON);
  // Time moves only when the test moves it, so the polling loop advances the clock itself. The
  // limit turns a PLL that never locks into a failure instead of an endless loop.
  int polls = 0;
  while (!(reg(Rcc::kCr) & PLLRDY) && polls++ < 1000) soc.advance(kPsPerUs);
  ASSERT_TRUE(reg(Rcc::kCr) & PLLRDY);
  rcc.write(Rcc::kCfgr, PPRE1_DIV2 | SW_PLL, 4);
  EXPECT_EQ(sws(reg(Rcc::kCfgr)), SW_PLL);

  const uint32_t sysclk = f411::kHsiHz / 16 * 336 / 4;
  ASSERT_EQ(sysclk, 84 * kMHz);
  const ClockTree& t = soc.clocks();
  EXPECT_EQ(t.sysclk_hz, sysclk);
  EXPECT_EQ(t.hclk_hz, sysclk);
  EXPECT_EQ(t.pclk1_hz, sysclk / 2);
  EXPECT_EQ(t.pclk2_hz, sysclk);
  // PCLK1 is divided by 2, and timers on a divided bus run at twice its clock, so they are back at
  // 84 MHz.
  EXPECT_EQ(t.apb1_timer_hz, sysclk);
  EXPECT_EQ(t.apb2_timer_hz, sysclk);
  EXPECT_EQ(rcc.tree().pclk1_hz, t.pclk1_hz);
  // No fault means that both the wait states and the regulator's reset scale, good up to 84 MHz,
  // were enough.
  EXPECT_TRUE(soc.faults.empty()) << soc.faults.front();
}

// How a bus's timer clock is derived: PCLK times 1, 2 or 4, or HCLK itself.
enum class Timer { kX1, kX2, kX4, kHclk };

struct PrescalerCase {
  uint32_t hpre, ppre1, ppre2;
  bool timpre;
  uint32_t ahb_div, apb1_div, apb2_div;
  Timer timer1, timer2;
};

TEST_F(RccTest, PrescalersDivideTheSystemClock) {
  // Codes with the top bit clear mean no division. Third row: 16 MHz / 16 = 1 MHz HCLK, / 4 = 250
  // kHz PCLK1, and its timers get twice that, 500 kHz. With TIMPRE set, timers run at HCLK for bus
  // dividers up to 4 and at 4 * PCLK beyond.
  const PrescalerCase cases[] = {
      {0b0111, 0b011, 0b000, false, 1, 1, 1, Timer::kX1, Timer::kX1},
      {0b1000, 0b100, 0b111, false, 2, 2, 16, Timer::kX2, Timer::kX2},
      {0b1011, 0b101, 0b110, false, 16, 4, 8, Timer::kX2, Timer::kX2},
      {0b1100, 0b000, 0b100, false, 64, 1, 2, Timer::kX1, Timer::kX2},  // no /32
      {0b1111, 0b000, 0b000, false, 512, 1, 1, Timer::kX1, Timer::kX1},
      {0b0000, 0b101, 0b110, true, 1, 4, 8, Timer::kHclk, Timer::kX4},
      {0b0000, 0b100, 0b000, true, 1, 2, 1, Timer::kHclk, Timer::kHclk},
      {0b0000, 0b111, 0b000, true, 1, 16, 1, Timer::kX4, Timer::kHclk},
  };
  for (const PrescalerCase& c : cases) {
    SCOPED_TRACE("HPRE " + std::to_string(c.hpre) + " PPRE1 " + std::to_string(c.ppre1) +
                 " PPRE2 " + std::to_string(c.ppre2) + " TIMPRE " + std::to_string(c.timpre));
    rcc.write(Rcc::kDckcfgr, c.timpre ? 1u << 24 : 0, 4);
    rcc.write(Rcc::kCfgr, (c.hpre << 4) | (c.ppre1 << 10) | (c.ppre2 << 13), 4);
    const ClockTree& t = soc.clocks();
    const uint32_t hclk = f411::kHsiHz / c.ahb_div;
    EXPECT_EQ(t.hclk_hz, hclk);
    EXPECT_EQ(t.pclk1_hz, hclk / c.apb1_div);
    EXPECT_EQ(t.pclk2_hz, hclk / c.apb2_div);
    // Turns the expected kind into a frequency. The default branch is kHclk, where the bus clock
    // does not matter.
    auto timer = [&](Timer kind, uint32_t pclk) {
      switch (kind) {
        case Timer::kX1:
          return pclk;
        case Timer::kX2:
          return 2 * pclk;
        case Timer::kX4:
          return 4 * pclk;
        default:
          return hclk;
      }
    };
    EXPECT_EQ(t.apb1_timer_hz, timer(c.timer1, t.pclk1_hz));
    EXPECT_EQ(t.apb2_timer_hz, timer(c.timer2, t.pclk2_hz));
  }
}

TEST_F(RccTest, ReadyInterruptSetsItsFlagAndPends) {
  set(Rcc::kCir, PLLRDYIE);
  set(Rcc::kCr, PLLON | HSEON | HSEBYP);
  soc.advance(f411::kPllLockPs);
  EXPECT_EQ(reg(Rcc::kCir) & (PLLRDYF | HSERDYF), PLLRDYF);  // HSE's interrupt is off
  // The interrupt is pended once, by the PLL's ready event. The HSE has no enable bit set and must
  // not add another.
  EXPECT_EQ(std::count(soc.pended.begin(), soc.pended.end(), kRccException), 1);
  set(Rcc::kCir, PLLRDYC);
  // The clear bit acts when written and reads back as 0, so only the enable bit remains.
  EXPECT_EQ(reg(Rcc::kCir), PLLRDYIE);
}

TEST_F(RccTest, ReadsSeeEventsThatAreAlreadyDue) {
  set(Rcc::kCr, HSEON | HSEBYP);
  // The board has not run the event yet when the firmware polls.
  soc.jump_to(soc.now_ps() + f411::kHseBypassStartupPs);
  // A register read must first process the events that are due by now. If it showed the old state,
  // firmware could see a clock as not ready after its time had passed.
  EXPECT_TRUE(reg(Rcc::kCr) & HSERDY);
  // The read used up the event, so the board must not be asked to run it again.
  EXPECT_EQ(rcc.next_event_ps(), f411::kNever);
}

TEST_F(RccTest, EnableRegistersHoldThePeripheralsPresent) {
  rcc.write(Rcc::kApb1enr, 0xFFFFFFFF, 4);
  const uint32_t usart2en = 1u << 17, usart3en = 1u << 18, pwren = 1u << 28;
  // USART3 does not exist on this chip, so its enable bit stays 0 even when written as 1.
  EXPECT_EQ(reg(Rcc::kApb1enr) & (usart2en | usart3en | pwren), usart2en | pwren);
  EXPECT_TRUE(rcc.clock_enabled(Rcc::Bus::kApb1, 17));
  EXPECT_FALSE(rcc.clock_enabled(Rcc::Bus::kApb1, 18));
  EXPECT_FALSE(rcc.clock_enabled(Rcc::Bus::kAhb1, 0));
  // Before this store GPIOA's clock was off. The enables of one bus must not show up on another.
  rcc.write(Rcc::kAhb1enr, 1, 1);  // GPIOAEN with a byte store
  EXPECT_TRUE(rcc.clock_enabled(Rcc::Bus::kAhb1, 0));
}

TEST_F(RccTest, RemoveFlagClearsTheResetFlags) {
  ASSERT_NE(reg(Rcc::kCsr) & 0xFE000000u, 0u);
  set(Rcc::kCsr, 1u << 24);
  // RMVF in bit 24 clears the flags above it and does not stay set itself, so the whole register
  // reads 0.
  EXPECT_EQ(reg(Rcc::kCsr), 0u);
}

// ---------------------------------------------------------------------------
// Injected faults

struct RccBoard {
  // The same helpers as in RccTest, but as a plain struct, because the fault tests need more than
  // one board within a single test.
  FakeSoc soc;
  Rcc rcc{soc};
  RccBoard() {
    soc.attach(rcc);
    rcc.reset();
  }
  uint32_t reg(uint32_t offset) { return rcc.read(offset, 4); }
  void set(uint32_t offset, uint32_t bits) { rcc.write(offset, reg(offset) | bits, 4); }
  void clear(uint32_t offset, uint32_t bits) { rcc.write(offset, reg(offset) & ~bits, 4); }
};

// An injected fault, a sequence that it should stop, and the status bit that the report must
// mention.
struct RccFaultCase {
  const char* name;
  f411::RccFault fault;
  // Does what the fault should stop; true when it happened.
  std::function<bool(RccBoard&)> attempt;
  const char* report;
};

// Each sequence runs on a healthy board first. Without that, a mistake in the sequence would look
// like a working fault.
TEST(RccFaults, EachInjectedFaultStopsWhatItNames) {
  const RccFaultCase cases[] = {
      {"HSI not ready", f411::RccFault::kHsiNotReady,
       [](RccBoard& b) {
         // Move the system clock to the HSE, then restart the HSI.
         b.set(Rcc::kCr, HSEON | HSEBYP);
         b.soc.advance(f411::kHseBypassStartupPs);
         b.set(Rcc::kCfgr, SW_HSE);
         b.clear(Rcc::kCr, HSION);
         b.set(Rcc::kCr, HSION);
         b.soc.advance(kPsPerMs);
         return (b.reg(Rcc::kCr) & HSIRDY) != 0;
       },
       "HSIRDY"},
      {"PLL never locks", f411::RccFault::kPllNoLock,
       [](RccBoard& b) {
         b.rcc.write(Rcc::kPllcfgr, pllcfgr(8, 336, 4, /*hse=*/true), 4);
         b.set(Rcc::kCr, HSEON | HSEBYP | PLLON);
         b.soc.advance(kPsPerMs);
         return (b.reg(Rcc::kCr) & PLLRDY) != 0;
       },
       "PLLRDY"},
      {"clock switch stuck", f411::RccFault::kClockSwitchStuck,
       [](RccBoard& b) {
         b.set(Rcc::kCr, HSEON | HSEBYP);
         b.soc.advance(f411::kHseBypassStartupPs);
         b.set(Rcc::kCfgr, SW_HSE);
         b.soc.advance(kPsPerMs);
         // The switch counts only if both the status bits and the board's clock changed, so a
         // model that moves just one of them fails on the healthy board.
         return sws(b.reg(Rcc::kCfgr)) == SW_HSE && b.soc.clocks().sysclk_hz == f411::kHseHz;
       },
       "SWS"},
  };
  for (const RccFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    RccBoard healthy;
    EXPECT_TRUE(c.attempt(healthy));
    EXPECT_TRUE(healthy.soc.reports.empty()) << healthy.soc.reports.front();

    RccBoard faulty;
    faulty.rcc.inject_fault(c.fault);
    EXPECT_FALSE(c.attempt(faulty));
    faulty.rcc.reset();  // the fault outlives a reset, and is not reported again
    EXPECT_FALSE(c.attempt(faulty));
    // One report for two attempts, one before and one after the reset.
    ASSERT_EQ(faulty.soc.reports.size(), 1u);
    EXPECT_TRUE(contains(faulty.soc.reports[0], "injected fault")) << faulty.soc.reports[0];
    EXPECT_TRUE(contains(faulty.soc.reports[0], c.report)) << faulty.soc.reports[0];
  }
}

TEST(RccFaults, HsiFaultHidesHsirdyWhileTheHsiClocksTheCore) {
  RccBoard b;
  ASSERT_TRUE(b.reg(Rcc::kCr) & HSIRDY);
  b.rcc.inject_fault(f411::RccFault::kHsiNotReady);
  // The fault acts at once on a clock that is already running: HSIRDY disappears while HSION stays
  // set.
  EXPECT_EQ(b.reg(Rcc::kCr) & (HSION | HSIRDY), HSION);
  b.soc.advance(kPsPerMs);
  EXPECT_EQ(b.reg(Rcc::kCr) & HSIRDY, 0u);
  // Only the ready bit is held back. The HSI goes on clocking the core, so firmware can run and
  // meet the problem in its polling loop.
  EXPECT_EQ(b.soc.clocks().sysclk_hz, f411::kHsiHz);
  EXPECT_EQ(sws(b.reg(Rcc::kCfgr)), 0u);
  b.rcc.reset();
  EXPECT_EQ(b.reg(Rcc::kCr) & HSIRDY, 0u);
  // The report made for the first failure also covers the one after the reset.
  EXPECT_EQ(b.soc.reports.size(), 1u);
}

TEST(PwrFaults, InjectedVosFaultKeepsVosrdyLow) {
  FakeSoc soc;
  Pwr pwr(soc);
  soc.attach(pwr);
  pwr.reset();
  pwr.inject_fault_vos_not_ready();
  EXPECT_TRUE(soc.reports.empty());  // nothing has changed yet
  soc.advance(kPsPerMs);
  // VOSRDY stays low long after the settling time, and this is when the fault is reported.
  EXPECT_EQ(pwr.read(Pwr::kCsr, 4) & VOSRDY, 0u);
  ASSERT_EQ(soc.reports.size(), 1u);
  EXPECT_TRUE(contains(soc.reports[0], "VOSRDY")) << soc.reports[0];
  // A new scale and a reset each start the settling again. Neither may raise VOSRDY or repeat the
  // report.
  pwr.write(Pwr::kCr, vos_bits(3), 4);
  soc.advance(kPsPerMs);
  pwr.reset();
  soc.advance(kPsPerMs);
  EXPECT_EQ(pwr.read(Pwr::kCsr, 4) & VOSRDY, 0u);
  EXPECT_EQ(soc.reports.size(), 1u);
}

// ---------------------------------------------------------------------------
// FLASH interface

struct FlashTest : ::testing::Test {
  FakeSoc soc;
  FlashInterface flash{soc};
  FlashTest() {
    soc.attach(flash);
    flash.reset();
  }
};

struct LatencyCase {
  uint32_t hclk_hz;
  uint32_t latency;
  int needs;  // -1: enough wait states
};

// Each wait state carries 30 MHz more: up to 30 MHz needs 0, up to 60 needs 1, up to 90 needs 2
// and 100 needs 3. More wait states than needed are allowed.
TEST_F(FlashTest, TooFewWaitStatesForHclkAreAFault) {
  const LatencyCase cases[] = {
      {30 * kMHz, 0, -1},  {31 * kMHz, 0, 1},   {60 * kMHz, 1, -1}, {64 * kMHz, 1, 2},
      {84 * kMHz, 0, 2},   {84 * kMHz, 2, -1},  {90 * kMHz, 2, -1}, {100 * kMHz, 2, 3},
      {100 * kMHz, 3, -1}, {100 * kMHz, 7, -1},
  };
  for (const LatencyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hclk_hz) + " Hz, LATENCY " + std::to_string(c.latency));
    FakeSoc board;
    FlashInterface f(board);
    board.attach(f);
    f.reset();
    f.write(FlashInterface::kAcr, c.latency, 4);
    // The latency is set before the clock, so the clock change is what triggers the check.
    board.set_clocks(tree_with_hclk(c.hclk_hz));
    if (c.needs < 0) {
      EXPECT_TRUE(board.faults.empty()) << board.faults.front();
    } else {
      ASSERT_EQ(board.faults.size(), 1u);
      EXPECT_TRUE(contains(board.faults[0], "(needs " + std::to_string(c.needs) + ")"))
          << board.faults[0];
    }
  }
}

TEST_F(FlashTest, EachWaitStateFaultIsReportedOnce) {
  // Reset leaves LATENCY at 0, which is too few for 84 MHz.
  soc.set_clocks(tree_with_hclk(84 * kMHz));
  ASSERT_EQ(soc.faults.size(), 1u);
  EXPECT_EQ(soc.faults[0], "flash: HCLK 84 MHz with 0 wait states (needs 2)");
  soc.set_clocks(tree_with_hclk(16 * kMHz));
  // Coming back to the same clock with the same latency repeats a known fault, so it is not
  // reported again.
  soc.set_clocks(tree_with_hclk(84 * kMHz));
  EXPECT_EQ(soc.faults.size(), 1u);
  // Lowering the latency below what the running clock needs is caught at the write.
  flash.write(FlashInterface::kAcr, 1, 4);
  // One wait state is a different fault from none, so it gets its own report. The message then
  // uses the singular.
  ASSERT_EQ(soc.faults.size(), 2u);
  EXPECT_EQ(soc.faults[1], "flash: HCLK 84 MHz with 1 wait state (needs 2)");
  flash.write(FlashInterface::kAcr, 2, 4);
  EXPECT_EQ(soc.faults.size(), 2u);
}

TEST_F(FlashTest, CacheResetBitsDoNotStaySet) {
  flash.write(FlashInterface::kAcr, PRFTEN | ICEN | DCEN | ICRST | DCRST | 3, 4);
  // ICRST and DCRST are commands and read back as 0, while the cache enables and the latency in
  // the same write are kept.
  EXPECT_EQ(flash.read(FlashInterface::kAcr, 4), PRFTEN | ICEN | DCEN | 3);
}

// A control register, the key register that opens it, its lock bit and keys, and a field that
// shows whether writes get through.
struct UnlockCase {
  const char* name;
  uint32_t key_reg, control_reg, lock_bit, key1, key2;
  uint32_t field;  // a writable field of the control register
};

TEST_F(FlashTest, KeySequencesUnlockTheControlRegisters) {
  const UnlockCase cases[] = {
      {"CR", FlashInterface::kKeyr, FlashInterface::kCr, FLASH_LOCK, 0x45670123, 0xCDEF89AB,
       2u << 8 /* PSIZE */},
      {"OPTCR", FlashInterface::kOptkeyr, FlashInterface::kOptcr, OPTLOCK, 0x08192A3B, 0x4C5D6E7F,
       0xFFu << 8 /* RDP */},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSoc board;
    FlashInterface f(board);
    f.reset();
    const uint32_t locked = f.read(c.control_reg, 4);
    ASSERT_TRUE(locked & c.lock_bit);
    // Flipping the field with XOR makes sure that the write would change the register whatever its
    // reset value is. While locked it must change nothing.
    f.write(c.control_reg, locked ^ c.field, 4);
    EXPECT_EQ(f.read(c.control_reg, 4), locked);

    // The keys count only in this order, and together they clear the lock bit and nothing else.
    f.write(c.key_reg, c.key1, 4);
    f.write(c.key_reg, c.key2, 4);
    const uint32_t unlocked = f.read(c.control_reg, 4);
    EXPECT_EQ(unlocked, locked & ~c.lock_bit);
    f.write(c.control_reg, unlocked ^ c.field, 4);
    EXPECT_EQ(f.read(c.control_reg, 4), unlocked ^ c.field);
    // Software can close the lock again by writing the lock bit as 1.
    f.write(c.control_reg, f.read(c.control_reg, 4) | c.lock_bit, 4);
    EXPECT_TRUE(f.read(c.control_reg, 4) & c.lock_bit);

    // A wrong key blocks unlocking until reset.
    f.write(c.key_reg, c.key2, 4);
    // The second key came first just above, and that is the mistake. The correct pair that follows
    // must then fail, and only a reset makes the sequence usable again.
    f.write(c.key_reg, c.key1, 4);
    f.write(c.key_reg, c.key2, 4);
    EXPECT_TRUE(f.read(c.control_reg, 4) & c.lock_bit);
    EXPECT_EQ(board.reports.size(), 1u);
    f.reset();
    f.write(c.key_reg, c.key1, 4);
    f.write(c.key_reg, c.key2, 4);
    EXPECT_FALSE(f.read(c.control_reg, 4) & c.lock_bit);
  }
}

// ---------------------------------------------------------------------------
// PWR

struct PwrTest : ::testing::Test {
  FakeSoc soc;
  Pwr pwr{soc};
  PwrTest() {
    soc.attach(pwr);
    pwr.reset();
  }
  uint32_t csr() { return pwr.read(Pwr::kCsr, 4); }
};

TEST_F(PwrTest, VosReadyFollowsResetAndVosChanges) {
  // The reset at time 0 starts the regulator's settling, so VOSRDY is low until exactly
  // kVosSettlePs.
  soc.run_to(f411::kVosSettlePs - 1);
  EXPECT_FALSE(csr() & VOSRDY);
  soc.run_to(f411::kVosSettlePs);
  EXPECT_TRUE(csr() & VOSRDY);

  soc.advance(kPsPerMs);
  const uint64_t t0 = soc.now_ps();
  pwr.write(Pwr::kCr, vos_bits(3), 4);
  // Changing the scale drops VOSRDY at once and starts a new settling time from the moment of the
  // write.
  EXPECT_FALSE(csr() & VOSRDY);
  EXPECT_EQ(pwr.next_event_ps(), t0 + f411::kVosSettlePs);
  soc.run_to(t0 + f411::kVosSettlePs);
  EXPECT_TRUE(csr() & VOSRDY);
  // Writing the same scale again does not disturb the regulator.
  pwr.write(Pwr::kCr, vos_bits(3), 4);
  EXPECT_TRUE(csr() & VOSRDY);
}

// A VOS code with a clock. fault_scale is the voltage scale that the message must name.
struct VosCase {
  uint32_t vos;
  uint32_t hclk_hz;
  int fault_scale;  // 0: allowed
};

TEST_F(PwrTest, HclkAboveTheVoltageScaleLimitIsAFault) {
  // VOS 3 is scale 1 with up to 100 MHz, VOS 2 is scale 2 with up to 84 MHz, and VOS 1 is scale 3
  // with up to 64 MHz. VOS 0 is treated as scale 3 too.
  const VosCase cases[] = {
      {1, 64 * kMHz, 0}, {1, 65 * kMHz, 3},  {0, 84 * kMHz, 3},  {2, 84 * kMHz, 0},
      {2, 85 * kMHz, 2}, {3, 100 * kMHz, 0}, {3, 101 * kMHz, 1},
  };
  for (const VosCase& c : cases) {
    SCOPED_TRACE("VOS " + std::to_string(c.vos) + ", " + std::to_string(c.hclk_hz) + " Hz");
    FakeSoc board;
    Pwr p(board);
    board.attach(p);
    p.reset();
    p.write(Pwr::kCr, vos_bits(c.vos), 4);
    board.set_clocks(tree_with_hclk(c.hclk_hz));
    // Leaving the clock and coming back breaks the same limit twice, yet only one fault may be
    // recorded.
    board.set_clocks(tree_with_hclk(16 * kMHz));
    board.set_clocks(tree_with_hclk(c.hclk_hz));
    if (c.fault_scale == 0) {
      EXPECT_TRUE(board.faults.empty()) << board.faults.front();
    } else {
      ASSERT_EQ(board.faults.size(), 1u);
      EXPECT_TRUE(contains(board.faults[0], "scale " + std::to_string(c.fault_scale)))
          << board.faults[0];
    }
  }
}

TEST_F(PwrTest, LoweringVosUnderARunningClockIsAFault) {
  // The reset scale, VOS 2, just allows 84 MHz, so there is no fault yet.
  soc.set_clocks(tree_with_hclk(84 * kMHz));
  EXPECT_TRUE(soc.faults.empty());
  // Scale 3 ends at 64 MHz. The check must run on the VOS write as well, since the clock itself
  // does not change here.
  pwr.write(Pwr::kCr, vos_bits(1), 4);
  ASSERT_EQ(soc.faults.size(), 1u);
  EXPECT_TRUE(contains(soc.faults[0], "HCLK 84 MHz")) << soc.faults[0];
}

// ---------------------------------------------------------------------------
// USART

constexpr uint32_t kBrr115200At42MHz = 0x16D;

struct UsartTest : ::testing::Test {
  FakeSoc soc;
  Usart usart{soc, "USART2", true};
  UsartTest() {
    // HCLK of 84 MHz gives PCLK1 of 42 MHz, the clock of USART2. With the divisor 0x16D = 365 that
    // is about 115068 baud.
    ClockTree t = tree_with_hclk(84 * kMHz);
    soc.set_clocks(t);
    soc.attach(usart);
    usart.reset();
    // Moves away from time 0, so that a frame wrongly timed from the start of the board is
    // noticed.
    soc.advance(10 * kPsPerUs);
  }
  // Sets the divisor and the stop bits before CR1, because CR1 switches the USART and its
  // transmitter on.
  void enable(uint32_t cr1_extra = 0, uint32_t cr2 = 0, uint32_t brr = kBrr115200At42MHz) {
    usart.write(Usart::kBrr, brr, 4);
    usart.write(Usart::kCr2, cr2, 4);
    usart.write(Usart::kCr1, UE | TE | cr1_extra, 4);
  }
  // Not a mere look: reading SR is also the first half of the sequence that clears ORE, so an
  // extra call can change what a later DR read does.
  uint32_t sr() { return usart.read(Usart::kSr, 4); }
  void put(uint8_t byte) { usart.write(Usart::kDr, byte, 4); }
  // Runs until the next transmitter event.
  void next_event() { soc.run_to(usart.next_event_ps()); }
};

TEST_F(UsartTest, BytesAreSpacedByTheFrameTime) {
  enable();
  const uint64_t frame = frame_ps(20, kBrr115200At42MHz, 42 * kMHz);
  EXPECT_NEAR(static_cast<double>(frame), 86.9 * kPsPerUs, 0.05 * kPsPerUs);

  const uint64_t t0 = soc.now_ps();
  const std::string text = "abcd";
  // Refills DR as soon as TXE allows. The steps of 0.25 us are far shorter than a frame, so the
  // next byte is waiting before the current one ends.
  for (char ch : text) {
    int polls = 0;
    while (!(sr() & TXE) && polls++ < 1000) soc.advance(kPsPerUs / 4);
    put(static_cast<uint8_t>(ch));
  }
  soc.advance(kPsPerMs);
  ASSERT_EQ(soc.console.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(soc.console[i].byte, static_cast<uint8_t>(text[i]));
    // The bytes follow without gaps: byte i appears when its frame ends, at (i + 1) * frame after
    // the first write.
    EXPECT_EQ(soc.console[i].time_ps, t0 + (i + 1) * frame) << "byte " << i;
  }
}

TEST_F(UsartTest, TxeAndTcForBackToBackBytes) {
  enable();
  ASSERT_EQ(sr() & (TXE | TC), TXE | TC);
  const int reschedules = soc.reschedules;
  put('A');  // straight into the shift register
  EXPECT_GT(soc.reschedules, reschedules);
  // TXE stays set because DR is empty again, while TC drops because a frame is on the line.
  EXPECT_EQ(sr() & (TXE | TC), TXE);
  put('B');  // waits in DR
  // The shift register is busy, so B keeps DR full and TXE clears.
  EXPECT_EQ(sr() & (TXE | TC), 0u);
  next_event();
  ASSERT_EQ(soc.console.size(), 1u);
  EXPECT_EQ(soc.console[0].byte, 'A');
  // When A's frame ends, B moves to the shift register. DR is free, but TC stays clear because the
  // line is still busy.
  EXPECT_EQ(sr() & (TXE | TC), TXE);
  next_event();
  ASSERT_EQ(soc.console.size(), 2u);
  EXPECT_EQ(soc.console[1].byte, 'B');
  EXPECT_EQ(sr() & (TXE | TC), TXE | TC);
  // With nothing left to send there is no further event to wait for.
  EXPECT_EQ(usart.next_event_ps(), f411::kNever);
}

// A format with its length in half bits, which keeps 0.5 and 1.5 stop bits whole numbers, and the
// kernel clocks per bit.
struct FrameCase {
  const char* name;
  uint32_t cr1_extra, cr2, brr;
  uint64_t half_bits, cycles_per_bit;
};

TEST_F(UsartTest, FrameLengthFollowsTheFormat) {
  // 8N1 is 1 start, 8 data and 1 stop bit, so 20 half bits. Parity takes the place of a data bit
  // and adds no time. With OVER8, 0x2D5 means 0x2D * 8 + 5 = 365 clocks, the same pace as 0x16D.
  const FrameCase cases[] = {
      {"8N1", 0, 0, 0x16D, 20, 0x16D},
      {"9 data bits", M9, 0, 0x16D, 22, 0x16D},
      {"parity within 8 bits", PCE, 0, 0x16D, 20, 0x16D},
      {"0.5 stop bits", 0, stop_bits(1), 0x16D, 19, 0x16D},
      {"2 stop bits", 0, stop_bits(2), 0x16D, 22, 0x16D},
      {"1.5 stop bits", 0, stop_bits(3), 0x16D, 21, 0x16D},
      {"OVER8", OVER8, 0, 0x2D5, 20, 0x2D * 8 + 5},
      {"fast divisor", 0, 0, 0x10, 20, 16},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the format left by the previous row, so each frame starts from an idle transmitter.
    usart.reset();
    enable(c.cr1_extra, c.cr2, c.brr);
    const uint64_t t0 = soc.now_ps();
    put('x');
    next_event();
    EXPECT_EQ(soc.now_ps() - t0, frame_ps(c.half_bits, c.cycles_per_bit, 42 * kMHz));
    EXPECT_EQ(usart.frame_time_ps(), soc.now_ps() - t0);  // the pace of received bytes
    EXPECT_TRUE(sr() & TC);
  }
}

TEST_F(UsartTest, EachFrameUsesTheClockAtItsStart) {
  enable();
  const uint64_t t0 = soc.now_ps();
  put('1');
  put('2');
  soc.advance(20 * kPsPerUs);
  // The clock halves during the first frame. That frame keeps its length of about 86.9 us, and the
  // second one, started afterwards, takes about 173.8 us.
  soc.set_clocks(tree_with_hclk(42 * kMHz));  // PCLK1 21 MHz
  soc.advance(kPsPerMs);
  ASSERT_EQ(soc.console.size(), 2u);
  const uint64_t first = frame_ps(20, kBrr115200At42MHz, 42 * kMHz);
  EXPECT_EQ(soc.console[0].time_ps, t0 + first);
  EXPECT_EQ(soc.console[1].time_ps, t0 + first + frame_ps(20, kBrr115200At42MHz, 21 * kMHz));
}

TEST_F(UsartTest, TcClearsOnlyWhenWrittenZero) {
  enable();
  // Writing ones leaves SR as it is, so firmware can clear one flag by writing 0 to it and 1 to
  // the rest.
  usart.write(Usart::kSr, 0xFFFFFFFF, 4);
  EXPECT_EQ(sr() & (TXE | TC), TXE | TC);
  usart.write(Usart::kSr, ~TC, 4);
  EXPECT_EQ(sr() & (TXE | TC), TXE);
  usart.write(Usart::kSr, 0, 4);  // TXE is read-only
  EXPECT_EQ(sr() & TXE, TXE);
}

TEST_F(UsartTest, DataWrittenWithTheTransmitterOffIsNotSent) {
  enable();
  // Switches the transmitter off but leaves the USART enabled.
  usart.write(Usart::kCr1, UE, 4);
  put('x');
  soc.advance(kPsPerMs);
  EXPECT_TRUE(soc.console.empty());
  EXPECT_EQ(sr() & (TXE | TC), TXE | TC);
  // The lost byte is reported, since on a terminal it would just be missing.
  EXPECT_EQ(soc.reports.size(), 1u);
  usart.write(Usart::kCr1, UE | TE, 4);
  put('y');
  soc.advance(kPsPerMs);
  // Only y arrives: x was dropped when written and not kept until TE was set.
  ASSERT_EQ(soc.console.size(), 1u);
  EXPECT_EQ(soc.console[0].byte, 'y');
}

TEST_F(UsartTest, OtherUsartsRunOnPclk2AndStayOffTheConsole) {
  // USART1 gets PCLK2, which is 84 MHz here, so the same divisor gives frames half as long as on
  // USART2. Passing false keeps its bytes away from the console.
  Usart usart1(soc, "USART1", false);
  soc.attach(usart1);
  usart1.reset();
  usart1.write(Usart::kBrr, kBrr115200At42MHz, 4);
  usart1.write(Usart::kCr1, UE | TE, 4);
  const uint64_t t0 = soc.now_ps();
  usart1.write(Usart::kDr, 'z', 4);
  soc.run_to(usart1.next_event_ps());
  EXPECT_EQ(soc.now_ps() - t0, frame_ps(20, kBrr115200At42MHz, soc.clocks().pclk2_hz));
  EXPECT_TRUE(usart1.read(Usart::kSr, 4) & TC);
  EXPECT_TRUE(soc.console.empty());
  // The name selects the instance, and one that the chip does not have is refused at construction.
  EXPECT_THROW(Usart(soc, "USART3", false), std::invalid_argument);
}

TEST_F(UsartTest, TxeInterruptPendsWheneverTheDataRegisterEmpties) {
  enable();
  auto pends = [&] { return std::count(soc.pended.begin(), soc.pended.end(), kUsart2Exception); };
  EXPECT_EQ(pends(), 0);
  // DR is already empty, so setting TXEIE pends the interrupt right away. Firmware relies on this
  // to start sending from its handler.
  usart.write(Usart::kCr1, UE | TE | TXEIE, 4);
  EXPECT_EQ(pends(), 1);
  put('a');  // moves on at once: DR empty again
  EXPECT_EQ(pends(), 2);
  put('b');  // waits: DR full
  EXPECT_EQ(pends(), 2);
  next_event();
  // The end of a's frame moves b on and empties DR, which pends once more.
  EXPECT_EQ(pends(), 3);
}

TEST_F(UsartTest, ReceivedByteWaitsInDrAndAnOverrunLosesTheNext) {
  enable(RE | RXNEIE);
  auto pends = [&] { return std::count(soc.pended.begin(), soc.pended.end(), kUsart2Exception); };
  EXPECT_EQ(sr() & (RXNE | ORE), 0u);
  usart.receive('a');
  EXPECT_EQ(sr() & (RXNE | ORE), RXNE);
  EXPECT_EQ(pends(), 1);
  // The new byte is lost and the old one stays in DR. The overrun pends the interrupt as well.
  usart.receive('b');  // DR still full: lost
  EXPECT_EQ(pends(), 2);
  // The last SR read came before the overrun, so this DR read clears RXNE but leaves ORE set.
  EXPECT_EQ(usart.read(Usart::kDr, 4), uint32_t{'a'});
  // ORE clears with a DR read that follows an SR read showing it.
  EXPECT_EQ(sr() & (RXNE | ORE), ORE);
  // The SR read just above showed ORE, so this read completes the sequence and clears it. DR still
  // holds the old byte.
  EXPECT_EQ(usart.read(Usart::kDr, 4), uint32_t{'a'});
  EXPECT_EQ(sr() & (RXNE | ORE), 0u);
  usart.receive('c');
  EXPECT_EQ(usart.read(Usart::kDr, 4), uint32_t{'c'});
  EXPECT_EQ(sr() & (RXNE | ORE), 0u);
  // RXNE also clears when written 0.
  usart.receive('d');
  usart.write(Usart::kSr, ~RXNE, 4);
  EXPECT_EQ(sr() & RXNE, 0u);
  EXPECT_TRUE(soc.reports.empty()) << soc.reports.front();
}

TEST_F(UsartTest, BytesArrivingWithTheReceiverOffAreLost) {
  enable();  // TE without RE
  usart.receive('x');
  EXPECT_EQ(sr() & RXNE, 0u);
  // The message names RE as the cause, so that lost input can be explained.
  ASSERT_EQ(soc.reports.size(), 1u);
  EXPECT_TRUE(contains(soc.reports[0], "RE is clear")) << soc.reports[0];
  // RE alone is not enough: with UE clear the whole USART is off, and the byte is lost too.
  usart.write(Usart::kCr1, RE, 4);  // RE without UE
  usart.receive('y');
  EXPECT_EQ(sr() & RXNE, 0u);
}

// A byte from the line and the word that DR must show once the parity bit has been put in.
struct ReceiveCase {
  const char* name;
  uint32_t cr1_extra;
  uint8_t byte;
  uint32_t dr;
};

TEST_F(UsartTest, ReceivedWordCarriesTheParityBit) {
  // The parity bit takes the top place of the word: bit 7, or bit 8 with M9. Even parity of 0x01
  // needs a 1, giving 0x81, and odd parity of 0x03 gives 0x83. In 7-bit mode 0x80 loses its top
  // bit and reads as 0.
  const ReceiveCase cases[] = {
      {"8N1", 0, 0xFF, 0xFF},
      {"9 bits, no parity", M9, 0xFF, 0xFF},
      {"7 bits even, parity 0", PCE, 0x03, 0x03},
      {"7 bits even, parity 1", PCE, 0x01, 0x81},
      {"7 bits odd, parity 1", PCE | PS, 0x03, 0x83},
      {"7 bits, eighth bit dropped", PCE, 0x80, 0x00},
      {"8 bits even, parity 0", PCE | M9, 0x81, 0x081},
      {"8 bits even, parity 1", PCE | M9, 0x80, 0x180},
  };
  for (const ReceiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    usart.reset();
    enable(RE | c.cr1_extra);
    usart.receive(c.byte);
    EXPECT_EQ(usart.read(Usart::kDr, 4), c.dr);
  }
}

// Synchronous, smartcard, IrDA and flow-control settings are reported once
// each, and the USART goes on sending as an asynchronous one.
TEST_F(UsartTest, LeftOutModesAreReportedAndFramesStillGoOut) {
  const struct {
    uint32_t reg, bits;
    const char* says;
  } cases[] = {
      {Usart::kCr2, 1u << 11, "synchronous mode (CLKEN) is not modelled"},
      {Usart::kCr3, 1u << 5, "smartcard mode (SCEN) is not modelled"},
      {Usart::kCr3, 1u << 1, "IrDA (IREN) is not modelled"},
      {Usart::kCr3, (1u << 8) | (1u << 9), "hardware flow control (RTSE/CTSE) is not modelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    FakeSoc s;
    s.set_clocks(tree_with_hclk(84 * kMHz));
    Usart u(s, "USART1", false);
    s.attach(u);
    u.reset();
    // -1 cannot be a byte, so it tells that nothing has been transmitted yet.
    int sent = -1;
    u.on_transmit = [&sent](int byte) { sent = byte; };
    u.write(Usart::kBrr, kBrr115200At42MHz, 4);
    u.write(c.reg, c.bits, 4);
    // The same setting is written twice to show that it is reported only once.
    u.write(c.reg, c.bits, 4);
    u.write(Usart::kCr1, UE | TE, 4);
    u.write(Usart::kDr, 'k', 4);
    s.advance(kPsPerMs);
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_TRUE(contains(s.reports[0], c.says)) << s.reports[0];
    // In spite of the setting, the byte goes out, here through on_transmit.
    EXPECT_EQ(sent, 'k');
  }
}

TEST_F(UsartTest, OnlyDataRegisterReadsAreVolatile) {
  // Reading DR clears RXNE, so such a read has an effect and may give something else the next
  // time.
  EXPECT_TRUE(usart.read_is_volatile(Usart::kDr));
  EXPECT_FALSE(usart.read_is_volatile(Usart::kSr));
}

}  // namespace
