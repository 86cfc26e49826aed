/*
 * Simulates an SPI block one frame at a time: register accesses change flags and may start a
 * frame, and a master frame's whole exchange happens at its end time. A master's word goes from
 * the DR write through tx_buf_ and shift_ to end_frame(), which asks the peer for its bits,
 * updates the CRCs and passes the result to receive(). A slave has no timer: slave_frame() or SCK
 * edges drive slave_next_wire() and slave_finish(). Both roles share the register bank, the TX
 * buffer and shift_. While frame_end_ps_ is kNever, no master frame is under way.
 */
#include "devices/spi.h"

#include <algorithm>
#include <stdexcept>

#include "devices/dma.h"
#include "devices/gpio.h"

namespace f411 {

// Returns a reference into a static table, so instance_ can keep it for good. Unlisted pin entries
// are zeroed, and a zero signal reads as kSck, so a search by signal must also test port. Row
// order counts: nss_input_low() and slave_sck_edge() use the first pin found in its alternate
// function.
const Spi::Instance& Spi::instance(const char* name) {
  // Pins and alternate functions of the F411's SPI signals (datasheet
  // alternate function table, the LQFP64/LQFP100 pins).
  static const Instance kInstances[] = {
      {"SPI1",
       35,
       true,
       {{{kNss, 'A', 4, 5},
         {kNss, 'A', 15, 5},
         {kSck, 'A', 5, 5},
         {kSck, 'B', 3, 5},
         {kMiso, 'A', 6, 5},
         {kMiso, 'B', 4, 5},
         {kMosi, 'A', 7, 5},
         {kMosi, 'B', 5, 5}}}},
      {"SPI2",
       36,
       false,
       {{{kNss, 'B', 9, 5},
         {kNss, 'B', 12, 5},
         {kSck, 'B', 10, 5},
         {kSck, 'B', 13, 5},
         {kSck, 'D', 3, 5},
         {kMiso, 'B', 14, 5},
         {kMiso, 'C', 2, 5},
         {kMosi, 'B', 15, 5},
         {kMosi, 'C', 3, 5}}}},
      {"SPI3",
       51,
       false,
       {{{kNss, 'A', 4, 6},
         {kNss, 'A', 15, 6},
         {kSck, 'B', 3, 6},
         {kSck, 'C', 10, 6},
         {kMiso, 'B', 4, 6},
         {kMiso, 'C', 11, 6},
         {kMosi, 'B', 5, 6},
         {kMosi, 'C', 12, 6},
         {kMosi, 'D', 6, 5}}}},
      {"SPI4",
       84,
       true,
       {{{kNss, 'E', 4, 5},
         {kNss, 'E', 11, 5},
         {kNss, 'B', 12, 6},
         {kSck, 'E', 2, 5},
         {kSck, 'E', 12, 5},
         {kSck, 'B', 13, 6},
         {kMiso, 'E', 5, 5},
         {kMiso, 'E', 13, 5},
         {kMiso, 'A', 11, 6},
         {kMosi, 'E', 6, 5},
         {kMosi, 'E', 14, 5},
         {kMosi, 'A', 1, 5}}}},
      {"SPI5",
       85,
       true,
       {{{kNss, 'B', 1, 6},
         {kNss, 'E', 4, 6},
         {kNss, 'E', 11, 6},
         {kSck, 'B', 0, 6},
         {kSck, 'E', 2, 6},
         {kSck, 'E', 12, 6},
         {kMiso, 'A', 12, 6},
         {kMiso, 'E', 5, 6},
         {kMiso, 'E', 13, 6},
         {kMosi, 'A', 10, 6},
         {kMosi, 'B', 8, 6},
         {kMosi, 'E', 6, 6},
         {kMosi, 'E', 14, 6}}}},
  };
  for (const Instance& i : kInstances)
    if (std::string(name) == i.name) return i;
  throw std::invalid_argument(std::string("no SPI named ") + name + " on the F411");
}

// One table serves every instance, since the handlers are member pointers bound to no object. Keep
// kRegs equal to the number of rows: a missing row still compiles and leaves an empty last entry.
const Spi::Table& Spi::table() {
  static const Table t = {{
      {"CR1", kCr1, 0, 0xFFFF, 0, nullptr, &Spi::write_cr1, false},
      {"CR2", kCr2, 0, 0x00F7, 0, nullptr, &Spi::write_cr2, false},
      {"SR", kSr, kTxe, 0, 0, &Spi::read_sr, &Spi::write_sr, false},
      {"DR", kDr, 0, 0, 0, &Spi::read_dr, &Spi::write_dr, true},
      {"CRCPR", kCrcpr, 0x0007, 0xFFFF, 0, nullptr, nullptr, false},
      {"RXCRCR", kRxcrcr, 0, 0, 0, nullptr, nullptr, false},
      {"TXCRCR", kTxcrcr, 0, 0, 0, nullptr, nullptr, false},
      {"I2SCFGR", kI2scfgr, 0, 0x0FBF, 0, nullptr, &Spi::write_i2scfgr, false},
      {"I2SPR", kI2spr, 0x0002, 0x03FF, 0, nullptr, nullptr, false},
  }};
  return t;
}

Spi::Spi(Soc& soc, const char* name)
    : Device(soc, name), bank_(*this, table()), instance_(instance(name)) {}

int Spi::irq() const { return instance_.irq; }

// Drops any frame under way without ending it, so the peer never sees it. The wiring (peer, ports,
// DMA, pin callbacks) survives. The last two calls come after the state is cleared, because they
// derive the pin levels and requests from it.
void Spi::reset() {
  bank_.reset();
  tx_buf_ = 0;
  tx_full_ = false;
  shift_ = 0;
  crc_frame_ = false;
  crc_after_dma_ = false;
  frame_end_ps_ = kNever;
  ovr_dr_read_ = false;
  modf_sr_seen_ = false;
  slave_bits_ = 0;
  slave_in_ = 0;
  slave_started_ = false;
  slave_out_ = 0;
  slave_crc_frame_ = false;
  slave_miso_bit_ = 0;
  slave_held_bit_.reset();
  reported_.clear();
  drive_pins();
  update_dma();
}

void Spi::connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx) {
  dma_ = dma;
  dma_tx_ = tx;
  dma_rx_ = rx;
}

