// The NUCLEO-F411RE around the chip: the user button B1 on PC13 (pulled up
// on the board, low while pressed), the green LED LD2 on PA5, and the
// ST-LINK's virtual COM port wired to USART2 on PA2 (TX) and PA3 (RX). The
// probe's serial bridge sees the TX line only while PA2 is in alternate
// function 7, and drives RX only into PA3 in alternate function 7, its
// terminal's bytes at USART2's format and the standard rate nearest its own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "devices/gpio.h"
#include "devices/usart.h"

namespace f411 {

class NucleoBoard : public Device {
 public:
  NucleoBoard(Soc& soc, Gpio& gpioa, Gpio& gpioc, Usart& usart2);

  void reset() override;
  uint32_t read(uint32_t, unsigned) override { return 0; }
  void write(uint32_t, uint32_t, unsigned) override {}
  uint64_t next_event_ps() const override;
  void run_until(uint64_t now_ps) override;
  void dump(RegisterDump&) const override {}

  // B1 held down from `at` for `duration`.
  void press_button(uint64_t at_ps, uint64_t duration_ps);
  // Bytes a terminal sends to the board from `at` on, back to back.
  void send(uint64_t at_ps, const std::vector<uint8_t>& bytes);
  // Bytes sent but not yet on the RX line.
  std::size_t rx_pending() const { return rx_.size(); }
  // How many bytes a terminal may queue ahead of the RX line: the
  // pseudo-terminal is read only while the queue holds fewer.
  static constexpr std::size_t kRxQueueLimit = 4096;
  // Whether the probe sees USART2's transmit line (PA2 in AF7).
  bool console_connected() const;

  struct LedEvent {
    uint64_t time_ps;
    bool on;
  };
  const std::vector<LedEvent>& led_events() const { return led_events_; }
  bool led() const { return led_; }

  // The terminal's line while USART2 is off: 115200 baud, 8N1, 10 bits per
  // byte.
  static constexpr uint64_t kTerminalFramePs = 10 * kPsPerS / 115200;
  // A terminal's frame on USART2's RX line: USART2's own format at the
  // standard baud rate nearest its own (the probe's line set to match, as
  // a terminal program sets it), kTerminalFramePs while USART2 is off.
  uint64_t terminal_frame_ps() const;

 private:
  Gpio& gpioa_;
  Gpio& gpioc_;
  Usart& usart2_;
  // (time, pressed) still to come; equal times keep the order of the calls.
  std::multimap<uint64_t, bool> button_;
  std::deque<std::pair<uint64_t, uint8_t>> rx_;  // (earliest time, byte)
  uint64_t rx_free_ps_ = 0;                      // end of the last frame sent
  bool rx_reported_ = false;
  bool rate_reported_ = false;
  // The standard baud rate nearest USART2's; a report when it is far off.
  uint32_t terminal_baud() const;
  void check_terminal_rate();
  bool led_ = false;
  std::vector<LedEvent> led_events_;
};

}  // namespace f411
