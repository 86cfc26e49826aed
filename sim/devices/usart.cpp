/*
 * Simulates a serial port a whole frame at a time, with deadlines in picoseconds instead of bit
 * clocks. A byte written to DR waits in tdr_, start_frame() moves it to shift_word_ and sets
 * frame_end_ps_, and run_until() hands it to the console or on_transmit at that time. Incoming
 * frames wait in line_ until take_frame() puts them in DR, while receive() delivers a byte at
 * once. Register writes first catch up with run_until(), so earlier frames see the old settings,
 * and then refresh the interrupt and DMA requests through update_irq().
 */
#include "devices/usart.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "devices/dma.h"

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
constexpr uint32_t kSbk = 1u << 0;
constexpr unsigned kStopShift = 12;  // CR2.STOP
// CR2
constexpr uint32_t kLbdie = 1u << 6, kClken = 1u << 11, kLinen = 1u << 14;
// CR3
constexpr uint32_t kEie = 1u << 0, kIren = 1u << 1, kHdsel = 1u << 3, kScen = 1u << 5,
                   kDmar = 1u << 6, kDmat = 1u << 7, kRtse = 1u << 8, kCtse = 1u << 9;
}  // namespace

// The fields are name, interrupt number, whether the clock is PCLK2, alternate function, and the
// possible TX and RX pins. An empty pin pair has port 0, which routed() accepts as connected. An
// unknown name throws, so construction of the Usart fails.
const Usart::Instance& Usart::instance(const char* name) {
  // USART2's pins are the board's concern (the ST-LINK bridge checks them).
  static const Instance kInstances[] = {
      {"USART1", 37, true, 7, {{'A', 9}, {'B', 6}}, {{'A', 10}, {'B', 7}}},
      {"USART2", 38, false, 7, {}, {}},
      {"USART6", 71, true, 8, {{'A', 11}, {'C', 6}}, {{'A', 12}, {'C', 7}}},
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
      {"CR2", kCr2, 0, 0x7F6F, 0, nullptr, &Usart::write_cr2, false},
      {"CR3", kCr3, 0, 0x0FFF, 0, nullptr, &Usart::write_cr3, false},
      {"GTPR", kGtpr, 0, 0xFFFF, 0, nullptr, nullptr, false},
  }};
  return t;
}

Usart::Usart(Soc& soc, const char* name, bool is_console)
    : Device(soc, name),
      bank_(*this, table()),
      instance_(instance(name)),
      is_console_(is_console) {}

// Drops the frame in flight and everything queued on the line. Clearing reported_ lets each
// message appear again after a reset. update_dma() comes last because it derives the request lines
// from the registers just reset.
void Usart::reset() {
  bank_.reset();
  tdr_ = 0;
  tdr_full_ = false;
  shift_word_ = 0;
  frame_end_ps_ = kNever;
  sr_seen_ = 0;
  sending_break_ = false;
  line_.clear();
  line_free_ps_ = 0;
  idle_ps_ = kNever;
  reported_.clear();
  update_dma();
}

void Usart::connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx) {
  dma_ = dma;
  dma_tx_ = tx;
  dma_rx_ = rx;
}

uint64_t Usart::next_event_ps() const {
  return std::min({frame_end_ps_, line_next_ps(), idle_ps_});
}

// Gives the end, not the start, of the front frame. Two frames queued for time 0 with an 87 us
// frame time end at 87 and 174 us, because line_free_ps_ holds the second back. While the receiver
// is off the queue stands still. The time is computed on each call, so a new baud rate moves it.
uint64_t Usart::line_next_ps() const {
  const uint32_t cr1 = bank_.at(kCr1);
  if (line_.empty() || !(cr1 & kUe) || !(cr1 & kRe)) return kNever;
  return std::max(line_.front().first, line_free_ps_) + frame_time_ps();
}

// All frames of one call share at_ps; line_free_ps_ spaces them out later. The queue keeps call
// order and is not sorted by time.
void Usart::line_send(uint64_t at_ps, const std::vector<LineFrame>& frames) {
  for (const LineFrame& f : frames) line_.emplace_back(at_ps, f);
  soc_.reschedule();
}

// One of the two candidate pins in the right alternate function is enough. Without a pin_function
// hook or a pin list the signal counts as connected.
bool Usart::routed(const Pin (&pins)[2]) const {
  if (!pin_function || !pins[0].port) return true;
  for (const Pin& p : pins)
    if (p.port && pin_function(p.port, p.pin) == instance_.af) return true;
  return false;
}

