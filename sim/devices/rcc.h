// Reset and clock control: the oscillators and PLLs with their start-up
// times, the system clock switch, the bus prescalers that make up the clock
// tree, and the peripheral reset/enable registers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

constexpr uint32_t kHsiHz = 16000000;
// The NUCLEO board has no HSE crystal; the ST-LINK feeds its 8 MHz MCO into
// OSC_IN, usable with HSEBYP only.
constexpr uint32_t kHseHz = 8000000;

// Time from setting an ON bit to its RDY bit.
constexpr uint64_t kHsiStartupPs = 2 * kPsPerUs;
constexpr uint64_t kHseBypassStartupPs = 5 * kPsPerUs;
constexpr uint64_t kPllLockPs = 100 * kPsPerUs;
constexpr uint64_t kPllI2sLockPs = 100 * kPsPerUs;
constexpr uint64_t kLsiStartupPs = 40 * kPsPerUs;
constexpr uint64_t kLseStartupPs = 2 * kPsPerS;  // 32.768 kHz crystal
// The low-speed oscillators: the internal RC (17-47 kHz, 32 kHz typical)
// and the NUCLEO's crystal X2.
constexpr uint32_t kLsiHz = 32000;
constexpr uint32_t kLseHz = 32768;

// What reset the chip, as RCC_CSR records it.
enum class ResetCause { kPowerOn, kPin, kSoftware, kIwdg, kWwdg, kLowPower, kStandby };
// "power-on", "pin", "software", "iwdg", "wwdg", "low-power", "standby". (A
// low-power reset needs nRST_STOP or nRST_STDBY cleared in the option bytes,
// which a new chip has set. "standby": a wake-up event ended Standby; it
// adds no flag to RCC_CSR, PWR_CSR.SBF and WUF tell it.)
const char* reset_cause_name(ResetCause cause);

// Factory HSI calibration, read-only in CR.HSICAL.
constexpr uint32_t kHsiCal = 0x5C;
constexpr int kRccIrq = 5;

// Faults a test can inject to exercise a firmware's failure paths. They
// last for the device's life; resets keep them.
enum class RccFault {
  // HSIRDY reads 0 from the start, while the HSI goes on clocking the core;
  // the HSI restarted after being switched off never gets ready, and a PLL
  // on the HSI never locks.
  kHsiNotReady,
  kPllNoLock,         // PLLRDY never sets
  kClockSwitchStuck,  // CFGR.SWS never follows SW
};

// "84 MHz", "0.5 MHz": a frequency for diagnostics.
std::string mhz_text(uint64_t hz);

class Rcc : public Device {
 public:
  static constexpr uint32_t kCr = 0x00, kPllcfgr = 0x04, kCfgr = 0x08, kCir = 0x0C,
                            kAhb1rstr = 0x10, kAhb2rstr = 0x14, kApb1rstr = 0x20, kApb2rstr = 0x24,
                            kAhb1enr = 0x30, kAhb2enr = 0x34, kApb1enr = 0x40, kApb2enr = 0x44,
                            kAhb1lpenr = 0x50, kAhb2lpenr = 0x54, kApb1lpenr = 0x60,
                            kApb2lpenr = 0x64, kBdcr = 0x70, kCsr = 0x74, kSscgr = 0x80,
                            kPlli2scfgr = 0x84, kDckcfgr = 0x8C;

  enum class Bus { kAhb1, kAhb2, kApb1, kApb2 };

  explicit Rcc(Soc& soc);

