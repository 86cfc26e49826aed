// SPI1-SPI5 and the NOR flash on SPI1: the SPI unit against a recording
// peer (frame timing per BR and bus clock, bit order per CPOL/CPHA, DFF and
// LSBFIRST, OVR, MODF from SSM/SSI and the NSS pin, TXE/RXNE interrupts,
// slave frames, the pins' alternate functions); the flash's commands on
// their own (busy times, WEL rules, page wrap, erase ranges, power down);
// and the spi_flash_* images (tests/target/spi) reading the JEDEC ID,
// erasing, programming and reading back by polling and by DMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "devices/dma.h"
#include "devices/gpio.h"
#include "devices/spi.h"
#include "devices/spi_flash.h"
#include "fake_soc.h"
#include "register_fields.h"
#include "support.h"

namespace {

using f411::Gpio;
using f411::kPsPerMs;
using f411::kPsPerUs;
using f411::Spi;
using f411::SpiFlash;

// Records every frame and answers from a queue (nullopt: MISO not driven).
class RecordingPeer : public f411::SpiPeer {
 public:
  struct Frame {
    uint64_t at;
    uint32_t mosi;
    unsigned bits;
    unsigned mode;
  };
  std::vector<Frame> frames;
  std::deque<std::optional<uint32_t>> replies;

  std::optional<uint32_t> frame(uint64_t at, uint32_t mosi, unsigned bits, unsigned mode) override {
    frames.push_back({at, mosi, bits, mode});
    if (replies.empty()) return std::nullopt;
    const std::optional<uint32_t> r = replies.front();
    replies.pop_front();
    return r;
  }
};

constexpr uint32_t kMaster = Spi::kMstr | Spi::kSsm | Spi::kSsi | Spi::kSpe;

struct Bench {
  f411test::FakeSoc soc;
  Spi spi;
  RecordingPeer peer;
  explicit Bench(const char* name = "SPI1") : spi(soc, name) {
    f411::ClockTree c;
    c.pclk1_hz = 42000000;
    c.pclk2_hz = 84000000;
    soc.set_clocks(c);
    soc.attach(spi);
    spi.reset();
    spi.attach_peer(&peer, {'A', 5}, {'A', 6}, {'A', 7});
  }
  uint32_t sr() { return spi.read(Spi::kSr, 4); }
  bool pended(int irq) const {
    return std::count(soc.pended.begin(), soc.pended.end(), 16 + irq) > 0;
  }
};

// ---------------------------------------------------------------------------
// Frame timing: bits x 2^(BR+1) bus clock cycles.

struct TimingCase {
  const char* spi;
  unsigned br;
  bool dff;
  uint64_t frame_ps;  // at PCLK2 84 MHz (SPI1) or PCLK1 42 MHz (SPI2)
};
const TimingCase kTimings[] = {
    {"SPI1", 0, false, 190476},    // 16 cycles
    {"SPI1", 3, false, 1523810},   // 128 cycles
    {"SPI1", 7, false, 24380952},  // 2048 cycles
    {"SPI1", 2, true, 1523810},    // 16 bits x 8
    {"SPI2", 1, false, 761905},    // 32 cycles at 42 MHz
    {"SPI2", 0, true, 761905},     // 16 bits x 2 at 42 MHz
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.spi << " BR " << c.br << (c.dff ? " 16-bit" : " 8-bit");
}

class SpiTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SpiTiming, FrameEndsAfterBitsTimesPrescalerCycles) {
  const TimingCase& c = GetParam();
  Bench b(c.spi);
  b.spi.write(Spi::kCr1, kMaster | (c.br << Spi::kBrShift) | (c.dff ? Spi::kDff : 0), 4);
  EXPECT_EQ(b.spi.frame_time_ps(), c.frame_ps);
  b.spi.write(Spi::kDr, 0x5A, 4);
  EXPECT_EQ(b.sr() & (Spi::kTxe | Spi::kBsy | Spi::kRxne), Spi::kTxe | Spi::kBsy)
      << "the word moves to the shift register at once";
  b.soc.advance(c.frame_ps - 1);
  EXPECT_FALSE(b.sr() & Spi::kRxne);
  EXPECT_TRUE(b.peer.frames.empty());
  b.soc.advance(1);
  EXPECT_EQ(b.sr() & (Spi::kBsy | Spi::kRxne), Spi::kRxne);
  ASSERT_EQ(b.peer.frames.size(), 1u);
  EXPECT_EQ(b.peer.frames[0].at, c.frame_ps);
  EXPECT_EQ(b.peer.frames[0].bits, c.dff ? 16u : 8u);
}

INSTANTIATE_TEST_SUITE_P(Br, SpiTiming, ::testing::ValuesIn(kTimings));

TEST(Spi, WordWaitingInTxBufferFollowsBackToBack) {
  Bench b;
  b.spi.write(Spi::kCr1, kMaster, 4);
  const uint64_t t = b.spi.frame_time_ps();
  b.spi.write(Spi::kDr, 1, 4);
  b.spi.write(Spi::kDr, 2, 4);
  EXPECT_FALSE(b.sr() & Spi::kTxe) << "second word waits in the TX buffer";
  b.soc.advance(t);
  EXPECT_EQ(b.sr() & (Spi::kTxe | Spi::kBsy), Spi::kTxe | Spi::kBsy);
  b.spi.read(Spi::kDr, 4);
  b.soc.advance(t);
  ASSERT_EQ(b.peer.frames.size(), 2u);
  EXPECT_EQ(b.peer.frames[1].at, 2 * t);
  EXPECT_EQ(b.peer.frames[1].mosi, 2u);
  EXPECT_FALSE(b.sr() & Spi::kBsy);
}

// ---------------------------------------------------------------------------
// Bit order and mode on the wire.