uint32_t Usart::read(uint32_t offset, unsigned size) {
  const uint64_t now = soc_.now_ps();
  if (now >= next_event_ps()) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void Usart::write(uint32_t offset, uint32_t value, unsigned size) {
  const uint64_t now = soc_.now_ps();
  // Taken before the catch-up, so a deadline that run_until() itself consumes or moves also leads
  // to a reschedule.
  const uint64_t next_before = next_event_ps();
  run_until(now);  // frames that ended before this write
  bank_.write(offset, value, size);
  update_irq();
  if (next_event_ps() != next_before) soc_.reschedule();
}

// Handles due events in time order and recomputes the deadlines on every pass, since the end of
// one frame can start the next. A late call therefore gives the same sequence as several punctual
// ones. On equal times the transmitter goes first, then the line, then IDLE.
void Usart::run_until(uint64_t now_ps) {
  if (now_ps < next_event_ps()) return;
  for (;;) {
    const uint64_t line_end = line_next_ps();
    const uint64_t first = std::min({frame_end_ps_, line_end, idle_ps_});
    if (first > now_ps) break;
    if (first == frame_end_ps_) {
      const uint64_t end = frame_end_ps_;
      const bool was_break = sending_break_;
      if (sending_break_) {
        // The break's stop bit ended: SBK clears.
        sending_break_ = false;
        bank_.at(kCr1) &= ~kSbk;
        // -1 stands for a break, which no data byte can be mistaken for. The console gets no
        // notice of breaks.
        if (!is_console_ && on_transmit && routed(instance_.tx)) on_transmit(-1);
      } else if (is_console_) {
        soc_.console_byte(static_cast<uint8_t>(shift_word_));
      } else if (on_transmit) {
        if (routed(instance_.tx)) {
          on_transmit(static_cast<uint8_t>(shift_word_));
        } else {
          // The byte is lost but still takes its full frame time, so TXE and TC behave as if it
          // had been sent.
          report_once(std::string(name()) + " output lost: no TX pin in alternate function " +
                      std::to_string(instance_.af));
        }
      }
      if (half_duplex_echo()) {
        // One wire: the receiver hears the frame that just left.
        LineFrame own;
        own.word = shift_word_;
        own.brk = was_break;
        take_frame(own, true);
        idle_ps_ = end + frame_time_ps();
      }
      // A break that just ended has cleared SBK, so a set bit here was requested during a data
      // frame. The break goes ahead of a byte waiting in tdr_.
      if ((bank_.at(kCr1) & kSbk) && transmitter_on()) {
        sending_break_ = true;
        frame_end_ps_ = end + break_time_ps();
      } else if (tdr_full_ && transmitter_on()) {
        // Starts at the end of the previous frame, not at now_ps, so back-to-back bytes do not
        // drift when the catch-up runs late.
        start_frame(end);
      } else {
        // TC is set only when nothing follows; between back-to-back frames it stays clear.
        frame_end_ps_ = kNever;
        bank_.at(kSr) |= kTc;
      }
    } else if (first == line_end) {
      const LineFrame f = line_.front().second;
      line_.pop_front();
      line_free_ps_ = line_end;
      take_frame(f);
      // The line stays high for a frame after this one: IDLE.
      idle_ps_ = line_end + frame_time_ps();
    } else {
      // A frame queued directly behind the last one ends exactly at idle_ps_. The line branch is
      // tested first and pushes idle_ps_ on, so IDLE appears only after the final frame.
      idle_ps_ = kNever;
      bank_.at(kSr) |= kIdle;
    }
  }
  update_irq();
}

bool Usart::half_duplex_echo() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (bank_.at(kCr3) & kHdsel) && (cr1 & kUe) && (cr1 & kRe);
}

// Stores a received frame in DR with its error flags. `internal` marks the half-duplex echo, which
// needs no pin check. If RXNE is still set, the new frame is dropped and only ORE, plus LBD for a
// LIN break, records it.
void Usart::take_frame(const LineFrame& f, bool internal) {
  // In half-duplex the peer drives the TX pin; the RX pin is not used.
  const bool one_wire = bank_.at(kCr3) & kHdsel;
  if (!internal && !routed(one_wire ? instance_.tx : instance_.rx)) {
    report_once(std::string(name()) + " input lost: no " + (one_wire ? "TX" : "RX") +
                " pin in alternate function " + std::to_string(instance_.af));
    return;
  }
  const uint32_t cr1 = bank_.at(kCr1);
  uint32_t& sr = bank_.at(kSr);
  if (f.brk && (bank_.at(kCr2) & kLinen)) sr |= kLbd;
  if (sr & kRxne) {
    sr |= kOre;  // DR keeps the unread byte
    return;
  }
  const unsigned data_bits = ((cr1 & kM) ? 9 : 8) - ((cr1 & kPce) ? 1 : 0);
  uint32_t word = f.brk ? 0 : f.word & ((1u << data_bits) - 1);
  if ((cr1 & kPce) && !f.brk) {
    const bool odd = __builtin_popcount(word) & 1;
    // Even parity makes the total number of ones even, and parity_error flips the bit. With 7 data
    // bits, 0x43 has three ones, so the parity bit is 1 and DR reads 0xC3; with parity_error it
    // reads 0x43 and PE is set.
    const bool parity = ((cr1 & kPs) ? !odd : odd) != f.parity_error;
    word |= uint32_t{parity} << data_bits;
    if (f.parity_error) sr |= kPe;
  }
  if (f.framing_error || f.brk) sr |= kFe;
  if (f.noise) sr |= kNf;
  bank_.at(kDr) = word;
  sr |= kRxne;
}

