/*
 * Moves data between peripherals and memory for eight streams that share one bus, one unit of work
 * at a time. A register write that sets EN latches the stream's configuration into its Stream
 * record, and the transfer then runs from that copy. Peripheral requests arrive as held levels or
 * counted pulses, and schedule() opens an access slot once ready() finds work. At that slot
 * run_until() picks one stream, serve() moves its data directly or through the FIFO, and the bus
 * stays taken for the accesses made. Flags set on the way raise the stream interrupts through
 * update_irq().
 */
#include "devices/dma.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace f411 {

namespace {

// An address as reports write it.
std::string hex_address(uint32_t addr) {
  // "0x", eight digits and the terminator need 11 bytes, so the text is never cut.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", addr);
  return text;
}

using R = DmaRequest;

struct RequestName {
  DmaRequest request;
  const char* name;
};
// Searched from the top in both directions. kNone and kCount have no row, so looking them up gives
// nullptr.
constexpr RequestName kRequestNames[] = {
    {R::kSpi3Rx, "SPI3_RX"},
    {R::kSpi3Tx, "SPI3_TX"},
    {R::kSpi2Rx, "SPI2_RX"},
    {R::kSpi2Tx, "SPI2_TX"},
    {R::kI2c1Rx, "I2C1_RX"},
    {R::kI2c1Tx, "I2C1_TX"},
    {R::kI2c2Rx, "I2C2_RX"},
    {R::kI2c2Tx, "I2C2_TX"},
    {R::kI2c3Rx, "I2C3_RX"},
    {R::kI2c3Tx, "I2C3_TX"},
    {R::kI2s2ExtRx, "I2S2_EXT_RX"},
    {R::kI2s2ExtTx, "I2S2_EXT_TX"},
    {R::kI2s3ExtRx, "I2S3_EXT_RX"},
    {R::kI2s3ExtTx, "I2S3_EXT_TX"},
    {R::kTim4Ch1, "TIM4_CH1"},
    {R::kTim4Ch2, "TIM4_CH2"},
    {R::kTim4Ch3, "TIM4_CH3"},
    {R::kTim4Up, "TIM4_UP"},
    {R::kTim2Up, "TIM2_UP"},
    {R::kTim2Ch1, "TIM2_CH1"},
    {R::kTim2Ch2, "TIM2_CH2"},
    {R::kTim2Ch3, "TIM2_CH3"},
    {R::kTim2Ch4, "TIM2_CH4"},
    {R::kUsart2Rx, "USART2_RX"},
    {R::kUsart2Tx, "USART2_TX"},
    {R::kTim3Ch1, "TIM3_CH1"},
    {R::kTim3Ch2, "TIM3_CH2"},
    {R::kTim3Ch3, "TIM3_CH3"},
    {R::kTim3Ch4, "TIM3_CH4"},
    {R::kTim3Up, "TIM3_UP"},
    {R::kTim3Trig, "TIM3_TRIG"},
    {R::kTim5Ch1, "TIM5_CH1"},
    {R::kTim5Ch2, "TIM5_CH2"},
    {R::kTim5Ch3, "TIM5_CH3"},
    {R::kTim5Ch4, "TIM5_CH4"},
    {R::kTim5Up, "TIM5_UP"},
    {R::kTim5Trig, "TIM5_TRIG"},
    {R::kAdc1, "ADC1"},
    {R::kSpi1Rx, "SPI1_RX"},
    {R::kSpi1Tx, "SPI1_TX"},
    {R::kSpi4Rx, "SPI4_RX"},
    {R::kSpi4Tx, "SPI4_TX"},
    {R::kSpi5Rx, "SPI5_RX"},
    {R::kSpi5Tx, "SPI5_TX"},
    {R::kUsart1Rx, "USART1_RX"},
    {R::kUsart1Tx, "USART1_TX"},
    {R::kUsart6Rx, "USART6_RX"},
    {R::kUsart6Tx, "USART6_TX"},
    {R::kSdio, "SDIO"},
    {R::kTim1Ch1, "TIM1_CH1"},
    {R::kTim1Ch2, "TIM1_CH2"},
    {R::kTim1Ch3, "TIM1_CH3"},
    {R::kTim1Ch4, "TIM1_CH4"},
    {R::kTim1Up, "TIM1_UP"},
    {R::kTim1Trig, "TIM1_TRIG"},
    {R::kTim1Com, "TIM1_COM"},
};

// A stream's channel selects up to three requests (shared lines such as
// TIM2_UP/TIM2_CH3).
struct Route {
  // Slots left out of the tables below are zero-initialised, which is kNone, so {} is a channel
  // with no request and requested() skips the unused places.
  DmaRequest r[3];
};
using ChannelMap = Route[8][8];  // [stream][channel]

// DMA1 request mapping.
constexpr ChannelMap kDma1 = {
    // stream 0
    {{R::kSpi3Rx},
     {R::kI2c1Rx},
     {R::kTim4Ch1},
     {R::kI2s3ExtRx},
     {},
     {},
     {R::kTim5Ch3, R::kTim5Up},
     {}},
    // stream 1
    {{}, {R::kI2c3Rx}, {}, {R::kTim2Up, R::kTim2Ch3}, {}, {}, {R::kTim5Ch4, R::kTim5Trig}, {}},
    // stream 2
    {{R::kSpi3Rx},
     {},
     {R::kI2s3ExtRx},
     {R::kI2c3Rx},
     {},
     {R::kTim3Ch4, R::kTim3Up},
     {R::kTim5Ch1},
     {R::kI2c2Rx}},
    // stream 3
    {{R::kSpi2Rx},
     {},
     {R::kTim4Ch2},
     {R::kI2s2ExtRx},
     {},
     {},
     {R::kTim5Ch4, R::kTim5Trig},
     {R::kI2c2Rx}},
    // stream 4
    {{R::kSpi2Tx},
     {},
     {R::kI2s2ExtTx},
     {R::kI2c3Tx},
     {},
     {R::kTim3Ch1, R::kTim3Trig},
     {R::kTim5Ch2},
     {}},
    // stream 5
    {{R::kSpi3Tx},
     {R::kI2c1Rx},
     {R::kI2s3ExtTx},
     {R::kTim2Ch1},
     {R::kUsart2Rx},
     {R::kTim3Ch2},
     {},
     {R::kI2c3Tx}},
    // stream 6
    {{},
     {R::kI2c1Tx},
     {R::kTim4Up},
     {R::kTim2Ch2, R::kTim2Ch4},
     {R::kUsart2Tx},
     {},
     {R::kTim5Up},
     {}},
    // stream 7
    {{R::kSpi3Tx},
     {R::kI2c1Tx},
     {R::kTim4Ch3},
     {R::kTim2Up, R::kTim2Ch4},
     {},
     {R::kTim3Ch3},
     {},
     {R::kI2c2Tx}},
};

// DMA2 request mapping.
constexpr ChannelMap kDma2 = {
    // stream 0
    {{R::kAdc1}, {}, {}, {R::kSpi1Rx}, {R::kSpi4Rx}, {}, {R::kTim1Trig}, {}},
    // stream 1
    {{}, {}, {}, {}, {R::kSpi4Tx}, {R::kUsart6Rx}, {R::kTim1Ch1}, {}},
    // stream 2
    {{}, {}, {}, {R::kSpi1Rx}, {R::kUsart1Rx}, {R::kUsart6Rx}, {R::kTim1Ch2}, {}},
    // stream 3
    {{}, {}, {R::kSpi5Rx}, {R::kSpi1Tx}, {R::kSdio}, {R::kSpi4Rx}, {R::kTim1Ch1}, {}},
    // stream 4
    {{R::kAdc1},
     {},
     {R::kSpi5Tx},
     {},
     {},
     {R::kSpi4Tx},
     {R::kTim1Ch4, R::kTim1Trig, R::kTim1Com},
     {}},
    // stream 5
    {{}, {}, {}, {R::kSpi1Tx}, {R::kUsart1Rx}, {}, {R::kTim1Up}, {R::kSpi5Rx}},
    // stream 6
    {{R::kTim1Ch1, R::kTim1Ch2, R::kTim1Ch3},
     {},
     {},
     {},
     {R::kSdio},
     {R::kUsart6Tx},
     {R::kTim1Ch3},
     {R::kSpi5Tx}},
    // stream 7
    {{}, {}, {}, {}, {R::kUsart1Tx}, {R::kUsart6Tx}, {}, {}},
};

// Stream interrupt lines.
constexpr int kDma1Irq[8] = {11, 12, 13, 14, 15, 16, 17, 47};
// The numbers are not contiguous: stream 4 is on 60 and stream 5 on 68, so a line can't be
// computed from the stream number.
constexpr int kDma2Irq[8] = {56, 57, 58, 59, 60, 68, 69, 70};

// A stream's flags sit at 0, 6, 16 and 22 in LISR (streams 0-3) and HISR (4-7).
constexpr unsigned kFlagShift[4] = {0, 6, 16, 22};
// Comes to 0x3D: bit 1 of each group carries no flag. The four shifted copies below make
// 0x0F7D0F7D.
constexpr uint32_t kAllFlags = Dma::kFeif | Dma::kDmeif | Dma::kTeif | Dma::kHtif | Dma::kTcif;
constexpr uint32_t kIsrMask =
    (kAllFlags << 0) | (kAllFlags << 6) | (kAllFlags << 16) | (kAllFlags << 22);

// SxCR bits a write stores (bit 20 and 28-31 are reserved).
constexpr uint32_t kCrWritable = 0x0FEFFFFF;
// The FIFO level bits are left out because read_fcr() works them out at each read.
constexpr uint32_t kFcrWritable = Dma::kFthMask | Dma::kDmdis | Dma::kFeie;
constexpr uint32_t kFcrReset = 0x21;  // FIFO empty, threshold 1/2

// The mask applies after the shift, so it is given at bit 0: 3 for a two-bit field, 7 for CHSEL.
constexpr unsigned field(uint32_t v, unsigned shift, uint32_t mask) { return (v >> shift) & mask; }

// Turns an MBURST or PBURST field into the number of accesses in a burst; 0 is a single access.
unsigned beats_of(unsigned burst_field) {
  static constexpr unsigned kBeats[4] = {1, 4, 8, 16};
  return kBeats[burst_field & 3];
}

}  // namespace

