/*
 * Computes the CRC held in DR: write() feeds DR writes through feed() itself and passes the rest
 * to the register bank, whose CR hook reloads the initial value.
 */
#include "devices/crc.h"

namespace f411 {

const Crc::Table& Crc::table() {
  // DR holds the running result; write() feeds it. CR.RESET reads as 0.
  static const Table t = {{
      {"DR", kDr, kInitial, 0, 0, nullptr, nullptr, false},
      {"IDR", kIdr, 0, 0xFF, 0, nullptr, nullptr, false},
      {"CR", kCr, 0, 0, 0, nullptr, &Crc::write_cr, false},
  }};
  return t;
}

Crc::Crc(Soc& soc) : Device(soc, "CRC"), bank_(*this, table()) {}

uint32_t Crc::feed(uint32_t crc, uint32_t word) {
  crc ^= word;
  for (int bit = 0; bit < 32; ++bit)
    crc = (crc & 0x80000000u) ? (crc << 1) ^ kPolynomial : crc << 1;
  return crc;
}

void Crc::write(uint32_t offset, uint32_t value, unsigned size) {
  if (offset / 4 == kDr / 4) {
    // A 4-byte write gets its own mask because shifting 1u by 32 is undefined; a halfword 0xABCD
    // at offset 2 feeds 0xABCD0000.
    const uint32_t lanes = size >= 4 ? 0xFFFFFFFFu : ((1u << (8 * size)) - 1) << (8 * (offset & 3));
    bank_.at(kDr) = feed(bank_.at(kDr), (value << (8 * (offset & 3))) & lanes);
    return;
  }
  bank_.write(offset, value, size);
}

void Crc::write_cr(uint32_t, uint32_t written) {
  if (written & kCrReset) bank_.at(kDr) = kInitial;
}

}  // namespace f411
