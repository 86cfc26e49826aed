/*
 * Models the reset and clock controller: register writes start and stop oscillators, and the clock
 * tree follows from the result. A bus write goes through the register bank, whose write hooks
 * correct the stored bits, and then through settle(), which marks oscillators ready, completes the
 * SYSCLK switch, recomputes the tree and notifies listeners of changes. Deadlines are absolute
 * times in ready_at_, the earliest being the next event. A change made outside a bus write
 * therefore needs its own settle() and, if that event moved, a reschedule.
 */
#include "devices/rcc.h"

#include <algorithm>
#include <cstdio>

namespace f411 {

namespace {
// CR
constexpr uint32_t kHsiOn = 1u << 0, kHsiRdy = 1u << 1, kHseOn = 1u << 16, kHseRdy = 1u << 17,
                   kHseByp = 1u << 18, kPllOn = 1u << 24, kPllRdy = 1u << 25, kPllI2sOn = 1u << 26,
                   kPllI2sRdy = 1u << 27;
constexpr uint32_t kHsiTrimReset = 16u << 3;
constexpr uint32_t kCrReset = (kHsiCal << 8) | kHsiTrimReset | kHsiRdy | kHsiOn;
// HSION, HSITRIM, HSEON, HSEBYP, CSSON, PLLON, PLLI2SON
constexpr uint32_t kCrWritable = 0x050D00F9;
// PLLCFGR / PLLI2SCFGR
constexpr uint32_t kPllSrcHse = 1u << 22;
constexpr uint32_t pll_m(uint32_t cfg) { return cfg & 0x3F; }
constexpr uint32_t pll_n(uint32_t cfg) { return (cfg >> 6) & 0x1FF; }
// The field counts in steps of two: 0, 1, 2, 3 divide by 2, 4, 6, 8.
constexpr uint32_t pll_p(uint32_t cfg) { return 2 * (((cfg >> 16) & 3) + 1); }
// VCO limits of both PLLs.
constexpr uint64_t kVcoInMinHz = 1000000, kVcoInMaxHz = 2000000;
constexpr uint64_t kVcoOutMinHz = 100000000, kVcoOutMaxHz = 432000000;
// CFGR: SW 1:0, SWS 3:2 (read-only), HPRE 7:4, PPRE1 12:10, PPRE2 15:13.
enum Source : uint32_t { kSrcHsi = 0, kSrcHse = 1, kSrcPll = 2 };
constexpr uint32_t kSwsMask = 3u << 2;
constexpr uint32_t sw_of(uint32_t cfgr) { return cfgr & 3; }
constexpr uint32_t sws_of(uint32_t cfgr) { return (cfgr >> 2) & 3; }
// CIR: ready flags 5:0 and CSSF 7, their enables at +8, their clears at +16.
constexpr uint32_t kCssf = 1u << 7, kCssc = 1u << 23;
// BDCR
constexpr uint32_t kLseOn = 1u << 0, kLseByp = 1u << 2, kRtcselShift = 8,
                   kRtcselMask = 3u << kRtcselShift, kRtcen = 1u << 15, kBdrst = Rcc::kBdcrBdrst;
enum RtcSel : uint32_t { kRtcNone = 0, kRtcLse = 1, kRtcLsi = 2, kRtcHse = 3 };
// CFGR.RTCPRE: HSE divided by 2..31 for the RTC (0 and 1: no clock).
constexpr uint32_t kRtcpreShift = 16, kRtcpreMask = 0x1Fu << kRtcpreShift;
// CSR
constexpr uint32_t kLsiOn = 1u << 0;
constexpr uint32_t kRmvf = 1u << 24, kBorrstf = 1u << 25, kPinrstf = 1u << 26, kPorrstf = 1u << 27,
                   kSftrstf = 1u << 28, kIwdgrstf = 1u << 29, kWwdgrstf = 1u << 30,
                   kLpwrrstf = 1u << 31;
// These flags accumulate over resets until software writes RMVF or a power-on reset starts them
// afresh.
constexpr uint32_t kResetFlags =
    kBorrstf | kPinrstf | kPorrstf | kSftrstf | kIwdgrstf | kWwdgrstf | kLpwrrstf;
// The flags each cause sets. The reset circuit drives NRST low for every
// internal cause, so PINRSTF comes with all of them.
uint32_t flags_of(ResetCause cause) {
  switch (cause) {
    case ResetCause::kPowerOn:
      return kBorrstf | kPorrstf | kPinrstf;
    case ResetCause::kPin:
      return kPinrstf;
    case ResetCause::kSoftware:
      return kSftrstf | kPinrstf;
    case ResetCause::kIwdg:
      return kIwdgrstf | kPinrstf;
    case ResetCause::kWwdg:
      return kWwdgrstf | kPinrstf;
    case ResetCause::kLowPower:
      return kLpwrrstf | kPinrstf;
    case ResetCause::kStandby:
      // Standby adds no flag here; the power controller marks it in its own CSR with SBF and, for
      // a wake-up event, WUF.
      return 0;
  }
  return 0;
}
// DCKCFGR
constexpr uint32_t kTimpre = 1u << 24;

// Peripherals present on the F411, per bus register.
constexpr uint32_t kAhb1Bits = 0x0060109F;  // GPIOA-E, GPIOH, CRC, DMA1, DMA2
constexpr uint32_t kAhb1LpBits = kAhb1Bits | (1u << 15) | (1u << 16);  // + FLITF, SRAM1
constexpr uint32_t kAhb2Bits = 0x00000080;                             // OTGFS
constexpr uint32_t kApb1Bits = 0x10E2C80F;  // TIM2-5, WWDG, SPI2-3, USART2, I2C1-3, PWR
// TIM1, USART1, USART6, ADC1, SDIO, SPI1, SPI4, SYSCFG, TIM9-11, SPI5
constexpr uint32_t kApb2Bits = 0x00177931;

uint32_t ahb_divider(uint32_t hpre) {
  // Codes 8 to 11 divide by 2, 4, 8, 16 and codes 12 to 15 by 64, 128, 256, 512; there is no
  // division by 32, hence the two ranges.
  return hpre < 8 ? 1 : hpre < 12 ? 2u << (hpre - 8) : 64u << (hpre - 12);
}
// Codes 4 to 7 divide by 2, 4, 8, 16; lower codes do not divide.
uint32_t apb_divider(uint32_t ppre) { return ppre < 4 ? 1 : 2u << (ppre - 4); }

bool same_tree(const ClockTree& a, const ClockTree& b) {
  return a.sysclk_hz == b.sysclk_hz && a.hclk_hz == b.hclk_hz && a.pclk1_hz == b.pclk1_hz &&
         a.pclk2_hz == b.pclk2_hz && a.apb1_timer_hz == b.apb1_timer_hz &&
         a.apb2_timer_hz == b.apb2_timer_hz;
}
}  // namespace

const char* reset_cause_name(ResetCause cause) {
  switch (cause) {
    case ResetCause::kPowerOn:
      return "power-on";
    case ResetCause::kPin:
      return "pin";
    case ResetCause::kSoftware:
      return "software";
    case ResetCause::kIwdg:
      return "iwdg";
    case ResetCause::kWwdg:
      return "wwdg";
    case ResetCause::kLowPower:
      return "low-power";
    case ResetCause::kStandby:
      return "standby";
  }
  return "?";
}

// Exact decimal text without trailing zeros: 84000000 gives "84 MHz". For 1050000 the remainder
// 50000 is padded to "050000" and trimmed to "05", giving "1.05 MHz"; without the padding it would
// read 1.5.
std::string mhz_text(uint64_t hz) {
  std::string s = std::to_string(hz / 1000000);
  if (const uint64_t frac = hz % 1000000) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(frac));
    std::string f(digits);
    f.erase(f.find_last_not_of('0') + 1);
    s += "." + f;
  }
  return s + " MHz";
}

