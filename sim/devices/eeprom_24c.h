// A 24C32-class serial EEPROM on an I2C bus: 4 KB, a 2-byte word address
// (12 bits used), 32-byte pages, bus address 0x50 (A2-A0 low).
//
// A write transfer sends the address high byte, the low byte, then data;
// the data go to a page buffer and the address wraps inside the page, so
// more than 32 bytes overwrite the first ones. A STOP after data starts the
// internal write cycle (kWriteCyclePs), during which the part does not
// acknowledge its address: software polls with START and address until it
// answers (acknowledge polling). A STOP after the two address bytes only
// sets the address counter (random read: address, repeated START, read).
// Reads go on from the address counter, across pages, and roll over from
// the last byte to the first (sequential and current-address read). A
// repeated START before STOP abandons data written so far. Contents start
// as 0xFF, as an erased part.
#pragma once

#include <array>
#include <cstdint>

#include "devices/i2c.h"

namespace f411 {

class Eeprom24c : public I2cTarget {
 public:
  static constexpr uint8_t kAddress = 0x50;
  static constexpr uint32_t kSize = 4096, kPageSize = 32;
  static constexpr uint64_t kWriteCyclePs = 5 * kPsPerMs;

  Eeprom24c() {
    mem_.fill(0xFF);
    reset();
  }

  uint8_t address() const override { return kAddress; }
  bool select(bool read, uint64_t now_ps) override;
  bool write(uint8_t byte, uint64_t now_ps) override;
  uint8_t read(uint64_t now_ps) override;
  void stop(uint64_t now_ps) override;
  // Power cycle: the address counter and a write under way are lost, the
  // contents are kept.
  void reset() override;

  const std::array<uint8_t, kSize>& contents() const { return mem_; }
  bool busy(uint64_t now_ps) const { return now_ps < busy_until_ps_; }

 private:
  std::array<uint8_t, kSize> mem_;
  std::array<uint8_t, kPageSize> page_{};
  std::array<bool, kPageSize> page_written_{};
  uint32_t pointer_ = 0;
  unsigned address_bytes_ = 0;  // of the write transfer under way
  bool writing_ = false;        // the transfer under way is a write
  bool has_data_ = false;       // data bytes arrived since the address
  uint64_t busy_until_ps_ = 0;
};

}  // namespace f411
