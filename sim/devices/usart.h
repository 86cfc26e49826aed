// Universal synchronous/asynchronous receiver-transmitter (USART1, USART2,
// USART6). The transmitter keeps the chip's timing: a data register (TDR)
// in front of a shift register, TXE and TC, and frames whose length follows
// BRR, the word length, the stop bits and the kernel clock (PCLK1 for
// USART2, PCLK2 for USART1 and USART6). A byte reaches the console (USART2)
// or the transmit sink (the others) as its stop bit ends; SBK sends a break
// after the frame under way: a frame long, or with LINEN 13 low bits and the
// high bit after them.
//
// The receiver takes whole bytes: from the board (USART2's ST-LINK bridge
// paces them itself and calls receive() as a stop bit ends), or from the
// line queue of line_send(), frames paced at the USART's own format and
// baud rate from the moment the receiver is on. RXNE, overrun (ORE), parity
// (PE, checked when PCE is set), framing error and noise (FE, NF, when the
// line is driven so), IDLE one frame after the last received frame (from
// either source), a break (FE with a zero word; LBD with LINEN), and the
// SR-then-DR read sequence that clears ORE, IDLE, NF, FE and PE. Each flag
// has its interrupt (TXEIE, TCIE, RXNEIE, IDLEIE, PEIE, LBDIE, EIE with
// DMAR); the DMA requests follow TXE with DMAT and RXNE with DMAR.
//
// Half-duplex (HDSEL): one wire, the TX pin. The receiver hears every frame
// the transmitter sends (RE set) and a peer's frames through the TX pin's
// alternate function; the RX pin is not used. Collisions are not modelled.
//
// Left out: synchronous mode (CLKEN, the clock output), smartcard, IrDA and
// hardware flow control; each is reported once when enabled, and the USART
// then works as an asynchronous one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "regbank.h"

namespace f411 {
class Dma;
enum class DmaRequest : uint8_t;
}  // namespace f411

namespace f411 {

class Usart : public Device {
 public:
  static constexpr uint32_t kSr = 0x00, kDr = 0x04, kBrr = 0x08, kCr1 = 0x0C, kCr2 = 0x10,
                            kCr3 = 0x14, kGtpr = 0x18;

  // name is "USART1", "USART2" or "USART6"; it selects the kernel clock
  // (PCLK1 or PCLK2) and the interrupt line. Only the console passes its
  // bytes to Soc::console_byte().
  Usart(Soc& soc, const char* name, bool is_console);

  void reset() override;
  uint32_t read(uint32_t offset, unsigned size) override;
  void write(uint32_t offset, uint32_t value, unsigned size) override;
  bool read_is_volatile(uint32_t offset) const override { return bank_.read_is_volatile(offset); }
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // A byte's stop bit ended on RX now. It is lost unless UE and RE are set;
  // with RXNE still set it is lost and ORE sets.
  void receive(uint8_t byte);
  // Length of one frame at the present format, baud rate and kernel clock.
  uint64_t frame_time_ps() const;
  // The baud rate BRR gives at the present kernel clock, and a frame's
  // length in half bits (start, data with parity, 1, 0.5, 2 or 1.5 stop).
  double baud_rate() const;
  unsigned frame_half_bits() const;
  bool enabled() const;

  // A frame as a peer drives the RX line: the data bits (the parity bit is
  // added as the receiver's format wants it, wrong with parity_error), and
  // the conditions seen while sampling it.
  struct LineFrame {
    uint16_t word = 0;
    bool parity_error = false;
    bool framing_error = false;  // stop bit sampled low
    bool noise = false;          // the samples of a bit disagreed
    bool brk = false;            // a break: the line low for a whole frame
  };
  // Frames a peer sends from `at` on, back to back at the USART's own
  // format; they wait while the receiver is off.
  void line_send(uint64_t at_ps, const std::vector<LineFrame>& frames);
  std::size_t line_pending() const { return line_.size(); }
  static constexpr std::size_t kLineQueueLimit = 4096;

  // Where transmitted bytes go for a USART that is not the console: the
  // byte, or -1 for a break.
  std::function<void(int byte)> on_transmit;
  // The alternate function of a pin (port letter, pin), -1 when the pin is
  // not in alternate function mode. Unset: the pins are not checked.
  std::function<int(char port, int pin)> pin_function;
  // Called as UE and RE become both set: the receiver goes on.
  std::function<void()> on_receiver_on;
  bool receiver_on() const;
  // The DMA controller and the requests this USART raises on it.
  void connect_dma(Dma* dma, DmaRequest tx, DmaRequest rx);

 private:
  struct Pin {
    char port;
    int pin;
  };
  struct Instance {
    const char* name;
    int irq;
    bool on_apb2;
    int af;            // alternate function of its pins
    Pin tx[2], rx[2];  // the pins the chip routes it to ({0, 0}: none)
  };
  static const Instance& instance(const char* name);
  // Whether TX (or RX) reaches one of its pins.
  bool routed(const Pin (&pins)[2]) const;
  // internal: the USART's own frame in half-duplex, which needs no pin.
  void take_frame(const LineFrame& f, bool internal = false);
  bool half_duplex_echo() const;
  uint64_t line_next_ps() const;
  void update_dma();

  uint32_t read_sr(uint32_t stored);
  uint32_t read_dr(uint32_t stored);
  void write_sr(uint32_t before, uint32_t written);
  void write_dr(uint32_t before, uint32_t written);
  void write_cr1(uint32_t before, uint32_t written);
  void write_cr2(uint32_t before, uint32_t written);
  void write_cr3(uint32_t before, uint32_t written);

  bool transmitter_on() const;
  // Moves TDR into the shift register; its frame starts at `at`.
  void start_frame(uint64_t at);
  uint64_t frame_ps(uint32_t kernel_hz) const;
  uint64_t half_bits_ps(unsigned half_bits, uint32_t kernel_hz) const;
  // How long a break SBK sends lasts, its closing high bit included.
  uint64_t break_time_ps() const;
  // Pends the interrupt while any enabled event flag is set.
  void update_irq();
  void report_once(const std::string& message);

  static constexpr std::size_t kRegs = 7;
  using Table = std::array<RegSpec<Usart>, kRegs>;
  static const Table& table();

  RegBank<Usart, kRegs> bank_;
  const Instance& instance_;
  const bool is_console_;
  uint32_t tdr_ = 0;
  bool tdr_full_ = false;
  uint16_t shift_word_ = 0;                          // data bits of the frame on the line
  uint64_t frame_end_ps_ = kNever;                   // stop bit end of that frame
  uint32_t sr_seen_ = 0;                             // error flags the last SR read showed
  bool sending_break_ = false;                       // the frame on the line is a break
  std::deque<std::pair<uint64_t, LineFrame>> line_;  // (earliest time, frame)
  uint64_t line_free_ps_ = 0;                        // end of the last frame received from the line
  uint64_t idle_ps_ = kNever;                        // IDLE sets then unless a frame starts
  Dma* dma_ = nullptr;
  DmaRequest dma_tx_{}, dma_rx_{};
  std::set<std::string> reported_;
};

}  // namespace f411
