// I2C1-I2C3 as bus masters: the bus sequence, its flags and its timing on a
// fake board (SB, ADDR, TXE, BTF, RXNE, AF, the reception procedures,
// repeated START, STOP, clock stretching, interrupts, pins); the 24C32
// EEPROM (page wrap, write cycle, reads) and the LPS22HB sensor
// (conversions, one-shot, data rates, schedule); the i2c_* images
// (tests/target/i2c) talking to both through the simulated board; and
// --sensor on the command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/eeprom_24c.h"
#include "devices/i2c.h"
#include "devices/pressure_sensor.h"
#include "fake_soc.h"
#include "simulator.h"
#include "support.h"

namespace {

using f411::Eeprom24c;
using f411::I2c;
using f411::kPsPerMs;
using f411::kPsPerNs;
using f411::kPsPerS;
using f411::kPsPerUs;
using f411::PressureSensor;
using f411test::FakeSoc;
using f411test::variable;

// A target at 0x3C that sends 1, 2, 3... and records what it is given.
struct ScriptTarget : f411::I2cTarget {
  uint8_t address() const override { return 0x3C; }
  bool select(bool read, uint64_t) override {
    selects.push_back(read);
    return true;
  }
  bool write(uint8_t byte, uint64_t) override {
    written.push_back(byte);
    return written.size() <= ack_writes;
  }
  uint8_t read(uint64_t) override { return static_cast<uint8_t>(++reads); }
  void stop(uint64_t) override { ++stops; }
  void reset() override {}
  uint64_t stretch_ps(uint64_t) override {
    ++stretch_asks;
    return stretch;
  }
  uint64_t stretch = 0;  // SCL held low in each byte
  unsigned stretch_asks = 0;
  std::vector<bool> selects;
  std::vector<uint8_t> written;
  std::size_t ack_writes = 1000;
  unsigned reads = 0, stops = 0;
};

// An interface on a fake board at PCLK1 16 MHz, standard mode 100 kHz.
struct Bus {
  FakeSoc soc;
  I2c i2c{soc, "I2C1", 31, 32};
  ScriptTarget target;
  explicit Bus(uint32_t ccr = 80) {
    soc.attach(i2c);
    i2c.reset();
    i2c.attach(target);
    i2c.write(I2c::kCr2, 16, 4);
    i2c.write(I2c::kCcr, ccr, 4);
    i2c.write(I2c::kTrise, 17, 4);  // 1000 ns at 16 MHz, + 1
    i2c.write(I2c::kCr1, I2c::kPe, 4);
  }
  uint32_t sr1() { return i2c.read(I2c::kSr1, 4); }
  uint32_t sr2() { return i2c.read(I2c::kSr2, 4); }
  void cr1_set(uint32_t bits) { i2c.write(I2c::kCr1, i2c.read(I2c::kCr1, 4) | bits, 4); }
  void cr1_clear(uint32_t bits) { i2c.write(I2c::kCr1, i2c.read(I2c::kCr1, 4) & ~bits, 4); }
  // Runs until SR1 shows one of the flags; the time it took.
  uint64_t wait(uint32_t flags, uint64_t limit = 10 * kPsPerMs) {
    const uint64_t t0 = soc.now_ps();
    while (!(i2c.read(I2c::kSr1, 4) & flags) && soc.now_ps() - t0 < limit)
      soc.run_to(std::min(i2c.next_event_ps(), t0 + limit));
    return soc.now_ps() - t0;
  }
  // START and the address byte up to ADDR (left set) or AF.
  uint32_t address(uint8_t byte) {
    cr1_set(I2c::kStart);
    wait(I2c::kSb);
    sr1();
    i2c.write(I2c::kDr, byte, 4);
    return wait(I2c::kAddr | I2c::kAf), sr1();
  }
  void clear_addr() {
    sr1();
    sr2();
  }
};

constexpr uint64_t kPeriod100k = 10 * kPsPerUs;  // 2 x 80 cycles of 16 MHz

// ---------------------------------------------------------------------------
// Bus timing

TEST(I2cBus, SclPeriodFollowsCcrDutyAndPclk1) {
  struct Case {
    const char* what;
    uint32_t ccr, pclk1_hz;
    uint64_t period_ps;
  } const cases[] = {
      {"standard, 100 kHz at 16 MHz", 80, 16000000, 10 * kPsPerUs},
      {"standard, 100 kHz at 42 MHz", 210, 42000000, 10 * kPsPerUs},
      {"fast duty 2, CCR 14 at 16 MHz", I2c::kFs | 14, 16000000, 2625 * kPsPerNs},
      {"fast duty 16/9, CCR 4 at 50 MHz", I2c::kFs | I2c::kDuty | 4, 50000000, 2 * kPsPerUs},
  };
  for (const Case& c : cases) {
    FakeSoc soc;
    f411::ClockTree tree;
    tree.pclk1_hz = c.pclk1_hz;
    soc.set_clocks(tree);
    I2c i2c(soc, "I2C1", 31, 32);
    soc.attach(i2c);
    i2c.reset();
    i2c.write(I2c::kCr2, c.pclk1_hz / 1000000, 4);
    i2c.write(I2c::kCcr, c.ccr, 4);
    EXPECT_EQ(i2c.scl_period_ps(), c.period_ps) << c.what;
    // The start condition takes a period, the address byte nine.
    i2c.write(I2c::kCr1, I2c::kPe | I2c::kStart, 4);
    soc.advance(c.period_ps - 1);
    EXPECT_FALSE(i2c.read(I2c::kSr1, 4) & I2c::kSb) << c.what;
    soc.advance(1);
    EXPECT_TRUE(i2c.read(I2c::kSr1, 4) & I2c::kSb) << c.what;
    i2c.write(I2c::kDr, 0x90, 4);
    soc.advance(9 * c.period_ps - 1);
    EXPECT_FALSE(i2c.read(I2c::kSr1, 4) & I2c::kAf) << c.what;
    soc.advance(1);
    EXPECT_TRUE(i2c.read(I2c::kSr1, 4) & I2c::kAf) << c.what << ": nobody at 0x48";
  }
}

// CCR, TRISE and FREQ checked as START is asked for, at PCLK1 16 MHz.
TEST(I2cBus, TimingOutsideTheModesLimitsIsReportedAtStart) {
  struct Case {
    uint32_t ccr, trise;
    const char* says;  // nullptr: nothing reported
  } const cases[] = {
      {80, 17, nullptr},
      {I2c::kFs | 14, 5, nullptr},
      {80, 2, "TRISE=2 is below the 17 that FREQ=16 MHz and standard mode's 1000 ns"},
      {I2c::kFs | 14, 4, "TRISE=4 is below the 5 that FREQ=16 MHz and fast mode's 300 ns"},
      {60, 17, "SCL at 133 kHz from CCR and PCLK1, above standard mode's 100 kHz"},
      {I2c::kFs | 10, 17, "SCL at 533 kHz from CCR and PCLK1, above fast mode's 400 kHz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CCR " + std::to_string(c.ccr) + " TRISE " + std::to_string(c.trise));
    Bus b(c.ccr);
    b.i2c.write(I2c::kCr1, 0, 4);
    b.i2c.write(I2c::kTrise, c.trise, 4);
    b.i2c.write(I2c::kCr1, I2c::kPe, 4);
    EXPECT_TRUE(b.soc.reports.empty()) << "nothing before START";
    b.cr1_set(I2c::kStart);
    ASSERT_EQ(b.soc.reports.size(), c.says ? 1u : 0u);
    if (c.says) EXPECT_NE(b.soc.reports[0].find(c.says), std::string::npos) << b.soc.reports[0];
  }
}

// A target holding SCL low delays each byte, and the flag that ends it, by
// as long as it holds it.
TEST(I2cBus, TargetStretchingDelaysEachByteAndItsFlag) {
  for (const uint64_t stretch : {uint64_t{0}, 35 * kPsPerUs}) {
    SCOPED_TRACE(stretch);
    Bus w;
    w.target.stretch = stretch;
    w.cr1_set(I2c::kStart);
    w.wait(I2c::kSb);
    w.sr1();
    w.i2c.write(I2c::kDr, 0x3C << 1, 4);
    EXPECT_EQ(w.wait(I2c::kAddr), 9 * kPeriod100k + stretch) << "address";
    w.clear_addr();
    w.i2c.write(I2c::kDr, 0x11, 4);
    EXPECT_EQ(w.wait(I2c::kBtf), 9 * kPeriod100k + stretch) << "byte written";
    EXPECT_EQ(w.target.stretch_asks, 2u) << "once per byte";

    Bus r;
    r.target.stretch = stretch;
    ASSERT_TRUE(r.address(0x3C << 1 | 1) & I2c::kAddr);
    r.cr1_set(I2c::kAck);
    r.clear_addr();
    EXPECT_EQ(r.wait(I2c::kRxne), 9 * kPeriod100k + stretch) << "byte read";
    EXPECT_EQ(r.i2c.read(I2c::kDr, 4), 1u);
  }
}

// ---------------------------------------------------------------------------
// The master sequence and its flags

TEST(I2cBus, StartGivesSbWithMslAndBusyClearedBySr1ReadThenDrWrite) {
  Bus b;
  EXPECT_EQ(b.sr2() & (I2c::kMsl | I2c::kBusy), 0u);
  b.cr1_set(I2c::kStart);
  EXPECT_EQ(b.wait(I2c::kSb), kPeriod100k);
  EXPECT_EQ(b.sr2() & (I2c::kMsl | I2c::kBusy), I2c::kMsl | I2c::kBusy);
  EXPECT_FALSE(b.i2c.read(I2c::kCr1, 4) & I2c::kStart) << "cleared once sent";
  // A DR write without the SR1 read first leaves SB set and sends nothing.
  Bus c;
  c.cr1_set(I2c::kStart);
  c.soc.advance(kPeriod100k);
  c.i2c.write(I2c::kDr, 0x3C << 1, 4);
  c.soc.advance(20 * kPeriod100k);
  EXPECT_TRUE(c.sr1() & I2c::kSb);
  EXPECT_TRUE(c.target.selects.empty());
  c.i2c.write(I2c::kDr, 0x3C << 1, 4);  // now after the SR1 read
  EXPECT_FALSE(c.sr1() & I2c::kSb);
  EXPECT_EQ(c.wait(I2c::kAddr), 9 * kPeriod100k);
  EXPECT_EQ(c.target.selects, std::vector<bool>{false});
}

TEST(I2cBus, AddrHoldsTheBusUntilSr1ThenSr2AreRead) {
  Bus b;
  ASSERT_TRUE(b.address(0x3C << 1) & I2c::kAddr);
  EXPECT_TRUE(b.sr2() & I2c::kTra) << "write address: transmitter";
  // The SR2 read above came after an SR1 read: ADDR is clear, TXE set.
  EXPECT_EQ(b.sr1() & (I2c::kAddr | I2c::kTxe), I2c::kTxe);

  // Reaching ADDR without an SR1 read: SR2 alone does not clear it.
  Bus r;
  r.cr1_set(I2c::kStart);
  r.soc.advance(kPeriod100k);
  r.sr1();
  r.i2c.write(I2c::kDr, 0x3C << 1 | 1, 4);
  r.soc.advance(9 * kPeriod100k);
  r.sr2();
  EXPECT_TRUE(r.sr1() & I2c::kAddr);
  // Stretched: no byte is clocked while ADDR is set.
  r.soc.advance(kPsPerMs);
  EXPECT_EQ(r.target.reads, 0u);
  r.sr2();  // after the SR1 read above
  EXPECT_FALSE(r.sr1() & I2c::kAddr);
  EXPECT_EQ(r.wait(I2c::kRxne), 9 * kPeriod100k) << "reception starts";
  EXPECT_FALSE(r.sr2() & I2c::kTra);
}

TEST(I2cBus, TransmitterTxeThenBtfWhenDrAndShiftRegisterAreEmpty) {
  Bus b;
  ASSERT_TRUE(b.address(0x3C << 1) & I2c::kAddr);
  b.clear_addr();
  b.i2c.write(I2c::kDr, 0x11, 4);  // straight to the shift register
  EXPECT_TRUE(b.sr1() & I2c::kTxe);
  b.i2c.write(I2c::kDr, 0x22, 4);  // waits in DR
  EXPECT_FALSE(b.sr1() & I2c::kTxe);
  EXPECT_EQ(b.wait(I2c::kTxe), 9 * kPeriod100k);
  EXPECT_FALSE(b.sr1() & I2c::kBtf);
  EXPECT_EQ(b.wait(I2c::kBtf), 9 * kPeriod100k);
  EXPECT_EQ(b.target.written, (std::vector<uint8_t>{0x11, 0x22}));
  // Held: BTF stays and nothing moves until software acts.
  b.soc.advance(kPsPerMs);
  EXPECT_TRUE(b.sr1() & I2c::kBtf);
  // A repeated START after BTF: SB again one period later, BUSY kept.
  b.cr1_set(I2c::kStart);
  EXPECT_EQ(b.wait(I2c::kSb), kPeriod100k);
  EXPECT_TRUE(b.sr2() & I2c::kBusy);
  b.i2c.write(I2c::kDr, 0x3C << 1 | 1, 4);
  EXPECT_TRUE(b.wait(I2c::kAddr) > 0);
  EXPECT_EQ(b.target.selects, (std::vector<bool>{false, true}));
  EXPECT_EQ(b.target.stops, 0u) << "no STOP between them";
}

TEST(I2cBus, NackedDataByteSetsAfAndStopFreesTheBus) {
  Bus b;
  b.target.ack_writes = 1;
  b.i2c.write(I2c::kCr2, 16 | I2c::kIterren, 4);
  ASSERT_TRUE(b.address(0x3C << 1) & I2c::kAddr);
  b.clear_addr();
  b.i2c.write(I2c::kDr, 1, 4);
  b.i2c.write(I2c::kDr, 2, 4);
  b.i2c.write(I2c::kDr, 3, 4);  // overwrites the waiting byte 2
  b.soc.pended.clear();
  b.wait(I2c::kAf, 40 * kPeriod100k);
  EXPECT_TRUE(b.sr1() & I2c::kAf);
  EXPECT_EQ(b.target.written, (std::vector<uint8_t>{1, 3}));
  ASSERT_FALSE(b.soc.pended.empty());
  for (int p : b.soc.pended) EXPECT_EQ(p, 16 + 32) << "the error interrupt only";
  b.soc.advance(kPsPerMs);
  EXPECT_EQ(b.target.written.size(), 2u) << "nothing sent after the NACK";
  b.i2c.write(I2c::kSr1, ~I2c::kAf, 4);
  EXPECT_FALSE(b.sr1() & I2c::kAf);
  b.cr1_set(I2c::kStop);
  b.soc.advance(kPeriod100k);
  EXPECT_EQ(b.sr2() & (I2c::kMsl | I2c::kBusy), 0u);
  EXPECT_FALSE(b.i2c.read(I2c::kCr1, 4) & I2c::kStop);
  EXPECT_EQ(b.target.stops, 1u);
}

// The reception procedures: each ends with the last byte NACKed, so the
// target sends exactly n bytes, and STOP frees the bus.
TEST(I2cBus, ReceptionOf1_2_3AndNBytesNacksTheLast) {
  for (const unsigned n : {1u, 2u, 3u, 6u}) {
    Bus b;
    ASSERT_TRUE(b.address(0x3C << 1 | 1) & I2c::kAddr) << n;
    std::vector<uint8_t> got;
    if (n == 1) {
      b.cr1_clear(I2c::kAck);
      b.clear_addr();
      b.cr1_set(I2c::kStop);
      b.wait(I2c::kRxne);
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
    } else if (n == 2) {
      b.cr1_clear(I2c::kAck);
      b.cr1_set(I2c::kPos);
      b.clear_addr();
      EXPECT_EQ(b.wait(I2c::kBtf), 18 * kPeriod100k);
      b.cr1_set(I2c::kStop);
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
    } else {
      b.cr1_set(I2c::kAck);
      b.clear_addr();
      for (unsigned left = n; left > 3; --left) {
        b.wait(I2c::kRxne);
        got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
      }
      b.wait(I2c::kBtf);
      b.cr1_clear(I2c::kAck);
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
      b.cr1_set(I2c::kStop);
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
      b.wait(I2c::kRxne);
      got.push_back(static_cast<uint8_t>(b.i2c.read(I2c::kDr, 4)));
    }
    b.soc.advance(20 * kPeriod100k);
    std::vector<uint8_t> want;
    for (unsigned i = 1; i <= n; ++i) want.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(got, want) << n;
    EXPECT_EQ(b.target.reads, n) << n << " bytes: the last one NACKed";
    EXPECT_EQ(b.sr2() & I2c::kBusy, 0u) << n;
    EXPECT_EQ(b.sr1() & (I2c::kRxne | I2c::kBtf), 0u) << n;
  }
}

// STOP asked for while ADDR is set waits for ADDR to clear; a receiver
// then takes one byte before it, a transmitter none.
TEST(I2cBus, StopAskedWhileAddrIsSetWaitsForAddrToClear) {
  for (const bool read : {false, true}) {
    Bus b;
    ASSERT_TRUE(b.address(static_cast<uint8_t>(0x3C << 1 | read)) & I2c::kAddr);
    b.cr1_clear(I2c::kAck);
    b.cr1_set(I2c::kStop);
    b.soc.advance(kPsPerMs);
    EXPECT_TRUE(b.sr2() & I2c::kBusy) << read;  // the SR1 read before armed this SR2 read
    EXPECT_EQ(b.target.stops, 0u) << read;
    EXPECT_FALSE(b.sr1() & I2c::kAddr) << read;
    b.soc.advance(read ? 10 * kPeriod100k : kPeriod100k);
    EXPECT_EQ(b.sr2() & I2c::kBusy, 0u) << read;
    EXPECT_EQ(b.target.stops, 1u) << read;
    EXPECT_EQ(b.target.reads, read ? 1u : 0u) << read;
    EXPECT_TRUE(b.target.written.empty()) << read;
  }
}

TEST(I2cBus, ReceiverStretchesWithBtfWhileDrIsUnread) {
  Bus b;
  ASSERT_TRUE(b.address(0x3C << 1 | 1) & I2c::kAddr);
  b.cr1_set(I2c::kAck);
  b.clear_addr();
  EXPECT_EQ(b.wait(I2c::kRxne), 9 * kPeriod100k);
  EXPECT_EQ(b.wait(I2c::kBtf), 9 * kPeriod100k);
  b.soc.advance(kPsPerMs);
  EXPECT_EQ(b.target.reads, 2u) << "held: DR and the shift register full";
  EXPECT_EQ(b.i2c.read(I2c::kDr, 4), 1u);
  EXPECT_FALSE(b.sr1() & I2c::kBtf);
  EXPECT_TRUE(b.sr1() & I2c::kRxne) << "byte 2 moved up";
  b.soc.advance(9 * kPeriod100k);
  EXPECT_EQ(b.target.reads, 3u) << "the bus went on";
}

TEST(I2cBus, EventInterruptsFollowItevtenAndItbufen) {
  struct Case {
    uint32_t cr2_bits;
    bool on_sb, on_txe;
  } const cases[] = {
      {0, false, false},
      {I2c::kItevten, true, false},
      {I2c::kItevten | I2c::kItbufen, true, true},
      {I2c::kItbufen, false, false},
  };
  for (const Case& c : cases) {
    Bus b;
    b.i2c.write(I2c::kCr2, 16 | c.cr2_bits, 4);
    b.cr1_set(I2c::kStart);
    b.soc.pended.clear();
    b.wait(I2c::kSb);
    EXPECT_EQ(!b.soc.pended.empty() && b.soc.pended.back() == 16 + 31, c.on_sb) << c.cr2_bits;
    b.sr1();
    b.i2c.write(I2c::kDr, 0x3C << 1, 4);
    b.wait(I2c::kAddr);
    b.soc.pended.clear();
    b.clear_addr();  // TXE sets: the transmitter asks for data
    EXPECT_EQ(!b.soc.pended.empty(), c.on_txe) << c.cr2_bits;
  }
}

TEST(I2cBus, WithoutItsPinsStartDoesNothingOnTheBus) {
  struct Case {
    const char* what;
    int scl_af, sda_af;  // on PB6 and PB7
    bool works;
  } const cases[] = {
      {"both AF4", 4, 4, true},
      {"SDA not in AF", 4, -1, false},
      {"wrong AF", 7, 7, false},
  };
  for (const Case& c : cases) {
    Bus b;
    b.i2c.pin_function = [&c](char port, int pin) {
      if (port == 'B' && pin == 6) return c.scl_af;
      if (port == 'B' && pin == 7) return c.sda_af;
      return -1;
    };
    b.cr1_set(I2c::kStart);
    b.soc.advance(kPsPerMs);
    EXPECT_EQ((b.sr1() & I2c::kSb) != 0, c.works) << c.what;
    EXPECT_EQ((b.sr2() & I2c::kBusy) != 0, c.works) << c.what;
    EXPECT_EQ(b.soc.reports.size(), c.works ? 0u : 1u) << c.what;
  }
}

// SMBus, PEC, NOSTRETCH, slave addressing and 10-bit headers are reported
// once each; the master transfer goes on as a plain I2C one.
TEST(I2cBus, LeftOutFeaturesAreReportedOnce) {
  const struct {
    uint32_t cr1, oar1;
    uint8_t header;  // the address byte sent
    const char* says;
  } cases[] = {
      {I2c::kSmbus, 0, 0x3C << 1, "SMBus mode (SMBUS) is not modelled"},
      {I2c::kAlert, 0, 0x3C << 1, "SMBus alert (ALERT) is not modelled"},
      {I2c::kEnpec, 0, 0x3C << 1, "packet error checking (ENPEC, PEC) is not modelled"},
      {I2c::kNostretch, 0, 0x3C << 1, "NOSTRETCH, a slave-mode setting) is not modelled"},
      {I2c::kAck, 0x42 << 1, 0x3C << 1, "slave mode is not modelled"},
      {0, 0, 0xF0, "10-bit addressing is not modelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Bus b;
    b.i2c.write(I2c::kOar1, c.oar1, 4);
    for (int i = 0; i < 2; ++i) b.i2c.write(I2c::kCr1, I2c::kPe | c.cr1, 4);
    b.address(c.header);
    ASSERT_EQ(b.soc.reports.size(), 1u);
    EXPECT_NE(b.soc.reports[0].find(c.says), std::string::npos) << b.soc.reports[0];
  }
}

TEST(I2cBus, ClearingPeAbortsTheTransferAndSwrstResets) {
  Bus b;
  ASSERT_TRUE(b.address(0x3C << 1) & I2c::kAddr);
  b.i2c.write(I2c::kCr1, 0, 4);
  EXPECT_EQ(b.sr2(), 0u);
  EXPECT_EQ(b.sr1(), 0u);
  EXPECT_EQ(b.i2c.next_event_ps(), f411::kNever);
  b.i2c.write(I2c::kCr1, I2c::kPe | I2c::kStart, 4);
  b.i2c.write(I2c::kCr1, I2c::kSwrst, 4);
  EXPECT_EQ(b.i2c.next_event_ps(), f411::kNever);
  EXPECT_EQ(b.i2c.read(I2c::kCcr, 4), 0u);
}

// ---------------------------------------------------------------------------
// EEPROM

struct EepromWrite {
  Eeprom24c e;
  uint64_t t = 0;
  void write(uint16_t at, const std::vector<uint8_t>& data) {
    ASSERT_TRUE(e.select(false, t));
    e.write(static_cast<uint8_t>(at >> 8), t);
    e.write(static_cast<uint8_t>(at), t);
    for (uint8_t d : data) e.write(d, t);
    e.stop(t);
  }
  std::vector<uint8_t> read(uint16_t at, unsigned n) {
    EXPECT_TRUE(e.select(false, t));
    e.write(static_cast<uint8_t>(at >> 8), t);
    e.write(static_cast<uint8_t>(at), t);
    EXPECT_TRUE(e.select(true, t));  // repeated START
    std::vector<uint8_t> out;
    for (unsigned i = 0; i < n; ++i) out.push_back(e.read(t));
    e.stop(t);
    return out;
  }
};

TEST(Eeprom24c, PageWriteWrapsInsideItsPage) {
  struct Case {
    uint16_t at;
    unsigned bytes;
    uint16_t first_changed, wrapped_to;  // where byte 0 lands, where the wrap lands
  } const cases[] = {
      {0x0010, 20, 0x0010, 0x0000},  // 16 to the page's end, 4 from its start
      {0x0FFE, 3, 0x0FFE, 0x0FE0},   // last page
      {0x0120, 40, 0x0120, 0x0120},  // 40 bytes into 32: the first 8 overwritten
  };
  for (const Case& c : cases) {
    EepromWrite w;
    std::vector<uint8_t> data;
    for (unsigned i = 0; i < c.bytes; ++i) data.push_back(static_cast<uint8_t>(0x40 + i));
    w.write(c.at, data);
    const auto& m = w.e.contents();
    const uint16_t page = c.at & ~31u;
    for (unsigned i = 0; i < c.bytes; ++i) {
      const uint16_t where = page + (c.at - page + i) % 32;
      if (i + 32 < c.bytes) continue;  // overwritten later in the same write
      EXPECT_EQ(m[where], data[i]) << std::hex << c.at << " byte " << i;
    }
    EXPECT_EQ(m[c.wrapped_to], c.bytes > 32 ? data[32] : data[32 - (c.at & 31u)]);
    // Outside the page nothing changed.
    for (uint32_t a = 0; a < Eeprom24c::kSize; ++a)
      if ((a & ~31u) != page) {
        ASSERT_EQ(m[a], 0xFF) << std::hex << a;
      }
  }
}

TEST(Eeprom24c, WriteCycleRefusesTheAddressFor5ms) {
  EepromWrite w;
  w.t = 7 * kPsPerMs;
  w.write(0x0200, {1, 2, 3});
  EXPECT_FALSE(w.e.select(false, w.t));
  EXPECT_FALSE(w.e.select(true, w.t + Eeprom24c::kWriteCyclePs - 1));
  EXPECT_TRUE(w.e.select(true, w.t + Eeprom24c::kWriteCyclePs));
  w.e.stop(w.t + Eeprom24c::kWriteCyclePs);
  // The address bytes alone set the counter: no write cycle.
  w.t += Eeprom24c::kWriteCyclePs;
  ASSERT_TRUE(w.e.select(false, w.t));
  w.e.write(0x02, w.t);
  w.e.write(0x01, w.t);
  w.e.stop(w.t);
  EXPECT_TRUE(w.e.select(true, w.t)) << "current-address read right away";
  EXPECT_EQ(w.e.read(w.t), 2);
  EXPECT_EQ(w.e.read(w.t), 3);
  EXPECT_EQ(w.e.read(w.t), 0xFF);
  w.e.stop(w.t);
}

TEST(Eeprom24c, SequentialReadRollsOverAndRepeatedStartAbandonsAWrite) {
  EepromWrite w;
  w.write(0x0FFF, {0x5A});
  w.t += Eeprom24c::kWriteCyclePs;
  w.write(0x0000, {0xA5});
  w.t += Eeprom24c::kWriteCyclePs;
  EXPECT_EQ(w.read(0x0FFF, 2), (std::vector<uint8_t>{0x5A, 0xA5}));
  // Data then a repeated START instead of STOP: nothing is written.
  ASSERT_TRUE(w.e.select(false, w.t));
  for (uint8_t b : {0x00, 0x40, 0x77}) w.e.write(b, w.t);
  ASSERT_TRUE(w.e.select(true, w.t));
  w.e.stop(w.t);
  EXPECT_EQ(w.e.contents()[0x40], 0xFF);
  EXPECT_TRUE(w.e.select(false, w.t)) << "no write cycle started";
}

// ---------------------------------------------------------------------------
// Pressure sensor

uint8_t reg_read(PressureSensor& s, uint8_t reg, uint64_t t) {
  s.select(false, t);
  s.write(reg, t);
  s.select(true, t);
  const uint8_t v = s.read(t);
  s.stop(t);
  return v;
}
void reg_write(PressureSensor& s, uint8_t reg, uint8_t v, uint64_t t) {
  s.select(false, t);
  s.write(reg, t);
  s.write(v, t);
  s.stop(t);
}

TEST(PressureSensor, ConversionsGiveHpaTimes4096AndDegreesTimes100) {
  struct Case {
    double hpa, celsius;
    uint32_t press_raw;  // 24 bits
    uint16_t temp_raw;
  } const cases[] = {
      {1013.25, 21.5, 4150272, 2150},
      {260, -40, 1064960, static_cast<uint16_t>(-4000)},
      {1260, 85, 5160960, 8500},
      {999.999, -0.004, 4095996, 0},
  };
  for (const Case& c : cases) {
    PressureSensor s;
    ASSERT_TRUE(s.set_reading(PressureSensor::Quantity::kPressure, c.hpa, 0));
    ASSERT_TRUE(s.set_reading(PressureSensor::Quantity::kTemperature, c.celsius, 0));
    reg_write(s, PressureSensor::kCtrlReg2, PressureSensor::kIfAddInc | PressureSensor::kOneShot,
              0);
    const uint64_t done = PressureSensor::kConversionPs;
    EXPECT_EQ(reg_read(s, PressureSensor::kStatus, done - 1), 0) << c.hpa;
    EXPECT_EQ(reg_read(s, PressureSensor::kStatus, done), 3) << c.hpa;
    EXPECT_EQ(reg_read(s, PressureSensor::kCtrlReg2, done), PressureSensor::kIfAddInc)
        << "ONE_SHOT clears";
    // Five bytes by auto-increment from PRESS_OUT_XL.
    s.select(false, done);
    s.write(PressureSensor::kPressOutXl, done);
    s.select(true, done);
    uint8_t b[5];
    for (uint8_t& x : b) x = s.read(done);
    s.stop(done);
    EXPECT_EQ(b[0] | b[1] << 8 | b[2] << 16, c.press_raw) << c.hpa;
    EXPECT_EQ(static_cast<uint16_t>(b[3] | b[4] << 8), c.temp_raw) << c.celsius;
    EXPECT_EQ(reg_read(s, PressureSensor::kStatus, done), 0) << "both _H bytes read";
  }
}

TEST(PressureSensor, WhoAmIRangesAndTheSchedule) {
  PressureSensor s;
  EXPECT_EQ(reg_read(s, PressureSensor::kWhoAmI, 0), 0xB1);
  using Q = PressureSensor::Quantity;
  EXPECT_FALSE(s.set_reading(Q::kPressure, 259.9, 0));
  EXPECT_FALSE(s.set_reading(Q::kPressure, 1260.1, 0));
  EXPECT_FALSE(s.set_reading(Q::kTemperature, -40.5, 0));
  EXPECT_FALSE(s.set_reading(Q::kTemperature, 85.5, 0));
  EXPECT_DOUBLE_EQ(s.reading(Q::kPressure, 0), 1013.25);
  ASSERT_TRUE(s.set_reading(Q::kPressure, 1000, 2 * kPsPerS));
  ASSERT_TRUE(s.set_reading(Q::kPressure, 900, 0));
  EXPECT_DOUBLE_EQ(s.reading(Q::kPressure, 2 * kPsPerS - 1), 900);
  EXPECT_DOUBLE_EQ(s.reading(Q::kPressure, 2 * kPsPerS), 1000);
  // WHO_AM_I and the outputs are read-only.
  reg_write(s, PressureSensor::kWhoAmI, 0x12, 0);
  EXPECT_EQ(reg_read(s, PressureSensor::kWhoAmI, 0), 0xB1);
}

TEST(PressureSensor, ContinuousModeSamplesAtItsDataRateAndFlagsOverruns) {
  PressureSensor s;
  const uint64_t t0 = 3 * kPsPerMs;
  reg_write(s, PressureSensor::kCtrlReg1, 2u << 4, t0);  // ODR 10 Hz
  const uint64_t period = kPsPerS / 10;
  EXPECT_EQ(reg_read(s, PressureSensor::kStatus, t0 + period - 1), 0);
  EXPECT_EQ(reg_read(s, PressureSensor::kStatus, t0 + period),
            PressureSensor::kPDa | PressureSensor::kTDa);
  EXPECT_EQ(
      reg_read(s, PressureSensor::kStatus, t0 + 2 * period),
      PressureSensor::kPDa | PressureSensor::kTDa | PressureSensor::kPOr | PressureSensor::kTOr);
  // Power-down stops the conversions.
  reg_write(s, PressureSensor::kCtrlReg1, 0, t0 + 2 * period);
  reg_read(s, PressureSensor::kPressOutH, t0 + 2 * period);
  reg_read(s, PressureSensor::kTempOutH, t0 + 2 * period);
  EXPECT_EQ(reg_read(s, PressureSensor::kStatus, t0 + 10 * period), 0);
}

// ---------------------------------------------------------------------------
// The images on the simulated board

uint8_t byte_of(const f411::Simulator& sim, const std::string& array, unsigned i) {
  return static_cast<uint8_t>(variable(sim, array, i / 4) >> (8 * (i % 4)));
}

struct ImageCase {
  const char* image;
  uint64_t period_ps;  // SCL period at 16 MHz
};

class I2cImage : public testing::TestWithParam<ImageCase> {};

TEST_P(I2cImage, TalksToTheEepromAndTheSensor) {
  const ImageCase& c = GetParam();
  auto sim = f411test::load(std::string("i2c/") + c.image);
  std::string error;
  ASSERT_TRUE(sim->set_sensor("pressure", 987.5, 0, error)) << error;
  ASSERT_TRUE(sim->set_sensor("temperature", 21.5, 0, error)) << error;
  const f411::RunResult r = sim->run(f411test::until(2 * kPsPerS));
  f411test::expect_exit(*sim, r, 0);
  EXPECT_EQ(variable(*sim, "passed"), 0xFFFu) << std::hex << variable(*sim, "passed");

  // Acknowledge polling: each poll is a start condition, the address byte
  // and a stop condition (11 periods) plus the core's work; together they
  // span the 5 ms write cycle.
  const uint32_t polls = variable(*sim, "ack_polls");
  const double cycle_ms = variable(*sim, "write_cycle_cycles") / 16000.0;
  EXPECT_GE(cycle_ms, 5.0);
  EXPECT_LT(cycle_ms, 5.0 + 2 * 11 * c.period_ps / 1e9);
  EXPECT_GE(polls, 2u);
  EXPECT_LE(polls, Eeprom24c::kWriteCyclePs / (11 * c.period_ps) + 2);
  EXPECT_GE(variable(*sim, "dma_ack_polls"), 2u);

  // Page 0: bytes 0-15 of the write at 0x10-0x1F, 16-19 wrapped to 0-3.
  for (unsigned i = 0; i < 32; ++i) {
    const uint8_t want = i < 4 ? 0xA0 + 16 + i : i < 16 ? 0xFF : 0xA0 + (i - 16);
    EXPECT_EQ(byte_of(*sim, "wrapped", i), want) << i;
  }
  const std::vector<uint8_t> eeprom = sim->eeprom_contents();
  for (unsigned i = 0; i < 32; ++i) EXPECT_EQ(eeprom[0x100 + i], static_cast<uint8_t>(i * 7 + 3));
  EXPECT_EQ(eeprom[0x120], 0xFF);

  EXPECT_EQ(variable(*sim, "who_am_i"), 0xB1u);
  EXPECT_EQ(variable(*sim, "press_raw"), static_cast<uint32_t>(987.5 * 4096));
  EXPECT_EQ(variable(*sim, "temp_raw"), 2150u);
  EXPECT_EQ(variable(*sim, "af_sr1") & (I2c::kAf | I2c::kAddr), I2c::kAf);
  EXPECT_EQ(variable(*sim, "busy_after_stop"), 0u);
  EXPECT_TRUE(sim->faults_seen().empty()) << sim->faults_seen().front();
}

INSTANTIATE_TEST_SUITE_P(Pins, I2cImage,
                         testing::Values(ImageCase{"i2c_bus_pb89", 10 * kPsPerUs},
                                         ImageCase{"i2c_bus_pb67", 2625 * kPsPerNs}),
                         [](const auto& info) { return std::string(info.param.image); });

TEST(I2cImageUnrouted, StartWithoutPinsNeverSetsSb) {
  auto sim = f411test::load("i2c/i2c_unrouted");
  const f411::RunResult r = sim->run(f411test::until(5 * kPsPerS));
  f411test::expect_exit(*sim, r, 0);
  EXPECT_EQ(variable(*sim, "unrouted_sr1") & I2c::kSb, 0u);
  EXPECT_EQ(variable(*sim, "unrouted_sr2") & I2c::kBusy, 0u);
}

// Each interface on its own pins and interrupt lines: I2C1 reads the
// sensor's WHO_AM_I through its event interrupt; I2C2 and I2C3 have nobody
// on their buses and end in their error interrupt with AF.
TEST(I2cImageIrq, EachInterfaceUsesItsOwnPinsAndLines) {
  struct Case {
    const char* image;
    uint32_t done, value, er_count;
    uint32_t min_events;  // SB, ADDR, BTF, SB, ADDR, RXNE
  } const cases[] = {
      {"i2c_irq_1", 1, 0xB1, 0, 6},
      {"i2c_irq_2", 2, 0, 1, 1},
      {"i2c_irq_3", 2, 0, 1, 1},
  };
  for (const Case& c : cases) {
    auto sim = f411test::load(std::string("i2c/") + c.image);
    const f411::RunResult r = sim->run(f411test::until(kPsPerS));
    f411test::expect_exit(*sim, r, 0);
    EXPECT_EQ(variable(*sim, "done"), c.done) << c.image;
    EXPECT_EQ(variable(*sim, "value"), c.value) << c.image;
    EXPECT_EQ(variable(*sim, "er_count"), c.er_count) << c.image;
    EXPECT_GE(variable(*sim, "ev_count"), c.min_events) << c.image;
    EXPECT_EQ(variable(*sim, "stray"), 0u) << c.image << ": another interface's line";
    EXPECT_EQ((variable(*sim, "er_sr1") & I2c::kAf) != 0, c.er_count > 0) << c.image;
  }
}

// ---------------------------------------------------------------------------
// --sensor

// The image converts once, some milliseconds in, and exits soon after: the
// pressure set from 1 ms on is the one it reads, the temperature set from
// 1 s on is not there yet, in the image or in the state at its exit.
TEST(I2cCli, SensorValuesReachTheImage) {
  const std::string dir = f411test::temp_dir();
  const f411test::CommandResult r = f411test::run_f411sim(
      f411test::image("i2c/i2c_bus_pb89") +
      " --quiet --time 2s --sensor pressure=900,temperature=-12.25 --sensor pressure=1100.5@1ms "
      "--sensor temperature=30@1s --read press_raw --read temp_raw --state " +
      dir + "/state.json");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = f411test::read_state(dir + "/state.json");
  EXPECT_EQ(state["i2c1_bus"]["pressure_hpa"], 1100.5);
  EXPECT_EQ(state["i2c1_bus"]["temperature_c"], -12.25);
  EXPECT_EQ(state["i2c1_bus"]["eeprom_writing"], false);
  EXPECT_NE(r.err.find("press_raw = " + std::to_string(static_cast<uint32_t>(1100.5 * 4096))),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("temp_raw = " + std::to_string(static_cast<uint16_t>(-1225))),
            std::string::npos)
      << r.err;
}

TEST(I2cCli, BadSensorValuesAreOneLineErrors) {
  struct Case {
    const char* arg;
    const char* says;
  } const cases[] = {
      {"pressure=abc", "malformed"},       {"pressure=", "malformed"},
      {"pressure", "malformed"},           {"pressure=1000@soon", "malformed"},
      {"pressure=2000", "260-1260"},       {"temperature=-41", "-40-85"},
      {"humidity=50", "unknown quantity"}, {"pressure=1000,", "malformed"},
  };
  for (const Case& c : cases) {
    const f411test::CommandResult r = f411test::run_f411sim(
        f411test::image("i2c/i2c_bus_pb89") + " --quiet --time 1ms --sensor '" + c.arg + "'");
    EXPECT_NE(r.exit_code, 0) << c.arg;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arg << ": " << r.err;
    EXPECT_EQ(f411test::lines_of(r.err).size(), 1u) << c.arg << ": " << r.err;
  }
}

}  // namespace