const char* dma_request_name(DmaRequest r) {
  for (const RequestName& n : kRequestNames)
    if (n.request == r) return n.name;
  return nullptr;
}

DmaRequest dma_request_by_name(const std::string& name) {
  for (const RequestName& n : kRequestNames)
    if (name == n.name) return n.request;
  return DmaRequest::kNone;
}

// The hooks in the register table are not told which stream they serve, so each stream gets its
// own instance with the number built in.
template <int S>
void Dma::write_cr(uint32_t before, uint32_t written) {
  on_cr(S, before, written);
}

// The FIFO level is derived from the bytes held rather than stored. Empty and full have codes of
// their own and must be tested before the division: 7 bytes give 7 * 4 / 16 = 1, 12 bytes give 3.
template <int S>
uint32_t Dma::read_fcr(uint32_t stored) {
  const Stream& st = streams_[S];
  const std::size_t n = st.fifo.size();
  uint32_t fs;
  if (n == 0) {
    fs = 4;
  } else if (n >= kFifoBytes) {
    fs = 5;
  } else {
    fs = static_cast<uint32_t>(n * 4 / kFifoBytes);  // 0: under 1/4 ... 3: 3/4 or more
  }
  return (stored & ~(7u << kFsShift)) | fs << kFsShift;
}