struct WireCase {
  const char* what;
  uint32_t cr1;  // besides kMaster
  uint32_t dr;
  uint32_t mosi_wire;
  uint32_t miso_wire;
  uint32_t dr_read;
  unsigned mode;
};
const WireCase kWires[] = {
    {"msb first", 0, 0x01, 0x01, 0x3C, 0x3C, 0},
    {"lsb first", Spi::kLsbfirst, 0x01, 0x80, 0x03, 0xC0, 0},
    {"16-bit", Spi::kDff, 0x1234, 0x1234, 0xBEEF, 0xBEEF, 0},
    {"16-bit lsb first", Spi::kDff | Spi::kLsbfirst, 0x0001, 0x8000, 0x0003, 0xC000, 0},
    {"cpha", Spi::kCpha, 0x5A, 0x5A, 0x11, 0x11, 1},
    {"cpol", Spi::kCpol, 0x5A, 0x5A, 0x11, 0x11, 2},
    {"cpol cpha", Spi::kCpol | Spi::kCpha, 0x5A, 0x5A, 0x11, 0x11, 3},
    {"8-bit frame takes the low byte", 0, 0xAB12, 0x12, 0x00, 0x00, 0},
};

void PrintTo(const WireCase& c, std::ostream* os) { *os << c.what; }

class SpiWire : public ::testing::TestWithParam<WireCase> {};

TEST_P(SpiWire, BitsAndModeAsThePeerSeesThem) {
  const WireCase& c = GetParam();
  Bench b;
  b.peer.replies.push_back(c.miso_wire);
  b.spi.write(Spi::kCr1, kMaster | c.cr1, 4);
  b.spi.write(Spi::kDr, c.dr, 4);
  b.soc.advance(b.spi.frame_time_ps());
  ASSERT_EQ(b.peer.frames.size(), 1u) << c.what;
  EXPECT_EQ(b.peer.frames[0].mosi, c.mosi_wire) << c.what;
  EXPECT_EQ(b.peer.frames[0].mode, c.mode) << c.what;
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), c.dr_read) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, SpiWire, ::testing::ValuesIn(kWires));

// ---------------------------------------------------------------------------
// Flags, errors and interrupts.

TEST(Spi, OverrunKeepsFirstWordAndClearsOnDrThenSrRead) {
  Bench b;
  b.peer.replies = {0x11, 0x22};
  b.spi.write(Spi::kCr2, Spi::kErrie, 4);
  b.spi.write(Spi::kCr1, kMaster, 4);
  const uint64_t t = b.spi.frame_time_ps();
  b.spi.write(Spi::kDr, 0, 4);
  b.soc.advance(t);
  EXPECT_FALSE(b.pended(35));
  b.spi.write(Spi::kDr, 0, 4);
  b.soc.advance(t);
  EXPECT_TRUE(b.sr() & Spi::kOvr);
  EXPECT_TRUE(b.pended(35)) << "OVR with ERRIE";
  EXPECT_TRUE(b.sr() & Spi::kOvr) << "an SR read alone does not clear OVR";
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0x11u) << "the RX buffer keeps the unread word";
  EXPECT_TRUE(b.sr() & Spi::kOvr) << "the SR read after the DR read still shows it";
  EXPECT_FALSE(b.sr() & Spi::kOvr);
}

TEST(Spi, TxeAndRxneInterruptsFollowTheirEnableBits) {
  Bench b;
  b.spi.write(Spi::kCr1, kMaster, 4);
  b.spi.write(Spi::kCr2, Spi::kRxneie, 4);
  EXPECT_FALSE(b.pended(35)) << "TXE without TXEIE";
  b.spi.write(Spi::kDr, 0, 4);
  b.soc.advance(b.spi.frame_time_ps() - 1);
  EXPECT_FALSE(b.pended(35));
  b.soc.advance(1);
  EXPECT_TRUE(b.pended(35)) << "RXNE with RXNEIE";
  b.spi.read(Spi::kDr, 4);
  b.soc.pended.clear();
  b.spi.write(Spi::kCr2, 0, 4);
  EXPECT_FALSE(b.pended(35));
  b.spi.write(Spi::kCr2, Spi::kTxeie, 4);
  EXPECT_TRUE(b.pended(35)) << "TXE with TXEIE";

  Bench spi5("SPI5");
  spi5.spi.write(Spi::kCr2, Spi::kTxeie, 4);
  EXPECT_TRUE(spi5.pended(85));
}

// A port A and SPI1 on its alternate functions, as the board wires them.
struct PinBench : Bench {
  Gpio gpioa{soc, "GPIOA", 'A'};
  PinBench() {
    gpioa.reset();
    spi.attach_port(gpioa);
    spi.pin_function = [this](char port, int pin) {
      return port == 'A' ? gpioa.alternate_function(pin) : -1;
    };
    spi.pin_level = [this](char port, int pin) { return port == 'A' && gpioa.level(pin); };
    gpioa.on_config_change = [this] { spi.pins_reconfigured(); };
    gpioa.on_alternate_input = [this](int pin, int af, bool level) {
      spi.pin_input('A', pin, af, level);
    };
  }
  void af5(std::initializer_list<int> pins) {
    uint32_t moder = gpioa.read(Gpio::kModer, 4), afrl = gpioa.read(Gpio::kAfrl, 4);
    for (int p : pins) {
      moder = (moder & ~(3u << (2 * p))) | (2u << (2 * p));
      afrl = (afrl & ~(0xFu << (4 * p))) | (5u << (4 * p));
    }
    gpioa.write(Gpio::kAfrl, afrl, 4);
    gpioa.write(Gpio::kModer, moder, 4);
  }
};

struct ModfCase {
  const char* what;
  uint32_t cr1;  // MSTR | SPE besides
  uint32_t cr2;
  bool nss_af;                  // PA4 in AF5
  std::optional<bool> nss_ext;  // PA4 driven from outside
  bool modf;
};
const ModfCase kModf[] = {
    {"SSM with SSI low", Spi::kSsm, 0, false, std::nullopt, true},
    {"SSM with SSI high", Spi::kSsm | Spi::kSsi, 0, false, std::nullopt, false},
    {"NSS pin low", 0, 0, true, false, true},
    {"NSS pin high", 0, 0, true, true, false},
    {"no NSS pin in AF5", 0, 0, false, true, true},
    {"NSS output (SSOE)", 0, Spi::kSsoe, true, true, false},
};

