// CRC calculation unit (0x40023000): a word written to DR is fed into the
// CRC-32 of polynomial 0x04C11DB7, most significant bit first, without
// reflection or final inversion, as the STM32F4 computes it; DR reads the
// result. CR.RESET loads the initial value 0xFFFFFFFF. IDR is 8 bits of
// free storage. DR is meant to be written by word; a byte or halfword write
// feeds a word holding the written lanes and zeros elsewhere.
#pragma once

#include <array>
#include <cstdint>

#include "regbank.h"

namespace f411 {

class Crc : public Device {
 public:
  explicit Crc(Soc& soc);

  static constexpr uint32_t kDr = 0x00, kIdr = 0x04, kCr = 0x08;
  static constexpr uint32_t kCrReset = 1u << 0;
  static constexpr uint32_t kPolynomial = 0x04C11DB7, kInitial = 0xFFFFFFFF;

  void reset() override { bank_.reset(); }
  uint32_t read(uint32_t offset, unsigned size) override { return bank_.read(offset, size); }
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // One 32-bit word through the CRC from `crc`.
  static uint32_t feed(uint32_t crc, uint32_t word);

 private:
  void write_cr(uint32_t before, uint32_t written);

  static constexpr std::size_t kRegs = 3;
  using Table = std::array<RegSpec<Crc>, kRegs>;
  static const Table& table();

  RegBank<Crc, kRegs> bank_;
};

}  // namespace f411
