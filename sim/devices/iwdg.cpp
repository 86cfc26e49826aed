/*
 * Computes a watchdog down-counter from time instead of ticking it: load() records a count and the
 * moment it was held, and derives the time-out deadline from them. Key writes start or reload the
 * counter. PR and RLR writes first land in the register bank with a busy flag, and settle() later
 * copies them into the values the counter uses. Register accesses settle what is due before they
 * touch the bank, so software sees flags that match the present time.
 */
#include "devices/iwdg.h"

#include <algorithm>

#include "devices/rcc.h"

namespace f411 {

namespace {
constexpr uint32_t kPrMask = 0x7, kRlrMask = 0xFFF;
constexpr uint64_t kLsiPeriodPs = kPsPerS / kLsiHz;
}  // namespace

const Iwdg::Table& Iwdg::table() {
  static const Table t = {{
      // Write-only: the key is acted on and not kept.
      {"KR", kKr, 0, 0xFFFF, 0, nullptr, &Iwdg::write_kr, false},
      {"PR", kPr, 0, kPrMask, 0, nullptr, &Iwdg::write_pr, false},
      {"RLR", kRlr, kRlrMask, kRlrMask, 0, nullptr, &Iwdg::write_rlr, false},
      {"SR", kSr, 0, 0, 0, nullptr, nullptr, false},
  }};
  return t;
}

Iwdg::Iwdg(Soc& soc, Rcc& rcc) : Device(soc, "IWDG"), bank_(*this, table()), rcc_(rcc) {}

void Iwdg::reset() {
  bank_.reset();
  unlocked_ = false;
  running_ = false;
  prescaler_ = 0;
  reload_ = kRlrMask;
  anchor_ps_ = 0;
  anchor_count_ = 0;
  timeout_ps_ = kNever;
  pvu_done_ps_ = rvu_done_ps_ = kNever;
}

uint32_t Iwdg::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= next_event_ps()) {
    settle(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Iwdg::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  settle(now);
  const uint64_t next_before = next_event_ps();
  bank_.write(offset, value, size);
  bank_.at(kKr) = 0;  // write-only
  if (next_event_ps() != next_before) soc_.reschedule();
}

uint64_t Iwdg::next_event_ps() const { return std::min({timeout_ps_, pvu_done_ps_, rvu_done_ps_}); }

void Iwdg::run_until(uint64_t now_ps) { settle(now_ps); }

// PR 0 gives 4 LSI cycles per tick, PR 3 gives 4 << 3 = 32.
uint64_t Iwdg::tick_ps() const { return (uint64_t{4} << prescaler_) * kLsiPeriodPs; }

// The result may lie in the past, so callers take the later of it and now. With no ready time
// known, a full start-up from now is assumed.
uint64_t Iwdg::lsi_start() const {
  const uint64_t at = rcc_.lsi_ready_at();
  return at == kNever ? soc_.now_ps() + kLsiStartupPs : at;
}

// Before the anchor the LSI is not yet running and the count stands still. Loaded with 10, it
// reads 7 after 3.5 ticks, and it stops at 0.
uint32_t Iwdg::counter(uint64_t now) const {
  if (now <= anchor_ps_) return anchor_count_;
  const uint64_t ticks = (now - anchor_ps_) / tick_ps();
  return ticks >= anchor_count_ ? 0 : anchor_count_ - static_cast<uint32_t>(ticks);
}

// Uses the present prescaler_, so a new prescaler must be in place before the call.
void Iwdg::load(uint64_t at, uint32_t value) {
  anchor_ps_ = at;
  anchor_count_ = value;
  // The reset comes as the counter passes 0: value + 1 ticks after loading.
  timeout_ps_ = at + (uint64_t{value} + 1) * tick_ps();
}

void Iwdg::settle(uint64_t now) {
  if (now >= pvu_done_ps_) {
    // Taken before prescaler_ changes, because the ticks so far ran at the old rate; the count
    // then goes on from there at the new one.
    const uint32_t count = running_ ? counter(pvu_done_ps_) : 0;
    prescaler_ = bank_.at(kPr) & kPrMask;
    bank_.at(kSr) &= ~kSrPvu;
    if (running_ && pvu_done_ps_ >= anchor_ps_) load(pvu_done_ps_, count);
    pvu_done_ps_ = kNever;
  }
  if (now >= rvu_done_ps_) {
    reload_ = bank_.at(kRlr) & kRlrMask;
    bank_.at(kSr) &= ~kSrRvu;
    rvu_done_ps_ = kNever;
  }
  if (now >= timeout_ps_) {
    // Cleared before the callback, so the time-out fires once and a deadline set inside the
    // callback survives.
    timeout_ps_ = kNever;
    if (on_timeout) on_timeout();
  }
}

void Iwdg::write_kr(uint32_t, uint32_t written) {
  const uint32_t key = written & 0xFFFF;
  const uint64_t now = soc_.now_ps();
  // Any key other than the unlock key locks PR and RLR again, reload and start included.
  unlocked_ = key == kKeyUnlock;
  if (key == kKeyStart && !running_) {
    running_ = true;
    rcc_.force_lsi_on();
    // Loads reload_, not RLR: a new RLR value counts only once its update has completed.
    load(std::max(now, lsi_start()), reload_);
  } else if ((key == kKeyReload || key == kKeyStart) && running_) {
    load(std::max(now, lsi_start()), reload_);
  }
}

void Iwdg::write_pr(uint32_t before, uint32_t) {
  uint32_t& pr = bank_.at(kPr);
  // The bank has already stored the new value when this handler runs, so a refused write must put
  // the old one back.
  if (!unlocked_ || (bank_.at(kSr) & kSrPvu)) {
    pr = before;  // protected, or an update still under way
    return;
  }
  bank_.at(kSr) |= kSrPvu;
  pvu_done_ps_ = std::max(soc_.now_ps(), lsi_start()) + kUpdateLsiCycles * kLsiPeriodPs;
}

void Iwdg::write_rlr(uint32_t before, uint32_t) {
  uint32_t& rlr = bank_.at(kRlr);
  if (!unlocked_ || (bank_.at(kSr) & kSrRvu)) {
    rlr = before;
    return;
  }
  bank_.at(kSr) |= kSrRvu;
  rvu_done_ps_ = std::max(soc_.now_ps(), lsi_start()) + kUpdateLsiCycles * kLsiPeriodPs;
}

// Simulated time did not move, so the missed ticks are taken off the count: 100 with 30 ticks held
// becomes 70.
void Iwdg::debugger_held(uint64_t duration_ps) {
  if (!running_ || (frozen_in_debug && frozen_in_debug())) return;
  const uint64_t now = soc_.now_ps();
  // The counter ran on: as if it had been loaded that much earlier.
  const uint32_t count = counter(now);
  const uint64_t passed_ticks = duration_ps / tick_ps();
  load(now, passed_ticks >= count ? 0 : count - static_cast<uint32_t>(passed_ticks));
  // More ticks than the count means the counter went past 0, so the time-out is due at once;
  // exactly as many leaves it at 0 with one tick to go.
  if (passed_ticks > count) timeout_ps_ = now;
  soc_.reschedule();
}

}  // namespace f411