void PrintTo(const ModfCase& c, std::ostream* os) { *os << c.what; }

class SpiModf : public ::testing::TestWithParam<ModfCase> {};

TEST_P(SpiModf, MasterLeavesMasterModeWhenNssGoesLow) {
  const ModfCase& c = GetParam();
  PinBench b;
  if (c.nss_ext) b.gpioa.set_external(4, *c.nss_ext);
  b.af5(c.nss_af ? std::initializer_list<int>{4, 5, 6, 7} : std::initializer_list<int>{5, 6, 7});
  b.spi.write(Spi::kCr2, c.cr2 | Spi::kErrie, 4);
  b.spi.write(Spi::kCr1, Spi::kMstr | Spi::kSpe | c.cr1, 4);
  const uint32_t cr1 = b.spi.read(Spi::kCr1, 4);
  EXPECT_EQ((b.sr() & Spi::kModf) != 0, c.modf) << c.what;
  EXPECT_EQ((cr1 & (Spi::kMstr | Spi::kSpe)) == 0, c.modf) << c.what;
  EXPECT_EQ(b.pended(35), c.modf) << c.what;
  if (c.cr2 & Spi::kSsoe) {
    EXPECT_FALSE(b.gpioa.level(4)) << "NSS driven low while SPE is set";
  }
}

INSTANTIATE_TEST_SUITE_P(Nss, SpiModf, ::testing::ValuesIn(kModf));

TEST(Spi, ModfWhenNssPinFallsAndClearsOnSrAccessThenCr1Write) {
  PinBench b;
  b.gpioa.set_external(4, true);
  b.af5({4, 5, 6, 7});
  b.spi.write(Spi::kCr1, Spi::kMstr | Spi::kSpe, 4);
  ASSERT_FALSE(b.sr() & Spi::kModf);
  b.gpioa.set_external(4, false);
  EXPECT_TRUE(b.spi.read(Spi::kSr, 4) & Spi::kModf);
  EXPECT_FALSE(b.spi.read(Spi::kCr1, 4) & Spi::kMstr);
  b.gpioa.set_external(4, true);
  b.spi.write(Spi::kCr1, Spi::kMstr, 4);  // after the SR read above
  EXPECT_FALSE(b.sr() & Spi::kModf);
}

TEST(Spi, SckRestsAtCpolAndFramesNeedTheirPinsInAlternateFunction) {
  PinBench b;
  b.peer.replies = {0x42, 0x42, 0x42};
  b.spi.write(Spi::kCr1, kMaster | Spi::kCpol, 4);
  b.spi.write(Spi::kDr, 0x42, 4);
  b.soc.advance(b.spi.frame_time_ps());
  EXPECT_TRUE(b.peer.frames.empty()) << "SCK not in AF5: the peer sees no clock";
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0xFFu) << "MISO reads its pull-up";

  b.af5({5, 7});  // SCK and MOSI, not MISO
  EXPECT_TRUE(b.gpioa.level(5)) << "SCK idles high with CPOL";
  b.spi.write(Spi::kDr, 0x42, 4);
  b.soc.advance(b.spi.frame_time_ps());
  ASSERT_EQ(b.peer.frames.size(), 1u);
  EXPECT_EQ(b.peer.frames[0].mosi, 0x42u);
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0xFFu) << "MISO not in AF5";

  b.af5({6});
  b.spi.write(Spi::kCr1, kMaster, 4);
  EXPECT_FALSE(b.gpioa.level(5)) << "SCK idles low without CPOL";
  b.spi.write(Spi::kDr, 0x42, 4);
  b.soc.advance(b.spi.frame_time_ps());
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0x42u);
}

TEST(Spi, ReceiveOnlyMasterClocksContinuouslyUntilSpeClears) {
  Bench b;
  b.spi.write(Spi::kCr1, kMaster | Spi::kRxonly, 4);
  const uint64_t t = b.spi.frame_time_ps();
  b.soc.advance(3 * t);
  ASSERT_EQ(b.peer.frames.size(), 3u);
  EXPECT_EQ(b.peer.frames[2].at, 3 * t);
  EXPECT_EQ(b.peer.frames[0].mosi, 0xFFu) << "MOSI is not driven";
  EXPECT_TRUE(b.sr() & Spi::kOvr);
  b.spi.write(Spi::kCr1, (kMaster | Spi::kRxonly) & ~Spi::kSpe, 4);
  b.soc.advance(3 * t);
  EXPECT_EQ(b.peer.frames.size(), 4u) << "the frame under way ends, no other starts";
  EXPECT_FALSE(b.sr() & Spi::kBsy);
}

TEST(Spi, BidirectionalModeUsesTheMosiLineOnly) {
  Bench b;
  b.spi.attach_peer(&b.peer, {'A', 5}, {'A', 7}, {'A', 7});  // 3-wire: data on PA7
  b.peer.replies = {0x11, 0x33};
  b.spi.write(Spi::kCr1, kMaster | Spi::kBidimode | Spi::kBidioe, 4);
  b.spi.write(Spi::kDr, 0x5A, 4);
  b.soc.advance(b.spi.frame_time_ps());
  ASSERT_EQ(b.peer.frames.size(), 1u);
  EXPECT_EQ(b.peer.frames[0].mosi, 0x5Au);
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0x5Au) << "output: the line carries the master's word";
  b.spi.write(Spi::kCr1, kMaster | Spi::kBidimode, 4);
  b.soc.advance(b.spi.frame_time_ps());
  ASSERT_EQ(b.peer.frames.size(), 2u) << "input: the master clocks on its own";
  EXPECT_EQ(b.peer.frames[1].mosi, 0xFFu);
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0x33u);

  Bench four;  // MISO on PA6: not the line a bidirectional master listens to
  four.peer.replies = {0x33};
  four.spi.write(Spi::kCr1, kMaster | Spi::kBidimode, 4);
  four.soc.advance(four.spi.frame_time_ps());
  EXPECT_EQ(four.spi.read(Spi::kDr, 4), 0xFFu);
}