uint32_t Usart::read_sr(uint32_t stored) {
  // Repeating the read does not change what it arms, so polling SR stays
  // an idle loop.
  sr_seen_ = stored & kSrReadSequence;
  return stored;
}

// Clears RXNE in any case, but the error flags and IDLE only if the last SR read saw them, so a
// flag raised between the two reads survives. The DMA lines are refreshed here because read() does
// not call update_irq() after the access.
uint32_t Usart::read_dr(uint32_t stored) {
  bank_.at(kSr) &= ~(kRxne | sr_seen_);
  sr_seen_ = 0;
  update_dma();
  return stored & 0x1FF;
}

// Delivers a byte at the present time, bypassing the line queue and the pin check. It needs its
// own reschedule, since the new idle_ps_ moves the deadline.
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
  // The line stays high for a frame after this one: IDLE, as from the line queue.
  idle_ps_ = soc_.now_ps() + frame_time_ps();
  update_irq();
  soc_.reschedule();
}

uint64_t Usart::frame_time_ps() const {
  const ClockTree& clocks = soc_.clocks();
  return frame_ps(instance_.on_apb2 ? clocks.pclk2_hz : clocks.pclk1_hz);
}

void Usart::write_sr(uint32_t, uint32_t written) {
  // RXNE, TC, LBD and CTS clear when written 0; the other flags are read-only.
  bank_.at(kSr) &= written | ~kSrRcW0;
}

// If nothing is being sent, start_frame() takes the byte at once and sets TXE again. Otherwise it
// waits with TXE clear, and another write before the frame ends replaces it.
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

void Usart::write_cr1(uint32_t before, uint32_t written) {
  const uint64_t now = soc_.now_ps();
  // Frames a peer sent while the receiver was off start from now.
  if ((written & kUe) && (written & kRe) && !((before & kUe) && (before & kRe))) {
    // Without this, queued frames with old start times would all be due at once when the receiver
    // comes on.
    line_free_ps_ = std::max(line_free_ps_, now);
    if (on_receiver_on) on_receiver_on();
  }
  // While a frame is running nothing is started here; run_until() picks up SBK or the waiting byte
  // when it ends.
  if (frame_end_ps_ == kNever && transmitter_on()) {
    if (written & kSbk) {
      sending_break_ = true;
      frame_end_ps_ = now + break_time_ps();
    } else if (tdr_full_) {
      // A byte left waiting when the transmitter was switched off goes out now.
      start_frame(now);
    }
  }
}

void Usart::write_cr2(uint32_t, uint32_t written) {
  if (written & kClken)
    report_once(std::string(name()) +
                ": synchronous mode (CLKEN) is not modelled; no clock output");
}

void Usart::write_cr3(uint32_t, uint32_t written) {
  const struct {
    uint32_t bit;
    const char* what;
  } left_out[] = {{kScen, "smartcard mode (SCEN)"},
                  {kIren, "IrDA (IREN)"},
                  {kRtse | kCtse, "hardware flow control (RTSE/CTSE)"}};
  for (const auto& l : left_out)
    if (written & l.bit)
      report_once(std::string(name()) + ": " + l.what +
                  " is not modelled; the USART works as an asynchronous one");
}

bool Usart::receiver_on() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (cr1 & kUe) && (cr1 & kRe);
}

bool Usart::transmitter_on() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (cr1 & kUe) && (cr1 & kTe);
}

