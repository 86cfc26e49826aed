// DMA1/DMA2: the controller against a small memory map (SRAM, a read-only
// flash and one peripheral data register), and DMA2 copying memory to
// memory on the simulated chip in every width and FIFO mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "devices/dma.h"
#include "fake_soc.h"
#include "register_fields.h"
#include "support.h"

namespace {

using f411::Dma;
using f411::DmaRequest;

constexpr uint32_t kSram = 0x20000000, kFlash = 0x08000000, kPeriphDr = 0x40011004;
constexpr uint32_t kSramBytes = 4096;

// SRAM and flash as byte arrays; the peripheral register hands out `rx`
// bytes on reads and collects writes in `tx`. Every access is logged with
// its time.
class BusSoc : public f411test::FakeSoc {
 public:
  struct Access {
    uint64_t t;
    uint32_t addr;
    unsigned size;
    bool write;
  };
  std::vector<uint8_t> sram = std::vector<uint8_t>(kSramBytes, 0xEE);
  std::vector<uint8_t> flash = std::vector<uint8_t>(256, 0);
  std::deque<uint32_t> rx;
  std::vector<uint32_t> tx;
  std::vector<Access> log;

  bool dma_read(uint32_t addr, unsigned size, uint32_t& v) override {
    log.push_back({now_ps(), addr, size, false});
    if (addr == kPeriphDr) {
      v = rx.empty() ? 0 : rx.front();
      if (!rx.empty()) rx.pop_front();
      return true;
    }
    const uint8_t* p = memory(addr, size);
    if (!p) return false;
    v = 0;
    std::memcpy(&v, p, size);
    return true;
  }
  bool dma_write(uint32_t addr, unsigned size, uint32_t v) override {
    log.push_back({now_ps(), addr, size, true});
    if (addr == kPeriphDr) {
      tx.push_back(v);
      return true;
    }
    if (addr < kSram || addr - kSram + size > kSramBytes) return false;  // flash: read only
    std::memcpy(&sram[addr - kSram], &v, size);
    return true;
  }

 private:
  uint8_t* memory(uint32_t addr, unsigned size) {
    if (addr >= kSram && addr - kSram + size <= kSramBytes) return &sram[addr - kSram];
    if (addr >= kFlash && addr - kFlash + size <= flash.size()) return &flash[addr - kFlash];
    return nullptr;
  }
};

uint32_t Cr(uint32_t dir, unsigned psize, unsigned msize, uint32_t extra = 0,
            unsigned channel = 0) {
  return dir << Dma::kDirShift | psize << Dma::kPsizeShift | msize << Dma::kMsizeShift |
         channel << Dma::kChselShift | extra;
}

struct Rig {
  BusSoc soc;
  Dma dma2{soc, 2};
  Dma dma1{soc, 1};
  Rig() {
    soc.attach(dma2);
    soc.attach(dma1);
    dma2.reset();
    dma1.reset();
  }
  void stream(Dma& d, int s, uint32_t cr, uint32_t ndtr, uint32_t par, uint32_t m0, uint32_t fcr,
              uint32_t m1 = 0) {
    const uint32_t o = Dma::stream_offset(s);
    d.write(o + Dma::kNdtr, ndtr, 4);
    d.write(o + Dma::kPar, par, 4);
    d.write(o + Dma::kM0ar, m0, 4);
    d.write(o + Dma::kM1ar, m1, 4);
    d.write(o + Dma::kFcr, fcr, 4);
    d.write(o + Dma::kCr, cr, 4);
  }
  uint32_t isr(Dma& d, int s) {
    const uint32_t v = d.read(s < 4 ? Dma::kLisr : Dma::kHisr, 4);
    static constexpr unsigned kShift[4] = {0, 6, 16, 22};
    return (v >> kShift[s % 4]) & 0x3D;
  }
  uint32_t reg(Dma& d, int s, uint32_t r) { return d.read(Dma::stream_offset(s) + r, 4); }
};

// The request table: each USART request on the streams and channels the
// chip routes it to, and names both ways.
TEST(DmaRequests, RoutesAndNamesFollowTheChip) {
  Rig rig;
  const struct {
    int controller, stream, channel;
    const char* name;
  } routes[] = {
      {2, 2, 4, "USART1_RX"}, {2, 5, 4, "USART1_RX"}, {2, 7, 4, "USART1_TX"},
      {2, 1, 5, "USART6_RX"}, {2, 2, 5, "USART6_RX"}, {2, 6, 5, "USART6_TX"},
      {2, 7, 5, "USART6_TX"}, {1, 5, 4, "USART2_RX"}, {1, 6, 4, "USART2_TX"},
      {2, 0, 0, "ADC1"},      {2, 0, 3, "SPI1_RX"},   {1, 1, 3, "TIM2_UP"},
      {1, 6, 6, "TIM5_UP"},   {2, 5, 6, "TIM1_UP"},   {1, 0, 1, "I2C1_RX"},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.name);
    const Dma& d = r.controller == 1 ? rig.dma1 : rig.dma2;
    EXPECT_STREQ(f411::dma_request_name(d.routed(r.stream, r.channel)), r.name);
    EXPECT_EQ(f411::dma_request_by_name(r.name), d.routed(r.stream, r.channel));
  }
  EXPECT_EQ(f411::dma_request_by_name("USART3_TX"), DmaRequest::kNone);
}