TEST(Spi, SlaveShiftsOutTxBufferOrTheLastWordReceived) {
  Bench b;
  b.spi.write(Spi::kCr1, Spi::kSsm | Spi::kSsi | Spi::kSpe, 4);
  EXPECT_FALSE(b.spi.slave_frame(0x12, 8)) << "not selected: SSI high";
  b.spi.write(Spi::kCr1, Spi::kSsm | Spi::kSpe, 4);
  b.spi.write(Spi::kDr, 0xA7, 4);
  EXPECT_FALSE(b.sr() & Spi::kTxe);
  EXPECT_EQ(b.spi.slave_frame(0x12, 8), std::optional<uint32_t>(0xA7));
  EXPECT_EQ(b.sr() & (Spi::kTxe | Spi::kRxne), Spi::kTxe | Spi::kRxne);
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), 0x12u);
  EXPECT_EQ(b.spi.slave_frame(0x34, 8), std::optional<uint32_t>(0x12)) << "TX buffer empty";
  EXPECT_FALSE(b.spi.slave_frame(0x3456, 16)) << "16 bits into an 8-bit slave";
}

// CRC-8 (polynomial 0x07) of "123456789" is 0xF4; the CRC-16 of the one
// frame 0x0001 is the polynomial itself.
struct CrcCase {
  const char* what;
  bool peer_crc_right;
  bool crcerr;
};
void PrintTo(const CrcCase& c, std::ostream* os) { *os << c.what; }
class SpiCrc : public ::testing::TestWithParam<CrcCase> {};

TEST_P(SpiCrc, Crc8FollowsTheLastWordAndIsChecked) {
  const CrcCase& c = GetParam();
  Bench b;
  const std::string data = "123456789";
  for (char ch : data) b.peer.replies.push_back(static_cast<uint8_t>(ch));
  b.peer.replies.push_back(c.peer_crc_right ? 0xF4 : 0xF5);
  b.spi.write(Spi::kCrcpr, 0x07, 4);
  b.spi.write(Spi::kCr2, Spi::kErrie, 4);
  b.spi.write(Spi::kCr1, kMaster | Spi::kCrcen, 4);
  const uint64_t t = b.spi.frame_time_ps();
  for (std::size_t i = 0; i < data.size(); ++i) {
    b.spi.write(Spi::kDr, static_cast<uint8_t>(data[i]), 4);
    if (i + 1 == data.size()) b.spi.write(Spi::kCr1, kMaster | Spi::kCrcen | Spi::kCrcnext, 4);
    b.soc.advance(t);
    EXPECT_EQ(b.spi.read(Spi::kDr, 4), static_cast<uint8_t>(data[i]));
  }
  EXPECT_EQ(b.spi.read(Spi::kTxcrcr, 4), 0xF4u);
  EXPECT_EQ(b.spi.read(Spi::kRxcrcr, 4), 0xF4u);
  EXPECT_FALSE(b.spi.read(Spi::kCr1, 4) & Spi::kCrcnext) << "clears as the CRC goes out";
  EXPECT_TRUE(b.sr() & Spi::kBsy);
  b.soc.advance(t);
  ASSERT_EQ(b.peer.frames.size(), data.size() + 1);
  EXPECT_EQ(b.peer.frames.back().mosi, 0xF4u) << "the CRC frame";
  EXPECT_EQ(b.spi.read(Spi::kDr, 4), c.peer_crc_right ? 0xF4u : 0xF5u);
  EXPECT_EQ((b.sr() & Spi::kCrcerr) != 0, c.crcerr);
  EXPECT_EQ(b.pended(35), c.crcerr);
  EXPECT_FALSE(b.sr() & Spi::kBsy);
  b.spi.write(Spi::kSr, ~Spi::kCrcerr, 4);
  EXPECT_FALSE(b.sr() & Spi::kCrcerr) << "CRCERR clears when written 0";
}

INSTANTIATE_TEST_SUITE_P(Crc, SpiCrc,
                         ::testing::Values(CrcCase{"peer sends the right CRC", true, false},
                                           CrcCase{"peer sends a wrong CRC", false, true}));

// SRAM for DMA2 and SPI1's DR at its bus address.
class SpiBusSoc : public f411test::FakeSoc {
 public:
  static constexpr uint32_t kSram = 0x20000000, kSpi1Dr = 0x4001300C;
  std::vector<uint8_t> sram = std::vector<uint8_t>(64, 0);
  Spi* spi = nullptr;
  bool dma_read(uint32_t addr, unsigned size, uint32_t& v) override {
    if (addr == kSpi1Dr) return v = spi->read(Spi::kDr, size), true;
    if (addr < kSram || addr - kSram + size > sram.size()) return false;
    v = 0;
    std::memcpy(&v, &sram[addr - kSram], size);
    return true;
  }
  bool dma_write(uint32_t addr, unsigned size, uint32_t v) override {
    if (addr == kSpi1Dr) return spi->write(Spi::kDr, v, size), true;
    if (addr < kSram || addr - kSram + size > sram.size()) return false;
    std::memcpy(&sram[addr - kSram], &v, size);
    return true;
  }
};

