// Universal synchronous/asynchronous receiver-transmitter. The transmitter
// keeps the chip's timing: a data register (TDR) in front of a shift
// register, TXE and TC, and frames whose length follows BRR, the word
// length and the stop bits. A byte reaches the console as its stop bit ends.
// The receiver takes whole bytes from the board, which paces them at
// frame_time_ps(): RXNE, overrun (ORE) and the SR-then-DR read sequence
// that clears ORE, IDLE, NF, FE and PE. Line errors never occur.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "regbank.h"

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
  uint64_t next_event_ps() const override { return frame_end_ps_; }
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump& out) const override { bank_.dump(name(), out); }

  // A byte's stop bit ended on RX now. It is lost unless UE and RE are set;
  // with RXNE still set it is lost and ORE sets.
  void receive(uint8_t byte);
  // Length of one frame at the present format, baud rate and kernel clock.
  uint64_t frame_time_ps() const;

 private:
  struct Instance {
    const char* name;
    int irq;
    bool on_apb2;
  };
  static const Instance& instance(const char* name);

  uint32_t read_sr(uint32_t stored);
  uint32_t read_dr(uint32_t stored);
  void write_sr(uint32_t before, uint32_t written);
  void write_dr(uint32_t before, uint32_t written);
  void write_cr1(uint32_t before, uint32_t written);

  bool transmitter_on() const;
  // Moves TDR into the shift register; its frame starts at `at`.
  void start_frame(uint64_t at);
  uint64_t frame_ps(uint32_t kernel_hz) const;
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
  uint8_t shift_byte_ = 0;          // data bits of the frame on the line
  uint64_t frame_end_ps_ = kNever;  // stop bit end of that frame
  uint32_t sr_seen_ = 0;            // error flags the last SR read showed
  std::set<std::string> reported_;
};

}  // namespace f411