void Spi::attach_peer(SpiPeer* peer, Pin sck, Pin miso, Pin mosi) {
  peer_ = peer;
  peer_sck_ = sck;
  peer_miso_ = miso;
  peer_mosi_ = mosi;
}

void Spi::attach_port(Gpio& port) {
  const int i = port.port() - 'A';
  if (i >= 0 && i < static_cast<int>(ports_.size())) ports_[i] = &port;
}

uint32_t Spi::read(uint32_t offset, unsigned size) {
  // A due frame that has not run yet would leave RXNE, BSY and DR stale for this read.
  if (soc_.now_ps() >= frame_end_ps_) catch_up();
  return bank_.read(offset, size);
}

void Spi::write(uint32_t offset, uint32_t value, unsigned size) {
  // Taken before the due frames run, so that a new end time set by them or by the write itself
  // leads to a reschedule. Those frames must finish first, under the old register values.
  const uint64_t next_before = frame_end_ps_;
  run_until(soc_.now_ps());  // frames that ended before this write
  bank_.write(offset, value, size);
  update_irq();
  if (frame_end_ps_ != next_before) soc_.reschedule();
}

void Spi::catch_up() {
  if (soc_.now_ps() < frame_end_ps_) return;
  run_until(soc_.now_ps());
  soc_.reschedule();
}

void Spi::run_until(uint64_t now_ps) {
  // Each frame ends at its own due time, not at now_ps, so back-to-back frames keep exact spacing:
  // with 4 us frames, one due at 4 us and run at 9 us chains to 8 us, which ends in the same call,
  // and then to 12 us.
  while (frame_end_ps_ <= now_ps) {
    end_frame(frame_end_ps_);
    update_irq();
  }
}

bool Spi::master() const { return bank_.at(kCr1) & kMstr; }

bool Spi::enabled() const { return (bank_.at(kCr1) & kSpe) && !(bank_.at(kI2scfgr) & kI2smod); }

unsigned Spi::frame_bits() const { return (bank_.at(kCr1) & kDff) ? 16 : 8; }

// BIDIMODE decides which bit counts: with it set, RXONLY is ignored and a clear BIDIOE means
// receiving.
bool Spi::receive_only() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (cr1 & kBidimode) ? !(cr1 & kBidioe) : (cr1 & kRxonly) != 0;
}

