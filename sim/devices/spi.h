// Serial peripheral interface (SPI1..SPI5), SPI mode of the RM0383 block.
//
// Master: writing DR with SPE set moves the word into the shift register
// when it is free (TXE sets again at once, BSY sets); a frame of 8 or 16
// bits (DFF) takes bits x 2^(BR+1) cycles of the bus clock (PCLK2 for
// SPI1/4/5, PCLK1 for SPI2/3). At its end the received word goes to the RX
// buffer (RXNE), or is lost with OVR when RXNE is still set; a word waiting
// in the TX buffer starts the next frame back to back, else BSY clears.
// RXONLY, and BIDIMODE with BIDIOE clear, clock frames continuously while
// SPE is set (MOSI not driven). LSBFIRST reverses the bits on the wire.
// Slave: an outside master clocks it, whole frames at once with
// slave_frame(), or bit by bit through its pins (SCK, MOSI and NSS driven
// from outside, e.g. with --pin): MOSI is sampled on the capture edge (the
// leading SCK edge with CPHA 0, the trailing one with CPHA 1) and MISO
// changes on the other edge, its first bit ready as the slave is selected.
// The slave takes part while its NSS is low (SSI with SSM, else its NSS
// pin) and drives MISO only then (not with RXONLY; with BIDIMODE the one
// data line is MISO, driven while BIDIOE is set); NSS rising abandons a
// partial frame. The TX buffer moves into the shift register at a frame's
// first SCK edge; an empty TX buffer shifts out the shift register's
// content: the word received last.
//
// NSS: with SSM the internal NSS is SSI; without it, the level of an NSS pin
// in its alternate function (low when no NSS pin is in it). A master whose
// NSS goes low without SSOE gets MODF: MSTR and SPE clear. With SSOE the
// master drives its NSS pins low while SPE is set. Flags and interrupts:
// TXE (TXEIE), RXNE (RXNEIE), OVR, MODF and CRCERR (ERRIE); OVR clears on a
// DR read then an SR read, MODF on an SR access then a CR1 write. DMA: TXE
// with TXDMAEN and RXNE with RXDMAEN are level requests.
//
// Pins: the peer on the bus sees a frame only when SCK reaches its pin
// (the pin in the SPI's alternate function); MOSI not reaching it, or
// MISO not routed back, or a peer that does not drive MISO, read as all
// ones (the line's pull-up). SCK rests at the CPOL level while SPE is set.
//
// Hardware CRC: with CRCEN each frame's bits, as they go on the wire, enter
// TXCRCR and RXCRCR (CRC-8 or CRC-16 by DFF, polynomial CRCPR, starting at
// 0 when CRCEN is set). CRCNEXT written while a master sends its last word
// makes the next frame carry TXCRCR (CRCNEXT clears as it starts); the word
// received with it goes to DR and CRCERR sets when it is not RXCRCR. With
// TXDMAEN the CRC follows the TX stream's last data item by itself, as if
// CRCNEXT were set then (CRCNEXT itself stays as written).
//
// Left out: the TI frame format (FRF), and I2S mode (I2SMOD: reported once,
// the SPI then transfers nothing).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "regbank.h"

namespace f411 {
class Dma;
class Gpio;
enum class DmaRequest : uint8_t;
}  // namespace f411

namespace f411 {

// A device on an SPI bus.
class SpiPeer {
 public:
  virtual ~SpiPeer() = default;
  // One frame a master clocked, ending at at_ps: `bits` bits as they came on
  // MOSI, the first one in the highest position, in SPI mode `mode`
  // (CPOL << 1 | CPHA). Returns the bits the peer put on MISO in the same
  // order, or nullopt when it did not drive MISO.
  virtual std::optional<uint32_t> frame(uint64_t at_ps, uint32_t mosi, unsigned bits,
                                        unsigned mode) = 0;
};

class Spi : public Device {
 public:
  static constexpr uint32_t kCr1 = 0x00, kCr2 = 0x04, kSr = 0x08, kDr = 0x0C, kCrcpr = 0x10,
                            kRxcrcr = 0x14, kTxcrcr = 0x18, kI2scfgr = 0x1C, kI2spr = 0x20;
  // CR1
  static constexpr uint32_t kCpha = 1u << 0, kCpol = 1u << 1, kMstr = 1u << 2, kSpe = 1u << 6,
                            kLsbfirst = 1u << 7, kSsi = 1u << 8, kSsm = 1u << 9, kRxonly = 1u << 10,
                            kDff = 1u << 11, kCrcnext = 1u << 12, kCrcen = 1u << 13,
                            kBidioe = 1u << 14, kBidimode = 1u << 15;
  static constexpr unsigned kBrShift = 3;
  // CR2
  static constexpr uint32_t kRxdmaen = 1u << 0, kTxdmaen = 1u << 1, kSsoe = 1u << 2, kFrf = 1u << 4,
                            kErrie = 1u << 5, kRxneie = 1u << 6, kTxeie = 1u << 7;
  // SR
  static constexpr uint32_t kRxne = 1u << 0, kTxe = 1u << 1, kCrcerr = 1u << 4, kModf = 1u << 5,
                            kOvr = 1u << 6, kBsy = 1u << 7;
  // I2SCFGR
  static constexpr uint32_t kI2smod = 1u << 11;

  struct Pin {
    char port;  // 0: none
    int pin;
  };

