// The CRC unit: CRC-32 of polynomial 0x04C11DB7 over 32-bit words, most
// significant byte first, from 0xFFFFFFFF, without reflection or final
// inversion (the CRC-32/MPEG-2 of the words' big-endian bytes). The
// reference here is a byte-wise table implementation, itself checked
// against the published check value of CRC-32/MPEG-2.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/crc.h"
#include "fake_soc.h"
#include "support.h"

namespace {

uint32_t Mpeg2(const std::vector<uint8_t>& bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) crc = (crc << 8) ^ table[(crc >> 24) ^ b];
  return crc;
}

std::vector<uint8_t> BigEndian(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(w >> shift));
  return bytes;
}

const std::vector<uint32_t> kWords = {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x31323334u,
                                      0x35363738u, 0xDEADBEEFu, 0x80000000u, 0x00000001u};

TEST(CrcReference, IsCrc32Mpeg2) {
  const std::string check = "123456789";
  EXPECT_EQ(Mpeg2(std::vector<uint8_t>(check.begin(), check.end())), 0x0376E6E7u);
}

TEST(CrcUnit, WordsResetAndIdr) {
  f411test::FakeSoc soc;
  f411::Crc crc(soc);
  crc.reset();
  EXPECT_EQ(crc.read(f411::Crc::kDr, 4), 0xFFFFFFFFu);
  for (uint32_t w : kWords) {
    SCOPED_TRACE(w);
    crc.write(f411::Crc::kCr, f411::Crc::kCrReset, 4);
    crc.write(f411::Crc::kDr, w, 4);
    EXPECT_EQ(crc.read(f411::Crc::kDr, 4), Mpeg2(BigEndian({w})));
  }
  crc.write(f411::Crc::kCr, f411::Crc::kCrReset, 4);
  for (uint32_t w : kWords) crc.write(f411::Crc::kDr, w, 4);
  EXPECT_EQ(crc.read(f411::Crc::kDr, 4), Mpeg2(BigEndian(kWords)));
  EXPECT_EQ(crc.read(f411::Crc::kCr, 4), 0u);  // RESET reads as 0
  crc.write(f411::Crc::kIdr, 0x1A5, 4);
  EXPECT_EQ(crc.read(f411::Crc::kIdr, 4), 0xA5u);
}

TEST(CrcOnChip, ImageComputesTheReference) {
  auto sim = f411test::load("dma/crc_words");
  ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit)
      << sim->semihost_output();
  EXPECT_EQ(f411test::variable(*sim, "gated"), 0u);  // clock off: reads 0
  EXPECT_EQ(f411test::variable(*sim, "before_reset"), 0xFFFFFFFFu);
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f411test::variable(*sim, "single", static_cast<uint32_t>(i)),
              Mpeg2(BigEndian({kWords[i]})));
  }
  EXPECT_EQ(f411test::variable(*sim, "running"), Mpeg2(BigEndian(kWords)));
  EXPECT_EQ(f411test::variable(*sim, "idr"), 0xA5u);
}

// Values an STM32F4 gives for one word written after CR.RESET, as published
// for the unit (0x12345678 is the usual example); the image's results for
// the same words, independently of the reference above.
TEST(CrcOnChip, KnownWordsGiveThePublishedResults) {
  const struct {
    std::size_t index;  // in kWords and the image's table
    uint32_t word, crc;
  } known[] = {
      {0, 0x00000000u, 0xC704DD7Bu},
      {1, 0xFFFFFFFFu, 0x00000000u},
      {2, 0x12345678u, 0xDF8A8A2Bu},
  };
  auto sim = f411test::load("dma/crc_words");
  ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit)
      << sim->semihost_output();
  for (const auto& k : known) {
    SCOPED_TRACE(k.word);
    ASSERT_EQ(kWords[k.index], k.word);
    EXPECT_EQ(f411test::variable(*sim, "single", static_cast<uint32_t>(k.index)), k.crc);
    EXPECT_EQ(f411::Crc::feed(f411::Crc::kInitial, k.word), k.crc);
  }
}

}  // namespace