// Peripheral to memory, circular: each pulse moves one byte; after NDTR
// bytes the addresses and NDTR reload, HTIF and TCIF set with the
// stream's interrupt (DMA2 stream 2: IRQ 58).
TEST(DmaStream, CircularPeripheralToMemoryWrapsAndFlags) {
  Rig rig;
  for (uint32_t i = 0; i < 6; ++i) rig.soc.rx.push_back(0x40 + i);
  rig.stream(
      rig.dma2, 2,
      Cr(Dma::kDirP2M, 0, 0, Dma::kMinc | Dma::kCirc | Dma::kTcie | Dma::kHtie | Dma::kEn, 4), 4,
      kPeriphDr, kSram, 0);
  for (int i = 0; i < 6; ++i) {
    rig.dma2.request(DmaRequest::kUsart1Rx);
    rig.soc.advance(f411::kPsPerUs);
    if (i == 1) {
      EXPECT_EQ(rig.isr(rig.dma2, 2), Dma::kHtif);
    }
  }
  EXPECT_EQ(rig.isr(rig.dma2, 2), Dma::kHtif | Dma::kTcif);
  // Bytes 4 and 5 went to the start of the buffer again.
  EXPECT_EQ(std::vector<uint8_t>(rig.soc.sram.begin(), rig.soc.sram.begin() + 5),
            (std::vector<uint8_t>{0x44, 0x45, 0x42, 0x43, 0xEE}));
  EXPECT_EQ(rig.reg(rig.dma2, 2, Dma::kNdtr), 2u);
  EXPECT_TRUE(rig.reg(rig.dma2, 2, Dma::kCr) & Dma::kEn);
  EXPECT_NE(std::count(rig.soc.pended.begin(), rig.soc.pended.end(), 16 + 58), 0);
  // Cleared through HIFCR/LIFCR: stream 2's flags at bit 16.
  rig.dma2.write(Dma::kLifcr, (Dma::kHtif | Dma::kTcif) << 16, 4);
  EXPECT_EQ(rig.isr(rig.dma2, 2), 0u);
}

