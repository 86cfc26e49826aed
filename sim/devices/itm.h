// Instrumentation trace macrocell (ITM) of the Cortex-M4: 32 stimulus ports
// whose writes leave as trace data, with the enables TER and TCR, the
// unprivileged access mask TPR and the software lock. Offsets are relative
// to the ITM window at 0xE0000000.
//
// A stimulus write is handed to on_stimulus at once: there is no trace port
// timing, no FIFO that fills up and no packet framing (timestamps,
// synchronisation and the DWT's packets are not generated).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "regbank.h"

namespace f411 {

class Itm : public Device {
 public:
  explicit Itm(Soc& soc);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void dump(RegisterDump& out) const override;

  // Wiring to the board.
  std::function<bool()> trace_enabled;  // DEMCR.TRCENA (off when unwired)
  std::function<bool()> privileged;     // the access is privileged (yes when unwired)
  // Bytes written to a stimulus port, least significant first.
  std::function<void(int port, const uint8_t* bytes, std::size_t n)> on_stimulus;

  uint32_t ter() const { return bank_.at(kTer); }
  uint32_t tpr() const { return bank_.at(kTpr); }
  uint32_t tcr() const { return bank_.at(kTcr); }
  bool locked() const { return locked_; }
  // TRCENA and TCR.ITMENA: the stimulus ports accept data.
  bool enabled() const;

  static constexpr int kPorts = 32;
  static constexpr uint32_t kTer = 0xE00, kTpr = 0xE40, kTcr = 0xE80, kLar = 0xFB0, kLsr = 0xFB4;
  static constexpr uint32_t kUnlockKey = 0xC5ACCE55;
  // TCR bits.
  static constexpr uint32_t kItmEna = 1u << 0, kTsEna = 1u << 1, kSyncEna = 1u << 2,
                            kTxEna = 1u << 3, kSwoEna = 1u << 4, kBusy = 1u << 23;

 private:
  uint32_t read_lsr(uint32_t stored);
  void write_lar(uint32_t before, uint32_t written);
  void stimulus(int port, uint32_t value, unsigned size);

  static constexpr std::size_t kRegs = 5 + 12;
  using Table = std::array<RegSpec<Itm>, kRegs>;
  static const Table& table();

  RegBank<Itm, kRegs> bank_;
  bool locked_ = true;
};

}  // namespace f411
