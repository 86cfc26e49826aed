// Inter-integrated circuit interface (I2C1 at 0x40005400, I2C2 at
// 0x40005800, I2C3 at 0x40005C00) as a bus master with real transfers.
//
// The master sequence follows the chip: START puts a start condition on the
// bus and sets SB (MSL and BUSY with it); reading SR1, then writing the
// address to DR clears SB and sends the address byte. When a target
// acknowledges, ADDR sets (TRA from the R/W bit) and is cleared by reading
// SR1, then SR2; when nobody does, AF sets. The transmitter has DR in front
// of a shift register: TXE, and BTF when both are empty after a byte; the
// receiver has RXNE, and BTF when a second byte waits in the shift register.
// ACK (with POS: for the byte after the one in the shift register) decides
// each received byte's acknowledge, so the 1-, 2- and N-byte reception
// procedures end with a NACK where they should. START or STOP asked for
// during a byte take effect after it (repeated START, STOP then bus free).
// While ADDR or BTF is set, or after a NACK, the bus holds (clock
// stretching by the master): nothing moves until software acts; a target
// may stretch a byte as well (I2cTarget::stretch_ps). A STOP or START asked for
// while ADDR is set waits for ADDR to clear (a receiver takes one byte
// first). BERR, ARLO, OVR and TIMEOUT never set: the interface is the only
// master, and it stretches the clock rather than overrun.
//
// Bus time: a byte with its acknowledge takes 9 SCL periods; start and stop
// conditions take one period each. The SCL period follows CCR and PCLK1 as
// RM0383 gives it: standard mode 2 x CCR, fast mode 3 x CCR (DUTY 0) or
// 25 x CCR (DUTY 1) PCLK1 cycles, the bus rising within TRISE (RM0383:
// TRISE keeps SCL's frequency whatever the rise time). Checked and reported
// at START: CR2.FREQ equal to PCLK1, SCL no faster than 100 kHz (standard)
// or 400 kHz (fast), and TRISE at least
// FREQ x the mode's maximum rise time (1000 ns or 300 ns) + 1. FLTR is
// stored.
//
// Interrupts: the event line (ITEVTEN: SB, ADDR, BTF; with ITBUFEN also
// TXE, RXNE) and the error line (ITERREN: BERR, ARLO, AF, OVR, PECERR,
// TIMEOUT, SMBALERT). DMA requests (DMAEN) follow TXE and RXNE; with LAST,
// the byte that the receive stream's last data item will take is NACKed.
//
// Pins: the interface reaches the bus only while one of its SCL pins and
// one of its SDA pins are in its alternate function. Otherwise START does
// nothing on the bus (SB never sets, BUSY stays 0), reported once. The bus
// is taken to have its pull-ups, so an address nobody answers gives AF.
//
// Left out, each reported once when enabled: slave mode (the interface is
// never addressed: there is no other master), SMBus (SMBUS, ALERT), PEC
// (ENPEC, PEC), 10-bit addressing and NOSTRETCH.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "regbank.h"

namespace f411 {
class Dma;
enum class DmaRequest : uint8_t;
}  // namespace f411

namespace f411 {

// A target device on an I2C bus, as the master sees it byte by byte.
class I2cTarget {
 public:
  virtual ~I2cTarget() = default;
  // Its 7-bit address.
  virtual uint8_t address() const = 0;
  // A start condition and its address with the R/W bit: whether it
  // acknowledges.
  virtual bool select(bool read, uint64_t now_ps) = 0;
  // A byte written to it: whether it acknowledges.
  virtual bool write(uint8_t byte, uint64_t now_ps) = 0;
  // The next byte it sends.
  virtual uint8_t read(uint64_t now_ps) = 0;
  // A stop condition ended its transfer.
  virtual void stop(uint64_t now_ps) = 0;
  virtual void reset() = 0;
  // Clock stretching: how long it holds SCL low in the byte (its address,
  // a byte written to it or one it sends) that would end at now_ps; the
  // byte and the flags it sets come that much later. Asked once per byte.
  virtual uint64_t stretch_ps(uint64_t /*now_ps*/) { return 0; }
};

class I2c : public Device {
 public:
  static constexpr uint32_t kCr1 = 0x00, kCr2 = 0x04, kOar1 = 0x08, kOar2 = 0x0C, kDr = 0x10,
                            kSr1 = 0x14, kSr2 = 0x18, kCcr = 0x1C, kTrise = 0x20, kFltr = 0x24;
  // CR1
  static constexpr uint32_t kPe = 1u << 0, kSmbus = 1u << 1, kEnpec = 1u << 5, kNostretch = 1u << 7,
                            kStart = 1u << 8, kStop = 1u << 9, kAck = 1u << 10, kPos = 1u << 11,
                            kPec = 1u << 12, kAlert = 1u << 13, kSwrst = 1u << 15;
  // CR2
  static constexpr uint32_t kIterren = 1u << 8, kItevten = 1u << 9, kItbufen = 1u << 10,
                            kDmaen = 1u << 11, kLast = 1u << 12;
  // SR1
  static constexpr uint32_t kSb = 1u << 0, kAddr = 1u << 1, kBtf = 1u << 2, kAdd10 = 1u << 3,
                            kStopf = 1u << 4, kRxne = 1u << 6, kTxe = 1u << 7, kBerr = 1u << 8,
                            kArlo = 1u << 9, kAf = 1u << 10, kOvr = 1u << 11, kPecerr = 1u << 12,
                            kTimeout = 1u << 14, kSmbalert = 1u << 15;
  // SR2
  static constexpr uint32_t kMsl = 1u << 0, kBusy = 1u << 1, kTra = 1u << 2;
  // CCR
  static constexpr uint32_t kFs = 1u << 15, kDuty = 1u << 14;
  // CR2.FREQ range of the F411 (APB1 runs at 50 MHz at most).
  static constexpr uint32_t kFreqMinMhz = 2, kFreqMaxMhz = 50;
  static constexpr unsigned kBitsPerByte = 9;  // 8 data bits and the acknowledge