// Indexed by Osc, so the rows must stay in the order of that enum. Each row holds the register,
// its on bit, its ready bit, the ready flag in CIR and the startup time.
const Rcc::OscBits Rcc::kOsc[kOscCount] = {
    {kCr, kHsiOn, kHsiRdy, 1u << 2, kHsiStartupPs},
    {kCr, kHseOn, kHseRdy, 1u << 3, kHseBypassStartupPs},
    {kCr, kPllOn, kPllRdy, 1u << 4, kPllLockPs},
    {kCr, kPllI2sOn, kPllI2sRdy, 1u << 5, kPllI2sLockPs},
    {kCsr, 1u << 0, 1u << 1, 1u << 0, kLsiStartupPs},
    {kBdcr, 1u << 0, 1u << 1, 1u << 1, kLseStartupPs},
};

const Rcc::Table& Rcc::table() {
  // CFGR, PLLI2SCFGR and DCKCFGR have no write hook: the settle() that follows each bus write
  // picks up their new values. SWS is left out of CFGR's writable bits because only the simulated
  // switch may move it.
  static const Table t = {{
      {"CR", kCr, kCrReset, kCrWritable, 0, nullptr, &Rcc::write_cr, false},
      {"PLLCFGR", kPllcfgr, 0x24003010, 0x0F437FFF, 0, nullptr, &Rcc::write_pllcfgr, false},
      {"CFGR", kCfgr, 0, ~kSwsMask & ~(3u << 8), 0, nullptr, nullptr, false},
      {"CIR", kCir, 0, 0x00003F00, 0, nullptr, &Rcc::write_cir, false},
      {"AHB1RSTR", kAhb1rstr, 0, kAhb1Bits, 0, nullptr, &Rcc::write_rstr<kAhb1rstr>, false},
      {"AHB2RSTR", kAhb2rstr, 0, kAhb2Bits, 0, nullptr, &Rcc::write_rstr<kAhb2rstr>, false},
      {"APB1RSTR", kApb1rstr, 0, kApb1Bits, 0, nullptr, &Rcc::write_rstr<kApb1rstr>, false},
      {"APB2RSTR", kApb2rstr, 0, kApb2Bits, 0, nullptr, &Rcc::write_rstr<kApb2rstr>, false},
      {"AHB1ENR", kAhb1enr, 0, kAhb1Bits, 0, nullptr, nullptr, false},
      {"AHB2ENR", kAhb2enr, 0, kAhb2Bits, 0, nullptr, nullptr, false},
      {"APB1ENR", kApb1enr, 0, kApb1Bits, 0, nullptr, &Rcc::write_apb1enr, false},
      {"APB2ENR", kApb2enr, 0, kApb2Bits, 0, nullptr, nullptr, false},
      {"AHB1LPENR", kAhb1lpenr, kAhb1LpBits, kAhb1LpBits, 0, nullptr, nullptr, false},
      {"AHB2LPENR", kAhb2lpenr, kAhb2Bits, kAhb2Bits, 0, nullptr, nullptr, false},
      {"APB1LPENR", kApb1lpenr, kApb1Bits, kApb1Bits, 0, nullptr, nullptr, false},
      {"APB2LPENR", kApb2lpenr, kApb2Bits, kApb2Bits, 0, nullptr, nullptr, false},
      // LSEON, LSEBYP, LSEMOD, RTCSEL, RTCEN, BDRST
      {"BDCR", kBdcr, 0, 0x0001830D, 0, nullptr, &Rcc::write_bdcr, false},
      // Reset flags: see reset().
      {"CSR", kCsr, 0, kLsiOn, 0, nullptr, &Rcc::write_csr, false},
      {"SSCGR", kSscgr, 0, 0xCFFFFFFF, 0, nullptr, nullptr, false},
      {"PLLI2SCFGR", kPlli2scfgr, 0x24003000, 0x70007FFF, 0, nullptr, nullptr, false},
      {"DCKCFGR", kDckcfgr, 0, kTimpre, 0, nullptr, nullptr, false},
  }};
  return t;
}

