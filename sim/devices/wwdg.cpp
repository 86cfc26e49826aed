/*
 * Models the down-counter without stepping it: anchor() records a count and the time it held, and
 * counter() works out the present value from the ticks since then. schedule() turns the same pair
 * into the times of the early wake-up and the reset, which next_event_ps() reports and run_until()
 * acts on. A change of prescaler or clock gate takes counter() under the old setting first, then
 * anchors under the new one.
 */
#include "devices/wwdg.h"

#include <algorithm>

namespace f411 {

const Wwdg::Table& Wwdg::table() {
  static const Table t = {{
      {"CR", kCr, kCrT, kCrT | kCrWdga, 0, &Wwdg::read_cr, &Wwdg::write_cr, true},
      {"CFR", kCfr, kCfrW, kCfrW | kCfrWdgtbMask | kCfrEwi, 0, nullptr, &Wwdg::write_cfr, false},
      // EWIF clears by writing 0 (rc_w0).
      {"SR", kSr, 0, kSrEwif, 0, nullptr, nullptr, false},
  }};
  return t;
}

Wwdg::Wwdg(Soc& soc) : Device(soc, "WWDG"), bank_(*this, table()) {}

// The bank is reset first because anchor() ends in schedule(), which must see the reset CR.
void Wwdg::reset() {
  bank_.reset();
  anchor(soc_.now_ps(), kCrT);
}

void Wwdg::dump(RegisterDump& out) const {
  bank_.dump(name(), out);
  for (auto& [n, v] : out)
    if (n == "WWDG.CR") v = (v & kCrWdga) | counter(soc_.now_ps());
}

uint32_t Wwdg::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= next_event_ps()) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Wwdg::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  // An event already due is taken under the old registers before the write can move it.
  run_until(now);
  const uint64_t next_before = next_event_ps();
  if (offset / 4 == kSr / 4) value &= bank_.at(kSr);  // writing 1 keeps, 0 clears
  bank_.write(offset, value, size);
  if (next_event_ps() != next_before) soc_.reschedule();
}

uint64_t Wwdg::next_event_ps() const { return std::min(ewi_ps_, reset_ps_); }

void Wwdg::run_until(uint64_t now_ps) {
  // A due reset takes precedence, and EWIF is then not set.
  if (now_ps >= reset_ps_) {
    fire_reset();
    return;
  }
  if (now_ps >= ewi_ps_) {
    ewi_ps_ = kNever;
    bank_.at(kSr) |= kSrEwif;
    if (bank_.at(kCfr) & kCfrEwi) soc_.pend_exception(16 + kIrq);
  }
}

void Wwdg::clocks_changed() {
  // The prescaler restarts at the new clock.
  const uint64_t now = soc_.now_ps();
  anchor(now, counter(now));
}

uint64_t Wwdg::tick_ps() const {
  const uint32_t tb = (bank_.at(kCfr) & kCfrWdgtbMask) >> kCfrWdgtbShift;
  const uint64_t pclk_cycles = uint64_t{kPrescaler} << tb;
  return pclk_cycles * kPsPerS / soc_.clocks().pclk1_hz;
}

void Wwdg::set_clocked(bool on) {
  if (on == clocked_) return;
  const uint64_t now = soc_.now_ps();
  const uint32_t count = counter(now);
  clocked_ = on;
  anchor(now, count);
  soc_.reschedule();
}

uint32_t Wwdg::counter(uint64_t now) const {
  const uint64_t ticks = clocked_ && now > anchor_ps_ ? (now - anchor_ps_) / tick_ps() : 0;
  return static_cast<uint32_t>((anchor_count_ - ticks) & kCrT);
}

// A value equal to the anchor count is a full turn of 128 ticks away. From 0x7F, 0x40 is 63 ticks
// away and 0x3F is 64.
uint64_t Wwdg::time_of(uint32_t value) const {
  const uint32_t steps = (anchor_count_ - value) & kCrT;
  return anchor_ps_ + uint64_t{steps == 0 ? 128u : steps} * tick_ps();
}

void Wwdg::anchor(uint64_t at, uint32_t value) {
  anchor_ps_ = at;
  anchor_count_ = value & kCrT;
  schedule();
}

void Wwdg::schedule() {
  ewi_ps_ = reset_ps_ = kNever;
  if (!(bank_.at(kCr) & kCrWdga) || !clocked_) return;
  reset_ps_ = time_of(kEarlyWakeupCount - 1);
  const uint64_t ewi = time_of(kEarlyWakeupCount);
  // Anchored at 0x40, the wake-up would be 128 ticks off but the reset only one, so no wake-up is
  // scheduled.
  if (ewi < reset_ps_) ewi_ps_ = ewi;
}

uint32_t Wwdg::read_cr(uint32_t stored) { return (stored & kCrWdga) | counter(soc_.now_ps()); }

void Wwdg::write_cr(uint32_t before, uint32_t written) {
  const uint64_t now = soc_.now_ps();
  uint32_t& cr = bank_.at(kCr);
  cr |= before & kCrWdga;  // WDGA clears only by reset
  if (!(cr & kCrWdga)) {
    anchor(now, written & kCrT);
    return;
  }
  const uint32_t window = bank_.at(kCfr) & kCfrW;
  // counter() still runs from the old anchor, so it gives the count before this write. With W =
  // 0x50, a write at 0x60 resets, while one at 0x50 passes. The write that first sets WDGA skips
  // this test.
  if ((before & kCrWdga) && counter(now) > window) {
    fire_reset();  // refreshed outside the window
    return;
  }
  if (!(written & kCrT6)) {
    fire_reset();
    return;
  }
  anchor(now, written & kCrT);
}

void Wwdg::write_cfr(uint32_t before, uint32_t) {
  uint32_t& cfr = bank_.at(kCfr);
  cfr |= before & kCfrEwi;  // EWI clears only by reset
  const uint64_t now = soc_.now_ps();
  // The old prescaler counted up to now.
  const uint32_t tb_now = cfr & kCfrWdgtbMask;
  // tick_ps() reads WDGTB from CFR, so the old field goes back in while counter() runs.
  cfr = (cfr & ~kCfrWdgtbMask) | (before & kCfrWdgtbMask);
  const uint32_t count = counter(now);
  cfr = (cfr & ~kCfrWdgtbMask) | tb_now;
  anchor(now, count);
}

void Wwdg::fire_reset() {
  // Both times are cleared before the callback so the same timeout cannot fire again.
  ewi_ps_ = reset_ps_ = kNever;
  if (on_timeout) on_timeout();
}

void Wwdg::debugger_held(uint64_t duration_ps) {
  if (!clocked_ || (frozen_in_debug && frozen_in_debug())) return;
  const uint64_t now = soc_.now_ps();
  const uint64_t ticks = duration_ps / tick_ps();
  const uint32_t count = counter(now);
  // From a count of 0x50, 17 ticks reach 0x3F, so a hold that long makes the reset due at once.
  if ((bank_.at(kCr) & kCrWdga) && ticks >= count - (kEarlyWakeupCount - 1)) {
    reset_ps_ = now;  // T6 cleared while the core was held
    ewi_ps_ = kNever;
    soc_.reschedule();
    return;
  }
  anchor(now, static_cast<uint32_t>((count - ticks) & kCrT));
  soc_.reschedule();
}

}  // namespace f411
