/*
 * Simulates the sensor's conversions lazily: no timer runs, and each bus access first calls
 * catch_up() to carry out the conversions that ended by then. next_sample_ps_ is the end of the
 * next conversion, or UINT64_MAX when none is under way. A write transfer sends the register
 * address first and data after it, a read goes on from pointer_, and both step the address while
 * IF_ADD_INC is set.
 */
#include "devices/pressure_sensor.h"

#include <algorithm>
#include <cmath>

namespace f411 {

namespace {
constexpr uint8_t kCtrlReg3 = 0x12, kResConf = 0x1A;
constexpr uint8_t kInterruptCfg = 0x0B, kThsPL = 0x0C, kThsPH = 0x0D, kFifoCtrl = 0x14,
                  kRefPXl = 0x15, kRefPH = 0x17, kRpdsL = 0x18, kRpdsH = 0x19;
constexpr unsigned kOdrShift = 4;
constexpr uint8_t kOdrMask = 7u << kOdrShift;
// Output data rates of ODR 1-5, in Hz.
constexpr uint32_t kOdrHz[] = {0, 1, 10, 25, 50, 75};

bool writable(uint8_t reg) {
  return reg == kInterruptCfg || reg == kThsPL || reg == kThsPH ||
         reg == PressureSensor::kCtrlReg1 || reg == PressureSensor::kCtrlReg2 || reg == kCtrlReg3 ||
         reg == kFifoCtrl || (reg >= kRefPXl && reg <= kRefPH) || reg == kRpdsL || reg == kRpdsH ||
         reg == kResConf;
}
}  // namespace

bool PressureSensor::set_reading(Quantity q, double value, uint64_t at_ps) {
  const bool pressure = q == Quantity::kPressure;
  const double lo = pressure ? kPressureMinHpa : kTemperatureMinC;
  const double hi = pressure ? kPressureMaxHpa : kTemperatureMaxC;
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
  if (!(value >= lo && value <= hi)) return false;
  auto& s = schedule_[pressure ? 0 : 1];
  s.emplace_back(at_ps, value);
  // The stable sort keeps equal times in call order, so in reading(), where the last match wins,
  // the later call overrides the earlier one.
  std::stable_sort(s.begin(), s.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

double PressureSensor::reading(Quantity q, uint64_t at_ps) const {
  const bool pressure = q == Quantity::kPressure;
  double v = pressure ? kDefaultPressureHpa : kDefaultTemperatureC;
  for (const auto& [t, value] : schedule_[pressure ? 0 : 1])
    if (t <= at_ps) v = value;
  return v;
}

void PressureSensor::restore_registers() {
  regs_.fill(0);
  regs_[kWhoAmI] = kWhoAmIValue;
  regs_[kCtrlReg2] = kIfAddInc;
  next_sample_ps_ = UINT64_MAX;
}

void PressureSensor::reset() {
  restore_registers();
  pointer_ = 0;
  expect_pointer_ = false;
}

uint64_t PressureSensor::odr_period_ps() const {
  const unsigned odr = (regs_[kCtrlReg1] & kOdrMask) >> kOdrShift;
  if (odr == 0) return 0;
  return kPsPerS / kOdrHz[std::min(odr, 5u)];  // 6 and 7 act as 75 Hz
}

void PressureSensor::sample(uint64_t at_ps) {
  uint8_t& status = regs_[kStatus];
  if (status & kPDa) status |= kPOr;
  if (status & kTDa) status |= kTOr;
  status |= kPDa | kTDa;
  // Fixed point: 1013.25 hPa x 4096 = 4150272 = 0x3F5400, stored as 0x00, 0x54, 0x3F from XL to H.
  const int32_t p = static_cast<int32_t>(std::lround(reading(Quantity::kPressure, at_ps) * 4096));
  const int16_t t = static_cast<int16_t>(std::lround(reading(Quantity::kTemperature, at_ps) * 100));
  regs_[kPressOutXl] = static_cast<uint8_t>(p);
  regs_[kPressOutL] = static_cast<uint8_t>(p >> 8);
  regs_[kPressOutH] = static_cast<uint8_t>(p >> 16);
  regs_[kTempOutL] = static_cast<uint8_t>(t);
  regs_[kTempOutH] = static_cast<uint8_t>(static_cast<uint16_t>(t) >> 8);
}

void PressureSensor::catch_up(uint64_t now_ps) {
  if (next_sample_ps_ > now_ps) return;
  const uint64_t period = odr_period_ps();
  if (period == 0) {
    // The one-shot conversion ended.
    sample(next_sample_ps_);
    regs_[kCtrlReg2] &= ~kOneShot;
    next_sample_ps_ = UINT64_MAX;
    return;
  }
  // Example: next sample at 100, period 100, now 350 gives missed = 2. Only the samples at 200 and
  // 300 are computed, since older ones would be overwritten anyway; the first of the two leaves
  // its data unread, so the second sets the overrun flags. The next sample is then due at 400.
  const uint64_t missed = (now_ps - next_sample_ps_) / period;
  if (missed > 0) sample(next_sample_ps_ + (missed - 1) * period);  // overwritten unread
  sample(next_sample_ps_ + missed * period);
  next_sample_ps_ += (missed + 1) * period;
}

void PressureSensor::write_register(uint8_t reg, uint8_t value, uint64_t now_ps) {
  if (!writable(reg)) return;
  if (reg == kCtrlReg2 && (value & kSwreset)) {
    // This also drops a conversion under way. pointer_ stays, and write() then steps it, because
    // the restored CTRL_REG2 has IF_ADD_INC set.
    restore_registers();
    return;
  }
  const uint8_t before = regs_[reg];
  regs_[reg] = reg == kCtrlReg2 ? value & ~kBoot : value;
  // Only a changed ODR restarts the period; rewriting the same rate leaves the sampling phase
  // alone.
  if (reg == kCtrlReg1 && ((before ^ value) & kOdrMask)) {
    const uint64_t period = odr_period_ps();
    next_sample_ps_ = period ? now_ps + period : UINT64_MAX;
  }
  // Setting ONE_SHOT again while it is still set does not restart the conversion.
  if (reg == kCtrlReg2 && (value & kOneShot) && !(before & kOneShot) && odr_period_ps() == 0)
    next_sample_ps_ = now_ps + kConversionPs;
}

bool PressureSensor::select(bool read, uint64_t now_ps) {
  catch_up(now_ps);
  expect_pointer_ = !read;
  return true;
}

bool PressureSensor::write(uint8_t byte, uint64_t now_ps) {
  catch_up(now_ps);
  if (expect_pointer_) {
    pointer_ = byte & 0x7F;
    expect_pointer_ = false;
    return true;
  }
  write_register(pointer_, byte, now_ps);
  if (regs_[kCtrlReg2] & kIfAddInc) pointer_ = (pointer_ + 1) & 0x7F;
  return true;
}

uint8_t PressureSensor::peek(uint8_t reg, uint64_t now_ps) {
  catch_up(now_ps);
  return reg < regs_.size() ? regs_[reg] : 0;
}

uint8_t PressureSensor::read(uint64_t now_ps) {
  // peek() catches up first, so a sample that ended by now is in the value returned, and the flags
  // cleared below belong to that same sample.
  const uint8_t value = peek(pointer_, now_ps);
  if (pointer_ == kPressOutH) regs_[kStatus] &= ~(kPDa | kPOr);
  if (pointer_ == kTempOutH) regs_[kStatus] &= ~(kTDa | kTOr);
  if (regs_[kCtrlReg2] & kIfAddInc) pointer_ = (pointer_ + 1) & 0x7F;
  return value;
}

void PressureSensor::stop(uint64_t now_ps) {
  catch_up(now_ps);
  expect_pointer_ = false;
}

}  // namespace f411