  // The reset of the cause given to set_reset_cause(): a power-on reset
  // clears everything; any other keeps the reset flags of CSR and the
  // backup domain's BDCR, and adds the flags of the cause.
  void reset() override;
  void set_reset_cause(ResetCause cause) { cause_ = cause; }
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override { settle(now_ps); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  const ClockTree& tree() const { return tree_; }
  // Whether the peripheral at this bit of the bus's ENR is clocked (see
  // kClockGates).
  bool clock_enabled(Bus bus, unsigned bit) const;

  // Reported once, when it first changes what the firmware sees.
  void inject_fault(RccFault fault);

  // Whether the peripheral at this bit of the bus's RSTR is held in reset.
  bool in_reset(Bus bus, unsigned bit) const;
  // A reset bit went from 0 to 1: the board resets the peripherals of that
  // bus and bit.
  std::function<void(Bus bus, unsigned bit)> on_peripheral_reset;
  // PWR_CR.DBP: BDCR (and the RTC) take writes only while it is set.
  std::function<bool()> backup_writable;
  // BDCR.BDRST set: the board resets the rest of the backup domain (RTC).
  std::function<void()> on_backup_reset;
  // An APB1 clock enable bit changed (the WWDG counts only while clocked).
  std::function<void()> on_apb1_gates_changed;
  // RTCCLK changed (source, enable, oscillator ready).
  std::function<void()> on_rtc_clock_changed;
  // BDCR.BDRST holds the backup domain in reset.
  static constexpr uint32_t kBdcrBdrst = 1u << 16;
  bool backup_in_reset() const { return bank_.at(kBdcr) & kBdcrBdrst; }
  // RTCCLK in Hz: 0 while RTCEN is clear, no source is selected or the
  // source is not running.
  uint32_t rtc_clock_hz() const;
  // The LSI runs (CSR.LSION, or forced on by the IWDG).
  bool lsi_ready() const { return ready(kLsi); }
  // The IWDG forces the LSI on once started; LSIRDY follows after its
  // start-up time.
  void force_lsi_on();
  // When the LSI became ready (kNever while it is not).
  uint64_t lsi_ready_at() const;
  // The clocks timers can capture (TIM5 TI4, TIM11 TI1), in Hz, 0 while not
  // running: LSI, LSE and HSE_RTC (HSE / CFGR.RTCPRE, RTCPRE 2 to 31).
  uint32_t lsi_hz() const { return ready(kLsi) ? kLsiHz : 0; }
  uint32_t lse_hz() const { return ready(kLse) ? kLseHz : 0; }
  uint32_t hse_rtc_hz() const;
  // One of those three started, stopped or changed.
  std::function<void()> on_capture_clocks_changed;
  // Stop mode ends: the chip runs on the HSI, the HSE and the PLLs are off.
  void exit_stop();

 private:
  enum Osc { kHsi, kHse, kPll, kPllI2s, kLsi, kLse, kOscCount };
  struct OscBits {
    uint32_t reg, on, rdy, cir_flag;
    uint64_t startup_ps;
  };
  static const OscBits kOsc[kOscCount];

  void write_cr(uint32_t before, uint32_t written);
  void write_pllcfgr(uint32_t before, uint32_t written);
  void write_cir(uint32_t before, uint32_t written);
  void write_bdcr(uint32_t before, uint32_t written);
  template <uint32_t kReg>
  void write_rstr(uint32_t before, uint32_t written);
  void write_apb1enr(uint32_t before, uint32_t written);
  void write_csr(uint32_t before, uint32_t written);

  // Brings oscillators, the clock switch and the clock tree up to now.
  void settle(uint64_t now);
  bool step_osc(Osc o, uint64_t now);
  bool can_run(Osc o);
  bool pll_config_valid(const char* pll, uint32_t src_hz, uint32_t m, uint32_t n);
  uint64_t start_time(Osc o) const;
  bool ready(Osc o) const { return bank_.at(kOsc[o].reg) & kOsc[o].rdy; }
  bool drives_sysclk(Osc o) const;
  bool switch_sysclk();
  void note_switch_on(uint32_t reg, uint32_t before);
  void raise_ready_flag(Osc o);
  // PLLCFGR the main PLL runs with: latched when it starts locking.
  uint32_t pll_config() const;
  ClockTree compute_tree() const;
  void report_once(const std::string& message);
  bool has_fault(RccFault fault) const { return faults_ & (1u << static_cast<int>(fault)); }
  // Whether an injected fault keeps this oscillator from becoming ready.
  bool held_not_ready(Osc o);
  void report_fault(const std::string& message);

  static constexpr std::size_t kRegs = 21;
  using Table = std::array<RegSpec<Rcc>, kRegs>;
  static const Table& table();

  RegBank<Rcc, kRegs> bank_;
  ClockTree tree_;
  std::array<uint64_t, kOscCount> ready_at_;    // kNever unless starting up
  std::array<uint64_t, kOscCount> on_since_{};  // when the ON bit was last set
  std::array<uint64_t, kOscCount> ready_since_{};
  uint32_t pll_cfg_ = 0;
  std::set<std::string> reported_;
  uint32_t rtc_clock_hz_ = 0;  // as last announced
  void check_rtc_clock();
  std::array<uint32_t, 3> capture_clocks_hz_{};  // as last announced
  void check_capture_clocks();
  ResetCause cause_ = ResetCause::kPowerOn;
  bool powered_ = false;                   // a power-on reset has happened
  bool lsi_forced_ = false;                // the IWDG runs: LSION stays set
  uint32_t faults_ = 0;                    // bit per RccFault
  std::set<std::string> faults_reported_;  // kept across resets, as the faults are
};

// Clock enable bit of each peripheral the board maps. EXTI and the core
// peripherals (NVIC, SCB, SysTick) are not gated.
struct ClockGate {
  const char* peripheral;
  Rcc::Bus bus;
  unsigned bit;
};
constexpr ClockGate kClockGates[] = {
    {"GPIOA", Rcc::Bus::kAhb1, 0},   {"GPIOB", Rcc::Bus::kAhb1, 1},
    {"GPIOC", Rcc::Bus::kAhb1, 2},   {"GPIOD", Rcc::Bus::kAhb1, 3},
    {"GPIOE", Rcc::Bus::kAhb1, 4},   {"GPIOH", Rcc::Bus::kAhb1, 7},
    {"WWDG", Rcc::Bus::kApb1, 11},   {"TIM5", Rcc::Bus::kApb1, 3},
    {"USART2", Rcc::Bus::kApb1, 17}, {"I2C1", Rcc::Bus::kApb1, 21},
    {"PWR", Rcc::Bus::kApb1, 28},    {"USART1", Rcc::Bus::kApb2, 4},
    {"USART6", Rcc::Bus::kApb2, 5},  {"SYSCFG", Rcc::Bus::kApb2, 14},
};

}  // namespace f411