uint64_t Spi::frame_time_ps() const {
  const ClockTree& c = soc_.clocks();
  const uint64_t hz = instance_.on_apb2 ? c.pclk2_hz : c.pclk1_hz;
  const unsigned br = (bank_.at(kCr1) >> kBrShift) & 7;
  // The divider is 2^(BR+1). With 8 bits and BR 2 this gives 8 << 3 = 64 cycles, or 4,000,000 ps
  // at 16 MHz. Adding hz / 2 below rounds to the nearest picosecond.
  const uint64_t cycles = uint64_t{frame_bits()} << (br + 1);
  return (cycles * kPsPerS + hz / 2) / hz;
}

// True only if the pin is listed for this signal and currently set to the listed alternate
// function. Without a pin_function callback, even an unconnected pin counts as routed.
bool Spi::routed(Signal s, Pin at) const {
  if (!pin_function) return true;
  if (!at.port) return false;
  for (const Route& r : instance_.pins)
    if (r.port == at.port && r.pin == at.pin && r.signal == s)
      return pin_function(r.port, r.pin) == r.af;
  return false;
}

bool Spi::signal_on_pin(Signal s) const {
  if (!pin_function) return true;
  for (const Route& r : instance_.pins)
    if (r.port && r.signal == s && pin_function(r.port, r.pin) == r.af) return true;
  return false;
}

// A low input selects a slave but faults a master. For example, CR1 written as MSTR | SPE with SSM
// and SSOE clear, and no NSS pin in its alternate function, reads as low and raises MODF at once,
// provided pin_function is set.
bool Spi::nss_input_low() const {
  const uint32_t cr1 = bank_.at(kCr1);
  if (cr1 & kSsm) return !(cr1 & kSsi);
  if (master() && (bank_.at(kCr2) & kSsoe)) return false;  // NSS is an output
  if (!pin_function) return false;
  for (const Route& r : instance_.pins)
    if (r.port && r.signal == kNss && pin_function(r.port, r.pin) == r.af)
      return pin_level ? !pin_level(r.port, r.pin) : false;
  return true;  // no NSS pin in its alternate function: the input is low
}

void Spi::check_modf() {
  if (!master() || !(bank_.at(kCr1) & kSpe) || !nss_input_low()) return;
  // Mode fault: the SPI leaves master mode and stops.
  bank_.at(kCr1) &= ~(kMstr | kSpe);
  bank_.at(kSr) = (bank_.at(kSr) | kModf) & ~kBsy;
  modf_sr_seen_ = false;
  // The frame under way is abandoned: nothing is received and the peer is not called. Clearing
  // MSTR and SPE beforehand makes drive_pins() stop driving SCK and NSS.
  frame_end_ps_ = kNever;
  drive_pins();
  update_irq();
  soc_.reschedule();
}

void Spi::start_frame(uint64_t at) {
  // A word still waiting in the TX buffer goes out before the CRC. Callers start a frame only when
  // there is a word, a CRC or a receive-only mode to clock.
  crc_frame_ = crc_next() && !tx_full_ && !receive_only();
  if (crc_frame_) {
    // end_frame() applies to_wire() to shift_, which undoes this from_wire(), so the CRC goes out
    // highest bit first even with LSBFIRST.
    shift_ = from_wire(bank_.at(kTxcrcr));
    clear_crc_next();
  } else if (receive_only()) {
    shift_ = 0xFFFF;  // MOSI is not driven
  } else {
    shift_ = tx_buf_;
    tx_full_ = false;
    bank_.at(kSr) |= kTxe;
  }
  bank_.at(kSr) |= kBsy;
  frame_end_ps_ = at + frame_time_ps();
}

