/*
 * Runs an I2C master as a chain of timed bus phases: START, address, byte out, byte in and STOP.
 * begin() sets a phase and its end time in event_ps_, run_until() ends the phases that are due,
 * end_phase() updates the status flags, and next_step() chooses what follows from CR1, SR1, SR2
 * and the buffers. When nothing can follow, the bus stays held until a register access clears the
 * flag or supplies the byte it waits for. Data passes between DR, a shift register and the
 * I2cTarget that acknowledged its address. Register accesses first bring the bus up to the
 * present, so that they meet current flags.
 */
#include "devices/i2c.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "devices/dma.h"
#include "devices/rcc.h"

namespace f411 {

namespace {
// PE, SMBUS, SMBTYPE, ENARP, ENPEC, ENGC, NOSTRETCH, START, STOP, ACK, POS,
// PEC, ALERT, SWRST
constexpr uint32_t kCr1Writable = 0xBFFB;
// CR2: FREQ, ITERREN, ITEVTEN, ITBUFEN, DMAEN, LAST
constexpr uint32_t kCr2Writable = 0x1F3F;
constexpr uint32_t kFreqMask = 0x3F;
constexpr uint32_t kCcrMask = 0xFFF;
// SR1 error flags, cleared by writing 0: BERR, ARLO, AF, OVR, PECERR,
// TIMEOUT, SMBALERT.
constexpr uint32_t kSr1RcW0 = 0xDF00;
}  // namespace

const I2c::Instance& I2c::instance(const char* name) {
  // SCL and SDA pins of each interface with their alternate function.
  static const Instance kInstances[] = {
      {"I2C1", {{'B', 6, 4}, {'B', 8, 4}}, {{'B', 7, 4}, {'B', 9, 4}, {}}},
      {"I2C2", {{'B', 10, 4}, {}}, {{'B', 3, 9}, {'B', 9, 9}, {}}},
      {"I2C3", {{'A', 8, 4}, {}}, {{'B', 4, 9}, {'B', 8, 9}, {'C', 9, 4}}},
  };
  for (const Instance& i : kInstances)
    if (std::string(name) == i.name) return i;
  throw std::invalid_argument(std::string("no I2C interface named ") + name + " on the F411");
}

const I2c::Table& I2c::table() {
  static const Table t = {{
      {"CR1", kCr1, 0, kCr1Writable, 0, nullptr, &I2c::write_cr1, false},
      {"CR2", kCr2, 0, kCr2Writable, 0, nullptr, &I2c::write_cr2, false},
      // ADD, bit 14 (to be kept at 1 by software), ADDMODE
      {"OAR1", kOar1, 0, 0xC3FF, 0, nullptr, nullptr, false},
      {"OAR2", kOar2, 0, 0xFF, 0, nullptr, nullptr, false},
      {"DR", kDr, 0, 0xFF, 0, &I2c::read_dr, &I2c::write_dr, true},
      {"SR1", kSr1, 0, 0, 0, &I2c::read_sr1, &I2c::write_sr1, false},
      {"SR2", kSr2, 0, 0, 0, &I2c::read_sr2, nullptr, false},
      {"CCR", kCcr, 0, 0xCFFF, 0, nullptr, &I2c::write_timing, false},
      {"TRISE", kTrise, 0x0002, 0x3F, 0, nullptr, &I2c::write_timing, false},
      {"FLTR", kFltr, 0, 0x1F, 0, nullptr, &I2c::write_timing, false},
  }};
  return t;
}

I2c::I2c(Soc& soc, const char* name, int event_irq, int error_irq)
    : Device(soc, name),
      bank_(*this, table()),
      instance_(instance(name)),
      event_irq_(event_irq),
      error_irq_(error_irq) {}

void I2c::reset() {
  bank_.reset();
  bus_ = Bus::kIdle;
  event_ps_ = kNever;
  stretch_asked_ = false;
  selected_ = nullptr;
  master_read_ = false;
  address_byte_ = 0;
  sb_seen_ = addr_seen_ = false;
  tx_full_ = false;
  tx_dr_ = shift_ = 0;
  shift_full_ = rx_nacked_ = pos_ack_ = held_after_nack_ = false;
  reported_.clear();
  // Comes after the bank reset: with DMAEN back at 0, both requests are withdrawn.
  update_dma();
}

void I2c::connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx) {
  dma_ = dma;
  dma_tx_ = tx;
  dma_rx_ = rx;
}