// With CRCEN and DMA the CRC follows the TX stream's last byte by itself
// (DMA2 stream 3 channel 3 out, stream 2 channel 3 in); the peer's CRC
// after the data is checked.
TEST_P(SpiCrc, Crc8FollowsTheLastDmaItemByItself) {
  const CrcCase& c = GetParam();
  SpiBusSoc soc;
  f411::ClockTree clocks;
  clocks.pclk2_hz = 84000000;
  soc.set_clocks(clocks);
  Spi spi(soc, "SPI1");
  f411::Dma dma2(soc, 2);
  soc.spi = &spi;
  soc.attach(spi);
  soc.attach(dma2);
  spi.reset();
  dma2.reset();
  RecordingPeer peer;
  spi.attach_peer(&peer, {'A', 5}, {'A', 6}, {'A', 7});
  spi.connect_dma(&dma2, f411::DmaRequest::kSpi1Tx, f411::DmaRequest::kSpi1Rx);
  const std::string data = "123456789";
  std::memcpy(soc.sram.data(), data.data(), data.size());
  for (char ch : data) peer.replies.push_back(static_cast<uint8_t>(ch));
  peer.replies.push_back(c.peer_crc_right ? 0xF4 : 0xF5);
  const auto stream = [&](int s, uint32_t dir, uint32_t mem) {
    const uint32_t o = f411::Dma::stream_offset(s);
    dma2.write(o + f411::Dma::kNdtr, static_cast<uint32_t>(data.size()), 4);
    dma2.write(o + f411::Dma::kPar, SpiBusSoc::kSpi1Dr, 4);
    dma2.write(o + f411::Dma::kM0ar, mem, 4);
    dma2.write(o + f411::Dma::kCr,
               3u << f411::Dma::kChselShift | dir << f411::Dma::kDirShift | f411::Dma::kMinc |
                   f411::Dma::kEn,
               4);
  };
  stream(2, f411::Dma::kDirP2M, SpiBusSoc::kSram + 32);
  stream(3, f411::Dma::kDirM2P, SpiBusSoc::kSram);
  spi.write(Spi::kCrcpr, 0x07, 4);
  spi.write(Spi::kCr1, kMaster | Spi::kCrcen, 4);
  spi.write(Spi::kCr2, Spi::kTxdmaen | Spi::kRxdmaen, 4);
  soc.advance(100 * spi.frame_time_ps());
  ASSERT_EQ(peer.frames.size(), data.size() + 1);
  EXPECT_EQ(peer.frames.back().mosi, 0xF4u) << "the CRC frame";
  EXPECT_EQ(std::string(soc.sram.begin() + 32, soc.sram.begin() + 32 + 9), data);
  EXPECT_EQ(spi.read(Spi::kDr, 4), c.peer_crc_right ? 0xF4u : 0xF5u) << "left for software";
  EXPECT_EQ((spi.read(Spi::kSr, 4) & Spi::kCrcerr) != 0, c.crcerr);
  EXPECT_FALSE(spi.read(Spi::kCr1, 4) & Spi::kCrcnext);
  EXPECT_TRUE(soc.reports.empty()) << soc.reports.front();
}

TEST(Spi, Crc16OverSixteenBitFramesRestartsWithCrcen) {
  Bench b;
  b.spi.write(Spi::kCrcpr, 0x1021, 4);
  b.spi.write(Spi::kCr1, kMaster | Spi::kDff | Spi::kCrcen, 4);
  b.spi.write(Spi::kDr, 0x0001, 4);
  b.soc.advance(b.spi.frame_time_ps());
  EXPECT_EQ(b.spi.read(Spi::kTxcrcr, 4), 0x1021u);
  EXPECT_EQ(b.spi.read(Spi::kRxcrcr, 4), 0x1D0Fu) << "CRC-16 of 0xFFFF (MISO's pull-up)";
  b.spi.write(Spi::kCr1, kMaster | Spi::kDff, 4);
  b.spi.write(Spi::kCr1, kMaster | Spi::kDff | Spi::kCrcen, 4);
  EXPECT_EQ(b.spi.read(Spi::kTxcrcr, 4), 0u);
  EXPECT_EQ(b.spi.read(Spi::kRxcrcr, 4), 0u);
}

TEST(Spi, I2sModeIsReportedAndTransfersNothing) {
  Bench b;
  b.spi.write(Spi::kI2scfgr, Spi::kI2smod, 4);
  b.spi.write(Spi::kCr1, kMaster, 4);
  b.spi.write(Spi::kDr, 1, 4);
  b.soc.advance(b.spi.frame_time_ps() * 2);
  EXPECT_TRUE(b.peer.frames.empty());
  ASSERT_FALSE(b.soc.reports.empty());
  EXPECT_NE(b.soc.reports[0].find("I2S mode (I2SMOD) is not modelled"), std::string::npos);
}

TEST(Spi, RegistersDecodeByField) {
  const std::vector<std::string> cr1 = f411::describe_register("SPI4", "CR1", 0x035C);
  ASSERT_GE(cr1.size(), 5u);
  EXPECT_EQ(cr1[0], "SPI4.CR1 = 0x0000035c (at 0x40013400)");
  EXPECT_NE(std::find_if(cr1.begin(), cr1.end(),
                         [](const std::string& l) {
                           return l.find("BR ") != std::string::npos &&
                                  l.find("= 3") != std::string::npos;
                         }),
            cr1.end());
  EXPECT_EQ(f411::register_at(0x40003C08), std::optional<std::string>("SPI3.SR"));
  EXPECT_EQ(f411::register_at(0x40015020), std::optional<std::string>("SPI5.I2SPR"));
}

// ---------------------------------------------------------------------------
// The flash on its own.

