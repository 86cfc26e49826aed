// DMA controller (DMA1 at 0x40026000, DMA2 at 0x40026400): eight streams,
// each selecting one of eight request channels (CxCR.CHSEL) as the chip
// routes them; peripheral-to-memory, memory-to-peripheral and, on DMA2 only,
// memory-to-memory; circular and double-buffer (DBM/CT) modes; the 16-byte
// FIFO with its threshold, or direct mode; PSIZE/MSIZE packing and
// unpacking, PINC/MINC/PINCOS, memory and peripheral bursts; the software
// priority (PL) between streams, the lower stream number first among
// equals; the flags FEIF, DMEIF, TEIF, HTIF and TCIF in LISR/HISR, cleared
// through LIFCR/HIFCR, and the stream interrupts.
//
// Bus time: the controller is one bus master that makes one access at a
// time; each access (a read on one port or a write on the other) takes
// kAccessCycles HCLK cycles. Accesses to SRAM hold it for that long: a core
// block that starts meanwhile waits one cycle per load or store, one per
// DMA access at most (Simulator::Impl::SramShare). Accesses go through the board's memory map
// (Soc::dma_read / Soc::dma_write): SRAM, flash (read only) and the
// peripheral windows. An access that fails (nothing there, a write to flash)
// is a transfer error: TEIF sets and the stream is disabled.
//
// Peripheral flow control (PFCTRL) is left out: a stream with PFCTRL set
// transfers as if the DMA were the flow controller (reported once).
//
// How a peripheral raises its requests:
//   Dma::set_request(DmaRequest::kUsart1Tx, true)   level: the request stays
//       asserted until the peripheral drops it (USART TXE with DMAT, RXNE
//       with DMAR). A stream that selects it transfers while it is high.
//   Dma::request(DmaRequest::kTim2Up) / Dma::request("TIM2_UP")   one pulse:
//       one transfer (one data item, or one burst) on the stream that
//       selects it, now or as soon as the bus is free. Pulses arriving
//       while one is still waiting accumulate, except in direct mode,
//       where the waiting one is lost and DMEIF sets.
// A request that no enabled stream selects is dropped. A request can be
// routed to more than one stream (channel table below); every enabled
// stream selecting it sees it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "regbank.h"

namespace f411 {

// The DMA requests of the STM32F411, DMA1 then DMA2 (RM0383 request
// mapping). A request named by two peripheral events (TIM2_UP/TIM2_CH3)
// appears once per event name.
enum class DmaRequest : uint8_t {
  kNone,
  // DMA1
  kSpi3Rx,
  kSpi3Tx,
  kSpi2Rx,
  kSpi2Tx,
  kI2c1Rx,
  kI2c1Tx,
  kI2c2Rx,
  kI2c2Tx,
  kI2c3Rx,
  kI2c3Tx,
  kI2s2ExtRx,
  kI2s2ExtTx,
  kI2s3ExtRx,
  kI2s3ExtTx,
  kTim4Ch1,
  kTim4Ch2,
  kTim4Ch3,
  kTim4Up,
  kTim2Up,
  kTim2Ch1,
  kTim2Ch2,
  kTim2Ch3,
  kTim2Ch4,
  kUsart2Rx,
  kUsart2Tx,
  kTim3Ch1,
  kTim3Ch2,
  kTim3Ch3,
  kTim3Ch4,
  kTim3Up,
  kTim3Trig,
  kTim5Ch1,
  kTim5Ch2,
  kTim5Ch3,
  kTim5Ch4,
  kTim5Up,
  kTim5Trig,
  // DMA2
  kAdc1,
  kSpi1Rx,
  kSpi1Tx,
  kSpi4Rx,
  kSpi4Tx,
  kSpi5Rx,
  kSpi5Tx,
  kUsart1Rx,
  kUsart1Tx,
  kUsart6Rx,
  kUsart6Tx,
  kSdio,
  kTim1Ch1,
  kTim1Ch2,
  kTim1Ch3,
  kTim1Ch4,
  kTim1Up,
  kTim1Trig,
  kTim1Com,
  kCount
};

// "USART1_TX" and so on; nullptr for kNone.
const char* dma_request_name(DmaRequest r);
// The request of that name, kNone when there is none.
DmaRequest dma_request_by_name(const std::string& name);

class Dma : public Device {
 public:
  static constexpr int kStreams = 8;
  static constexpr unsigned kAccessCycles = 2;  // HCLK cycles per access on either port
  static constexpr unsigned kFifoBytes = 16;