// One SCL pin and one SDA pin in the right alternate function are enough. Unused slots have port 0
// and are passed over; with no pin_function set, the interface counts as connected.
bool I2c::routed() const {
  if (!pin_function) return true;
  const auto any = [this](const Pin* pins, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (pins[i].port && pin_function(pins[i].port, pins[i].pin) == pins[i].af) return true;
    return false;
  };
  return any(instance_.scl, 2) && any(instance_.sda, 3);
}

I2cTarget* I2c::target_at(uint8_t address) const {
  // If two targets share an address, the first in the list answers.
  for (I2cTarget* t : targets_)
    if (t->address() == address) return t;
  return nullptr;
}

uint64_t I2c::scl_period_ps() const {
  const uint32_t ccr = bank_.at(kCcr);
  // The lower limit of 1, here and on PCLK1, keeps the period above zero and the division defined.
  const uint64_t n = std::max<uint32_t>(ccr & kCcrMask, 1);
  // High and low times: CCR and CCR (standard), CCR and 2 CCR (fast,
  // DUTY 0), 9 CCR and 16 CCR (fast, DUTY 1), in PCLK1 cycles.
  const uint64_t cycles = !(ccr & kFs) ? 2 * n : (ccr & kDuty) ? 25 * n : 3 * n;
  const uint64_t pclk1 = std::max<uint32_t>(soc_.clocks().pclk1_hz, 1);
  // Rounded to the nearest picosecond. Standard mode with CCR 80 and PCLK1 at 16 MHz takes 160
  // cycles: 10,000,000 ps, or 100 kHz.
  return (cycles * kPsPerS + pclk1 / 2) / pclk1;
}

// ---------------------------------------------------------------------------
// Register access

uint32_t I2c::read(uint32_t offset, unsigned size) {
  // A phase that is due ends before the register is read, or polling firmware would see flags from
  // before it. That moves event_ps_, hence the reschedule.
  const uint64_t now = soc_.now_ps();
  if (now >= event_ps_) {
    run_until(now);
    soc_.reschedule();
  }
  return bank_.read(offset, size);
}

void I2c::write(uint32_t offset, uint32_t value, unsigned size) {
  // Under software reset only CR1 can be written (to release it).
  if ((bank_.at(kCr1) & kSwrst) && offset / 4 != kCr1 / 4) return;
  // Phases already due end first, so the handler acts on the flags of this instant. update_irq()
  // follows because the write may enable an interrupt whose flag is already up.
  const uint64_t next_before = event_ps_;
  run_until(soc_.now_ps());
  bank_.write(offset, value, size);
  update_irq();
  if (event_ps_ != next_before) soc_.reschedule();
}

uint32_t I2c::read_sr1(uint32_t stored) {
  // Repeating the read arms nothing new, so polling SR1 stays an idle loop.
  sb_seen_ = stored & kSb;
  // First half of two clearing sequences: SB goes with an SR1 read and then a DR write, ADDR with
  // an SR1 read and then an SR2 read.
  addr_seen_ = stored & kAddr;
  return stored;
}

uint32_t I2c::read_sr2(uint32_t stored) {
  uint32_t& sr1 = bank_.at(kSr1);
  // Reading SR2 without an earlier SR1 read that showed ADDR leaves the flag set and the bus held.
  if (addr_seen_ && (sr1 & kAddr)) {
    sr1 &= ~kAddr;
    addr_seen_ = false;
    // The address phase is over: the transmitter asks for data, the
    // receiver clocks in its first byte.
    if (master_read_) {
      start_rx_byte();
    } else {
      // A byte written to DR while ADDR was set waits in tx_dr_; next_step() sends it now, unless
      // START or STOP is pending.
      sr1 |= kTxe;
      next_step();
    }
    update_irq();
  }
  return stored;
}

uint32_t I2c::read_dr(uint32_t stored) {
  uint32_t& sr1 = bank_.at(kSr1);
  // For a transmitter, or with nothing received, the read has no side effects.
  if ((bank_.at(kSr2) & kTra) || !(sr1 & kRxne)) return stored;
  if (shift_full_) {
    // The byte that waited in the shift register moves up; the bus goes on.
    bank_.at(kDr) = shift_;
    // The caller still gets the older byte, as stored was taken before the move. RXNE stays set
    // for the byte that has just reached DR.
    shift_full_ = false;
    sr1 &= ~kBtf;
    if (bus_ == Bus::kIdle) next_step();
  } else {
    sr1 &= ~(kRxne | kBtf);
  }
  update_irq();
  return stored;
}

