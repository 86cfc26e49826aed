#include "devices/usart.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace f411 {

namespace {
// SR
constexpr uint32_t kPe = 1u << 0, kFe = 1u << 1, kNf = 1u << 2, kOre = 1u << 3, kIdle = 1u << 4,
                   kRxne = 1u << 5, kTc = 1u << 6, kTxe = 1u << 7, kLbd = 1u << 8, kCts = 1u << 9;
constexpr uint32_t kSrRcW0 = kRxne | kTc | kLbd | kCts;
// Flags cleared by reading SR, then DR.
constexpr uint32_t kSrReadSequence = kPe | kFe | kNf | kOre | kIdle;
// CR1
constexpr uint32_t kRe = 1u << 2, kTe = 1u << 3, kIdleie = 1u << 4, kRxneie = 1u << 5,
                   kTcie = 1u << 6, kTxeie = 1u << 7, kPeie = 1u << 8, kPs = 1u << 9,
                   kPce = 1u << 10, kM = 1u << 12, kUe = 1u << 13, kOver8 = 1u << 15;
constexpr unsigned kStopShift = 12;  // CR2.STOP
}  // namespace

const Usart::Instance& Usart::instance(const char* name) {
  static const Instance kInstances[] = {
      {"USART1", 37, true},
      {"USART2", 38, false},
      {"USART6", 71, true},
  };
  for (const Instance& i : kInstances)
    if (std::string(name) == i.name) return i;
  throw std::invalid_argument(std::string("no USART named ") + name + " on the F411");
}

const Usart::Table& Usart::table() {
  static const Table t = {{
      {"SR", kSr, kTxe | kTc, 0, 0, &Usart::read_sr, &Usart::write_sr, false},
      {"DR", kDr, 0, 0, 0, &Usart::read_dr, &Usart::write_dr, true},
      {"BRR", kBrr, 0, 0xFFFF, 0, nullptr, nullptr, false},
      {"CR1", kCr1, 0, 0xBFFF, 0, nullptr, &Usart::write_cr1, false},
      {"CR2", kCr2, 0, 0x7F6F, 0, nullptr, nullptr, false},
      {"CR3", kCr3, 0, 0x0FFF, 0, nullptr, nullptr, false},
      {"GTPR", kGtpr, 0, 0xFFFF, 0, nullptr, nullptr, false},
  }};
  return t;
}

Usart::Usart(Soc& soc, const char* name, bool is_console)
    : Device(soc, name),
      bank_(*this, table()),
      instance_(instance(name)),
      is_console_(is_console) {}

void Usart::reset() {
  bank_.reset();
  tdr_ = 0;
  tdr_full_ = false;
  shift_byte_ = 0;
  frame_end_ps_ = kNever;
  sr_seen_ = 0;
  reported_.clear();
}

uint32_t Usart::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= frame_end_ps_) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Usart::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  const uint64_t next_before = frame_end_ps_;
  run_until(now);  // frames that ended before this write
  bank_.write(offset, value, size);
  update_irq();
  if (frame_end_ps_ != next_before) soc_.reschedule();
}

void Usart::run_until(uint64_t now_ps) {
  if (now_ps < frame_end_ps_) return;
  while (frame_end_ps_ <= now_ps) {
    const uint64_t end = frame_end_ps_;
    if (is_console_) soc_.console_byte(shift_byte_);
    if (tdr_full_ && transmitter_on()) {
      start_frame(end);
    } else {
      frame_end_ps_ = kNever;
      bank_.at(kSr) |= kTc;
    }
  }
  update_irq();
}

uint32_t Usart::read_sr(uint32_t stored) {
  // Repeating the read does not change what it arms, so polling SR stays
  // an idle loop.
  sr_seen_ = stored & kSrReadSequence;
  return stored;
}

uint32_t Usart::read_dr(uint32_t stored) {
  bank_.at(kSr) &= ~(kRxne | sr_seen_);
  sr_seen_ = 0;
  return stored & 0x1FF;
}

void Usart::receive(uint8_t byte) {
  const uint32_t cr1 = bank_.at(kCr1);
  if (!(cr1 & kUe) || !(cr1 & kRe)) {
    report_once(std::string(name()) + ": byte received while UE or RE is clear; it is lost");
    return;
  }
  uint32_t& sr = bank_.at(kSr);
  if (sr & kRxne) {
    sr |= kOre;  // DR keeps the unread byte
  } else {
    // With parity the word's last bit is the parity bit; the sender's is
    // assumed right.
    const unsigned data_bits = ((cr1 & kM) ? 9 : 8) - ((cr1 & kPce) ? 1 : 0);
    uint32_t word = byte & ((1u << data_bits) - 1);
    if (cr1 & kPce) {
      const bool odd = __builtin_popcount(word) & 1;
      const bool parity = (cr1 & kPs) ? !odd : odd;
      word |= uint32_t{parity} << data_bits;
    }
    bank_.at(kDr) = word;
    sr |= kRxne;
  }
  update_irq();
}

