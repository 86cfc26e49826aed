// Window watchdog: a 7-bit down-counter on PCLK1 / 4096 / 2^WDGTB that runs
// freely while its APB1 clock is enabled. Once CR.WDGA is set (it clears only by reset), the chip
// resets with RCC_CSR.WWDGRSTF when T6 clears (0x40 -> 0x3F, or a write of T6 = 0), or when CR is
// written while the counter is above the window CFR.W. At 0x40 the early wake-up flag SR.EWIF sets,
// with interrupt 0 when CFR.EWI is set.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "regbank.h"

namespace f411 {

class Wwdg : public Device {
 public:
  static constexpr uint32_t kCr = 0x00, kCfr = 0x04, kSr = 0x08;
  static constexpr uint32_t kCrT = 0x7F, kCrWdga = 1u << 7, kCrT6 = 1u << 6;
  static constexpr uint32_t kCfrW = 0x7F, kCfrWdgtbShift = 7, kCfrWdgtbMask = 3u << 7,
                            kCfrEwi = 1u << 9;
  static constexpr uint32_t kSrEwif = 1u << 0;
  static constexpr uint32_t kPrescaler = 4096;
  static constexpr int kIrq = 0;
  static constexpr uint32_t kEarlyWakeupCount = 0x40;

  explicit Wwdg(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return offset / 4 == kCr / 4; }
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void clocks_changed() override;
  void dump(RegisterDump& out) const override;

  // Its APB1 clock enable: the counter stops while it is 0.
  void set_clocked(bool on);
  // CR.WDGA: the watchdog can reset the chip.
  bool armed() const { return bank_.at(kCr) & kCrWdga; }
  // The watchdog's reset: the board resets the chip with WWDGRSTF.
  std::function<void()> on_timeout;
  // DBGMCU.APB1_FZ.DBG_WWDG_STOP: the counter stops while the core is halted.
  std::function<bool()> frozen_in_debug;
  // The debugger held the core this long; an unfrozen counter ran on.
  void debugger_held(uint64_t duration_ps);

 private:
  uint32_t read_cr(uint32_t stored);
  void write_cr(uint32_t before, uint32_t written);
  void write_cfr(uint32_t before, uint32_t written);
  uint64_t tick_ps() const;
  uint32_t counter(uint64_t now) const;
  // The counter holds `value` from `at`; it decrements one tick later.
  void anchor(uint64_t at, uint32_t value);
  // Time at which the counter first holds `value` after the anchor.
  uint64_t time_of(uint32_t value) const;
  void schedule();
  void fire_reset();

  static constexpr std::size_t kRegs = 3;
  using Table = std::array<RegSpec<Wwdg>, kRegs>;
  static const Table& table();

  RegBank<Wwdg, kRegs> bank_;
  uint64_t anchor_ps_ = 0;
  uint32_t anchor_count_ = kCrT;
  bool clocked_ = false;
  uint64_t ewi_ps_ = kNever;    // counter reaches 0x40
  uint64_t reset_ps_ = kNever;  // T6 clears
};

}  // namespace f411
