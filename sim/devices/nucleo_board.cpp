#include "devices/nucleo_board.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace f411 {

namespace {
constexpr int kLedPin = 5;      // PA5, LD2
constexpr int kButtonPin = 13;  // PC13, B1
constexpr int kTxPin = 2, kRxPin = 3;
constexpr int kUsart2Af = 7;
}  // namespace

NucleoBoard::NucleoBoard(Soc& soc, Gpio& gpioa, Gpio& gpioc, Usart& usart2)
    : Device(soc, "BOARD"), gpioa_(gpioa), gpioc_(gpioc), usart2_(usart2) {
  gpioa_.on_output_change = [this](int pin, bool level) {
    if (pin != kLedPin || level == led_) return;
    led_ = level;
    led_events_.push_back({soc_.now_ps(), level});
  };
}

void NucleoBoard::reset() {
  // The board's pull-up holds B1's line high while it is released.
  gpioc_.set_external(kButtonPin, true);
  led_ = false;
}

void NucleoBoard::press_button(uint64_t at_ps, uint64_t duration_ps) {
  // A multimap inserts after the equal keys already there: O(log n) per
  // press, with the order of calls kept among events at the same time.
  button_.emplace(at_ps, true);
  button_.emplace(at_ps + duration_ps, false);
  soc_.reschedule();
}

void NucleoBoard::send(uint64_t at_ps, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) rx_.emplace_back(at_ps, b);
  soc_.reschedule();
}

bool NucleoBoard::console_connected() const {
  return gpioa_.alternate_function(kTxPin) == kUsart2Af;
}

uint32_t NucleoBoard::terminal_baud() const {
  static constexpr uint32_t kStandard[] = {1200,  2400,   4800,   9600,   19200, 38400,
                                           57600, 115200, 230400, 460800, 921600};
  const double baud = usart2_.baud_rate();
  uint32_t nearest = kStandard[0];
  for (uint32_t b : kStandard)
    if (std::abs(b - baud) < std::abs(nearest - baud)) nearest = b;
  return nearest;
}

uint64_t NucleoBoard::terminal_frame_ps() const {
  if (!usart2_.enabled()) return kTerminalFramePs;
  return uint64_t{usart2_.frame_half_bits()} * kPsPerS / (2 * uint64_t{terminal_baud()});
}

void NucleoBoard::check_terminal_rate() {
  if (rate_reported_ || !usart2_.enabled()) return;
  const double baud = usart2_.baud_rate(), nearest = terminal_baud();
  // A receiver takes a few per cent of difference; beyond that a real
  // terminal's bytes would arrive garbled.
  if (std::abs(nearest - baud) <= 0.03 * nearest) return;
  rate_reported_ = true;
  soc_.report("USART2 at " + std::to_string(static_cast<uint32_t>(baud + 0.5)) +
              " baud, more than 3 % from the terminal's nearest rate " +
              std::to_string(terminal_baud()) + "; its bytes are received clean all the same");
}

uint64_t NucleoBoard::next_event_ps() const {
  uint64_t t = kNever;
  if (!button_.empty()) t = button_.begin()->first;
  if (!rx_.empty()) {
    // A byte is complete one frame after it starts.
    const uint64_t start = std::max(rx_.front().first, rx_free_ps_);
    t = std::min(t, start + terminal_frame_ps());
  }
  return t;
}

void NucleoBoard::run_until(uint64_t now) {
  while (!button_.empty() && button_.begin()->first <= now) {
    gpioc_.set_external(kButtonPin, !button_.begin()->second);
    button_.erase(button_.begin());
  }
  while (!rx_.empty()) {
    const uint64_t end = std::max(rx_.front().first, rx_free_ps_) + terminal_frame_ps();
    if (end > now) break;
    const uint8_t byte = rx_.front().second;
    rx_.pop_front();
    rx_free_ps_ = end;
    if (gpioa_.alternate_function(kRxPin) == kUsart2Af) {
      check_terminal_rate();
      usart2_.receive(byte);
    } else if (!rx_reported_) {
      rx_reported_ = true;
      soc_.report("console input lost: PA3 is not in alternate function 7 (USART2_RX)");
    }
  }
}

}  // namespace f411