Rcc::Rcc(Soc& soc) : Device(soc, "RCC"), bank_(*this, table()) {
  ready_at_.fill(kNever);
  pll_cfg_ = bank_.at(kPllcfgr);
}

void Rcc::reset() {
  const uint64_t now = soc_.now_ps();
  // The first reset counts as power-on whatever the cause says, since there is no earlier state to
  // keep.
  const bool power_on = cause_ == ResetCause::kPowerOn || !powered_;
  // The old flags have to be saved before the bank is reset. A software reset after an unread
  // power-on thus shows the power-on flags together with SFTRSTF.
  const uint32_t flags = power_on ? 0 : bank_.at(kCsr) & kResetFlags;
  const uint32_t bdcr = bank_.at(kBdcr);
  const uint64_t lse_on_since = on_since_[kLse], lse_ready_at = ready_at_[kLse];
  const uint64_t lse_ready_since = ready_since_[kLse];
  bank_.reset();
  powered_ = true;
  lsi_forced_ = false;
  bank_.at(kCsr) = flags | flags_of(power_on ? ResetCause::kPowerOn : cause_);
  // The cause is used up by this reset: unless another one is set before the next, that one counts
  // as power-on.
  cause_ = ResetCause::kPowerOn;
  ready_at_.fill(kNever);
  on_since_.fill(now);
  // The HSI is ready in the reset state, so a PLL started later measures its lock time from a
  // source that runs since now at the latest.
  ready_since_.fill(now);
  pll_cfg_ = bank_.at(kPllcfgr);
  reported_.clear();
  if (!power_on) {
    // The backup domain keeps its register and the LSE goes on running.
    bank_.at(kBdcr) = bdcr;
    on_since_[kLse] = lse_on_since;
    ready_at_[kLse] = lse_ready_at;
    ready_since_[kLse] = lse_ready_since;
  }
  if (faults_) settle(now);  // injected faults act on the reset state
  check_rtc_clock();
  // Stored directly instead of through check_capture_clocks(), so no change callback fires for the
  // reset itself.
  capture_clocks_hz_ = {lsi_hz(), lse_hz(), hse_rtc_hz()};  // the timers start from reset too
  const ClockTree fresh = compute_tree();
  if (!same_tree(fresh, tree_)) {
    tree_ = fresh;
    soc_.set_clocks(tree_);
  }
}