// Puts the former value back over the one just written, so the threshold, DMDIS and FEIE can't
// drift from the copy latched in enable().
template <int S>
void Dma::write_fcr(uint32_t before, uint32_t) {
  if (streams_[S].active) reg(S, kFcr) = before;  // fixed while the stream is on
}

// Built on the first call and shared by both controllers, since their register layout is the same
// and only the routing and interrupt lines differ.
const Dma::Table& Dma::table() {
  static const Table t = [] {
    Table tab{};
    tab[0] = {"LISR", kLisr, 0, 0, 0, nullptr, nullptr, false};
    tab[1] = {"HISR", kHisr, 0, 0, 0, nullptr, nullptr, false};
    tab[2] = {"LIFCR", kLifcr, 0, 0, 0, nullptr, &Dma::write_lifcr, false};
    tab[3] = {"HIFCR", kHifcr, 0, 0, 0, nullptr, &Dma::write_hifcr, false};
    static const char* const kNames[kStreams][6] = {
        {"S0CR", "S0NDTR", "S0PAR", "S0M0AR", "S0M1AR", "S0FCR"},
        {"S1CR", "S1NDTR", "S1PAR", "S1M0AR", "S1M1AR", "S1FCR"},
        {"S2CR", "S2NDTR", "S2PAR", "S2M0AR", "S2M1AR", "S2FCR"},
        {"S3CR", "S3NDTR", "S3PAR", "S3M0AR", "S3M1AR", "S3FCR"},
        {"S4CR", "S4NDTR", "S4PAR", "S4M0AR", "S4M1AR", "S4FCR"},
        {"S5CR", "S5NDTR", "S5PAR", "S5M0AR", "S5M1AR", "S5FCR"},
        {"S6CR", "S6NDTR", "S6PAR", "S6M0AR", "S6M1AR", "S6FCR"},
        {"S7CR", "S7NDTR", "S7PAR", "S7M0AR", "S7M1AR", "S7FCR"},
    };
    using CrHook = void (Dma::*)(uint32_t, uint32_t);
    using FcrRead = uint32_t (Dma::*)(uint32_t);
    static constexpr CrHook kCrHooks[kStreams] = {
        &Dma::write_cr<0>, &Dma::write_cr<1>, &Dma::write_cr<2>, &Dma::write_cr<3>,
        &Dma::write_cr<4>, &Dma::write_cr<5>, &Dma::write_cr<6>, &Dma::write_cr<7>};
    static constexpr FcrRead kFcrRead[kStreams] = {
        &Dma::read_fcr<0>, &Dma::read_fcr<1>, &Dma::read_fcr<2>, &Dma::read_fcr<3>,
        &Dma::read_fcr<4>, &Dma::read_fcr<5>, &Dma::read_fcr<6>, &Dma::read_fcr<7>};
    static constexpr CrHook kFcrWrite[kStreams] = {
        &Dma::write_fcr<0>, &Dma::write_fcr<1>, &Dma::write_fcr<2>, &Dma::write_fcr<3>,
        &Dma::write_fcr<4>, &Dma::write_fcr<5>, &Dma::write_fcr<6>, &Dma::write_fcr<7>};
    // The four flag registers fill rows 0 to 3, then each stream takes six. Stream 2, for example,
    // sits at offset 0x40 and fills rows 16 to 21. The order of the columns in kNames must match
    // the rows set here.
    for (int s = 0; s < kStreams; ++s) {
      const uint32_t o = stream_offset(s);
      const std::size_t i = 4 + 6 * static_cast<std::size_t>(s);
      // NDTR reads back the items still to transfer: the stream updates the
      // stored value at its events.
      tab[i + 0] = {kNames[s][0], o + kCr, 0, kCrWritable, 0, nullptr, kCrHooks[s], false};
      tab[i + 1] = {kNames[s][1], o + kNdtr, 0, 0xFFFF, 0, nullptr, nullptr, false};
      tab[i + 2] = {kNames[s][2], o + kPar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
      tab[i + 3] = {kNames[s][3], o + kM0ar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
      tab[i + 4] = {kNames[s][4], o + kM1ar, 0, 0xFFFFFFFF, 0, nullptr, nullptr, false};
      tab[i + 5] = {kNames[s][5], o + kFcr,     kFcrReset, kFcrWritable, 0,
                    kFcrRead[s],  kFcrWrite[s], false};
    }
    return tab;
  }();
  return t;
}

Dma::Dma(Soc& soc, int controller)
    : Device(soc, controller == 1 ? "DMA1" : "DMA2"),
      bank_(*this, table()),
      controller_(controller) {
  // A wrong number must stop here, because the rest of the code treats anything but 1 as DMA2.
  if (controller != 1 && controller != 2)
    throw std::invalid_argument("no DMA controller of that number");
}

// Held request levels are forgotten too, so a peripheral has to raise its request again. Clearing
// reported_ lets each message appear once more. The on_last_transfer callback stays connected.
void Dma::reset() {
  bank_.reset();
  streams_ = {};
  levels_ = {};
  slot_ps_ = kNever;
  busy_ps_ = 0;
  reported_.clear();
}

// Gives just the first request when a channel is shared: DMA1 stream 1, channel 3 yields kTim2Up,
// never kTim2Ch3. Both arguments index the table unchecked and must be 0 to 7.
DmaRequest Dma::routed(int stream, int channel) const {
  const ChannelMap& m = controller_ == 1 ? kDma1 : kDma2;
  return m[stream][channel].r[0];
}

uint32_t Dma::read(uint32_t offset, unsigned size) { return bank_.read(offset, size); }

void Dma::write(uint32_t offset, uint32_t value, unsigned size) {
  // While a stream is on, its NDTR, PAR and memory addresses keep their
  // value; in double-buffer mode the memory register not in use may change.
  if (offset >= stream_offset(0) && offset < stream_offset(kStreams)) {
    // Offset 0x5C, for example, is 0x4C past the first block: 0x4C / 0x18 = 3 and the remainder is
    // 4, so it is NDTR of stream 3.
    const int s = static_cast<int>((offset - stream_offset(0)) / 0x18);
    // The remainder is taken first, then rounded down to the word, so byte and halfword writes
    // meet the same lock as word writes.
    const uint32_t r = (offset - stream_offset(0)) % 0x18 & ~3u;
    if (streams_[s].active && (r == kNdtr || r == kPar || r == kM0ar || r == kM1ar)) {
      // CT tells which memory register the stream is using. With CT set that is M1AR, so in
      // double-buffer mode M0AR may be loaded for the next round.
      const bool in_use = ((reg(s, kCr) & kCt) ? kM1ar : kM0ar) == r;
      if (!((reg(s, kCr) & kDbm) && (r == kM0ar || r == kM1ar) && !in_use)) return;
    }
  }
  bank_.write(offset, value, size);
  // Needed after every accepted write: enabling an interrupt whose flag is already set must pend
  // it, and a stream just switched on may have work at once.
  update_irq();
  schedule();
}

// Ones clear flags and zeros leave them alone. The register itself goes back to 0, so no earlier
// clear pattern remains in it.
void Dma::write_lifcr(uint32_t, uint32_t written) {
  bank_.at(kLisr) &= ~(written & kIsrMask);
  bank_.at(kLifcr) = 0;
}

void Dma::write_hifcr(uint32_t, uint32_t written) {
  bank_.at(kHisr) &= ~(written & kIsrMask);
  bank_.at(kHifcr) = 0;
}

// Returns the flags moved down to bit 0, ready to compare with kTcif and the others. Stream 6
// comes from HISR shifted right by 16.
uint32_t Dma::flags(int s) const {
  const uint32_t isr = bank_.at(s < 4 ? kLisr : kHisr);
  return (isr >> kFlagShift[s % 4]) & kAllFlags;
}

// Interrupts are evaluated at once against the current CR and FCR, so any change to those
// registers that should count has to come first.
void Dma::set_flags(int s, uint32_t f) {
  bank_.at(s < 4 ? kLisr : kHisr) |= (f & kAllFlags) << kFlagShift[s % 4];
  update_irq();
}

// The bank already holds the new CR value here. st.active, not the EN bit in the register, tells
// whether the stream was running before the write.
void Dma::on_cr(int s, uint32_t before, uint32_t written) {
  Stream& st = streams_[s];
  uint32_t& cr = reg(s, kCr);
  if (st.active) {
    // Only EN can change while the stream is on: clearing it stops the
    // stream after the access under way; the FIFO drains and TCIF sets.
    cr = (before & ~kEn) | (written & kEn);
    if (!(written & kEn)) {
      // Data already read from the source is written out before finish() empties the FIFO. For
      // memory-to-peripheral the bytes were only fetched ahead and are dropped. NDTR keeps the
      // count of items not transferred, and on_last_transfer is not called.
      if (field(st.cr, kDirShift, 3) != kDirM2P) fifo_to_memory(s, true);
      finish(s, false);
      set_flags(s, kTcif);
    }
    return;
  }
  if (written & kEn) enable(s);
}

// Checks the configuration first and latches it last, so a refused stream never becomes active and
// its Stream record stays as it was.
void Dma::enable(int s) {
  Stream& st = streams_[s];
  uint32_t& cr = reg(s, kCr);
  const uint32_t fcr = reg(s, kFcr);
  const unsigned dir = field(cr, kDirShift, 3);
  const unsigned psize = 1u << field(cr, kPsizeShift, 3);
  const bool direct = !(fcr & kDmdis) && dir != kDirM2M;
  // Direct mode has no packing, so MSIZE is ignored and memory is accessed in units of PSIZE.
  const unsigned msize = direct ? psize : 1u << field(cr, kMsizeShift, 3);
  // EN is taken back before the flag is set, so software finds the stream off and the reason in
  // its flags.
  auto refuse = [&](uint32_t flag, const std::string& why) {
    cr &= ~kEn;
    report_once(std::string(name()) + " stream " + std::to_string(s) + ": " + why +
                "; the stream stays off");
    set_flags(s, flag);
  };
  // A size field of 3 would mean 8 bytes and is caught by the > 4 tests.
  if (dir == 3 || psize > 4 || msize > 4) return refuse(kTeif, "DIR, PSIZE or MSIZE is reserved");
  if (dir == kDirM2M && controller_ == 1)
    return refuse(kTeif, "memory-to-memory needs DMA2 (DMA1 has no memory port on both sides)");
  if (dir == kDirM2M && (cr & (kCirc | kDbm)))
    return refuse(kTeif, "memory-to-memory cannot be circular or double-buffered");
  if (!direct) {
    // The FIFO threshold must hold a whole number of memory bursts.
    const unsigned threshold = (field(fcr, 0, kFthMask) + 1) * 4;
    // With FTH = 1 the threshold is 8 bytes: a burst of 4 halfwords fits exactly, one of 4 words
    // (16 bytes) is refused. With FTH = 2 it is 12 bytes, and an 8-byte burst is refused because
    // 12 is not a multiple of 8.
    const unsigned burst = beats_of(field(cr, kMburstShift, 3)) * msize;
    if (burst > threshold || threshold % burst != 0)
      return refuse(kFeif, "the FIFO threshold does not hold whole memory bursts");
  }
  if (cr & kPfctrl)
    report_once(std::string(name()) +
                ": peripheral flow control is not modelled; "
                "the DMA controls the flow");
  // Memory to memory has no direct mode: the hardware sets DMDIS.
  if (dir == kDirM2M) reg(s, kFcr) |= kDmdis;
  // Drops pulses and FIFO bytes from an earlier run. Request levels live in levels_ and survive,
  // so a request already high starts the stream at once.
  st = Stream{};
  st.active = true;
  st.cr = cr;
  st.fcr = reg(s, kFcr);
  st.ndtr_start = reg(s, kNdtr);
  st.par = reg(s, kPar);
  st.mar = reg(s, (cr & kDbm) && (cr & kCt) ? kM1ar : kM0ar);
  // NDTR counts items of PSIZE while memory is fetched in bytes: 10 halfword items make 20 bytes.
  st.mem_fetch = st.ndtr_start * psize;
  if (st.ndtr_start == 0) {
    // Nothing to move: done at once.
    finish(s, false);
    set_flags(s, kTcif);
    return;
  }
  schedule();
}

// Clears both the active flag and EN in the register, which must agree. Loops that call it through
// a failed access test st.active to stop. NDTR is left as it stands.
void Dma::finish(int s, bool error) {
  Stream& st = streams_[s];
  st.active = false;
  st.fifo.clear();
  reg(s, kCr) &= ~kEn;
  if (error) set_flags(s, kTeif);
}

// A held level counts as long as it is high, while pulses are used up one by one in
// peripheral_item(). The channel comes from the latched CR.
bool Dma::requested(int s) const {
  const Stream& st = streams_[s];
  const ChannelMap& m = controller_ == 1 ? kDma1 : kDma2;
  const Route& route = m[s][field(st.cr, kChselShift, 7)];
  for (DmaRequest r : route.r)
    if (r != DmaRequest::kNone && levels_[static_cast<std::size_t>(r)]) return true;
  return st.pulses > 0;
}

// Must offer the same choices as serve(). If it said yes where serve() can do nothing, the stream
// would keep winning slots without progress.
bool Dma::ready(int s) const {
  const Stream& st = streams_[s];
  if (!st.active) return false;
  const unsigned dir = field(st.cr, kDirShift, 3);
  const bool direct = !(st.fcr & kDmdis) && dir != kDirM2M;
  const uint32_t ndtr = reg(s, kNdtr);
  const unsigned psize = 1u << field(st.cr, kPsizeShift, 3);
  const unsigned threshold = (field(st.fcr, 0, kFthMask) + 1) * 4;
  switch (dir) {
    case kDirP2M:
      // Emptying the FIFO needs no request. Once NDTR is 0 nothing more will arrive, so a rest
      // below the threshold has to go out too.
      if (!direct && (st.fifo.size() >= threshold || (ndtr == 0 && !st.fifo.empty()))) return true;
      // The whole peripheral burst must fit: 4 halfwords need 8 free bytes, so at most 8 may be
      // held.
      return ndtr > 0 && requested(s) &&
             (direct ||
              st.fifo.size() + psize * beats_of(field(st.cr, kPburstShift, 3)) <= kFifoBytes);
    case kDirM2P: {
      if (ndtr == 0) return false;
      if (direct) return requested(s);
      const unsigned msize = 1u << field(st.cr, kMsizeShift, 3);
      const unsigned mburst = beats_of(field(st.cr, kMburstShift, 3)) * msize;
      // Fetching ahead needs no request, just room for a full burst. Direct mode left above, as it
      // reads memory only when the peripheral asks.
      if (st.mem_fetch > 0 && st.fifo.size() + mburst <= kFifoBytes) return true;
      return requested(s) && st.fifo.size() >= psize;
    }
    case kDirM2M:
      // Memory-to-memory waits for no request: it fills and empties the FIFO as fast as it gets
      // the bus.
      if (st.fifo.size() >= threshold || (ndtr == 0 && !st.fifo.empty())) return true;
      return ndtr > 0 && st.fifo.size() + psize <= kFifoBytes;
  }
  return false;
}

// A slot already open keeps its time, whatever work is added. A new one starts no earlier than the
// end of the accesses in progress, and the simulator is told only when the time has changed.
void Dma::schedule() {
  bool any = false;
  for (int s = 0; s < kStreams; ++s) any = any || ready(s);
  const uint64_t before = slot_ps_;
  if (!any) {
    slot_ps_ = kNever;
  } else if (slot_ps_ == kNever) {
    slot_ps_ = std::max(soc_.now_ps(), busy_ps_);
  }
  if (slot_ps_ != before) soc_.reschedule();
}

void Dma::run_until(uint64_t now_ps) {
  if (now_ps < slot_ps_) return;
  // The arbiter: the highest software priority, then the lowest stream.
  int pick = -1;
  // The strict comparison keeps the earlier stream on a tie, which gives the lower number
  // precedence.
  for (int s = 0; s < kStreams; ++s) {
    if (!ready(s)) continue;
    if (pick < 0 || field(streams_[s].cr, kPlShift, 3) > field(streams_[pick].cr, kPlShift, 3))
      pick = s;
  }
  const uint64_t start = slot_ps_;
  slot_ps_ = kNever;
  if (pick >= 0) {
    // Counting at least one access keeps time moving even if the unit made none; otherwise the
    // next slot would fall at the same instant.
    const unsigned accesses = std::max(1u, serve(pick));
    const uint64_t hz = soc_.clocks().hclk_hz;
    // Counted from the slot, not from now_ps, so a late call adds no drift. The division rounds
    // up: two accesses are 4 cycles, which at 96 MHz take 41667 ps.
    busy_ps_ = start + (uint64_t{accesses} * kAccessCycles * kPsPerS + hz - 1) / hz;
    slot_ps_ = busy_ps_;
  }
  // With nothing left to do the slot closes, but busy_ps_ stays, so a request arriving right away
  // still waits for the bus.
  bool any = false;
  for (int s = 0; s < kStreams; ++s) any = any || ready(s);
  if (!any) slot_ps_ = kNever;
}

void Dma::set_request(DmaRequest r, bool level) {
  if (r == DmaRequest::kNone || r == DmaRequest::kCount) return;
  bool& l = levels_[static_cast<std::size_t>(r)];
  if (l == level) return;
  l = level;
  // Dropping a request needs no rescheduling: an open slot simply finds no stream ready and
  // closes.
  if (level) schedule();
}

// Gives the pulse to each active stream whose latched channel carries the request. With no such
// stream it leaves no trace, unlike a level.
void Dma::request(DmaRequest r) {
  if (r == DmaRequest::kNone || r == DmaRequest::kCount) return;
  const ChannelMap& m = controller_ == 1 ? kDma1 : kDma2;
  for (int s = 0; s < kStreams; ++s) {
    Stream& st = streams_[s];
    if (!st.active) continue;
    const Route& route = m[s][field(st.cr, kChselShift, 7)];
    if (std::find(std::begin(route.r), std::end(route.r), r) == std::end(route.r)) continue;
    // No test for memory-to-memory is needed, since enable() has set DMDIS for it.
    const bool direct = !(st.fcr & kDmdis);
    if (direct && st.pulses > 0) {
      set_flags(s, kDmeif);  // the waiting request is overwritten
    } else {
      ++st.pulses;
    }
  }
  schedule();
}

// An unknown name becomes kNone and is ignored.
void Dma::request(const char* name) { request(dma_request_by_name(name)); }

// On failure the stream is already stopped with TEIF set and its FIFO emptied, so callers must
// return at once without advancing addresses or counts.
bool Dma::access_read(int s, uint32_t addr, unsigned size, uint32_t& v) {
  if (soc_.dma_read(addr, size, v)) return true;
  report_once(std::string(name()) + " stream " + std::to_string(s) + ": bus error reading " +
              std::to_string(size) + " bytes at " + hex_address(addr));
  finish(s, true);
  return false;
}

bool Dma::access_write(int s, uint32_t addr, unsigned size, uint32_t v) {
  if (soc_.dma_write(addr, size, v)) return true;
  report_once(std::string(name()) + " stream " + std::to_string(s) + ": bus error writing " +
              std::to_string(size) + " bytes at " + hex_address(addr));
  finish(s, true);
  return false;
}

// Does one unit, then checks whether the round is over. Writing out the FIFO comes before reading
// more from the source, and for memory-to-peripheral refilling it comes before serving the
// peripheral.
unsigned Dma::serve(int s) {
  Stream& st = streams_[s];
  const unsigned dir = field(st.cr, kDirShift, 3);
  const bool direct = !(st.fcr & kDmdis) && dir != kDirM2M;
  const uint32_t ndtr = reg(s, kNdtr);
  const unsigned threshold = (field(st.fcr, 0, kFthMask) + 1) * 4;
  unsigned n = 0;
  switch (dir) {
    case kDirP2M:
      if (!direct && (st.fifo.size() >= threshold || (ndtr == 0 && !st.fifo.empty()))) {
        n = fifo_to_memory(s, ndtr == 0);
      } else {
        n = peripheral_item(s);
      }
      break;
    case kDirM2P:
      if (!direct && st.mem_fetch > 0 &&
          st.fifo.size() +
                  beats_of(field(st.cr, kMburstShift, 3)) * (1u << field(st.cr, kMsizeShift, 3)) <=
              kFifoBytes) {
        n = memory_to_fifo(s);
      } else {
        n = peripheral_item(s);
      }
      break;
    case kDirM2M:
      if (st.fifo.size() >= threshold || (ndtr == 0 && !st.fifo.empty())) {
        n = fifo_to_memory(s, ndtr == 0);
      } else {
        n = peripheral_item(s);
      }
      break;
  }
  // A transfer error has cleared active, so a failed stream gets TEIF without TCIF.
  if (st.active) {
    const bool drained = st.fifo.empty();
    // Items are counted on the peripheral side. When memory is the destination the last ones may
    // still be in the FIFO, so completion waits until it is empty.
    if (reg(s, kNdtr) == 0 && (dir == kDirM2P || drained)) {
      // The last item is through: complete, or start the next round.
      set_flags(s, kTcif);
      if (st.cr & (kCirc | kDbm)) {
        reg(s, kNdtr) = st.ndtr_start;
        st.par = reg(s, kPar);
        if (st.cr & kDbm) {
          // CT flips in the latched copy and in the register together: the next address is chosen
          // from the first, while write() decides from the second which memory register is locked.
          // This has to precede the choice of st.mar.
          st.cr ^= kCt;
          reg(s, kCr) ^= kCt;
        }
        st.mar = reg(s, (st.cr & kDbm) && (st.cr & kCt) ? kM1ar : kM0ar);
        st.mem_fetch = st.ndtr_start * (1u << field(st.cr, kPsizeShift, 3));
        st.ht_done = false;
      } else {
        // The stream is already off when the callback runs, so code called from it sees the final
        // state.
        finish(s, false);
        if (on_last_transfer)
          on_last_transfer(routed(s, static_cast<int>(field(st.cr, kChselShift, 7))));
      }
    }
  }
  return n;
}

// One request's worth on the peripheral port (or the source side of a
// memory-to-memory stream): PBURST items of PSIZE, each counted in NDTR.
unsigned Dma::peripheral_item(int s) {
  Stream& st = streams_[s];
  const unsigned dir = field(st.cr, kDirShift, 3);
  const bool direct = !(st.fcr & kDmdis) && dir != kDirM2M;
  const unsigned psize = 1u << field(st.cr, kPsizeShift, 3);
  // PINCOS steps the peripheral address by 4 whatever the item size, so byte items can come from
  // consecutive word registers.
  const unsigned pinc = (st.cr & kPincos) ? 4 : psize;
  const unsigned beats = direct ? 1 : beats_of(field(st.cr, kPburstShift, 3));
  unsigned accesses = 0;
  // One pulse pays for the whole burst, not for each item in it.
  if (dir != kDirM2M && st.pulses > 0) --st.pulses;
  // NDTR can end a burst early: with 3 items left, a burst of 4 moves 3.
  for (unsigned b = 0; b < beats && st.active && reg(s, kNdtr) > 0; ++b) {
    uint32_t v = 0;
    if (dir == kDirM2P) {
      if (direct) {
        // The failed access is counted as well, since it occupied the bus.
        if (!access_read(s, st.mar, psize, v)) return accesses + 1;
        ++accesses;
        if (st.cr & kMinc) st.mar += psize;
      } else {
        // The burst ends here if the FIFO holds less than one item; the rest waits for a later
        // request.
        if (st.fifo.size() < psize) break;
        // The oldest byte is the lowest: 0x34 then 0x12 leave as the halfword 0x1234. The same
        // order in all FIFO steps is what makes packing between different sizes work.
        for (unsigned i = 0; i < psize; ++i) v |= uint32_t{st.fifo[i]} << (8 * i);
        st.fifo.erase(st.fifo.begin(), st.fifo.begin() + psize);
      }
      if (!access_write(s, st.par, psize, v)) return accesses + 1;
      ++accesses;
    } else {
      if (!access_read(s, st.par, psize, v)) return accesses + 1;
      ++accesses;
      if (direct) {
        if (!access_write(s, st.mar, psize, v)) return accesses + 1;
        ++accesses;
        if (st.cr & kMinc) st.mar += psize;
      } else {
        for (unsigned i = 0; i < psize; ++i) st.fifo.push_back(static_cast<uint8_t>(v >> (8 * i)));
      }
    }
    // Reached only after the item's accesses succeeded, so a failed item moves no peripheral
    // address and is not counted in NDTR.
    if (st.cr & kPinc) st.par += pinc;
    end_of_item(s);
  }
  return accesses;
}

void Dma::end_of_item(int s) {
  Stream& st = streams_[s];
  uint32_t& ndtr = reg(s, kNdtr);
  --ndtr;
  // The half rounds down: of 5 items HTIF sets when 2 are left, after the third. A single item
  // sets it at 0, just before TCIF. ht_done limits it to once per round.
  if (!st.ht_done && ndtr <= st.ndtr_start / 2) {
    st.ht_done = true;
    set_flags(s, kHtif);
  }
}

// The FIFO at its threshold goes to memory: the threshold's bytes in MSIZE
// accesses (whole MBURSTs, as enable() checked). With `flush` whatever is
// left, in the largest accesses it fills.
unsigned Dma::fifo_to_memory(int s, bool flush) {
  Stream& st = streams_[s];
  unsigned msize = 1u << field(st.cr, kMsizeShift, 3);
  const unsigned threshold = (field(st.fcr, 0, kFthMask) + 1) * 4;
  // When flushing, 16 is just an upper bound, enough for a full FIFO in single bytes; the loop
  // ends when the FIFO is empty.
  const unsigned beats = flush ? kFifoBytes : threshold / msize;
  unsigned accesses = 0;
  // With word accesses, a tail of 7 bytes goes out as 4, 2 and 1.
  for (unsigned b = 0; b < beats && st.active && !st.fifo.empty(); ++b) {
    while (st.fifo.size() < msize) msize /= 2;  // a tail smaller than MSIZE
    uint32_t v = 0;
    for (unsigned i = 0; i < msize; ++i) v |= uint32_t{st.fifo[i]} << (8 * i);
    st.fifo.erase(st.fifo.begin(), st.fifo.begin() + msize);
    if (!access_write(s, st.mar, msize, v)) return accesses + 1;
    ++accesses;
    if (st.cr & kMinc) st.mar += msize;
  }
  return accesses;
}

// Memory to the FIFO ahead of the peripheral's requests: one MBURST of MSIZE.
unsigned Dma::memory_to_fifo(int s) {
  Stream& st = streams_[s];
  unsigned msize = 1u << field(st.cr, kMsizeShift, 3);
  const unsigned beats = beats_of(field(st.cr, kMburstShift, 3));
  unsigned accesses = 0;
  // ready() and serve() have checked that a full burst fits, so the FIFO can't overflow. With 6
  // bytes left and word accesses, it reads 4 and then 2, never past the end of the source.
  for (unsigned b = 0; b < beats && st.active && st.mem_fetch > 0; ++b) {
    while (msize > st.mem_fetch) msize /= 2;
    uint32_t v = 0;
    if (!access_read(s, st.mar, msize, v)) return accesses + 1;
    ++accesses;
    for (unsigned i = 0; i < msize; ++i) st.fifo.push_back(static_cast<uint8_t>(v >> (8 * i)));
    st.mem_fetch -= msize;
    if (st.cr & kMinc) st.mar += msize;
  }
  return accesses;
}

// Each flag counts only with its own enable bit; the one for FEIF is in FCR, the others in CR. A
// line pends again at each call while flag and enable are both set.
void Dma::update_irq() {
  const int* irq = controller_ == 1 ? kDma1Irq : kDma2Irq;
  for (int s = 0; s < kStreams; ++s) {
    const uint32_t f = flags(s), cr = reg(s, kCr), fcr = reg(s, kFcr);
    const bool level = ((f & kTcif) && (cr & kTcie)) || ((f & kHtif) && (cr & kHtie)) ||
                       ((f & kTeif) && (cr & kTeie)) || ((f & kDmeif) && (cr & kDmeie)) ||
                       ((f & kFeif) && (fcr & kFeie));
    if (level) soc_.pend_exception(16 + irq[s]);
  }
}

void Dma::report_once(const std::string& message) {
  // insert() reports true only for a new message, so a stream failing the same way repeatedly is
  // reported once until reset().
  if (reported_.insert(message).second) soc_.report(message);
}

}  // namespace f411