// `at` may lie before the present time during a catch-up. TXE is set as soon as the byte leaves
// tdr_, while TC stays clear until the frame is out. The end time is fixed here, so later BRR or
// clock changes do not affect this frame.
void Usart::start_frame(uint64_t at) {
  const uint32_t cr1 = bank_.at(kCr1);
  // With parity the last bit of the word is the parity bit.
  const unsigned data_bits = ((cr1 & kM) ? 9 : 8) - ((cr1 & kPce) ? 1 : 0);
  shift_word_ = static_cast<uint16_t>(tdr_ & ((1u << data_bits) - 1));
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

// Half bits keep the 0.5 and 1.5 stop bit settings in whole numbers: 8 data bits and 1 stop bit
// give 2 * 9 + 2 = 20, or ten bit times.
unsigned Usart::frame_half_bits() const {
  // Start bit, 8 or 9 data bits (parity included), then 1, 0.5, 2 or 1.5 stop bits.
  static constexpr unsigned kStopHalfBits[] = {2, 1, 4, 3};
  return 2 * (1 + ((bank_.at(kCr1) & kM) ? 9 : 8)) +
         kStopHalfBits[(bank_.at(kCr2) >> kStopShift) & 3];
}

// Kernel clock cycles per bit: 16 x USARTDIV with OVER16 (BRR is USARTDIV
// in 12.4 fixed point), 8 x USARTDIV with OVER8 (fraction in BRR[2:0]).
static uint64_t cycles_per_bit(uint32_t brr, bool over8) {
  // With OVER8, BRR 0x1A3 gives 26 * 8 + 3 = 211 cycles. The minimum of 1 below keeps baud_rate()
  // from dividing by zero when BRR is 0.
  const uint64_t cycles = over8 ? ((brr >> 4) << 3) + (brr & 7) : brr;
  return std::max<uint64_t>(cycles, 1);
}

bool Usart::enabled() const { return bank_.at(kCr1) & kUe; }

double Usart::baud_rate() const {
  const ClockTree& clocks = soc_.clocks();
  const uint32_t cr1 = bank_.at(kCr1);
  return static_cast<double>(instance_.on_apb2 ? clocks.pclk2_hz : clocks.pclk1_hz) /
         static_cast<double>(cycles_per_bit(bank_.at(kBrr), cr1 & kOver8));
}

uint64_t Usart::frame_ps(uint32_t kernel_hz) const {
  return half_bits_ps(frame_half_bits(), kernel_hz);
}

// Multiplies before dividing and rounds to the nearest picosecond. At 16 MHz with BRR 139 and
// OVER16, 20 half bits take 86,875,000 ps. The largest product, 28 half bits of 65535 cycles, is
// about 1.8e18 and fits in 64 bits.
uint64_t Usart::half_bits_ps(unsigned half_bits, uint32_t kernel_hz) const {
  const uint32_t cr1 = bank_.at(kCr1);
  const uint64_t num = uint64_t{half_bits} * cycles_per_bit(bank_.at(kBrr), cr1 & kOver8) * kPsPerS;
  const uint64_t den = 2 * uint64_t{kernel_hz};
  return (num + den / 2) / den;
}

uint64_t Usart::break_time_ps() const {
  // LIN mode: 13 low bits, then the high bit the USART adds before the next
  // start bit; otherwise one frame.
  if (!(bank_.at(kCr2) & kLinen)) return frame_time_ps();
  const ClockTree& clocks = soc_.clocks();
  return half_bits_ps(2 * 14, instance_.on_apb2 ? clocks.pclk2_hz : clocks.pclk1_hz);
}

// Pends the interrupt while an enabled flag is set and never withdraws it, so a flag left set
// pends it again on the next call. The 16 skips the core's own exceptions. ORE counts under
// RXNEIE, or under EIE when DMAR is set.
void Usart::update_irq() {
  const uint32_t sr = bank_.at(kSr), cr1 = bank_.at(kCr1), cr2 = bank_.at(kCr2),
                 cr3 = bank_.at(kCr3);
  const bool level = ((sr & kTxe) && (cr1 & kTxeie)) || ((sr & kTc) && (cr1 & kTcie)) ||
                     ((sr & (kRxne | kOre)) && (cr1 & kRxneie)) ||
                     ((sr & kIdle) && (cr1 & kIdleie)) || ((sr & kPe) && (cr1 & kPeie)) ||
                     ((sr & kLbd) && (cr2 & kLbdie)) ||
                     ((sr & (kFe | kNf | kOre)) && (cr3 & kEie) && (cr3 & kDmar));
  if (level) soc_.pend_exception(16 + instance_.irq);
  update_dma();
}

// Sets both request lines to their present level, so a call without a change is harmless. The
// transmit request also needs UE and TE, because write_dr() would discard the byte otherwise.
void Usart::update_dma() {
  if (!dma_) return;
  const uint32_t sr = bank_.at(kSr), cr3 = bank_.at(kCr3);
  dma_->set_request(dma_tx_, (cr3 & kDmat) && (sr & kTxe) && transmitter_on());
  dma_->set_request(dma_rx_, (cr3 & kDmar) && (sr & kRxne));
}

// The whole text is the key, so a message with a different BRR value is reported separately.
void Usart::report_once(const std::string& message) {
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