// Double buffer: the stream fills M0AR's buffer, then M1AR's, CT telling
// which; the buffer not in use can be reprogrammed while the stream runs,
// the one in use cannot.
TEST(DmaStream, DoubleBufferAlternatesTargets) {
  Rig rig;
  for (uint32_t i = 0; i < 9; ++i) rig.soc.rx.push_back(i + 1);
  rig.stream(rig.dma2, 5, Cr(Dma::kDirP2M, 0, 0, Dma::kMinc | Dma::kDbm | Dma::kEn, 4), 3,
             kPeriphDr, kSram, 0, kSram + 0x100);
  auto pulse = [&](int n) {
    for (int i = 0; i < n; ++i) {
      rig.dma2.request("USART1_RX");
      rig.soc.advance(f411::kPsPerUs);
    }
  };
  pulse(3);
  EXPECT_TRUE(rig.reg(rig.dma2, 5, Dma::kCr) & Dma::kCt);
  // M0AR is free now: it may move; M1AR, in use, keeps its value.
  rig.dma2.write(Dma::stream_offset(5) + Dma::kM0ar, kSram + 0x200, 4);
  rig.dma2.write(Dma::stream_offset(5) + Dma::kM1ar, kSram + 0x300, 4);
  EXPECT_EQ(rig.reg(rig.dma2, 5, Dma::kM0ar), kSram + 0x200);
  EXPECT_EQ(rig.reg(rig.dma2, 5, Dma::kM1ar), kSram + 0x100);
  pulse(3);
  EXPECT_FALSE(rig.reg(rig.dma2, 5, Dma::kCr) & Dma::kCt);
  pulse(3);
  const auto at = [&](uint32_t off, int n) {
    return std::vector<uint8_t>(rig.soc.sram.begin() + off, rig.soc.sram.begin() + off + n);
  };
  EXPECT_EQ(at(0x000, 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(at(0x100, 3), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(at(0x200, 3), (std::vector<uint8_t>{7, 8, 9}));
}

// Memory to peripheral through the FIFO: 32-bit memory reads fill the FIFO
// ahead of the requests; each request writes one byte to the peripheral.
// Each access takes two HCLK cycles (16 MHz here: 125 ns).
TEST(DmaStream, MemoryToPeripheralUnpacksWordsAndTakesBusTime) {
  Rig rig;
  const uint8_t text[8] = {'d', 'm', 'a', ' ', 't', 'x', '!', '\n'};
  std::memcpy(rig.soc.flash.data(), text, sizeof text);
  // FIFO, threshold full (16 bytes), 32-bit memory side, INCR4 memory bursts.
  rig.stream(
      rig.dma2, 7,
      Cr(Dma::kDirM2P, 0, 2, Dma::kMinc | Dma::kTcie | Dma::kEn | 1u << Dma::kMburstShift, 4), 8,
      kPeriphDr, kFlash, Dma::kDmdis | 3);
  rig.soc.advance(f411::kPsPerUs);
  ASSERT_EQ(rig.soc.log.size(), 2u);                   // two words read, nothing sent yet
  EXPECT_EQ(rig.soc.log[1].t - rig.soc.log[0].t, 0u);  // one burst
  EXPECT_EQ(rig.soc.tx.size(), 0u);
  // FIFO status: 8 of 16 bytes is "1/2 or more, under 3/4".
  EXPECT_EQ(rig.dma2.read(Dma::stream_offset(7) + Dma::kFcr, 4) >> Dma::kFsShift & 7, 2u);
  const uint64_t t0 = rig.soc.now_ps();
  rig.dma2.set_request(DmaRequest::kUsart1Tx, true);  // a level: TXE with DMAT
  rig.soc.advance(10 * f411::kPsPerUs);
  EXPECT_EQ(std::string(rig.soc.tx.begin(), rig.soc.tx.end()), "dma tx!\n");
  ASSERT_EQ(rig.soc.log.size(), 10u);
  EXPECT_EQ(rig.soc.log[2].t, t0);
  for (std::size_t i = 3; i < rig.soc.log.size(); ++i)
    EXPECT_EQ(rig.soc.log[i].t - rig.soc.log[i - 1].t, 125000u) << i;
  EXPECT_EQ(rig.isr(rig.dma2, 7), Dma::kTcif | Dma::kHtif);
  EXPECT_FALSE(rig.reg(rig.dma2, 7, Dma::kCr) & Dma::kEn);
}

// Two streams with work at once: the higher PL goes first; equal PL, the
// lower stream number.
TEST(DmaStream, PriorityDecidesWhoHasTheBus) {
  Rig rig;
  std::memset(rig.soc.flash.data(), 0x11, 64);
  const uint32_t fifo = Dma::kDmdis | 3;
  // Stream 1 low priority, stream 3 very high, stream 2 low: 3, then 1, then 2.
  rig.stream(rig.dma2, 1, Cr(Dma::kDirM2M, 2, 2, Dma::kPinc | Dma::kMinc | Dma::kEn), 4, kFlash,
             kSram + 0x000, fifo);
  rig.stream(rig.dma2, 2, Cr(Dma::kDirM2M, 2, 2, Dma::kPinc | Dma::kMinc | Dma::kEn), 4, kFlash,
             kSram + 0x100, fifo);
  rig.stream(rig.dma2, 3,
             Cr(Dma::kDirM2M, 2, 2, Dma::kPinc | Dma::kMinc | Dma::kEn | 3u << Dma::kPlShift), 4,
             kFlash, kSram + 0x200, fifo);
  rig.soc.advance(100 * f411::kPsPerUs);
  std::vector<uint32_t> order;  // destination region of each write, in time order
  for (const auto& a : rig.soc.log)
    if (a.write && (order.empty() || order.back() != (a.addr & ~0xFFu)))
      order.push_back(a.addr & ~0xFFu);
  EXPECT_EQ(order, (std::vector<uint32_t>{kSram + 0x200, kSram, kSram + 0x100}));
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(rig.isr(rig.dma2, s), Dma::kTcif | Dma::kHtif) << s;
}

// Errors: a write to flash (TEIF, the stream stops), a FIFO threshold that
// holds no whole burst (FEIF, the stream never starts), memory to memory
// on DMA1 (refused), a second pulse in direct mode before the first was
// served (DMEIF).
TEST(DmaStream, ErrorsSetTheirFlags) {
  Rig rig;
  rig.stream(rig.dma2, 0, Cr(Dma::kDirM2M, 2, 2, Dma::kPinc | Dma::kMinc | Dma::kEn), 4, kSram,
             kFlash, Dma::kDmdis | 0);
  rig.soc.advance(10 * f411::kPsPerUs);
  EXPECT_TRUE(rig.isr(rig.dma2, 0) & Dma::kTeif);
  EXPECT_FALSE(rig.reg(rig.dma2, 0, Dma::kCr) & Dma::kEn);
  ASSERT_FALSE(rig.soc.reports.empty());
  EXPECT_NE(rig.soc.reports.back().find("bus error writing 4 bytes at 0x08000000"),
            std::string::npos)
      << rig.soc.reports.back();

  // INCR8 of words (32 bytes) against a 1/4 threshold (4 bytes).
  rig.stream(rig.dma2, 4, Cr(Dma::kDirM2M, 2, 2, Dma::kEn | 2u << Dma::kMburstShift), 4, kSram,
             kSram + 0x100, Dma::kDmdis | 0);
  EXPECT_EQ(rig.isr(rig.dma2, 4), Dma::kFeif);
  EXPECT_FALSE(rig.reg(rig.dma2, 4, Dma::kCr) & Dma::kEn);

  rig.stream(rig.dma1, 0, Cr(Dma::kDirM2M, 2, 2, Dma::kEn), 4, kSram, kSram + 0x100, Dma::kDmdis);
  EXPECT_TRUE(rig.isr(rig.dma1, 0) & Dma::kTeif);

  rig.stream(rig.dma2, 2, Cr(Dma::kDirP2M, 0, 0, Dma::kMinc | Dma::kEn, 4), 8, kPeriphDr, kSram, 0);
  rig.dma2.request(DmaRequest::kUsart1Rx);
  rig.dma2.request(DmaRequest::kUsart1Rx);
  EXPECT_EQ(rig.isr(rig.dma2, 2), Dma::kDmeif);
  EXPECT_FALSE(rig.soc.reports.empty());
}

// Every stream's completion pends its own line: DMA1 streams 0-6 on IRQs
// 11-17 and stream 7 on 47, DMA2 streams 0-4 on 56-60 and 5-7 on 68-70.
TEST(DmaStream, EachStreamHasItsInterruptLine) {
  const int dma1[8] = {11, 12, 13, 14, 15, 16, 17, 47};
  const int dma2[8] = {56, 57, 58, 59, 60, 68, 69, 70};
  for (const int controller : {1, 2}) {
    for (int s = 0; s < Dma::kStreams; ++s) {
      SCOPED_TRACE("DMA" + std::to_string(controller) + " stream " + std::to_string(s));
      Rig rig;
      Dma& d = controller == 1 ? rig.dma1 : rig.dma2;
      rig.soc.rx.push_back(0x5A);
      // One byte from the peripheral register, direct mode, on the first
      // channel that carries a request to this stream, with one pulse of it.
      unsigned ch = 0;
      while (ch < 8 && d.routed(s, static_cast<int>(ch)) == DmaRequest::kNone) ++ch;
      ASSERT_LT(ch, 8u);
      rig.stream(d, s, Cr(Dma::kDirP2M, 0, 0, Dma::kTcie | Dma::kEn, ch), 1, kPeriphDr, kSram, 0);
      d.request(d.routed(s, static_cast<int>(ch)));
      rig.soc.advance(f411::kPsPerUs);
      EXPECT_EQ(rig.isr(d, s) & Dma::kTcif, Dma::kTcif);
      const int irq = controller == 1 ? dma1[s] : dma2[s];
      EXPECT_EQ(rig.soc.pended, std::vector<int>{16 + irq});
      EXPECT_EQ(rig.soc.sram[0], 0x5A);
    }
  }
}

// ---- on the chip: DMA2 memory to memory ----------------------------------

// The image's table of cases (tests/target/dma/dma_m2m.c), in its order.
struct M2mCase {
  unsigned psize, msize, fth, mburst;
  bool direct_requested;  // DMDIS clear: M2M uses the FIFO all the same
};
std::vector<M2mCase> M2mCases() {
  std::vector<M2mCase> cases;
  for (unsigned p = 0; p < 3; ++p)
    for (unsigned m = 0; m < 3; ++m)
      for (unsigned fth = 0; fth < 4; ++fth)
        for (unsigned mb = 0; mb < 2; ++mb) cases.push_back({p, m, fth, mb, false});
  cases.push_back({2, 2, 1, 0, true});
  cases.push_back({0, 0, 1, 0, true});
  return cases;
}

TEST(DmaOnChip, MemoryToMemoryInEveryWidthAndFifoMode) {
  auto sim = f411test::load("dma/dma_m2m");
  ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit)
      << sim->semihost_output();
  const std::vector<M2mCase> cases = M2mCases();
  ASSERT_EQ(f411test::variable(*sim, "case_count"), cases.size());
  constexpr uint32_t kBytes = 48, kSlot = 64;
  std::vector<uint8_t> source(kBytes);
  for (uint32_t i = 0; i < kBytes; ++i) source[i] = static_cast<uint8_t>(i * 7 + 3);
  const uint32_t dst = f411test::address_of(*sim, "dst");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const M2mCase& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": psize " + std::to_string(1u << c.psize) +
                 " msize " + std::to_string(1u << c.msize) + " fth " + std::to_string(c.fth) +
                 " mburst " + std::to_string(c.mburst));
    const unsigned threshold = (c.fth + 1) * 4;
    const unsigned burst = (c.mburst ? 4u : 1u) * (1u << c.msize);
    const bool valid = burst <= threshold && threshold % burst == 0;
    const uint32_t isr = f411test::variable(*sim, "isr", static_cast<uint32_t>(i));
    std::vector<uint8_t> got(kSlot);
    for (uint32_t w = 0; w < kSlot / 4; ++w) {
      const uint32_t v = *sim->read_word(dst + static_cast<uint32_t>(i) * kSlot + 4 * w);
      std::memcpy(&got[4 * w], &v, 4);
    }
    std::vector<uint8_t> want(kSlot, 0xEE);
    if (valid) std::copy(source.begin(), source.end(), want.begin());
    EXPECT_EQ(got, want);
    EXPECT_EQ(isr, valid ? (Dma::kTcif | Dma::kHtif) : Dma::kFeif);
    EXPECT_EQ(f411test::variable(*sim, "ndtr", static_cast<uint32_t>(i)),
              valid ? 0u : kBytes >> c.psize);
    EXPECT_TRUE(f411test::variable(*sim, "fcr", static_cast<uint32_t>(i)) & Dma::kDmdis)
        << "no direct mode from memory to memory";
  }
  // The last case ran with the transfer-complete interrupt (DMA2 stream 0, IRQ 56).
  EXPECT_EQ(f411test::variable(*sim, "tc_irqs"), 1u);
  // 48 bytes of words at 84 MHz: 12 reads and 12 writes of 2 cycles each
  // at the least, well under what the image allows.
  EXPECT_GE(f411test::variable(*sim, "word_copy_cycles"), 24u * 2);
}