// Performs the whole exchange at the frame's end, using the register values of that moment. The
// order matters: the CRC check needs crc_frame_ before it is cleared, and the word must be
// received before start_frame() reuses shift_ for the next one.
void Spi::end_frame(uint64_t at) {
  const unsigned bits = frame_bits();
  const uint32_t ones = (1u << bits) - 1;
  const uint32_t cr1 = bank_.at(kCr1);
  const bool bidi = cr1 & kBidimode;
  const bool sending = !receive_only();
  const uint32_t mosi = sending ? to_wire(shift_) : ones;
  uint32_t rx = ones;  // MISO's pull-up when nothing drives it
  if (peer_ && routed(kSck, peer_sck_)) {
    const uint32_t seen = sending && routed(kMosi, peer_mosi_) ? mosi : ones;
    const std::optional<uint32_t> out =
        peer_->frame(at, seen, bits, ((cr1 & kCpol) ? 2 : 0) | ((cr1 & kCpha) ? 1 : 0));
    // With BIDIMODE the one data line is the MOSI pin: a peer wired with
    // its MISO on that pin is heard.
    const bool heard = bidi ? peer_miso_.port == peer_mosi_.port &&
                                  peer_miso_.pin == peer_mosi_.pin && routed(kMosi, peer_mosi_)
                            : routed(kMiso, peer_miso_);
    if (out && heard) rx = *out & ones;
  }
  if (bidi && sending) rx = mosi;  // the line carries the master's own output
  if (cr1 & kCrcen) {
    if (crc_frame_) {
      // A CRC frame is compared but not accumulated, so both CRC registers keep the values they
      // had after the last data frame.
      if (rx != bank_.at(kRxcrcr)) bank_.at(kSr) |= kCrcerr;
    } else {
      if (sending) bank_.at(kTxcrcr) = crc_step(bank_.at(kTxcrcr), mosi);
      bank_.at(kRxcrcr) = crc_step(bank_.at(kRxcrcr), rx);
    }
  }
  crc_frame_ = false;
  receive(from_wire(rx));
  if (enabled() && master() && (receive_only() || tx_full_ || (crc_next() && !receive_only()))) {
    start_frame(at);
  } else {
    frame_end_ps_ = kNever;
    bank_.at(kSr) &= ~kBsy;
  }
}

void Spi::receive(uint32_t word) {
  uint32_t& sr = bank_.at(kSr);
  if (sr & kRxne) {
    // Only the overrun that sets OVR restarts the clearing sequence; a further lost word keeps a
    // DR read already made.
    if (!(sr & kOvr)) ovr_dr_read_ = false;
    sr |= kOvr;  // the RX buffer keeps the unread word
    return;
  }
  bank_.at(kDr) = word;
  sr |= kRxne;
}

// Works from the highest bit down, the order on the wire. With 8 bits, polynomial 0x07 and a CRC
// of 0, wire 0x01 gives no feedback for seven bits, then the last one leaves 0x07.
uint32_t Spi::crc_step(uint32_t crc, uint32_t wire) const {
  const unsigned bits = frame_bits();
  const uint32_t top = 1u << (bits - 1), mask = (1u << bits) - 1;
  const uint32_t poly = bank_.at(kCrcpr) & mask;
  for (unsigned i = bits; i-- > 0;) {
    const bool feedback = ((crc & top) != 0) != (((wire >> i) & 1u) != 0);
    crc = (crc << 1) & mask;
    if (feedback) crc ^= poly;
  }
  return crc;
}

// Cuts the word to the frame size and, with LSBFIRST, mirrors it: an 8-bit 0x16 becomes 0x68.
uint32_t Spi::to_wire(uint32_t word) const {
  const unsigned bits = frame_bits();
  word &= (1u << bits) - 1;
  if (!(bank_.at(kCr1) & kLsbfirst)) return word;
  uint32_t out = 0;
  for (unsigned i = 0; i < bits; ++i) out |= ((word >> i) & 1u) << (bits - 1 - i);
  return out;
}

// Mirroring is its own inverse, so one function serves both directions.
uint32_t Spi::from_wire(uint32_t bits) const { return to_wire(bits); }

std::optional<uint32_t> Spi::slave_frame(uint32_t mosi, unsigned bits) {
  if (soc_.now_ps() >= frame_end_ps_) catch_up();
  if (master() || !enabled() || !nss_input_low()) return std::nullopt;
  if (bits != frame_bits()) {
    report_once(std::string(name()) + ": a " + std::to_string(bits) +
                "-bit frame clocked into a slave set for " + std::to_string(frame_bits()) +
                " bits (DFF); it is ignored");
    return std::nullopt;
  }
  bool crc_frame = false;
  // The outgoing bits must be fetched first, because slave_finish() overwrites shift_ with the
  // received word.
  const uint32_t wire_out = slave_next_wire(true, &crc_frame);
  slave_finish(mosi, wire_out, crc_frame);
  // Checked last, because a slave whose MISO reaches no pin still receives, updates its CRCs and
  // uses up its TX word.
  if (!signal_on_pin(kMiso)) return std::nullopt;
  return wire_out;
}

