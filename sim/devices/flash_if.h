// Embedded flash interface: access control (wait states, prefetch, caches),
// the key-protected control registers and the option control register.
// Program and erase operations are not modelled; the flash contents are
// plain memory on the board.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {

// HCLK one wait state covers at 2.7-3.6 V.
constexpr uint32_t kFlashHzPerWaitState = 30000000;

class FlashInterface : public Device {
 public:
  static constexpr uint32_t kAcr = 0x00, kKeyr = 0x04, kOptkeyr = 0x08, kSr = 0x0C, kCr = 0x10,
                            kOptcr = 0x14;
  static constexpr uint32_t kKey1 = 0x45670123, kKey2 = 0xCDEF89AB;
  static constexpr uint32_t kOptKey1 = 0x08192A3B, kOptKey2 = 0x4C5D6E7F;

  // ACR bits.
  static constexpr uint32_t kAcrLatencyMask = 0xF, kAcrPrften = 1u << 8, kAcrIcen = 1u << 9,
                            kAcrDcen = 1u << 10, kAcrIcrst = 1u << 11, kAcrDcrst = 1u << 12;

  explicit FlashInterface(Soc& soc);

  // Wiring to the flash accelerator: ACR as stored, and the bits a write
  // carried (ICRST and DCRST act once and are not stored).
  std::function<void(uint32_t acr, uint32_t written)> on_acr;
  uint32_t acr() const { return bank_.at(kAcr); }

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override {
    bank_.write(offset, value, size);
  }
  void clocks_changed() override { check_latency(); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

 private:
  // Progress through a two-key unlock sequence; a wrong key blocks it until reset.
  struct KeyLock {
    int step = 0;
    bool blocked = false;
    // True when this write completes the sequence.
    bool accept(uint32_t value, uint32_t key1, uint32_t key2);
  };

  void write_acr(uint32_t before, uint32_t written);
  void write_keyr(uint32_t before, uint32_t written);
  void write_optkeyr(uint32_t before, uint32_t written);
  void write_cr(uint32_t before, uint32_t written);
  void write_optcr(uint32_t before, uint32_t written);
  void check_latency();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 6;
  using Table = std::array<RegSpec<FlashInterface>, kRegs>;
  static const Table& table();

  RegBank<FlashInterface, kRegs> bank_;
  KeyLock key_, optkey_;
  std::set<std::string> faults_seen_;
  std::set<std::string> reported_;
};

}  // namespace f411