  // name is "I2C1".."I2C3"; I2C1 has event IRQ 31 and error IRQ 32.
  I2c(Soc& soc, const char* name, int event_irq, int error_irq);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override { return event_ps_; }
  void run_until(uint64_t now_ps) override;
  void clocks_changed() override { check_freq_matches_pclk1(); }
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  int event_irq() const { return event_irq_; }
  int error_irq() const { return error_irq_; }

  // SCL period at the present CCR and PCLK1.
  uint64_t scl_period_ps() const;
  // A device on this interface's bus (not owned).
  void attach(I2cTarget& target) { targets_.push_back(&target); }
  // The alternate function of a pin (port letter, pin), -1 when the pin is
  // not in alternate function mode. Unset: the pins are not checked.
  std::function<int(char port, int pin)> pin_function;
  // The DMA controller and the requests this interface raises on it.
  void connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx);

 private:
  // What the bus does.
  enum class Bus : uint8_t {
    kIdle,     // free, or held by us with nothing under way
    kStart,    // start condition under way
    kAddress,  // address byte under way
    kTx,       // data byte out
    kRx,       // data byte in
    kStop,     // stop condition under way
  };
  struct Pin {
    char port;
    int pin;
    int af;
  };
  struct Instance {
    const char* name;
    Pin scl[2], sda[3];  // {0, 0, 0}: none
  };
  static const Instance& instance(const char* name);
  bool routed() const;

  uint32_t read_sr1(uint32_t stored);
  uint32_t read_sr2(uint32_t stored);
  uint32_t read_dr(uint32_t stored);
  void write_cr1(uint32_t before, uint32_t written);
  void write_cr2(uint32_t before, uint32_t written);
  void write_dr(uint32_t before, uint32_t written);
  void write_sr1(uint32_t before, uint32_t written);
  // CCR, TRISE and FLTR are to be written with PE clear.
  void write_timing(uint32_t before, uint32_t written);

  // Starts a bus phase that ends `periods` SCL periods from now.
  void begin(Bus phase, unsigned periods);
  // A phase ended: its effects, then what comes next.
  void end_phase();
  void address_done();
  void tx_done();
  void rx_done();
  // After a byte (or with the bus held): a START or STOP asked for, else
  // the next byte if there is one to move.
  void next_step();
  void start_rx_byte();
  bool rx_ack_for_current_byte();
  void release_bus();
  void abort_transfer();
  I2cTarget* target_at(uint8_t address) const;
  // The time bus events take place at: the end of the phase being
  // processed, else now.
  uint64_t bus_time() const { return phase_end_ps_ != kNever ? phase_end_ps_ : soc_.now_ps(); }

  void update_irq();
  void update_dma();
  uint32_t dma_remaining_rx() const;
  void check_freq_matches_pclk1();
  void check_timing();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 10;
  using Table = std::array<RegSpec<I2c>, kRegs>;
  static const Table& table();

  RegBank<I2c, kRegs> bank_;
  const Instance& instance_;
  const int event_irq_, error_irq_;
  std::vector<I2cTarget*> targets_;
  Bus bus_ = Bus::kIdle;
  uint64_t event_ps_ = kNever;
  uint64_t phase_end_ps_ = kNever;
  bool stretch_asked_ = false;     // the target was asked about this byte
  I2cTarget* selected_ = nullptr;  // the target that acknowledged its address
  bool master_read_ = false;       // the address byte's R/W bit
  uint8_t address_byte_ = 0;
  bool sb_seen_ = false;    // SR1 read with SB set (a DR write then clears SB)
  bool addr_seen_ = false;  // SR1 read with ADDR set (an SR2 read then clears it)
  bool tx_full_ = false;    // DR holds a byte to send
  uint8_t tx_dr_ = 0;
  uint8_t shift_ = 0;             // the byte on the bus
  bool shift_full_ = false;       // receiver: a byte waits in the shift register (BTF)
  bool rx_nacked_ = false;        // the last byte received was NACKed
  bool pos_ack_ = false;          // POS: the acknowledge chosen for the byte in shift
  bool held_after_nack_ = false;  // a NACK ended the data phase
  Dma* dma_ = nullptr;
  DmaRequest dma_tx_{}, dma_rx_{};
  std::set<std::string> reported_;
};

}  // namespace f411