void I2c::write_cr1(uint32_t before, uint32_t) {
  uint32_t& cr1 = bank_.at(kCr1);
  if (cr1 & kSwrst) {
    // The bank reset wipes CR1 too, so SWRST is put back; write() relies on it to ignore the other
    // registers until firmware releases it.
    bank_.reset();
    bank_.at(kCr1) = kSwrst;
    abort_transfer();
    return;
  }
  if (!(cr1 & kPe)) {
    // A request cannot wait in a disabled peripheral for a later enable. The transfer is aborted
    // just when PE falls, not on each write with PE clear.
    cr1 &= ~(kStart | kStop | kAck | kPec);
    if (before & kPe) abort_transfer();
    return;
  }
  if (!(before & kPe)) {
    // FREQ is judged when PE rises. A value out of range is a firmware fault; one in range that
    // disagrees with PCLK1 is just reported.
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
  const struct {
    uint32_t bit;
    const char* what;
  } left_out[] = {{kSmbus, "SMBus mode (SMBUS)"},
                  {kAlert, "SMBus alert (ALERT)"},
                  {kEnpec | kPec, "packet error checking (ENPEC, PEC)"},
                  {kNostretch, "clock stretching disabled (NOSTRETCH, a slave-mode setting)"}};
  for (const auto& l : left_out)
    if ((cr1 & l.bit) && !(before & l.bit))
      report_once(std::string(name()) + ": " + l.what + " is not modelled");
  const uint32_t oar1 = bank_.at(kOar1);
  if ((cr1 & kAck) && ((oar1 & 0x3FF) || (bank_.at(kOar2) & 1)))
    report_once(std::string(name()) +
                ": slave mode is not modelled; no master on the bus addresses OAR1/OAR2");
  // Newly set bits count, not set ones: rewriting CR1 to change ACK while START is still pending
  // repeats neither the checks nor the request.
  if (cr1 & ~before & kStart) check_timing();
  if (cr1 & ~before & (kStart | kStop)) {
    if (!routed()) {
      char pins[64];
      std::snprintf(pins, sizeof pins, "P%c%d/P%c%d", instance_.scl[0].port, instance_.scl[0].pin,
                    instance_.sda[0].port, instance_.sda[0].pin);
      report_once(std::string(name()) +
                  ": START or STOP with no SCL and SDA pin in the interface's alternate function "
                  "(e.g. " +
                  pins + "); nothing happens on the bus");
      return;
    }
    if (bus_ == Bus::kIdle) next_step();
  }
}

// DMAEN gates both requests, so setting it with TXE or RXNE already up can raise one at once.
void I2c::write_cr2(uint32_t, uint32_t) { update_dma(); }

void I2c::write_sr1(uint32_t before, uint32_t written) {
  // Flags outside the mask ignore the write: SR1 at 0x0482 with 0 written becomes 0x0082, losing
  // the error flag alone.
  bank_.at(kSr1) = before & (written | ~kSr1RcW0);
}

void I2c::write_dr(uint32_t, uint32_t written) {
  uint32_t& sr1 = bank_.at(kSr1);
  const uint8_t byte = static_cast<uint8_t>(written);
  if ((sr1 & kSb) && sb_seen_) {
    // The address byte goes out: SB clears.
    sr1 &= ~kSb;
    sb_seen_ = false;
    address_byte_ = byte;
    // The mask drops the two address bits and keeps the read/write bit, so 0xF0, 0xF2, 0xF4 and
    // 0xF6 match.
    if ((byte & 0xF9) == 0xF0)
      report_once(std::string(name()) +
                  ": 10-bit addressing is not modelled; the header byte is sent as a 7-bit "
                  "address");
    begin(Bus::kAddress, kBitsPerByte);
    return;
  }
  const uint32_t sr2 = bank_.at(kSr2);
  // After a NACK, bytes are dropped until a START or STOP has gone out or the transfer is aborted.
  if (!(sr2 & kMsl) || !(sr2 & kTra) || held_after_nack_) return;
  if (bus_ == Bus::kIdle && !(sr1 & kAddr) && !(bank_.at(kCr1) & (kStart | kStop))) {
    // Shift register free: the byte goes straight on the bus, DR is empty
    // again.
    shift_ = byte;
    sr1 = (sr1 | kTxe) & ~kBtf;
    begin(Bus::kTx, kBitsPerByte);
  } else {
    // The buffer is one byte deep: a second write before the first byte moves on replaces it.
    tx_dr_ = byte;
    tx_full_ = true;
    sr1 &= ~kTxe;
  }
  update_dma();
}

void I2c::write_timing(uint32_t, uint32_t) {
  if (bank_.at(kCr1) & kPe)
    report_once(std::string(name()) +
                ": CCR, TRISE or FLTR written with PE set; configure them with the peripheral "
                "disabled");
}

// ---------------------------------------------------------------------------
// The bus

void I2c::begin(Bus phase, unsigned periods) {
  bus_ = phase;
  stretch_asked_ = false;
  event_ps_ = bus_time() + periods * scl_period_ps();
  if ((bank_.at(kCcr) & kCcrMask) == 0)
    report_once(std::string(name()) + ": CCR is 0 (below its minimum); SCL timing is undefined");
}

void I2c::run_until(uint64_t now_ps) {
  if (event_ps_ > now_ps) return;
  while (event_ps_ <= now_ps) {
    if (!stretch_asked_ && (bus_ == Bus::kAddress || bus_ == Bus::kTx || bus_ == Bus::kRx)) {
      // The target is asked once per phase, when the phase would end. A hold moves the end and the
      // loop tests it again: an end at 90 us held for 20 us becomes 110 us, so at 100 us the phase
      // is still open.
      stretch_asked_ = true;
      I2cTarget* t =
          bus_ == Bus::kAddress ? target_at(static_cast<uint8_t>(address_byte_ >> 1)) : selected_;
      const uint64_t hold = t ? t->stretch_ps(event_ps_) : 0;
      if (hold) {
        event_ps_ += hold;
        continue;
      }
    }
    // What follows a phase starts when it ended, however late this runs.
    phase_end_ps_ = event_ps_;
    // Cleared before end_phase(), which may begin the next phase and set a new time. A late call
    // can so end several phases in turn.
    event_ps_ = kNever;
    end_phase();
    phase_end_ps_ = kNever;
  }
  update_irq();
}

void I2c::end_phase() {
  const Bus phase = bus_;
  // Must come before the handlers, since next_step() begins nothing unless the bus is idle.
  bus_ = Bus::kIdle;
  uint32_t& sr1 = bank_.at(kSr1);
  uint32_t& sr2 = bank_.at(kSr2);
  switch (phase) {
    case Bus::kIdle:
      break;
    case Bus::kStart:
      // SB now holds the bus, so next_step() is not called; write_dr() starts the address phase.
      bank_.at(kCr1) &= ~kStart;
      sr1 |= kSb;
      sr1 &= ~(kTxe | kBtf | kAddr);
      sr2 |= kMsl | kBusy;
      held_after_nack_ = false;
      tx_full_ = false;
      break;
    case Bus::kAddress:
      address_done();
      break;
    case Bus::kTx:
      tx_done();
      break;
    case Bus::kRx:
      rx_done();
      break;
    case Bus::kStop:
      bank_.at(kCr1) &= ~kStop;
      release_bus();
      break;
  }
}

void I2c::address_done() {
  // Address byte 0xA1 is a read from the target at 0x50.
  const bool read = address_byte_ & 1;
  I2cTarget* t = target_at(static_cast<uint8_t>(address_byte_ >> 1));
  const uint64_t now = bus_time();
  if (t && t->select(read, now)) {
    selected_ = t;
    master_read_ = read;
    uint32_t& sr2 = bank_.at(kSr2);
    sr2 = read ? sr2 & ~kTra : sr2 | kTra;
    bank_.at(kSr1) |= kAddr;
    // The bus holds while ADDR is set; STOP or START asked for meanwhile
    // wait for it to clear.
  } else {
    selected_ = nullptr;
    bank_.at(kSr1) |= kAf;
    held_after_nack_ = true;
    // Lets a STOP or START that was already requested go out; without one the bus stays held with
    // AF set.
    next_step();
  }
}

void I2c::tx_done() {
  const bool ack = selected_ && selected_->write(shift_, bus_time());
  // The target stays selected after refusing a byte, so that release_bus() can still tell it about
  // the STOP.
  if (!ack) {
    bank_.at(kSr1) |= kAf;
    held_after_nack_ = true;
  } else if (!tx_full_) {
    bank_.at(kSr1) |= kBtf;  // DR and shift register empty: the bus holds
  }
  next_step();
}

// Must run once for each byte, as it also moves pos_ack_ on. Two-byte read under POS with ACK
// cleared during the first byte: that byte takes the true left by start_rx_byte() and stores
// false, so the second is refused.
bool I2c::rx_ack_for_current_byte() {
  const uint32_t cr1 = bank_.at(kCr1), cr2 = bank_.at(kCr2);
  bool ack;
  if (cr1 & kPos) {
    ack = pos_ack_;
  } else {
    ack = cr1 & kAck;
  }
  // POS: what ACK says now is for the byte after this one.
  pos_ack_ = cr1 & kAck;
  if ((cr2 & kDmaen) && (cr2 & kLast)) {
    const uint32_t unread = (bank_.at(kSr1) & kRxne ? 1 : 0) + (shift_full_ ? 1 : 0);
    // Bytes not yet fetched are still in the DMA count. With 2 remaining and RXNE set, one is the
    // unread byte and the other is this one, the last, so it is refused.
    if (dma_remaining_rx() == unread + 1) ack = false;
  }
  return ack;
}

void I2c::rx_done() {
  const uint8_t byte = selected_ ? selected_->read(bus_time()) : 0xFF;
  // Decided before RXNE or shift_full_ changes, because the count of unread bytes must leave this
  // one out.
  rx_nacked_ = !rx_ack_for_current_byte();
  uint32_t& sr1 = bank_.at(kSr1);
  // At most two bytes wait, the older in DR. With the shift register full, next_step() starts no
  // further byte until read_dr() makes room.
  if (!(sr1 & kRxne)) {
    bank_.at(kDr) = byte;
    sr1 |= kRxne;
  } else {
    shift_ = byte;
    shift_full_ = true;
    sr1 |= kBtf;
  }
  if (rx_nacked_) held_after_nack_ = true;
  next_step();
}

void I2c::start_rx_byte() {
  // Under POS the first byte after the address is acknowledged; ACK then
  // applies from the second on.
  pos_ack_ = true;
  // Does not go through next_step(): a STOP or START set while ADDR was up has to wait for this
  // byte, and a one-byte read asks for its STOP that early.
  begin(Bus::kRx, kBitsPerByte);
}

void I2c::next_step() {
  if (bus_ != Bus::kIdle) return;
  const uint32_t cr1 = bank_.at(kCr1);
  uint32_t& sr1 = bank_.at(kSr1);
  const uint32_t sr2 = bank_.at(kSr2);
  if (!(cr1 & kPe) || !routed()) return;
  if (sr1 & (kAddr | kSb)) return;  // the bus holds until software clears them
  // START is taken before STOP, and both before a byte waiting in tx_dr_.
  if (cr1 & kStart) {
    begin(Bus::kStart, 1);
    return;
  }
  if (cr1 & kStop) {
    if (sr2 & kMsl) {
      begin(Bus::kStop, 1);
    } else {
      // Without mastership there is nothing to end, so the request is just dropped.
      bank_.at(kCr1) &= ~kStop;
    }
    return;
  }
  // After a NACK no data phase starts, in either direction; START and STOP, tested above, still go
  // out.
  if (!(sr2 & kMsl) || held_after_nack_) return;
  if (sr2 & kTra) {
    if (tx_full_) {
      shift_ = tx_dr_;
      tx_full_ = false;
      sr1 |= kTxe;
      begin(Bus::kTx, kBitsPerByte);
    }
    update_dma();
  } else if (!shift_full_ && selected_) {
    begin(Bus::kRx, kBitsPerByte);
  }
}

void I2c::release_bus() {
  if (selected_) selected_->stop(bus_time());
  selected_ = nullptr;
  // RXNE and the shift register are left alone, since firmware may read the last one or two bytes
  // after the STOP.
  bank_.at(kSr2) &= ~(kMsl | kBusy | kTra);
  bank_.at(kSr1) &= ~(kTxe | kBtf);
  tx_full_ = false;
  held_after_nack_ = false;
  update_dma();
}

void I2c::abort_transfer() {
  // The target hears of the end while selected_ still points to it.
  if (selected_) selected_->stop(bus_time());
  selected_ = nullptr;
  bus_ = Bus::kIdle;
  event_ps_ = kNever;
  // Error flags stay for firmware to read; the other SR1 flags go.
  bank_.at(kSr1) &= kSr1RcW0;
  bank_.at(kSr2) = 0;
  tx_full_ = shift_full_ = held_after_nack_ = false;
  sb_seen_ = addr_seen_ = false;
  update_dma();
}

// ---------------------------------------------------------------------------
// Interrupts, DMA, checks

void I2c::update_irq() {
  const uint32_t sr1 = bank_.at(kSr1), cr2 = bank_.at(kCr2);
  // TXE and RXNE need ITBUFEN as well as ITEVTEN, the other events ITEVTEN alone. Adding 16 turns
  // an interrupt number into its exception number.
  if ((cr2 & kItevten) && ((sr1 & (kSb | kAddr | kBtf | kAdd10 | kStopf)) ||
                           ((cr2 & kItbufen) && (sr1 & (kTxe | kRxne)))))
    soc_.pend_exception(16 + event_irq_);
  if ((cr2 & kIterren) && (sr1 & kSr1RcW0)) soc_.pend_exception(16 + error_irq_);
  update_dma();
}

void I2c::update_dma() {
  if (!dma_) return;
  const uint32_t sr1 = bank_.at(kSr1), sr2 = bank_.at(kSr2), cr2 = bank_.at(kCr2);
  const bool on = (cr2 & kDmaen) && (sr2 & kMsl);
  // TXE alone is not enough: after a NACK, write_dr() would drop the byte that the DMA had already
  // fetched.
  dma_->set_request(dma_tx_, on && (sr2 & kTra) && (sr1 & kTxe) && !tx_full_ && !(sr1 & kAddr) &&
                                 !held_after_nack_);
  dma_->set_request(dma_rx_, on && !(sr2 & kTra) && (sr1 & kRxne));
}

uint32_t I2c::dma_remaining_rx() const {
  if (!dma_) return 0;
  for (int s = 0; s < Dma::kStreams; ++s) {
    const uint32_t cr = dma_->read(Dma::stream_offset(s) + Dma::kCr, 4);
    if ((cr & Dma::kEn) &&
        dma_->routed(s, static_cast<int>((cr >> Dma::kChselShift) & 7)) == dma_rx_)
      return dma_->read(Dma::stream_offset(s) + Dma::kNdtr, 4) & 0xFFFF;
  }
  // 0 never equals unread + 1, so without an enabled stream for this request LAST forces no NACK.
  return 0;
}

void I2c::check_freq_matches_pclk1() {
  if (!(bank_.at(kCr1) & kPe)) return;
  const uint32_t freq = bank_.at(kCr2) & kFreqMask;
  if (freq < kFreqMinMhz || freq > kFreqMaxMhz) return;  // already a fault
  const uint32_t pclk1 = soc_.clocks().pclk1_hz;
  // Whole megahertz are compared: with PCLK1 at 42.5 MHz, FREQ 42 passes.
  if (freq == pclk1 / 1000000) return;  // the best FREQ for a fractional PCLK1
  report_once(std::string(name()) + ": CR2.FREQ=" + std::to_string(freq) + " MHz but PCLK1 is " +
              mhz_text(pclk1) + "; SCL timing from CCR and TRISE is off");
}

void I2c::check_timing() {
  const uint32_t freq = bank_.at(kCr2) & kFreqMask;
  if (freq < kFreqMinMhz || freq > kFreqMaxMhz) return;  // already a fault
  const uint32_t ccr = bank_.at(kCcr);
  const bool fast = ccr & kFs;
  const std::string mode = fast ? "fast mode" : "standard mode";
  const uint64_t period = scl_period_ps();
  const uint64_t max_hz = fast ? 400000 : 100000;
  if (period > 0 && kPsPerS / period > max_hz)
    report_once(std::string(name()) + ": SCL at " + std::to_string(kPsPerS / period / 1000) +
                " kHz from CCR and PCLK1, above " + mode + "'s " + std::to_string(max_hz / 1000) +
                " kHz");
  // TRISE: the maximum SCL rise time in PCLK1 cycles, plus one.
  const uint32_t rise_ns = fast ? 300 : 1000;
  // FREQ 42 wants 43 in standard mode (42 * 1000 / 1000 + 1) and 13 in fast mode (42 * 300 / 1000
  // is 12, plus 1).
  const uint32_t want = freq * rise_ns / 1000 + 1;
  const uint32_t trise = bank_.at(kTrise) & 0x3F;
  if (trise < want)
    report_once(std::string(name()) + ": TRISE=" + std::to_string(trise) + " is below the " +
                std::to_string(want) + " that FREQ=" + std::to_string(freq) + " MHz and " + mode +
                "'s " + std::to_string(rise_ns) +
                " ns maximum rise time need; a bus that rises that slowly runs SCL slower than "
                "CCR gives");
}

void I2c::report_once(const std::string& message) {
  // The whole text is the key, so the same complaint with other numbers is reported again; reset()
  // forgets them all.
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