bool Spi::crc_next() const {
  const uint32_t cr1 = bank_.at(kCr1);
  return (cr1 & kCrcen) && ((cr1 & kCrcnext) || crc_after_dma_);
}

void Spi::clear_crc_next() {
  bank_.at(kCr1) &= ~kCrcnext;
  crc_after_dma_ = false;
}

// Finds the first enabled stream whose selected channel carries this request. A stream that is
// disabled or on another channel does not count, even with items left.
uint32_t Spi::dma_items_left(DmaRequest request) const {
  if (!dma_) return 0;
  for (int s = 0; s < Dma::kStreams; ++s) {
    const uint32_t cr = dma_->read(Dma::stream_offset(s) + Dma::kCr, 4);
    if ((cr & Dma::kEn) &&
        dma_->routed(s, static_cast<int>((cr >> Dma::kChselShift) & 7)) == request)
      return dma_->read(Dma::stream_offset(s) + Dma::kNdtr, 4) & 0xFFFF;
  }
  return 0;
}

bool Spi::slave_selected() const { return enabled() && !master() && nss_input_low(); }

// With take false this is a preview that changes nothing, which lets slave_miso() show the first
// bit before any clock edge. A later DR write can still change that bit.
uint32_t Spi::slave_next_wire(bool take, bool* crc_frame) {
  const bool crc = crc_next() && !tx_full_;
  if (crc_frame) *crc_frame = crc;
  // An empty TX buffer leaves the last received word in the shift register.
  uint32_t out = shift_;
  if (crc) {
    out = from_wire(bank_.at(kTxcrcr));
    if (take) clear_crc_next();
  } else if (tx_full_) {
    out = tx_buf_;
    if (take) {
      tx_full_ = false;
      bank_.at(kSr) |= kTxe;
    }
  }
  return to_wire(out);
}

void Spi::slave_finish(uint32_t wire_in, uint32_t wire_out, bool crc_frame) {
  const uint32_t mosi = wire_in & ((1u << frame_bits()) - 1);
  if (crc_frame) {
    if (mosi != bank_.at(kRxcrcr)) bank_.at(kSr) |= kCrcerr;
  } else if (bank_.at(kCr1) & kCrcen) {
    bank_.at(kTxcrcr) = crc_step(bank_.at(kTxcrcr), wire_out);
    bank_.at(kRxcrcr) = crc_step(bank_.at(kRxcrcr), mosi);
  }
  // Keeping the received word here is what makes a slave with an empty TX buffer echo it in the
  // next frame.
  shift_ = from_wire(mosi);
  receive(shift_);
  update_irq();
}

void Spi::slave_sck_edge(bool level) {
  if (!slave_selected()) return;
  const uint32_t cr1 = bank_.at(kCr1);
  // An edge is leading when it moves away from the CPOL rest level. With CPOL 0 and CPHA 0, a
  // rising edge is leading and captures; with CPHA 1 the same edge shifts and the falling one
  // captures.
  const bool leading = level != ((cr1 & kCpol) != 0);
  const bool capture = leading != ((cr1 & kCpha) != 0);
  const std::optional<bool> held = slave_held_bit_;
  slave_held_bit_.reset();
  if (!slave_started_) {
    // A trailing edge ends the pulse of a frame's last bit, or one begun
    // before the slave was selected.
    if (!leading) {
      if (held) drive_pins();
      return;
    }
    slave_out_ = slave_next_wire(true, &slave_crc_frame_);
    // From here on a DR write fills the buffer for the next frame and leaves MISO alone.
    slave_started_ = true;
    slave_bits_ = 0;
    slave_in_ = 0;
    slave_miso_bit_ = 0;
    update_irq();  // TXE
  }
  if (capture) {
    // The data line: MISO with BIDIMODE, else MOSI; high when no pin
    // carries it (its pull-up).
    const Signal in = (cr1 & kBidimode) ? kMiso : kMosi;
    bool bit = true;
    for (const Route& r : instance_.pins)
      if (r.port && r.signal == in && (!pin_function || pin_function(r.port, r.pin) == r.af)) {
        bit = pin_level ? pin_level(r.port, r.pin) : true;
        break;
      }
    slave_in_ = (slave_in_ << 1) | (bit ? 1u : 0u);
    if (++slave_bits_ == frame_bits()) {
      // Must be read while slave_started_ and slave_miso_bit_ still describe this frame;
      // afterwards slave_miso() would already show the next frame's first bit.
      slave_held_bit_ = slave_miso();
      slave_started_ = false;
      slave_bits_ = 0;
      slave_miso_bit_ = 0;
      slave_finish(slave_in_, slave_out_, slave_crc_frame_);
    }
  } else {
    // The number of bits captured so far is the index of the next one to show: after the first
    // capture with CPHA 0 this is 1, the second bit.
    slave_miso_bit_ = slave_bits_;
  }
  drive_pins();
}