uint64_t Usart::frame_time_ps() const {
  const ClockTree& clocks = soc_.clocks();
  return frame_ps(instance_.on_apb2 ? clocks.pclk2_hz : clocks.pclk1_hz);
}

void Usart::write_sr(uint32_t, uint32_t written) {
  // RXNE, TC, LBD and CTS clear when written 0; the other flags are read-only.
  bank_.at(kSr) &= written | ~kSrRcW0;
}

void Usart::write_dr(uint32_t, uint32_t written) {
  if (!transmitter_on()) {
    report_once(std::string(name()) + ": DR written while UE or TE is clear; the byte is not sent");
    return;
  }
  tdr_ = written & 0x1FF;
  tdr_full_ = true;
  bank_.at(kSr) &= ~kTxe;
  if (frame_end_ps_ == kNever) start_frame(soc_.now_ps());
}

void Usart::write_cr1(uint32_t, uint32_t) {
  // A byte left waiting when the transmitter was switched off goes out now.
  if (tdr_full_ && frame_end_ps_ == kNever && transmitter_on()) start_frame(soc_.now_ps());
}

bool Usart::transmitter_on() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (cr1 & kUe) && (cr1 & kTe);
}

void Usart::start_frame(uint64_t at) {
  const uint32_t cr1 = bank_.at(kCr1);
  // With parity the last bit of the word is the parity bit.
  const unsigned data_bits = ((cr1 & kM) ? 9 : 8) - ((cr1 & kPce) ? 1 : 0);
  shift_byte_ = static_cast<uint8_t>(tdr_ & ((1u << data_bits) - 1));
  tdr_full_ = false;
  uint32_t& sr = bank_.at(kSr);
  sr = (sr | kTxe) & ~kTc;
  if ((bank_.at(kBrr) >> 4) == 0) {
    char brr[16];
    std::snprintf(brr, sizeof brr, "0x%X", static_cast<unsigned>(bank_.at(kBrr)));
    report_once(std::string(name()) + ": BRR " + brr +
                " has a zero mantissa (USARTDIV below 1); the baud rate is undefined");
  }
  const ClockTree& clocks = soc_.clocks();
  frame_end_ps_ = at + frame_ps(instance_.on_apb2 ? clocks.pclk2_hz : clocks.pclk1_hz);
}

uint64_t Usart::frame_ps(uint32_t kernel_hz) const {
  const uint32_t cr1 = bank_.at(kCr1), brr = bank_.at(kBrr);
  // Start bit, 8 or 9 data bits (parity included), then 1, 0.5, 2 or 1.5 stop bits.
  static constexpr uint64_t kStopHalfBits[] = {2, 1, 4, 3};
  const uint64_t half_bits =
      2 * (1 + ((cr1 & kM) ? 9 : 8)) + kStopHalfBits[(bank_.at(kCr2) >> kStopShift) & 3];
  // Kernel clock cycles per bit: 16 x USARTDIV with OVER16 (BRR is USARTDIV
  // in 12.4 fixed point), 8 x USARTDIV with OVER8 (fraction in BRR[2:0]).
  uint64_t cycles = (cr1 & kOver8) ? ((brr >> 4) << 3) + (brr & 7) : brr;
  cycles = std::max<uint64_t>(cycles, 1);
  const uint64_t num = half_bits * cycles * kPsPerS;
  const uint64_t den = 2 * uint64_t{kernel_hz};
  return (num + den / 2) / den;
}

void Usart::update_irq() {
  const uint32_t sr = bank_.at(kSr), cr1 = bank_.at(kCr1);
  const bool level = ((sr & kTxe) && (cr1 & kTxeie)) || ((sr & kTc) && (cr1 & kTcie)) ||
                     ((sr & (kRxne | kOre)) && (cr1 & kRxneie)) ||
                     ((sr & kIdle) && (cr1 & kIdleie)) || ((sr & kPe) && (cr1 & kPeie));
  if (level) soc_.pend_exception(16 + instance_.irq);
}

void Usart::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