// `monitor reg` names each stream's flags at their bits in LISR/HISR and
// the clear registers, and the fields of a stream's registers and CRC's.
TEST(DmaRegisterFields, FlagsAndFieldsSitAtTheirBits) {
  const struct {
    const char *device, *reg, *field;
    unsigned lsb, width;
  } cases[] = {
      {"DMA1", "LISR", "FEIF0", 0, 1},    {"DMA1", "LISR", "HTIF1", 10, 1},
      {"DMA2", "LISR", "TCIF3", 27, 1},   {"DMA2", "HISR", "DMEIF5", 8, 1},
      {"DMA1", "HISR", "TEIF6", 19, 1},   {"DMA1", "LIFCR", "CTCIF2", 21, 1},
      {"DMA2", "HIFCR", "CFEIF7", 22, 1}, {"DMA2", "S6CR", "CHSEL", 25, 3},
      {"DMA1", "S0CR", "DIR", 6, 2},      {"DMA2", "S7FCR", "FS", 3, 3},
      {"DMA1", "S4NDTR", "NDT", 0, 16},   {"CRC", "CR", "RESET", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + "." + c.reg + "." + c.field);
    const f411::RegisterLayout* layout = f411::register_layout(c.device, c.reg);
    ASSERT_NE(layout, nullptr);
    const auto f =
        std::find_if(layout->fields.begin(), layout->fields.end(),
                     [&](const f411::RegField& r) { return std::string(r.name) == c.field; });
    ASSERT_NE(f, layout->fields.end());
    EXPECT_EQ(f->lsb, c.lsb);
    EXPECT_EQ(f->width, c.width);
  }
}

