// Independent watchdog: a 12-bit down-counter on the LSI clock, behind a
// prescaler of 4 to 256. The key register starts it (which forces the LSI
// on), reloads it and unlocks PR and RLR; their updates cross into the LSI
// domain and take kUpdateLsiCycles, with SR.PVU/RVU set meanwhile. When the
// counter reaches 0 the chip resets with RCC_CSR.IWDGRSTF.
//
// The counter is not readable, so it is computed from time: the device's
// one deadline is the time-out, or an update completing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "regbank.h"

namespace f411 {

class Rcc;

class Iwdg : public Device {
 public:
  static constexpr uint32_t kKr = 0x00, kPr = 0x04, kRlr = 0x08, kSr = 0x0C;
  static constexpr uint32_t kKeyUnlock = 0x5555, kKeyReload = 0xAAAA, kKeyStart = 0xCCCC;
  static constexpr uint32_t kSrPvu = 1u << 0, kSrRvu = 1u << 1;
  // LSI cycles a PR or RLR update takes to reach the counter's domain.
  static constexpr uint32_t kUpdateLsiCycles = 5;

  Iwdg(Soc& soc, Rcc& rcc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  bool running() const { return running_; }
  // The time-out: the board resets the chip with IWDGRSTF.
  std::function<void()> on_timeout;
  // DBGMCU.APB1_FZ.DBG_IWDG_STOP: the counter stops while the core is halted.
  std::function<bool()> frozen_in_debug;
  // The debugger held the core this long (simulated time stood still): an
  // unfrozen counter went on counting meanwhile.
  void debugger_held(uint64_t duration_ps);

 private:
  void write_kr(uint32_t before, uint32_t written);
  void write_pr(uint32_t before, uint32_t written);
  void write_rlr(uint32_t before, uint32_t written);
  // Applies the updates and the time-out due by now.
  void settle(uint64_t now);
  // LSI ticks of the prescaler output.
  uint64_t tick_ps() const;
  // Counter value now (while running).
  uint32_t counter(uint64_t now) const;
  void load(uint64_t at, uint32_t value);
  uint64_t lsi_start() const;

  static constexpr std::size_t kRegs = 4;
  using Table = std::array<RegSpec<Iwdg>, kRegs>;
  static const Table& table();

  RegBank<Iwdg, kRegs> bank_;
  Rcc& rcc_;
  bool unlocked_ = false;
  bool running_ = false;
  uint32_t prescaler_ = 0;     // PR as the counter uses it
  uint32_t reload_ = 0xFFF;    // RLR as the counter uses it
  uint64_t anchor_ps_ = 0;     // the counter held anchor_count_ then
  uint32_t anchor_count_ = 0;  // (counting starts once the LSI runs)
  uint64_t timeout_ps_ = kNever;
  uint64_t pvu_done_ps_ = kNever, rvu_done_ps_ = kNever;
};

}  // namespace f411