  // name is "SPI1".."SPI5": it selects the bus clock, the interrupt line
  // and the pins.
  Spi(Soc& soc, const char* name);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override { return frame_end_ps_; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  int irq() const;
  // Length of one frame at the present DFF, BR and bus clock.
  uint64_t frame_time_ps() const;
  // Runs the frames due by now (before a pin the peer watches changes).
  void catch_up();

  // The device on the bus and the pins it is wired to.
  void attach_peer(SpiPeer* peer, Pin sck, Pin miso, Pin mosi);
  // The ports whose alternate functions carry the SPI's signals.
  void attach_port(Gpio& port);
  // A port's pin configuration changed (Gpio::on_config_change).
  void pins_reconfigured();
  // A pin in alternate function mode changed level (Gpio::on_alternate_input).
  void pin_input(char port, int pin, int af, bool level);
  // Slave: an outside master clocks one frame of `bits` bits (the frame
  // size must match DFF) with mosi on the wire, first bit highest. Returns
  // what the slave drove on MISO, nullopt when it is not selected, not
  // enabled, in master mode, or its MISO pin is not in alternate function.
  std::optional<uint32_t> slave_frame(uint32_t mosi, unsigned bits);
  // The alternate function of a pin, -1 when it is not in that mode.
  // Unset: the pins are not checked (every signal reaches its pins).
  std::function<int(char port, int pin)> pin_function;
  // Level on a pin (NSS input). Unset: high.
  std::function<bool(char port, int pin)> pin_level;
  // The DMA controller and the requests this SPI raises on it.
  void connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx);

 private:
  enum Signal { kSck, kMiso, kMosi, kNss, kSignals };
  struct Route {
    Signal signal;
    char port;
    int pin;
    int af;
  };
  struct Instance {
    const char* name;
    int irq;
    bool on_apb2;
    std::array<Route, 16> pins;  // port 0 ends the list
  };
  static const Instance& instance(const char* name);

  uint32_t read_sr(uint32_t stored);
  uint32_t read_dr(uint32_t stored);
  void write_cr1(uint32_t before, uint32_t written);
  void write_cr2(uint32_t before, uint32_t written);
  void write_sr(uint32_t before, uint32_t written);
  void write_dr(uint32_t before, uint32_t written);
  void write_i2scfgr(uint32_t before, uint32_t written);

  bool master() const;
  bool enabled() const;
  unsigned frame_bits() const;
  // Master clocks frames without data to send (RXONLY, or 1-line receive).
  bool receive_only() const;
  bool nss_input_low() const;
  bool routed(Signal s, Pin at) const;
  bool signal_on_pin(Signal s) const;
  void check_modf();
  // The next frame carries TXCRCR: CRCNEXT, or the TX stream's last item gone.
  bool crc_next() const;
  void clear_crc_next();
  // NDTR of the enabled DMA stream serving this request, 0 when none.
  uint32_t dma_items_left(DmaRequest request) const;
  bool slave_selected() const;
  // The word a slave's next frame shifts out, as it goes on the wire. With
  // take, the frame starts: the TX buffer (or TXCRCR under CRCNEXT) is
  // consumed; *crc_frame tells which.
  uint32_t slave_next_wire(bool take, bool* crc_frame);
  // A slave frame ended with these wire bits in and out: CRC, RX buffer.
  void slave_finish(uint32_t wire_in, uint32_t wire_out, bool crc_frame);
  // An SCK or NSS edge from outside while in slave mode.
  void slave_sck_edge(bool level);
  void slave_nss_edge();
  // MISO's level (or released) for a slave clocked through its pins.
  std::optional<bool> slave_miso();
  void start_frame(uint64_t at);
  void end_frame(uint64_t at);
  void receive(uint32_t word);
  // The CRC register after one more frame of wire bits.
  uint32_t crc_step(uint32_t crc, uint32_t wire) const;
  uint32_t to_wire(uint32_t word) const;
  uint32_t from_wire(uint32_t bits) const;
  void drive_pins();
  void update_irq();
  void update_dma();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 9;
  using Table = std::array<RegSpec<Spi>, kRegs>;
  static const Table& table();

  RegBank<Spi, kRegs> bank_;
  const Instance& instance_;
  uint32_t tx_buf_ = 0;
  bool tx_full_ = false;
  uint32_t shift_ = 0;          // the word in the shift register
  bool crc_frame_ = false;      // the frame under way carries TXCRCR
  bool crc_after_dma_ = false;  // the TX stream's last item is in: the CRC follows
  uint64_t frame_end_ps_ = kNever;
  bool ovr_dr_read_ = false;   // DR read since OVR set (an SR read then clears it)
  bool modf_sr_seen_ = false;  // SR accessed since MODF set (a CR1 write then clears it)
  // A slave clocked through its pins: bits sampled so far, those bits (first
  // one highest), whether the frame has started (its first SCK edge), the
  // wire bits it shifts out, whether they are the CRC, and the bit on MISO.
  unsigned slave_bits_ = 0;
  uint32_t slave_in_ = 0;
  bool slave_started_ = false;
  uint32_t slave_out_ = 0;
  bool slave_crc_frame_ = false;
  unsigned slave_miso_bit_ = 0;
  // After a frame's last capture edge MISO keeps its last bit until the
  // next shift edge (or NSS) brings the next frame's first one.
  std::optional<bool> slave_held_bit_;
  SpiPeer* peer_ = nullptr;
  Pin peer_sck_{}, peer_miso_{}, peer_mosi_{};
  std::array<Gpio*, 5> ports_{};  // A..E
  Dma* dma_ = nullptr;
  DmaRequest dma_tx_{}, dma_rx_{};
  std::set<std::string> reported_;
};

}  // namespace f411
