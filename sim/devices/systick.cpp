/*
 * Computes a down-counter from the core's cycle count instead of stepping it. While enabled,
 * zero_tick_ says when the counter next reaches 0 and the current value follows from the distance
 * to it; while disabled, stopped_value_ holds the value. run_until() handles the zeros that have
 * passed, so reads of CTRL and VAL call it before they look at the state.
 */
#include "devices/systick.h"

#include "devices/nvic.h"

namespace f411 {

namespace {
constexpr uint32_t kCtrl = 0x10, kLoad = 0x14, kVal = 0x18, kCalib = 0x1C;
constexpr uint32_t kMask24 = 0x00FFFFFF;
// 1 ms reference at HCLK/8 with a 100 MHz core clock; the reference clock is
// implemented (NOREF = 0) and exact (SKEW = 0).
constexpr uint32_t kCalibValue = 12500;
}  // namespace

const SysTick::Table& SysTick::table() {
  static const Table t = {{
      {"CTRL", kCtrl, 0x00000000, 0x00000007, 0, &SysTick::read_ctrl, &SysTick::write_ctrl, true},
      {"LOAD", kLoad, 0x00000000, kMask24, 0, nullptr, nullptr, false},
      {"VAL", kVal, 0x00000000, 0, 0, &SysTick::read_val, &SysTick::write_val, true},
      {"CALIB", kCalib, kCalibValue, 0, 0, nullptr, nullptr, false},
  }};
  return t;
}

SysTick::SysTick(Soc& soc) : Device(soc, "SysTick"), bank_(*this, table()) {}

void SysTick::reset() {
  bank_.reset();
  countflag_ = false;
  zero_tick_ = kNever;
  stopped_value_ = 0;
}

uint32_t SysTick::divider() const { return (bank_.at(kCtrl) & kCtrlClkSource) ? 1 : 8; }

uint64_t SysTick::now_ticks() const { return soc_.cycles() / divider(); }

uint32_t SysTick::current_value() const {
  if (!(bank_.at(kCtrl) & kCtrlEnable)) return stopped_value_;
  if (zero_tick_ == kNever) return 0;
  const uint64_t t = now_ticks();
  if (t <= zero_tick_) return static_cast<uint32_t>((zero_tick_ - t) & kMask24);
  const uint64_t period = uint64_t(bank_.at(kLoad)) + 1;
  // After a zero the counter runs through LOAD + 1 values. With LOAD 9 and a zero at tick 100,
  // tick 101 shows 9 and tick 110 shows 0 again.
  return static_cast<uint32_t>(bank_.at(kLoad) - ((t - zero_tick_ - 1) % period));
}

void SysTick::start_from(uint32_t value, uint64_t at) {
  if (value != 0) {
    zero_tick_ = at + value;
  } else if (bank_.at(kLoad) != 0) {
    // A counter at 0 reloads on the next tick without signalling.
    zero_tick_ = at + 1 + bank_.at(kLoad);
  } else {
    zero_tick_ = kNever;
  }
}

uint32_t SysTick::read_ctrl(uint32_t stored) {
  run_until(soc_.now_ps());
  // COUNTFLAG lives outside the bank, so it is merged in here.
  const uint32_t v = stored | (countflag_ ? kCtrlCountFlag : 0);
  countflag_ = false;  // COUNTFLAG clears on read
  return v;
}

uint32_t SysTick::read_val(uint32_t) {
  run_until(soc_.now_ps());
  return current_value();
}

void SysTick::write_ctrl(uint32_t before, uint32_t) {
  const uint32_t after = bank_.at(kCtrl);
  const bool was_on = before & kCtrlEnable, on = after & kCtrlEnable;
  if (was_on) {
    // Take the counter value in the old clock domain.
    bank_.at(kCtrl) = before;
    // The hook runs with the new CTRL already stored, while divider() and run_until() read CTRL.
    // The old value is put back for this step so that elapsed time is counted with the old clock
    // source and interrupt enable.
    run_until(soc_.now_ps());
    stopped_value_ = current_value();
    bank_.at(kCtrl) = after;
  }
  if (on)
    start_from(stopped_value_, now_ticks());
  else
    zero_tick_ = kNever;
  soc_.reschedule();
}

void SysTick::write_val(uint32_t, uint32_t) {
  // Any write clears the counter and COUNTFLAG.
  countflag_ = false;
  stopped_value_ = 0;
  if (bank_.at(kCtrl) & kCtrlEnable) start_from(0, now_ticks());
  soc_.reschedule();
}

uint64_t SysTick::next_event_cycle() const {
  if (!(bank_.at(kCtrl) & kCtrlEnable) || zero_tick_ == kNever) return kNever;
  // Tick n begins at HCLK cycle n times the divider.
  return zero_tick_ * divider();
}

uint64_t SysTick::next_event_ps() const {
  const uint64_t c = next_event_cycle();
  return c == kNever ? kNever : cycle_time_ps(soc_, c);
}

void SysTick::run_until(uint64_t) {
  if (!(bank_.at(kCtrl) & kCtrlEnable) || zero_tick_ == kNever) return;
  const uint64_t t = now_ticks();
  // Several zeros may have passed since the last call; each one sets the flag and pends the
  // interrupt if enabled.
  while (zero_tick_ != kNever && zero_tick_ <= t) {
    countflag_ = true;
    if (bank_.at(kCtrl) & kCtrlTickInt) soc_.pend_exception(kExcSysTick);
    const uint32_t load = bank_.at(kLoad);
    // LOAD is read at the zero, so a new value takes effect at the next reload. With LOAD 0 the
    // counter stays at 0.
    zero_tick_ = load ? zero_tick_ + uint64_t(load) + 1 : kNever;
  }
}

void SysTick::dump(RegisterDump& out) const {
  out.emplace_back("SysTick.CTRL", bank_.at(kCtrl) | (countflag_ ? kCtrlCountFlag : 0));
  out.emplace_back("SysTick.LOAD", bank_.at(kLoad));
  out.emplace_back("SysTick.VAL", current_value());
  out.emplace_back("SysTick.CALIB", bank_.at(kCalib));
}

}  // namespace f411