void Spi::slave_nss_edge() {
  // Selection starts a frame afresh; deselection abandons a partial one.
  slave_held_bit_.reset();
  slave_started_ = false;
  slave_bits_ = 0;
  slave_in_ = 0;
  slave_miso_bit_ = 0;
  drive_pins();
}

std::optional<bool> Spi::slave_miso() {
  if (!slave_selected()) return std::nullopt;
  const uint32_t cr1 = bank_.at(kCr1);
  if ((cr1 & kBidimode) ? !(cr1 & kBidioe) : (cr1 & kRxonly) != 0) return std::nullopt;
  if (slave_held_bit_) return slave_held_bit_;
  const unsigned bits = frame_bits();
  const uint32_t wire = slave_started_ ? slave_out_ : slave_next_wire(false, nullptr);
  // Bit 0 is the highest wire bit, so with 8 bits index 0 reads position 7 and index 7 reads
  // position 0.
  const unsigned bit = std::min(slave_started_ ? slave_miso_bit_ : 0u, bits - 1);
  return ((wire >> (bits - 1 - bit)) & 1u) != 0;
}

uint32_t Spi::read_sr(uint32_t stored) {
  if ((stored & kOvr) && ovr_dr_read_) {
    bank_.at(kSr) &= ~kOvr;
    ovr_dr_read_ = false;
  }
  if (stored & kModf) modf_sr_seen_ = true;
  // Returns the value from before the clearing, so the SR read that clears OVR still reports it
  // and the next one does not.
  return stored;
}

uint32_t Spi::read_dr(uint32_t stored) {
  uint32_t& sr = bank_.at(kSr);
  sr &= ~kRxne;
  if (sr & kOvr) ovr_dr_read_ = true;
  // With RXNE gone the receive request must drop. No interrupt update is needed, as clearing a
  // flag cannot raise one.
  update_dma();
  return stored & 0xFFFF;
}

void Spi::write_sr(uint32_t, uint32_t written) {
  // CRCERR clears when written 0; the other flags are read-only.
  uint32_t& sr = bank_.at(kSr);
  sr &= written | ~kCrcerr;
  if (sr & kModf) modf_sr_seen_ = true;
}

void Spi::write_dr(uint32_t, uint32_t written) {
  // With CRCEN the TX stream's last data item makes the CRC follow it (the
  // stream counts the item after this write).
  if ((bank_.at(kCr1) & kCrcen) && (bank_.at(kCr2) & kTxdmaen) && dma_items_left(dma_tx_) == 1)
    crc_after_dma_ = true;
  tx_buf_ = written & 0xFFFF;
  tx_full_ = true;
  bank_.at(kSr) &= ~kTxe;
  // An idle master takes the word at once, which sets TXE again. During a frame the word waits in
  // tx_buf_ until end_frame() chains it, and another write before then replaces it.
  if (enabled() && master() && !receive_only() && frame_end_ps_ == kNever)
    start_frame(soc_.now_ps());
  if (!master() && !slave_started_) drive_pins();  // a slave's first bit on MISO
}