uint32_t Rcc::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  // A loop polling a ready bit sees it set at the first read at or after its due time, even if the
  // scheduled event has not run yet. That event is then used up, hence the reschedule.
  if (now >= next_event_ps()) {
    settle(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Rcc::write(uint32_t offset, uint32_t value, unsigned size) {
  // Dividing by 4 compares whole words, so byte and halfword writes to any part of BDCR are
  // blocked as well. With no backup_writable hook installed the register takes writes.
  if (offset / 4 == kBdcr / 4 && backup_writable && !backup_writable()) {
    report_once("rcc: BDCR written while PWR_CR.DBP is 0; the backup domain ignores the write");
    return;
  }
  const uint64_t now = soc_.now_ps();
  const uint64_t next_before = next_event_ps();
  settle(now);  // whatever was due happens before this write
  bank_.write(offset, value, size);
  // The second pass makes the write take effect: it starts or stops oscillators, tries the SYSCLK
  // switch and applies new prescalers.
  settle(now);
  if (next_event_ps() != next_before) soc_.reschedule();
}

bool Rcc::in_reset(Bus bus, unsigned bit) const {
  // Indexed by Bus, so the order must match that enum; kEnr in clock_enabled() relies on the same
  // order.
  static constexpr uint32_t kRstr[] = {kAhb1rstr, kAhb2rstr, kApb1rstr, kApb2rstr};
  return (bank_.at(kRstr[static_cast<int>(bus)]) >> bit) & 1;
}

template <uint32_t kReg>
void Rcc::write_rstr(uint32_t before, uint32_t) {
  const Bus bus = kReg == kAhb1rstr   ? Bus::kAhb1
                  : kReg == kAhb2rstr ? Bus::kAhb2
                  : kReg == kApb1rstr ? Bus::kApb1
                                      : Bus::kApb2;
  // Only bits going from 0 to 1 reset a peripheral. With 0x1 stored, writing 0x3 gives raised =
  // 0x2 and resets bit 1 alone; a bit held at 1 is not reported again.
  const uint32_t raised = bank_.at(kReg) & ~before;
  for (unsigned bit = 0; bit < 32; ++bit)
    if (((raised >> bit) & 1) && on_peripheral_reset) on_peripheral_reset(bus, bit);
}

void Rcc::write_apb1enr(uint32_t before, uint32_t) {
  if (bank_.at(kApb1enr) != before && on_apb1_gates_changed) on_apb1_gates_changed();
}

uint32_t Rcc::rtc_clock_hz() const {
  const uint32_t bdcr = bank_.at(kBdcr);
  if (!(bdcr & kRtcen)) return 0;
  switch ((bdcr & kRtcselMask) >> kRtcselShift) {
    case kRtcLse:
      return ready(kLse) ? kLseHz : 0;
    case kRtcLsi:
      return ready(kLsi) ? kLsiHz : 0;
    case kRtcHse:
      return hse_rtc_hz();
    default:
      return 0;
  }
}

uint32_t Rcc::hse_rtc_hz() const {
  const uint32_t pre = (bank_.at(kCfgr) & kRtcpreMask) >> kRtcpreShift;
  // A source that is not ready or a prescaler of 0 or 1 gives 0 Hz, which also keeps the division
  // away from zero.
  return ready(kHse) && pre >= 2 ? kHseHz / pre : 0;
}

void Rcc::check_capture_clocks() {
  const std::array<uint32_t, 3> hz = {lsi_hz(), lse_hz(), hse_rtc_hz()};
  if (hz == capture_clocks_hz_) return;
  // Stored before the callback, so a settle() reached from inside it finds no change and does not
  // call it again.
  capture_clocks_hz_ = hz;
  if (on_capture_clocks_changed) on_capture_clocks_changed();
}

void Rcc::check_rtc_clock() {
  const uint32_t hz = rtc_clock_hz();
  if (hz == rtc_clock_hz_) return;
  rtc_clock_hz_ = hz;
  if (on_rtc_clock_changed) on_rtc_clock_changed();
}

void Rcc::exit_stop() {
  const uint64_t now = soc_.now_ps();
  // Anything due during Stop is settled first, on the clocks as they were configured before the
  // wake-up.
  settle(now);
  uint32_t& cr = bank_.at(kCr);
  // An HSI that was already ready keeps its earlier ready time; only one that was off counts as
  // running from now.
  if (!(cr & kHsiRdy)) ready_since_[kHsi] = now;
  cr = (cr | kHsiOn | kHsiRdy) & ~(kHseOn | kHseRdy | kPllOn | kPllRdy | kPllI2sOn | kPllI2sRdy);
  // SW is cleared along with SWS; otherwise settle() would see a pending switch and go back to the
  // former source once it is ready. Firmware has to start the HSE and PLL and select them again.
  bank_.at(kCfgr) &= ~(3u | kSwsMask);  // SW and SWS: HSI
  settle(now);
  soc_.reschedule();
}

void Rcc::force_lsi_on() {
  // Makes write_csr() keep LSION set from here on; only a reset lifts it.
  lsi_forced_ = true;
  const uint32_t before = bank_.at(kCsr);
  bank_.at(kCsr) |= kLsiOn;
  // This change bypasses the bus write path, so the switch-on time has to be noted here. If the
  // LSI was already on there is no edge and its startup time is not restarted.
  note_switch_on(kCsr, before);
  const uint64_t next_before = next_event_ps();
  settle(soc_.now_ps());
  if (next_event_ps() != next_before) soc_.reschedule();
}

// Gives the past time at which the LSI became ready, the coming one while it starts up, or kNever
// when it is off.
uint64_t Rcc::lsi_ready_at() const {
  if (ready(kLsi)) return ready_since_[kLsi];
  return ready_at_[kLsi];
}

uint64_t Rcc::next_event_ps() const {
  return *std::min_element(ready_at_.begin(), ready_at_.end());
}

bool Rcc::clock_enabled(Bus bus, unsigned bit) const {
  static constexpr uint32_t kEnr[] = {kAhb1enr, kAhb2enr, kApb1enr, kApb2enr};
  return (bank_.at(kEnr[static_cast<int>(bus)]) >> bit) & 1;
}

void Rcc::inject_fault(RccFault fault) {
  faults_ |= 1u << static_cast<int>(fault);
  const uint64_t next_before = next_event_ps();
  // Settling at once lets the fault cancel a PLL lock in progress or drop HSIRDY without waiting
  // for the next register access. A PLL already locked stays locked and fails only at its next
  // start.
  settle(soc_.now_ps());
  if (next_event_ps() != next_before) soc_.reschedule();
}

bool Rcc::held_not_ready(Osc o) {
  if (o == kHsi && has_fault(RccFault::kHsiNotReady)) {
    report_fault("rcc: injected fault: HSIRDY stays 0 (the HSI still clocks the core)");
    return true;
  }
  if (o == kPll && has_fault(RccFault::kPllNoLock)) {
    report_fault("rcc: injected fault: PLLRDY stays 0 (the PLL never locks)");
    return true;
  }
  return false;
}

void Rcc::report_fault(const std::string& message) {
  // Kept apart from reported_, which every reset empties, so an injected fault is announced once
  // for the whole run.
  if (faults_reported_.insert(message).second) soc_.report(message);
}

void Rcc::write_cr(uint32_t before, uint32_t) {
  uint32_t& cr = bank_.at(kCr);
  // HSEBYP can change only while the HSE is off.
  if (before & kHseOn) cr = (cr & ~kHseByp) | (before & kHseByp);
  // An oscillator that clocks SYSCLK, directly or through the PLL, stays on.
  for (Osc o : {kHsi, kHse, kPll})
    if (drives_sysclk(o)) cr |= kOsc[o].on;
  note_switch_on(kCr, before);
}

void Rcc::write_pllcfgr(uint32_t, uint32_t) {
  // Only reports. The configuration is held by pll_cfg_, latched when the PLL starts, and the
  // newly stored register value applies from the next start.
  if (bank_.at(kCr) & kPllOn)
    report_once("rcc: PLLCFGR written while the PLL is on; the PLL keeps its configuration");
}

void Rcc::write_cir(uint32_t, uint32_t written) {
  // Each ready flag is cleared by the bit 16 places above it: writing bit 20 clears flag 4, the
  // PLL's. These bits act only through this hook and are not stored.
  const uint32_t clear = ((written >> 16) & 0x3F) | ((written & kCssc) ? kCssf : 0);
  bank_.at(kCir) &= ~clear;
}

void Rcc::write_bdcr(uint32_t before, uint32_t) {
  uint32_t& bdcr = bank_.at(kBdcr);
  // LSEBYP changes only while the LSE is off; RTCSEL is set once, until a
  // backup domain reset.
  if (before & kLseOn) bdcr = (bdcr & ~kLseByp) | (before & kLseByp);
  // Tested on the old value, so the first nonzero choice is accepted and later ones are replaced
  // by it.
  if (before & kRtcselMask) bdcr = (bdcr & ~kRtcselMask) | (before & kRtcselMask);
  // A backup domain reset clears everything but the BDRST bit itself, and
  // the RTC with it.
  if (bdcr & kBdrst) {
    // While BDRST stays 1, each write ends here with the rest of the register at 0, so firmware
    // must clear the bit before it can set up the LSE or RTC. The callback fires only on the
    // rising edge.
    bdcr = kBdrst;
    if (!(before & kBdrst) && on_backup_reset) on_backup_reset();
  }
  note_switch_on(kBdcr, before);
}

void Rcc::write_csr(uint32_t before, uint32_t written) {
  uint32_t& csr = bank_.at(kCsr);
  // RMVF is a command and is not stored, so it is taken from the written value.
  if (written & kRmvf) csr &= ~kResetFlags;
  if (lsi_forced_) csr |= kLsiOn;  // the running IWDG keeps the LSI on
  note_switch_on(kCsr, before);
}

void Rcc::note_switch_on(uint32_t reg, uint32_t before) {
  const uint32_t after = bank_.at(reg);
  // CR holds several oscillators, so one write can start more than one. Only a change from off to
  // on sets the time; rewriting a set bit does not delay the startup.
  for (int i = 0; i < kOscCount; ++i)
    if (kOsc[i].reg == reg && !(before & kOsc[i].on) && (after & kOsc[i].on))
      on_since_[i] = soc_.now_ps();
}

void Rcc::settle(uint64_t now) {
  // A source becoming ready may start the PLL or complete a pending switch,
  // so repeat until nothing moves.
  for (bool progress = true; progress;) {
    progress = false;
    // With HSE, PLL and SW=PLL all requested, the HSE becomes ready, which lets the PLL start, and
    // once the PLL is ready the switch can complete. The loop ends because a step returns true
    // only when it changed something.
    for (int i = 0; i < kOscCount; ++i) progress |= step_osc(static_cast<Osc>(i), now);
    progress |= switch_sysclk();
  }
  // Computed once the loop is done, so the other devices are told of the final tree and not of the
  // steps between.
  const ClockTree fresh = compute_tree();
  if (!same_tree(fresh, tree_)) {
    tree_ = fresh;
    soc_.set_clocks(tree_);
  }
  check_rtc_clock();
  check_capture_clocks();
}

// Moves one oscillator as far as it can go at this time and returns whether its state changed,
// which keeps settle() looping. ready_at_ is kNever except while a startup is running.
bool Rcc::step_osc(Osc o, uint64_t now) {
  const OscBits& b = kOsc[o];
  uint32_t& reg = bank_.at(b.reg);
  // Covers being switched off and losing what it needs: a PLL whose source stops loses its ready
  // bit, and a startup in progress is cancelled.
  if (!(reg & b.on) || !can_run(o)) {
    const bool changed = (reg & b.rdy) || ready_at_[o] != kNever;
    reg &= ~b.rdy;
    ready_at_[o] = kNever;
    return changed;
  }
  if (o == kHsi && (reg & b.rdy) && held_not_ready(o)) {
    reg &= ~b.rdy;  // running, but never flagged ready
    return true;
  }
  if (reg & b.rdy) return false;
  if (held_not_ready(o)) {
    const bool changed = ready_at_[o] != kNever;
    ready_at_[o] = kNever;
    return changed;
  }
  if (ready_at_[o] == kNever) {
    // The configuration is latched here, when the PLL starts, and is then used for validity,
    // source and frequency until the PLL stops.
    if (o == kPll) pll_cfg_ = bank_.at(kPllcfgr);
    ready_at_[o] = start_time(o) + b.startup_ps;
  }
  if (ready_at_[o] > now) return false;
  reg |= b.rdy;
  // The due time is recorded, not the time of this call, so a late settle() does not delay
  // whatever starts from this oscillator.
  ready_since_[o] = ready_at_[o];
  ready_at_[o] = kNever;
  raise_ready_flag(o);
  return true;
}

bool Rcc::can_run(Osc o) {
  switch (o) {
    case kHse:
      if (bank_.at(kCr) & kHseByp) return true;
      report_once(
          "rcc: HSE enabled without HSEBYP; this board has no HSE crystal, so HSERDY stays 0 "
          "(the 8 MHz clock from the ST-LINK needs HSEBYP)");
      return false;
    case kPll: {
      const uint32_t cfg = pll_config();
      const bool hse = cfg & kPllSrcHse;
      // The configuration is checked before the source, so an invalid one is reported even while
      // the source is still starting.
      return pll_config_valid("PLL", hse ? kHseHz : kHsiHz, pll_m(cfg), pll_n(cfg)) &&
             ready(hse ? kHse : kHsi);
    }
    case kPllI2s: {
      // The I2S PLL shares the main PLL's source.
      const uint32_t cfg = bank_.at(kPlli2scfgr);
      const bool hse = bank_.at(kPllcfgr) & kPllSrcHse;
      return pll_config_valid("PLLI2S", hse ? kHseHz : kHsiHz, pll_m(cfg), pll_n(cfg)) &&
             ready(hse ? kHse : kHsi);
    }
    case kLse:
      return !(bank_.at(kBdcr) & kLseByp);  // a crystal is fitted, no external clock
    default:
      return true;
  }
}

bool Rcc::pll_config_valid(const char* pll, uint32_t src_hz, uint32_t m, uint32_t n) {
  const std::string prefix = std::string("rcc: ") + pll + " never locks: ";
  // Checked first because the messages below divide by M.
  if (m < 2) {
    report_once(prefix + pll + "M=" + std::to_string(m) + " (must be 2..63)");
    return false;
  }
  const uint64_t in_x_m = src_hz;  // VCO input times M
  // Limits are multiplied by M so that no integer division rounds a value into range. With 8 MHz,
  // M=4 and N=200, the input test is 4 to 8 million against 8 million, and the output test 400 to
  // 1728 million against 1600 million; both pass, as 2 MHz and 400 MHz.
  if (in_x_m < kVcoInMinHz * m || in_x_m > kVcoInMaxHz * m) {
    report_once(prefix + "VCO input " + mhz_text(src_hz / m) + " (" + mhz_text(src_hz) + " / " +
                pll + "M=" + std::to_string(m) + ") is outside 1-2 MHz");
    return false;
  }
  const uint64_t out_x_m = uint64_t{src_hz} * n;  // VCO output times M
  if (out_x_m < kVcoOutMinHz * m || out_x_m > kVcoOutMaxHz * m) {
    report_once(prefix + "VCO output " + mhz_text(out_x_m / m) + " (" + pll +
                "N=" + std::to_string(n) + ") is outside 100-432 MHz");
    return false;
  }
  return true;
}

uint64_t Rcc::start_time(Osc o) const {
  if (o == kPll || o == kPllI2s) {
    // Locking starts once the PLL is on and its source runs.
    const uint32_t cfg = o == kPll ? pll_config() : bank_.at(kPllcfgr);
    const Osc src = (cfg & kPllSrcHse) ? kHse : kHsi;
    // If the PLL is switched on at 2 us, its source is ready at 5 us and locking takes 100 us, it
    // is ready at 105 us, even when settle() first runs at 200 us.
    return std::max(on_since_[o], ready_since_[src]);
  }
  return on_since_[o];
}

uint32_t Rcc::pll_config() const {
  // Locking counts as running, so a PLLCFGR write during the lock time has no effect on it either.
  const bool running = ready(kPll) || ready_at_[kPll] != kNever;
  return running ? pll_cfg_ : bank_.at(kPllcfgr);
}

bool Rcc::drives_sysclk(Osc o) const {
  // Uses SWS, the source in use, not SW, which may still be waiting for its source.
  const uint32_t sws = sws_of(bank_.at(kCfgr));
  const bool pll_on_hse = pll_cfg_ & kPllSrcHse;
  switch (o) {
    case kHsi:
      return sws == kSrcHsi || (sws == kSrcPll && !pll_on_hse);
    case kHse:
      return sws == kSrcHse || (sws == kSrcPll && pll_on_hse);
    case kPll:
      return sws == kSrcPll;
    default:
      return false;
  }
}

bool Rcc::switch_sysclk() {
  uint32_t& cfgr = bank_.at(kCfgr);
  const uint32_t sw = sw_of(cfgr);
  // Bounds the index into kSwOsc as well.
  if (sw == sws_of(cfgr) || sw > kSrcPll) return false;  // SW=11 is not a source
  static constexpr Osc kSwOsc[] = {kHsi, kHse, kPll};
  // The request stays in SW and is tried again on each settle(), so firmware may select the PLL
  // before it has locked.
  if (!ready(kSwOsc[sw])) return false;  // switches once the source is ready
  if (has_fault(RccFault::kClockSwitchStuck)) {
    report_fault("rcc: injected fault: CFGR.SWS does not follow SW (the clock switch is stuck)");
    return false;
  }
  cfgr = (cfgr & ~kSwsMask) | (sw << 2);
  return true;
}

void Rcc::raise_ready_flag(Osc o) {
  uint32_t& cir = bank_.at(kCir);
  const uint32_t flag = kOsc[o].cir_flag;
  // The enable sits 8 bits above its flag, for the PLL bit 12 for flag 4. With the enable clear
  // the flag is not set at all, so enabling it later does not raise an interrupt for an oscillator
  // that is already ready.
  if (!(cir & (flag << 8))) return;
  cir |= flag;
  // Device interrupts follow the 16 system exception numbers.
  soc_.pend_exception(16 + kRccIrq);
}

ClockTree Rcc::compute_tree() const {
  const uint32_t cfgr = bank_.at(kCfgr);
  ClockTree t;
  switch (sws_of(cfgr)) {
    case kSrcHse:
      t.sysclk_hz = kHseHz;
      break;
    case kSrcPll: {
      const uint64_t src = (pll_cfg_ & kPllSrcHse) ? kHseHz : kHsiHz;
      // With the 8 MHz HSE, M=4, N=200 and P=4 this gives 1600 MHz / 16 = 100 MHz. The product
      // needs 64 bits for large N, and M cannot be 0 because SWS reaches the PLL only after a
      // valid lock.
      t.sysclk_hz = static_cast<uint32_t>(src * pll_n(pll_cfg_) /
                                          (uint64_t{pll_m(pll_cfg_)} * pll_p(pll_cfg_)));
      break;
    }
    default:
      t.sysclk_hz = kHsiHz;
  }
  t.hclk_hz = t.sysclk_hz / ahb_divider((cfgr >> 4) & 0xF);
  const uint32_t div1 = apb_divider((cfgr >> 10) & 7), div2 = apb_divider((cfgr >> 13) & 7);
  t.pclk1_hz = t.hclk_hz / div1;
  t.pclk2_hz = t.hclk_hz / div2;
  const bool timpre = bank_.at(kDckcfgr) & kTimpre;
  auto timer = [&](uint32_t div, uint32_t pclk) {
    // Timers run faster than a divided bus. With HCLK 96 MHz and a divider of 8, PCLK is 12 MHz
    // and the timers get 48 MHz with TIMPRE set, 24 MHz without; with a divider of 2 they get the
    // full HCLK either way.
    if (timpre) return div <= 4 ? t.hclk_hz : 4 * pclk;
    return div == 1 ? pclk : 2 * pclk;
  };
  t.apb1_timer_hz = timer(div1, t.pclk1_hz);
  t.apb2_timer_hz = timer(div2, t.pclk2_hz);
  return t;
}

void Rcc::report_once(const std::string& message) {
  // Compared by full text, so the same condition with other values is reported again; a reset
  // empties the set.
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
