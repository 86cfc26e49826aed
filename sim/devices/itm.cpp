#include "devices/itm.h"

#include <string>

namespace f411 {

namespace {
constexpr uint32_t kStimEnd = 4 * Itm::kPorts;  // STIM0..31 at 0x000..0x07C
// LSR: the lock is implemented (SLI) and, at reset, engaged (SLK).
constexpr uint32_t kLsrPresent = 1u << 0, kLsrLocked = 1u << 1;
// TCR: ITMENA, TSENA, SYNCENA, TXENA, SWOENA, TSPrescale, GTSFREQ,
// TraceBusID; BUSY reads 0 (nothing is ever queued).
constexpr uint32_t kTcrWritable = 0x007F0F1F;
}  // namespace

const Itm::Table& Itm::table() {
  static const Table t = {{
      {"TER", kTer, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false},
      {"TPR", kTpr, 0, 0x0000000F, 0, nullptr, nullptr, false},  // one bit per 8 ports
      {"TCR", kTcr, 0, kTcrWritable, 0, nullptr, nullptr, false},
      {"LAR", kLar, 0, 0, 0, nullptr, &Itm::write_lar, false},
      {"LSR", kLsr, 0, 0, 0, &Itm::read_lsr, nullptr, false},
      {"PID4", 0xFD0, 0x04, 0, 0, nullptr, nullptr, false},
      {"PID5", 0xFD4, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID6", 0xFD8, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID7", 0xFDC, 0x00, 0, 0, nullptr, nullptr, false},
      {"PID0", 0xFE0, 0x01, 0, 0, nullptr, nullptr, false},
      {"PID1", 0xFE4, 0xB0, 0, 0, nullptr, nullptr, false},
      {"PID2", 0xFE8, 0x3B, 0, 0, nullptr, nullptr, false},
      {"PID3", 0xFEC, 0x00, 0, 0, nullptr, nullptr, false},
      {"CID0", 0xFF0, 0x0D, 0, 0, nullptr, nullptr, false},
      {"CID1", 0xFF4, 0xE0, 0, 0, nullptr, nullptr, false},
      {"CID2", 0xFF8, 0x05, 0, 0, nullptr, nullptr, false},
      {"CID3", 0xFFC, 0xB1, 0, 0, nullptr, nullptr, false},
  }};
  return t;
}

Itm::Itm(Soc& soc) : Device(soc, "ITM"), bank_(*this, table()) {}

void Itm::reset() {
  bank_.reset();
  locked_ = true;
}

bool Itm::enabled() const { return trace_enabled && trace_enabled() && (tcr() & kItmEna); }

uint32_t Itm::read(uint32_t offset, unsigned size) {
  // A stimulus port reads FIFOREADY: always ready while the ITM is enabled.
  if (offset < kStimEnd) return (offset & 3) == 0 && enabled() ? 1 : 0;
  return bank_.read(offset, size);
}

void Itm::write(uint32_t offset, uint32_t value, unsigned size) {
  if (offset < kStimEnd) {
    stimulus(static_cast<int>(offset / 4), value, size);
    return;
  }
  // The lock guards the control registers, not the stimulus ports.
  const uint32_t word = offset & ~3u;
  if (locked_ && (word == kTer || word == kTpr || word == kTcr)) return;
  bank_.write(offset, value, size);
}

void Itm::stimulus(int port, uint32_t value, unsigned size) {
  if (!enabled() || !((ter() >> port) & 1)) return;
  // A set TPR bit keeps its group of 8 ports to privileged software.
  if ((tpr() >> (port / 8)) & 1 && privileged && !privileged()) return;
  const std::size_t n = size >= 4 ? 4 : size;
  uint8_t bytes[4];
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  if (on_stimulus) on_stimulus(port, bytes, n);
}

uint32_t Itm::read_lsr(uint32_t) { return kLsrPresent | (locked_ ? kLsrLocked : 0); }

void Itm::write_lar(uint32_t, uint32_t written) { locked_ = written != kUnlockKey; }

void Itm::dump(RegisterDump& out) const {
  for (const RegSpec<Itm>& r : table()) {
    if (r.offset == kLar) continue;  // write-only
    const uint32_t v =
        r.offset == kLsr ? kLsrPresent | (locked_ ? kLsrLocked : 0) : bank_.at(r.offset);
    out.emplace_back(std::string("ITM.") + r.name, v);
  }
}

}  // namespace f411