void Spi::write_cr1(uint32_t before, uint32_t written) {
  uint32_t& sr = bank_.at(kSr);
  // Cleared before check_modf() runs below, so a master enabled again with NSS still low faults
  // anew.
  if ((sr & kModf) && modf_sr_seen_) {
    sr &= ~kModf;
    modf_sr_seen_ = false;
  }
  if ((written & kCrcen) && !(before & kCrcen)) {
    bank_.at(kRxcrcr) = 0;
    bank_.at(kTxcrcr) = 0;
    crc_after_dma_ = false;
  }
  drive_pins();
  check_modf();
  const bool now_on = (bank_.at(kCr1) & kSpe) && !(before & kSpe);
  if (now_on && (bank_.at(kI2scfgr) & kI2smod))
    report_once(std::string(name()) + ": SPE set in I2S mode; the SPI transfers nothing");
  // enabled() and master() are read again here because check_modf() may just have cleared both
  // bits. A word written to DR before SPE was set starts now.
  if (enabled() && master() && frame_end_ps_ == kNever &&
      (receive_only() || tx_full_ || crc_next()))
    start_frame(soc_.now_ps());
}

void Spi::write_cr2(uint32_t, uint32_t written) {
  if (written & kFrf)
    report_once(std::string(name()) +
                ": TI frame format (FRF) is not modelled; frames follow the Motorola format");
  drive_pins();
  check_modf();
}

void Spi::write_i2scfgr(uint32_t, uint32_t written) {
  if (written & kI2smod)
    report_once(std::string(name()) +
                ": I2S mode (I2SMOD) is not modelled; the SPI transfers nothing while it is set");
}

void Spi::pins_reconfigured() {
  drive_pins();
  check_modf();
}

// Matches the alternate function as well as the pin, since one pin can serve several SPI blocks.
void Spi::pin_input(char port, int pin, int af, bool level) {
  for (const Route& r : instance_.pins) {
    if (r.port != port || r.pin != pin || r.af != af) continue;
    if (r.signal == kNss) {
      // Comes first, because a mode fault turns a master into a slave, and the edge is then
      // handled in that role. With SSM set the pin does not select the slave, so its edges must
      // not disturb a partial frame.
      check_modf();
      if (!(bank_.at(kCr1) & kSsm)) slave_nss_edge();
    } else if (r.signal == kSck) {
      slave_sck_edge(level);
    }
  }
}

// Recomputes each output from the present state, so it can be called after any change. An empty
// optional means the SPI does not drive that signal.
void Spi::drive_pins() {
  const uint32_t cr1 = bank_.at(kCr1);
  const bool on = enabled() && master();
  if (!slave_selected()) {
    // A slave no longer selected abandons its partial frame.
    slave_held_bit_.reset();
    slave_started_ = false;
    slave_bits_ = 0;
    slave_miso_bit_ = 0;
  }
  std::optional<bool> sck, nss;
  // Only the rest level is driven; a master's clock pulses and MOSI bits never appear on the pins,
  // as the peer gets whole frames.
  if (on) sck = (cr1 & kCpol) != 0;
  if (on && !(cr1 & kSsm) && (bank_.at(kCr2) & kSsoe)) nss = false;
  const std::optional<bool> miso = slave_miso();
  for (const Route& r : instance_.pins) {
    if (!r.port || r.signal == kMosi) continue;
    Gpio* g = r.port - 'A' < static_cast<int>(ports_.size()) ? ports_[r.port - 'A'] : nullptr;
    if (g) g->drive_alternate(r.pin, r.af, r.signal == kSck ? sck : r.signal == kNss ? nss : miso);
  }
}

void Spi::update_irq() {
  const uint32_t sr = bank_.at(kSr), cr2 = bank_.at(kCr2);
  const bool level = ((sr & kTxe) && (cr2 & kTxeie)) || ((sr & kRxne) && (cr2 & kRxneie)) ||
                     ((sr & (kOvr | kModf | kCrcerr)) && (cr2 & kErrie));
  if (level) soc_.pend_exception(16 + instance_.irq);
  update_dma();
}

void Spi::update_dma() {
  if (!dma_) return;
  const uint32_t sr = bank_.at(kSr), cr2 = bank_.at(kCr2);
  // Sending needs an enabled SPI, but a word already received can still be fetched after SPE is
  // cleared.
  dma_->set_request(dma_tx_, (cr2 & kTxdmaen) && (sr & kTxe) && enabled());
  dma_->set_request(dma_rx_, (cr2 & kRxdmaen) && (sr & kRxne));
}

void Spi::report_once(const std::string& message) {
  // The full text is the key, so the same problem with other numbers is reported separately, and
  // reset() lets each message appear again.
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