  static constexpr uint32_t kLisr = 0x00, kHisr = 0x04, kLifcr = 0x08, kHifcr = 0x0C;
  static constexpr uint32_t stream_offset(int s) { return 0x10 + 0x18 * static_cast<uint32_t>(s); }
  static constexpr uint32_t kCr = 0x00, kNdtr = 0x04, kPar = 0x08, kM0ar = 0x0C, kM1ar = 0x10,
                            kFcr = 0x14;  // inside a stream's block

  // SxCR
  static constexpr uint32_t kEn = 1u << 0, kDmeie = 1u << 1, kTeie = 1u << 2, kHtie = 1u << 3,
                            kTcie = 1u << 4, kPfctrl = 1u << 5, kCirc = 1u << 8, kPinc = 1u << 9,
                            kMinc = 1u << 10, kPincos = 1u << 15, kDbm = 1u << 18, kCt = 1u << 19;
  static constexpr unsigned kDirShift = 6, kPsizeShift = 11, kMsizeShift = 13, kPlShift = 16,
                            kPburstShift = 21, kMburstShift = 23, kChselShift = 25;
  static constexpr uint32_t kDirP2M = 0, kDirM2P = 1, kDirM2M = 2;
  // SxFCR
  static constexpr uint32_t kFthMask = 3u, kDmdis = 1u << 2, kFeie = 1u << 7;
  static constexpr unsigned kFsShift = 3;
  // Stream flags, at the stream's position in LISR/HISR.
  static constexpr uint32_t kFeif = 1u << 0, kDmeif = 1u << 2, kTeif = 1u << 3, kHtif = 1u << 4,
                            kTcif = 1u << 5;

  // controller is 1 or 2.
  Dma(Soc& soc, int controller);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  uint64_t next_event_ps() const override { return slot_ps_; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // Level request (see above).
  void set_request(DmaRequest r, bool level);
  // One request pulse (see above).
  void request(DmaRequest r);
  void request(const char* name);

  // The request a stream's channel selects on this controller.
  DmaRequest routed(int stream, int channel) const;
  // A stream that is not circular made its last transfer for this request
  // (the ADC stops its requests then unless DDS is set).
  std::function<void(DmaRequest request)> on_last_transfer;

 private:
  struct Stream {
    bool active = false;  // EN as the hardware keeps it
    uint32_t cr = 0;      // configuration latched at enable
    uint32_t fcr = 0;
    uint32_t ndtr_start = 0;    // NDTR at enable (reloaded in circular mode)
    uint32_t par = 0, mar = 0;  // current addresses
    uint32_t mem_fetch = 0;     // M2P: memory bytes still to read into the FIFO
    std::vector<uint8_t> fifo;
    uint32_t pulses = 0;   // request pulses waiting
    bool ht_done = false;  // HTIF given this round
  };

  template <int S>
  void write_cr(uint32_t before, uint32_t written);
  template <int S>
  uint32_t read_fcr(uint32_t stored);
  template <int S>
  void write_fcr(uint32_t before, uint32_t written);
  void write_lifcr(uint32_t, uint32_t written);
  void write_hifcr(uint32_t, uint32_t written);

  uint32_t& reg(int s, uint32_t r) { return bank_.at(stream_offset(s) + r); }
  uint32_t reg(int s, uint32_t r) const { return bank_.at(stream_offset(s) + r); }
  void on_cr(int s, uint32_t before, uint32_t written);
  void enable(int s);
  void finish(int s, bool error);
  void set_flags(int s, uint32_t flags);
  uint32_t flags(int s) const;
  bool requested(int s) const;
  // Whether a stream has work it can do now.
  bool ready(int s) const;
  // One unit of a stream's work; returns the accesses it made (0: none).
  unsigned serve(int s);
  unsigned peripheral_item(int s);  // one data item on the peripheral port
  unsigned fifo_to_memory(int s, bool flush);
  unsigned memory_to_fifo(int s);
  void end_of_item(int s);
  bool access_read(int s, uint32_t addr, unsigned size, uint32_t& v);
  bool access_write(int s, uint32_t addr, unsigned size, uint32_t v);
  void schedule();
  void update_irq();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 4 + 6 * kStreams;
  using Table = std::array<RegSpec<Dma>, kRegs>;
  static const Table& table();

  RegBank<Dma, kRegs> bank_;
  const int controller_;
  std::array<Stream, kStreams> streams_{};
  std::array<bool, static_cast<std::size_t>(DmaRequest::kCount)> levels_{};
  uint64_t slot_ps_ = kNever;  // next access slot when some stream has work
  uint64_t busy_ps_ = 0;       // the bus is taken until then
  std::set<std::string> reported_;
};

}  // namespace f411
