#include "devices/i2c.h"

#include "devices/rcc.h"

namespace f411 {

namespace {
// CR1
constexpr uint32_t kPe = 1u << 0, kStart = 1u << 8, kStop = 1u << 9, kAck = 1u << 10,
                   kPec = 1u << 12, kSwrst = 1u << 15;
// PE, SMBUS, SMBTYPE, ENARP, ENPEC, ENGC, NOSTRETCH, START, STOP, ACK, POS,
// PEC, ALERT, SWRST
constexpr uint32_t kCr1Writable = 0xBFFB;
// CR2: FREQ, ITERREN, ITEVTEN, ITBUFEN, DMAEN, LAST
constexpr uint32_t kCr2Writable = 0x1F3F;
constexpr uint32_t kFreqMask = 0x3F;
// SR1 error flags, cleared by writing 0: BERR, ARLO, AF, OVR, PECERR,
// TIMEOUT, SMBALERT.
constexpr uint32_t kSr1RcW0 = 0xDF00;
}  // namespace

const I2c::Table& I2c::table() {
  static const Table t = {{
      {"CR1", kCr1, 0, kCr1Writable, 0, nullptr, &I2c::write_cr1, false},
      {"CR2", kCr2, 0, kCr2Writable, 0, nullptr, nullptr, false},
      // ADD, bit 14 (to be kept at 1 by software), ADDMODE
      {"OAR1", kOar1, 0, 0xC3FF, 0, nullptr, nullptr, false},
      {"OAR2", kOar2, 0, 0xFF, 0, nullptr, nullptr, false},
      {"DR", kDr, 0, 0xFF, 0, nullptr, nullptr, false},
      {"SR1", kSr1, 0, 0, 0, nullptr, &I2c::write_sr1, false},
      {"SR2", kSr2, 0, 0, 0, nullptr, nullptr, false},  // idle bus: BUSY 0
      {"CCR", kCcr, 0, 0xCFFF, 0, nullptr, &I2c::write_timing, false},
      {"TRISE", kTrise, 0x0002, 0x3F, 0, nullptr, &I2c::write_timing, false},
      {"FLTR", kFltr, 0, 0x1F, 0, nullptr, &I2c::write_timing, false},
  }};
  return t;
}

I2c::I2c(Soc& soc, const char* name, int event_irq, int error_irq)
    : Device(soc, name), bank_(*this, table()), event_irq_(event_irq), error_irq_(error_irq) {}

void I2c::reset() {
  bank_.reset();
  reported_.clear();
}

void I2c::write(uint32_t offset, uint32_t value, unsigned size) {
  // Under software reset only CR1 can be written (to release it).
  if ((bank_.at(kCr1) & kSwrst) && offset / 4 != kCr1 / 4) return;
  bank_.write(offset, value, size);
}

void I2c::write_cr1(uint32_t before, uint32_t) {
  uint32_t& cr1 = bank_.at(kCr1);
  if (cr1 & kSwrst) {
    bank_.reset();
    bank_.at(kCr1) = kSwrst;
    return;
  }
  if (!(cr1 & kPe)) {
    cr1 &= ~(kStart | kStop | kAck | kPec);
    return;
  }
  if (!(before & kPe)) {
    const uint32_t freq = bank_.at(kCr2) & kFreqMask;
    if (freq < kFreqMinMhz || freq > kFreqMaxMhz) {
      const std::string message =
          std::string(name()) + ": PE set with CR2.FREQ=" + std::to_string(freq) + " (must be " +
          std::to_string(kFreqMinMhz) + "-" + std::to_string(kFreqMaxMhz) + " MHz)";
      if (reported_.insert(message).second) soc_.firmware_fault(message);
    } else {
      check_freq_matches_pclk1();
    }
  }
  if ((cr1 & kStart) && !(before & kStart))
    report_once(std::string(name()) + ": bus transfers are not simulated; START has no effect");
}

void I2c::write_sr1(uint32_t before, uint32_t written) {
  bank_.at(kSr1) = before & (written | ~kSr1RcW0);
}

void I2c::write_timing(uint32_t, uint32_t) {
  if (bank_.at(kCr1) & kPe)
    report_once(std::string(name()) +
                ": CCR, TRISE or FLTR written with PE set; configure them with the peripheral "
                "disabled");
}

void I2c::check_freq_matches_pclk1() {
  if (!(bank_.at(kCr1) & kPe)) return;
  const uint32_t freq = bank_.at(kCr2) & kFreqMask;
  if (freq < kFreqMinMhz || freq > kFreqMaxMhz) return;  // already a fault
  const uint32_t pclk1 = soc_.clocks().pclk1_hz;
  if (freq == pclk1 / 1000000) return;  // the best FREQ for a fractional PCLK1
  report_once(std::string(name()) + ": CR2.FREQ=" + std::to_string(freq) + " MHz but PCLK1 is " +
              mhz_text(pclk1) + "; SCL timing from CCR and TRISE is off");
}

void I2c::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