// DMA2 copying SRAM to SRAM while the core runs: a loop with one SRAM load
// and one store per iteration waits for the stream (one cycle per access at
// most, and at least one per iteration, as the copy keeps SRAM busy every
// other cycle); a loop of register arithmetic does not. Its few cycles of
// difference are its exit block's one wait for CYCCNT's load and the flash
// accelerator's prefetch, which lines up a cycle or two differently in a
// run cut at every DMA access.
TEST(DmaOnChip, StreamsOnSramSlowTheCoresSramAccessesOnly) {
  auto sim = f411test::load("dma/dma_contention");
  ASSERT_EQ(sim->run(f411test::until(f411::kPsPerS)).reason, f411::StopReason::kSemihostExit)
      << sim->semihost_output();
  constexpr uint32_t kIterations = 300;
  EXPECT_EQ(f411test::variable(*sim, "copy_ok"), 1u);
  // The copy outlasted both loops.
  EXPECT_GT(f411test::variable(*sim, "ndtr_after_memory"), 0u);
  EXPECT_GT(f411test::variable(*sim, "ndtr_after_alu"), 0u);
  const uint32_t memory_quiet = f411test::variable(*sim, "memory_quiet");
  const uint32_t memory_busy = f411test::variable(*sim, "memory_busy");
  EXPECT_GE(memory_busy, memory_quiet + kIterations);
  EXPECT_LE(memory_busy, memory_quiet + 2 * kIterations + 4);
  const uint32_t alu_quiet = f411test::variable(*sim, "alu_quiet");
  const uint32_t alu_busy = f411test::variable(*sim, "alu_busy");
  EXPECT_LE(alu_busy, alu_quiet + 4);
  EXPECT_GE(alu_busy + 2, alu_quiet);
}

}  // namespace