struct FlashBench {
  f411test::FakeSoc soc;
  SpiFlash flash{soc};
  // One command with chip select low around it; the bytes the flash drove
  // (0xFF where it did not).
  std::vector<uint8_t> command(const std::vector<uint8_t>& bytes, unsigned mode = 0) {
    std::vector<uint8_t> out;
    flash.chip_select(true);
    for (uint8_t b : bytes) {
      soc.advance(kPsPerUs);
      out.push_back(static_cast<uint8_t>(flash.frame(soc.now_ps(), b, 8, mode).value_or(0xFF)));
    }
    flash.chip_select(false);
    return out;
  }
  uint8_t status() { return command({0x05, 0xFF})[1]; }
  std::vector<uint8_t> read(uint32_t addr, unsigned n) {
    std::vector<uint8_t> cmd = {0x03, uint8_t(addr >> 16), uint8_t(addr >> 8), uint8_t(addr)};
    cmd.resize(4 + n, 0xFF);
    const std::vector<uint8_t> out = command(cmd);
    return {out.begin() + 4, out.end()};
  }
  void wait_ready() {
    while (status() & SpiFlash::kBusy) soc.advance(kPsPerMs);
  }
};

TEST(SpiFlash, JedecIdReadsAndSixteenBitFrames) {
  FlashBench f;
  EXPECT_EQ(f.command({0x9F, 0, 0, 0}), (std::vector<uint8_t>{0xFF, 0xEF, 0x40, 0x15}));
  f.flash.chip_select(true);
  EXPECT_EQ(f.flash.frame(0, 0x9F00, 16, 3), std::optional<uint32_t>(0xFFEF)) << "mode 3";
  EXPECT_EQ(f.flash.frame(0, 0x0000, 16, 3), std::optional<uint32_t>(0x4015));
  f.flash.chip_select(false);
  EXPECT_EQ(f.command({0x9F, 0}, 1), (std::vector<uint8_t>{0xFF, 0xFF})) << "mode 1";
  EXPECT_FALSE(f.flash.frame(0, 0x9F, 8, 0)) << "not selected";
  EXPECT_EQ(f.command({0x90, 0, 0, 0, 0, 0, 0}),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x14, 0xEF}));
  EXPECT_EQ(f.command({0x90, 0, 0, 1, 0, 0}),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x14, 0xEF}));
  f.command({0x06});
  f.command({0x02, 0x00, 0x00, 0x00, 0x5A, 0x5B});
  f.wait_ready();
  EXPECT_EQ(f.command({0x03, 0, 0, 0, 0, 0}),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0x5B}));
  EXPECT_EQ(f.command({0x0B, 0, 0, 1, 0, 0}),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x5B}))
      << "fast read: one dummy byte after the address";
}

struct BusyCase {
  const char* what;
  std::vector<uint8_t> command;
  uint64_t busy_ps;
};
const BusyCase kBusy[] = {
    {"page program", {0x02, 0x00, 0x10, 0x00, 0x00}, SpiFlash::kPageProgramPs},
    {"sector erase", {0x20, 0x00, 0x10, 0x00}, SpiFlash::kSectorErasePs},
    {"block erase", {0xD8, 0x01, 0x00, 0x00}, SpiFlash::kBlockErasePs},
    {"chip erase C7", {0xC7}, SpiFlash::kChipErasePs},
    {"chip erase 60", {0x60}, SpiFlash::kChipErasePs},
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.what; }

class SpiFlashBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(SpiFlashBusy, BusyForTheTypicalTimeThenWelClears) {
  const BusyCase& c = GetParam();
  FlashBench f;
  f.command({0x06});
  EXPECT_EQ(f.status(), SpiFlash::kWel) << c.what;
  f.command(c.command);
  const uint64_t start = f.soc.now_ps();
  EXPECT_EQ(f.status(), SpiFlash::kWel | SpiFlash::kBusy) << c.what;
  EXPECT_EQ(f.command({0x9F, 0}), (std::vector<uint8_t>{0xFF, 0xFF})) << "busy: only 05 answers";
  f.soc.run_to(start + c.busy_ps - 3 * kPsPerUs);
  EXPECT_EQ(f.status(), SpiFlash::kWel | SpiFlash::kBusy) << c.what;
  f.soc.run_to(start + c.busy_ps);
  EXPECT_EQ(f.status(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Commands, SpiFlashBusy, ::testing::ValuesIn(kBusy));

TEST(SpiFlash, WriteEnableRules) {
  FlashBench f;
  f.command({0x02, 0x00, 0x00, 0x00, 0x12});
  EXPECT_EQ(f.status(), 0) << "program without WEL does not start";
  EXPECT_EQ(f.read(0, 1)[0], 0xFF);
  f.command({0x06});
  f.command({0x04});
  f.command({0x20, 0x00, 0x00, 0x00});
  EXPECT_EQ(f.status(), 0) << "WRDI clears WEL";
  f.command({0x06, 0x00});
  EXPECT_EQ(f.status(), 0) << "WREN must end after its one byte";
  f.command({0x06});
  f.command({0x20, 0x00, 0x00});
  EXPECT_EQ(f.status(), SpiFlash::kWel) << "a sector erase cut short is ignored";
  f.command({0x02, 0x00, 0x00, 0x07, 0x12});
  f.wait_ready();
  EXPECT_EQ(f.read(7, 1)[0], 0x12);
  f.command({0x02, 0x00, 0x00, 0x07, 0xFF});
  EXPECT_EQ(f.status(), 0) << "WEL cleared when the program ended";
  EXPECT_EQ(f.read(7, 1)[0], 0x12);
}

TEST(SpiFlash, PageProgramWrapsInsideThePageAndOnlyClearsBits) {
  FlashBench f;
  std::vector<uint8_t> cmd = {0x02, 0x00, 0x21, 0xF0};
  for (unsigned i = 0; i < 32; ++i) cmd.push_back(static_cast<uint8_t>(0xA0 + i));
  f.command({0x06});
  f.command(cmd);
  f.wait_ready();
  const std::vector<uint8_t> page = f.read(0x2100, 256);
  for (unsigned i = 0; i < 16; ++i) {
    EXPECT_EQ(page[0xF0 + i], 0xA0 + i) << i;
    EXPECT_EQ(page[i], 0xB0 + i) << "wrapped to the page start " << i;
  }
  EXPECT_EQ(page[0x10], 0xFF);
  EXPECT_EQ(f.read(0x2200, 1)[0], 0xFF) << "the next page is untouched";
  f.command({0x06});
  f.command({0x02, 0x00, 0x21, 0x00, 0x0F});
  f.wait_ready();
  EXPECT_EQ(f.read(0x2100, 1)[0], 0xB0 & 0x0F) << "program ANDs into the cell";
}

TEST(SpiFlash, EraseCoversItsAlignedSectorOrBlock) {
  FlashBench f;
  const std::string dir = f411test::temp_dir();
  { std::ofstream(dir + "/img", std::ios::binary) << std::string(0x30000, '\0'); }
  std::string error;
  ASSERT_TRUE(f.flash.load(dir + "/img", error)) << error;
  f.command({0x06});
  f.command({0x20, 0x00, 0x12, 0x34});
  f.wait_ready();
  EXPECT_EQ(f.read(0x0FFF, 3), (std::vector<uint8_t>{0x00, 0xFF, 0xFF}));
  EXPECT_EQ(f.read(0x1FFF, 2), (std::vector<uint8_t>{0xFF, 0x00}));
  f.command({0x06});
  f.command({0xD8, 0x02, 0x80, 0x00});
  f.wait_ready();
  EXPECT_EQ(f.read(0x1FFFF, 2), (std::vector<uint8_t>{0x00, 0xFF}));
  EXPECT_EQ(f.read(0x2FFFF, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(f.flash.contents()[0x30000], 0xFF) << "past the file: erased";
}

TEST(SpiFlash, PowerDownAnswersOnlyReleaseWhichGivesTheDeviceId) {
  FlashBench f;
  f.command({0xB9});
  EXPECT_EQ(f.command({0x9F, 0}), (std::vector<uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(f.command({0xAB, 0, 0, 0, 0}), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x14}));
  EXPECT_EQ(f.command({0x9F, 0}), (std::vector<uint8_t>{0xFF, 0xFF})) << "within tRES1";
  f.soc.advance(SpiFlash::kReleasePs);
  EXPECT_EQ(f.command({0x9F, 0}), (std::vector<uint8_t>{0xFF, 0xEF}));
}

TEST(SpiFlash, LoadRejectsMissingAndOversizedFiles) {
  FlashBench f;
  std::string error;
  EXPECT_FALSE(f.flash.load("/nonexistent/flash.bin", error));
  EXPECT_EQ(error, "cannot read '/nonexistent/flash.bin'");
  const std::string dir = f411test::temp_dir();
  { std::ofstream(dir + "/big", std::ios::binary) << std::string(SpiFlash::kSize + 1, 'x'); }
  EXPECT_FALSE(f.flash.load(dir + "/big", error));
  EXPECT_NE(error.find("the flash holds 2097152"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------
// The images on the simulated board.

struct ImageCase {
  const char* image;
  int exit_code;
};
const ImageCase kImages[] = {
    {"spi_flash_poll", 0},
    {"spi_flash_dma", 0},
    {"spi_flash_nss", 0},
    {"spi_flash_no_af", 1},  // no clock reaches the flash: the ID reads FF FF FF
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.image; }

class SpiFlashImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(SpiFlashImage, ReadsIdErasesProgramsAndReadsBack) {
  const ImageCase& c = GetParam();
  auto sim = f411test::load(std::string("spi/") + c.image);
  const f411::RunResult r = sim->run(f411test::until(500 * kPsPerMs));
  f411test::expect_exit(*sim, r, c.exit_code);
  if (c.exit_code != 0) {
    EXPECT_EQ(f411test::variable(*sim, "jedec_id"), 0xFFFFFFu);
    return;
  }
  EXPECT_EQ(f411test::variable(*sim, "jedec_id"), 0xEF4015u);
  const uint32_t erase_us = f411test::variable(*sim, "erase_us");
  const uint32_t program_us = f411test::variable(*sim, "program_us");
  EXPECT_GE(erase_us, 45000u);
  EXPECT_LT(erase_us, 45100u);
  EXPECT_GE(program_us, 400u);
  EXPECT_LT(program_us, 420u);
  const std::vector<uint8_t>& mem = sim->spi_flash();
  for (unsigned i = 0; i < 256; ++i) ASSERT_EQ(mem[0x1000 + i], uint8_t(i * 7 + 3)) << i;
  EXPECT_EQ(mem[0x1100], 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Spi, SpiFlashImage, ::testing::ValuesIn(kImages));

// ---------------------------------------------------------------------------
// SPI2 as a slave clocked from outside through its pins (spi_slave image).

struct SlaveCase {
  bool cpol, cpha, lsbfirst;
  unsigned bits;
  bool partial_first;  // three bits, then NSS high, before the two frames
  uint32_t mosi[2];
  uint32_t miso[2];  // what the master reads
};
// The image answers 5A C3, 96 0F, 81 7E, BEEF 1234 and 42 24. In case 1 the
// abandoned partial frame took 96 from the TX buffer: the first frame sends
// 0F, and the second, with the TX buffer empty, the word received last.
const SlaveCase kSlaveCases[] = {
    {false, false, false, 8, false, {0xA5, 0x3C}, {0x5A, 0xC3}},
    {false, true, false, 8, true, {0x01, 0x80}, {0x0F, 0x01}},
    {true, false, true, 8, false, {0xC8, 0x13}, {0x81, 0x7E}},
    {true, true, false, 16, false, {0xCAFE, 0x0F0F}, {0xBEEF, 0x1234}},
    {false, false, false, 8, false, {0x99, 0x66}, {0x42, 0x24}},  // by DMA
};

uint32_t Reversed(uint32_t word, unsigned bits) {
  uint32_t out = 0;
  for (unsigned i = 0; i < bits; ++i) out |= ((word >> i) & 1u) << (bits - 1 - i);
  return out;
}

TEST(SpiSlaveImage, OutsideMasterClocksEveryModeThroughThePins) {
  auto sim = f411test::load("spi/spi_slave");
  constexpr uint64_t kHalf = 5 * kPsPerUs;  // half an SCK period
  const auto drive = [&sim](const char* pin, uint64_t at, bool level) {
    ASSERT_TRUE(sim->drive_pin(pin, at, level)) << pin;
  };
  std::vector<std::vector<uint64_t>> captures;  // per case: the capture edges
  uint64_t t = kPsPerMs;
  for (const SlaveCase& c : kSlaveCases) {
    drive("PB12", t, true);
    drive("PB13", t, c.cpol);
    // Clocks while NSS is high reach no slave.
    for (int k = 0; k < 3; ++k) {
      drive("PB15", t + (2 * k + 1) * kHalf, k & 1);
      drive("PB13", t + (2 * k + 1) * kHalf + kHalf / 2, !c.cpol);
      drive("PB13", t + (2 * k + 2) * kHalf, c.cpol);
    }
    t += 8 * kHalf;
    if (c.partial_first) {
      drive("PB12", t, false);
      for (int k = 0; k < 3; ++k) {
        drive("PB13", t + (2 * k + 1) * kHalf, !c.cpol);
        drive("PB13", t + (2 * k + 2) * kHalf, c.cpol);
      }
      t += 8 * kHalf;
      drive("PB12", t, true);
      t += 20 * kHalf;
    }
    drive("PB12", t, false);
    std::vector<uint64_t> edges;
    for (uint32_t word : c.mosi) {
      const uint32_t wire = c.lsbfirst ? Reversed(word, c.bits) : word;
      for (unsigned b = 0; b < c.bits; ++b) {
        const bool bit = (wire >> (c.bits - 1 - b)) & 1u;
        if (!c.cpha) {
          drive("PB15", t + kHalf / 2, bit);
          t += kHalf;
          drive("PB13", t, !c.cpol);
          edges.push_back(t);
          t += kHalf;
          drive("PB13", t, c.cpol);
        } else {
          t += kHalf;
          drive("PB13", t, !c.cpol);
          drive("PB15", t + kHalf / 2, bit);
          t += kHalf;
          drive("PB13", t, c.cpol);
          edges.push_back(t);
        }
      }
      t += 20 * kHalf;  // time for the image to answer between frames
    }
    drive("PB12", t, true);
    captures.push_back(edges);
    t = (t / kPsPerMs + 1) * kPsPerMs;
  }
  const f411::RunResult r = sim->run(f411test::until(t + kPsPerMs));
  f411test::expect_exit(*sim, r, 0);
  ASSERT_EQ(f411test::variable(*sim, "cases_done"), std::size(kSlaveCases));

  // MISO (PB14) as the master samples it at each capture edge.
  const nlohmann::json state = nlohmann::json::parse(sim->state_json({}));
  std::vector<std::pair<uint64_t, bool>> miso;  // (time in ps, level)
  for (const auto& e : state.at("pin_events"))
    if (e.at("pin") == "PB14")
      miso.emplace_back(e.at("time_ns").get<uint64_t>() * 1000, e.at("level").get<int>() != 0);
  const auto miso_at = [&miso](uint64_t at) {
    bool level = false;  // never driven before
    for (const auto& [when, lv] : miso)
      if (when <= at) level = lv;
    return level;
  };
  for (std::size_t i = 0; i < std::size(kSlaveCases); ++i) {
    const SlaveCase& c = kSlaveCases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    for (unsigned f = 0; f < 2; ++f) {
      EXPECT_EQ(f411test::variable(*sim, "rx", static_cast<uint32_t>(2 * i + f)) & 0xFFFF,
                c.mosi[f])
          << "frame " << f << " received";
      uint32_t wire = 0;
      for (unsigned b = 0; b < c.bits; ++b)
        wire = (wire << 1) | (miso_at(captures[i][f * c.bits + b]) ? 1u : 0u);
      EXPECT_EQ(c.lsbfirst ? Reversed(wire, c.bits) : wire, c.miso[f]) << "frame " << f << " sent";
    }
  }
}

TEST(SpiFlashCli, StartsFromTheFileAndKeepsItUnchanged) {
  const std::string dir = f411test::temp_dir();
  const std::string zeros(0x3000, '\0');
  { std::ofstream(dir + "/flash.bin", std::ios::binary) << zeros; }
  const f411test::CommandResult r = f411test::run_f411sim(
      f411test::image("spi/spi_flash_poll") + " --quiet --time 500ms --spi-flash " + dir +
      "/flash.bin --state " + dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(f411test::read_file(dir + "/flash.bin"), zeros);
  const nlohmann::json state = f411test::read_state(dir + "/state.json");
  EXPECT_EQ(state["spi_flash"]["status"], 0) << "idle, WEL clear after the program";
  EXPECT_EQ(state["spi_flash"]["selected"], false);
}

struct RefusedFile {
  const char* what;
  std::string arg;  // under the test's directory unless absolute
  const char* error;
};

TEST(SpiFlashCli, BadFileIsOneLineErrorAndStatusTwo) {
  const std::string dir = f411test::temp_dir();
  { std::ofstream(dir + "/big", std::ios::binary) << std::string(SpiFlash::kSize + 1, '\0'); }
  const RefusedFile cases[] = {
      {"missing", "/nonexistent/flash.bin", "cannot read '/nonexistent/flash.bin'"},
      {"directory", dir, "is a directory"},
      {"too large", dir + "/big", "has 2097153 bytes; the flash holds 2097152"},
      {"empty name", "''", "empty file name"},
  };
  for (const RefusedFile& c : cases) {
    const f411test::CommandResult r = f411test::run_f411sim(f411test::image("spi/spi_flash_poll") +
                                                            " --quiet --spi-flash " + c.arg);
    EXPECT_EQ(r.exit_code, 2) << c.what;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.rfind("f411sim: --spi-flash: ", 0), 0u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
